#include "foundation/ui/cvCheckBox.h"

#include <QEvent>
#include <QFontMetrics>

namespace foundation {

namespace {
constexpr int kCheckBoxWidth = 21;
constexpr int kMargin = 4;
} // namespace

int AutoSizedWidth(const QWidget& control, const QString& caption, int boxWidth) {
  return QFontMetrics(control.font()).horizontalAdvance(caption) + boxWidth + kMargin;
}

void TQuarnCheckBox::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustWidth();
}

void TQuarnCheckBox::SetCaption(const QString& caption) {
  setText(caption);
  update();
  AdjustWidth();
}

void TQuarnCheckBox::AdjustWidth() {
  if (FAutoSize) resize(AutoSizedWidth(*this, text(), kCheckBoxWidth), height());
  FAutoSize = true;
}

void TQuarnCheckBox::changeEvent(QEvent* event) {
  QCheckBox::changeEvent(event);
  if (event->type() == QEvent::FontChange && FAutoSize) AdjustWidth();
}

} // namespace foundation
