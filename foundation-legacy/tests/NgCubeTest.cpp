#include "foundation-legacy/NgCube.h"

#include "NgsTestSupport.h"
#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/SffParser.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <random>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace legacy;
using namespace ngs_test;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

const std::string kFastq = "@r1 first\nACGTACGTAC\n+\nIIIII#####\n"
                           "@r2\nGGGGCCCCAA\n+r2\n!!!!IIIIII\n";

std::string Path(const std::string& name) { return (TestHome() / name).string(); }

// Reads the whole open input into the writer, trimming first when asked.
void Pass(TNgCube& hub, TParserW& writer, bool trim = false) {
  TParserR& reader = *hub.ParserR;
  reader.GoToFirstSample();
  while (!reader.ReadCompleted) {
    TSample& read = *reader.ReadNextSample();
    if (trim) read.ApplyTrimEngine(REngTrim{50, 2, 20});
    writer.WriteSample(read);
  }
}

std::string Ngsdump(const std::string& args) {
  return command_test::CommandOutput("'" + std::string(QUARN_BIN_DIR) + "/ngsdump' " + args);
}

} // namespace

TEST(NgCube, ChoosesTheFormatByExtension) {
  EXPECT_NE(dynamic_cast<TFSQParser*>(CreateParserR("reads.FQ").get()), nullptr);
  EXPECT_NE(dynamic_cast<TFSQParser*>(CreateParserR("reads.fastq").get()), nullptr);
  EXPECT_NE(dynamic_cast<TFasParser*>(CreateParserR("reads.fa").get()), nullptr);
  EXPECT_NE(dynamic_cast<TSffParser*>(CreateParserR("reads.SFF").get()), nullptr);
  EXPECT_EQ(MessageOf([] { CreateParserR("reads.aln"); }), "Unsupported file type: \r\nreads.aln");
  EXPECT_EQ(GetNgFileType("x.fq"), ftFastQ);
  EXPECT_EQ(GetNgFileType("x.fna"), ftFastA);
  EXPECT_EQ(MessageOf([] { GetNgFileType("notes.txt"); }), "Unsupported file type: \r\nnotes.txt");
  EXPECT_NE(dynamic_cast<TParserWSff*>(CreateParserW("out.sff", nullptr).get()), nullptr);

  TNgCube hub;
  // The type is refused before the file is looked at; a missing file is named.
  EXPECT_EQ(MessageOf([&] { hub.OpenFileR(Path("x.aln")); }).substr(0, 24),
            "File does not exist: " + Path("x.aln").substr(0, 3));
  WriteTestFile("x.aln", "CLUSTAL");
  EXPECT_EQ(MessageOf([&] { hub.OpenFileR(Path("x.aln")); }),
            "Unsupported file type: \r\n" + Path("x.aln"));
}

TEST(NgCube, OpeningResetsTheHubAndHandsOnItsSettings) {
  TNgCube hub;
  EXPECT_EQ(hub.MaxSeqLen, 9000u);
  EXPECT_EQ(hub.ReadBufSize, 0x50000u);
  EXPECT_EQ(hub.WriteBufSize, 0x80000u);
  EXPECT_TRUE(hub.CompactFastQ);
  WriteTestFile("a.fq", kFastq);
  hub.AbortIt = true;
  hub.FirstPass = false;
  hub.NoOfGoodSamples = 5;
  hub.ProcessingTime = 9;
  hub.Encoding = encIllumina18;
  bool decoded = false;
  hub.OnDecoding = [&](TParserR*, int) { decoded = true; };
  ASSERT_TRUE(hub.OpenFileR(Path("a.fq")));
  EXPECT_FALSE(hub.AbortIt);
  EXPECT_TRUE(hub.FirstPass);
  EXPECT_EQ(hub.NoOfGoodSamples, 0u);
  EXPECT_EQ(hub.ProcessingTime, 0u);
  auto* fastq = dynamic_cast<TFSQParser*>(hub.ParserR.get());
  ASSERT_NE(fastq, nullptr);
  EXPECT_EQ(fastq->Encoding(), encIllumina18); // set beforehand: no scan
  EXPECT_FALSE(decoded);
  EXPECT_EQ(fastq->MaxSeqLen, 9000u);
  EXPECT_EQ(fastq->Log, &hub.Log);
  EXPECT_EQ(hub.ShortFileName(), "a.fq");
  EXPECT_EQ(hub.FileSize(), static_cast<int64_t>(kFastq.size()));

  WriteTestFile("b.fasta", ">a\nACGTACGT\n");
  ASSERT_TRUE(hub.OpenFileR(Path("b.fasta")));
  EXPECT_EQ(dynamic_cast<TFasParser*>(hub.ParserR.get())->MaxSeqLen(), 9000u);

  // An empty input file is an error, not a crash.
  WriteTestFile("empty.fastq", "");
  EXPECT_FALSE(hub.OpenFileR(Path("empty.fastq")));
  EXPECT_EQ(hub.Log.GetErrors(), "The file is empty: " + Path("empty.fastq"));
}

TEST(NgCube, WritesFastaAndFastq) {
  TNgCube hub;
  WriteTestFile("in.fastq", kFastq);
  ASSERT_TRUE(hub.OpenFileR(Path("in.fastq")));
  WriteTestFile("out.fastq", "old content");
  hub.CompactFastQ = false;
  {
    auto writer = hub.OpenFileW(Path("out.fastq"));
    ASSERT_NE(writer, nullptr);
    Pass(hub, *writer);
    EXPECT_EQ(writer->NoOfSamplesTemp, 2);
  }
  EXPECT_EQ(hub.Log.GetWarnings(), "File already exists. Overwriting. " + Path("out.fastq"));
  EXPECT_EQ(ReadFileBytes(Path("out.fastq")), "@r1 first\nACGTACGTAC\n+r1 first\nIIIII#####\n"
                                              "@r2\nGGGGCCCCAA\n+r2\n!!!!IIIIII\n");
  hub.CompactFastQ = true;
  {
    auto writer = hub.OpenFileW(Path("trim.fastq"));
    writer->TrimEnds = true;
    Pass(hub, *writer, true);
  }
  EXPECT_EQ(ReadFileBytes(Path("trim.fastq")),
            "@r1 first\nACGTA\n+\nIIIII\n@r2\nCCCCAA\n+\nIIIIII\n");
  {
    auto writer = hub.OpenFileW(Path("out.fasta"));
    Pass(hub, *writer);
  }
  EXPECT_EQ(ReadFileBytes(Path("out.fasta")), ">r1 first\nACGTACGTAC\n>r2\nGGGGCCCCAA\n");

  // FASTA reads have no qualities for a FASTQ file; what was written before stays.
  WriteTestFile("in.fa", ">a\nACGTACGT\n>b\nCCCC\n");
  ASSERT_TRUE(hub.OpenFileR(Path("in.fa")));
  {
    auto writer = hub.OpenFileW(Path("bad.fastq"));
    hub.ParserR->GoToFirstSample();
    EXPECT_EQ(MessageOf([&] { writer->WriteSample(*hub.ParserR->ReadNextSample()); }),
              "Cannot convert Fasta to Fastq!");
    EXPECT_EQ(writer->NoOfSamplesTemp, 1);
    // SFF output needs SFF input.
    EXPECT_EQ(hub.OpenFileW(Path("out.sff")), nullptr);
    EXPECT_NE(hub.Log.GetErrors().find("SFF files can only be written from SFF files"),
              std::string::npos);
  }
}

// A writer opened on a second file completes the first one: nothing it still held is lost.
TEST(NgCube, ReopenedWriterCompletesItsFirstFile) {
  TNgCube hub;
  WriteTestFile("in.fastq", kFastq);
  ASSERT_TRUE(hub.OpenFileR(Path("in.fastq")));
  auto writer = hub.OpenFileW(Path("first.fasta"));
  ASSERT_NE(writer, nullptr);
  Pass(hub, *writer);
  ASSERT_TRUE(writer->OpenFileW(Path("second.fasta")));
  EXPECT_EQ(writer->NoOfSamplesTemp, 0);
  Pass(hub, *writer);
  EXPECT_TRUE(writer->Close());
  const std::string fasta = ">r1 first\nACGTACGTAC\n>r2\nGGGGCCCCAA\n";
  EXPECT_EQ(ReadFileBytes(Path("first.fasta")), fasta);
  EXPECT_EQ(ReadFileBytes(Path("second.fasta")), fasta);
}

// An output file that another process holds locked is not written.
TEST(NgCube, OutputInUseIsNotWritten) {
  TNgCube hub;
  WriteTestFile("in.fastq", kFastq);
  ASSERT_TRUE(hub.OpenFileR(Path("in.fastq")));
  WriteTestFile("busy.fasta", "keep");
  const int fd = ::open(Path("busy.fasta").c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(hub.OpenFileW(Path("busy.fasta")), nullptr);
  ::close(fd);
  EXPECT_EQ(ReadFileBytes(Path("busy.fasta")), "keep");
}

// SFF reads written as FASTQ: quality characters from the values with offset 33.
TEST(NgCube, WritesSffReadsAsFastq) {
  SffRead read = MakeSffRead("s1", 3);
  read.qual = {0, 40, 20};
  read.clipQualLeft = 2;
  WriteTestFile("in.sff", BuildSff({read}) + std::string(300, '\0'));
  TNgCube hub;
  ASSERT_TRUE(hub.OpenFileR(Path("in.sff"))) << hub.Log.GetText();
  {
    auto writer = hub.OpenFileW(Path("out.fq"));
    EXPECT_EQ(writer->EncOffset, 33);
    EXPECT_EQ(writer->QVsToQualityString(RQual{7, 0, 40}), "!I");
    Pass(hub, *writer);
    writer->TrimEnds = true;
    Pass(hub, *writer);
  }
  EXPECT_EQ(ReadFileBytes(Path("out.fq")), "@s1\nACG\n+\n!I5\n@s1\nCG\n+\nI5\n");
}

// The developer driver: its three commands, and FASTQ to FASTA exactly as seqtk writes it.
TEST(NgCube, NgsdumpCommands) {
  using json = nlohmann::json;
  const std::string fastq = (TestDataDir() / "fastq" / "example.fastq").string();
  json detect = json::parse(Ngsdump("detect '" + fastq + "'"));
  EXPECT_EQ(detect["ok"], true);
  EXPECT_EQ(detect["format"], "fastq");
  EXPECT_EQ(detect["encoding"], "encSanger");
  EXPECT_EQ(detect["reads"], 3);
  EXPECT_TRUE(detect["log"].empty());

  json convert = json::parse(Ngsdump("convert '" + fastq + "' '" + Path("out.fasta") + "'"));
  EXPECT_EQ(convert["ok"], true);
  EXPECT_EQ(convert["reads"], 3);
  EXPECT_EQ(convert["bases"], 75);
  EXPECT_TRUE(convert["seconds"].is_number());
  EXPECT_EQ(ReadFileBytes(Path("out.fasta")),
            command_test::CommandOutput("seqtk seq -A '" + fastq + "'"));
  json trimmed = json::parse(Ngsdump("convert '" + fastq + "' '" + Path("out.fastq") + "' --trim"));
  EXPECT_EQ(trimmed["ok"], true);
  EXPECT_LT(trimmed["bases"], 75);

  const std::string lines = Ngsdump("reads '" + fastq + "' 2");
  ASSERT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2);
  json first = json::parse(lines.substr(0, lines.find('\n')));
  EXPECT_EQ(first["name"], "EAS54_6_R1_2_1_413_324");
  EXPECT_EQ(first["bases"], "CCCTTCTTGTCTTCAGCGTTTCTCC");
  EXPECT_EQ(first["qv"].size(), 25u);
  EXPECT_EQ(first["qv"][0], 26);
  EXPECT_EQ(first["clip"], json::array({1, 25}));

  json refused = json::parse(
      Ngsdump("detect '" + (TestDataDir() / "fastq" / "error_qual_tab.fastq").string() + "'"));
  EXPECT_EQ(refused["ok"], false);
  EXPECT_NE(refused["log"].dump().find("Invalid character in the quality text (code 9)"),
            std::string::npos);
}

// A FASTQ file written back as FASTQ is the same file, records without bases included.
TEST(NgCube, FastqCopyKeepsEveryRecord) {
  const std::string input = (TestDataDir() / "fastq" / "zero_length.fastq").string();
  TNgCube hub;
  ASSERT_TRUE(hub.OpenFileR(input));
  {
    auto writer = hub.OpenFileW(Path("copy.fastq"));
    Pass(hub, *writer);
    EXPECT_TRUE(writer->Close());
  }
  EXPECT_EQ(ReadFileBytes(Path("copy.fastq")), ReadFileBytes(input));
}

// Damaged files end the pass with a message; they never crash the reader or make it loop.
TEST(NgCube, DamagedFilesEndWithAMessage) {
  std::mt19937 random(3);
  for (const char* name : {"sff/greek.sff", "sff/E3MFGYR02_index_in_middle.sff",
                           "fastq/tricky.fastq", "fastq/wrapping_original_sanger.fastq"}) {
    const std::string original = ReadFileBytes(TestDataDir() / name);
    const std::string ext = std::filesystem::path(name).extension().string();
    for (int round = 0; round < 60; ++round) {
      std::string bytes = original;
      for (int edit = 0; edit < 4; ++edit) {
        const size_t at = random() % (random() % 2 ? 128 : bytes.size());
        if (random() % 3 == 0)
          bytes.erase(at, random() % 40);
        else
          bytes[at] = static_cast<char>(random());
      }
      WriteTestFile("damaged" + ext, bytes);
      TNgCube hub;
      try {
        if (!hub.OpenFileR(Path("damaged" + ext))) continue;
        TParserR& reader = *hub.ParserR;
        reader.GoToFirstSample();
        for (size_t reads = 0; !reader.ReadCompleted; ++reads) {
          ASSERT_LT(reads, bytes.size()) << name << " round " << round;
          reader.ReadNextSample();
        }
      } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()), "") << name;
      }
    }
  }
}

namespace {

// Files of a folder, by name.
std::vector<std::string> FolderFiles(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

// A conversion that fails after some reads keeps the old output as it was and leaves no partial
// file: not under the output's name, not as a temporary file beside it.
TEST(NgCube, FailedConversionKeepsTheOldOutput) {
  using json = nlohmann::json;
  std::string text;
  for (int i = 0; i < 5000; ++i)
    text += "@r" + std::to_string(i) + "\nACGTACGTAC\n+\nIIIII#####\n";
  text += "@late\nACGTACGTAC\n+\nIIII"; // the last record is cut off
  const auto input = WriteTestFile("conv/bad_late.fastq", text);
  const auto folder = input.parent_path();
  WriteTestFile("conv/out.fasta", "old content\n");
  json result = json::parse(
      Ngsdump("convert '" + input.string() + "' '" + (folder / "out.fasta").string() + "'"));
  EXPECT_EQ(result["ok"], false);
  EXPECT_NE(result["log"].dump().find("the last record is incomplete"), std::string::npos);
  EXPECT_EQ(ReadFileBytes(folder / "out.fasta"), "old content\n");
  result = json::parse(
      Ngsdump("convert '" + input.string() + "' '" + (folder / "new.fastq").string() + "' --trim"));
  EXPECT_EQ(result["ok"], false);
  EXPECT_EQ(FolderFiles(folder), (std::vector<std::string>{"bad_late.fastq", "out.fasta"}));

  // In the library: a writer freed while the reader's error unwinds puts nothing in place; one
  // that is abandoned neither.
  TNgCube hub;
  ASSERT_TRUE(hub.OpenFileR(input.string()));
  try {
    auto writer = hub.OpenFileW((folder / "out.fasta").string());
    ASSERT_NE(writer, nullptr);
    Pass(hub, *writer);
    FAIL() << "the cut-off record was read";
  } catch (const ENgsError&) {
  }
  {
    auto writer = hub.OpenFileW((folder / "out.fasta").string());
    hub.ParserR->GoToFirstSample();
    writer->WriteSample(*hub.ParserR->ReadNextSample());
    writer->Abandon();
  }
  EXPECT_EQ(ReadFileBytes(folder / "out.fasta"), "old content\n");
  EXPECT_EQ(FolderFiles(folder), (std::vector<std::string>{"bad_late.fastq", "out.fasta"}));
}

// An output that is the input, by its own name, another spelling of it, a symbolic link or a hard
// link, is refused before anything is written; the input stays as it was.
TEST(NgCube, OutputThatIsTheInputIsRefused) {
  using json = nlohmann::json;
  const auto input = WriteTestFile("same/a.fastq", kFastq);
  const auto folder = input.parent_path();
  std::filesystem::create_symlink(input, folder / "link.fastq");
  std::filesystem::create_hard_link(input, folder / "hard.fq");
  for (const std::string& output :
       {input.string(), (folder / "." / "a.fastq").string(), (folder / "link.fastq").string(),
        (folder / "hard.fq").string()}) {
    for (const char* trim : {"", " --trim"}) {
      const json result =
          json::parse(Ngsdump("convert '" + input.string() + "' '" + output + "'" + trim));
      EXPECT_EQ(result["ok"], false) << output;
      EXPECT_NE(result["log"].dump().find("The output file is the input file: "), std::string::npos)
          << output;
      EXPECT_EQ(result["log"].dump().find("Overwriting"), std::string::npos) << output;
      EXPECT_EQ(ReadFileBytes(input), kFastq) << output << trim;
    }
  }
  // Through the hub: no writer, and the reason in the log.
  TNgCube hub;
  ASSERT_TRUE(hub.OpenFileR((folder / "link.fastq").string()));
  EXPECT_EQ(hub.OpenFileW(input.string()), nullptr);
  EXPECT_NE(hub.Log.GetErrors().find("The output file is the input file: " + input.string()),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.fastq"));
  EXPECT_EQ(ReadFileBytes(input), kFastq);
}

// Reads of every format with what the readers accept at its edges (IUPAC letters in either case,
// RNA, reads without bases, names with blanks and 8-bit letters, the lowest and highest quality
// of each scale), written as FASTQ (FASTA reads as FASTA), read back equal in Biopython.
TEST(NgCube, WrittenReadsReadBackEqualInBiopython) {
  std::vector<std::filesystem::path> inputs;
  std::string sanger =
      "@M0001:12:FC1AB:1:1101:15589:1333 1:N:0:ATCACG\nACGTRYKMSWBDHVNacgtuN\n+\n"
      "!\"#$%&'()*+,-./01234~\n@empty\n\n+\n\n@caf\xc3\xa9 \xe9t\xe9  \t\nUUUU\n+\nI@~!\n";
  inputs.push_back(WriteTestFile("edges/sanger.fastq", sanger));
  std::string illumina;
  for (int i = 0; i < 3; ++i)
    illumina += "@il" + std::to_string(i) + "\nACGTN\n+\n@Ah~B\n";
  inputs.push_back(WriteTestFile("edges/illumina.fastq", illumina));
  inputs.push_back(WriteTestFile("edges/solexa.fastq", "@sx\nACGTA\n+\n;@h~A\n@sx2\nAC\n+\n;;\n"));
  SffRead low = MakeSffRead("sff low", 5);
  low.qual = {0, 93, 40, 1, 0};
  inputs.push_back(WriteTestFile("edges/reads.sff", BuildSff({low, MakeSffRead("s2", 60)})));
  inputs.push_back(WriteTestFile("edges/reads.fasta",
                                 ">pro tein \nMKV*LA-QW\n>\nacgu\n>dna\r\nAC GT\tNN\r\n\r\n>x\n"));

  std::vector<TWrittenReads> written;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& input : inputs) {
    written.push_back(WriteAcceptedReads(input, "edges/out-" + input.filename().string()));
    const TWrittenReads& out = written.back();
    EXPECT_TRUE(out.complete) << input << out.error << out.unexpected;
    EXPECT_FALSE(out.lines.empty()) << input;
    files.emplace_back(out.file, out.format);
  }
  EXPECT_EQ(written[0].lines[2], "caf\xc3\xa9 \xe9t\xe9\tUUUU\t40,31,93,0");
  EXPECT_EQ(written[4].lines[2], "dna\tACGTNN\t");
  const auto reference = BiopythonRecordLines(files);
  for (const TWrittenReads& out : written)
    EXPECT_EQ(reference.at({out.file, out.format}), out.lines) << out.file << " as " << out.format;
}

// A read that a reader refuses costs only itself: the driver's conversion writes the others and
// says how many it left out; its detection reports the file as not clean.
TEST(NgCube, RefusedReadsAreLeftOutOfAConversion) {
  using json = nlohmann::json;
  const auto input = WriteTestFile("refused.fastq", "@a\nACGT\n+\nII#I\n@b\nAC\x01T\n+\nIIII\n"
                                                    "@c\nGGCC\n+\nIIII\n");
  const std::string out = Path("refused.fasta");
  json result = json::parse(Ngsdump("convert '" + input.string() + "' '" + out + "'"));
  EXPECT_EQ(result["ok"], true);
  EXPECT_EQ(result["reads"], 2);
  const std::string log = result["log"].dump();
  EXPECT_NE(log.find("Invalid base (code 1) at position 3. (record 2"), std::string::npos) << log;
  EXPECT_NE(log.find("1 read was refused and left out."), std::string::npos) << log;
  EXPECT_EQ(ReadFileBytes(out), ">a\nACGT\n>c\nGGCC\n");
  result = json::parse(Ngsdump("detect '" + input.string() + "'"));
  EXPECT_EQ(result["ok"], false);
  EXPECT_EQ(result["reads"], 2);
}
