/*
 * Starts the program: Qt and the crash handler first, then the form, its settings and the event
 * loop. The INI file is looked for before the form exists, since a save would create it and hide a
 * first run.
 */
#include "apps/tallyon/ui/TallyonApp.h"

#include "apps/tallyon/TallyonSettings.h"
#include "apps/tallyon/ui/MainForm.h"
#include "oldlib/OldRoutines.h"
#include "platform/CrashHandler.h"
#include "platform/UserInteraction.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>
#include <QDir>

#include <filesystem>
#include <memory>

namespace tallyon {

int RunTallyon(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tallyon");
  QApplication::setApplicationDisplayName("Tallyon");
  platform::SetApplicationTitle("Tallyon");
  // The font the windows are laid out and tested with.
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  const std::string iniFile = TallyonIniFileName();
  platform::InstallCrashHandler(TallyonDataFolder(), "Tallyon");
  std::error_code ec;
  // An error while checking also counts as a first run, since exists() then returns false.
  const bool firstRun = !std::filesystem::exists(iniFile, ec);
  QDir::setCurrent(QString::fromStdString(oldlib::GetAppFolder()));

  auto mainForm = std::make_unique<TMainForm>();
  // Logging off or shutting down saves like closing does.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, mainForm.get(),
                   [form = mainForm.get()] { form->SaveBeforeExit(); });
  mainForm->LateInitialize(firstRun);
  mainForm->show();
  const int result = QApplication::exec();
  // The form goes before QApplication, as widgets must; its destructor saves if nothing has yet.
  mainForm.reset();
  return result;
}

} // namespace tallyon
