#include "platform/qt/QtUserInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <filesystem>

namespace platform {
namespace {

QMessageBox::StandardButton ToQt(int button) {
  switch (button) {
  case IDOK:
    return QMessageBox::Ok;
  case IDCANCEL:
    return QMessageBox::Cancel;
  case IDABORT:
    return QMessageBox::Abort;
  case IDRETRY:
    return QMessageBox::Retry;
  case IDIGNORE:
    return QMessageBox::Ignore;
  case IDYES:
    return QMessageBox::Yes;
  case IDNO:
    return QMessageBox::No;
  default:
    return QMessageBox::NoButton;
  }
}

int FromQt(QMessageBox::StandardButton button) {
  for (int id : {IDOK, IDCANCEL, IDABORT, IDRETRY, IDIGNORE, IDYES, IDNO})
    if (ToQt(id) == button) return id;
  return 0;
}

QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & MB_ICONMASK) {
  case MB_ICONERROR:
    return QMessageBox::Critical;
  case MB_ICONQUESTION:
    return QMessageBox::Question;
  case MB_ICONWARNING:
    return QMessageBox::Warning;
  case MB_ICONINFORMATION:
    return QMessageBox::Information;
  default:
    return QMessageBox::NoIcon;
  }
}

// The button Escape and the close box give, as on Windows: Cancel when shown, else the only
// button; boxes without either cannot be dismissed that way.
int EscapeButtonOf(const std::vector<int>& buttons) {
  for (int b : buttons)
    if (b == IDCANCEL) return b;
  return buttons.size() == 1 ? buttons.front() : 0;
}

} // namespace

int QtUserInteraction::MessageBox(const std::string& text, const std::string& caption,
                                  unsigned flags) {
  // Widgets live on the GUI thread: a box asked for by a worker is shown there, and the worker
  // waits for the answer.
  if (QThread::currentThread() != qApp->thread()) {
    int answer = 0;
    QMetaObject::invokeMethod(
        qApp, [&] { answer = MessageBox(text, caption, flags); }, Qt::BlockingQueuedConnection);
    return answer;
  }
  QString body = QString::fromStdString(text);
  body.replace("\r\n", "\n").replace('\r', '\n');
  QMessageBox box(IconOf(flags), QString::fromStdString(caption), body, QMessageBox::NoButton,
                  QApplication::activeWindow());
  box.setTextFormat(Qt::PlainText);
  // Selectable text lets the user copy a message (bug reports ask for it).
  box.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  const std::vector<int> buttons = ButtonsOf(flags);
  for (int b : buttons)
    box.addButton(ToQt(b));
  box.setDefaultButton(ToQt(DefaultButtonOf(flags)));
  if (const int escape = EscapeButtonOf(buttons)) box.setEscapeButton(box.button(ToQt(escape)));
  box.exec();
  const int pressed = FromQt(box.standardButton(box.clickedButton()));
  return pressed ? pressed : DefaultButtonOf(flags);
}

void QtUserInteraction::Beep(int, int) { QApplication::beep(); }

void QtUserInteraction::PlaySound(const std::filesystem::path& wavFile) {
  std::error_code ec;
  if (std::filesystem::is_regular_file(wavFile, ec)) QApplication::beep();
}

void QtUserInteraction::SetBusyCursor(bool busy) {
  // One state, not a stack: any number of "busy" calls are undone by one "default".
  if (busy && !busy_) QApplication::setOverrideCursor(Qt::WaitCursor);
  if (!busy && busy_) QApplication::restoreOverrideCursor();
  busy_ = busy;
}

void QtUserInteraction::ProcessMessages() { QCoreApplication::processEvents(); }

void InstallQtUserInteraction() {
  static QtUserInteraction ui;
  InstallUserInteraction(&ui);
}

} // namespace platform
