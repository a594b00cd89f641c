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
