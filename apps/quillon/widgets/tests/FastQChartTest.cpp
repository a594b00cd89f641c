// The quality chart: extents and ticks, what each plot type paints, the errors it raises, the
// anti-aliased line and a golden picture of fixed data.
#include "apps/quillon/widgets/FastQChart.h"
#include "apps/quillon/widgets/tests/PixelCompare.h"
#include "foundation-legacy/Round51.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace quillon;

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

class ChartTest : public ::testing::Test {
protected:
  void SetUp() override { chart.resize(300, 160); }
  // The y of the Y axis tick whose value is Value (0 at the ground).
  int TickY(double Value) const {
    return int(legacy::round51((chart.YAxis.LengthDp - Value) * chart.YAxis.ScaleFactor)) +
           chart.LabelSpacing();
  }
  QRgb Pixel(int x, int y) const { return chart.Picture().pixel(x, y); }

  TFastQChart chart;
};

} // namespace

TEST_F(ChartTest, WithoutSeriesDrawsAxesOnlyAtTheDefaultExtents) {
  chart.DrawGraph();
  EXPECT_EQ(chart.XAxis.LengthDp, 100);
  EXPECT_EQ(chart.YAxis.LengthDp, 50);
  EXPECT_EQ(chart.Picture().size(), QSize(300, 160));
  const QRect g = chart.GraphRect();
  EXPECT_EQ(g.left(), 25 - 5);
  EXPECT_EQ(chart.Ground(), 160 - (12 + 5 + chart.TextHeight() + 2 * 6)); // the legend band
  // The axes are black, the graph area is otherwise background (guides aside).
  EXPECT_EQ(Pixel(g.left() + 40, chart.Ground()), kBlack);
  EXPECT_EQ(Pixel(g.left(), chart.Ground() - 30), kBlack);
  EXPECT_EQ(Pixel(g.left() + 41, chart.Ground() - 30), kWhite);
  EXPECT_TRUE(chart.LegendRect().isNull());
}

TEST_F(ChartTest, ExtentsFollowTheData) {
  TCurve* c = chart.CreateCurve();
  c->DataPoints = {1, 7, 3};
  chart.DrawGraph();
  EXPECT_EQ(chart.XAxis.LengthDp, 3); // round51(3 x 1.03)
  EXPECT_EQ(chart.YAxis.LengthDp, 7); // round51(7.21)
  EXPECT_EQ(chart.XAxis.LengthPx, chart.GraphRect().right() - chart.GraphRect().left());
  EXPECT_DOUBLE_EQ(chart.YAxis.ScaleFactor, double(chart.YAxis.LengthPx) / 7);

  c->DataPoints.assign(200, 0);
  c->DataPoints[10] = 100;
  chart.DrawGraph();
  EXPECT_EQ(chart.XAxis.LengthDp, 206);
  EXPECT_EQ(chart.YAxis.LengthDp, 103);
  EXPECT_EQ(chart.XAxis.FTickEvery, 4); // 206 div 50
  EXPECT_EQ(chart.YAxis.FTickEvery, 10);

  // The upper ends of whiskers and bars count for the Y extent.
  TCurve* w = chart.CreateCurve("w", Qt::black, {plWisker});
  w->DataPoints = {20};
  w->DataPoints2 = {150};
  chart.DrawGraph();
  EXPECT_EQ(chart.YAxis.LengthDp, 154);

  // A step asked for by the caller.
  chart.XAxis.TickEvery = 20;
  chart.YAxis.TickEvery = 15;
  chart.DrawGraph();
  EXPECT_EQ(chart.XAxis.FTickEvery, 20);
  EXPECT_EQ(chart.YAxis.FTickEvery, 15);

  // A step finer than the automatic one is not taken: read counts in the millions with a
  // step of 10 would draw a tick and a label for every 10 reads.
  c->DataPoints[10] = 5000000;
  chart.YAxis.TickEvery = 10;
  chart.DrawGraph();
  EXPECT_EQ(chart.YAxis.FTickEvery, chart.YAxis.LengthDp / 10);
  chart.XAxis.TickEvery = 1;
  chart.DrawGraph();
  EXPECT_EQ(chart.XAxis.FTickEvery, 4);

  // A step that would leave only the 0 labelled is not taken either: small files keep a scale.
  c->DataPoints[10] = 3;
  chart.YAxis.TickEvery = 20;
  chart.DrawGraph();
  EXPECT_EQ(chart.YAxis.LengthDp, 154); // the whisker's 150
  EXPECT_EQ(chart.YAxis.FTickEvery, 20);
  w->DataPoints2 = {2};
  w->DataPoints = {1};
  chart.DrawGraph();
  EXPECT_EQ(chart.YAxis.FTickEvery, 1);

  chart.SetScaleDownYAxis(false);
  chart.YAxis.LengthDp = 400;
  chart.DrawGraph();
  EXPECT_EQ(chart.YAxis.LengthDp, 400);
}

TEST_F(ChartTest, AYExtentOfSevenTicksEveryUnit) {
  chart.SetDrawLegend(false);
  chart.YAxis.ShowTickValues = false; // no texts beside the ticks
  chart.CreateCurve()->DataPoints = {1, 7, 3};
  chart.DrawGraph();
  ASSERT_EQ(chart.YAxis.LengthDp, 7);
  EXPECT_EQ(chart.YAxis.FTickEvery, 1);
  const int left = chart.GraphRect().left();
  int ticks = 0;
  for (int y = 0; y < chart.Picture().height(); ++y)
    if (Pixel(left - 3, y) == kBlack) ++ticks;
  EXPECT_EQ(ticks, 7); // values 0 to 6
  for (int value = 0; value < 7; ++value)
    EXPECT_EQ(Pixel(left - 3, TickY(value)), kBlack) << value;
}

TEST_F(ChartTest, XTicksReachTheGraphsRightEdge) {
  chart.SetDrawLegend(false);
  chart.XAxis.ShowTickValues = false;
  chart.YAxis.PixSize = 52;
  chart.CreateCurve()->DataPoints.assign(40, 1);
  chart.DrawGraph();
  const double scale = chart.XAxis.ScaleFactor;
  // 41 slots (round51(40 x 1.03)): the tick of the last point lies in the last 47 pixels.
  const int last = int(legacy::round51(39 * scale + scale / 2)) + chart.GraphRect().left();
  ASSERT_GE(last, chart.XAxis.LengthPx);
  EXPECT_EQ(Pixel(last, chart.Ground() + 2), kBlack);
}

TEST_F(ChartTest, DotsSkipZeroAndNegativeValues) {
  chart.SetDrawLegend(false);
  chart.SetVerticalGuides(false);
  TCurve* c = chart.CreateCurve("dots", Qt::blue, {plDots});
  c->DataPoints = {0, 5, 0, 3, -2};
  chart.DrawGraph();
  const double scale = chart.XAxis.ScaleFactor;
  auto dotX = [&](int i) {
    return int(legacy::round51(chart.GraphRect().left() + scale / 2 + i * scale));
  };
  auto dotY = [&](int64_t v) {
    return chart.Ground() - int(legacy::round51(double(v) * chart.YAxis.ScaleFactor));
  };
  // Above the ground line, nothing is painted for 0 and -2.
  for (int i : {0, 2, 4})
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = 1; dy <= 2; ++dy)
        EXPECT_EQ(Pixel(dotX(i) + dx, chart.Ground() - dy), kWhite) << i;
  // The drawn dots: filled, outlined in the series colour.
  EXPECT_EQ(Pixel(dotX(1), dotY(5)), qRgb(255, 255, 153));
  EXPECT_EQ(Pixel(dotX(1) - 2, dotY(5) - 2), qRgb(0, 0, 255));
  EXPECT_EQ(Pixel(dotX(3), dotY(3)), qRgb(255, 255, 153));
}

TEST_F(ChartTest, ABarOfEqualValuesIsOnePixelHigh) {
  chart.SetDrawLegend(false);
  chart.SetVerticalGuides(false);
  TCurve* c = chart.CreateCurve("bar", Qt::red, {plBar});
  c->ClrFillWisk = QColor(0, 200, 0);
  c->DataPoints = {10, 4};
  c->DataPoints2 = {10, 8};
  chart.DrawGraph();
  const double scale = chart.XAxis.ScaleFactor;
  ASSERT_GT(scale, 9); // outlined bars
  const int x0 = int(legacy::round51(chart.GraphRect().left() + scale / 2));
  int rows = 0;
  for (int y = 0; y < chart.Ground(); ++y)
    if (Pixel(x0, y) != kWhite) ++rows;
  EXPECT_EQ(rows, 1);
  // The second bar spans its two values, filled, with an outline.
  const int x1 = int(legacy::round51(chart.GraphRect().left() + scale / 2 + scale));
  const int y4 = chart.Ground() - int(legacy::round51(4 * chart.YAxis.ScaleFactor));
  const int y8 = chart.Ground() - int(legacy::round51(8 * chart.YAxis.ScaleFactor));
  EXPECT_EQ(Pixel(x1, (y4 + y8) / 2), qRgb(0, 200, 0));
  EXPECT_EQ(Pixel(int(legacy::round51(chart.GraphRect().left() + scale)), (y4 + y8) / 2),
            qRgb(255, 0, 0));
}

TEST_F(ChartTest, BarAndEmptySeriesErrors) {
  TCurve* c = chart.CreateCurve("bar", Qt::red, {plBar});
  c->DataPoints = {1, 2};
  EXPECT_EQ(testing_support::MessageOf([&] { chart.DrawGraph(); }),
            "The graph is set to \"plBar\" but the second data point matrix is empty!");
  c->DataPoints2 = {2, 3};
  chart.SetShiftHalfTick(false);
  EXPECT_EQ(testing_support::MessageOf([&] { chart.DrawGraph(); }),
            "The graph is set to \"plBar\" but ShiftHalfTick is set to false!");
  chart.SetShiftHalfTick(true);
  EXPECT_NO_THROW(chart.DrawGraph());

  // A series without points: drawn as nothing, unless the assertion is asked for.
  chart.CreateCurve();
  EXPECT_NO_THROW(chart.DrawGraph());
  chart.SetEmptyCurveAssertion(true);
  EXPECT_THROW(chart.DrawGraph(), platform::EAssertionFailed);
  EXPECT_EQ(testing_support::MessageOf([&] { chart.DrawGraph(); }), "Empty data point for curve 2");
}

TEST_F(ChartTest, CurvesAreCreatedWithTheirDefaultsAndClearedWithTheChart) {
  TCurve* c = chart.CreateCurve();
  EXPECT_EQ(c->Legend, "Legend");
  EXPECT_EQ(c->Color, QColor(Qt::black));
  EXPECT_EQ(c->ClrFillWisk, QColor(255, 255, 153));
  EXPECT_EQ(c->PlotType, TPlotTypes{plConnLines});
  TCurve* d = chart.CreateCurve("after", QColor(0, 95, 0), {plDots, plConnLines});
  EXPECT_TRUE(d->PlotType.Has(plDots) && d->PlotType.Has(plConnLines));
  EXPECT_FALSE(d->PlotType.Has(plBar));
  EXPECT_EQ(chart.CurveCount(), 2);
  EXPECT_EQ(&chart.Curve(1), d);
  chart.Clear();
  EXPECT_EQ(chart.CurveCount(), 0);
  EXPECT_EQ(chart.Picture().size(), QSize(300, 160));
}

TEST_F(ChartTest, TheLegendBandMovesTheGroundUp) {
  chart.CreateCurve("Before processing", Qt::black, {plConnLines})->DataPoints = {1, 2, 3};
  chart.DrawGraph();
  EXPECT_EQ(chart.Ground(), 160 - (12 + 5 + chart.TextHeight() + 2 * 6));
  const QRect legend = chart.LegendRect();
  EXPECT_EQ(legend.bottom(), 159);
  EXPECT_GT(legend.width(), 0);
  chart.SetLegendInside(true);
  chart.DrawGraph();
  EXPECT_EQ(chart.Ground(), 160 - (12 + 5 + 15));
  EXPECT_EQ(chart.LegendRect().topLeft(), QPoint(chart.GraphRect().left() + 20, 20));
}

TEST_F(ChartTest, ResizingRedrawsASeriesWithData) {
  chart.show();
  chart.CreateCurve()->DataPoints = {3, 1, 2};
  chart.DrawGraph();
  chart.resize(200, 120);
  QApplication::processEvents();
  EXPECT_EQ(chart.Picture().size(), QSize(200, 120));
}

TEST(WuLine, BlendsTheTwoPixelsAroundTheLine) {
  QImage image(12, 12, QImage::Format_RGB32);
  image.fill(Qt::white);
  DrawWuLine(image, Qt::black, 2, 5, 9, 5); // on a pixel row: full weight
  for (int x = 3; x < 9; ++x)
    EXPECT_EQ(image.pixel(x, 5), qRgb(0, 0, 0)) << x;
  EXPECT_EQ(image.pixel(5, 4), qRgb(255, 255, 255));

  image.fill(Qt::white);
  DrawWuLine(image, Qt::black, 2, 5.5, 9, 5.5); // between two rows: half each
  for (int x = 3; x < 9; ++x) {
    EXPECT_EQ(qRed(image.pixel(x, 5)), 128) << x;
    EXPECT_EQ(qRed(image.pixel(x, 6)), 128) << x;
  }

  // Steep lines swap the axes; the ends are ordered, so both directions paint the same.
  QImage a(12, 12, QImage::Format_RGB32), b(12, 12, QImage::Format_RGB32);
  a.fill(Qt::white);
  b.fill(Qt::white);
  DrawWuLine(a, Qt::blue, 3.2, 1, 6.7, 10);
  DrawWuLine(b, Qt::blue, 6.7, 10, 3.2, 1);
  EXPECT_EQ(a, b);
  // Points outside the picture are left out.
  EXPECT_NO_THROW(DrawWuLine(a, Qt::red, -20, -3, 30, 40));
  // A line far outside costs no more than the picture: the clipped part is not walked.
  QImage c = b;
  DrawWuLine(c, Qt::blue, -2e9, 5, 2e9, 5);
  EXPECT_EQ(c.pixel(6, 5), qRgb(0, 0, 255));
}

TEST(ChartSnapshot, CopiesAControlAndRefusesNone) {
  TFastQChart chart;
  chart.resize(120, 90);
  chart.CreateCurve()->DataPoints = {1, 4, 2};
  chart.DrawGraph();
  const QImage copy = ControlToBitmap(&chart);
  EXPECT_EQ(copy.size(), QSize(120, 90));
  EXPECT_EQ(copy.convertToFormat(QImage::Format_RGB32), chart.Picture());
  QImage fromPng;
  ASSERT_TRUE(fromPng.loadFromData(ControlToPng(&chart), "PNG"));
  EXPECT_EQ(fromPng.size(), QSize(120, 90));
  EXPECT_EQ(testing_support::MessageOf([] { ControlToBitmap(nullptr); }),
            "Cannot copy control image. Control is NIL!");
}

// Fixed data of every plot type but the value labels, without texts, so that the picture does
// not depend on the fonts.
TEST(ChartGolden, FixedDataDrawsTheStoredPicture) {
  TFastQChart chart;
  chart.resize(240, 140);
  chart.SetDrawLegend(false);
  chart.XAxis.ShowTickValues = false;
  chart.YAxis.ShowTickValues = false;
  chart.SetZebra(true);
  TCurve* whiskers = chart.CreateCurve("10-90%", Qt::black, {plWisker});
  TCurve* bars = chart.CreateCurve("25-75%", QColor(221, 221, 0), {plBar});
  TCurve* mean = chart.CreateCurve("mean", QColor(0, 0, 255), {plConnLines});
  TCurve* median = chart.CreateCurve("median", QColor(255, 0, 0), {plHorizLine});
  TCurve* dots = chart.CreateCurve("after", QColor(0, 95, 0), {plDots, plConnLines});
  for (int i = 0; i < 12; ++i) {
    whiskers->DataPoints.push_back(10 + i % 3);
    whiskers->DataPoints2.push_back(34 - i);
    bars->DataPoints.push_back(16 + i % 2);
    bars->DataPoints2.push_back(28 - i / 2);
    mean->DataPoints.push_back(20 + (i * 7) % 5);
    median->DataPoints.push_back(21 + i % 4);
    dots->DataPoints.push_back(i % 4 == 0 ? 0 : 5 + i);
  }
  chart.DrawGraph();

  const std::filesystem::path golden =
      std::filesystem::path(QUARN_SOURCE_DIR) / "apps/quillon/widgets/tests/golden/chart.png";
  if (std::getenv("QUARN_UPDATE_GOLDEN")) {
    ASSERT_TRUE(chart.SaveAsPng(golden));
    GTEST_SKIP() << "golden picture written: " << golden;
  }
  const QImage expected(QString::fromStdString(golden.string()));
  ASSERT_FALSE(expected.isNull()) << golden;
  // Pixels in the plain colours of the chart are exact; blended ones may differ by rounding.
  const std::vector<QRgb> solid = {kWhite,
                                   kBlack,
                                   qRgb(237, 237, 237),
                                   qRgb(242, 242, 243),
                                   qRgb(255, 255, 153),
                                   qRgb(221, 221, 0),
                                   qRgb(0, 0, 255),
                                   qRgb(255, 0, 0),
                                   qRgb(0, 95, 0)};
  EXPECT_EQ(quillon_test::DifferingPixels(chart.Picture(), expected, solid, 2), "");

  // The PNG written by the chart holds the same picture.
  const auto file = testing_support::TestHome() / "chart.png";
  ASSERT_TRUE(chart.SaveAsPng(file));
  EXPECT_EQ(QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32),
            chart.Picture());
}
