// The file operations: ranges, parts, demultiplexing by barcode and by read name, compact FASTQ.
#include "QuillonTestSupport.h"

#include "apps/quillon/NGCubeProc.h"

#include "platform/UserInteraction.h"

using namespace quillon_test;
using quillon::TCubeEx;

namespace {

// Names count from 1 to match the 1-based ranges of Cut, so read5 is the fifth read of the file.
// The index also seeds the bases, giving the same file on each run, and the empty quality makes
// FastqText write ':' for every base.
std::vector<RRead> Numbered(int count, const std::string& prefix = "read") {
  std::vector<RRead> reads;
  for (int i = 1; i <= count; ++i)
    reads.push_back(
        {prefix + std::to_string(i), testing_support::RandomBases(20, uint32_t(i)), ""});
  return reads;
}

TEST(CutByRange, WritesTheReadsOfTheRange) {
  const std::string file = WriteFastq("ten.fastq", Numbered(10));
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  const std::string out = Out("range.fastq");
  // Both ends belong to the range, so 5 to 5 gives one read.
  ASSERT_TRUE(cube.Cut(out, 5, 5));
  // NamesOf opens the written file again. One that can't be opened yields the single name
  // "unreadable", so a missing output fails here too.
  EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"read5"}));
  // Past the last read: to the end of the file.
  ASSERT_TRUE(cube.Cut(out, 8, 1000));
  // The same output name is used twice: read5 of the first cut must be gone, so a cut replaces the
  // file and doesn't append.
  EXPECT_EQ(NamesOf(out), (std::vector<std::string>{"read8", "read9", "read10"}));
  // An empty range is refused with a warning.
  EXPECT_FALSE(cube.Cut(out, 1, 0));
}

// A reader at the end of its file from the start: reading raises.
class TReaderWithoutReads : public legacy::TParserR {
public:
  TReaderWithoutReads() { FileName = Out("input.fastq"); }
  // Sets the flag that a read loop tests, as a parser does when it has no more reads.
  void GoToFirstSample() override { ReadCompleted = true; }
  // Makes a wrong loop visible: a cut that reads before it looks at ReadCompleted runs into this
  // exception.
  legacy::TSample* ReadNextSample() override { throw legacy::ENgsError("read past the end"); }
};

TEST(CutByRange, AFileWithoutReadsWritesNone) {
  // The end of the file is tested before a read is taken, in both kinds of cut.
  TCubeEx cube;
  // The reader is put in place directly, since OpenFileR would choose a parser of its own.
  cube.ParserR = std::make_unique<TReaderWithoutReads>();
  const std::string out = Out("none.fasta");
  EXPECT_TRUE(cube.Cut(out, 1, 10));
  EXPECT_EQ(testing_support::ReadFileBytes(out), "");
  EXPECT_TRUE(cube.Cut(Out("chunk.fasta"), 5));
  // A part is created only once there is a read for it, so without reads not even part 001
  // appears.
  EXPECT_FALSE(std::filesystem::exists(Out("chunk001.fasta")));
}

TEST(CutByChunks, NumberedPartsAndNoEmptyOne) {
  const std::string file = WriteFastq("seven.fastq", Numbered(7));
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  const std::string out = Out("part.fastq");
  // Seven reads in parts of three give 3, 3 and 1. The part number goes between the name and the
  // extension.
  ASSERT_TRUE(cube.Cut(out, 3));
  EXPECT_EQ(NamesOf(Out("part001.fastq")), (std::vector<std::string>{"read1", "read2", "read3"}));
  EXPECT_EQ(NamesOf(Out("part003.fastq")), (std::vector<std::string>{"read7"}));
  EXPECT_FALSE(std::filesystem::exists(Out("part004.fastq")));
  // A part size equal to the read count: one part, 001.
  ASSERT_TRUE(cube.Cut(Out("whole.fasta"), 7));
  // The cut before this one has already read the file to its end. All seven reads are here again,
  // so each cut starts from the first read.
  EXPECT_EQ(NamesOf(Out("whole001.fasta")).size(), 7u);
  EXPECT_FALSE(std::filesystem::exists(Out("whole002.fasta")));
}

TEST(Demultiplex, ByBarcodeListInListOrder) {
  const std::vector<RRead> reads = {
      {"r1", "AAACGGTTCCAAGGTTCCAA", ""}, // AAA first in the list: goes to AAA
      {"r2", "CCCGGTTCCAAGGTTCCAAT", ""},
      {"r3", "GGTTCCAAGGTTCCAATCCC", ""}, // barcode at the end
      {"r4", "GTGTGTGTGTGTGTGTGTGT", ""}, // none
  };
  const std::string file = WriteFastq("bar.fastq", reads);
  TCubeEx cube;
  cube.BarcodePos = quillon::apUnknown;
  cube.AdaptorSlack = 2;
  cube.BarCodeClip = true;
  ASSERT_TRUE(cube.OpenFileR(file));
  const std::vector<std::string> barcodes = {"AAA", "AAAC", "CCC"};
  // Both AAA and AAAC fit the start of r1, and the earlier entry of the list wins. A list with
  // AAAC first would be a different case.
  ASSERT_TRUE(cube.SplitMultiplex(Out("split.fastq"), &barcodes));
  EXPECT_EQ(cube.NoOfGoodSamples, 3u);
  EXPECT_EQ(ReadsOf(Out("split AAA.fastq")), (std::vector<std::string>{"r1 CGGTTCCAAGGTTCCAA"}));
  // Clipping takes CCC from the start of r2 and from the end of r3, which leaves the same 17 bases
  // in both.
  EXPECT_EQ(ReadsOf(Out("split CCC.fastq")),
            (std::vector<std::string>{"r2 GGTTCCAAGGTTCCAAT", "r3 GGTTCCAAGGTTCCAAT"}));
  EXPECT_EQ(NamesOf(Out("split [None].fastq")), (std::vector<std::string>{"r4"}));
  // AAAC won no read, and a barcode without reads gets no file.
  EXPECT_FALSE(std::filesystem::exists(Out("split AAAC.fastq")));
  EXPECT_NE(cube.Log.GetInfo().find(" Total reads with barcodes: 3"), std::string::npos);
}

TEST(Demultiplex, ABarcodeAtBothEndsIsClippedAtTheStartOnly) {
  const std::string file = WriteFastq(
      "both.fastq", {{"r1", "ACGGTTCCAAGGTTCCAACG", ""}, {"padding-read-name", "TTTTTTTT", ""}});
  TCubeEx cube;
  cube.BarcodePos = quillon::apUnknown;
  cube.BarCodeClip = true;
  cube.AdaptorSlack = 1;
  ASSERT_TRUE(cube.OpenFileR(file));
  const std::vector<std::string> barcodes = {"ACG"};
  ASSERT_TRUE(cube.SplitMultiplex(Out("s.fastq"), &barcodes));
  // The read starts and ends with ACG. Only the first three of its 20 bases go, and the 17 that
  // remain still end in ACG.
  EXPECT_EQ(ReadsOf(Out("s ACG.fastq")), (std::vector<std::string>{"r1 GTTCCAAGGTTCCAACG"}));
}

TEST(Demultiplex, NoBarcodeAnywhereGivesOnlyTheNoneFileAndFalse) {
  const std::string file = WriteFastq("nobar.fastq", Numbered(4));
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  // N is compared as a letter here, not as a wildcard: if it matched any base, all four reads
  // would carry this barcode.
  const std::vector<std::string> barcodes = {"NNNNNNNN"};
  // False means that no read had a barcode, not that nothing was written: the four reads are still
  // in the [None] file.
  EXPECT_FALSE(cube.SplitMultiplex(Out("x.fastq"), &barcodes));
  EXPECT_EQ(NamesOf(Out("x [None].fastq")).size(), 4u);
}

TEST(Demultiplex, ByReadNameCountsTheDecodedIds) {
  std::vector<RRead> reads;
  for (int i = 1; i <= 6; ++i)
    reads.push_back({"M0001:12:FC1AB:1:1101:" + std::to_string(1000 + i) +
                         ":2000 1:N:0:" + (i % 2 ? "ATCACG" : "CGATGT"),
                     testing_support::RandomBases(20, uint32_t(i)), ""});
  const std::string file = WriteFastq("named.fastq", reads);
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  // With no list, the barcode comes from the read name, here the field after the last colon. Odd
  // numbers carry ATCACG and even ones CGATGT, three reads each.
  EXPECT_TRUE(cube.SplitMultiplex(Out("by-name.fastq"), nullptr));
  EXPECT_EQ(cube.NoOfGoodSamples, 6u);
  EXPECT_EQ(NamesOf(Out("by-name ATCACG.fastq")).size(), 3u);
  EXPECT_EQ(NamesOf(Out("by-name CGATGT.fastq")).size(), 3u);
  EXPECT_NE(cube.Log.GetInfo().find(" Total reads with barcodes: 6"), std::string::npos);
}

TEST(Demultiplex, ANameOfNoKnownTypeCostsNoOtherRead) {
  // One odd name among decodable ones: the split goes on, the odd read is kept without barcode.
  std::vector<RRead> reads;
  for (int i = 1; i <= 4; ++i)
    reads.push_back({"M0001:12:FC1AB:1:1101:" + std::to_string(1000 + i) + ":2000 1:N:0:ATCACG",
                     testing_support::RandomBases(20, uint32_t(i)), ""});
  // Placed third of five, so decodable names come both before and after it, and a split that
  // stopped at the odd name would lose the last two reads.
  reads.insert(reads.begin() + 2, {"plain-read", testing_support::RandomBases(20, 99), ""});
  const std::string file = WriteFastq("odd-name.fastq", reads);
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  EXPECT_TRUE(cube.SplitMultiplex(Out("odd.fastq"), nullptr));
  EXPECT_EQ(cube.NoOfGoodSamples, 4u);
  EXPECT_EQ(NamesOf(Out("odd ATCACG.fastq")).size(), 4u);
  EXPECT_EQ(NamesOf(Out("odd [None].fastq")), (std::vector<std::string>{"plain-read"}));
  // The error log names the read, while the warnings give the number of such names. Neither turns
  // the result of the split to false.
  EXPECT_NE(cube.Log.GetErrors().find("Undetermined sequence identifier type! (plain-read)"),
            std::string::npos);
  EXPECT_NE(cube.Log.GetWarnings().find("1 read name was of no known type"), std::string::npos);
}

TEST(CompactFastq, TheSeparatorLineLosesTheName) {
  // Written by hand because WriteFastq leaves the separator line bare, and this test needs the
  // name repeated after '+'.
  const std::string file =
      testing_support::WriteTestFile(
          "long.fastq", "@first-read\nACGT\n+first-read\n5555\n@second\nGG\n+second\n55\n")
          .string();
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  const std::string out = Out("compact.fastq");
  ASSERT_TRUE(cube.SaveAsCompactFastQ(out));
  EXPECT_EQ(testing_support::ReadFileBytes(out),
            "@first-read\nACGT\n+\n5555\n@second\nGG\n+\n55\n");
}

TEST(SffInput, ConvertsAndCutsThroughTheHub) {
  const std::string file =
      (testing_support::TestDataDir() / "sff" / "E3MFGYR02_random_10_reads.sff").string();
  TCubeEx cube;
  ASSERT_TRUE(cube.OpenFileR(file));
  ASSERT_TRUE(cube.Convert(Out("sff.fasta")));
  EXPECT_EQ(ReadsOf(Out("sff.fasta")).size(), 10u);
  // Reads 2, 3 and 4, both ends included. The output is SFF again and is read back through the
  // hub.
  ASSERT_TRUE(cube.Cut(Out("three.sff"), 2, 4));
  EXPECT_EQ(ReadsOf(Out("three.sff")).size(), 3u);
  // The engine keeping the file's own clips writes each read's good bases to FASTA.
  quillon::TCubeProces engine;
  engine.AdaptorOpp = quillon::aoSffAdaptInfo;
  engine.TrimEnds = true;
  engine.TrimEndsCustom = false;
  engine.SeqLenDistrib = true;
  ASSERT_TRUE(engine.OpenFileR(file));
  ASSERT_TRUE(engine.Process(Out("clipped.fasta")));
  const auto whole = ReadsOf(Out("sff.fasta"));
  const auto clipped = ReadsOf(Out("clipped.fasta"));
  ASSERT_EQ(clipped.size(), 10u);
  // Each entry is the name, a space and the bases. With the same name on both sides, a shorter
  // entry means fewer bases, so every read must lose at least one to its clips.
  for (size_t i = 0; i < clipped.size(); ++i)
    EXPECT_LT(clipped[i].size(), whole[i].size());
}

} // namespace
