/*
 * Turns a loaded parser into six chart descriptions. BuildChartSetups runs the parser's graph
 * methods first, then copies their series into bar charts for the two counts and into four-layer
 * spread charts for the rest. The copies keep a setup unchanged when the parser loads again.
 */
#include "apps/dereplicator/ClusterCharts.h"

namespace dereplicator {
namespace {

TChartSetup SizeChart(const char* Legend, const TDataPoints& Points, const TDataPoints& Points2) {
  TChartSetup setup;
  setup.DrawLegend = true;
  setup.Curves.push_back({Legend, kClrPercentile, TChartPlot::Bar, Points, Points2});
  return setup;
}

// The percentiles come in pairs, low end then high end of one layer, so the order 10, 90, 25, 75
// differs from the parser's own group. Mean and median have one value per size and leave the
// second end empty.
TChartSetup SpreadChart(const char* MedianLegend, const TDataPoints& Q10, const TDataPoints& Q90,
                        const TDataPoints& Q25, const TDataPoints& Q75, const TDataPoints& Mean,
                        const TDataPoints& Median) {
  TChartSetup setup;
  setup.Curves.push_back({"_10-90%", kClrPercentile, TChartPlot::Whisker, Q10, Q90});
  setup.Curves.push_back({"_25-75%", kClrQuartile, TChartPlot::Bar, Q25, Q75});
  setup.Curves.push_back({"_mean", kClrMean, TChartPlot::ConnLines, Mean, {}});
  setup.Curves.push_back({MedianLegend, kClrMedian, TChartPlot::HorizLine, Median, {}});
  return setup;
}

} // namespace

bool TChartSetup::HasData() const {
  if (Curves.empty()) return false;
  // Points2 is not tested, since the mean and median curves leave it empty.
  for (const TChartSeries& c : Curves)
    if (c.Points.empty()) return false;
  return true;
}

std::array<TChartSetup, 6> BuildChartSetups(TClstrParser& p) {
  // GenerateGraph2 reads the counts made by GenerateGraph1, so these two keep their order.
  p.GenerateGraph1();
  p.GenerateGraph2();
  p.GenerateGraph3();
  p.GenerateGraph4();
  p.GenerateGraph5();
  p.GenerateGraph6();
  return {
      SizeChart("Cluster size vs No of seq", p.MXDuplicates, p.MXDuplicates2),
      SizeChart("Cluster size vs No of clusters", p.MXClustSizeSeq, p.MXClustSizeSeq2),
      SpreadChart("_median_qual", p.SeqLenInterQ10, p.SeqLenInterQ90, p.SeqLenInterQ25,
                  p.SeqLenInterQ75, p.SeqLenMean, p.SeqLenMedian),
      SpreadChart("_mean_qual", p.MeanLenInterQ10, p.MeanLenInterQ90, p.MeanLenInterQ25,
                  p.MeanLenInterQ75, p.MeanLenMean, p.MeanLenMedian),
      SpreadChart("_mean_qual", p.SeqIdentInterQ10, p.SeqIdentInterQ90, p.SeqIdentInterQ25,
                  p.SeqIdentInterQ75, p.SeqIdentMean, p.SeqIdentMedian),
      SpreadChart("_mean_qual", p.SeqRangeInterQ10, p.SeqRangeInterQ90, p.SeqRangeInterQ25,
                  p.SeqRangeInterQ75, p.SeqRangeMean, p.SeqRangeMedian),
  };
}

} // namespace dereplicator
