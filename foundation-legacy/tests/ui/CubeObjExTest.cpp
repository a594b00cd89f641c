/*
 * Checks the state a cube starts with and returns to on Clear, and the picture it draws of its
 * base qualities. The dates come from the platform clock, so the clock is pinned to make them
 * exact. The graph is checked pixel by pixel on a made-up read with known qualities and trim
 * points.
 */
#include "foundation-legacy/ui/CubeObjEx.h"

#include "platform/Clock.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/TraceFixture.h"

#include <gtest/gtest.h>

#include <string>

using legacy::TCubeObjEx;
using testing_support::MessageOf;

namespace {

// The lowest byte is red, the reverse of QRgb's order: 0x800000 is blue 128, not red.
QRgb Rgb(uint32_t color) { // 0x00BBGGRR
  return qRgb(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

} // namespace

TEST(CubeObjEx, InitialValuesAndClear) {
  const auto pinned = platform::FromDateTime(45000.5);
  // Pinned before the cube is built, because the constructor already takes the time. The later pin
  // shows that Clear takes it afresh.
  platform::PinClock(pinned);
  foundation::TRamLog log;
  TCubeObjEx cube(&log);
  EXPECT_DOUBLE_EQ(cube.DateAdd, 45000.5);
  EXPECT_DOUBLE_EQ(cube.DateModify, 45000.5);
  EXPECT_EQ(cube.QVGraph.size(), QSize(1, 1));
  cube.CommentEx = "checked by hand";
  cube.Checked = cube.Disabled = true;
  platform::PinClock(platform::FromDateTime(45001.25));
  cube.Clear();
  platform::UnpinClock();
  EXPECT_EQ(cube.CommentEx, "");
  EXPECT_FALSE(cube.Checked);
  EXPECT_FALSE(cube.Disabled);
  EXPECT_DOUBLE_EQ(cube.DateAdd, 45001.25);
}

TEST(CubeObjEx, QualityGraph) {
  foundation::TRamLog log;
  auto cube = trace_testing::MakeRead<TCubeObjEx>(log, std::string(100, 'A'));
  // Cells count from 1. With 100 bases on 100 pixels, base n belongs to x = n - 1.
  for (int i = 1; i <= 100; ++i)
    cube->SetCellQV(i, i <= 50 ? 50 : 100);
  cube->SetGoodQVStart(11);
  cube->SetLastGoodBase(90);
  cube->BuildQVGraph(100, 50);
  const QImage& g = cube->QVGraph;
  ASSERT_EQ(g.size(), QSize(100, 50));
  EXPECT_EQ(g.pixel(5, 40), Rgb(0xC0C0C0));  // trimmed start
  EXPECT_EQ(g.pixel(95, 40), Rgb(0xC0C0C0)); // trimmed end
  // The silver ends as far as the good range's first and last bases, no further.
  EXPECT_EQ(g.pixel(10, 40), Rgb(0xC0C0C0));
  EXPECT_EQ(g.pixel(11, 40), Rgb(0xD0FFD0));
  EXPECT_EQ(g.pixel(89, 40), Rgb(0xD0FFD0));
  EXPECT_EQ(g.pixel(90, 40), Rgb(0xC0C0C0));
  // The curve is a line and not a filled bar: here it runs at y 25, and y 40 below it still shows
  // the background.
  EXPECT_EQ(g.pixel(30, 40), Rgb(0xD0FFD0));
  // Quality 50 half way down, quality 100 at the top.
  EXPECT_EQ(g.pixel(30, 25), Rgb(0x800000));
  EXPECT_EQ(g.pixel(70, 0), Rgb(0x800000));
  EXPECT_EQ(g.pixel(70, 25), Rgb(0xD0FFD0));

  TCubeObjEx plain(&log);
  EXPECT_EQ(MessageOf([&] { plain.BuildQVGraph(100, 50); }),
            "TCubeObjEx.BuildQVGraph - Object has no chroma");
}
