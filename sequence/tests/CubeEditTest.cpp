/*
 * Checks the edits that change how many bases or trace points a read has: inserting, appending,
 * removing, truncating, reversing and swapping. Cells and points refer to each other by number, so
 * an edit has to renumber the links on both sides, and ExpectLinksConsistent is called after many
 * of them to prove it. Bulk edits are compared with the same edits done one at a time, and refused
 * edits are followed by a check that the read is unchanged.
 */
#include "sequence/CubeBase.h"

#include "platform/Assert.h"
#include "sequence/tests/SampleFixture.h"

#include <gtest/gtest.h>

using namespace sequence;
using namespace sample_testing;
using platform::EAssertionFailed;

using SampleEdit = Sample;

TEST_F(SampleEdit, InsertAtTheStartAddsTwelvePointsAndLinksPointOne) {
  auto cube = Make("ACGT", 10);
  // The old peaks keep their points: former base 1 is still at 10 and just its number rises to 2.
  // The new base takes point 1, and the trace grows by twelve points.
  cube->InsertBase(u'-', 0, 1);
  EXPECT_EQ(cube->Bases(), "-ACGT");
  EXPECT_EQ(cube->NoOfSamples(), 50 + 12);
  EXPECT_EQ(cube->getPtr2Smpl(1), 1);
  EXPECT_EQ(cube->getSample(1).Ptr2Base, 1);
  EXPECT_EQ(cube->getPtr2Smpl(2), 10);
  EXPECT_EQ(cube->getSample(10).Ptr2Base, 2);
  EXPECT_EQ(cube->getSample(40).Ptr2Base, 5);
}

TEST_F(SampleEdit, InsertBetweenDistantPeaksTakesTheMiddlePoint) {
  auto cube = Make("ACGTACGTACGT", 10);
  cube->setBaseGr(10, true);
  // There is room between the peaks, so no point is added: the new base goes to (100 + 110) / 2 =
  // 105 and the count stays 130.
  cube->InsertBase(u'-', 0, 11); // between the peaks at 100 and 110
  EXPECT_EQ(cube->NoOfSamples(), 130);
  EXPECT_EQ(cube->getPtr2Smpl(11), 105);
  EXPECT_EQ(cube->getPtr2Smpl(12), 110);
  EXPECT_EQ(cube->getBase(11), u'-');
  EXPECT_EQ(cube->getQV(11), 0);
  EXPECT_TRUE(cube->getBaseGr(11)); // the flag of the base before
  EXPECT_EQ(cube->Bases(), "ACGTACGTAC-GT");
  ExpectLinksConsistent(*cube);
}

TEST_F(SampleEdit, InsertBetweenAdjacentPeaksInsertsAPoint) {
  auto cube = Make("ACGTACGTACGT", 10);
  // Move the peak of base 11 next to that of base 10.
  RSample old = cube->getSample(110);
  // Point 110 must give up base 11 before the base is linked to 101; otherwise two points would
  // claim the same base.
  old.Ptr2Base = 0;
  cube->setSample(110, old);
  Link(*cube, 11, 101);
  const RSample heights101 = cube->getSample(101);

  // No point is free between 100 and 101, so one is inserted at 101. What stood there moves to
  // 102, and the later peaks shift by one, as 120 to 121.
  cube->InsertBase(u'A', 30, 11);
  EXPECT_EQ(cube->NoOfSamples(), 131);
  EXPECT_EQ(cube->getPtr2Smpl(11), 101);
  EXPECT_EQ(cube->getPtr2Smpl(12), 102);
  EXPECT_EQ(cube->getPtr2Smpl(13), 121);
  EXPECT_EQ(cube->getSample(101).HeightA, heights101.HeightA); // a copy of what stood there
  EXPECT_EQ(cube->getSample(102).HeightA, heights101.HeightA);
  EXPECT_EQ(cube->getQV(11), 30);
  ExpectLinksConsistent(*cube);
}

TEST_F(SampleEdit, AppendAtTheEndAddsTwentyFourPoints) {
  auto cube = Make("ACG", 10);
  cube->setBaseGr(3, true);
  // The trace grows from 40 to 64 points and the new base sits twelve points past the old end, at
  // 52. It takes over the low-quality flag of base 3.
  cube->AppendBaseAtEnd2(u'T', 40);
  EXPECT_EQ(cube->Bases(), "ACGT");
  EXPECT_EQ(cube->NoOfSamples(), 64);
  EXPECT_EQ(cube->getPtr2Smpl(4), 52);
  EXPECT_TRUE(cube->getBaseGr(4));
  ExpectLinksConsistent(*cube);
  // After the last base is the same as appending.
  cube->InsertBase(u'-', 0, 5);
  EXPECT_EQ(cube->Bases(), "ACGT-");
}

TEST_F(SampleEdit, ReinsertGoodBasesOpensGapsAtTheCaretPositions) {
  auto cube = Make("xxACGT");
  cube->SetGoodQVStart(3);
  // The caret is counted from the start of the good range: it is the third character and the range
  // starts at base 3, so the gap becomes base 5 of the whole read.
  cube->ReinsertGoodBases("AC^GT");
  EXPECT_EQ(cube->Bases(), "xxAC-GT");
  EXPECT_FALSE(cube->getBaseGr(5));
  EXPECT_EQ(cube->GoodBases(), "AC-GT");
}

TEST_F(SampleEdit, BulkGapInsertionMatchesOneByOne) {
  const std::string bases = "ACGTACGTACGTACGTACGT";
  // Positions count in the read as it stands after the earlier gaps of the same list. That is why
  // 24 and 25 are valid for a read of 20 bases, and why 21 alone means appending.
  const std::vector<std::vector<int>> cases = {
      {1, 2, 5, 6, 7, 15, 24, 25}, {3}, {21}, {1}, {2, 4, 22, 23, 24}};
  for (const auto& positions : cases) {
    auto bulk = Make(bases);
    auto single = Make(bases);
    for (auto* cube : {bulk.get(), single.get()}) {
      // Low-quality flags at both ends show whether bulk insertion hands flags on to the gaps just
      // as single insertion does.
      for (int b : {1, 2, 19, 20})
        cube->setBaseGr(b, true);
      RCell5 cell = cube->Cell(5);
      cell.CtgMutation = cmIndel;
      cell.EdtOrig = u'T';
      cube->CellSet(5, cell);
    }
    bulk->InsertGaps(positions);
    for (int p : positions)
      single->InsertBase(u'-', 0, p);
    EXPECT_EQ(bulk->Bases(), single->Bases());
    EXPECT_TRUE(SameCells(CellsOf(*bulk), CellsOf(*single))) << bulk->Bases();
  }
  auto cube = Make(bases);
  // Positions must rise strictly, and 22 is one too far for 20 bases. Both lists are refused
  // before anything is inserted, since the count is still 20.
  EXPECT_THROW(cube->InsertGaps({3, 3}), EAssertionFailed);
  EXPECT_THROW(cube->InsertGaps({22}), EAssertionFailed);
  EXPECT_EQ(cube->NoOfBases(), 20);
}

TEST_F(SampleEdit, RemoveBaseKeepsTheTraceAndRenumbersLinks) {
  auto cube = Make("ACGTACGTAC", 10);
  // Removing a base takes away its cell and the link of its point, not the point itself: the trace
  // keeps its 110 points and point 40 becomes free.
  cube->RemoveBase(4);
  EXPECT_EQ(cube->Bases(), "ACGACGTAC");
  EXPECT_EQ(cube->NoOfSamples(), 110);
  EXPECT_EQ(cube->getSample(40).Ptr2Base, 0);
  EXPECT_EQ(cube->getPtr2Smpl(4), 50);
  ExpectLinksConsistent(*cube);
  for (int b = 0; b <= 10; ++b)
    EXPECT_FALSE(cube->RemoveBasePossible(b)); // nine bases
  auto ten = Make("ACGTACGTAC");
  EXPECT_TRUE(ten->RemoveBasePossible(1));
  EXPECT_TRUE(ten->RemoveBasePossible(10));
  EXPECT_FALSE(ten->RemoveBasePossible(11));
}

TEST_F(SampleEdit, RemoveAllGapsMatchesRemovingOneByOne) {
  const std::string bases = "-AC--GT-ACG-";
  auto all = Make(bases, 10);
  auto single = Make(bases, 10);
  all->RemoveAllGaps();
  // Going from the last base to the first keeps the numbers of the bases still to be visited
  // unchanged by each removal.
  for (int b = single->NoOfBases(); b >= 1; --b)
    if (single->getBase(b) == u'-') single->RemoveBase(b);
  EXPECT_EQ(all->Bases(), "ACGTACG");
  EXPECT_TRUE(SameCells(CellsOf(*all), CellsOf(*single)));
  EXPECT_TRUE(SamePoints(PointsOf(*all), PointsOf(*single)));
  ExpectLinksConsistent(*all);

  auto gaps = Make("---");
  EXPECT_THROW(gaps->RemoveAllGaps(), EAssertionFailed);
  EXPECT_EQ(gaps->Bases(), "---"); // refused whole, nothing lost
}

TEST_F(SampleEdit, TruncateToDropsTheStartWithItsTrace) {
  std::string bases;
  for (int i = 0; i < 100; ++i)
    bases += "ACGT"[i % 4];
  auto cube = Make(bases, 10);
  // The N marks old base 11, so that it can be recognised as the new base 1.
  cube->setBase(11, u'N');
  cube->TruncateTo(10);
  EXPECT_EQ(cube->NoOfBases(), 90);
  EXPECT_EQ(cube->getBase(1), u'N');
  EXPECT_EQ(cube->getQV(1), 11);
  // The cut takes the ten bases and the points up to one past the peak of base 10, that is 101
  // points. The peak of old base 11 therefore moves from 110 to 9.
  EXPECT_EQ(cube->NoOfSamples(), 1010 - 101);
  EXPECT_EQ(cube->getPtr2Smpl(1), 9);
  EXPECT_EQ(cube->getSample(9).HeightA, 110);
  ExpectLinksConsistent(*cube);
  EXPECT_THROW(cube->TruncateTo(90), EAssertionFailed);
  EXPECT_EQ(cube->NoOfBases(), 90);
}

// Bases on the cut base's point or the next one (runs of equal positions read as consecutive)
// stay on the trace, so that the sample still loads once saved.
TEST_F(SampleEdit, TruncateToKeepsPeaksOnTheTrace) {
  auto cube = Make("ACGTACGTAC", 10);
  // The cut at base 5 removes 51 points. Bases 6 and 7, at 50 and 51, would land on -1 and 0 and
  // are held at point 1 instead.
  cube->setPtr2Smpl(6, 50);
  cube->setPtr2Smpl(7, 51);
  cube->TruncateTo(5);
  EXPECT_EQ(cube->getPtr2Smpl(1), 1);
  EXPECT_EQ(cube->getPtr2Smpl(2), 1);
  EXPECT_EQ(cube->getPtr2Smpl(3), 80 - 51);
}

TEST_F(SampleEdit, TruncateFromDropsTheEndWithItsTrace) {
  auto cube = Make("ACGTACGTAC", 10);
  cube->TruncateFrom(5);
  EXPECT_EQ(cube->Bases(), "ACGT");
  // Base 5 goes too, with its peak at 50, so the trace ends one point before it.
  EXPECT_EQ(cube->NoOfSamples(), 49);
  ExpectLinksConsistent(*cube);

  auto bad = Make("ACGTACGTAC", 10);
  RSample p = bad->getSample(30);
  // Point 30 survives the cut but names base 7, which does not. The truncation must notice such a
  // link and not leave it pointing past the last base.
  p.Ptr2Base = 7;
  bad->setSample(30, p);
  EXPECT_EQ(MessageOf([&] { bad->TruncateFrom(5); }), "Bad chroma end!");

  auto badCell = Make("ACGTACGTAC", 10);
  badCell->setPtr2Smpl(3, 60); // beyond the trace that a cut at base 5 keeps
  EXPECT_EQ(MessageOf([&] { badCell->TruncateFrom(5); }), "Bad CellsMX end!");
}

TEST_F(SampleEdit, ReverseTwiceRestoresBasesHeightsAndLinks) {
  auto cube = Make("AACGTNRY-", 10);
  RCell5 cell = cube->Cell(2);
  cell.CellProb = {1, 2, 3, 4};
  cell.EdtOrig = u'G';
  cube->CellSet(2, cell);
  const auto cells = CellsOf(*cube);
  const auto points = PointsOf(*cube);
  int changes = 0;
  cube->OnChange = [&](TCubeAbstract*) { ++changes; };

  cube->Reverse();
  EXPECT_TRUE(cube->Reversed());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(cube->Bases(), "-RYNACGTT");
  // Cell 2 of 9 moves to 10 - 2 = 8. Its probabilities swap with their complements, A with T and C
  // with G, so {1, 2, 3, 4} is read back as {4, 3, 2, 1}.
  const RCell5 moved = cube->Cell(8);
  EXPECT_EQ(moved.CellProb.A, 4);
  EXPECT_EQ(moved.CellProb.C, 3);
  EXPECT_EQ(moved.EdtOrig, u'G'); // moves unchanged
  EXPECT_EQ(cube->getSample(1).HeightA, points.back().HeightT);
  ExpectLinksConsistent(*cube);

  cube->Reverse();
  EXPECT_FALSE(cube->Reversed());
  EXPECT_TRUE(SameCells(CellsOf(*cube), cells));
  EXPECT_TRUE(SamePoints(PointsOf(*cube), points));
}

TEST_F(SampleEdit, ReplaceAndSwap) {
  auto cube = Make("ACGT");
  cube->ReplaceBase(2, u'G', 250);
  EXPECT_EQ(cube->getQV(2), 100);
  cube->ReplaceBase2Gap(3);
  EXPECT_EQ(cube->Bases(), "AG-T");
  EXPECT_EQ(cube->getQV(3), 0);
  // The whole cell moves, not just the letter: base 1 now has quality 4, which belonged to base 4.
  cube->SwapCells(1, 4);
  EXPECT_EQ(cube->Bases(), "TG-A");
  EXPECT_EQ(cube->getQV(1), 4);
  EXPECT_THROW(cube->SwapCells(0, 2), EAssertionFailed);
  RCell5 extra;
  extra.Clear();
  extra.Base = u'C';
  cube->AppendCellAtEnd(extra);
  EXPECT_EQ(cube->Bases(), "TG-AC");
}
