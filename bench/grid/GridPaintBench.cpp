// Times painting one full viewport of a 100 x 100,000 grid of 12-pixel cells into an offscreen
// image, and measures the memory the filled cells take.
//   grid_paint_bench [width height [repeats]]
#include "foundation/ui/cvStringGridBaseUi.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

using foundation::TBaseStrGrid;
using foundation::TGridDrawState;

namespace {

// 100 rows by 100,000 columns give 10,000,000 filled cells, the divisor of both memory figures.
constexpr int kRows = 100;
constexpr int kCols = 100000;
constexpr int kCell = 12;

// Resident memory in bytes. The kernel's statm line gives page counts, total size first and
// resident second, so the first number is read just to reach the second. With 4,096-byte pages,
// 1,000 resident pages give 4,096,000.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

struct Timing {
  double median, worst;
};

// Renders the viewport repeats + 3 times and drops the first three times, which carry one-off
// costs such as filling caches. After sorting, the middle element is the median (index 25 of 50)
// and the last one the worst. Needs at least one repeat.
Timing TimePaint(TBaseStrGrid& grid, int repeats) {
  QImage image(grid.viewport()->size(), QImage::Format_ARGB32);
  std::vector<double> ms;
  for (int i = 0; i < repeats + 3; ++i) {
    const auto start = std::chrono::steady_clock::now();
    grid.viewport()->render(&image);
    const auto end = std::chrono::steady_clock::now();
    if (i >= 3) ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return {ms[ms.size() / 2], ms.back()};
}

} // namespace

int main(int argc, char** argv) {
  // The last argument 0 keeps a platform the user has already chosen. This has to come before
  // QApplication, which picks its platform plugin while it is constructed.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  // Width and height count only as a pair: a single argument leaves both at 1600 x 1000.
  const int width = argc > 2 ? std::atoi(argv[1]) : 1600;
  const int height = argc > 2 ? std::atoi(argv[2]) : 1000;
  const int repeats = argc > 3 ? std::atoi(argv[3]) : 50;

  TBaseStrGrid grid;
  grid.SetDefaultColWidth(kCell);
  grid.SetDefaultRowHeight(kCell);
  grid.SetAutoRowHeight(false);
  grid.SetOptions(grid.Options() & ~foundation::goRowSelect);

  // Taken before the grid gets its size, so that the growth includes the row and column structures
  // as well as the cell texts.
  const long before = ResidentBytes();
  grid.SetColCount(kCols);
  grid.SetRowCount(kRows);
  static const char* const kBases[] = {"A", "C", "G", "T", "-"};
  // Row 0 starts A C G T - and row 1 starts at index 7 % 5 = 2, so G T - A C: neighbours differ
  // along both rows and columns.
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kCols; ++c)
      grid.SetCells(c, r, kBases[(r * 7 + c) % 5]);
  const long after = ResidentBytes();
  const double cells = double(kRows) * kCols;

  // The frame lies outside the viewport, so its width is added on both sides to bring the viewport
  // near the requested size. The line printed below gives the size really reached.
  grid.resize(width + 2 * grid.frameWidth(), height + 2 * grid.frameWidth());
  grid.show();
  // Scrolls to column 50,000 and row 10, so the painting has to work from a position far from the
  // grid's origin.
  grid.SetLeftCol(kCols / 2);
  grid.SetTopRow(10);
  std::printf("grid %d rows x %d columns, %d-pixel cells, viewport %dx%d (%d x %d cells)\n", kRows,
              kCols, kCell, grid.viewport()->width(), grid.viewport()->height(),
              grid.VisibleColCount(), grid.VisibleRowCount());
  std::printf("memory: %.1f bytes per filled cell (resident growth), %.1f by the table's count\n",
              (after - before) / cells, grid.Table().CellBytes() / cells);

  const Timing text = TimePaint(grid, repeats);
  std::printf("default drawing (text per cell): median %.2f ms, worst %.2f ms\n", text.median,
              text.worst);

  // Owner drawing as the contig editor does it: each base a ready-made opaque cell image
  // (colour and letter), copied into place.
  grid.SetDefaultDrawing(false);
  // Same order as kBases, so one index selects the letter, its colour and its image.
  const QColor colours[5] = {QColor(0xC0, 0xFF, 0xC0), QColor(0xC0, 0xC0, 0xFF),
                             QColor(0xFF, 0xF0, 0xB0), QColor(0xFF, 0xC0, 0xC0), Qt::white};
  QImage cellsByBase[5];
  for (int i = 0; i < 5; ++i) {
    cellsByBase[i] = QImage(kCell, kCell, QImage::Format_RGB32);
    cellsByBase[i].fill(colours[i]);
    QPainter p(&cellsByBase[i]);
    p.setFont(grid.font());
    p.drawText(QRect(0, 0, kCell, kCell), Qt::AlignCenter, kBases[i]);
  }
  // The position in "ACGT-" is the image index: 'G' gives 2. An empty cell or an unknown letter,
  // for which find returns npos, falls back to image 4, the white one with the dash.
  grid.OnDrawCell = [&](TBaseStrGrid& g, int col, int row, const QRect& rect, TGridDrawState) {
    const std::string_view base = g.Table().Cell(col, row);
    const std::size_t i = base.empty() ? 4 : std::string_view("ACGT-").find(base[0]);
    g.Canvas()->drawImage(rect.topLeft(), cellsByBase[i < 5 ? i : 4]);
  };
  const Timing owner = TimePaint(grid, repeats);
  std::printf("owner drawing (ready-made cell images): median %.2f ms, worst %.2f ms\n",
              owner.median, owner.worst);
  return 0;
}
