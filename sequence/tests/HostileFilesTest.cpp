// What the readers do with files that are not what their names say: folders, pipes, binary files,
// oversized chromatograms, damaged letters, end markers with nothing before them, sequences too
// long to become samples. No reader raises, blocks or takes more memory than the file is worth.
#include "sequence/CubeStream.h"
#include "sequence/ImporterUnivRec.h"
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ReadABI.h"
#include "sequence/ReadFastaM.h"
#include "sequence/ScfRead.h"

#include "FormatTestSupport.h"
#include "foundation/ccIO.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

using namespace sequence;
using format_test::LogTexts;
using testing::ElementsAre;
using testing::HasSubstr;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;

class HostileFiles : public format_test::TLoggedTest {
protected:
  // Every reader that takes a file name, each reading the file as a name of its own type.
  struct TReader {
    const char* name;
    const char* extension;
    std::function<bool(foundation::TRamLog&, const std::string&)> read;
  };
  static std::vector<TReader> Readers() {
    return {
        {"ABI", ".ab1", [](auto& l, auto& f) { return TAbiObj(&l).LoadFromFile(f); }},
        {"SCF", ".scf", [](auto& l, auto& f) { return TScfRead(&l).LoadFromFile(f); }},
        {"FASTA", ".fasta", [](auto& l, auto& f) { return TFastaObj(&l).LoadFromFile(f, false); }},
        {"multi-FASTA", ".seq",
         [](auto& l, auto& f) { return TMultiFasta(&l).LoadFromFile(f, false); }},
        {"GenBank", ".gb", [](auto& l, auto& f) { return TMultiGbk(&l).LoadFromFile(f); }},
        {"GenBank record", ".gbk",
         [](auto& l, auto& f) {
           TGbkObj bank(&l);
           bank.LoadFromFile(f);
           return bank.NoOfBases() > 0;
         }},
        {"sample record", ".cub", [](auto& l, auto& f) { return TCubeStream(&l).LoadFromFile(f); }},
        {"import", ".txt", [](auto& l, auto& f) { return TCubeStream(&l).Import(f); }},
        {"universal import", ".fas",
         [](auto& l, auto& f) { return TUniversalImporter(&l).ImportSamples(f, false) == 1; }},
    };
  }

  std::string AllLogText() const {
    std::string text;
    for (const auto& [level, line] : format_test::LogLines(log))
      text += line + "\n";
    return text;
  }
};

// A folder or a pipe named like a sample file is refused at once with what it is; a pipe is
// never opened, so no reader waits for a writer that never comes.
TEST_F(HostileFiles, FoldersAndPipesAreRefusedForWhatTheyAre) {
  for (const TReader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    const fs::path folder = TestHome() / (std::string("folder") + reader.extension);
    const fs::path pipe = TestHome() / (std::string("pipe") + reader.extension);
    fs::create_directory(folder);
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<fs::path, const char*> cases[] = {{folder, foundation::kFolderNotFile},
                                                      {pipe, foundation::kNotRegularFile}};
    for (const auto& [path, reason] : cases) {
      log.Clear(false);
      bool result = true;
      EXPECT_NO_THROW(result = reader.read(log, path.string()));
      EXPECT_FALSE(result);
      EXPECT_THAT(AllLogText(), HasSubstr(reason));
      EXPECT_THAT(AllLogText(), testing::Not(HasSubstr("blank")));
      EXPECT_THAT(AllLogText(), testing::Not(HasSubstr("does not exist")));
    }
  }
}

// A file that holds NUL bytes is not a text file: a chromatogram or a program named .fasta or
// .gb gives no records, only that message.
TEST_F(HostileFiles, BinaryFilesAreNotReadAsText) {
  const std::string chromatogram = ReadFileBytes(TestDataDir() / "abi" / "3730.ab1");
  const std::string program = ReadFileBytes("/bin/true");
  ASSERT_FALSE(chromatogram.empty());
  ASSERT_FALSE(program.empty());
  for (const TReader& reader : Readers()) {
    const std::string extension = reader.extension;
    if (extension == ".ab1" || extension == ".scf" || extension == ".cub") continue;
    for (const std::string* bytes : {&chromatogram, &program}) {
      SCOPED_TRACE(std::string(reader.name) + (bytes == &program ? ", program" : ", .ab1"));
      log.Clear(false);
      const fs::path file = WriteTestFile("binary" + extension, *bytes);
      EXPECT_FALSE(reader.read(log, file.string()));
      EXPECT_THAT(AllLogText(), HasSubstr(foundation::kBinaryNotText));
    }
  }
  // One NUL is enough; the same text without it reads.
  const std::string text = ">x\r\nACGTACGTACGT\r\n";
  EXPECT_TRUE(TMultiFasta(&log).LoadFromFile(WriteTestFile("ok.fasta", text).string(), false));
  EXPECT_FALSE(TMultiFasta(&log).LoadFromFile(
      WriteTestFile("nul.fasta", text + std::string(1, '\0')).string(), false));
}

// The signature is read before anything else, and a chromatogram file bigger than any real one
// is refused without being loaded (the files here are sparse: they take no disk space).
TEST_F(HostileFiles, ChromatogramsAreCheckedBeforeTheyAreLoaded) {
  struct Case {
    const char* name;
    std::string head;
    const char* error;
  };
  const Case cases[] = {
      {"big.ab1", "ABIF", "This ABI file is too big to be a chromatogram (67108865 bytes)."},
      {"big.scf", ".scf", " This SCF file is too big to be a chromatogram (67108865 bytes)."},
      {"text.ab1", "TEXT",
       "This ABI file is corrupt! Please send it to us and we will try to recover the "
       "information."},
      {"text.scf", "TEXT", " This is not a valid SCF file! Signature doesn't match."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.Clear(false);
    const fs::path file = WriteTestFile(c.name, c.head);
    fs::resize_file(file, (size_t(64) << 20) + 1);
    const bool abi = std::string(c.name).ends_with(".ab1");
    EXPECT_FALSE(abi ? TAbiObj(&log).LoadFromFile(file.string())
                     : TScfRead(&log).LoadFromFile(file.string()));
    EXPECT_EQ(Errors().at(0), c.error);
  }
}

// A letter outside the IUPAC set (a damaged byte, a NUL, a gap) reads as N with one warning per
// file, in ABI files and GenBank records as in SCF files; the letters that are fine stay.
TEST_F(HostileFiles, DamagedLettersReadAsN) {
  const std::string letters = std::string("ACGTE") + '\0' + "acgtRYKM-xACGT";
  const std::string expected = "ACGTNNacgtRYKMNNACGT";

  format_test::TAbifBuilder abif;
  std::vector<uint16_t> peaks;
  for (size_t i = 1; i <= letters.size(); ++i)
    peaks.push_back(uint16_t(12 * i));
  abif.AddRead(letters, peaks, 12 * uint32_t(letters.size()) + 20);
  TAbiObj abi(&log);
  ASSERT_TRUE(abi.LoadFromFile(WriteTestFile("damaged.ab1", abif.Build()).string()));
  EXPECT_EQ(abi.Side1.BaseArray, expected);
  EXPECT_EQ(abi.Side2.BaseArray, expected);
  EXPECT_THAT(Warnings(), ElementsAre(kInvalidBasesFixed));

  log.Clear(false);
  std::string origin = letters;
  origin[5] = '*';              // a GenBank file with a NUL is no text file at all
  origin.insert(7, "\xC3\xA9"); // one character of two bytes: one N
  const std::string record = "LOCUS       X\nORIGIN\n        1 " + origin + "\n//\n";
  TMultiGbk gbk(&log);
  ASSERT_TRUE(gbk.LoadFromFile(WriteTestFile("damaged.gb", record).string()));
  std::string withAccent = expected;
  withAccent.insert(7, "N");
  EXPECT_EQ(gbk.getBank(0).Bases(), withAccent);
  EXPECT_THAT(Warnings(), ElementsAre(kInvalidBasesFixed));

  // Such a read goes through the import as a sample of IUPAC letters only.
  log.Clear(false);
  TCubeStream cube(&log);
  ASSERT_TRUE(cube.AssignGBK(gbk.getBank(0)));
  EXPECT_EQ(cube.Bases(), withAccent);
}

// An end marker with nothing before it closes no record: a million of them make no records (and
// no out-of-memory exception); the records among them are counted alone.
TEST_F(HostileFiles, EmptyGenBankRecordsAreNoRecords) {
  std::string markers;
  for (int i = 0; i < 1000000; ++i)
    markers += "//\n";
  TMultiGbk gbk(&log);
  bool result = true;
  EXPECT_NO_THROW(result = gbk.LoadFromFile(WriteTestFile("markers.gb", markers).string()));
  EXPECT_FALSE(result);
  EXPECT_EQ(gbk.Count(), 0);

  const std::string record = "LOCUS       X\nORIGIN\n        1 acgtacgtac gtacgt\n//\n";
  const fs::path mixed =
      WriteTestFile("mixed.gb", "//\n  \n\n//\r\n" + record + "//\n" + record + " \t\n//");
  ASSERT_TRUE(gbk.LoadFromFile(mixed.string()));
  ASSERT_EQ(gbk.Count(), 2);
  EXPECT_EQ(gbk.getBank(0).ShortName(), "[0] mixed.gb");
  EXPECT_EQ(gbk.getBank(1).Bases(), "acgtacgtacgtacgt");
  ASSERT_TRUE(gbk.LoadFromFile(WriteTestFile("one.gb", "//\n//\n" + record + "//\n").string()));
  ASSERT_EQ(gbk.Count(), 1);
  EXPECT_FALSE(gbk.getBank(0).IsPart);
  EXPECT_EQ(gbk.getBank(0).ShortName(), "one.gb");
}

// A file of which no record becomes a sample was not imported, whatever the reason.
TEST_F(HostileFiles, AnImportWithoutSamplesIsAFailure) {
  const std::string tooLong = std::string(size_t(TCubeImport::MaxPlainBases) + 1, 'A');
  struct Case {
    fs::path file;
    std::string error;
  };
  const Case cases[] = {
      {TestDataDir() / "genbank" / "bad_origin_wrap.gb", "Invalid file: the sample is empty."},
      {WriteTestFile("long.fasta", ">long\n" + tooLong + "\n"),
       TCubeImport::TooLongText(tooLong.size())},
      {WriteTestFile("long.gb", "LOCUS       X\nORIGIN\n          " + tooLong + "\n//\n"),
       TCubeImport::TooLongText(tooLong.size())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.filename().string());
    log.Clear(false);
    TUniversalImporter importer(&log);
    EXPECT_EQ(importer.ImportSamples(c.file.string(), false), -1);
    EXPECT_EQ(importer.Count(), 0);
    EXPECT_THAT(Errors(), testing::Contains(c.error));
  }
}

// The longest sequence that becomes a sample, and one base more.
TEST_F(HostileFiles, SamplesOfPlainSequencesHaveACap) {
  TFastaObj fasta(&log);
  fasta.SetBases(std::string(size_t(TCubeImport::MaxPlainBases), 'C'));
  TCubeStream atCap(&log);
  EXPECT_TRUE(atCap.AssignSecv(fasta));
  EXPECT_EQ(atCap.NoOfBases(), TCubeImport::MaxPlainBases);
  fasta.SetBases(fasta.Bases() + "G");
  TCubeStream over(&log);
  EXPECT_FALSE(over.AssignSecv(fasta));
  EXPECT_EQ(over.NoOfBases(), 0);
  EXPECT_THAT(Errors(), ElementsAre("This sequence is too long: 1000001 bases. Sequences of more "
                                    "than 1000000 bases cannot be assembled."));
  // A text record becomes a sample under the same cap.
  TUniversalImporter text(&log);
  text.BuildCubes = btNone;
  ASSERT_EQ(
      text.ImportSamples(WriteTestFile("long.fasta", ">long\n" + fasta.Bases()).string(), false),
      1);
  EXPECT_EQ(text.GetRecordAsCube(0), nullptr);
}

// ---------------------------------------------------------------- memory

long StatusKb(const char* key) {
  std::ifstream in("/proc/self/status");
  for (std::string line; std::getline(in, line);)
    if (line.starts_with(key)) return std::stol(line.substr(std::strlen(key)));
  return -1;
}

// The growth of the peak resident size while fn runs, in KB; -1 where it cannot be measured.
long PeakGrowthKb(const std::function<void()>& fn) {
  std::ofstream reset("/proc/self/clear_refs");
  if (!(reset << "5" << std::flush)) return -1; // "5" resets the peak to the present size
  const long before = StatusKb("VmRSS:");
  fn();
  const long peak = StatusKb("VmHWM:");
  return before < 0 || peak < 0 ? -1 : peak - before;
}

// A reader holds at most the file's text and the sequences read from it, never copies of them.
TEST_F(HostileFiles, ReadersStayUnderTwiceTheFileSize) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizer keeps freed memory resident";
#endif
  constexpr size_t kBases = 16 << 20;
  std::string fasta = ">one sequence\r\n", genbank = "LOCUS       X\r\nORIGIN\r\n";
  const std::string pattern = "ACGTTGCAAC";
  for (size_t i = 0; i < kBases; i += 60) {
    std::string row;
    char position[16];
    std::snprintf(position, sizeof position, "%9u", unsigned(i + 1));
    genbank += position;
    for (size_t g = 0; g < 60; g += 10)
      genbank += " " + pattern;
    genbank += "\r\n";
    fasta += pattern + pattern + pattern + pattern + pattern + pattern + "\r\n";
  }
  genbank += "//\r\n";
  const fs::path fastaFile = WriteTestFile("big.fasta", fasta);
  const fs::path genbankFile = WriteTestFile("big.gb", genbank);
  const fs::path oneLine = WriteTestFile("big.seq", std::string(kBases, 'A'));
  fasta = genbank = std::string();

  const std::pair<fs::path, std::function<void()>> cases[] = {
      {fastaFile, [&] { TFastaObj(&log).LoadFromFile(fastaFile.string(), true); }},
      {fastaFile, [&] { TMultiFasta(&log).LoadFromFile(fastaFile.string(), true); }},
      {oneLine, [&] { TFastaObj(&log).LoadFromFile(oneLine.string(), false); }},
      {oneLine, [&] { TMultiFasta(&log).LoadFromFile(oneLine.string(), false); }},
      {genbankFile, [&] { TMultiGbk(&log).LoadFromFile(genbankFile.string()); }},
  };
  for (const auto& [file, read] : cases) {
    SCOPED_TRACE(file.filename().string());
    const long growth = PeakGrowthKb(read);
    if (growth < 0) GTEST_SKIP() << "the peak resident size cannot be reset here";
    EXPECT_LT(growth, long(2 * fs::file_size(file) / 1024));
  }
}

} // namespace
