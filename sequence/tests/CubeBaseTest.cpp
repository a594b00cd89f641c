/*
 * Checks an in-memory read through its public calls: cells, one for each base, and trace points,
 * joined by links that run both ways and are numbered from 1. Most tests build a read with Make
 * from a string of bases, change a few cells, then compare the strings, ranges and trace values
 * derived from them. Refusals are compared by their full text through MessageOf, so a reworded
 * message breaks these tests. Vector detection runs against a fake detector whose hits the test
 * sets by hand before calling DetectVectors.
 */
#include "sequence/CubeBase.h"

#include "platform/Assert.h"
#include "sequence/tests/SampleFixture.h"

#include <gtest/gtest.h>

using namespace sequence;
using platform::EAssertionFailed;

using namespace sample_testing;

TEST(Cell, ClearAndBaseOrig) {
  RCell5 cell;
  cell.QV = 30;
  cell.Ptr2Smpl = 7;
  // Clear resets the base, the quality and the link but leaves this field alone, so code that
  // reuses a cell must reset the mutation itself.
  cell.CtgMutation = cmIndel;
  cell.Clear();
  EXPECT_EQ(cell.Base, u'?');
  EXPECT_EQ(cell.QV, 0);
  EXPECT_EQ(cell.Ptr2Smpl, 0);
  EXPECT_EQ(cell.CtgMutation, cmIndel);

  // Probabilities stand in the order A, C, G, T. A tie for the highest goes to the earlier letter,
  // so {0, 0, 9, 9} gives G, but four equal values give N.
  const std::pair<RBaseProb, char16_t> cases[] = {
      {{10, 10, 5, 5}, u'A'}, {{7, 7, 7, 7}, u'N'}, {{0, 0, 9, 9}, u'G'}, {{1, 2, 3, 4}, u'T'}};
  for (const auto& [prob, expected] : cases) {
    cell.CellProb = prob;
    EXPECT_EQ(cell.BaseOrig(), expected);
  }
}

TEST_F(Sample, NewSampleHasNoTracesAndNeedsALog) {
  EXPECT_EQ(MessageOf([] { TCubeAbstract cube(nullptr); }), "TBasicSample.Log is NIL!");
  TCubeAbstract cube(&log);
  EXPECT_FALSE(cube.HasChroma());
  EXPECT_EQ(cube.NoOfSamples(), 0);
  EXPECT_EQ(cube.ParentType(), bfNone);
  EXPECT_EQ(cube.VectorColor, 0xFEF800u);
  EXPECT_TRUE(cube.VectorShow);
  EXPECT_EQ(MessageOf([&] { cube.Sample2Base(1); }), "Sample2Base.HasChroma: false");
  EXPECT_EQ(MessageOf([&] { cube.Bases(); }), "TCubeAbstract.NoOfBases < 0 ");
  EXPECT_EQ(MessageOf([&] { cube.SetNoOfBases(0); }), "(setNoBases) Invalid number of bases: 0");
  EXPECT_EQ(MessageOf([&] { cube.SetNoOfSamples(30000001); }),
            "The length of this sample exceeds the capacity of this program.");
  // HasChroma stays true after the count goes back to 0, so it does not prove that the trace has
  // any points.
  cube.SetNoOfSamples(5);
  cube.SetNoOfSamples(0);
  EXPECT_TRUE(cube.HasChroma());

  // The base class refuses SetNoOfBases but can still take its bases as a string and drop the gaps
  // from it.
  TBasicSample plain(&log);
  EXPECT_EQ(MessageOf([&] { plain.SetNoOfBases(3); }), "TBasicSample.setNoBases is abstract!");
  plain.SetBases("AC-GT");
  EXPECT_EQ(plain.NoOfBases(), 5);
  plain.RemoveAllGaps();
  EXPECT_EQ(plain.Bases(), "ACGT");
  // Search takes a 1-based start and returns a 1-based position: GT begins at 3 in ACGT, and a
  // search from 4 finds nothing and returns 0.
  EXPECT_EQ(plain.Search("GT", 1), 3);
  EXPECT_EQ(plain.Search("GT", 4), 0);
}

TEST_F(Sample, NamesCommentsAndFileType) {
  auto cube = Make("ACGT");
  EXPECT_EQ(cube->ParentType(), bfABI);
  EXPECT_EQ(cube->ScreenName(), "read");
  EXPECT_EQ(cube->ShortName(), "read.ab1");
  cube->GenerateComment();
  EXPECT_EQ(cube->Comment(), "> read");
  // The carriage return and the line feed each turn into a blank, which is why two blanks stand
  // between the parts. The outer blanks are trimmed and the "> " marker is put in front.
  cube->SetComment(" line one\r\nline two ");
  EXPECT_EQ(cube->Comment(), "> line one  line two");
  // An empty comment is still stored as the bare marker, so emptiness has to be asked through
  // CommentIsEmpty and not by comparing with an empty string.
  cube->SetComment("");
  EXPECT_EQ(cube->Comment(), "> ");
  EXPECT_TRUE(cube->CommentIsEmpty());
  cube->SetComment("> x");
  EXPECT_FALSE(cube->CommentIsEmpty());
  cube->Clear();
  EXPECT_EQ(cube->NoOfBases(), 0);
  EXPECT_EQ(cube->Comment(), "");
  EXPECT_EQ(cube->ParentType(), bfNone);
}

TEST_F(Sample, BasicSampleCommentIsEmptyIgnoresBlanksAndLineBreaks) {
  TBasicSample plain(&log);
  // The last case has its text after a line break: the check must read past the first line before
  // it calls a comment empty.
  const std::pair<const char*, bool> cases[] = {
      {"> \r\n", true}, {">", true}, {"", true}, {"> a", false}, {">\r\nx\r\n", false}};
  for (const auto& [comment, empty] : cases) {
    plain.SetComment(comment);
    EXPECT_EQ(plain.CommentIsEmpty(), empty) << comment;
  }
}

TEST_F(Sample, CellAccessorsCheckTheirIndexWithTheirOwnMessages) {
  // With a spacing of 10, base b has its peak at point 10 * b and one more spacing follows the
  // last peak, which makes 110 points for ten bases. Each base gets its own number as quality, so
  // a moved cell can be recognised later.
  auto cube = Make("ACGTACGTAC", 10);
  cube->setQV(5, 250);
  EXPECT_EQ(cube->getQV(5), 100);
  EXPECT_EQ(cube->CellProperties(2), "Base: C.  Pos: 2.  QV: 2");
  // Index errors below and above the range often have different texts, such as "getEditPoint" and
  // "getEditPoint_", so both ends are tried for several of the accessors.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { cube->getBase(11); }, "TCubeAbstract.getBase - Index:11  NoOfBas:10"},
      {[&] { cube->setBase(0, u'A'); }, "TCubeAbstract.setBase - Index:0  NoOfBas:10"},
      {[&] { cube->getEditPoint(0); }, "getEditPoint: 0/1"},
      {[&] { cube->getEditPoint(11); }, "getEditPoint_: 11/10"},
      {[&] { cube->Cell(0); }, "Cell : 0/1"},
      {[&] { cube->CellSet(11, RCell5{}); }, "Cellset_: 11/10"},
      {[&] { cube->getColorB(11); }, "getColorB : 11/10"},
      {[&] { cube->setColorT(0, 1); }, "xxxxxx: 0/1"},
      {[&] { cube->getPtr2Smpl(11); }, "GetPtr2Smpl: 11/NoOfBases\"10"},
      {[&] { cube->getPtr2Smpl(0); }, "GetPtr2Smpl: 0/CellsIndex:1"},
      {[&] { cube->getQV(0); }, "TCubeAbstract.getBaseQV: 0"},
      {[&] { cube->getBookmark(12); }, "TCubeAbstract.getBookmark: 12"},
      {[&] { cube->getSample(0); }, "getSample.Index:  0/1"},
      {[&] { cube->getSample(111); }, "getSample.Index_: 111/110"},
      {[&] { cube->setSample(111, RSample{}); }, "setSample.Index: 111/110"},
      {[&] { cube->Sample2QV(111); }, "Sample2QV.Sample: 111/110"},
      {[&] { cube->SetBases("ACGT"); }, "TCubeAbstract.SetBases"},
  };
  for (const auto& [call, message] : cases)
    EXPECT_EQ(MessageOf(call), message);
  // The setter takes a link beyond the trace; the getter is what refuses it, because 500 exceeds
  // the 110 points.
  cube->setPtr2Smpl(3, 500);
  EXPECT_EQ(MessageOf([&] { cube->getPtr2Smpl(3); }), "GetPtr2Smpl: 500/NoOfSamples: 110");
  EXPECT_THROW(cube->setBaseGr(11, true), EAssertionFailed);
}

TEST_F(Sample, BasesCacheIsRebuiltOnDemandAndAnnounced) {
  auto cube = Make("ACGT");
  int changes = 0;
  // The callback fires when Bases() has to rebuild its string, so a handler may run inside what
  // looks like a plain read.
  cube->OnChange = [&](TCubeAbstract* sender) {
    EXPECT_EQ(sender, cube.get());
    ++changes;
  };
  EXPECT_EQ(cube->Bases(), "ACGT");
  EXPECT_EQ(changes, 1);
  cube->setBase(2, u'C'); // same letter: nothing to rebuild
  EXPECT_EQ(cube->Bases(), "ACGT");
  EXPECT_EQ(changes, 1);
  cube->setBase(2, u'u');
  EXPECT_EQ(cube->Bases(), "AuGT");
  EXPECT_EQ(changes, 2);
  // The search sees the lower-case u of the read as upper case but takes the wanted text as it is,
  // so callers must pass capitals.
  EXPECT_EQ(cube->Search("UG", 1), 2);
  EXPECT_EQ(cube->Search("ug", 1), 0);
  cube->Ulimination();
  EXPECT_EQ(cube->Bases(), "ATGT");
  EXPECT_EQ(cube->GoodBasesRC(), "ACAT");
}

TEST_F(Sample, GoodRange) {
  auto cube = Make("ACGTACGTAC");
  // A true flag marks a base as low quality. With both ends marked, the good range runs from the
  // first unmarked base, 4, to the last, 7.
  for (int b : {1, 2, 3, 8, 9, 10})
    cube->setBaseGr(b, true);
  EXPECT_EQ(cube->GoodQVStart(), 4);
  EXPECT_EQ(cube->LastGoodBase(), 7);
  EXPECT_EQ(cube->NoOfGoodBases(), 4);
  EXPECT_DOUBLE_EQ(cube->GoodBasesPercent(), 40.0);
  EXPECT_EQ(cube->GoodBases(), "TACG");

  // Moving the start outwards clears the flags from base 2 on, while base 1 keeps its mark, as the
  // check further down shows.
  cube->SetGoodQVStart(2);
  EXPECT_EQ(cube->GoodBases(), "CGTACG");
  cube->SetLastGoodBase(10);
  EXPECT_EQ(cube->GoodBases(), "CGTACGTAC");
  EXPECT_TRUE(cube->getBaseGr(1));
  EXPECT_EQ(MessageOf([&] { cube->SetGoodQVStart(10); })
                .rfind("Cannot mark all bases as 'low "
                       "quality' (sample read)",
                       0),
            0u);

  // With ten marked bases neither getter raises: the start reads 5 and the end -1, so the pair
  // must not be used as a range without a check.
  for (int b = 1; b <= 10; ++b)
    cube->setBaseGr(b, true);
  EXPECT_EQ(cube->GoodQVStart(), 5);
  EXPECT_EQ(cube->LastGoodBase(), -1);
  cube->setBaseGr(10, false);
  EXPECT_EQ(MessageOf([&] { cube->GoodQVStart(); }),
            "All bases have been marked as 'low quality' for sample read\r\nThis will result in "
            "a null length sample!\r\ngetGoodQVStart");

  // The marked base lies inside the good range 1 to 5. GoodBases expects an unbroken run of good
  // bases and raises when it meets one that is marked.
  auto holed = Make("ACGTA");
  holed->setBaseGr(3, true);
  EXPECT_EQ(holed->Bases(), "ACGTA"); // the bases still read
  EXPECT_EQ(MessageOf([&] { holed->GoodBases(); }),
            "[Error in TCubeAbstract.buildGoodBases]\r\nBad QV found instead of a good QV. CRLF "
            "Place: CubObj.GoodBases");
}

TEST_F(Sample, TraceQueries) {
  auto cube = Make("ACGTN", 10);
  EXPECT_EQ(cube->Sample2Base(30), u'G');
  // A point without a linked base gives 0 and raises no error; just the points 10, 20, 30, 40 and
  // 50 carry links here.
  EXPECT_EQ(cube->Sample2Base(31), 0);
  EXPECT_EQ(cube->Sample2BaseI(40), 4);
  EXPECT_EQ(cube->Sample2QV(20), 2);
  EXPECT_TRUE(cube->SampleHasBaseAssigned(10, u'A'));
  EXPECT_FALSE(cube->SampleHasBaseAssigned(10, u'C'));
  EXPECT_TRUE(cube->SampleHasBaseAssignedEx(50, u'C')); // linked to an N
  EXPECT_EQ(cube->HighestTrace(20), 40);
  EXPECT_EQ(cube->SampleDistance(1, 3), 20);
  EXPECT_THROW(cube->SampleDistance(3, 3), EAssertionFailed);
  EXPECT_EQ(cube->Base2SampleHeight(2), 40);       // C trace at point 20
  // The second argument replaces the base's own peak: the trace is chosen by base 1, the height is
  // read at point 25.
  EXPECT_EQ(cube->Base2SampleHeight(1, 25), 25);   // A trace at point 25
  EXPECT_EQ(cube->Base2SampleHeight(u'g', 25), 3); // G trace
  EXPECT_EQ(cube->Base2SampleHeight(u'N', 25), 0);
  RTrace trace;
  cube->ExtractTrace(u't', trace);
  EXPECT_EQ(trace.Color, u'T');
  // There are 60 points but 61 entries, so that a 1-based point number can be used directly as the
  // index.
  ASSERT_EQ(trace.Height.size(), 61u);
  EXPECT_EQ(trace.Height[20], 6);
  EXPECT_THROW(cube->ExtractTrace(u'N', trace), EAssertionFailed);
  // Highest heights at the peaks: 2 * point for every base (gaps would be skipped).
  EXPECT_EQ(cube->AveragePeakHeight(), (20 + 40 + 60 + 80 + 100) / 5);
}

TEST_F(Sample, Sample2BaseApproxLooksLowerSideFirst) {
  auto cube = Make("ACGTAC");
  cube->SetNoOfSamples(13);
  Link(*cube, 4, 7);
  Link(*cube, 5, 13);
  // Point 10 is three points away from both links, base 4 at 7 and base 5 at 13, and the lower
  // side wins the tie. Point 14 lies past the end of the trace and gives the last base, 6.
  EXPECT_EQ(cube->Sample2BaseApprox(10), 4);
  EXPECT_EQ(cube->Sample2BaseApprox(13), 5);
  EXPECT_EQ(cube->Sample2BaseApprox(14), 6);

  auto other = Make("ACGTAC");
  other->SetNoOfSamples(12);
  Link(*other, 1, 12);
  // Nothing is linked below point 5, and the link seven points above it is not returned, so the
  // caller must be ready for -1.
  EXPECT_EQ(other->Sample2BaseApprox(5), -1);
}

TEST_F(Sample, IupacAndMutationTests) {
  auto cube = Make("ARNy");
  cube->setBase(1, u'A');
  RCell5 cell = cube->Cell(2);
  cell.CellProb = {0, 0, 9, 9};
  cell.CtgMutation = cmDifference;
  cube->CellSet(2, cell);
  for (int b = 1; b <= 4; ++b)
    EXPECT_EQ(cube->CellIsIUPACDetected(b), cube->CellIsIUPAC(b));
  EXPECT_TRUE(cube->CellIsIUPAC(4));
  // N does not count as an ambiguity code here, while a lower-case y does.
  EXPECT_FALSE(cube->CellIsIUPAC(3));
  EXPECT_TRUE(cube->CellIsMutDiff(2));
  EXPECT_TRUE(cube->CellIsMutant(2));
  EXPECT_FALSE(cube->CellIsMutant(1));
  EXPECT_TRUE(cube->HasAmbiguousBases());
  EXPECT_FALSE(Make("ACGT-")->HasAmbiguousBases());
}

TEST_F(Sample, EditBaseKeepsTheFirstOriginal) {
  auto cube = Make("ACGT");
  FakeDetector detector;
  cube->Vectors.Detector = &detector;
  // Two edits of the same base: the original stays C from before the first one, while the edit
  // point and the mismatch state come from the second. Each edit also runs the vector detector
  // again.
  cube->EditBase(2, u'T', 7);
  cube->EditBase(2, u'G', 8, msMisSolved);
  EXPECT_EQ(cube->getEdtOrig(2), u'C');
  EXPECT_EQ(cube->getBase(2), u'G');
  EXPECT_EQ(cube->getEditPoint(2), 8);
  EXPECT_EQ(cube->getMismatch(2), msMisSolved);
  EXPECT_EQ(detector.Calls, 2);
}

TEST_F(Sample, VectorsMarkCellsAndBoundTheCleanRange) {
  auto cube = Make("AAAACCCCGGGGTTTT");
  FakeDetector detector;
  EXPECT_EQ(cube->DetectedVectors(), "");
  cube->Vectors.Detector = &detector;
  detector.Right = {12, 15, "right", "GTTT"};
  cube->DetectVectors();
  EXPECT_EQ(cube->DetectedVectors(), "right");
  detector.Left = {2, 4, "left", "AAA"};
  cube->DetectVectors();
  EXPECT_EQ(cube->DetectedVectors(), "left, right");
  EXPECT_FALSE(cube->getHasVect(1));
  EXPECT_TRUE(cube->getHasVect(2));
  EXPECT_TRUE(cube->getHasVect(15));
  EXPECT_FALSE(cube->getHasVect(16));
  EXPECT_EQ(cube->VectorAtBase(3), "left");
  EXPECT_EQ(cube->VectorAtBase(12), "right");
  EXPECT_EQ(cube->VectorAtBase(8), "");

  int from = 0, to = 0;
  // While the vectors are kept, the clean range reaches from the first base of the left vector, 2,
  // to the last base of the right one, 15. What lies outside that range is struck out.
  cube->CleanFromTo(from, to);
  EXPECT_EQ(from, 2);
  EXPECT_EQ(to, 15);
  EXPECT_TRUE(cube->BaseIsStriked(1));
  EXPECT_FALSE(cube->BaseIsStriked(2));
  EXPECT_TRUE(cube->BaseIsStriked(16));
  EXPECT_EQ(cube->GoodBasesNoVector(), "AAACCCCGGGGTTT");

  // Without the vectors the range shrinks to the bases between them: the left one ends at 4, so it
  // starts at 5, and the right one begins at 12, so it ends at 11.
  detector.KeepSetting = false;
  cube->CleanFromTo(from, to);
  EXPECT_EQ(from, 5);
  EXPECT_EQ(to, 11);
  EXPECT_TRUE(cube->BaseIsStriked(4));
  EXPECT_TRUE(cube->BaseIsStriked(12));
  EXPECT_FALSE(cube->BaseIsStriked(11));
  EXPECT_EQ(cube->GoodBasesNoVector(), "CCCCGGG");

  // This drops the vector hits together with the marks on the cells, so LeftVectorExists turns
  // false too.
  cube->VectorsClearColor();
  EXPECT_FALSE(cube->getHasVect(2));
  EXPECT_FALSE(cube->LeftVectorExists());
}
