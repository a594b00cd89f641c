/*
 * Starts Qt, sets the program's identity and runs the main window until the message loop ends.
 * QApplication must exist before the first widget and outlive the last.
 */
#include "apps/blasttools/ui/DravinApp.h"

#include "apps/blasttools/ui/DravinFormMain.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccAppData.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace blasttools {

int RunDravin(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(dravin::kProgramName);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  foundation::TAppData appData(dravin::kProgramName, "TfrmMain");
  legacy::AppName = dravin::kProgramName;

  auto window = std::make_unique<dravin::TfrmMain>();
  // When the desktop session ends, closing the window makes its closeEvent save the settings.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                   [form = window.get()] { form->close(); });
  window->show();
  const int result = QApplication::exec();
  window.reset();
  return result;
}

} // namespace blasttools
