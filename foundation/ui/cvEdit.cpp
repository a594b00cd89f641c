/*
 * Routes every text change through Change, which first recolours the background and then calls
 * OnChange, so a handler sees the colour already updated. Enter is reported separately, after the
 * line edit has handled the key.
 */
#include "foundation/ui/cvEdit.h"

#include "foundation/ui/cGraphUtilUi.h"
#include "platform/qt/SignalColour.h"

#include <QApplication>
#include <QKeyEvent>

#include <filesystem>
#include <utility>

namespace foundation {

TQuarnEdit::TQuarnEdit(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textChanged, this, [this] { Change(); });
}

void TQuarnEdit::SetTextNoEvent(const QString& aText) {
  TNotifyEvent detached = std::exchange(OnChange, nullptr);
  struct Restore {
    TQuarnEdit* edit;
    // The destructor puts the handler back even if setText throws. Change still runs meanwhile, so
    // the background follows the new text.
    TNotifyEvent& handler;
    ~Restore() { edit->OnChange = std::move(handler); }
  } restore{this, detached};
  setText(aText);
}

void TQuarnEdit::Change() {
  UpdateBkgColor();
  if (OnChange) OnChange(this);
}

void TQuarnEdit::SetBackground(bool ok) {
  if (ok)
    platform::ClearSignalColour(this);
  else
    platform::SetSignalColour(this, ToQColor(kLightRed));
}

void TQuarnEdit::UpdateBkgColor() {
  // With an error code, a path that cannot be examined counts as not existing instead of throwing.
  std::error_code ec;
  const std::filesystem::path path = text().toStdString();
  if (FCheckFileEx) SetBackground(std::filesystem::is_regular_file(path, ec));
  if (FCheckDirEx) SetBackground(std::filesystem::is_directory(path, ec));
}

void TQuarnEdit::keyPressEvent(QKeyEvent* event) {
  QLineEdit::keyPressEvent(event);
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && OnPressEnter)
    OnPressEnter(this);
}

} // namespace foundation
