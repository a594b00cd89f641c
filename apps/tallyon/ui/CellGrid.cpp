#include "apps/tallyon/ui/CellGrid.h"

#include "apps/tallyon/CellGridLines.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <vector>

namespace tallyon {

namespace {

struct TSpan {
  int From; // first pixel
  int To;   // one past the last
};

// The pixels the lines of one direction cover inside [0, Extent), merged where thick lines
// touch. A pen of width w is centred on its line as QPainter centres a non-antialiased pen, so a
// width of 1 covers the line's own pixel.
std::vector<TSpan> LineSpans(int Distance, int Extent, int LineWidth) {
  const int w = std::max(LineWidth, 1);
  std::vector<TSpan> spans;
  for (const int p : GridLinePositions(Distance, Extent)) {
    const int from = std::max(p - w / 2, 0);
    const int to = std::min(p - w / 2 + w, Extent);
    if (!spans.empty() && from <= spans.back().To)
      spans.back().To = std::max(spans.back().To, to);
    else
      spans.push_back({from, to});
  }
  return spans;
}

} // namespace

QRegion GridLinesRegion(int Width, int Height, int DistanceX, int DistanceY, int LineWidth) {
  // Built as y-x banded rectangles at once: a fine grid holds many thousands of them, too many
  // to add one by one.
  const std::vector<TSpan> columns = LineSpans(DistanceX, Width, LineWidth);
  const std::vector<TSpan> rows = LineSpans(DistanceY, Height, LineWidth);
  std::vector<QRect> rects;
  int y = 0;
  auto addGap = [&](int to) {
    if (to <= y) return;
    for (const TSpan& c : columns)
      rects.emplace_back(c.From, y, c.To - c.From, to - y);
  };
  for (const TSpan& r : rows) {
    addGap(r.From);
    rects.emplace_back(0, r.From, Width, r.To - r.From);
    y = r.To;
  }
  addGap(Height);
  QRegion region;
  if (!rects.empty()) region.setRects(rects.data(), int(rects.size()));
  return region;
}

void PaintGridLines(QPainter& Painter, int Width, int Height, int DistanceX, int DistanceY,
                    int LineWidth) {
  // Solid rectangles of the pen's width: the pixels of the lines, without end caps.
  for (const TSpan& c : LineSpans(DistanceX, Width, LineWidth))
    Painter.fillRect(QRect(c.From, 0, c.To - c.From, Height), kGridColor);
  for (const TSpan& r : LineSpans(DistanceY, Height, LineWidth))
    Painter.fillRect(QRect(0, r.From, Width, r.To - r.From), kGridColor);
}

TCellGrid::TCellGrid(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

void TCellGrid::SetDistanceX(int Value) { Assign(FDistanceX, std::max(Value, kMinCellSize)); }

void TCellGrid::SetDistanceY(int Value) { Assign(FDistanceY, std::max(Value, kMinCellSize)); }

void TCellGrid::SetLineWidth(int Value) { Assign(FLineWidth, std::max(Value, 1)); }

void TCellGrid::Assign(int& Field, int Value) {
  if (Value == Field) return;
  Field = Value;
  update();
  emit Changed();
}

QSize TCellGrid::LayoutSize() const {
  const QScreen* s = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
  return s != nullptr ? s->geometry().size() : size();
}

QRegion TCellGrid::LinesRegion() const {
  const QSize area = LayoutSize();
  return GridLinesRegion(area.width(), area.height(), FDistanceX, FDistanceY, FLineWidth) &
         QRegion(rect());
}

void TCellGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kTransparentColor);
  const QSize area = LayoutSize();
  PaintGridLines(p, area.width(), area.height(), FDistanceX, FDistanceY, FLineWidth);
}

} // namespace tallyon
