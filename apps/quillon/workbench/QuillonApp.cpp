/*
 * Runs the application from the creation of QApplication to the exit code of its message loop. The
 * window is shown first and gets its file from a zero timer, which fires once exec is running.
 */
#include "apps/quillon/workbench/QuillonApp.h"

#include "apps/quillon/workbench/FrmBrevik.h"
#include "platform/CrashHandler.h"
#include "platform/UserInteraction.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace quillon {

int RunQuillon(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(kProgramName);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  platform::SetApplicationTitle("Brevik Workbench");
  // Crash reports go to the program's data folder.
  platform::InstallCrashHandler(WorkbenchDataFolder(), kProgramName);
  const std::string file = argc > 1 ? argv[1] : "";
  auto main = std::make_unique<TfrmBrevik>();
  main->show();
  // Nothing is loaded before the message loop runs.
  QTimer::singleShot(0, main.get(), [window = main.get(), file] { window->LateInitialize(file); });
  const int result = QApplication::exec();
  // The window is destroyed here, while app still exists, because widgets must not outlive the
  // QApplication.
  main.reset();
  return result;
}

} // namespace quillon
