#include "apps/dnawelto/ui/WeltoMain.h"

#include "apps/dnawelto/ui/FormWelto.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csSystem.h"
#include "foundation/ui/FormLogAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/UserInteraction.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHelpEvent>
#include <QStatusBar>
#include <QToolTip>

#include <memory>

namespace dnawelto {

namespace {

// Hints follow the settings: a tooltip only with "Show hints as tooltips", the status bar too
// with "Show hints in status bar".
class THintFilter : public QObject {
public:
  THintFilter(TFrmWelto& main, TFrmSettings& settings) : FMain(main), FSettings(settings) {}

protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ToolTip) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget && FSettings.chkTipsStsbar->isChecked() && !widget->toolTip().isEmpty())
      FMain.stsBar->showMessage(widget->toolTip());
    return !FSettings.chkTTipsPopup->isChecked();
  }

private:
  TFrmWelto& FMain;
  TFrmSettings& FSettings;
};

} // namespace

bool CheckInstallation(const std::string& SysDir) {
  if (foundation::DirectoryExistMsg(SysDir)) return true;
  foundation::ShowError("The Program was not properly installed!");
  return false;
}

int RunMainProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  if (!CheckInstallation(foundation::TAppData::SysDir())) return 1;

  foundation::AppData = new foundation::TAppDataEx(kWeltoAppName, kWeltoWindowClass);
  const std::string firstParam = foundation::GetFirstParam();
  if (foundation::AppData->InstanceRunning()) {
    foundation::AppData->ResurectInstance(firstParam);
    delete std::exchange(foundation::AppData, nullptr);
    return 0;
  }
  QApplication::setApplicationName(kWeltoAppName);
  platform::SetApplicationTitle("Automatic DNA Sequence Assembler v5");

  auto main = std::make_unique<TFrmWelto>();
  foundation::SetMainForm(main.get());
  foundation::SetSingleInstanceName(*foundation::AppData, main.get());
  foundation::UseQtTermination(*foundation::AppData);
  main->CommandLineFile = firstParam;

  auto settings = std::make_unique<TFrmSettings>();
  main->Settings = settings.get();
  settings->OnDoneSound = [window = main.get()] { window->PlayEventSound(3); };
  QObject::connect(settings.get(), &TFrmSettings::SettingsApplied, main.get(),
                   [window = main.get()] { window->SetCaptionStandard(); });
  THintFilter hints(*main, *settings);
  app.installEventFilter(&hints);

  foundation::TSingleInstanceListener listener(*foundation::AppData);
  std::string error;
  if (!listener.Listen(error)) foundation::DebugOutput("Single instance: " + error);
  QObject::connect(&listener, &foundation::TSingleInstanceListener::FileReceived, main.get(),
                   &TFrmWelto::FileHandedOver);
  // Closing the main window ends the program, whatever other window is still open (the settings
  // window, a top-level window of its own, only hides or minimises when closed).
  QObject::connect(main.get(), &TFrmWelto::Closed, &app, [] { QCoreApplication::exit(0); });
  // Logging off or shutting down cleans up like closing does.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, main.get(),
                   [window = main.get()] { window->MainFormCleanUp(); });

  const int result = QApplication::exec();
  app.removeEventFilter(&hints);
  main->MainFormCleanUp();
  // The main window goes first: the Project Manager and the task chooser save their settings
  // with it and still read the settings window's boxes while they do.
  main.reset();
  foundation::SetMainForm(nullptr);
  settings.reset(); // saves its settings
  FinalCleanUp();
  delete std::exchange(foundation::AppData, nullptr);
  return result;
}

} // namespace dnawelto
