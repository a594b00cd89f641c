/*
 * Draws lines, spans, pixels, stretched images and text through TChromaCanvas on small white
 * images and reads single pixels back. The canvas works directly on the image it is given, so each
 * result can be checked there at once. One test measures how a slanted line is blended; the other
 * draws across the edges.
 */
#include "apps/dnawelto/ui/ChromaCanvas.h"

#include <gtest/gtest.h>

#include <functional>

namespace dnawelto {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlue = 0xFF0000FF;

QImage WhiteImage(int w, int h) {
  QImage image(w, h, QImage::Format_ARGB32);
  image.fill(kWhite);
  return image;
}

TEST(ChromaCanvas, LinesLightTheirEndsAndShareTheRowsBetween) {
  QImage image = WhiteImage(20, 20);
  TChromaCanvas canvas(image);
  // One column across, eight rows down: each row is shared between columns 5 and 6.
  canvas.LineAA(5, 2, 6, 10, kBlue);
  EXPECT_EQ(image.pixel(5, 2), kBlue);
  EXPECT_EQ(image.pixel(6, 10), kBlue);
  for (int y = 3; y < 10; ++y) {
    // On white, blue takes away red, so 255 minus red is the line's share of a pixel. The two
    // shares of a row must add up to 255, give or take 4 for rounding.
    const int left = 255 - qRed(image.pixel(5, y)), right = 255 - qRed(image.pixel(6, y));
    EXPECT_NEAR(left + right, 255, 4) << y;
    EXPECT_GT(left, 0);
    EXPECT_GT(right, 0);
  }
  EXPECT_EQ(image.pixel(5, 1), kWhite);
  EXPECT_EQ(image.pixel(4, 5), kWhite);
  EXPECT_EQ(image.pixel(7, 5), kWhite);
}

TEST(ChromaCanvas, EverythingIsClippedToTheImage) {
  QImage bar(1, 4, QImage::Format_ARGB32);
  bar.fill(kBlue);
  struct Case {
    const char* What;
    std::function<void(TChromaCanvas&)> Draw;
    // A pixel that must be blue after drawing. A negative x means that no pixel is checked.
    QPoint Lit;
  };
  const Case cases[] = {
      {"steep line", [](TChromaCanvas& c) { c.LineAA(3, -100000, 3, 100000, kBlue); }, {3, 9}},
      {"shallow line", [](TChromaCanvas& c) { c.LineAA(-50, 4, 50, 4, kBlue); }, {0, 4}},
      {"span", [](TChromaCanvas& c) { c.FillSpan(-10, -10, 2, 1, kBlue); }, {0, 0}},
      {"pixels",
       [](TChromaCanvas& c) {
         c.SetPixel(10, 0, kBlue);
         c.SetPixel(-1, 0, kBlue);
         c.SetPixel(9, 9, kBlue);
       },
       {9, 9}},
      {"stretch", [&](TChromaCanvas& c) { c.StretchDraw(QRect(8, -3, 7, 20), bar); }, {9, 0}},
      {"text",
       [](TChromaCanvas& c) { c.Text(-4, 5, QStringLiteral("WWWWWWW"), QFont(), kBlue); },
       {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.What);
    QImage image = WhiteImage(10, 10);
    TChromaCanvas canvas(image);
    c.Draw(canvas);
    if (c.Lit.x() >= 0) {
      EXPECT_EQ(image.pixel(c.Lit), kBlue);
    }
  }
  // A target of no size draws nothing.
  QImage image = WhiteImage(10, 10);
  TChromaCanvas canvas(image);
  // These corners give a height of 1 - 3 + 1 = -1.
  canvas.StretchDraw(QRect(QPoint(4, 3), QPoint(4, 1)), bar);
  EXPECT_EQ(image.pixel(4, 2), kWhite);
}

} // namespace
} // namespace dnawelto
