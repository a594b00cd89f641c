#include "apps/tarifex/ui/TarifexApp.h"

#include "apps/tarifex/ui/FrmWire.h"
#include "apps/tarifex/ui/MainForm.h"
#include "foundation/ccAppData.h"
#include "foundation/ciInternet.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>

#include <memory>

namespace tarifex {

int RunTarifex(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Tarifex");
  // The font the windows are laid out and tested with.
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  // The window promises an answer within about 20 seconds; the files fetched are small.
  foundation::HttpLimits().ConnectTimeoutSec = 10;
  foundation::HttpLimits().StallTimeoutSec = 10;
  foundation::HttpLimits().MaxBytes = 4 * 1024 * 1024;
  // Its name becomes the title of every message box.
  foundation::TAppData appData(kAppName, "TTarifexMainForm");

  auto mainForm = std::make_unique<TMainForm>();
  foundation::SetMainForm(mainForm.get());
  auto wireForm = std::make_unique<TfrmWire>();
  mainForm->SetWireForm(wireForm.get());
  // Logging off or shutting down saves like closing does.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, mainForm.get(),
                   [form = mainForm.get()] { form->SaveBeforeExit(); });
  mainForm->show();
  mainForm->LateInitialize();
  const int result = QApplication::exec();
  mainForm->SetWireForm(nullptr);
  wireForm.reset(); // saves its place
  mainForm.reset();
  foundation::SetMainForm(nullptr);
  return result;
}

} // namespace tarifex
