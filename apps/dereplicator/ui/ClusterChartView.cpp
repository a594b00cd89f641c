/*
 * Draws the cluster viewer's charts by turning setups that know nothing of the chart control into
 * its curves. Callers hold a plain QWidget, which is cast back and checked on every call. A chart
 * is created once and can then be redrawn, since drawing clears the old curves first.
 */
#include "apps/dereplicator/ui/ClusterChartView.h"

#include "apps/quillon/widgets/FastQChart.h"

#include "platform/Assert.h"

namespace dereplicator {
namespace {

// The cast gives null for a null pointer as well as for another widget type; both fail the
// assertion.
quillon::TFastQChart* AsChart(QWidget* Chart) {
  auto* chart = qobject_cast<quillon::TFastQChart*>(Chart);
  platform::Assert(chart != nullptr, "Not a chart!");
  return chart;
}

// The lowest byte is red: 0x0000FF gives red and 0xFF0000 blue. The top byte is ignored.
QColor ColorOf(uint32_t Bgr) {
  return QColor(static_cast<int>(Bgr & 0xFF), static_cast<int>((Bgr >> 8) & 0xFF),
                static_cast<int>((Bgr >> 16) & 0xFF));
}

// ConnLines leaves the switch for the final return, which also serves values outside the enum.
quillon::TPlotType PlotOf(TChartPlot Plot) {
  switch (Plot) {
  case TChartPlot::Bar:
    return quillon::plBar;
  case TChartPlot::Whisker:
    return quillon::plWisker;
  case TChartPlot::HorizLine:
    return quillon::plHorizLine;
  case TChartPlot::ConnLines:
    break;
  }
  return quillon::plConnLines;
}

quillon::TDataPoints PointsOf(const TDataPoints& Points) {
  return quillon::TDataPoints(Points.begin(), Points.end());
}

} // namespace

QWidget* NewClusterChart(QWidget* Parent, const char* Name) {
  auto* chart = new quillon::TFastQChart(Parent);
  chart->setObjectName(Name);
  // A series without points is refused rather than drawn as nothing.
  chart->SetEmptyCurveAssertion(true);
  return chart;
}

void ClearClusterChart(QWidget* Chart) { AsChart(Chart)->Clear(); }

void DrawClusterChart(QWidget* Chart, const TChartSetup& Setup) {
  quillon::TFastQChart* chart = AsChart(Chart);
  chart->Clear();
  chart->SetDrawLegend(Setup.DrawLegend);
  chart->SetShiftHalfTick(true);
  chart->XAxis.Name = kClusterSizeAxis;
  chart->XAxis.ShowTickValues = true;
  chart->XAxis.Offset = 1;
  chart->YAxis.ShowTickValues = true;
  chart->YAxis.PixSize = 52;
  for (const TChartSeries& c : Setup.Curves) {
    quillon::TCurve* curve = chart->CreateCurve(c.Legend, ColorOf(c.Color), {PlotOf(c.Plot)});
    // Points must be in place before DrawGraph, because empty curves are refused.
    curve->DataPoints = PointsOf(c.Points);
    curve->DataPoints2 = PointsOf(c.Points2);
  }
  chart->DrawGraph();
}

int ClusterChartCurves(QWidget* Chart) { return AsChart(Chart)->CurveCount(); }

} // namespace dereplicator
