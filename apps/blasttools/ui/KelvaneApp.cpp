#include "apps/blasttools/ui/KelvaneApp.h"

#include "apps/blasttools/ui/FrmDownloader.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccAppData.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace blasttools {

int RunKelvane(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(kKelvaneName);
  // The font the window is laid out and tested with.
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  // The program's identity; also installs the crash reporter into its data folder.
  foundation::TAppData appData(kKelvaneName, "TfrmDownloader");
  legacy::AppName = kKelvaneName;

  auto window = std::make_unique<TfrmDownloader>();
  // Logging off saves like closing does.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, window.get(),
                   [form = window.get()] { form->close(); });
  window->show();
  // The late start-up runs once the window is on the screen (its notes are modal boxes).
  QTimer::singleShot(0, window.get(), [form = window.get()] { form->InitializeApp(); });
  const int result = QApplication::exec();
  window.reset();
  return result;
}

} // namespace blasttools
