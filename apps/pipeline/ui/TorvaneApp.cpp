/*
 * Starts the program, runs its message loop and takes it down again. A start that finds a running
 * instance passes its first parameter on and ends before a main window is built. Otherwise the
 * window is created and registered, a listener accepts files from later starts, and cleanup
 * follows once the loop ends.
 */
#include "apps/pipeline/ui/TorvaneApp.h"

#include "apps/pipeline/MainSettings.h"
#include "apps/pipeline/ui/FormMain.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation/ccAppData.h"
#include "foundation/ccIO.h"
#include "foundation/csSystem.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/UserInteraction.h"
#include "platform/qt/QtUserInteraction.h"
#include "platform/qt/UiFont.h"

#include <QApplication>

#include <filesystem>
#include <memory>

namespace pipeline {

int RunTorvane(int argc, char** argv) {
  QApplication app(argc, argv);
  platform::InstallUiFont();
  platform::InstallQtUserInteraction();
  QApplication::setApplicationName(kProgramTitle);
  platform::SetApplicationTitle(kProgramTitle);
  legacy::AppName = kProgramTitle;

  // Also installs the crash reporter (reports in the program's data folder).
  foundation::TAppData appData(kProgramTitle, "TfrmMainTorvane");
  std::string firstParam = foundation::GetFirstParam();
  if (appData.InstanceRunning()) {
    appData.ResurectInstance(firstParam);
    return 0;
  }
  auto main = std::make_unique<TfrmMain>();
  foundation::SetMainForm(main.get());
  foundation::SetSingleInstanceName(appData, main.get());
  foundation::UseQtTermination(appData);
  main->CommandLineFile = firstParam;

  foundation::TSingleInstanceListener listener(appData);
  std::string error;
  // A failed listener is only logged: the program still runs, but later starts cannot hand it a
  // file this way.
  if (!listener.Listen(error)) foundation::DebugOutput("Single instance: " + error);
  QObject::connect(&listener, &foundation::TSingleInstanceListener::FileReceived, main.get(),
                   [window = main.get()](const QString& file) {
                     std::error_code ec;
                     // A file is dropped while a pipeline runs or before the window is
                     // initialized. An empty parameter is no regular file and is ignored too; the
                     // error code keeps the test from throwing.
                     if (!window->Running() && window->Initialized() &&
                         std::filesystem::is_regular_file(file.toStdString(), ec))
                       window->LoadProject(file.toStdString());
                   });
  // Logging off or shutting down cleans up like closing does.
  QObject::connect(&app, &QGuiApplication::commitDataRequest, main.get(), [window = main.get()] {
    // Cleanup may run here and again after the loop ends, so it has to bear a second call.
    if (!window->Running()) window->Cleanup();
  });
  const int result = QApplication::exec();
  // Cleanup needs a living window, so it comes before the reset.
  main->Cleanup();
  main.reset();
  foundation::SetMainForm(nullptr);
  return result;
}

} // namespace pipeline
