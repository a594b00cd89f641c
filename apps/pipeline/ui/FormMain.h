#pragma once
// The pipeline's main window: the task builder (task lists, the current job list, the selected
// task's settings panel, the run commands), the results table beside the log, the settings and
// the About page. It owns the process-wide results table, task factory and task list, created by
// its deferred start-up and freed by its one clean-up.
//
// Runs happen on the GUI thread: the tasks process window messages while they wait, so Abort and
// close requests arrive during a run; each finished row refreshes only the changed rows of the
// grid.
#include "apps/pipeline/MainSettings.h"
#include "apps/pipeline/PipelineSettings.h"
#include "foundation-legacy/RamLog.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QSplitter;
class QTabWidget;

namespace legacy {
class TQuarnTrayIcon;
class TRichLog;
} // namespace legacy

namespace pipeline {

class TfrmBlastParam;
class TfrmFindText;
class TPredefTasks;
class TTask;
class TTaskFactory;
class TTaskList;
class TTaskPanels;
class TTorvaneGrid;
class TTorvaneTable;

// What a file dialog is asked for; the answer is the chosen file, empty when cancelled.
struct TFileRequest {
  bool Save = false;
  std::string Title;
  std::string Filter;     // "Flowrig tasks (*.tsk)"
  std::string DefaultExt; // "tsk"
  std::string Proposed;   // file name or folder to start with
};

class TfrmMain : public QMainWindow {
  Q_OBJECT
public:
  TfrmMain();
  ~TfrmMain() override;

  // --- Start and end ---
  void InitializeApp();
  void LoadIniFile();
  void SaveIniFile();
  void SetMainCaption(const std::string& Status);
  // Saves the settings (and the project, when asked to at shut-down) and frees the objects; acts
  // once.
  void Cleanup();
  bool Cleaned() const { return FCleaned; }
  bool Initialized() const { return FTable != nullptr; }
  static std::string GetDefaultProjectPath();
  static std::string GetPredefTasksFolder();
  std::string GetProjectFolder() const;

  // --- Task lists and run ---
  void ShowCurTasks();
  void ShowTaskParams();
  void UnparentTaskPanels();
  void AddTask();
  void RemoveTask();
  void MoveTaskUp();
  void MoveTaskDown();
  void ClearTasks();
  // actExecAll / actExecCur.
  void ExecuteAll() { RunTasks(true); }
  void ExecuteCurrent() { RunTasks(false); }
  void Abort();
  void TaskProgress(TTask* Sender, int Current, int Max);
  bool Running() const { return FCurrentTask != nullptr || FRunning; }
  TTask* CurrentTask() const { return FCurrentTask; }

  // --- Project files ---
  bool LoadProject(const std::string& FileName);
  // False when nothing was saved (folder refused, file locked).
  bool SaveProjectAs(const std::string& FileName);
  void ProjNew();
  void ProjLoad();
  void ProjReload();
  bool ProjSave();
  // "Save project as..."; false when cancelled or not saved.
  bool ProjSaveAs();
  // A copy of the saved project in "Backups"; the project keeps its name. The backup's task file,
  // empty when nothing was written.
  std::string ProjBackup(bool Quiet = false);
  void SaveTrvFile();
  void LoadTrvFile();
  bool LoadTorvaneFile(const std::string& FileName);
  void SavePredef();
  std::string GetTableFileName() const;
  std::string GetLogFileName() const;

  // --- Results table commands ---
  void DelCol();
  void DelRow();
  void DelNA();
  void ImportCSV(bool Append);
  void ExportCSV();
  void NewRow();
  void AddNewColumn();
  void SortByCurrentColumn();
  void ClearTable();
  void CopyColumn();

  // --- Objects and settings ---
  TTorvaneTable& Table() const { return *FTable; }
  TTaskFactory& Factory() const { return *FFactory; }
  TTaskList& Tasks() const { return *FTaskList; }
  TTaskPanels& Panels() const { return *FPanels; }
  legacy::TRamLog& RamLog() { return FRamLog; }
  TPipelineSettings& Services() { return FServices; }
  const TMainSettings& Settings() const { return FSettings; }
  // The first command-line argument (set by the program before the start-up runs).
  std::string CommandLineFile;

  // File dialogs go through here, so that tests answer them.
  std::function<std::string(const TFileRequest&)> AskFileName;
  // The "Task details" dialog; false when cancelled.
  std::function<bool(std::string& Name, std::string& Desc)> AskTaskDetails;

  // --- Controls (names as the settings and the tests know them) ---
  QTabWidget* pgMain;
  QWidget* tabBuilder;
  QWidget* tabResults;
  QWidget* tabSettings;
  QWidget* tabAbout;
  QGroupBox* grpTasks;
  QTabWidget* pgTasks;
  QListWidget* lstAvailTasks;
  TPredefTasks* lstPredef;
  QListWidget* lstFilters;
  QListWidget* lstCurrTasks;
  QPushButton* btnAddTask;
  QPushButton* btnRemTask;
  QWidget* pnlTaskParam;
  QLabel* lblTaskParamHint;
  QSpinBox* spnStartFrom;
  QPushButton* btnStart1;
  QPushButton* btnStart;
  QPushButton* btnAbort;
  TTorvaneGrid* Grid;
  QSplitter* spltLog;
  QWidget* pnlLog;
  legacy::TRichLog* Log;
  QCheckBox* chkAutoSwitch;
  QSlider* trkVerbosity;
  QLabel* lblVerbos;
  QWidget* pnlNewCol;
  QLineEdit* edtNewCol;
  QPushButton* btnAddCol;
  QLineEdit* edtBlastPath;
  legacy::TQuarnTrayIcon* TrayIcon = nullptr;
  // The shared BLAST parameters, from start-up to program end.
  TfrmBlastParam* frmBlastParam = nullptr;
  QCheckBox* chkRunWithWin;
  QCheckBox* chkBipLongOp;
  QCheckBox* chkTrayMinim;
  QCheckBox* chkSaveEndTsk;
  QCheckBox* chkAutoSave;
  QCheckBox* chkDelEmpty;
  QSpinBox* spnAutoSaveTime;
  QSpinBox* snpTaskDelay;
  QLineEdit* edtToolName;
  QLineEdit* edtEmail;
  QLabel* lblName;
  QLabel* lblVersion;
  QLabel* lblHomePage;
  QPushButton* btnTestEureka;
  QLabel* pnlShutDown;

  QAction* actExecCur;
  QAction* actExecAll;
  QAction* actProjAbort;
  QAction* actMoveUp;
  QAction* actMoveDown;
  QAction* actClearTsk;
  QAction* actProjNew;
  QAction* actProjLoad;
  QAction* actProjReload;
  QAction* actProjSave;
  QAction* actProjSaveAs;
  QAction* actProjBackup;
  QAction* actProjOpenDir;
  QAction* actSavePredef;
  QAction* actOpenPredef;
  QAction* actLoadTrvFile;
  QAction* actSaveTrvFile;
  QAction* actDelCol;
  QAction* actDelRow;
  QAction* actDelNA;
  QAction* actImportCSV;
  QAction* actAppendCSV;
  QAction* actExpCSV;
  QAction* actNewRow;
  QAction* actNewCol;
  QAction* actCopyCol;
  QAction* actSortCol;
  QAction* actClearTbl;
  QAction* actFindText;
  QAction* actFindCol;
  // Created with the window, shown (not modal) by "Find text...".
  TfrmFindText* frmFindText = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;
  // A minimised window goes behind the tray icon when "Minimize to tray" is ticked.
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

  // Starts one of the suite's programs beside this one (by absolute path, without a shell),
  // with Args; a missing program is named in a message.
  void StartSibling(const std::string& Name, const std::vector<std::string>& Args = {});

private:
  void BuildActions();
  void BuildMenus();
  QWidget* BuildBuilderPage();
  QWidget* BuildResultsPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildAboutPage();
  void ControlsToSettings();
  void SettingsToControls();

  void RunTasks(bool All);
  // Steps before a run; false (after the reason was shown) when the run may not start.
  bool PrepareRun();
  bool ValidateAll();
  bool RunOne(TTask& Task);
  void EndOfTask(int64_t ElapsedMs);
  void EndRun();
  void SelectTaskLine(int Line);
  std::string AskFile(const TFileRequest& Request);
  std::string DialogFolder() const;
  void StatusText(const std::string& Text);
  void RefreshGrid();

  std::unique_ptr<TTorvaneTable> FTable;
  std::unique_ptr<TTaskFactory> FFactory;
  std::unique_ptr<TTaskList> FTaskList;
  std::unique_ptr<TTaskPanels> FPanels;
  legacy::TRamLog FRamLog;
  TMainSettings FSettings;
  TPipelineSettings FServices;
  TTask* FCurrentTask = nullptr;
  bool FRunning = false;
  bool FAborted = false;
  bool FCleaned = false;
};

} // namespace pipeline
