#pragma once
// The assembly window: one assembly job and its log shown as contig map, contig grid and
// chromatograms, with a Log tab and a Mutation log tab. Lives inside a QMdiSubWindow.
#include "apps/dnawelto/ui/MdiMenuOwner.h"
#include "assembly/AsmJobEx.h"
#include "foundation/clRamLog.h"

#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>

#include <memory>
#include <string>

class QTabWidget;
class QPlainTextEdit;
class QSpinBox;
class QSplitter;
class QCloseEvent;
class QKeyEvent;
class QAction;
class QLineEdit;
class QCheckBox;
class QLabel;
class QMenu;
class QComboBox;
class QFrame;
class QPushButton;
class QSlider;
class QToolButton;

namespace foundation {
class TQuarnCheckBox;
class TRichLog;
class TRichLogTrckbr;
} // namespace foundation
class QKeySequence;

namespace dnawelto {

class TContigGrid;
class TContigMap;
class TChromaSupport;
class TChromaDisplay;
class TMutationLogGrid;
class TFrmSettings;

class TFrmGrid : public QWidget, public TMdiMenuOwner {
  Q_OBJECT
public:
  explicit TFrmGrid(QWidget* parent = nullptr);
  ~TFrmGrid() override;

  foundation::TRamLog RamLog;
  std::unique_ptr<assembly::TAsmJob> AsmJob;

  // Loads a project file into the job and shows it; false (the window locked on its Log tab)
  // when the file cannot be read.
  bool LoadProject(const std::string& FileName);
  void ShowJob();
  void BuildViews();
  void UpdateCaption();
  void GUILockAsmStarts();
  void GUILockAsmFailed();
  void GUIUnlock();

  // "Set" of the ruler-offset panel: the spin shows RulerOffset + 1.
  void SetRulerOffsetFromSpin();
  // "Search/&Jump" with Text: a sequence search from the cursor (and its reverse complement
  // when chkSearchRC is on), or a jump to a base number. The search panel's label shows the
  // outcome.
  void SearchJump(const std::string& Text);
  // Runs the job's assembly; Escape or a close request during the run aborts it (a close is
  // then carried out when the run has returned).
  bool RunAssembly(const std::function<bool()>& Run);
  bool Running() const { return FRunning; }
  // Adds a read file to the assembly and reassembles; a failed reassembly restores the job as
  // it was (edits included). Returns the load result (1 loaded, 0 too large, -1 refused).
  int AddSample(const std::string& SampleName);
  // "R&emove current sample": refused for the reference and when only two reads remain.
  void RemoveCurrentSample();
  // Writes the active sample to NewName (SCF, FASTA, SEQ or TXT), without its low-quality ends
  // when Clean. Never writes over a file of the job's lines; the file is replaced only by a
  // complete new one. False, after a warning, when nothing was written.
  bool SaveSampleAs(const std::string& NewName, bool Clean);
  // Saves the project; clears the modified flag on success. False (the reason in the log) when
  // it cannot be written.
  bool SaveProject();
  // Manual edits since the last save; closing asks before they are lost.
  bool Modified() const { return FModified; }
  void SetModified(bool Value) { FModified = Value; }

  TContigGrid* Grid = nullptr;
  TContigMap* CtgMap = nullptr;
  TChromaSupport* ChromatogramSup = nullptr;
  QTabWidget* PageControl = nullptr;
  QWidget* tabAssembly = nullptr;
  QWidget* tabLog = nullptr;
  QWidget* tabLogMut = nullptr;
  foundation::TRichLog* Log = nullptr;
  QSpinBox* spnOffset = nullptr;
  QLineEdit* edtSearchBox = nullptr;
  QCheckBox* chkSearchRC = nullptr;
  QLabel* lblSearch = nullptr;

  QAction* actSaveProj = nullptr;
  QAction* actSmplRem = nullptr;
  QAction* actOffset = nullptr;
  QAction* mmuShowSearch = nullptr;
  QAction* mmuSearchAgain = nullptr;
  QAction* actMarkMismatch = nullptr;
  QAction* actMarkSolved = nullptr;
  QAction* actMarkClear = nullptr;
  QAction* mnuCleanLowQEnds = nullptr;

  // Visible tabs, by caption.
  QStringList VisibleTabs() const;

  // ---- Window frame: MDI menus, layout, strip, floating panels, events, log tabs ----
  // The menus joined to the main menu bar while this window is the active MDI child.
  QList<QMenu*> MainMenu;
  QList<QMenu*> MergedMenus() const override { return MainMenu; }
  // Shared by all windows for the program's run: the first grid click has been seen (for a
  // one-time hint).
  static bool& FFirstGridClickSeen();

  // Shows the window inside the main window (on its own without one), placed and sized.
  void ShowAsChild();
  // Loads one chromatogram in the chromatogram editor (the job set up by the caller). Task is
  // the Project Manager's current task: 10 and the mutation tasks 2 to 6 open it in mutation
  // mode.
  void LoadSingleSample(const std::string& FileName, int Task = 0);
  void ResetAndClear();
  // Glues the window to the main window's width (not when maximised or the setting is off).
  void AdjustFormWidth();
  // Height left for this window below its top inside the main window.
  int AvailableHeight() const;
  int MaxPanelHeight() const;
  // The height that shows the strip, map, grid and every chromatogram without scrolling.
  int WantedHeight() const;
  // Settings of the settings window for the grid / a new chromatogram view (defaults without).
  void ApplySettingsOnGrid();
  void ApplySettingsOnChroma(TChromaDisplay& Chroma);
  void SyncContigMap();
  // View switches not shown on the strip (their menu actions call these).
  bool HilightIUPACsOn() const { return FHilightIUPACs; }
  void SetHilightIUPACs(bool Value);
  bool ShowOrigBasesOn() const { return FShowOrigBases; }
  void SetShowOrigBases(bool Value);
  // The tab shown after a run, by the settings' "When assembly is done show:".
  void ShowTabAfterRun();
  // Log tab and mutation log buttons.
  void LogCopy();
  void LogClear();
  bool SaveLogAs(const std::string& FileName);
  bool SaveMutationLogAs(const std::string& FileName);
  std::string DefaultLogName(const char* Suffix) const;

  QSplitter* AssemblySplitter = nullptr;
  QWidget* SmallPanel = nullptr;
  QWidget *pnlMism = nullptr, *pnlProject = nullptr, *pnlTrust = nullptr, *pnlTesterTools = nullptr,
          *pnlMutations = nullptr, *pnlContig = nullptr, *pnlLast = nullptr, *pnlInfoLine = nullptr;
  QPushButton *btnPrevError = nullptr, *btnNextError = nullptr, *btnSaveProject = nullptr,
              *btnFinish = nullptr, *btnTrustOn = nullptr, *btnTrustOff = nullptr,
              *btnPrevMut = nullptr, *btnNextMut = nullptr, *btnViewContig = nullptr,
              *btnSaveContig = nullptr, *btnHelp = nullptr, *btnViewLog = nullptr,
              *btnLocateSample = nullptr;
  QToolButton* btnShowMap = nullptr;
  foundation::TQuarnCheckBox *chkRainbowBkg = nullptr, *chkExtendedSel = nullptr,
                             *chkHilightMism = nullptr, *chkHighlightLowQv = nullptr;
  QSlider* trkInfoLine = nullptr;
  QComboBox* cmbInfoLine = nullptr;
  QSpinBox *spnHighlightSample = nullptr, *spnHighlightBase = nullptr;
  QFrame *pnlOffset = nullptr, *pnlSearch = nullptr;
  foundation::TRichLogTrckbr* trkVerbosity = nullptr;
  TMutationLogGrid* LogMutations = nullptr;

protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void showEvent(QShowEvent* event) override;

private:
  bool FModified = false;
  bool FRunning = false;
  bool FAbortRequested = false;
  bool FCloseAfterRun = false;
  bool FHilightIUPACs = true;
  bool FShowOrigBases = false;
  bool FLogClickBound = false;
  QPoint FDragFrom; // screen position of the last move of a floating panel
  void BuildAssemblyTab();
  void BuildButtonStrip(QWidget* Parent);
  void BuildFloatingPanels(QWidget* Parent);
  void BuildLogTabs();
  void BindStripButtons();
  // Shows a floating panel over the views, kept inside the tab; a panel lower than the grid's
  // bottom - Slack moves up to the grid's bottom - Lift.
  void ShowFloatingPanel(QFrame* Panel, int Slack, int Lift);
  // "&Search": the search panel, its box focused and selected.
  void ShowSearchPanel();
  void BindViewEvents();
  void PlaceOnCreation();
  void PushViewSwitches();
  void InfoLineTypeChanged(int Index);
  void ApplyHilightIUPACs(bool Value);
  void ApplyShowOrigBases(bool Value);
  void AddChromaViewer(sequence::TCubeStream* Cube, bool OwnCube);
  void AddMapArrow(sequence::TCubeStream* Cube);
  void SizeViews();
  void RevealCursor();
  void GridActivLineChng(int CurRow, sequence::TCubeStream* Cube);
  void GridSizeChanged(int OldColCount, int OldRowCount);
  void ChromatogramSupSelectBase(int& BasePos);
  void HideGridHint();
  bool eventFilter(QObject* Watched, QEvent* Event) override;
  // Clicks and mouse-ups of the grid and the log.
  void ViewMouseEvent(QObject* Watched, int Type);
  void GridClick();
  void LogClick();
  static bool& FDraggingPanel();
  // The program's settings window; none without a main window (defaults apply).
  static TFrmSettings* Settings();
  void SetTabShown(QWidget* tab, bool shown);
  bool FBusy = false;
  void SetMenusShown(bool shown);
  void SetBusy(bool busy);
  void SavePosition();
  QWidget* FormWindow() const;
  int MainClientHeight() const;
  void CreateActions();
  void BindJob();
  void MarkColumn(sequence::TMismStat Status);

  // Menus and viewer actions (FrmGridActions.cpp, FrmGridExport.cpp)
public:
  // One file dialog: what it starts with and, on OK, what was chosen.
  struct TFileRequest {
    std::string FileName;
    std::string Filter; // "Description|mask;mask|Description|mask"
    std::string DefaultExt;
    std::string Title;
    int FilterIndex = 0; // the chosen filter, from 0
  };
  // The dialogs the actions open (tests answer in their place).
  std::function<bool(TFileRequest& Request)> AskSaveFile;
  std::function<bool(TFileRequest& Request)> AskLoadFile;
  std::function<bool(std::string& Folder, const std::string& Title)> AskFolder;

  // The grid's two pop-up menus and the menus of MainMenu.
  QMenu* mnuProject = nullptr;
  QMenu* mnuEdit = nullptr;
  QMenu* mnuCrop = nullptr;
  QMenu* mnuSearch = nullptr;
  QMenu* mnuSamples = nullptr;
  QMenu* mnuChromatograms = nullptr;
  QMenu* mnuContig = nullptr;
  QMenu* mnuAssemblyGrid = nullptr;
  QMenu* PopupGridBody = nullptr;
  QMenu* PopupMenuHeader = nullptr;
  // Every action of the window.
  QList<QAction*> ViewerAction;

  QAction* actCopyContig = nullptr;
  QAction* actCopySelection = nullptr;
  QAction* actCopyNoGaps = nullptr;
  QAction* actCopySeq = nullptr;
  QAction* actCopyChroma = nullptr;
  QAction* actCopyChromaAll = nullptr;
  QAction* actSaveChromas = nullptr;
  QAction* actDebugToBMP = nullptr;
  QAction* actBookmarkSet = nullptr;
  QAction* actBookmarkClr = nullptr;
  QAction* actTrustOn = nullptr;
  QAction* actTrustOff = nullptr;
  QAction* actEditBase = nullptr;
  QAction* actInsertBase = nullptr;
  QAction* actInsertColumn = nullptr;
  QAction* ActDelClear = nullptr;
  QAction* actDeleteBase = nullptr;
  QAction* actDeleteCol = nullptr;
  QAction* actCropLeft = nullptr;
  QAction* actCropRight = nullptr;
  QAction* actSelToLeft = nullptr;
  QAction* actSelToRight = nullptr;
  QAction* EditUndo = nullptr;
  QAction* actSmplAdd = nullptr;
  QAction* actSmplSave = nullptr;
  QAction* actSmplSaveAs = nullptr;
  QAction* actExpMultiFasta = nullptr;
  QAction* actExpAlignment = nullptr;
  QAction* actExportBack = nullptr;
  QAction* actProperty = nullptr;
  QAction* actLocateSample = nullptr;
  QAction* actViewAlone = nullptr;
  QAction* actReverseSmpl = nullptr;
  QAction* actViewSeq = nullptr;
  QAction* actSavePrjAs = nullptr;
  QAction* actSaveContig = nullptr;
  QAction* actSaveContigAs = nullptr;
  QAction* actSaveContigRC = nullptr;
  QAction* actViewContig = nullptr;
  QAction* actViewContigRC = nullptr;
  QAction* actRainbowBkg = nullptr;
  QAction* actHighlightLowQv = nullptr;
  QAction* actHilightMism = nullptr;
  QAction* actHilightIupac = nullptr;
  QAction* actShowOrigBases = nullptr;
  QAction* actExtendedSel = nullptr;
  QAction* actMarkAs53 = nullptr;
  QAction* actMarkAsRef = nullptr;
  QAction* mmuJump = nullptr;
  QAction* mnuShowToolBox = nullptr;
  QAction* mnuLinkedScroll = nullptr;
  // Menu entries whose captions differ from their actions'.
  QAction* mnuCopyChromaAll = nullptr;
  QAction* mnuCopyChroma = nullptr;
  QAction* mnuViewContig = nullptr;

  // Enables and shows the actions for the active sample (the grid's active-line event).
  void DecideMenusVisibility(sequence::TCubeStream* Cube);

  // Handlers that the actions run; public for the buttons of the strip.
  void actCopySelExecute();
  void actSaveProjExecute();
  void SaveCurrentSample();
  void SaveCurrentSampleAsDialog();
  void SavePrjAsDialog();
  void SaveContigClick();
  void SaveContigAsDialog();
  void SaveContigRC();
  void ViewContig();
  void ViewContigRC();
  void ExportMultiFastaDialog();
  void ExportAlignmentDialog();
  void ExportBackDialog();
  void AddSampleDialog();
  void SaveChromasAsBitmap();
  void DebugToBmp();
  // "Finish": saves the contig and the project, then closes only when both were saved; "?"
  // opens the help page.
  void btnFinishClick();
  void btnHelpClick();
  // The address of the help page (a setting: the maker's server is not known here).
  std::string HelpUrl;

private:
  void CreateViewerActions();
  void CreateMenus();
  void InstallDefaultDialogs();
  QAction* NewAction(const char* Name, const char* Caption, const QKeySequence& Shortcut,
                     std::function<void()> Handler);
  QAction* NewCheckAction(const char* Name, const char* Caption, bool Checked,
                          std::function<void(bool)> Handler);
  QAction* MenuEntry(QAction* Action, const char* Caption, const QKeySequence& Shortcut);
  void ShowAction(QAction* Action, bool Enabled);
  // After an edit of the data: the modified flag and the caption.
  void Edited();
  // False when a run of the job since LineCount log lines logged an error.
  bool NoErrorsSince(int LineCount) const;
  // Whether a window with a contig can save it; warns and shows the Mutation log when not.
  bool ContigSaveable();
  // True (after a warning) when FileName is a file the job reads from.
  bool RefuseInputFile(const std::string& FileName);
  // The folder that file dialogs of the project start in.
  std::string ProjectFolder() const;
  void ApplyRainbow(bool Checked);
};

// Opens a project file in a new assembly window; false when the file is missing (no window)
// or cannot be loaded (the window stays open on its Log tab). Window receives the window made.
bool OpenProjectFile(const std::string& FileName, TFrmGrid** Window = nullptr);

} // namespace dnawelto
