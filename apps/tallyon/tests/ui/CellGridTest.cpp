#include "apps/tallyon/ui/CellGrid.h"
#include "apps/tallyon/ui/DesktopGrid.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

using namespace tallyon;

namespace {

QImage Render(QWidget& w) {
  QImage image(w.size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  w.render(&image);
  return image;
}

bool IsGrid(const QImage& image, int x, int y) { return image.pixelColor(x, y) == kGridColor; }

// The columns of row y drawn in the grid colour.
std::vector<int> GridColumns(const QImage& image, int y) {
  std::vector<int> columns;
  for (int x = 0; x < image.width(); ++x)
    if (IsGrid(image, x, y)) columns.push_back(x);
  return columns;
}

} // namespace

TEST(CellGrid, StartsAtFortyByFortyWithOnePixelLines) {
  TCellGrid grid;
  EXPECT_EQ(grid.DistanceX(), 40);
  EXPECT_EQ(grid.DistanceY(), 40);
  EXPECT_EQ(grid.LineWidth(), 1);
}

TEST(CellGrid, TwoHundredSquareGridHasItsLinesAtOneFortyOneAndEightyOne) {
  TCellGrid grid;
  grid.resize(200, 200);
  const QImage image = Render(grid);
  EXPECT_EQ(kGridColor, QColor(204, 34, 170));
  // Row 20 lies between horizontal lines: only the vertical lines are drawn there.
  EXPECT_EQ(GridColumns(image, 20), (std::vector<int>{1, 41, 81, 121, 161}));
  // Rows 1, 41, 81 are horizontal lines across the whole width.
  for (const int y : {1, 41, 81})
    EXPECT_EQ(GridColumns(image, y).size(), 200u) << y;
  EXPECT_FALSE(IsGrid(image, 20, 0));
  EXPECT_FALSE(IsGrid(image, 20, 2));
  // Elsewhere the window's transparent colour.
  EXPECT_EQ(image.pixelColor(20, 20), kTransparentColor);
}

TEST(CellGrid, SettersRepaintWithNewDistancesAndWidthsAndRefuseCellsBelowTwo) {
  TCellGrid grid;
  grid.resize(60, 60);
  int changed = 0;
  QObject::connect(&grid, &TCellGrid::Changed, [&] { ++changed; });
  grid.SetDistanceX(10);
  grid.SetDistanceX(10); // no change, no signal
  grid.SetDistanceY(0);
  EXPECT_EQ(grid.DistanceY(), 2);
  grid.SetDistanceY(40);
  grid.SetLineWidth(3);
  grid.SetLineWidth(0);
  EXPECT_EQ(grid.LineWidth(), 1);
  grid.SetLineWidth(3);
  EXPECT_EQ(changed, 6);
  // Three-pixel lines centred on 1, 11, 21, ... (the first one cut at the left edge).
  const std::vector<int> row = GridColumns(Render(grid), 20);
  EXPECT_EQ(
      row, (std::vector<int>{0, 1, 2, 10, 11, 12, 20, 21, 22, 30, 31, 32, 40, 41, 42, 50, 51, 52}));
}

TEST(CellGrid, LinesRegionIsWhatThePaintingCovers) {
  TCellGrid grid;
  grid.resize(130, 95);
  grid.SetDistanceX(25);
  grid.SetDistanceY(30);
  grid.SetLineWidth(2);
  const QImage image = Render(grid);
  const QRegion lines = grid.LinesRegion();
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      ASSERT_EQ(IsGrid(image, x, y), lines.contains(QPoint(x, y))) << x << "," << y;
}

TEST(CellGrid, FineGridRegionIsBuiltQuicklyOverAWholeScreen) {
  // Cells of 2 over a large screen: half a million rectangles, built band by band.
  const QRegion region = GridLinesRegion(1920, 1080, 2, 2, 1);
  EXPECT_TRUE(region.contains(QPoint(1, 0)));
  EXPECT_TRUE(region.contains(QPoint(1919, 1079)));
  EXPECT_FALSE(region.contains(QPoint(0, 0)));
  EXPECT_FALSE(region.contains(QPoint(1918, 1078)));
}

TEST(DesktopGrid, PaintsOnePixelLinesOverTheAreaAndLetsEveryClickThrough) {
  TDesktopGrid overlay;
  overlay.PaintOver(QRect(0, 0, 300, 200), 50, 60);
  EXPECT_TRUE(overlay.isVisible());
  EXPECT_TRUE(overlay.windowFlags().testFlag(Qt::WindowTransparentForInput));
  EXPECT_TRUE(overlay.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  EXPECT_EQ(overlay.geometry(), QRect(0, 0, 300, 200));
  QImage image(overlay.size(), QImage::Format_ARGB32);
  image.fill(Qt::black);
  overlay.render(&image, {}, {}, QWidget::DrawChildren);
  EXPECT_EQ(GridColumns(image, 30), (std::vector<int>{1, 51, 101, 151, 201, 251}));
  // Only the lines are part of the window.
  EXPECT_TRUE(overlay.mask().contains(QPoint(51, 30)));
  EXPECT_FALSE(overlay.mask().contains(QPoint(52, 30)));
  EXPECT_FALSE(overlay.mask().contains(QPoint(50, 30)));
  EXPECT_TRUE(overlay.mask().contains(QPoint(30, 61)));
  EXPECT_FALSE(overlay.mask().contains(QPoint(30, 62)));
  overlay.Clear();
  EXPECT_FALSE(overlay.isVisible());
}
