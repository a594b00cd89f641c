#pragma once
// Quillon's main window: one reads file at a time, processed by the engine on a worker thread
// with progress, abort (a click on the loading panel or Escape) and the charts redrawn as the
// pass goes; the explorer, the option panels, the read list, the tool tabs, the settings and the
// about page around it. Its settings live in Quillon.ini in the per-user data folder.
#include "apps/quillon/NGCubeProc.h"
#include "apps/quillon/workbench/core/WorkbenchFiles.h"
#include "apps/quillon/workbench/core/WorkbenchIni.h"
#include "apps/quillon/workbench/core/WorkbenchOptions.h"

#include <QMainWindow>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QAction;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTabWidget;

class QScrollBar;

namespace legacy {
class TGuiThreadLogView;
}

namespace quillon {

class TExplorerPanel;
class TGraphPanels;
class TOptionPanels;
class TWorkbenchTools;
class TNGLister;
class TGradient;
class TAssociateFileExt;

// The program's name: caption, data folder and settings file.
inline constexpr const char* kProgramName = "Quillon";
// The per-user data folder, created when missing.
std::filesystem::path WorkbenchDataFolder();

class TfrmBrevik : public QMainWindow {
  Q_OBJECT
public:
  // FormCreate: builds the window; nothing is loaded before LateInitialize.
  TfrmBrevik();
  ~TfrmBrevik() override;

  // The deferred start-up: settings, lists, then the file of the command line (trimmed; ignored
  // when it names no file), else the last file when chosen, else the last folder.
  void LateInitialize(const std::string& CommandLineFile);

  // Opens and processes a reads file; the pass runs on a worker thread (WaitIdle waits for it).
  void OpenReadsFile(const std::string& Path);
  void CloseReadsFile();
  // Processes the loaded file again; with an output path the kept reads are written there.
  // After runs once the pass has ended.
  void ProcessLoadedFile(const std::string& OutputFile, std::function<void()> After = {});
  void actApplyFiltersExecute() { ProcessLoadedFile(""); }
  void btnRefreshSaveClick();
  // Asks for an output file: File holds the proposed path and gets the chosen one, FilterIndex
  // (1-based) the chosen filter of Filter ("Name|masks|..."). Qt's dialog unless replaced.
  std::function<bool(const std::string& Title, const std::string& Filter, std::string& File,
                     int& FilterIndex)>
      AskSaveFile;
  // Sets the abort flag of the running pass.
  void UserAbort();
  // A pass or a tool runs.
  bool Busy() const;
  // Runs the event loop until no pass is running.
  void WaitIdle();

  void SetCaption(const std::string& Text);
  void ShowStatus(const std::string& Text);
  void EnableGui(bool Enable);
  bool NoFileLoaded();

  void LoadSettings();
  void SaveSettings();
  // The window's options as the engine takes them.
  RWorkbenchOptions GatherOptions() const;
  void FilterBoxChange(TReadsFileType Filter);

  // The engine of the loaded file (null when none is loaded).
  TCubeProces* Container1() const { return FContainer.get(); }
  std::string LastFile;
  // Where the overrepresented table of the last pass went.
  std::filesystem::path LastOverrepTable;

  // Layout
  QTabWidget *pgCntrl, *pgCntrl2;
  QWidget *tabMain, *tabSettings, *tabInfo, *tabBT;
  QWidget *tabGraphs, *tabSeqViewer, *tabConvertors, *tabDemux, *tabOverrepres, *tabDereplicator;
  QSplitter *spliterLeft, *spltGraphs;
  TExplorerPanel* Explorer;
  TGraphPanels* Graphs;
  TOptionPanels* Options;
  // The tool tabs' own widget (its pages are pgCntrl2's tool tabs).
  TWorkbenchTools* Tools;
  TNGLister* Lister;
  QScrollBar* ScrollBar; // the list's own, kept hidden
  QWidget* pnlListerBtns;
  QLabel* lblCurPage;
  QPushButton *btnFirstPage, *btnNextPage;
  // Shown, never enabled.
  QPushButton* btnJumpPage;
  QSpinBox* spnJumpPage;
  // Loading panel
  QWidget* pnlLoading;
  TGradient* grdLoading;
  QLabel *lblLoading, *lblAbort, *lblTakeSurvey;
  // Status bar panels 0..4
  QLabel* stsPanels[5];
  // Settings tab
  QSpinBox *spnBufferSizeR, *spnBufferSizeW, *spnBufMaxSeq, *spnRowHeight, *spnRefreshEvery;
  QCheckBox *chkShowMem, *chkMakeBeep, *chkLoadLast, *chkTakeSurvey, *chkCompactFsq;
  QWidget* grpAssociations;
  TAssociateFileExt *ascFQ, *ascFastQ, *ascSFF;
  // Info tab
  QLabel* lblVers;
  // Actions
  QAction *actOpenFile, *actClose, *actApplyFilters, *actSaveReport, *actCopyOverRep,
      *actRefreshExpl, *actLeftPnl, *actRightPanel, *actShowNo, *actCopyAsFasta, *actCopyBases,
      *actCopyName, *actExpandAll, *actFastRefresh, *actDemultiplex, *actConvertFormat, *actCutFile,
      *actRemOverrep, *actDereplicate, *actConvEnc, *actMoreTools, *mnuExit;

  // The open dialog of "&Open file..." (Ctrl+O).
  void actOpenFileExecute();
  // A file the user chose (explorer, open dialog, drop): the charts come to the front (the read
  // list stays when it is in front) and the file is opened.
  void OpenChosenFile(const std::string& Path);
  // "&Save report as...": the HTML page with the six chart pictures beside it.
  void actSaveReportExecute();
  // The read list's commands.
  void btnFirstPageClick();
  void btnNextPageClick();
  void actShowNoExecute();
  void CopyCurrentRead(int What); // 0 bases, 1 name, 2 FASTA

protected:
  void closeEvent(QCloseEvent* Event) override;
  // A reads file dropped on the window is opened.
  void dragEnterEvent(QDragEnterEvent* Event) override;
  void dropEvent(QDropEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void BuildActions();
  void BuildMenus();
  QWidget* BuildMainTab();
  QWidget* BuildSeqViewer();
  QWidget* BuildSettingsTab();
  QWidget* BuildInfoTab();
  void BuildLoadingPanel();
  // Moves the tools' pages into pgCntrl2 and gives them what they need of the window.
  void EmbedTools();
  void BindEngine(TCubeProces& Engine);
  void ShowLoadingPanel();
  // Runs Work on the worker thread, then Done on the GUI thread.
  void StartJob(std::function<bool()> Work, std::function<void(bool)> Done);
  void FinishOpen(bool Processed, const std::string& Path);
  void AfterProcessing();
  void FillFileDetails();
  void SaveOverrepTable();
  void BeepIfLong(uint32_t Ms);
  void ShowStatusPanels(const std::string& File, int64_t Size, uint32_t Reads, uint32_t Ms);
  void FormDestroy();
  // The INI values from the controls, and back.
  TIniValues CollectIniValues();
  void ApplyIniValues(const TIniValues& Values, bool FirstRun);
  void OpenWebPage(const std::string& Key);
  bool AskSaveFileDialog(const std::string& Title, const std::string& Filter, std::string& File,
                         int& FilterIndex);

  std::unique_ptr<TCubeProces> FContainer;
  std::unique_ptr<legacy::TGuiThreadLogView> FLogView;
  std::thread FJob;
  std::chrono::steady_clock::time_point FPassStart; // set before the worker starts
  std::function<void(bool)> FJobDone;
  std::atomic<bool> FJobResult = false;
  // An abort asked before the pass itself has begun (the pass clears the engine's flag).
  std::atomic<bool> FAbortAsked = false;
  bool FFirstRun = false;
  bool FDestroyed = false;
  bool FTester = false;
  TIniValues FIni; // as loaded: keys of controls this window lacks keep their values
  std::string FCaptionText;
  int FExplorerWidth = 300;            // as set or last laid out
  std::filesystem::path FSaveFolder;   // where "Apply && save" saved last
  std::filesystem::path FReportFolder; // where the last report went
};

} // namespace quillon
