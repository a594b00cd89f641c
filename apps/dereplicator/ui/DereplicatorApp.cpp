/*
 * Sets up the application and its services, then shows the main window and runs the message loop
 * until that window reports Closed.
 */
#include "apps/dereplicator/ui/DereplicatorApp.h"

#include "apps/dereplicator/ui/FrmDereplicator.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>

#include <memory>

namespace dereplicator {

int RunDereplicator(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Dereplicator");
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  legacy::AppName = kAppName;
  // The viewer is a window of its own; the program ends with the main window.
  QApplication::setQuitOnLastWindowClosed(false);

  auto window = std::make_unique<TfrmDereplicator>();
  // Queued, so that closeEvent has returned before the loop is told to end.
  QObject::connect(window.get(), &TfrmDereplicator::Closed, &app, &QApplication::quit,
                   Qt::QueuedConnection);
  // The end of the desktop session closes the window too, which saves its settings.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                   [form = window.get()] { form->close(); });
  window->show();
  const int result = QApplication::exec();
  // Widgets must be destroyed while the QApplication still exists.
  window.reset();
  return result;
}

} // namespace dereplicator
