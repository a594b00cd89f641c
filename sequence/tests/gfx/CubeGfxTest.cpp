#include "sequence/gfx/CubeGfx.h"
#include "sequence/gfx/CubeImporterGfx.h"

#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace sequence;

class CubeGfx : public ::testing::Test {
protected:
  foundation::TRamLog log;
  TCubeObj cube{&log};

  // 20 bases with synthetic traces: QV 10 for the first and last base, 30 between.
  void MakeRead() {
    cube.BuildFromScratch("ACGTACGTACGTACGTACGT", "/d/read.fasta", "> read");
    cube.FakeChroma(1000, false);
  }
};

TEST_F(CubeGfx, QVGraphShowsTrimmedEndsAndTheCurve) {
  try {
    BuildQVGraph(cube, 10, 10);
    FAIL() << "no exception";
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "TCubeObjEx.BuildQVGraph - Object has no chroma");
  }
  MakeRead();
  cube.SetGoodQVStart(5);
  cube.SetLastGoodBase(15);
  const QImage image = BuildQVGraph(cube, 40, 100); // half a base per pixel
  ASSERT_EQ(image.size(), QSize(40, 100));
  const QColor silver(0xC0, 0xC0, 0xC0), navy(0, 0, 0x80), back(0xD0, 0xFF, 0xD0);
  EXPECT_EQ(image.pixelColor(5, 10), silver);  // bases before 5: x 0..10
  EXPECT_EQ(image.pixelColor(35, 10), silver); // bases after 15: x 30..40
  EXPECT_EQ(image.pixelColor(20, 10), back);
  EXPECT_EQ(image.pixelColor(20, 70), navy); // x 20 is base 11, QV 30
  EXPECT_EQ(image.pixelColor(20, 69), back);
}

TEST_F(CubeGfx, DebugPicturesOfTheTraces) {
  MakeRead();
  const QImage image = DebugToBmp(cube, true, 10, 2);
  ASSERT_EQ(image.size(), QSize(2 * cube.NoOfSamples() + 20, 300));
  // The summit of base 1 (an A) at point 12: x 10 + 11 x 2, height 841 / 10 over line 286.
  const int h = int(std::nearbyint(1000 * std::sin(1.0)));
  EXPECT_EQ(image.pixelColor(32, 286 - h / 10), QColor(0, 0x64, 0));
  EXPECT_THROW(DebugToBmp(cube, false, 0, 1), platform::EAssertionFailed);

  const auto home = testing_support::TestHome();
  DebugToBmpSave(cube, (home / "dbg.bmp").string(), false, 1, 1);
  EXPECT_EQ(testing_support::ReadFileBytes(home / "dbg.bmp").substr(0, 2), "BM");
  SaveChromaAsBmp(cube, (home / "chroma.bmp").string());
  QImage chroma((home / "chroma.bmp").c_str());
  EXPECT_EQ(chroma.size(), QSize(cube.NoOfSamples(), 300));
  EXPECT_EQ(ChromaBitmap(cube).pixelColor(11, 230 - h / 30), QColor(0, 0x80, 0)); // A, green
}

} // namespace
