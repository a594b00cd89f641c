/*
 * Runs the file and report side of an assembly job in a test folder: saving the contig, telling
 * inputs from outputs, loading samples and the reference, setting files aside, and writing the
 * log. The fixture places the project in the test folder, and output names and folders follow from
 * there. A typical test fills the job with lines and a contig or with files, calls one method,
 * then compares the bytes on disk and the log texts of one level. The log keeps growing within a
 * test, so a second call is checked either after clearing it or against the grown list.
 */
#include "assembly/tests/ProjectFixture.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "platform/Clock.h"

#include <cctype>
#include <map>

using namespace assembly;
using namespace asm_testing;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;
using foundation::lvErrors;
using foundation::lvHints;
using foundation::lvInfos;
using foundation::lvWarnings;

namespace {

class JobFiles : public Job {
protected:
  void SetUp() override {
    // Contig names and set-aside folders derive from this path: with the prefix and extension
    // below, the contig becomes Contig_proj.seq beside the project file.
    job.ProjName = (TestHome() / "proj.WeltoProj").string();
    job.ContigPrefix = "Contig_";
    job.ContigExt = ".seq";
  }
  std::string Home(const std::string& name) const { return (TestHome() / name).string(); }
  std::vector<std::string> Texts(foundation::TLogVerb level) const { return LogTexts(log, level); }
  bool Has(const std::string& text) const { return LogHas(log, text); }
};

// ---------------------------------------------------------------- contig files

TEST_F(JobFiles, ContigIsSavedAsTheStretchesBetweenDots) {
  AddLine("ACGTTTAAAA");
  // Dots split the ten cells into ACG, TT and A. The first stretch gets the plain name, the later
  // ones -2 and -3.
  AddContig("ACG..TT..A");
  job.SaveContig();
  EXPECT_EQ(ReadFileBytes(Home("Contig_proj.seq")), "ACG");
  EXPECT_EQ(ReadFileBytes(Home("Contig_proj-2.seq")), "TT");
  EXPECT_EQ(ReadFileBytes(Home("Contig_proj-3.seq")), "A");
  const std::vector<std::string> expected = {" ",
                                             " ",
                                             "  CONTIG 2",
                                             "    Name: Contig_proj-2",
                                             "    Length (before vector removal): 2 bases",
                                             "    Vectors removed: none.",
                                             "    Quality ",
                                             "       No. of ambiguities/mismatches: 0",
                                             "       Mismatch ratio: 0%",
                                             "    Contig saved as: " + Home("Contig_proj-2.seq")};
  const auto infos = Texts(lvInfos);
  // The heading is the third expected line, after two blank ones, hence the step back by two. Were
  // it missing, the length check below would stop the test before the range is read.
  const auto second = std::find(infos.begin(), infos.end(), "  CONTIG 2") - 2;
  ASSERT_GE(infos.end() - second, static_cast<long>(expected.size()));
  EXPECT_EQ(std::vector<std::string>(second, second + expected.size()), expected);

  // Each stretch is reverse-complemented by itself and keeps its number: ACG becomes CGT in the
  // first file, TT becomes AA in the second, and the RC mark follows the number.
  job.SaveContig(true, "");
  EXPECT_EQ(ReadFileBytes(Home("Contig_proj [RC].seq")), "CGT");
  EXPECT_EQ(ReadFileBytes(Home("Contig_proj-2 [RC].seq")), "AA");
  EXPECT_EQ(ReadFileBytes(Home("Contig_proj-3 [RC].seq")), "T");

  // A name given by the caller is numbered in the same way, so the third stretch lands in
  // other-3.fasta.
  job.SaveContigAs(Home("other.fasta"));
  EXPECT_TRUE(fs::exists(Home("other-3.fasta")));
}

// A contig name without a sequence extension writes nothing and is not reported as saved.
TEST_F(JobFiles, ContigWithoutAKnownExtensionIsNotReportedAsSaved) {
  // Prefix, project name and extension join to "?proj?", which has no extension to tell a file
  // type from.
  job.ContigPrefix = "?";
  job.ContigExt = "?";
  AddLine("ACGTTTAAAA");
  AddContig("ACGTTTAAAA");
  job.SaveContig();
  const std::string name = Home("?proj?");
  EXPECT_FALSE(fs::exists(name));
  EXPECT_EQ(Texts(lvErrors), std::vector<std::string>{"Cannot autodetect file type: " + name});
  for (const std::string& text : Texts(lvInfos))
    EXPECT_EQ(text.find("Contig saved as"), std::string::npos) << text;
}

// The ambiguity count and the ratio are those of the whole contig, with a warning above 1%.
TEST_F(JobFiles, ContigQualityReport) {
  AddLine("ACGTACGT");
  auto& contig = AddContig("ACGTACGT");
  // One unsolved cell out of eight gives 1 / 8 = 12.5%, well over the 1% that brings the warning.
  contig.setMismatch(3, sequence::msMisUnsolved);
  job.SaveContig();
  EXPECT_TRUE(Has("       No. of ambiguities/mismatches: 1"));
  EXPECT_TRUE(Has("       Mismatch ratio: 12.5%"));
  EXPECT_EQ(Texts(lvWarnings),
            std::vector<std::string>{"       Mismatch ratio is higher than 1% !"});
}

TEST_F(JobFiles, ContigOfDotsOnlyWritesNothing) {
  AddLine("ACGTT");
  AddContig(".....");
  job.SaveContig();
  EXPECT_FALSE(Has("  CONTIG 1"));
  // rfind with position 0 returns 0 only for a name that begins with the prefix, so a contig file
  // under any number or extension would be caught.
  for (const auto& entry : fs::directory_iterator(TestHome()))
    EXPECT_NE(entry.path().filename().string().rfind("Contig_", 0), 0u) << entry.path();
}

// The contig is never written over one of the job's own inputs.
TEST_F(JobFiles, ContigNamedLikeAnInputIsRefused) {
  const std::string input = Home("Contig_proj.seq");
  WriteTestFile("Contig_proj.seq", "the read");
  // The line now claims the very path the contig would be written to, so saving must stop before
  // the file is opened for writing.
  AddLine("ACGTTTAAAA").SetFileName(input);
  AddContig("ACGTTTAAAA");
  job.SaveContig();
  EXPECT_EQ(ReadFileBytes(input), "the read");
  EXPECT_EQ(Texts(lvErrors), std::vector<std::string>{
                                 "  The contig was not saved: its file name is that of an input "
                                 "file of this job: " +
                                 input});

  // The read gets another name, so only the reference can clash now. Its path is spelled with "./"
  // and must still be recognised as the same file.
  job.getCub(0)->SetFileName(Home("read.ab1"));
  job.Reference = Home("./Contig_proj.seq");
  job.SaveContig();
  EXPECT_EQ(ReadFileBytes(input), "the read");
  EXPECT_EQ(Texts(lvErrors).size(), 2u);
}

// An output is an input when both names reach one file, or spell one path, whether the output
// exists yet or not.
TEST_F(JobFiles, AnInputIsKnownByItsFileOrByItsPath) {
  // Only dir/out.fasta exists, with a symbolic and a hard link to it. The cases with dir/new.fasta
  // concern an output not yet written, where only the spelled path can decide.
  WriteTestFile("dir/out.fasta", "x");
  fs::create_symlink(TestHome() / "dir/out.fasta", TestHome() / "link.fasta");
  fs::create_hard_link(TestHome() / "dir/out.fasta", TestHome() / "hard.seq");
  const struct {
    std::string Output, Input;
    bool Same;
  } cases[] = {
      {"dir/out.fasta", "link.fasta", true},
      {"dir/out.fasta", "hard.seq", true},
      {"dir/out.fasta", "dir/../dir/./out.fasta", true},
      {"dir/out.fasta", "dir/other.fasta", false},
      {"dir/new.fasta", "dir/sub/../new.fasta", true},
      {"dir/new.fasta", "dir/new.fasta/.", false},
      {"dir/new.fasta", "new.fasta", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Output + " / " + c.Input);
    // The tested input comes second, behind an unrelated one, so a search that stops at the first
    // entry would fail.
    std::vector<std::string> inputs{Home("a.fasta"), Home(c.Input)};
    job.InputSamples = &inputs;
    EXPECT_EQ(job.IsInputFile(Home(c.Output)), c.Same);
  }
  // The job holds only a pointer to a vector local to the loop body, so it is cleared once that
  // vector is gone.
  job.InputSamples = nullptr;
}

TEST_F(JobFiles, ContigNamesAndSaveability) {
  EXPECT_EQ(job.ContigName(), "Contig_proj.seq");
  EXPECT_EQ(job.ContigFullName(), Home("Contig_proj.seq"));
  EXPECT_EQ(job.UnassembledFolder(), Home("Unassembled/"));
  // The slash becomes an underscore, so a prefix cannot lead the contig out of the project's
  // folder.
  job.ContigPrefix = "../";
  EXPECT_EQ(job.ContigName(), ".._proj.seq");
  job.ContigPrefix = "Contig_";
  // A contig can be saved for a plain assembly and for samples of the same organism, but not in
  // the three modes that compare different organisms.
  const std::map<TMutationType, std::pair<std::string, bool>> table = {
      {mtNone, {"Sequence assembly", true}},
      {mtMutSame1, {"Mutation det, Same org multiploid", true}},
      {mtMutSame2, {"Mutation det, Same org diploid", true}},
      {mtMutHaplo3, {"Mutation det, Diff org haploids", false}},
      {mtMutDiff4, {"Mutation det, Diff org multiploids", false}},
      {mtMutDiff5, {"Mutation det, Diff org diploids", false}},
  };
  for (const auto& [type, expected] : table) {
    job.MutationType = type;
    EXPECT_EQ(MutationTypeToText(type), expected.first);
    EXPECT_EQ(job.ContigIsSaveable(), expected.second) << expected.first;
  }
}

// ---------------------------------------------------------------- input

TEST_F(JobFiles, LoadSampleRefusesWhatItCannotImport) {
  WriteTestFile("p.WeltoProj", "x");
  WriteTestFile("notes.doc", "x");
  struct Case {
    std::string File;
    std::vector<std::string> Messages;
  };
  const std::vector<Case> cases = {
      {Home("gone.ab1"), {"    File does not exist!"}},
      {Home("p.WeltoProj"),
       {"    This is a project file. You cannot assemble it.",
        "    Hint: Double click a project file to load it."}},
      {Home("notes.doc"), {"    This is not a valid sequence file."}},
  };
  for (const Case& c : cases) {
    log.Clear(false);
    // A refused file returns -1, leaves the job without a new line, and logs its path followed by
    // the reason.
    EXPECT_EQ(job.LoadSample(c.File), -1) << c.File;
    std::vector<std::string> texts;
    for (const std::string& line : log.Lines())
      texts.push_back(foundation::TRamLog::TextOfRawLine(line));
    // Raw log lines carry a level tag, which TextOfRawLine takes off, so these texts are compared
    // without it. The whole log must match, hence the clearing before each case.
    std::vector<std::string> expected = {"    " + c.File};
    expected.insert(expected.end(), c.Messages.begin(), c.Messages.end());
    EXPECT_EQ(texts, expected);
  }
  EXPECT_EQ(job.Count(), 0);
}

TEST_F(JobFiles, LoadSampleImportsARealReadBeforeTheContig) {
  AddLine("ACGTACGTACGT");
  AddContig("ACGTACGTACGT");
  // The job already holds a line and a contig. The new read makes three and is found at index 0,
  // ahead of the contig.
  ASSERT_EQ(job.LoadSample(SangerRead(kReadF)), 1);
  ASSERT_EQ(job.Count(), 3);
  EXPECT_TRUE(job.ContigExists());
  auto& read = *job.getCub(0);
  EXPECT_EQ(read.ShortName(), kReadF);
  EXPECT_FALSE(read.IsReference);
  // The job's SNP settings are handed on to the imported read.
  EXPECT_EQ(read.EngSNP.AreaRatio, job.EngSNP.AreaRatio);
  EXPECT_TRUE(Has("     " + read.ShowBases()));
  EXPECT_TRUE(Has("     " + read.ShowEstimatedQuality()));
  EXPECT_FALSE(job.LowQualityInput);
}

// A read that trimming leaves almost nothing of is kept, with the warning and the flag.
TEST_F(JobFiles, ExtremelyPoorSampleIsFlagged) {
  // A threshold of 100 makes trimming cut nearly everything away, and with recomputing off the
  // read is judged by the quality values it came with.
  job.EngTrim.GoodQVTresh = 100;
  job.EngTrim.GoodBasesNr = 100;
  job.RecomputeQVs = false;
  ASSERT_EQ(job.LoadSample(SangerRead(kReadF)), 1);
  ASSERT_EQ(job.Count(), 1);
  const auto& read = *job.getCub(0);
  // Makes sure that the settings above really left a poor read; otherwise the checks on the flag
  // and the warning below would prove nothing.
  ASSERT_LT(read.GoodBasesPercent(), 25);
  EXPECT_TRUE(job.LowQualityInput);
  EXPECT_EQ(Texts(lvWarnings).back(),
            "    The quality of this sample is extremely poor. Only " +
                foundation::FormatRealDigits(1, true, read.GoodBasesPercent()) +
                "% of the bases have been left after end trimming.");
}

TEST_F(JobFiles, LowQualitySamplesAreDroppedOnRequest) {
  job.RemLowQualSmpls = true;
  job.EngTrim.GoodQVTresh = 100; // no base is trusted
  // The result is 1 although nothing is kept: it tells that the file could be imported, not that
  // the job gained a line. Count tells that.
  EXPECT_EQ(job.LoadSample(SangerRead(kReadF)), 1);
  EXPECT_EQ(job.Count(), 0);
  EXPECT_EQ(Texts(lvWarnings).back(), "    The sample was removed because only 0% of the bases "
                                      "have good quality (over \"trusted\" threshold of 100).");
}

TEST_F(JobFiles, ReferenceFromOneRecordOnly) {
  // Two records in one file leave no single reference to choose, so the file is dropped with an
  // error and a warning, and the job goes on without one.
  job.Reference = WriteTestFile("two.fasta", ">a\r\nACGTACGTACGTAA\r\n>b\r\nACGTACGTACGTTT\r\n");
  job.LoadReference();
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(Texts(lvErrors),
            std::vector<std::string>{" You cannot use multiFasta/multiGbk files as reference!"});
  EXPECT_EQ(Texts(lvWarnings), (std::vector<std::string>{" Reference file dropped.", " "}));

  AddLine("ACGTACGTACGT");
  job.Reference = WriteTestFile("one.fasta", ">a\r\nACGTACGTACGTAACCGGTT\r\n");
  job.LoadReference();
  ASSERT_TRUE(job.RefExists());
  EXPECT_EQ(job.getCub(0)->Bases(), "ACGTACGTACGTAACCGGTT");
  // One job takes one reference: asking again while one is loaded is a caller's mistake and
  // throws.
  EXPECT_THROW(job.LoadReference(), platform::EAssertionFailed);

  job.Reference = Home("missing.fasta");
  log.Clear(false);
  // A missing file is noticed before the check for a reference already loaded, so this call only
  // warns where the one above threw.
  job.LoadReference();
  EXPECT_EQ(Texts(lvWarnings), std::vector<std::string>{"    Reference file does not exist!"});
}

TEST_F(JobFiles, InputSamplesWithAnInvalidOne) {
  const std::string bad = WriteTestFile("in/bad.ab1", "not a chromatogram at all");
  const std::string doc = WriteTestFile("in/readme.doc", "x");
  // One good read, one broken chromatogram and one file of a foreign type. All three count as
  // initial files, but only the broken chromatogram is listed as invalid; the .doc file is refused
  // without being counted.
  std::vector<std::string> inputs = {SangerRead(kReadF), bad, doc};
  job.InputSamples = &inputs;
  std::vector<std::string> progress;
  job.OnAsmblProgress = [&progress](TAsmJobAbst*, const std::string& text) {
    progress.push_back(text);
  };
  job.LoadInputSamples();

  EXPECT_EQ(job.Count(), 1);
  EXPECT_EQ(job.InitialFiles, 3);
  EXPECT_EQ(job.SmplInvalid, std::vector<std::string>{bad});
  EXPECT_EQ(job.InvalidSmples, 1);
  EXPECT_EQ(progress.front(), "Current task: Importing sample " + std::string(kReadF) + "   [1/3]");
  const std::vector<std::string> warnings = {
      "    Sample cannot be loaded. Removed from current job.", " ",
      "  1 invalid sample(s) detected."};
  const auto allWarnings = Texts(lvWarnings);
  ASSERT_GE(allWarnings.size(), warnings.size());
  // Only the last three warnings are compared, since earlier samples may have added their own.
  EXPECT_EQ(std::vector<std::string>(allWarnings.end() - 3, allWarnings.end()), warnings);
  EXPECT_EQ(Texts(lvInfos).at(1), "   Loading input samples: ");
  EXPECT_TRUE(Has("  Invalid samples copied to \"" + Home("Invalid samples/") + "\" folder"));
  EXPECT_EQ(ReadFileBytes(Home("Invalid samples/bad.ab1")), "not a chromatogram at all");
  // The default operation copies, so the original stays where it was.
  EXPECT_TRUE(fs::exists(bad));
}

TEST_F(JobFiles, InvalidSamplesWithoutFileOperationOnlyWarn) {
  // With no file operation chosen, the count is still reported but not even the folder is made.
  job.InvalidFileOp = opNothing;
  job.SmplInvalid = {WriteTestFile("bad.ab1", "x")};
  job.MoveInvalidSamples();
  EXPECT_EQ(Texts(lvWarnings), std::vector<std::string>{"  1 invalid sample(s) detected."});
  EXPECT_FALSE(fs::exists(Home("Invalid samples")));
}

// ---------------------------------------------------------------- set-aside inputs

// Files of the same name from different folders all survive, and a move loses no input.
TEST_F(JobFiles, SettingAsideNeverReplacesAnotherFile) {
  for (TInvalidFileOp op : {opCopy, opMove}) {
    // Each pass starts with an empty folder; files left by the copying pass would otherwise take
    // the names that the moving pass expects.
    fs::remove_all(Home("Unassembled"));
    const std::string a = WriteTestFile("a/read.ab1", "from a");
    const std::string b = WriteTestFile("b/read.ab1", "from b");
    // The name with (2) is taken in advance. The first input gets read.ab1; the second finds both
    // that and (2) in use and goes to (3).
    WriteTestFile("Unassembled/read (2).ab1", "there before");
    job.InvalidFileOp = op;
    job.SmplUnAssem = {a, b};
    job.MoveUnassembledSamples();
    EXPECT_EQ(ReadFileBytes(Home("Unassembled/read.ab1")), "from a");
    EXPECT_EQ(ReadFileBytes(Home("Unassembled/read (2).ab1")), "there before");
    EXPECT_EQ(ReadFileBytes(Home("Unassembled/read (3).ab1")), "from b");
    // A copy leaves the source in place, a move takes it away.
    EXPECT_EQ(fs::exists(a), op == opCopy);
    EXPECT_EQ(fs::exists(b), op == opCopy);
  }
  // The same input set aside again is recognised, not duplicated.
  const std::string a = WriteTestFile("a/read.ab1", "from a");
  job.InvalidFileOp = opCopy;
  // Returns the path where the file ended up. The target already holds "from a", so that path is
  // returned and no numbered copy appears.
  EXPECT_EQ(job.CopyOrMoveFile(a, Home("Unassembled/read.ab1")), Home("Unassembled/read.ab1"));
  EXPECT_FALSE(fs::exists(Home("Unassembled/read (4).ab1")));
  EXPECT_TRUE(
      Has("  Unassembled samples have been moved to \"" + Home("Unassembled/") + "\" folder:"));
}

// Set-aside copies and moves act only on the job's own inputs: files given to a job since the
// program started, and files recorded inside the project's folder. A name that a project file
// can hold (any path) is not enough.
TEST_F(JobFiles, OnlyTheJobsOwnInputsAreSetAside) {
  // The project gets a subfolder of its own, so that files inside it and files elsewhere in the
  // test folder can be told apart.
  job.ProjName = Home("project/proj.WeltoProj");
  const std::string inside = WriteTestFile("project/reads/inside.ab1", "inside");
  const std::string given = WriteTestFile("elsewhere/given.ab1", "given");
  const std::string stranger = WriteTestFile("elsewhere/stranger.ab1", "stranger");
  const fs::path link = TestHome() / "project" / "link.ab1";
  // The link lies inside the project's folder but leads to a file outside it. Judging by the
  // link's own path would let the outside file through.
  fs::create_symlink(stranger, link);
  // The import fails, yet the call marks the file as given to this job, which is why it may be
  // moved below although it lies outside the project.
  ASSERT_EQ(job.LoadSample(given), -1); // not a chromatogram, but the user gave it
  const struct {
    std::string File;
    bool Moved;
  } cases[] = {{inside, true}, {given, true}, {stranger, false}, {link.string(), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    log.Clear(false);
    job.InvalidFileOp = opMove;
    job.SmplUnAssem = {c.File};
    job.MoveUnassembledSamples();
    // symlink_status looks at the link itself, while a plain exists would follow it and answer for
    // the file it points to.
    EXPECT_EQ(fs::exists(fs::symlink_status(c.File)), !c.Moved);
    EXPECT_EQ(fs::exists(Home("project/Unassembled/" + fs::path(c.File).filename().string())),
              c.Moved);
    EXPECT_EQ(Has("  " + c.File + " was left where it is: it is not an input given to this job."),
              !c.Moved);
  }
  EXPECT_EQ(ReadFileBytes(stranger), "stranger");
}

// A folder that cannot be made stops only that group, and a move then loses nothing.
TEST_F(JobFiles, SetAsideFolderThatCannotBeMade) {
  // Plain files take the names of both folders, so neither folder can be created.
  WriteTestFile("Unassembled", "a file where the folder should be");
  WriteTestFile("Invalid samples", "a file where the folder should be");
  const std::string read = WriteTestFile("in/read.ab1", "read");
  job.InvalidFileOp = opMove;
  job.SmplUnAssem = {read};
  // The same read stands in both groups. The second error shows that the first failure did not
  // stop the other group, and the read must survive both attempts.
  job.SmplInvalid = {read};
  job.MoveUnassembledSamples();
  job.MoveInvalidSamples();
  EXPECT_EQ(Texts(lvErrors),
            (std::vector<std::string>{"  Cannot create folder: " + Home("Unassembled/"),
                                      "  Cannot create folder: " + Home("Invalid samples/")}));
  EXPECT_EQ(ReadFileBytes(read), "read");
}

TEST_F(JobFiles, RecordsOfMultiRecordFilesAreNotedNotMoved) {
  struct Case {
    std::string Name;
    bool Record;
  };
  // A record of a multi-record file is known by its name: a number in square brackets, then a
  // space. Without the space, or with a letter in the brackets, the file is treated as an ordinary
  // one and set aside.
  for (const Case& c : {Case{"[3] read.seq", true}, Case{"[12] read.seq", true},
                        Case{"[3]read.seq", false}, Case{"[x] read.seq", false}}) {
    log.Clear(false);
    fs::remove_all(Home("Unassembled"));
    const std::string file = WriteTestFile("in/" + c.Name, "ACGT");
    job.SmplUnAssem = {file};
    job.MoveUnassembledSamples();
    EXPECT_EQ(Has("  Note: Samples belonging to a multiFASTA/multiGBK file cannot be moved to "
                  "'Unassembled' folder."),
              c.Record)
        << c.Name;
    EXPECT_EQ(fs::exists(Home("Unassembled/" + c.Name)), !c.Record) << c.Name;
  }
}

TEST_F(JobFiles, SecondContigSample) {
  auto& read = AddLine("ACGTACGT");
  read.SetFileName(WriteTestFile("in/other.ab1", "other contig"));
  job.InvalidFileOp = opMove;
  // The line's own file is moved, keeping its full name, while the message shows the short name
  // without the extension.
  job.MoveSecondContigSamples(&read);
  EXPECT_EQ(ReadFileBytes(Home("Second contig/other.ab1")), "other contig");
  EXPECT_FALSE(fs::exists(Home("in/other.ab1")));
  EXPECT_EQ(Texts(lvInfos).back(), "  Sequence \"other\" belongs to a different contig. Sequence "
                                   "was moved to \"" +
                                       Home("Second contig/") + "\" folder.");
  EXPECT_THROW(job.MoveSecondContigSamples(nullptr), platform::EAssertionFailed);
  job.InvalidFileOp = opNothing;
  // There is no verb for doing nothing, so opNothing must be dealt with before the verb is asked
  // for.
  EXPECT_THROW(job.FileOpVerb(), platform::EAssertionFailed);
}

// ---------------------------------------------------------------- reports

TEST_F(JobFiles, ParameterReport) {
  // The values go in by position: word size, identity percent and minimum overlap here, then trim
  // percent, window size and good-base threshold for trimming.
  job.EngAsm = {20, 85, 25};
  job.GapThreshold = 22;
  job.EngTrim = {70, 10, 20};
  // Switching this off accounts for two lines of the report: the info that the base caller is
  // disabled and the closing hint to enable it.
  job.RecomputeQVs = false;
  job.LogJobParameters();
  EXPECT_EQ(
      Texts(lvHints),
      (std::vector<std::string>{
          " ", " JOB PARAMETERS:", "  Assembler engine settings ", "    * Word size: 20",
          "    * Identity percent: 85", "    * Minimum overlap: 25", "    * Gap threshold: 22",
          "  Trimming engine settings", "    * Trim percent: 70", "    * Window size: 10",
          "    * QV threshold for good base: 20", "  Assembly scores ", "    * Match: 10",
          "    * Non match: -9", "    * Gap opening: -11",
          "  Hint: Enabling the base caller may give more accurate contigs resulting in less "
          "manual ambiguity correction."}));
  EXPECT_EQ(Texts(lvInfos), std::vector<std::string>{"  Enbedded base caller: DISABLED!"});
}

// The banners line by line with their levels ("#7#" plain, "#3#" info, "#2#" hint).
TEST_F(JobFiles, Banners) {
  job.BatchType = baBatchFold;
  job.CurrentSet = 3;
  job.LogAssemblyStarted();
  job.LogAssemblyDone();
  std::vector<std::string> lines(log.Lines().begin(), log.Lines().end());
  ASSERT_EQ(lines.size(), 15u); // the empty info line is shown, not stored
  // The date and the elapsed time vary: their shapes are checked ('9' stands for a digit).
  const auto shaped = [](const std::string& text, const std::string& shape) {
    // Lengths are compared first, because std::equal walks the shape only as far as the text
    // reaches and would run past a shorter shape.
    return text.size() == shape.size() &&
           std::equal(text.begin(), text.end(), shape.begin(), [](char t, char p) {
             return p == '9' ? std::isdigit(static_cast<unsigned char>(t)) != 0 : t == p;
           });
  };
  EXPECT_TRUE(shaped(lines[7], "#3#         9999-99-99 99:99:99")) << lines[7];
  const std::string time = lines[13];
  const std::string timeHead = "#3#            Time: ";
  EXPECT_EQ(time.rfind(timeHead, 0), 0u) << time;
  EXPECT_TRUE(time.size() > timeHead.size() + 5 && time.ends_with(" sec.")) << time;
  // The first character after the heading that is neither digit nor dot must be the blank of "
  // sec.", five characters from the end. So "1.25 sec." passes and "1.2s sec." does not.
  EXPECT_EQ(time.find_first_not_of("0123456789.", timeHead.size()), time.size() - 5) << time;
  // The two varying lines were checked by shape above; emptied, they let the whole log be compared
  // in one step.
  lines[7] = lines[13] = "";
  const std::string wide = "    =================================";
  const std::string narrow = "    ===============================";
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                "#7# ", "#7# ", "#7# ",
                "#7#  " + foundation::AppName + " " + foundation::TAppData::GetVersionInfo(false),
                "#7#" + wide, "#7#       SEQUENCE ASSEMBLY STARTED", "#7#         [Set 3]", "",
                "#7#" + wide, "#2#    (Press and hold Escape to abort the job)", "#7# ",
                "#7#" + narrow, "#7#         SEQUENCE ASSEMBLY DONE    ", "", "#7#" + narrow}));

  log.Clear(false);
  // A manual run has no set number to show, although CurrentSet still holds 3.
  job.BatchType = baManual;
  job.LogAssemblyStarted();
  EXPECT_FALSE(Has("         [Set 3]"));
}

TEST_F(JobFiles, MutationTable) {
  FakeTable table;
  job.LogMut = &table;
  job.MutationType = mtNone;
  // A plain assembly has no mutations to list, so nothing is logged even with a table attached.
  job.ShowMutations2Log();
  EXPECT_EQ(log.Count(), 0);

  AddReference("ACGTAC", 1);
  AddLine("ACGTACGT", 0, 30, "r1");
  auto& contig = AddContig("ACGTACGT");
  sequence::RCell5 cell = contig.Cell(3);
  // Only cell 3, a G, is marked as a difference, so the table gets a single row below its heading
  // row.
  cell.CtgMutation = sequence::cmDifference;
  contig.CellSet(3, cell);
  job.SetRulerOffset(2); // stored as 1

  job.MutationType = mtMutSame2;
  job.ShowMutations2Log();
  EXPECT_TRUE(Has("     SNP scan distance: " + std::to_string(job.EngSNP.ScanDistance)));
  // Five leading columns, then seven for each of the two sequences, the reference and r1; the
  // contig gets no block of its own. The second block therefore starts at column 5 + 7 = 12.
  ASSERT_EQ(table.Cols, 5 + 2 * 7);
  EXPECT_EQ(table.Headers.at(0), "No.");
  EXPECT_EQ(table.Headers.at(2), "Pos to reference");
  EXPECT_EQ(table.Headers.at(3), "Pos to contig");
  EXPECT_EQ(table.Rows[0][5], "Seq1 name");
  EXPECT_EQ(table.Headers.count(5), 0u); // a plain cell
  EXPECT_EQ(table.Rows[0][12 + 3], "Seq2 QV");
  EXPECT_EQ(table.Rows[0][12 + 5], "SNP Overlap Ratio");
  EXPECT_EQ(table.Widths.at(0), 32);
  EXPECT_EQ(table.Widths.at(5), 75);
  ASSERT_EQ(table.RowCount(), 2);
  const auto& row = table.Rows[1];
  EXPECT_EQ(row[0], "1");
  EXPECT_EQ(row[1], "2"); // column 2, ruler origin 1
  EXPECT_EQ(row[2], "1"); // the reference starts in column 1
  EXPECT_EQ(row[3], "3"); // contig starts at cell 1
  EXPECT_EQ(row[4], "G");
  EXPECT_EQ(row[5], "reference.ab1");
  EXPECT_EQ(row[7], "2"); // the reference's own position is one more
  EXPECT_EQ(row[12], "r1.ab1");
  EXPECT_EQ(row[13], "G");
  EXPECT_EQ(row[15], "30");

  job.MutationType = mtMutDiff5;
  job.ShowMutations2Log();
  // This mode has four leading columns: the position to the contig is gone and the consensus base
  // moves up to column 3. The same table is filled again, so its size must be set anew by each
  // call.
  EXPECT_EQ(table.Cols, 4 + 2 * 7);
  EXPECT_EQ(table.Headers.at(3), "Consens base");
}

TEST_F(JobFiles, SingleChromatogramMutationReport) {
  AddLine("ACRTA", 0, 30, "single");
  job.MutationType = mtMutSame1;
  // In this viewer the report goes to the log as text, and the test attaches no table.
  job.ViewerType = viSingleChroma;
  // Three different numbers show in the report which field is which: scan distance 5, area ratio
  // 6, overlap area 7. The line was not read from a chromatogram, so the R at position 3 is listed
  // with N/N and both ratios at 0%.
  job.EngSNP = {5, 6, 7};
  job.ShowMutations2Log();
  // The whole report with its levels ("#3#" info, "#7#" plain; the empty row has no tag).
  EXPECT_EQ(log.Lines(),
            (std::vector<std::string>{
                "#3# ", "#3#    ===============================", "#3#                 Mutations: ",
                "#3#    ===============================", "#3#     SNP scan distance: 5",
                "#3#     SNP area ratio: 6", "#3#     SNP overlap area: 7", "#3# ", "#3# ",
                "#3#      SNP not computed (SNP can only be detected in chromatogram files)",
                "#3# ", "#7#      SNP at pos 3: R  (N/N)",
                "#7#      Mutant peak to reference peak area ratio: 0%",
                "#7#      Overlap between mutant peak & reference peak: 0%", " "}));
}

} // namespace
