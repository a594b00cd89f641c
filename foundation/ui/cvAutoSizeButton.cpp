/*
 * Measures the caption in the control's own font, then adds the box and 4 pixels of margin.
 */
#include "foundation/ui/cvAutoSizeButton.h"

#include <QFontMetrics>

namespace foundation {

namespace {
constexpr int kMargin = 4;
} // namespace

int AutoSizedWidth(const QWidget& control, const QString& caption, int boxWidth) {
  return QFontMetrics(control.font()).horizontalAdvance(caption) + boxWidth + kMargin;
}

} // namespace foundation
