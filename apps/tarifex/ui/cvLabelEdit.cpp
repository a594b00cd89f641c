/*
 * Colours a line edit by a validity state and passes its events on to plain callbacks. Each text
 * change goes through Change, which sets the validity before it calls OnChange, so a handler
 * already sees the new state in Valid. The caption label is created without a parent and belongs
 * to this object until a window places it.
 */
#include "apps/tarifex/ui/cvLabelEdit.h"

#include <QKeyEvent>
#include <QLabel>

#include <filesystem>

namespace tarifex {

namespace {
QColor FromRgb(unsigned rgb) { return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }
} // namespace

TQuarnLabelEdit::TQuarnLabelEdit(QWidget* parent) : QLineEdit(parent), FEditLabel(new QLabel) {
  FEditLabel->setBuddy(this);
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

TQuarnLabelEdit::~TQuarnLabelEdit() {
  // A label the window never placed is ours to free.
  if (FEditLabel && !FEditLabel->parent()) delete FEditLabel.data();
}

void TQuarnLabelEdit::SetValid(TValidity value) {
  FValid = value;
  QPalette pal = palette();
  switch (value) {
  case vaNone:
    // Taken from the parent, because the edit's own palette may still hold the green or red set
    // earlier.
    pal.setColor(QPalette::Base, parentWidget() ? parentWidget()->palette().color(QPalette::Base)
                                                : QPalette().color(QPalette::Base));
    break;
  case vaValid:
    pal.setColor(QPalette::Base, FromRgb(kValidColorRgb));
    break;
  case vaInvalid:
    pal.setColor(QPalette::Base, FromRgb(kInvalidColorRgb));
    break;
  }
  setPalette(pal);
}

void TQuarnLabelEdit::Change() {
  if (FCheckFileEx) {
    // With an error code, a failing file test returns false instead of throwing.
    std::error_code ec;
    const bool exists =
        !text().isEmpty() && std::filesystem::is_regular_file(text().toStdString(), ec);
    SetValid(exists ? vaValid : vaInvalid);
  } else {
    SetValid(vaNone);
  }
  if (OnChange) OnChange(this);
}

void TQuarnLabelEdit::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && FPressEnter)
    FPressEnter(this);
}

} // namespace tarifex
