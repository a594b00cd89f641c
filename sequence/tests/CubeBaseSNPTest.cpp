#include "sequence/CubeBaseSNP.h"

#include "SampleFixture.h"
#include "TraceFixture.h"
#include "platform/Assert.h"

#include <gtest/gtest.h>

using namespace trace_testing;
using platform::EAssertionFailed;
using sample_testing::MessageOf;

namespace {

class SnpTest : public ::testing::Test {
protected:
  foundation::TRamLog log;
  // Base 10 is C, base 11 is G, base 12 is A, base 13 is T.
  std::unique_ptr<TCubeAbstractSnp> cube = MakeRead(log, kMixed);

  // A second peak of Letter under base b, Percent of the called peak's size, Shift points off.
  void SecondPeak(int b, char Letter, int Percent, int Shift = 0) {
    AddPeak(*cube, Letter, PointOf(b) + Shift, kAmplitude * Percent / 100);
  }

  std::string Bases() { return cube->Bases(); }
};

TEST_F(SnpTest, SixtyPercentPeakUnderTheCalledOneGivesTheTwoBaseCode) {
  SecondPeak(12, 'C', 60); // base 12 is A
  cube->DetectDoublePeaks();
  EXPECT_EQ(cube->getBase(12), u'M');
  EXPECT_EQ(cube->CellSnpArea(12), 60);
  EXPECT_EQ(cube->CellSnpOverlap(12), 100);
  EXPECT_EQ(cube->TotalMutations, 1);
  // Height of the other base (C), then of the called one (A).
  EXPECT_EQ(cube->GetPeakHeightRatio(12), "600:1000");
}

TEST_F(SnpTest, ThresholdsOfAreaAndOverlap) {
  struct Case {
    int Percent, Shift;
    bool Marked;
  } cases[] = {
      {40, 0, false}, // too small, whatever the overlap
      {50, 0, true},  // the area ratio is inclusive
      {90, 1, true},  // shifted, still 80 % under the called dome
      {90, 2, false}, // 58 % under it: not enough
  };
  for (const Case& c : cases) {
    cube = MakeRead(log, kMixed);
    SecondPeak(12, 'G', c.Percent, c.Shift);
    cube->DetectDoublePeaks();
    EXPECT_EQ(cube->getBase(12), c.Marked ? u'R' : u'A') << c.Percent << " shift " << c.Shift;
  }
}

TEST_F(SnpTest, LargerSecondPeakWinsAndEqualOnesGoToTheEarlierTrace) {
  SecondPeak(13, 'C', 60); // base 13 is T
  SecondPeak(13, 'G', 70);
  SecondPeak(10, 'A', 60); // base 10 is C
  SecondPeak(10, 'T', 60);
  cube->DetectDoublePeaks();
  EXPECT_EQ(cube->getBase(13), u'K'); // G + T
  EXPECT_EQ(cube->CellSnpArea(13), 70);
  EXPECT_EQ(cube->getBase(10), u'M'); // A + C: A comes first
  EXPECT_EQ(cube->TotalMutations, 2);
}

TEST_F(SnpTest, EndsOfTheGoodRangeAndSmallCalledPeaksAreNotExamined) {
  cube->SetGoodQVStart(3);
  cube->SetLastGoodBase(18);
  // Bases 3, 4, 17, 18 are G, T, T, G.
  for (auto [b, letter] : {std::pair{3, 'A'}, {4, 'A'}, {17, 'C'}, {18, 'A'}})
    SecondPeak(b, letter, 60);
  // Base 10 (C) at a tenth of the others: under 15 % of the average dome area.
  for (int k = -4; k <= 4; ++k)
    SetHeight(*cube, 'C', PointOf(10) + k, kAmplitude * kShape[k + 4] / 1000);
  SecondPeak(10, 'A', 6);
  cube->DetectDoublePeaks();
  EXPECT_EQ(Bases(), "ACGWCAGTACGATCGAYGCA");
  EXPECT_EQ(cube->TotalMutations, 2);
}

TEST_F(SnpTest, SecondRunStartsFromTheCalledBases) {
  SecondPeak(12, 'C', 60);
  SecondPeak(5, 'G', 80);
  cube->DetectDoublePeaks();
  const std::string once = Bases();
  const int mutations = cube->TotalMutations;
  cube->DetectDoublePeaks();
  EXPECT_EQ(Bases(), once);
  EXPECT_EQ(cube->TotalMutations, mutations);
  EXPECT_EQ(mutations, 2);
}

TEST_F(SnpTest, PeakHeightRatioFollowsTheCalledProbabilities) {
  SecondPeak(13, 'C', 60); // base 13 is T, with probability 90
  cube->setBase(13, u'Y');
  EXPECT_EQ(cube->GetPeakHeightRatio(13), "600:1000");
  RCell5 cell = cube->Cell(13);
  cell.CellProb = RBaseProb{0, 95, 0, 10}; // now C is the called base
  cube->CellSet(13, cell);
  EXPECT_EQ(cube->GetPeakHeightRatio(13), "1000:600");
  EXPECT_THROW(cube->GetPeakHeightRatio(12), EAssertionFailed); // A: no ambiguity code
}

TEST_F(SnpTest, RefusalsLeaveTheSampleAsItWas) {
  auto plain = std::make_unique<TCubeAbstractSnp>(&log);
  plain->SetFileName("/data/plain.seq");
  plain->SetNoOfBases(5);
  plain->ResetAllCells();
  plain->setBase(2, u'R');
  EXPECT_EQ(MessageOf([&] { plain->DetectDoublePeaks(); }), "Sample has no chromatogram: plain");
  EXPECT_EQ(plain->getBase(2), u'R');

  cube->setBase(5, u'N');
  char16_t letter = 0;
  EXPECT_EQ(MessageOf([&] { cube->DoublePeakAt(5, letter); }),
            "Base at pos 5[N]+ should not be IUPAC!");
}

} // namespace
