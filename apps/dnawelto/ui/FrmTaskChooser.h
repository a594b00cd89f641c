#pragma once
// The task chooser ("Projects"): where the user picks what to do. It owns the task numbers
// (TaskIDs.h), hands the chosen task to the Project Manager through OnSetProjManTask, remembers
// the last task, lists the recent files and folders and holds the "Info center". A borderless
// MDI child of the main window, hidden and shown (never closed) while the program runs.
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QCheckBox;
class QFrame;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace dnawelto {

class TFrmTaskChooser : public QWidget {
  Q_OBJECT
public:
  static constexpr int kWidth = 778;
  static constexpr int kMinHeight = 660;
  static constexpr int kMaxHeight = 678;

  explicit TFrmTaskChooser(QWidget* parent = nullptr);
  ~TFrmTaskChooser() override; // saves the settings

  // ---- Collaborators (unset: nothing happens) ----
  // The Project Manager's TaskID is set (it reconfigures itself when the ID changes).
  std::function<void(int TaskID)> OnSetProjManTask;
  // The Project Manager is restored to normal size and shown.
  std::function<void()> OnShowProjMan;
  // The main window's tool command of task 13, 14 or 15.
  std::function<void(int TaskID)> OnRunTool;
  // The main window's open-project command and its "Open sample files" dialog.
  std::function<void()> OnOpenProject;
  std::function<void()> OnOpenSample;
  // An entry of the recent list was opened (its full path); the list was cleared.
  std::function<void(const std::string& FullPath)> OnOpenRecent;
  std::function<void()> OnClearRecent;
  // An "Info center" button: "Tutorial", "Manual", "Email", "Contact", "Download", "Order now".
  std::function<void(const std::string& Command)> OnInfoCommand;

  // ---- Tasks ----
  int LastTask() const { return FLastTask; }
  // 0 does nothing; otherwise remembers the task, hides the chooser when "Automatically close
  // this panel" is ticked, hands the ID on and, with ShowManager, shows the Project Manager.
  void SetupProjManFor(int aTaskID, bool ShowManager);
  // A task label was clicked: its task with the Project Manager shown; the tools (13-15) also
  // open their window.
  void TaskClick(int TaskID);
  // The mutation labels and menu entries: tags 1-5 are the tasks 2-6, other tags are ignored.
  void MutationDetectionClick(int Tag);
  void ReopenLastTask();

  // ---- Start and end ----
  // Reads the position, the check boxes and "LastTaskID"; reopens the last task (not on the
  // first run) or sets task 1 silently; then shows or hides the chooser; FixCentration.
  void LoadIniFile(bool FirstRun);
  void SaveIniFile();

  // ---- Window ----
  // The widget that is moved and hidden: the MDI sub-window around the chooser, or the chooser.
  QWidget* Frame();
  // "Close" and a double click on the logo: hides the chooser (it is not closed).
  void CloseTasks_Click();
  // Centres the chooser when it lies more than 10 pixels outside its parent's client area.
  void FixCentration();
  void Center();
  // Center in an area of the given size.
  void CenterIn(const QSize& Client);
  // Moves the chooser off the minimised MDI windows it covers when the area has room.
  void KeepMinimisedWindowsInSight();
  void ShowInfoCenter(bool visible);
  bool InfoCenterVisible() const;
  // Shows the chooser and blinks its "Tutorial" button (first run).
  void Switch2VideoTutorial();

  // ---- Recent items ----
  // The Project Manager's recent list, newest first (folders end with '/').
  void SetRecentItems(const std::vector<std::string>& FullPaths);
  // Folders as they are, files as their last folder name, '/' and the file name.
  static std::string RecentItemText(const std::string& FullPath);
  void OpenRecentItem(int Row);

  // ---- Controls (names are their INI keys) ----
  QCheckBox* chkShowTasks = nullptr;
  QCheckBox* chkProjClose = nullptr;
  QCheckBox* chkLastTask = nullptr;
  QCheckBox* chkAutoOpen = nullptr;
  QListWidget* boxRecentFiles = nullptr;
  QPushButton* btnClearMRU = nullptr;
  QFrame* pnlInfoCenter = nullptr;
  QLabel* lblPrice = nullptr;
  QPushButton* btnTutorial = nullptr;
  QPushButton* btnClose = nullptr;
  QLabel* imgRedLogo = nullptr;
  // The label of a task (1..15), nullptr for other IDs.
  QWidget* TaskLabel(int TaskID) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildTaskColumns();
  QWidget* BuildSidePanel();
  QWidget* BuildBottomStrip();
  QWidget* AddTask(QWidget* parent, int TaskID);
  void HideWhenAutoClose();
  QSize ClientSize() const;

  int FLastTask = 1;
  bool FDragging = false;
  QPoint FDragStart;
  std::vector<std::string> FRecentPaths;
  std::vector<QWidget*> FTaskLabels; // index = task ID
};

// The chooser constructed last (nullptr when none exists).
TFrmTaskChooser* TasksWindow();
// Restores, re-centres and shows the chooser. Raises "ShowTasksWindow-Tasks window not created!"
// when none exists.
void ShowTasksWindow();

} // namespace dnawelto
