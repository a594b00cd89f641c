#pragma once
// Program-wide routines every DnaWelto window uses: the status bar, the tutorial panel, the
// program log, event sounds and well-known folders. The main window installs its hooks at start;
// until then (and in tests without a main window) each routine does nothing visible.
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

class QObject;
class QWidget;

namespace dnawelto {

class TFrmSettings;

// What the main window provides to its children. Unset members mean "no main window".
struct TMainWindowHooks {
  std::function<void(const QString&)> SetStatusText;
  std::function<void(const QString&)> AddTutorialMessage;
  std::function<void(const QString&)> NewTutorialMessage;
  std::function<void(const QString&)> LogToProgramLog;
  std::function<void(int kind)> PlayEventSound;
  // Shows Child as an MDI child of the main window (a top-level window without one).
  std::function<void(QWidget* Child)> AddMdiChild;
  // The Project Manager's Sample Explorer: its current folder, and a re-read of its folder and
  // file lists after files changed there.
  std::function<std::string()> SampleExplorerFolder;
  std::function<void()> RefreshSampleExplorer;
  // The task chooser shown when its "Open this panel when project ends" is ticked.
  std::function<void()> ShowTasksIfAutoOpen;
  // The program's settings window, which the assembly windows read their look from.
  std::function<TFrmSettings*()> Settings;
  // For the assembly window's actions: the Project Manager's opening of a file in viewer mode,
  // and bringing the Project Manager to the front.
  std::function<void(const QString& FileName)> OpenFileInViewerMode;
  std::function<void()> ShowProjectManager;
  // The main window's caption (a batch run shows its progress there).
  std::function<void(const QString&)> SetMainCaption;
  // The standard caption followed by " - " and a message (the batch run's totals).
  std::function<void(const QString&)> SetMainCaptionMessage;
  // Enables or disables every top-level entry of the main menu (a run locks them).
  std::function<void(bool Enabled)> EnableMainMenu;
};

void InstallMainWindowHooks(TMainWindowHooks hooks);
const TMainWindowHooks& MainWindowHooks();

void SetStatusText(const QString& text);
// A message about Owner (a window's counts, its folder): cleared when Owner goes while the status
// bar still shows it.
void SetStatusText(const QString& text, QObject* Owner);
void AddTutorialMessage(const QString& text);
void NewTutorialMessage(const QString& text);
void LogToProgramLog(const QString& text);
// "CRLF" markers become line breaks; the text goes to the program log and the status bar.
void StatusAndLog(const QString& text);
// An information box first, then StatusAndLog.
void InfoStatusAndLog(const QString& text);
// Kinds 0-6: notify, new message, error, done, beeps, none, not found.
void PlayEventSound(int kind);
// Shows Child inside the main window's MDI area, or on its own without a main window.
void ShowAsMdiChild(QWidget* Child);
// Shows Child (restored when minimised) above the other windows and makes it the active one:
// inside the main window its MDI frame is raised and activated.
void BringToFront(QWidget* Child);
// A new tool window of type Form, shown as ShowAsMdiChild shows it and brought to the front.
template <class Form> Form* ShowNewMdiChild() {
  auto* form = new Form;
  ShowAsMdiChild(form);
  form->raise();
  return form;
}
// Without a main window these do nothing.
void OpenFileInViewerMode(const QString& FileName);
void ShowProjectManager();

// ---- Program-wide state, set by the main window's late initialisation ----
// The INI file did not exist at start.
extern bool FirstRun;
// The hidden beta-tester mode: marker files "vododuzido" / "vododuzido2" in the system folder.
extern bool TesterMode;
extern bool TesterMode2;

// The sound of an event kind from SoundsFolder (kind 4 beeps, 5 is silent).
void PlayEventSoundFrom(int kind, const std::filesystem::path& SoundsFolder);
// The system folder's "Cursors/".
std::string CursorsFolder();
// The user's documents folder, the application name and " demo samples/".
std::string DemoSamplesFolder();
// The agreement window (when "license.txt" is in the system folder).
void ShowAgreement();
// The About window (reused when open).
QWidget* ShowAboutBox();
// The uninstall entry and the program's folders in the key store.
void AddUninstallEntry();
// Frees the update checker and the chromatogram cursor and quality-value bitmaps.
void FinalCleanUp();

} // namespace dnawelto
