#pragma once
// The one place where the cluster viewer meets the chart control: creating a chart, clearing it
// and drawing a chart's series with the viewer's axis settings (X axis "Cluster size (in
// sequences)" with ticks from 1, Y labels in 52 pixels, points in the middle of their slots).
#include "apps/dereplicator/ClusterCharts.h"

class QWidget;

namespace dereplicator {

QWidget* NewClusterChart(QWidget* Parent, const char* Name);
// Removes every series and shows the empty chart.
void ClearClusterChart(QWidget* Chart);
// Replaces the series and draws them. A setup without data is refused ("Empty data point for
// curve " + number), as the chart control refuses empty series.
void DrawClusterChart(QWidget* Chart, const TChartSetup& Setup);
// The number of series the chart shows now.
int ClusterChartCurves(QWidget* Chart);

} // namespace dereplicator
