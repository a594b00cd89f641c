#include "apps/mixora/ui/MixoraApp.h"

#include "apps/mixora/ui/FrmMain.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/UserInteraction.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QTimer>

#include <memory>

namespace mixora {

int RunMixora(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Mixora");
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  // Crash reports go to the program's data folder; a second start brings the first to the front.
  foundation::TAppData appData("Mixora", "TfrmMixoraMain");
  // After the data folder, which names the application after the program.
  platform::SetApplicationTitle("Polynucleotide Probe Design");
  if (appData.InstanceRunning()) {
    appData.ResurectInstance("");
    return 0;
  }
  if (!StartupChecks()) return 1;

  auto main = std::make_unique<TfrmMain>();
  foundation::SetMainForm(main.get());
  foundation::SetSingleInstanceName(appData, main.get());
  foundation::TSingleInstanceListener listener(appData);
  std::string error;
  listener.Listen(error);
  QObject::connect(&app, &QGuiApplication::commitDataRequest, main.get(),
                   [window = main.get()] { window->SaveSettings(); });
  main->FormCreate();
  main->show();
  // Asked once the window is on screen.
  QTimer::singleShot(0, main.get(), [window = main.get()] { window->OfferShortcut(); });
  const int result = QApplication::exec();
  main->SaveSettings();
  main.reset();
  foundation::SetMainForm(nullptr);
  return result;
}

} // namespace mixora
