/*
 * Asks the window's own style for caption and scroll bar sizes, and measures a throwaway menu bar
 * for the menu height. A null window gives 0 or false.
 */
#include "foundation/ui/csWindowMetrics.h"

#include <QAbstractScrollArea>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

namespace foundation {
namespace {

int Metric(const QWidget* window, QStyle::PixelMetric metric) {
  const QStyle* style = window ? window->style() : nullptr;
  return style ? style->pixelMetric(metric, nullptr, window) : 0;
}

// isVisibleTo ignores whether the area itself is on screen, so a bar counts as shown even before
// its window opens.
bool ShowsBar(const QScrollBar* bar, const QWidget* area) { return bar && bar->isVisibleTo(area); }

} // namespace

int GetCaptionHeight(const QWidget* window) { return Metric(window, QStyle::PM_TitleBarHeight); }

int GetMenuHeight(const QWidget* window) {
  if (!window) return 0;
  // The height a one-item menu bar asks for in the window's style and font.
  QMenuBar bar;
  // The temporary bar has no parent to inherit from, so style and font are copied by hand before
  // measuring.
  bar.setStyle(window->style());
  bar.setFont(window->font());
  bar.addAction(QStringLiteral("File"));
  return bar.sizeHint().height();
}

int GetVScrollWidth(const QWidget* window) { return Metric(window, QStyle::PM_ScrollBarExtent); }

bool HasHScrollBar(const QWidget* window) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(window);
  return area && ShowsBar(area->horizontalScrollBar(), area);
}

bool HasVScrollBar(const QWidget* window) {
  const auto* area = qobject_cast<const QAbstractScrollArea*>(window);
  return area && ShowsBar(area->verticalScrollBar(), area);
}

} // namespace foundation
