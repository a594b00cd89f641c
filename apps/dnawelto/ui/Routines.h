#pragma once
// Program-wide routines every DnaWelto window uses: the status bar, the tutorial panel, the
// program log, event sounds and well-known folders. The main window installs its hooks at start;
// until then (and in tests without a main window) each routine does nothing visible.
#include <QString>

#include <filesystem>
#include <functional>
#include <string>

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
  // The main window's "Tasks" command, and the task chooser shown when its "Open this panel when
  // project ends" is ticked.
  std::function<void()> ShowTasksWindow;
  std::function<void()> ShowTasksIfAutoOpen;
  // The program's settings window, which the assembly windows read their look from.
  std::function<TFrmSettings*()> Settings;
  // The main window's caption (a batch run shows its progress there).
  std::function<void(const QString&)> SetMainCaption;
  // Enables or disables every top-level entry of the main menu (a run locks them).
  std::function<void(bool Enabled)> EnableMainMenu;
};

void InstallMainWindowHooks(TMainWindowHooks hooks);
const TMainWindowHooks& MainWindowHooks();

void SetStatusText(const QString& text);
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

} // namespace dnawelto
