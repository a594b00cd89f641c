/*
 * Checks the colour helpers on exact values: splitting and resolving colours, darkening, mixing,
 * hex text and gradients. Red sits in the lowest byte, so RGB(223, 88, 0) is 0x0058DF. System
 * colours go through a source shared by the whole program, which the fixture resets after each
 * test.
 */
#include "foundation/cGraphUtil.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

class GraphUtil : public ::testing::Test {
protected:
  // Without this reset, the source installed in one test would answer for clBtnFace in the next.
  void TearDown() override { SetSystemColorSource(nullptr); }
};

TEST_F(GraphUtil, SplitsRedFromTheLowByte) {
  std::uint8_t r, g, b;
  SplitColorRGB(0x5E0010, r, g, b);
  EXPECT_EQ(r, 0x10);
  EXPECT_EQ(g, 0x00);
  EXPECT_EQ(b, 0x5E);
  EXPECT_EQ(RGB(223, 88, 0), 0x0058DFu);
}

TEST_F(GraphUtil, SystemColoursResolveThroughTheInstalledSource) {
  EXPECT_EQ(ColorToRGB(clBtnFace), 0xF0F0F0u);
  EXPECT_EQ(ColorToRGB(clWindowText), 0x000000u);
  EXPECT_EQ(ColorToRGB(0x123456), 0x123456u);
  SetSystemColorSource([](int index) { return index == 15 ? TColor(0x102030) : clWhite; });
  EXPECT_EQ(ColorToRGB(clBtnFace), 0x102030u);
  EXPECT_EQ(DarkenColor(clBtnFace, 100), 0x102030u);
}

TEST_F(GraphUtil, DarkenScalesEachChannel) {
  EXPECT_EQ(DarkenColor(0x5E00FF, 100), 0x5E00FFu);
  EXPECT_EQ(DarkenColor(0x5E00FF, 0), clBlack);
  // 50 % of 255 is 127.5 and of 5 is 2.5: halves go to even.
  EXPECT_EQ(DarkenColor(RGB(255, 5, 100), 50), RGB(128, 2, 50));
  EXPECT_EQ(DarkenColor(clBtnFace, 100), 0xF0F0F0u);
}

TEST_F(GraphUtil, MixBlendsRawValuesChannelByChannel) {
  // The expected values fit weights that add up to 255 with a division by 256 that drops the
  // fraction: 100 * 255 / 256 is 99.6, giving 99. So neither end weight returns its colour
  // exactly.
  EXPECT_EQ(MixColors(RGB(200, 0, 255), RGB(100, 255, 0), 0), RGB(99, 254, 0));
  EXPECT_EQ(MixColors(RGB(200, 0, 255), RGB(100, 255, 0), 255), RGB(199, 0, 254));
  // A low-quality vector base.
  EXPECT_EQ(MixColors(clRed, clSilver, 90), RGB(213, 123, 123));
}

TEST_F(GraphUtil, HexTextRoundTrips) {
  EXPECT_EQ(ColorToHex(RGB(223, 88, 0)), "#DF5800");
  EXPECT_EQ(ColorToHex(clBtnFace), "#F0F0F0");
  TColor c = 7;
  EXPECT_TRUE(HexToColor("#df5800", c));
  EXPECT_EQ(c, RGB(223, 88, 0));
  for (const char* bad : {"", "DF5800", "#DF580", "#DF58000", "#DG5800"}) {
    c = 7;
    EXPECT_FALSE(HexToColor(bad, c)) << bad;
    // A rejected text must leave the caller's colour untouched.
    EXPECT_EQ(c, 7u);
  }
}

TEST_F(GraphUtil, GradientStepsEndExactlyOnBothColours) {
  const TColor from = 0xFFC4C8, to = 0xEEE8C8;
  EXPECT_EQ(GradientColorAt(from, to, 0, 46), from);
  EXPECT_EQ(GradientColorAt(from, to, 45, 46), to);
  // Halfway of 0..255 in three steps: 127.5 goes to the even 128.
  EXPECT_EQ(GradientColorAt(RGB(0, 0, 0), RGB(255, 10, 0), 1, 3), RGB(128, 5, 0));
  // A single step has no distance to divide by and gives the start colour.
  EXPECT_EQ(GradientColorAt(from, to, 0, 1), from);
  EXPECT_THROW(GradientColorAt(clBtnFace, to, 0, 2), std::out_of_range);
}

} // namespace
} // namespace foundation
