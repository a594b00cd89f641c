#include "foundation/ui/cvRadioButton.h"

#include "foundation/ui/cvCheckBox.h"

#include <QEvent>

namespace foundation {

namespace {
constexpr int kRadioWidth = 20;
} // namespace

void TQuarnRadioButton::SetAutoSize(bool value) {
  if (value == FAutoSize) return;
  FAutoSize = value;
  if (value) AdjustWidth();
}

void TQuarnRadioButton::SetCaption(const QString& caption) {
  setText(caption);
  update();
  AdjustWidth();
}

void TQuarnRadioButton::AdjustWidth() {
  if (FAutoSize) resize(AutoSizedWidth(*this, text(), kRadioWidth), height());
  FAutoSize = true;
}

void TQuarnRadioButton::changeEvent(QEvent* event) {
  QRadioButton::changeEvent(event);
  if (event->type() == QEvent::FontChange && FAutoSize) AdjustWidth();
}

} // namespace foundation
