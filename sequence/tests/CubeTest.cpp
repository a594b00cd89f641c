/*
 * Checks a sample object as part of an assembly: derived colours, reading direction, neighbours,
 * contig extent, mismatch counts, low quality and cell colouring. Each test gets a fresh cube from
 * the fixture, and most fill it through Make. Bases are addressed from 1, neighbours from 0. Cell
 * colours are stored values, so after a mark or flag changes they are computed again before they
 * are read.
 */
#include "sequence/Cube.h"

#include "SampleFixture.h"
#include "foundation/cGraphUtil.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "sequence/VectorProcessing.h"

#include <gtest/gtest.h>

namespace {

using namespace sequence;
using sample_testing::MessageOf;

class CubeObj : public ::testing::Test {
protected:
  // Declared before cube, which takes its address, so the log is built first and destroyed last.
  foundation::TRamLog log;
  TCubeObj cube{&log};

  // A read of the given bases (no traces), all of it good.
  void Make(const std::string& bases, const std::string& name = "/d/ab_f01.ab1") {
    cube.SetFileName(name);
    cube.SetNoOfBases(int(bases.size()));
    cube.ResetAllCells();
    cube.SetBases(bases);
  }
};

TEST_F(CubeObj, DefaultsAndDerivedColours) {
  EXPECT_EQ(cube.ColorBkg(), 0xF7F7F7u);
  EXPECT_EQ(cube.AutoContigColor(), 0xFFEBEBu); // red and green 0xEB, blue 0xFF
  EXPECT_EQ(cube.ColorSolvedBkg(), 0x3EE5E5u);
  EXPECT_EQ(cube.ColorESolvedGray(), foundation::DarkenColor(0x3EE5E5, 80));
  // The default background went from 0xF7 to 0xEB in red and green, a fall of 12. Here 11 and 10
  // would drop below zero, so they are held at 0, as blue is held at 255.
  cube.SetColorBkg(0xF50A0B); // red 11 -> 0, green 10 -> 0, blue 245 -> 255
  EXPECT_EQ(cube.AutoContigColor(), 0xFF0000u);
  EXPECT_EQ(cube.ContigClass, u'?');
  EXPECT_EQ(cube.RainbowTextClr(), 0x0078FFu);
  EXPECT_EQ(cube.ColorBookmarkT(), 0xFFFFFFu);
}

TEST_F(CubeObj, DirectionFromTheScreenName) {
  Make("ACGTACGTAC");
  // In "ab_f01" the f is character 4. Character 3 is the underscore and 7 lies past the end; both
  // give "?", whereas position 0 raises an error.
  EXPECT_EQ(cube.GetDirection(4), "F");
  EXPECT_EQ(cube.GetDirection(3), "?");
  EXPECT_EQ(cube.GetDirection(7), "?");
  EXPECT_EQ(MessageOf([&] { cube.GetDirection(0); }), "Invalid orientation parameters!");
  cube.SetFileName("/d/xx_r.scf");
  EXPECT_EQ(cube.GetDirection(4), "R");
}

TEST_F(CubeObj, NeighboursAndClearing) {
  TCubeObj r1(&log), r2(&log);
  r1.SetFileName("/d/r1.ab1");
  r2.SetFileName("/d/r2.ab1");
  EXPECT_EQ(cube.vGetAllNeighbors(), "");
  cube.vAddVecin(&r1);
  cube.vAddVecin(&r2);
  EXPECT_EQ(cube.vGetAllNeighbors(), "r1, r2");
  EXPECT_EQ(cube.vGetShortNameOf(1), "r2");
  EXPECT_EQ(cube.vGetPtr2Vecin(0), &r1);
  cube.vDeleteVecin(0);
  EXPECT_EQ(cube.vGetAllNeighbors(), "r2");

  Make("ACG-TACGTA");
  cube.SetAsmOffset(5);
  cube.IsReference = true;
  cube.IsContig = true;
  cube.Assembled = true;
  cube.ContigClass = u'A';
  // Takes the gap out, so ten cells become nine bases, and drops offset, neighbours, assembled
  // state and contig class. The reference flag survives this call but not Clear.
  cube.ClearSampleForReasembly();
  EXPECT_EQ(cube.AsmOffset(), 0);
  EXPECT_EQ(cube.Bases(), "ACGTACGTA");
  EXPECT_TRUE(cube.VeciniList.empty());
  EXPECT_FALSE(cube.Assembled);
  EXPECT_EQ(cube.ContigClass, u'?');
  EXPECT_TRUE(cube.IsReference);
  cube.vAddVecin(&r1);
  cube.Clear();
  EXPECT_FALSE(cube.IsReference);
  EXPECT_TRUE(cube.IsContig); // kept by Clear
  EXPECT_TRUE(cube.VeciniList.empty());
}

TEST_F(CubeObj, ContigLine) {
  Make("..ACG.T..");
  // The start is refused while IsContig is false, but counting has no such condition: the inner
  // dot splits the text into ACG and T, hence 2.
  EXPECT_THROW(cube.ContigStarts(), platform::EAssertionFailed);
  EXPECT_EQ(cube.ContigCount(), 2); // no contig needed
  cube.IsContig = true;
  EXPECT_EQ(cube.ContigStarts(), 3);
  EXPECT_EQ(cube.ContigEnds(), 7);
  EXPECT_EQ(cube.ContigNrOfBases(), 4);
  EXPECT_EQ(cube.ContigBases(), "ACG.T");
  cube.setBase(4, u'-');
  EXPECT_EQ(cube.ContigBases(), "AG.T");

  // An attached detector cuts its vectors out of the contig text.
  Make("..TTTTTTTTTTGAATTCAAAAAAAAAACCCCCC..");
  cube.IsContig = true;
  TVectorDetector detector;
  detector.Add("Eco", "TTTTTTTTTTGAATTC", true);
  detector.BuildActiveLists();
  cube.Vectors.Detector = &detector;
  // The 32 letters between the dots begin with the 16 of the listed vector, so the text must be
  // shorter while the detector is attached. The pointer also has to be cleared because the cube
  // outlives this local detector.
  EXPECT_LT(cube.ContigBases().size(), 32u);
  cube.Vectors.Detector = nullptr;
  EXPECT_EQ(cube.ContigBases().size(), 32u);

  Make(".....");
  EXPECT_THROW(cube.ContigStarts(), platform::EAssertionFailed);
  EXPECT_THROW(cube.ContigEnds(), platform::EAssertionFailed);
  EXPECT_EQ(cube.ContigCount(), 0);
}

TEST_F(CubeObj, AsmEndAndMismatches) {
  Make(std::string(500, 'A'));
  cube.SetAsmOffset(20);
  // The end is inclusive: 20 + 500 - 1 = 519.
  EXPECT_EQ(cube.AsmEnd(), 519);
  cube.setMismatch(500, msMisUnsolved);
  cube.setMismatch(1, msMisUnsolved);
  cube.setMismatch(2, msMisSolved);
  cube.SetGoodQVStart(2);
  // The solved mismatch is left out, so bases 1 and 500 make the total of 2. The percentage
  // divides the one untrimmed mismatch by all 500 bases: 1 / 500 x 100 = 0.2.
  EXPECT_EQ(cube.MismatchesTotal(), 2);
  EXPECT_EQ(cube.Mismatches(), 1); // the last base is good, the first trimmed
  EXPECT_DOUBLE_EQ(cube.MismatchesPercent(), 0.2);
}

TEST_F(CubeObj, LowQVNeedsAnUntrimmedBase) {
  Make("ACGTNCGTAC");
  cube.setQV(2, 10);
  cube.setQV(3, 25);
  EXPECT_TRUE(cube.CellHasLowQV(5));  // an N
  EXPECT_FALSE(cube.CellHasLowQV(2)); // no QVs in the sample
  // Quality values count once the sample says it has them; then 10 is low and 25 is not. An N
  // needs no value.
  cube.SetQVExist(true);
  EXPECT_TRUE(cube.CellHasLowQV(2));
  EXPECT_FALSE(cube.CellHasLowQV(3));
  cube.SetLastGoodBase(4);
  EXPECT_FALSE(cube.CellHasLowQV(5)); // trimmed
}

TEST_F(CubeObj, BackgroundRulesAreTakenInOrder) {
  Make("ACGTRCGTACGTACGTACGT");
  cube.SetGoodQVStart(3);
  cube.setBookmark(1, true); // bookmarked inside the trimmed end
  cube.setHasVect(2, true);  // vector inside the trimmed end
  cube.setMismatch(6, msMisSolved);
  cube.setMismatch(7, msMisUnsolved);
  cube.setBase(9, u'N');
  cube.ComputeColors();
  EXPECT_EQ(cube.getColorB(1), cube.ColorBookmarkB);
  EXPECT_EQ(cube.getColorT(1), cube.ColorBookmarkT());
  EXPECT_EQ(cube.getColorB(2), foundation::MixColors(cube.VectorColor, 0xC0C0C0, 90));
  EXPECT_EQ(cube.getColorB(5), 0xF793FFu); // R
  EXPECT_EQ(cube.getColorB(6), cube.ColorSolvedBkg());
  EXPECT_EQ(cube.getColorB(7), cube.ColorEErrorB);
  EXPECT_EQ(cube.getColorB(9), 0xC0D8E8u); // an untrimmed N
  EXPECT_EQ(cube.getColorB(10), cube.ColorBkg());
  EXPECT_EQ(cube.getColorT(13), cube.BaseColorA);
  EXPECT_EQ(cube.getColorT(9), cube.BaseColorN);
  EXPECT_EQ(cube.getColorT(5), 0x808080u);

  cube.IsReference = true;
  cube.ComputeColors();
  EXPECT_EQ(cube.getColorB(7), 0xE970E9u);
  EXPECT_EQ(cube.getColorB(10), 0xF9C0F9u);
  cube.IsReference = false;
  cube.IsContig = true;
  cube.ComputeColorB(10);
  EXPECT_EQ(cube.getColorB(10), cube.AutoContigColor());

  // Cell 1 is still bookmarked: rainbow mode takes over its background but leaves its bookmark
  // text colour, while the unmarked cell 3 gets the rainbow text colour.
  cube.SetRainbowBkg(true);
  cube.ComputeColors();
  EXPECT_EQ(cube.getColorB(1), cube.BaseColorA); // rainbow comes before the bookmark
  EXPECT_EQ(cube.getColorT(1), cube.ColorBookmarkT());
  EXPECT_EQ(cube.getColorT(3), cube.RainbowTextClr());
}

} // namespace
