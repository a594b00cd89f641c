/*
 * Checks the ABI chromatogram reader on real files and on small ones built in memory. TAbifBuilder
 * makes the bytes, some tests patch them at known offsets, and Load writes them to disk and reads
 * them into the fixture's abi object. The tests then compare bases, peaks, quality values, traces
 * and exact log texts. Load does not clear the log, so a test that loads repeatedly clears it in
 * between.
 */
#include "sequence/ReadABI.h"

#include "FormatTestSupport.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <numeric>

using namespace sequence;
using namespace format_test;
using foundation::lvErrors;
using foundation::lvHints;
using foundation::lvVerbose;
using testing::ElementsAre;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;

namespace {

// Ptr2Smpl counts bases from 1, so entry 0 is skipped; the array must hold at least NrOfPtrs + 1
// entries or the range runs past its end.
std::vector<uint16_t> Peaks(const TSide& side) {
  return {side.Ptr2Smpl.begin() + 1, side.Ptr2Smpl.begin() + 1 + side.NrOfPtrs};
}

// Bases ACGT... with evenly spaced peaks, on traces of Points points.
std::string EvenRead(size_t bases, uint32_t points = 2000) {
  std::string letters;
  std::vector<uint16_t> peaks;
  for (size_t i = 0; i < bases; ++i) {
    letters += "ACGT"[i % 4];
    // With 12 bases the last peak is at 142. The default 2000 points have room for 166 bases, the
    // last at 1990; beyond 5461 bases the 16-bit cast would wrap.
    peaks.push_back(uint16_t(10 + 12 * i));
  }
  TAbifBuilder b;
  b.AddRead(letters, peaks, points);
  return b.Build();
}

class ReadABITest : public format_test::TLoggedTest {
protected:
  TAbiObj abi{&log};

  bool Load(const std::string& bytes, const std::string& name = "read.ab1") {
    return abi.LoadFromFile(WriteTestFile(name, bytes).string());
  }
  std::vector<std::string> Verbose() const { return LogTexts(log, lvVerbose); }
};

} // namespace

// Every real chromatogram reads as an independent reader reads it.
TEST_F(ReadABITest, RealFilesMatchTheIndependentReference) {
  std::ifstream in(TestDataDir() / "abi-expected.json");
  const auto expected = nlohmann::json::parse(in);
  int files = 0;
  for (const auto& [name, ref] : expected.items()) {
    if (ref.contains("error")) continue;
    SCOPED_TRACE(name);
    log.Clear(false);
    const bool ok = abi.LoadFromFile((TestDataDir() / name).string());
    EXPECT_EQ(ok, ref["PBAS1"].get<std::string>().size() >= 10);
    const TSide* sides[] = {&abi.Side1, &abi.Side2};
    for (int s = 0; s < 2; ++s) {
      const std::string n = std::to_string(s + 1);
      EXPECT_EQ(sides[s]->BaseArray, ref["PBAS" + n].get<std::string>());
      EXPECT_EQ(Peaks(*sides[s]), ref["PLOC" + n].get<std::vector<uint16_t>>());
      EXPECT_EQ(sides[s]->QvMX, ref["PCON" + n].get<std::vector<uint16_t>>());
    }
    const std::string order = ref["FWO_1"];
    for (const TAbiTrace* t : {&abi.Trace1, &abi.Trace2, &abi.Trace3, &abi.Trace4}) {
      // FWO_1 lists the four letters in the order of the trace blocks 9 to 12. With GATC, trace A
      // is at index 1 and so is compared with DATA10.
      const std::string data = "DATA" + std::to_string(9 + order.find(t->Name));
      EXPECT_EQ(t->Points.size(), ref[data + "_len"].get<size_t>());
      EXPECT_EQ(std::accumulate(t->Points.begin(), t->Points.end(), uint64_t{0}),
                ref[data + "_sum"].get<uint64_t>());
    }
    EXPECT_EQ(abi.NoOfSamples, ref["DATA9_len"].get<uint32_t>());
    EXPECT_THAT(LogTexts(log, lvHints),
                ElementsAre("We strongly recommend you to use the SCF format instead of ABI!"));
    ++files;
  }
  // The fixed count catches a reference that lost entries, which the loop alone would pass over.
  EXPECT_EQ(files, 16);
}

TEST_F(ReadABITest, DamagedRealFilesGetTheirRefusals) {
  // abi/empty.ab1 has to stay last, because the checks after the loop look at what this load left
  // in abi.
  const std::pair<const char*, std::vector<LogLine>> cases[] = {
      {"abi/fake.ab1", {{lvErrors, "The size of this ABI file is invalid!"}}},
      {"abi/test.fsa", {{lvErrors, "This ABI file has no chromatogram!"}}},
      {"abi/empty.ab1",
       {{lvErrors, "This ABI file has less less than 10 bases!"},
        {lvHints, "We strongly recommend you to use the SCF format instead of ABI!"}}},
  };
  for (const auto& [name, lines] : cases) {
    SCOPED_TRACE(name);
    log.Clear(false);
    EXPECT_FALSE(abi.LoadFromFile((TestDataDir() / name).string()));
    EXPECT_EQ(LogLines(log), lines);
  }
  // The short read is still read completely.
  EXPECT_EQ(abi.Side1.BaseArray, "NNNNN");
  EXPECT_THAT(Peaks(abi.Side2), ElementsAre(10, 22, 34, 46, 58));
  EXPECT_EQ(abi.Trace4.Points.size(), 12654u);
}

TEST_F(ReadABITest, SignatureDecidesBeforeAnythingElse) {
  TAbifBuilder lowerCase;
  lowerCase.AddRead("ACGTACGTACGT", {10, 22, 34, 46, 58, 70, 82, 94, 106, 118, 130, 142}, 200);
  EXPECT_TRUE(Load(lowerCase.Build("abif")));
  log.Clear(false);
  EXPECT_FALSE(Load(".scf" + std::string(600, '\0')));
  // A message of two lines is stored as two lines.
  EXPECT_THAT(Errors(), ElementsAre("This is a SCF file with a wrong extension.",
                                    "Please correct file's extension and try again."));
  log.Clear(false);
  EXPECT_FALSE(Load("ABIX" + std::string(600, '\0')));
  EXPECT_THAT(Errors(), ElementsAre("This ABI file is corrupt! Please send it to us and we will "
                                    "try to recover the information."));
  log.Clear(false);
  std::string noDir = EvenRead(12);
  // Bytes 26 to 29 hold the directory offset, high byte first. Set to the file size, it points
  // exactly at the end, where no entry can be read.
  noDir.replace(26, 4, BE32(uint32_t(noDir.size())));
  EXPECT_FALSE(Load(noDir));
  EXPECT_THAT(Errors(), ElementsAre("Premature end of file. This ABI file is corrupt! Please send "
                                    "it to us and we will try to recover the information."));
}

TEST_F(ReadABITest, MissingFileIsTheCallersFault) {
  EXPECT_THROW(abi.LoadFromFile("/nonexistent/x.ab1"), platform::EAssertionFailed);
}

TEST_F(ReadABITest, SharedAndZeroPositionsAreRepaired) {
  TAbifBuilder b;
  // Zero is no valid position, as points count from 1, so the first peak becomes 1. The run 12,
  // 12, 12 spreads to 12, 13, 14, still below the next peak at 30.
  const std::vector<uint16_t> peaks = {0, 12, 12, 12, 30, 42, 54, 66, 78, 90};
  b.AddRead("ACGTACGTAC", peaks, 200);
  ASSERT_TRUE(Load(b.Build(), "shared.ab1"));
  EXPECT_THAT(Peaks(abi.Side1), ElementsAre(1, 12, 13, 14, 30, 42, 54, 66, 78, 90));
  EXPECT_EQ(Peaks(abi.Side2), Peaks(abi.Side1));
  // Both sets hold the same peaks, so the counts below double those of one set: 13 is assigned
  // twice and 14 once on the way from 12, 12, 12 to 12, 13, 14. The general message about shared
  // samples is expected once for the whole load.
  const auto verbose = Verbose();
  EXPECT_EQ(std::count(verbose.begin(), verbose.end(),
                       "Warning in shared.ab1 file! The base A on position 1 points to sample 0"),
            2);
  EXPECT_EQ(std::count(verbose.begin(), verbose.end(), "Invalid pointer to sample: 13. Fixed."), 4);
  EXPECT_EQ(std::count(verbose.begin(), verbose.end(), "Invalid pointer to sample: 14. Fixed."), 2);
  EXPECT_EQ(
      std::count(verbose.begin(), verbose.end(), "Bases pointing to the same sample found. Fixed."),
      1);
}

TEST_F(ReadABITest, OutOfRangeOrderAndLastPositionsAreRepaired) {
  TAbifBuilder b;
  // Position 5 beyond the traces, position 2 before position 1, the last before its neighbour.
  b.AddRead("ACGTACGTAC", {20, 18, 34, 46, 900, 70, 82, 94, 106, 100}, 200);
  ASSERT_TRUE(Load(b.Build()));
  // Position 900 becomes 58, midway between 46 and 70. The first becomes 6, 12 below the second,
  // and the last 118, 12 above its neighbour, 12 being the usual spacing in this read.
  EXPECT_THAT(Peaks(abi.Side1), ElementsAre(6, 18, 34, 46, 58, 70, 82, 94, 106, 118));
  EXPECT_THAT(Verbose(),
              testing::IsSupersetOf(
                  {"The base 5 points to sample 900 which is out of range. Current number of "
                   "samples 200. Fixed.",
                   "Invalid sample spaceation. Fixed._", "Invalid pointers position. Fixed."}));
}

TEST_F(ReadABITest, PositionsOutOfOrderAtTheStartAreRepaired) {
  TAbifBuilder b;
  // Base 2 lies beyond base 3 and is the one moved, to 19, one point before base 3; the others
  // keep their places.
  b.AddRead("ACGTACGTAC", {10, 22, 20, 46, 58, 70, 82, 94, 106, 118}, 200);
  ASSERT_TRUE(Load(b.Build()));
  EXPECT_THAT(Peaks(abi.Side1), ElementsAre(10, 19, 20, 46, 58, 70, 82, 94, 106, 118));
  EXPECT_THAT(Verbose(), testing::IsSupersetOf({"Invalid pointer position at the beginning of the "
                                                "chromatogram (base no:2). Fixed.",
                                                "Invalid pointers position. Fixed."}));
}

TEST_F(ReadABITest, CountsThatDoNotMatchAreReported) {
  TAbifBuilder b;
  std::string called(500, 'A');
  std::vector<uint16_t> calledPeaks;
  for (int i = 0; i < 500; ++i)
    calledPeaks.push_back(uint16_t(5 + 12 * i));
  b.Add("FWO_", 1, 2, 1, 4, "GATC");
  for (int n = 9; n <= 12; ++n)
    b.AddWords("DATA", n, std::vector<uint16_t>(n == 11 ? 7990 : 8000, 1));
  b.AddLetters("PBAS", 1, "ACGTACGTA");
  // Nine letters come with eleven positions, and NrOfPtrs must follow the letters. Nine is also
  // below the minimum of 10, so the load returns false although set 2 has 500 bases.
  b.AddWords("PLOC", 1, {5, 17, 29, 41, 53, 65, 77, 89, 101, 113, 125});
  b.AddLetters("PBAS", 2, called);
  b.AddWords("PLOC", 2, calledPeaks);
  // Two of the 500 quality values are missing. QvMX counts from 0, so index 497 holds the last
  // stored 40 and 498 is the first filled with 0.
  b.AddBytes("PCON", 2, std::vector<uint8_t>(498, 40));
  EXPECT_FALSE(Load(b.Build()));
  EXPECT_THAT(Errors(), ElementsAre("This ABI file has less less than 10 bases!"));
  EXPECT_EQ(abi.NoOfSamples, 8000u);
  EXPECT_EQ(abi.Side1.NrOfPtrs, 9u);
  EXPECT_EQ(abi.Side2.BaseArray, called);
  EXPECT_EQ(abi.Side2.QvMX.size(), 500u);
  EXPECT_EQ(abi.Side2.QvMX[497], 40);
  EXPECT_EQ(abi.Side2.QvMX[498], 0);
  EXPECT_TRUE(abi.Side1.QvMX.empty());
  EXPECT_THAT(Verbose(), testing::IsSupersetOf(
                             {"Mismatch between the number of samples in the 4 traces! Expanding "
                              "all other 3 traces to the length of the longest trace.",
                              "No of bases (9) <> No of pointers  (11) !",
                              "QV matrix <> number of bases: 500. QVs: 498"}));
}

TEST_F(ReadABITest, PositionsRunningPastTheEndAreDropped) {
  std::string file = EvenRead(12);
  // Move set 2's position block so that it ends 6 bytes beyond the end of the file.
  const auto dirOffset = [&] {
    // Each char goes through uint8_t first, as a negative char would be sign-extended and spoil
    // the higher bytes of the offset.
    return (uint32_t(uint8_t(file[26])) << 24) | (uint32_t(uint8_t(file[27])) << 16) |
           (uint32_t(uint8_t(file[28])) << 8) | uint8_t(file[29]);
  }();
  // Entries: FWO_, DATA x4, PBAS1, PLOC1, PBAS2, PLOC2 -> PLOC2 is the ninth.
  const size_t ploc2 = dirOffset + 8 * 28;
  ASSERT_EQ(file.substr(ploc2, 4), "PLOC");
  // The data offset is at byte 20 of the entry. Twelve positions of 2 bytes take 24 bytes, so
  // starting 18 bytes before the end puts the last 3 positions outside the file.
  file.replace(ploc2 + 20, 4, BE32(uint32_t(file.size() - 24 + 6)));
  EXPECT_FALSE(Load(file)); // 8 positions remain for 12 bases: the repairs cannot go on
  EXPECT_THAT(Verbose(), testing::Contains("PtrsMXOffset beyond end of file! The program will "
                                           "attempt to recover data from file."));
  EXPECT_EQ(abi.Side2.NrOfPtrs, 8u);
  EXPECT_THAT(Errors(), ElementsAre("Invalid ABI file. Please send this file to us and we will "
                                    "try to recover the information from it."));
}

TEST_F(ReadABITest, PropertiesTextEndsWithTheTags) {
  ASSERT_TRUE(Load(EvenRead(12)));
  EXPECT_EQ(abi.AbiProperties(), "  File version: \t101\r\n"
                                 "  No of bases1: \t12\r\n"
                                 "  No of bases2: \t12\r\n"
                                 "  No of QVs 1: \t0\r\n"
                                 "  No of QVs 2: \t0\r\n"
                                 "  No of pointers1: \t12\r\n"
                                 "  No of pointers2: \t12\r\n"
                                 "  Tags: \t\r\n");
}

// Counts and offsets beyond the file are refused before anything is allocated or read.
TEST_F(ReadABITest, HugeCountsAreRefusedAsDamage) {
  const std::string good = EvenRead(12);
  // The builder writes the directory at the very end, as 9 entries of 28 bytes. Within an entry
  // the count is at byte 12 and the data offset at byte 20.
  const uint32_t dirOffset = uint32_t(good.size()) - 9 * 28;
  // 0x7FFFFFFF entries of 28 bytes need about 60 GB, a product that does not fit 32 bits, so a
  // size check in that width would work on a wrapped number.
  const std::pair<size_t, uint32_t> patches[] = {
      {18, 0x7FFFFFFF},                      // directory entries
      {dirOffset + 28 + 12, 0x7FFFFFFF},     // points of DATA 9
      {dirOffset + 5 * 28 + 12, 0x7FFFFFF0}, // letters of set 1
      {dirOffset + 5 * 28 + 20, 0xFFFFFFF0}, // offset of set 1's letters
  };
  for (const auto& [offset, value] : patches) {
    SCOPED_TRACE(offset);
    std::string file = good;
    file.replace(offset, 4, BE32(value));
    log.Clear(false);
    EXPECT_FALSE(Load(file));
    EXPECT_THAT(Errors(), testing::Contains("Invalid ABI file. Please send this file to us and we "
                                            "will try to recover the information from it."));
  }
}

TEST_F(ReadABITest, CascadingSharedPositionsEndInARefusalNotAHang) {
  TAbifBuilder b;
  // Spread out one by one, the 3000 equal peaks would end at 7 + 2999 = 3006, well inside the
  // 60000 points, so the refusal is not for lack of room. Moving bases one point at a time would
  // take about 4.5 million moves.
  b.AddRead(std::string(3000, 'A'), std::vector<uint16_t>(3000, 7), 60000);
  EXPECT_FALSE(Load(b.Build()));
  EXPECT_THAT(Errors(), ElementsAre("Invalid ABI file. Please send this file to us and we will "
                                    "try to recover the information from it."));
}
