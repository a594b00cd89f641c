// The quality charts with statistics shaped like a real run's, for people to look at.
#include "apps/quillon/widgets/FastQChart.h"
#include "platform/testing/Screens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace quillon;

namespace {

// Draws made-up run statistics as charts and saves each as a 560 by 220 picture. The tests that
// build their own curves set the axes with WorkbenchAxes, fill the points in a loop and end in
// this helper; the demonstration takes its data from FakeData and saves itself. A test passes once
// a picture is saved, so the look is left to the eye.
void Shoot(TFastQChart& chart, const char* name) {
  chart.resize(560, 220);
  chart.DrawGraph();
  EXPECT_FALSE(testing_support::SaveScreen(chart, name, 560, 220).isEmpty());
}

void WorkbenchAxes(TFastQChart& chart, const char* name, int offset) {
  chart.XAxis.Name = name;
  // The offset is 0 where the first point stands for quality 0, and 1 where positions or
  // duplicates count from 1.
  chart.XAxis.Offset = offset;
  chart.YAxis.PixSize = 52;
}

} // namespace

TEST(ChartScreens, PerSequenceQuality) {
  TFastQChart chart;
  WorkbenchAxes(chart, "Average read quality", 0);
  chart.SetDrawLegend(false);
  TCurve* before = chart.CreateCurve("", QColor(160, 160, 160), {plDots, plConnLines});
  TCurve* after = chart.CreateCurve("", QColor(0, 95, 0), {plDots, plConnLines});
  for (int q = 0; q <= 41; ++q) {
    // The bell peaks at quality 34, where before gets 12000 + 40 * 7 = 12280 and after gets 11500.
    // The linear term gives before its low tail: 1560 at quality 2.
    const double peak = std::exp(-std::pow((q - 34) / 4.0, 2));
    before->DataPoints.push_back(q < 2 ? 0 : int64_t(12000 * peak + 40 * (41 - q)));
    after->DataPoints.push_back(q < 20 ? 0 : int64_t(11500 * peak));
  }
  Shoot(chart, "quillon_chart_per_sequence_quality");
}

TEST(ChartScreens, PerBaseQuality) {
  TFastQChart chart;
  WorkbenchAxes(chart, "Base position", 1);
  chart.SetDrawLegend(false);
  TCurve* w = chart.CreateCurve("10-90%", Qt::black, {plWisker});
  TCurve* b = chart.CreateCurve("25-75%", QColor(221, 221, 0), {plBar});
  TCurve* mean = chart.CreateCurve("mean", QColor(0, 0, 255), {plConnLines});
  TCurve* median = chart.CreateCurve("median_qual", QColor(255, 0, 0), {plHorizLine});
  for (int i = 0; i < 75; ++i) {
    // Drop grows by one every six positions, from 0 to 12. At i = 74 the whisker spans 12 to 37
    // and the bar 19 to 34, with the mean at 23 and the median at 30, so the curves stay nested.
    const int drop = i / 6;
    w->DataPoints.push_back(std::max(2, 24 - drop));
    w->DataPoints2.push_back(40 - drop / 4);
    b->DataPoints.push_back(std::max(10, 31 - drop));
    b->DataPoints2.push_back(38 - drop / 3);
    mean->DataPoints.push_back(35 - drop);
    median->DataPoints.push_back(36 - drop / 2);
  }
  Shoot(chart, "quillon_chart_per_base_quality");
}

TEST(ChartScreens, PerBaseContentWithLegend) {
  TFastQChart chart;
  WorkbenchAxes(chart, "Base position", 1);
  const struct {
    const char* name;
    QColor colour;
    int level;
  } bases[] = {{"A", QColor(0, 128, 0), 29},
               {"C", QColor(0, 0, 255), 21},
               {"G", Qt::black, 20},
               {"T", QColor(255, 0, 0), 27},
               {"N", QColor(128, 128, 128), 1}};
  for (const auto& base : bases) {
    TCurve* c = chart.CreateCurve(base.name, base.colour, {plConnLines});
    // The first ten positions wobble by -3 to 3 around the level. For N at i = 0 the sum is 1 - 3
    // = -2, which becomes 0.
    for (int i = 0; i < 60; ++i)
      // Percentages: never below 0.
      c->DataPoints.push_back(std::max(0, base.level + (i < 10 ? (i * base.level) % 7 - 3 : 0)));
  }
  Shoot(chart, "quillon_chart_per_base_content");
}

TEST(ChartScreens, DuplicationLevelsWithLabels) {
  TFastQChart chart;
  WorkbenchAxes(chart, "No of duplicates", 1);
  chart.SetDrawLegend(false);
  chart.XAxis.ShowTickValues = false;
  // These 25 labels and the ten below make 35, one for each point pushed into a curve.
  for (int i = 1; i <= 25; ++i)
    chart.XAxis.Labels.push_back(std::to_string(i));
  for (const char* l : {">25", ">100", ">200", ">300", ">400", ">500", ">1K", ">2K", ">3K", ">10K"})
    chart.XAxis.Labels.push_back(l);
  TCurve* before = chart.CreateCurve("", QColor(128, 128, 128), {plDots, plConnLines});
  TCurve* after = chart.CreateCurve("", QColor(0, 128, 0), {plDots, plConnLines});
  for (int i = 0; i < 35; ++i) {
    before->DataPoints.push_back(i == 0 ? 82 : std::max(0, 12 - i));
    after->DataPoints.push_back(i == 0 ? 90 : std::max(0, 8 - i));
  }
  Shoot(chart, "quillon_chart_duplication_levels");
}

TEST(ChartScreens, Demonstration) {
  TFastQChart chart;
  chart.resize(560, 220);
  chart.SetLegendInside(true);
  chart.FakeData();
  EXPECT_FALSE(
      testing_support::SaveScreen(chart, "quillon_chart_demonstration", 560, 220).isEmpty());
}
