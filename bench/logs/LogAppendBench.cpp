// Times a run that logs 100,000 lines into a window's rich log through its in-memory log, the
// way a long job does: lines are added between steps and the event loop runs every few lines.
// Reports the whole time and the longest single pass of the event loop (a visible stall). The
// second run logs every line before the event loop runs at all (a job that never lets it run).
//
//   bench_logs [lines] [lines-per-step]
#include "foundation/clRamLog.h"
#include "foundation/ui/clRichLog.h"

#include <QApplication>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct Result {
  double totalMs = 0;
  double longestPassMs = 0;
  double finalScrollMs = 0;
  int lines = 0;
  bool atBottom = false;
};

Result Run(int lineCount, int linesPerStep) {
  foundation::TRichLog view;
  view.resize(900, 600);
  view.show();
  view.SetVerbosity(foundation::lvVerbose);
  foundation::TRamLog log;
  log.RichLog = &view;
  QCoreApplication::processEvents();

  Result result;
  const auto start = Clock::now();
  auto pumpEvents = [&result] {
    const auto passStart = Clock::now();
    QCoreApplication::processEvents();
    result.longestPassMs = std::max(result.longestPassMs, Ms(Clock::now() - passStart));
  };
  for (int i = 1; i <= lineCount; ++i) {
    const std::string text = "Sample " + std::to_string(i) + ": trimmed 23 bases, quality 31.7";
    switch (i % 10) {
    case 0:
      log.AddWarn(text);
      break;
    case 5:
      log.AddVerb(text);
      break;
    default:
      log.AddInfo(text);
      break;
    }
    if (i % linesPerStep == 0) pumpEvents();
  }
  // The job is done: the event loop runs on until every line is in the document.
  const int expectedBlocks = lineCount + 1; // and the control's first line "Log"
  while (view.document()->blockCount() < expectedBlocks)
    pumpEvents();
  pumpEvents(); // the posted scroll
  result.totalMs = Ms(Clock::now() - start);

  result.atBottom = view.verticalScrollBar()->value() == view.verticalScrollBar()->maximum();
  const auto scrollStart = Clock::now();
  view.verticalScrollBar()->setValue(0);
  view.repaint();
  view.ScrollToEnd();
  view.repaint();
  result.finalScrollMs = Ms(Clock::now() - scrollStart);
  result.lines = view.LineCount();
  return result;
}

} // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
  const int perStep = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;

  for (int step : {perStep, lines}) {
    const Result r = Run(lines, step);
    std::printf("%d lines, event loop every %d lines: total %.0f ms (%.1f us/line), "
                "longest event-loop pass %.1f ms, scroll top-to-bottom with paints %.1f ms, %d "
                "lines shown, "
                "at bottom: %s\n",
                lines, step, r.totalMs, 1000.0 * r.totalMs / lines, r.longestPassMs,
                r.finalScrollMs, r.lines, r.atBottom ? "yes" : "no");
  }
  return 0;
}
