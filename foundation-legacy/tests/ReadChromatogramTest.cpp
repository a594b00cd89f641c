#include "foundation-legacy/ReadABI.h"
#include "foundation-legacy/ReadSCF.h"
#include "foundation/cmStreamMem.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/FormatTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using namespace legacy;
using format_test::LogLine;
using format_test::LogLines;
using foundation::lvInfos;
using foundation::lvVerbose;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;

namespace {

std::vector<uint16_t> Peaks(const sequence::TSide& side) {
  return {side.Ptr2Smpl.begin() + 1, side.Ptr2Smpl.begin() + 1 + side.NrOfPtrs};
}

sequence::TSide SideOf(const std::vector<uint16_t>& peaks) {
  sequence::TSide side;
  side.NrOfBases = side.NrOfPtrs = uint32_t(peaks.size());
  side.BaseArray = std::string(peaks.size(), 'A');
  side.Ptr2Smpl.assign(1, 0);
  side.Ptr2Smpl.insert(side.Ptr2Smpl.end(), peaks.begin(), peaks.end());
  return side;
}

nlohmann::json Expected() {
  std::ifstream in(TestDataDir() / "abi-expected.json");
  return nlohmann::json::parse(in);
}

class OlderAbiTest : public testing::Test {
protected:
  TAbiObj abi;
  void SetUp() override { abi.NoOfSamples = 1000; }
};

} // namespace

TEST_F(OlderAbiTest, PointerRepairsOnTheirOwn) {
  sequence::TSide order = SideOf({10, 22, 5, 46, 58});
  EXPECT_TRUE(abi.FixPointerOrder(order));
  EXPECT_THAT(Peaks(order), ElementsAre(10, 22, 34, 46, 58));
  // A base before a smaller one goes 12 samples after its predecessor.
  sequence::TSide early = SideOf({10, 22, 90, 46, 58});
  EXPECT_TRUE(abi.FixPointerOrder(early));
  EXPECT_THAT(Peaks(early), ElementsAre(10, 22, 34, 46, 58));
  // The base before a dip moves first; the dip is then spread evenly from it up to the next
  // sound position (steps of 9.5, halves rounded to even).
  sequence::TSide stretch = SideOf({100, 110, 20, 30, 40, 150, 160});
  EXPECT_TRUE(abi.FixPointerOrder(stretch));
  EXPECT_THAT(Peaks(stretch), ElementsAre(100, 112, 122, 131, 140, 150, 160));
  sequence::TSide sound = SideOf({10, 22, 34, 46, 58});
  EXPECT_FALSE(abi.FixPointerOrder(sound));

  sequence::TSide same = SideOf({30, 30, 30});
  EXPECT_TRUE(abi.FixSamePointers(same));
  EXPECT_THAT(Peaks(same), ElementsAre(30, 31, 32));
  EXPECT_FALSE(abi.FixSamePointers(same));

  sequence::TSide last = SideOf({10, 22, 34, 20});
  abi.FixLastPointer(last);
  EXPECT_THAT(Peaks(last), ElementsAre(10, 22, 34, 46));
  abi.NoOfSamples = 40;
  last = SideOf({10, 22, 34, 34});
  abi.FixLastPointer(last);
  EXPECT_EQ(Peaks(last).back(), 40);

  sequence::TSide first = SideOf({5, 60, 72});
  abi.FixFirstPointer(first);
  EXPECT_THAT(Peaks(first), ElementsAre(48, 60, 72));
  first = SideOf({5, 11, 72}); // a second position of 11 or less is left alone
  abi.FixFirstPointer(first);
  EXPECT_THAT(Peaks(first), ElementsAre(5, 11, 72));
  EXPECT_THAT(
      LogLines(abi.ReaderLog()),
      ElementsAre(LogLine{lvVerbose, "The sample assigned to the last base is wrong. Fixed."},
                  LogLine{lvVerbose, "The sample assigned to the last base is wrong. Fixed."},
                  LogLine{lvVerbose, "The sample assigned to the last base is wrong. Fixed."}));
}

TEST_F(OlderAbiTest, PositionsOutOfRangeOrZeroAreMovedAndLogged) {
  sequence::TSide side = SideOf({0, 20, 5000, 40, 5000});
  abi.FixPointerRange(side);
  // Base 3 goes halfway between its neighbours; the last one 6 samples after its predecessor.
  EXPECT_THAT(Peaks(side), ElementsAre(1, 20, 30, 40, 46));
  EXPECT_THAT(
      LogLines(abi.ReaderLog()),
      ElementsAre(
          LogLine{lvInfos, "Warning in  file! The base A on position 1 points to sample 0"},
          LogLine{lvInfos, "The base 3 points to sample 5000 which is out of range. Current "
                           "number of samples 1000"},
          LogLine{lvInfos, "The base 5 points to sample 5000 which is out of range. Current "
                           "number of samples 1000"}));
  // Between neighbours out of order it goes halfway too.
  sequence::TSide backwards = SideOf({10, 50, 5000, 30, 60});
  abi.FixPointerRange(backwards);
  EXPECT_THAT(Peaks(backwards), ElementsAre(10, 50, 40, 30, 60));
}

// A real chromatogram whose positions are sound reads as the independent reader reads it; one
// with a position knocked backwards gets the position spread between its neighbours.
TEST_F(OlderAbiTest, RealFilesAndTheOrderRepair) {
  const auto expected = Expected();
  for (const char* name :
       {"abi/310.ab1", "abi/3730.ab1", "sanger-pairs/Dmel_BBDCN941-10_1_F.ab1"}) {
    SCOPED_TRACE(name);
    const auto& ref = expected[name];
    ASSERT_TRUE(abi.LoadFromFile((TestDataDir() / name).string()));
    EXPECT_TRUE(Peaks(abi.Side1) == ref["PLOC1"].get<std::vector<uint16_t>>());
    EXPECT_TRUE(Peaks(abi.Side2) == ref["PLOC2"].get<std::vector<uint16_t>>());

    // Position 40 of the called set goes back to sample 5.
    std::string bytes = ReadFileBytes(TestDataDir() / name);
    const uint32_t at = abi.Side2.PtrsMXOffset + 2 * (40 - 1);
    bytes.replace(at, 2, format_test::BE16(5));
    ASSERT_TRUE(abi.LoadFromFile(WriteTestFile("damaged.ab1", bytes).string()));
    // Base 39 (before the dip) moves 12 samples after base 38, then base 40 goes halfway from
    // there to base 41.
    std::vector<uint16_t> want = ref["PLOC2"].get<std::vector<uint16_t>>();
    want[38] = uint16_t(want[37] + 12);
    ASSERT_GE(want[40], want[38]);
    want[39] = uint16_t(std::nearbyint((want[38] + want[40]) / 2.0));
    EXPECT_TRUE(Peaks(abi.Side2) == want);
    EXPECT_TRUE(std::is_sorted(abi.Side2.Ptr2Smpl.begin(), abi.Side2.Ptr2Smpl.end()));
  }
}

TEST_F(OlderAbiTest, DiagnosisTexts) {
  ASSERT_TRUE(abi.LoadFromFile((TestDataDir() / "abi/310.ab1").string()));
  const std::string addresses = abi.ReturnAddresses();
  const std::string entries = std::to_string(abi.H.MainDirectory.NrOfElems);
  EXPECT_EQ(addresses.rfind("Header size: 28 Bytes x " + entries + " = " +
                                std::to_string(28 * abi.H.MainDirectory.NrOfElems) +
                                ". Header count: " + entries + " records\r\n. Header address: " +
                                std::to_string(abi.H.MainDirectory.DataOffset) + "\r\n",
                            0),
            0u)
      << addresses;
  EXPECT_NE(addresses.find(
                "\r\nTrace order: G A T C\r\n\r\nTrace G = " + std::to_string(abi.Trace1.NumberOf) +
                "samples. Address: " + std::to_string(abi.Trace1.Offset) + "\r\n"),
            std::string::npos)
      << addresses;

  const std::string tags = abi.PrivateData();
  EXPECT_EQ(tags.rfind("Tags: \r\n", 0), 0u);
  const auto& e = abi.Directories.front();
  EXPECT_NE(tags.find("\r\n" + std::string(e.Name, 4) + ":  " + std::to_string(e.ElemType) + "  " +
                      std::to_string(e.ElemSize) + "  " + std::to_string(e.NrOfElems) + "  " +
                      std::to_string(e.DataSize) + "  " + std::to_string(e.DataOffset) + "\r\n"),
            std::string::npos);
  EXPECT_EQ(tags.find('\0'), std::string::npos);
}

TEST(OlderScf, TracesAndBasesSectionMatchTheFile) {
  const std::string name = (TestDataDir() / "scf/310.scf").string();
  TScfObj scf;
  ASSERT_TRUE(scf.LoadFromFile(name));
  const auto traceA = scf.TraceA, traceT = scf.TraceT;

  // The traces read again from the file's bytes come out the same.
  foundation::TQuarnMemStream stream;
  stream.LoadFromFile(name);
  scf.TraceA.assign(1, 0);
  scf.ReadTraces(stream);
  EXPECT_EQ(scf.TraceA, traceA);
  EXPECT_EQ(scf.TraceT, traceT);

  // The bases section written from the object is the file's own, byte for byte, but for the
  // letters, which the reader has made nucleotide letters ("-" became "N").
  std::ostringstream out;
  scf.Output = &out;
  scf.WriteBasesSection();
  const size_t n = scf.NoOfBases();
  std::string section = ReadFileBytes(name).substr(scf.H.BasesOffset, 12 * n);
  std::replace(section.begin() + 8 * n, section.begin() + 9 * n, '-', 'N');
  EXPECT_TRUE(out.str() == section);
  EXPECT_EQ(out.str().substr(8 * n, n), scf.Bases());
}

TEST(OlderScf, OneByteSamplesAreReadAsTheirValues) {
  TScfObj scf;
  scf.H.SampleSize = 1;
  scf.H.NoOfSamples = 3;
  scf.H.SamplesOffset = 2;
  foundation::TQuarnMemStream stream;
  // Two padding bytes, then A, C, G, T twice delta-coded: 5, 7, 2 -> 5, 2, -5 -> 5, -3, -7.
  const std::string bytes = std::string("\0\0", 2) + "\x05\xFD\xF9" + std::string(9, '\0');
  stream.WriteBuffer(bytes.data(), bytes.size());
  scf.ReadTraces(stream);
  EXPECT_THAT(scf.TraceA, ElementsAre(5, 7, 2));
  EXPECT_THAT(scf.TraceT, ElementsAre(0, 0, 0));
  // Short of bytes: the stream's read error.
  scf.H.NoOfSamples = 4;
  EXPECT_ANY_THROW(scf.ReadTraces(stream));
}

TEST(OlderScf, WritesValuesAndRefusesAnEmptyString) {
  platform::ScopedRecordingUI ui;
  TScfObj scf;
  std::ostringstream out;
  scf.Output = &out;
  scf.H.SampleSize = 2;
  scf.WriteTraceValue(0x1234);
  scf.H.SampleSize = 1;
  scf.WriteTraceValue(0x1234);
  scf.WriteString(".scf");
  scf.WriteString("");
  EXPECT_EQ(out.str(), "\x12\x34\x34.scf");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Error in [TScfObj.WriteString]");
  EXPECT_NE(ui.Boxes()[0].text.find("String can not be empty!"), std::string::npos);
}
