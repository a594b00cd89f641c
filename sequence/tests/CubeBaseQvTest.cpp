/*
 * Tests quality values, peak domes, peak links, the recall of N bases and end trimming, on
 * synthetic reads and then on one real chromatogram. Synthetic reads start with clean peaks, and a
 * test disturbs heights, letters or links before it calls the method under check. Trimming tests
 * set QVs by hand on reads without traces and compare a random series with a slow reference. Base
 * and sample numbers count from 1 while strings and vectors count from 0, so bases[4] is base 5.
 */
#include "sequence/CubeBaseQv.h"

#include "SampleFixture.h"
#include "TraceFixture.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ReadABI.h"

#include <gtest/gtest.h>

#include <random>

using namespace trace_testing;
using platform::EAssertionFailed;
using sample_testing::MessageOf;

namespace {

class QvTest : public ::testing::Test {
protected:
  foundation::TRamLog log;

  std::unique_ptr<TCubeAbstractQV> Read(const std::string& bases) {
    return MakeRead<TCubeAbstractQV>(log, bases);
  }

  std::vector<int> QVs(const TCubeAbstractQV& cube) {
    std::vector<int> out;
    for (int b = 1; b <= cube.NoOfBases(); ++b)
      out.push_back(cube.getQV(b));
    return out;
  }

  bool LogHas(const std::string& text) {
    for (const std::string& line : log.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
};

// ---------------------------------------------------------------- quality values

TEST_F(QvTest, CleanPeaksReachTheBackgroundCeiling) {
  // The background term is 0.0059 * x^2 - 1.5537 * x + 71 for a noise of x percent. The 70.84
  // below is its value at x = 0.1, and it is stored as 71.
  auto cube = Read(kMixed);
  cube->CalculateQVs();
  // Every measure is at or near 100 except the background term, whose best value is
  // 0.0059 * 0.01 - 0.15537 + 71 = 70.84: the internal QV never passes 71.
  for (int qv : QVs(*cube))
    EXPECT_EQ(qv, 71);
  EXPECT_TRUE(cube->QVExist());
  EXPECT_TRUE(cube->QvComputedInternally());
  EXPECT_TRUE(LogHas("  QVs computed with DNA Welto's internal algorithm."));
}

// Computing starts at seven bases. A shorter read returns without an error, but its QVs, its QV
// flag and the log stay as they were.
TEST_F(QvTest, SixBasesKeepTheirQVsAndSevenGetComputedOnes) {
  auto six = Read("ACGTAC");
  six->setQV(3, 42);
  six->CalculateQVs();
  EXPECT_EQ(six->getQV(3), 42);
  EXPECT_FALSE(six->QVExist());
  EXPECT_FALSE(LogHas("QVs computed"));

  auto seven = Read("ACGTACG");
  seven->CalculateQVs();
  EXPECT_EQ(seven->getQV(3), 71);
  EXPECT_TRUE(LogHas("QVs computed"));
}

TEST_F(QvTest, WithoutTracesTheQVsStayAndTheErrorIsRaised) {
  auto cube = std::make_unique<TCubeAbstractQV>(&log);
  // This read has cells but no samples. The error must come before any QV is written, so base 2
  // keeps its 33.
  cube->SetNoOfBases(10);
  cube->ResetAllCells();
  cube->setQV(2, 33);
  EXPECT_EQ(MessageOf([&] { cube->CalculateQVs(); }), "Non chromatogram file!");
  EXPECT_EQ(cube->getQV(2), 33);
  EXPECT_FALSE(cube->QVExist());
}

TEST_F(QvTest, NBaseAndBaseUnderAnEqualForeignPeakGetZero) {
  std::string bases = kMixed;
  bases[4] = 'N';
  auto cube = Read(bases);
  AddPeak(*cube, 'A', PointOf(5), kAmplitude);  // a clean peak under the N
  AddPeak(*cube, 'T', PointOf(10), kAmplitude); // base 10 is C: T as high as C
  // The percentage sets the foreign peak against the base's own, so equal heights give 100. Base 5
  // is an N and reports 0 despite the A peak there. The background term would give that a high
  // value, so the N's QV of 0 has to come from elsewhere.
  EXPECT_FLOAT_EQ(cube->Noise2SignalPercent(10), 100);
  EXPECT_FLOAT_EQ(cube->Noise2SignalPercent(5), 0); // not A, C, G or T
  cube->CalculateQVs();
  EXPECT_EQ(cube->getQV(5), 0);
  // 0.0059 * 100^2 - 1.5537 * 100 + 71 = -25.4: the background term is negative.
  EXPECT_EQ(cube->getQV(10), 0);
  EXPECT_EQ(cube->getQV(15), 71);
}

TEST_F(QvTest, SelectorsChooseTheStoredMeasure) {
  struct Case {
    bool TCubeAbstractQV::*Selector;
    int Expected; // for a clean base in the middle of the read
  };
  const Case cases[] = {
      {&TCubeAbstractQV::dbgShowPeakSp, 100},     {&TCubeAbstractQV::dbgShowUnCaR, 100},
      {&TCubeAbstractQV::dbgShowPeakHeight, 100}, {&TCubeAbstractQV::dbgShowBackground, 71},
      {&TCubeAbstractQV::dbgShowAmplitude, 100},  {nullptr, 0}, // nothing chosen: -777
  };
  for (const Case& c : cases) {
    auto cube = Read(kMixed);
    // With a selector chosen the combined measure stays on as well, and a result of 100 instead of
    // the usual 71 shows that the single selector takes precedence. The null case turns both off.
    cube->dbgShowCombined = c.Selector == nullptr ? false : true;
    if (c.Selector) (*cube).*c.Selector = true;
    cube->CalculateQVs();
    EXPECT_EQ(cube->getQV(10), c.Expected);
  }
}

TEST_F(QvTest, LowPeakLowersTheQV) {
  auto cube = Read(kMixed);
  // Base 10 at 40 % of the others' height: its peak-height measure is about 42 %.
  for (int k = -4; k <= 4; ++k)
    SetHeight(*cube, 'C', PointOf(10) + k, kAmplitude * kShape[k + 4] / 250);
  cube->CalculateQVs();
  // The bounds bracket the 42 of the peak-height measure, well under the 71 of an undisturbed
  // base.
  EXPECT_LT(cube->getQV(10), 50);
  EXPECT_GT(cube->getQV(10), 30);
}

TEST_F(QvTest, ClearForgetsTheQVState) {
  auto cube = Read(kMixed);
  cube->CalculateQVs();
  cube->Clear();
  EXPECT_FALSE(cube->QVExist());
  EXPECT_FALSE(cube->QvComputedInternally());
}

TEST_F(QvTest, AveragesRefuseASampleWithoutQVs) {
  auto cube = Read(kMixed);
  EXPECT_EQ(MessageOf([&] { cube->AverageQV(); }), "This sample has no QV info.");
  EXPECT_EQ(MessageOf([&] { cube->AverageQVAll(); }), "This sample has no QV info.");
  cube->SetQVExist(true);
  for (int b = 1; b <= 20; ++b)
    cube->setQV(b, b <= 10 ? 10 : 31);
  // Moving the good start to base 11 leaves the ten bases with QV 31 for AverageQV, while
  // AverageQVAll still takes in the ten with QV 10.
  cube->SetGoodQVStart(11);
  EXPECT_EQ(cube->AverageQV(), 31);
  EXPECT_EQ(cube->AverageQVAll(), 20); // 410 / 20 = 20.5, cut
}

TEST_F(QvTest, QVsFromProbabilitiesTakeTheLargest) {
  auto cube = Read("ACGTACGT");
  // The cell is changed as a local copy, so it has to be written back with CellSet before the QVs
  // are derived.
  RCell5 cell = cube->Cell(2);
  cell.CellProb = RBaseProb{3, 57, 9, 12};
  cube->CellSet(2, cell);
  cube->QVsFromProbabilities();
  EXPECT_EQ(cube->getQV(2), 57);
  EXPECT_EQ(cube->getQV(1), 90);
}

// ---------------------------------------------------------------- domes

TEST_F(QvTest, DomeReachesTheValleysAroundThePeak) {
  auto cube = Read(kMixed);
  int start = 0, end = 0;
  // A peak covers the points from -4 to 4 around its summit, so the first empty points lie five
  // away on either side.
  cube->ComputeDomeMargins(20, start, end); // the last peak of its letter
  EXPECT_EQ(start, PointOf(20) - 5);
  EXPECT_EQ(end, PointOf(20) + 5);
  EXPECT_EQ(cube->AverageDomeArea(), kPeakArea);
}

TEST_F(QvTest, DomeStopsShortOfTheNextPeakOfItsLetter) {
  // Two peaks whose flank rises without a dip into the next one; the first valley is 5 points
  // after the first peak.
  for (char second : {'A', 'C'}) {
    auto cube = Read("GAAGTCTG");
    // Heights climb from 100 at point 20 to 130 at point 23 and reach 0 at point 25. A search for
    // the valley after the first peak therefore runs over the second summit and stops at 25,
    // unless the next base of the same letter limits it.
    const int heights[] = {100, 110, 120, 130, 50, 0, 0};
    for (int k = 0; k < 7; ++k)
      SetHeight(*cube, 'A', 20 + k, heights[k]);
    cube->setBase(3, static_cast<char16_t>(second));
    Link(*cube, 3, 23);
    int start = 0, end = 0;
    cube->ComputeDomeMargins(2, start, end);
    // Another A linked at 23 pulls the end back to 23 - (25 - 23) / 2 = 22; a C there does
    // not count.
    EXPECT_EQ(end, second == 'A' ? 22 : 25) << char(second);
  }
}

TEST_F(QvTest, DomeMarginsRefuseOtherBases) {
  auto cube = Read("ACGNACGT");
  int s = 0, e = 0;
  EXPECT_THROW(cube->ComputeDomeMargins(4, s, e), EAssertionFailed);
  EXPECT_THROW(cube->ComputeDomeMargins(0, s, e), EAssertionFailed);
  EXPECT_THROW(cube->ComputeDomeMargins(9, s, e), EAssertionFailed);
}

// ---------------------------------------------------------------- peaks and N bases

TEST_F(QvTest, ReasignPeaksMovesAFlankLinkToTheSummit) {
  auto cube = Read(kMixed);
  // Base 10 on the rising flank two points before its summit, base 12 on the falling flank.
  Link(*cube, 10, PointOf(10) - 2);
  // Link does not clear the summit's earlier back link, so it is set to 0 by hand, which marks the
  // point as free. A summit owned by another base would not be taken, as the next test shows.
  RSample old = cube->getSample(PointOf(10));
  old.Ptr2Base = 0;
  cube->setSample(PointOf(10), old);
  Link(*cube, 12, PointOf(12) + 3);
  RSample old12 = cube->getSample(PointOf(12));
  old12.Ptr2Base = 0;
  cube->setSample(PointOf(12), old12);

  cube->ReasignPeaks();
  EXPECT_EQ(cube->getPtr2Smpl(10), PointOf(10));
  EXPECT_EQ(cube->getSample(PointOf(10)).Ptr2Base, 10);
  // The point left behind must lose its back link, or two points would name base 10.
  EXPECT_EQ(cube->getSample(PointOf(10) - 2).Ptr2Base, 0);
  EXPECT_EQ(cube->getPtr2Smpl(12), PointOf(12));
  EXPECT_EQ(cube->getPtr2Smpl(11), PointOf(11)); // already on its summit
}

// Base 10 stands two points before its summit, but base 9 owns that summit. Moving the link would
// leave two bases on one point, so base 10 stays on the flank.
TEST_F(QvTest, ReasignPeaksKeepsALinkWhenTheSummitIsTaken) {
  auto cube = Read(kMixed);
  Link(*cube, 10, PointOf(10) - 2); // the summit PointOf(10) is still linked to base 10
  RSample summit = cube->getSample(PointOf(10));
  summit.Ptr2Base = 9; // pretend another base owns it
  cube->setSample(PointOf(10), summit);
  cube->ReasignPeaks();
  EXPECT_EQ(cube->getPtr2Smpl(10), PointOf(10) - 2);
}

TEST_F(QvTest, RecallNTakesTheStrongestTraceOrLeavesSmallDomes) {
  std::string bases = kMixed;
  bases[6] = 'N';  // base 7: a clear G peak below it
  bases[12] = 'N'; // base 13: only a tiny T bump
  auto cube = Read(bases);
  // G at full height has to win over C at half height. The recalled base also gets new
  // probabilities, 1 for the called letter and 0 for the others.
  AddPeak(*cube, 'G', PointOf(7), kAmplitude);
  AddPeak(*cube, 'C', PointOf(7), kAmplitude / 2);
  AddPeak(*cube, 'T', PointOf(13), 100); // dome 420: under 15 % of the average dome area
  cube->RecallNBases();
  EXPECT_EQ(cube->getBase(7), u'G');
  const RBaseProb p = cube->getCellProb(7);
  EXPECT_EQ(p.G, 1);
  EXPECT_EQ(p.A + p.C + p.T, 0);
  EXPECT_EQ(cube->getBase(13), u'N');
  // Confirms the premise of the T bump: its dome of 420 really is below 15 percent of the average
  // area.
  EXPECT_GT(cube->AverageDomeArea() * 15 / 100, 420);
}

// ---------------------------------------------------------------- trimming

// The trimming as described, scanned window by window (the tested code slides a count).
void ReferenceTrim(const std::vector<int>& qv, int W, int G, int T, int& start, int& end) {
  const int n = static_cast<int>(qv.size());
  const auto good = [&](int i) { return qv[static_cast<size_t>(i - 1)] >= T; };
  // A window spans W + 1 bases, from i to i + W, but the required count is taken from W. With W =
  // 16 and G = 60, x is 9.6, so 10 good bases of 17 are needed. Integer division would give 9 and
  // let a weaker window pass.
  const double x = static_cast<double>(W) * G / 100;
  const auto count = [&](int from, int to) {
    int c = 0;
    for (int k = from; k <= to; ++k)
      c += good(k);
    return c;
  };
  int f = 0;
  for (int i = n; i >= 1; --i)
    if (good(i)) f = i;
  int window = 0;
  if (f > 0)
    for (int i = f; i <= n - W && window == 0; ++i)
      if (count(i, i + W) >= x) window = i;
  // Without a window the answer is the last two bases, so a read of 77 bases gives 76 and 77.
  if (window == 0) {
    start = n - 1;
    end = n;
    return;
  }
  start = window;
  // The loop ends inside the window: x is above 0 for positive W and G, so a window that qualifies
  // holds at least one good base.
  while (!good(start))
    ++start;
  int l = 0;
  for (int i = 1; i <= n; ++i)
    if (good(i)) l = i;
  // The last good base is the answer when it lies within the first W bases, because no full window
  // can end there. Otherwise the search moves left to the last window that qualifies, and the end
  // then steps back to a good base.
  int e = l;
  for (int k = l; k >= W + 1; --k)
    if (count(k - W, k) >= x) {
      e = k;
      break;
    }
  end = e;
  while (!good(end))
    --end;
}

class TrimTest : public QvTest {
protected:
  // A read without traces whose QVs come from a pattern: '#' = 30, '.' = 5.
  std::unique_ptr<TCubeAbstractQV> WithQVs(const std::vector<int>& qvs) {
    auto cube = std::make_unique<TCubeAbstractQV>(&log);
    cube->SetNoOfBases(static_cast<int>(qvs.size()));
    cube->ResetAllCells();
    for (size_t i = 0; i < qvs.size(); ++i)
      cube->setQV(static_cast<int>(i + 1), qvs[i]);
    // Without this flag TrimEnds would ignore the QVs and keep the whole read.
    cube->SetQVExist(true);
    return cube;
  }
  static std::vector<int> Pattern(const std::string& p) {
    std::vector<int> out;
    for (char c : p)
      out.push_back(c == '#' ? 30 : 5);
    return out;
  }
  std::pair<int, int> Trim(const std::string& p) {
    auto cube = WithQVs(Pattern(p));
    cube->TrimEnds();
    return {cube->GoodQVStart(), cube->LastGoodBase()};
  }
};

// In the last case the good bases are 3, 19 to 58 and 74. The first window with ten good bases is
// 12 to 28, whose first good base is 19. From the right it is 49 to 65, whose last good base is
// 58. The lone good bases near the ends are therefore cut off.
TEST_F(TrimTest, DefaultWindowNeedsTenGoodOfSeventeen) {
  const std::string pad(30, '.');
  // 17 bases holding 10 good ones (no 16 of them hold 10): a window.
  const std::string ten = "##.#.#.#.#.#.#.##";
  // 9 good ones in 17: no window.
  const std::string nine = "##.#.#.#.#.#.#.#.";
  EXPECT_EQ(Trim(pad + ten + pad), std::make_pair(31, 47));
  EXPECT_EQ(Trim(pad + nine + pad), std::make_pair(76, 77)); // N - 1 .. N
  EXPECT_EQ(Trim(std::string(50, '.')), std::make_pair(49, 50));
  // Clean middle: the range runs from the first to the last good base of the windows.
  EXPECT_EQ(
      Trim("..#" + std::string(15, '.') + std::string(40, '#') + std::string(15, '.') + "#.."),
      std::make_pair(19, 58));
}

TEST_F(TrimTest, ThresholdBelowTwoOrNoQVsKeepTheWholeRead) {
  auto cube = WithQVs(std::vector<int>(40, 0));
  // A threshold of 1 turns trimming off: the range stays 1 to 40 although no base reaches even
  // that QV.
  cube->EngTrim1.GoodQVTresh = 1;
  cube->TrimEnds();
  EXPECT_EQ(cube->GoodQVStart(), 1);
  EXPECT_EQ(cube->LastGoodBase(), 40);

  auto noQv = WithQVs(std::vector<int>(40, 0));
  noQv->SetQVExist(false);
  noQv->TrimEnds();
  EXPECT_EQ(noQv->NoOfGoodBases(), 40);
}

TEST_F(TrimTest, ParametersMustBePositive) {
  for (int REngTrim::*field :
       {&REngTrim::WindLength, &REngTrim::GoodBasesNr, &REngTrim::GoodQVTresh}) {
    auto cube = WithQVs(std::vector<int>(40, 30));
    cube->EngTrim1.*field = 0;
    EXPECT_THROW(cube->TrimEnds(), EAssertionFailed);
  }
}

// The first trim leaves the range 1 to 20 and the second has to set 31 to 60. The new start lies
// beyond the old end, so the old range must not limit or reject it while the new one is stored.
TEST_F(TrimTest, TrimmingAgainReplacesAnEarlierRangeThatEndsBeforeTheNewStart) {
  auto cube = WithQVs(Pattern(std::string(20, '#') + std::string(40, '.')));
  cube->TrimEnds();
  ASSERT_EQ(cube->LastGoodBase(), 20);
  auto later = Pattern(std::string(30, '.') + std::string(30, '#'));
  for (int b = 1; b <= 60; ++b)
    cube->setQV(b, later[static_cast<size_t>(b - 1)]);
  cube->TrimEnds();
  EXPECT_EQ(cube->GoodQVStart(), 31);
  EXPECT_EQ(cube->LastGoodBase(), 60);
  EXPECT_EQ(cube->GoodBases().size(), 30u);
}

TEST_F(TrimTest, SlidingCountMatchesWindowByWindowScan) {
  // The standard fixes the output of mt19937 for a given seed. Taking remainders instead of using
  // a distribution class keeps the rounds the same on every standard library.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    // Lengths run from 2 to 121, since the answer without a window needs two bases. W reaches 25,
    // so some reads are too short to hold a single window.
    const int n = 2 + static_cast<int>(random() % 120);
    std::vector<int> qv(static_cast<size_t>(n));
    const int goodShare = static_cast<int>(random() % 100);
    for (int& q : qv)
      q = static_cast<int>(random() % 100) < goodShare ? 25 : 10;
    const int W = 1 + static_cast<int>(random() % 25);
    const int G = 1 + static_cast<int>(random() % 100);
    auto cube = WithQVs(qv);
    cube->EngTrim1 = REngTrim{G, W, 20};
    int start = 0, end = 0;
    ReferenceTrim(qv, W, G, 20, start, end);
    SCOPED_TRACE(testing::Message() << "n " << n << " W " << W << " G " << G);
    if (start >= n) {
      EXPECT_THROW(cube->TrimEnds(), EAssertionFailed);
      continue;
    }
    cube->TrimEnds();
    EXPECT_EQ(cube->GoodQVStart(), start);
    EXPECT_EQ(cube->LastGoodBase(), end);
  }
}

// ---------------------------------------------------------------- a real read

TEST_F(QvTest, RealChromatogramNeverPassesSeventyOne) {
  TAbiObj abi(&log);
  ASSERT_TRUE(abi.LoadFromFile((testing_support::TestDataDir() / "abi/3730.ab1").string()));
  const TSide& side = abi.Side1;
  // The pointer count and the number of letters may differ, so the smaller one bounds the read.
  const int n = static_cast<int>(std::min<size_t>(side.NrOfPtrs, side.BaseArray.size()));
  const int s = static_cast<int>(abi.Trace1.Points.size());
  TCubeAbstractQV cube(&log);
  cube.SetNoOfBases(n);
  cube.ResetAllCells();
  cube.SetBases(side.BaseArray.substr(0, static_cast<size_t>(n)));
  cube.SetNoOfSamples(s);
  for (int p = 1; p <= s; ++p) {
    RSample point;
    for (const TAbiTrace* t : {&abi.Trace1, &abi.Trace2, &abi.Trace3, &abi.Trace4})
      HeightRef(point, t->Name) = t->Points[static_cast<size_t>(p - 1)];
    cube.setSample(p, point);
  }
  // Ptr2Smpl is read at index b, not b - 1, while the letters above are taken from index 0. Adding
  // 1 turns a scan number into a sample number, and the minimum keeps it within the trace.
  for (int b = 1; b <= n; ++b)
    Link(cube, b, std::min(side.Ptr2Smpl[static_cast<size_t>(b)] + 1, s)); // scans count from 0

  // The order matters. Links move to their summits first, then N bases are recalled so that they
  // can receive a QV, and trimming comes last because it reads the QVs and the flag that
  // CalculateQVs sets.
  cube.ReasignPeaks();
  cube.RecallNBases();
  cube.CalculateQVs();
  cube.TrimEnds();
  int top = 0, high = 0;
  for (int b = 1; b <= n; ++b) {
    top = std::max(top, cube.getQV(b));
    if (cube.getQV(b) >= 20) ++high;
  }
  // The upper bound is the ceiling of the background term; the lower one makes sure that good
  // peaks in real data come close to it.
  EXPECT_LE(top, 71);
  EXPECT_GE(top, 60);
  // Most of this good read is trusted, and its ends are trimmed.
  EXPECT_GT(high, n / 2);
  EXPECT_GT(cube.GoodQVStart(), 1);
  EXPECT_GT(cube.NoOfGoodBases(), n / 2);
}

} // namespace
