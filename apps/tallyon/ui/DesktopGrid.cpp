/*
 * Lays a click-through grid over the screen in a frameless window. PaintOver stores the distances,
 * masks the window down to its lines and shows it; paintEvent draws from the stored distances, and
 * Clear only hides the window, ready for the next PaintOver.
 */
#include "apps/tallyon/ui/DesktopGrid.h"

#include "apps/tallyon/ui/CellGrid.h"

#include <QPainter>

namespace tallyon {

TDesktopGrid::TDesktopGrid(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                          Qt::X11BypassWindowManagerHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus | Qt::Tool) {
  setObjectName("DesktopGrid");
  setWindowTitle("Grid Tallyon - desktop grid");
  setAttribute(Qt::WA_ShowWithoutActivating);
  // Qt no longer erases the background, so paintEvent must fill the whole rectangle.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // An overlay left on the screen never keeps the program running.
  setAttribute(Qt::WA_QuitOnClose, false);
}

void TDesktopGrid::PaintOver(const QRect& Area, int DistanceX, int DistanceY) {
  FDistanceX = DistanceX;
  FDistanceY = DistanceY;
  setGeometry(Area);
  // Mask coordinates start at the window's corner, so only the size of Area counts.
  setMask(GridLinesRegion(Area.width(), Area.height(), DistanceX, DistanceY, kLineWidth));
  show();
  raise();
  update();
}

void TDesktopGrid::Clear() { hide(); }

void TDesktopGrid::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), kTransparentColor);
  PaintGridLines(p, width(), height(), FDistanceX, FDistanceY, kLineWidth);
}

} // namespace tallyon
