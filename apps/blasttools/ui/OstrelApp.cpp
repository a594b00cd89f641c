/*
 * Starts Ostrel: sets up the Qt application and the program's identity, then builds the window,
 * runs the message loop and destroys the window before the application object goes.
 */
#include "apps/blasttools/ui/OstrelApp.h"

#include "apps/blasttools/ui/OstrelFormMain.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccAppData.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace blasttools {

int RunOstrel(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(ostrel::kProgramName);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  foundation::TAppData appData(ostrel::kProgramName, "TfrmMain");
  legacy::AppName = ostrel::kProgramName;

  auto window = std::make_unique<ostrel::TfrmMain>();
  // Logging off closes the window, so its closeEvent saves the settings.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                   [form = window.get()] { form->close(); });
  // Runs before show, so the window first appears at its stored place.
  window->InitializeApp();
  window->show();
  const int result = QApplication::exec();
  window.reset();
  return result;
}

} // namespace blasttools
