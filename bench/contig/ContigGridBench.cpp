// Times the contig grid on an assembled project: opening it (filling the rows, placing the
// cursor, painting the first viewport), painting one full viewport, scrolling one page, and
// measures the memory the grid itself takes per read base.
//   contig_grid_bench PROJECT [width height [repeats]]
#include "apps/dnawelto/ui/ContigGrid.h"

#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"
#include "platform/qt/UiFont.h"
#include "sequence/CubeStream.h"

#include <QApplication>
#include <QImage>
#include <QScrollBar>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

using dnawelto::TContigGrid;

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

// Heap bytes in use.
long HeapBytes() { return static_cast<long>(mallinfo2().uordblks); }

struct Stats {
  double median, p95, worst;
};

Stats Summary(std::vector<double> ms) {
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

// The first row that has a base in the column (the reads are sorted by offset).
int FirstRowAt(const TContigGrid& grid, int column) {
  for (int r = 0; r < grid.RulerLine; ++r)
    if (grid.GetCub(r) && grid.LineEnd(r) >= column) return r;
  return 0;
}

} // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (argc < 2) {
    std::fprintf(stderr, "usage: contig_grid_bench PROJECT [width height [repeats]]\n");
    return 2;
  }
  QApplication app(argc, argv);
  platform::InstallUiFont();
  const int width = argc > 3 ? std::atoi(argv[2]) : 1600;
  const int height = argc > 3 ? std::atoi(argv[3]) : 1000;
  const int repeats = argc > 4 ? std::atoi(argv[4]) : 50;

  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  auto start = Clock::now();
  if (!job.LoadFromFile(argv[1])) {
    std::fprintf(stderr, "cannot load the project %s\n", argv[1]);
    return 1;
  }
  const double loadMs = Ms(start);
  long readBases = 0;
  for (int i = 0; i < job.InputLines(); ++i)
    readBases += job.getCub(i)->NoOfBases();

  TContigGrid grid;
  grid.SetFirstCellSize(110);
  grid.resize(width, height);
  grid.show();
  QApplication::processEvents();
  QImage image(grid.viewport()->size(), QImage::Format_ARGB32_Premultiplied);

  // Opening: the rows, the cursor on the first mismatch, the first viewport painted.
  const long heapBefore = HeapBytes();
  start = Clock::now();
  grid.AsmJob = &job;
  grid.ShowJobLines();
  grid.resize(width, height);
  grid.SimulateClick();
  grid.viewport()->render(&image);
  const double openMs = Ms(start);
  const long heapAfter = HeapBytes();

  std::printf("project: %d reads, %d columns, %ld read bases, loaded in %.0f ms\n",
              job.InputLinesNoRef(), grid.ColCount() - 1, readBases, loadMs);
  std::printf("viewport %dx%d: %d columns x %d rows\n", grid.viewport()->width(),
              grid.viewport()->height(), grid.VisibleColCount(), grid.VisibleRowCount());
  std::printf("open (fill rows, cursor, first paint): %.1f ms\n", openMs);

  // One full viewport in the middle of the contig, the reads that cover it in view.
  const int middle = grid.ColCount() / 2;
  grid.SetLeftCol(middle);
  grid.SetTopRow(FirstRowAt(grid, middle));
  grid.FocusCell(middle + 10, grid.TopRow(), false);
  std::vector<double> paint;
  for (int i = 0; i < repeats + 3; ++i) {
    start = Clock::now();
    grid.viewport()->render(&image);
    if (i >= 3) paint.push_back(Ms(start));
  }
  const Stats p = Summary(paint);
  std::printf("paint one viewport: median %.2f ms, 95th percentile %.2f ms, worst %.2f ms\n",
              p.median, p.p95, p.worst);

  // Paging right as the scroll bar does (the cursor follows to the middle column).
  std::vector<double> scroll;
  QScrollBar* bar = grid.horizontalScrollBar();
  for (int i = 0; i < repeats; ++i) {
    start = Clock::now();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    grid.viewport()->render(&image);
    scroll.push_back(Ms(start));
  }
  const Stats s = Summary(scroll);
  std::printf("scroll one page (%d columns) and paint: median %.2f ms, 95th percentile %.2f ms, "
              "worst %.2f ms\n",
              bar->pageStep(), s.median, s.p95, s.worst);

  // Edits through the job: one read base (one consensus column), one column from every read.
  const int row = grid.Row();
  const int column = std::clamp(grid.Col(), grid.LineStart(row), grid.LineEnd(row));
  start = Clock::now();
  grid.ReplaceBase(column, row, grid.getBase(column, row) == u'A' ? u'C' : u'A');
  grid.viewport()->render(&image);
  const double editMs = Ms(start);
  grid.FocusCell(column, row, false);
  start = Clock::now();
  grid.DeleteCol(column);
  grid.viewport()->render(&image);
  std::printf("edit one read base: %.1f ms; delete one column from every read: %.1f ms\n", editMs,
              Ms(start));

  const long accounted = static_cast<long>(grid.Table().CellBytes()) + 4L * grid.ColCount() +
                         8L * grid.RowCount() + 4L * 12 * 12 * 4096;
  std::printf("grid memory: %.2f bytes per read base (heap growth while opening %ld bytes), "
              "%.2f by its own count (%ld bytes, cell image cache at its limit)\n",
              double(heapAfter - heapBefore) / readBases, heapAfter - heapBefore,
              double(accounted) / readBases, accounted);
  return 0;
}
