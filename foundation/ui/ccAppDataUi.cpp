/*
 * Ties the application object to Qt's windows and event loop. A later start's message reaches
 * HandleHandOver through the socket server; ExtractData judges it, the message's Result goes back
 * as the answer, and an accepted file name is emitted as FileReceived. SetSingleInstanceName
 * supplies the OnRestore step that brings the main window forward.
 */
#include "foundation/ui/ccAppDataUi.h"

#include "platform/qt/SingleInstanceServer.h"

#include <QApplication>
#include <QMetaObject>
#include <QPointer>

namespace foundation {

namespace {
// QPointer turns null when the form is destroyed, so MainForm() then returns null instead of a
// dangling pointer.
QPointer<QWidget> g_mainForm;
} // namespace

QWidget* MainForm() { return g_mainForm.data(); }
void SetMainForm(QWidget* form) { g_mainForm = form; }

TSingleInstanceListener::TSingleInstanceListener(TAppData& app, QObject* parent)
    : QObject(parent), app_(app),
      server_(new platform::SingleInstanceServer(
          [this](uint32_t tag, const std::string& data) { return HandleHandOver(tag, data); },
          this)) {}

bool TSingleInstanceListener::Listen(std::string& error) {
  const auto path = platform::SingleInstanceSocketPath(app_.SingleInstClassName());
  if (path.empty()) {
    error = "No private runtime folder for the single-instance socket";
    return false;
  }
  return server_->Listen(path, error);
}

int32_t TSingleInstanceListener::HandleHandOver(uint32_t tag, const std::string& data) {
  TCopyDataMsg msg;
  msg.dwData = tag;
  msg.lpData = data;
  std::string fileName;
  if (app_.ExtractData(msg, fileName)) {
    // Opening the file may show dialogs; the other process gets its answer first.
    QMetaObject::invokeMethod(
        this, [this, name = QString::fromStdString(fileName)] { emit FileReceived(name); },
        Qt::QueuedConnection);
  }
  return msg.Result;
}

void RestoreWindow(QWidget* window) {
  if (!window) return;
  // Only a minimised window goes back to normal; one that is maximised on screen keeps that state.
  if (window->isMinimized()) window->showNormal();
  window->show();
  window->raise();
  window->activateWindow();
}

void SetSingleInstanceName(TAppData& app, QWidget* mainWindow) {
  app.OnRestore = [mainWindow] { RestoreWindow(mainWindow); };
}

void UseQtTermination(TAppData& app) {
  app.TerminateApplication = [] { QCoreApplication::quit(); };
}

void SetAppFont(const QFont& font) {
  QApplication::setFont(font);
  // A window given its own font, as CreateForm does, would not follow the application font, so
  // each one is set directly.
  for (QWidget* w : QApplication::topLevelWidgets())
    w->setFont(font);
}

void HideFromTaskbar(QWidget* window) {
  if (window) window->setWindowFlag(Qt::Tool, true);
}

} // namespace foundation
