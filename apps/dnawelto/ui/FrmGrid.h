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
  // Saves the project; clears the modified flag on success.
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

  // "Finish": saves contig and project, then closes the window.
  void Finish();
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
  // Enables and shows the actions for the active sample.
  void DecideMenusVisibility(sequence::TCubeStream* Cube);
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
  // Shows a floating panel over the views, kept inside the tab.
  void ShowFloatingPanel(QFrame* Panel);
  void BindViewEvents();
  void PlaceOnCreation();
  void PushViewSwitches();
  void RainbowChanged(bool Value);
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
  QAction* ActionByCaption(const QString& Caption) const;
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
};

// Opens a project file in a new assembly window; false when the file is missing (no window)
// or cannot be loaded (the window stays open on its Log tab). Window receives the window made.
bool OpenProjectFile(const std::string& FileName, TFrmGrid** Window = nullptr);

} // namespace dnawelto
