// Times the chromatogram display and host on a real 12,000-point read (abi/3730.ab1 cut at its
// first base past point 12,000):
//   1. one 1600 x 200 display drawn at many places of the trace, at several peak scales;
//   2. ten 1600 x 200 displays stacked in the host: a frame is one step of the grid cursor
//      (every display re-centres) or one step of the vertical scroll bar, then the host's
//      client area is painted into an image as the screen would be.
//   chroma_draw_bench [repeats]
#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ChromaViewer.h"

#include "foundation/clRamLog.h"
#include "sequence/Cube.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using dnawelto::TChromaDisplay;
using dnawelto::TChromaSupport;

namespace {

constexpr int kTracePoints = 12000;

struct Timing {
  double median, p99, worst;
};

Timing Time(int frames, const std::function<void(int)>& frame) {
  std::vector<double> ms;
  for (int i = -3; i < frames; ++i) {
    const auto start = std::chrono::steady_clock::now();
    frame(i < 0 ? 0 : i);
    const auto end = std::chrono::steady_clock::now();
    if (i >= 0) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back()};
}

void Report(const char* what, const Timing& t) {
  std::printf("%-58s median %6.3f ms  p99 %6.3f ms  worst %6.3f ms\n", what, t.median, t.p99,
              t.worst);
}

std::unique_ptr<sequence::TCubeObj> LongRead(foundation::TRamLog& log) {
  auto read = std::make_unique<sequence::TCubeObj>(&log);
  if (!read->Import(QUARN_TESTDATA_DIR "/abi/3730.ab1")) return nullptr;
  int cut = 1;
  while (cut < read->NoOfBases() && read->getPtr2Smpl(cut) <= kTracePoints)
    ++cut;
  read->TruncateFrom(cut);
  return read;
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 400;

  QImage cursor, qv;
  TChromaDisplay::SetCursor(&cursor);
  TChromaDisplay::SetQvBitmap(&qv);
  TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::CreateQvBitmap();

  foundation::TRamLog log;
  std::unique_ptr<sequence::TCubeObj> read = LongRead(log);
  if (!read) {
    std::fprintf(stderr, "cannot read abi/3730.ab1\n");
    return 1;
  }
  const int bases = read->NoOfBases();
  std::printf("read: %d trace points, %d bases\n", read->NoOfSamples(), bases);

  // ---- one display ----
  TChromaDisplay display;
  display.resize(1600, 200);
  display.show();
  QApplication::processEvents();
  display.SetShowCursor(true);
  display.AssignCube(read.get(), false);
  std::printf("display 1600 x 200 (image %d x %d)\n", display.Display->width(),
              display.Display->height());
  const float scale = display.PeakScaleFactor();
  for (const float zoom : {0.25f, 1.0f, 4.0f, 16.0f}) {
    display.SetPeakScaleFactor(scale * zoom);
    // The cursor walks over the read, so every part of the trace is drawn.
    const Timing t = Time(repeats, [&](int i) { display.SetCursPos(1 + (i * 37) % bases); });
    char label[80];
    std::snprintf(label, sizeof label, "draw, peak scale x%g", zoom);
    Report(label, t);
  }
  display.SetPeakScaleFactor(scale);
  display.SetShowAsDots(true);
  Report("draw, sample points as dots",
         Time(repeats, [&](int i) { display.SetCursPos(1 + (i * 37) % bases); }));
  display.SetShowAsDots(false);
  display.SetShowLinks(true);
  display.SetInfoLineType(dnawelto::ltBase);
  Report("draw, links and letters on the info line",
         Time(repeats, [&](int i) { display.SetCursPos(1 + (i * 37) % bases); }));
  display.hide();

  // ---- ten displays in the host ----
  TChromaSupport host;
  host.SetDefViewerHeight(200);
  host.resize(1600, 10 * 204);
  host.show();
  QApplication::processEvents();
  for (int i = 0; i < 10; ++i)
    host.CreateNewViewer(read.get(), false);
  host.resize(1600, 10 * 204);
  QApplication::processEvents();
  // The screen's share of a frame: the parts marked for repainting are painted into the
  // window's backing store.
  auto paint = [&] { QApplication::processEvents(); };
  // For comparison, the whole client area painted again.
  QImage screen(host.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  auto paintAll = [&] { host.viewport()->render(&screen); };
  Report("host, 10 displays in sight: grid cursor step, drawing only",
         Time(repeats, [&](int i) { host.UpdateCursor(1 + (i * 3) % bases); }));
  paint();
  Report("host, 10 displays in sight: grid cursor step + paint", Time(repeats, [&](int i) {
           host.UpdateCursor(1 + (i * 3) % bases);
           paint();
         }));
  Report("host, 10 displays in sight: grid cursor step + paint all", Time(repeats, [&](int i) {
           host.UpdateCursor(1 + (i * 3) % bases);
           paintAll();
         }));

  host.resize(1600, 1000);
  QApplication::processEvents();
  QScrollBar* bar = host.verticalScrollBar();
  std::printf("host 1600 x 1000 showing %d of %d pixels\n", host.viewport()->height(),
              host.WantedHeight());
  Report("host, scrolled 24 pixels + paint", Time(repeats, [&](int i) {
           const int range = bar->maximum() + 1;
           const int step = (i * 24) % (2 * range);
           bar->setValue(step < range ? step : 2 * range - 1 - step);
           paint();
         }));
  Report("host, 5 displays in sight: grid cursor step + paint", Time(repeats, [&](int i) {
           host.UpdateCursor(1 + (i * 3) % bases);
           paint();
         }));
  host.Clear();
  TChromaDisplay::SetCursor(nullptr);
  TChromaDisplay::SetQvBitmap(nullptr);
  return 0;
}
