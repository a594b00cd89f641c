#pragma once
// What the cluster viewer's six charts show: their series, colours and plot kinds, made from a
// loaded cluster file. The chart control draws them; this part decides nothing about pixels.
#include "apps/dereplicator/ClstrParser.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace dereplicator {

enum class TChartPlot { Bar, Whisker, ConnLines, HorizLine };

struct TChartSeries {
  std::string Legend;
  uint32_t Color = 0; // 0x00BBGGRR
  TChartPlot Plot = TChartPlot::ConnLines;
  TDataPoints Points;
  TDataPoints Points2; // the other end of bars and whiskers
};

struct TChartSetup {
  bool DrawLegend = false;
  std::vector<TChartSeries> Curves;
  // Every series has points (a file without clusters gives none, and nothing can be drawn).
  bool HasData() const;
};

// Colours of the curves (0x00BBGGRR) and of the legend labels beside charts 3 to 6.
inline constexpr uint32_t kClrPercentile = 0x005F00; // 10-90 % whiskers, and the bars
inline constexpr uint32_t kClrQuartile = 0x00DDDD;   // 25-75 % bars
inline constexpr uint32_t kClrMean = 0xFF0000;
inline constexpr uint32_t kClrMedian = 0x0000FF;

// The X axis title of every chart.
inline constexpr const char* kClusterSizeAxis = "Cluster size (in sequences)";

// Charts 1 to 6 in order; runs GenerateGraph1 .. GenerateGraph6 of the parser.
std::array<TChartSetup, 6> BuildChartSetups(TClstrParser& Parser);

} // namespace dereplicator
