#pragma once
// DnaWelto's main window: an MDI area painted with a blue gradient that holds every other window,
// the menus and the tool bar with the tutorial strip, and the status bar. It finishes the program's
// start once the event loop runs (late initialisation) and cleans up once at the end.
#include "apps/dnawelto/ui/UsageStats.h"
#include "apps/dnawelto/ui/WeltoCommands.h"

#include <QList>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QMdiSubWindow;
class QMenu;
class QSpinBox;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace foundation {
class TMenuItemHint;
class TMsgDispatcher;
} // namespace foundation

namespace dnawelto {

class TFrmManager;
class TFrmSettings;
class TFrmTaskChooser;
class TDropFileTarget;
class TUpdater;

// The MDI area's background: top to bottom from 0x00E7D7B6 to 0x00633830.
class TWeltoMdiArea : public QMdiArea {
  Q_OBJECT
public:
  using QMdiArea::QMdiArea;
  // The room for the windows without the scroll bars (those of windows placed off the area go
  // once the windows are placed inside it).
  QSize FullSize() const { return maximumViewportSize(); }

protected:
  void paintEvent(QPaintEvent* event) override;
};

class TFrmWelto : public QMainWindow {
  Q_OBJECT
public:
  explicit TFrmWelto(QWidget* parent = nullptr);
  ~TFrmWelto() override;

  bool AlreadyCleaned = false;
  RUsageStats Usage;
  // The hints of the menu items (their status tips), installed by the late initialisation.
  foundation::TMenuItemHint* miHint = nullptr;
  // The settings window (created before the late initialisation); null in tests without one.
  TFrmSettings* Settings = nullptr;
  // The file named on the command line, opened by the late initialisation.
  std::string CommandLineFile;

  // The task chooser (a frameless MDI child) and the Project Manager, both made by the late
  // initialisation and kept until the window goes; null before.
  TFrmTaskChooser* Tasks() const { return FTasks; }
  TFrmManager* ProjMan() const;
  // The update checker, created at the end of the late initialisation (null before, and when
  // another main window already holds the program's one).
  TUpdater* UpdateChecker() const { return FUpdater.get(); }
  void FreeUpdateChecker();

  // Runs once from the event queue after the window was created.
  void LateInitialize();
  bool LateInitialized() const { return FLateInitialized; }
  // Saves the window and the tutorial's mute state and the usage statistics, and lets go of the
  // drop targets; effective once.
  void MainFormCleanUp();
  void LoadIni();
  void SetCaption(const QString& AditionalMsg);
  void SetCaptionStandard() { SetCaption(QString()); }
  // The MDI child whose class name (without namespace) equals ClassName ignoring case, searched
  // from the last child to the first.
  QWidget* FindChildWindowByClass(const QString& ClassName) const;
  // A later start of the program handed over a file name.
  void FileHandedOver(const QString& FileName);
  void UMEnsureRestored();

  // Shows Child as an MDI child window.
  QMdiSubWindow* AddMdiChild(QWidget* Child);
  QList<QWidget*> MdiChildren() const;

  // The open commands: the dialog, then OpenChosenFiles.
  void OpenMultipleFiles(TOpenKind Kind);
  // Opens each file in viewer mode, in order; then the open-dialog hint while it is still due.
  void OpenChosenFiles(const QStringList& Files);
  void DroppedOnMainWindow(const std::vector<std::string>& Entries);
  // The task entries of the menu go through the task chooser's handlers.
  void StartTask(int TaskID);
  void MutationDetection(int Tag);
  // The tool commands (the task chooser's tasks 13 GBK to FASTA, 14 reverse complement and 15
  // dereplicator run them too).
  void RunTool(int TaskID);
  void ShowGbkConverter();
  void ShowReverseComplement();
  void ShowDereplicator();
  // The task chooser with its "Info center" panel.
  void ShowInfoCenter();
  // Opens a file as the Project Manager does (nothing before it exists).
  void OpenFileInViewerMode(const std::string& FileName);

  // "&Window" commands.
  // The shown, not minimised windows in a row (Qt::Horizontal: side by side) or a column (one
  // above the other), each as large as its share of the area but never below its minimum size.
  void TileWindows(Qt::Orientation Direction);
  void RestoreAll();
  void MinimizeAll();
  void CloseAll();

  // The tool bar and the tutorial strip follow "Mai&n toolbar" and "&Tutorials".
  void ApplyToolBarState();
  // The event sound of a kind, when "Use sounds" is ticked.
  void PlayEventSound(int kind);

  // Controls and actions, named as stored.
  TWeltoMdiArea* MdiArea;
  QStatusBar* stsBar;
  QToolBar* pnlToolBar;
  foundation::TMsgDispatcher* Tutorial;
  QSpinBox* ShowHintOpenSample;
  QToolButton *btnNewTask, *btnShowProjMan, *btnChomaExpl, *btnSettings, *bntMainLog, *btnSupport,
      *btnOrder, *btnTutorial, *btnCloseToolBar;
  QMenu *mnuFile, *mnuTasks, *mnuView, *mnuExternal, *mnuWindow, *mnuInfo, *mnuBetaTester;
  QMenu* mnuRecent;
  QAction *actOpenProject, *actOpenAbi, *actOpenScf, *actOpenFasta, *actOpenSeq, *actNewFasta;
  QAction *actTutorials, *actMainToolbar, *actChromaPreview;
  QAction* actSkins;
  QAction *actCascade, *actTileHorz, *actTileVert, *actRestoreAll, *actMinimizeAll, *actCloseAll;
  QAction *actOrder, *actDebugLog, *actUsageStats, *actTrimiteStat, *actAddUninstaller;
  // Without a menu entry: the info center and the help buttons of the tool bar and the task
  // chooser's info center.
  QAction *actInfoCenter, *actSupport, *actTutorial, *actManual, *actEmail, *actContact,
      *actDownload, *actOrderNow;
  // The menu entries of the task IDs 9 and 10 (the viewer tasks) and of the tools.
  QAction *actTask9, *actTask10;
  QAction *actDereplicator, *actReverseComplement, *actGbkConverter;

  // The one drop target: the Project Manager registers its Job List, reference edit and folder
  // list here (with DropOnJobList, DropOnReferenceEdit, DropOnFolderList as their handlers).
  TDropFileTarget* DropFileTarget() const { return FDropTarget; }

  // Menus of the active MDI child shown in the menu bar.
  QList<QMenu*> MergedMenus() const;

signals:
  // The window was closed (after its clean-up): the program ends with it.
  void Closed();

protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  void RunFirstTimeSteps();
  // First run: the Project Manager and the task chooser centred in the (maximised) area.
  void PlaceFirstRunWindows();
  // Closes the assembly windows, last first, each asking about its unsaved changes; false when
  // one of them stays open.
  bool CloseAssemblyWindows();
  // Every assembly window glued to the main window takes the area's width again.
  void GlueAssemblyWindows();
  void CreateProjManager();
  void CreateTaskChooser();
  void ConnectTaskChooser();
  void EnableMainMenu(bool Enabled);
  // The Project Manager's Job List, reference box and folder list take drops through the one
  // drop target.
  void RegisterProjManDropTargets();
  void InstallMenuHints();
  void CreateActions();
  void CreateMenus();
  void CreateToolBar();
  void ChildActivated(QMdiSubWindow* window);
  void UpdateWindowActions();
  QAction* Action(QMenu* menu, const QString& text, const QKeySequence& shortcut,
                  const std::function<void()>& run);

  void ShowSystemInformation();

  QAction* FTutorialAction = nullptr;
  QAction* FSpacerAction = nullptr;
  bool FLateInitialized = false;
  bool FResizeHandler = true;
  // The last "Tile" command placed the windows; a resize of the main window ends it.
  bool FWindowsTiled = false;
  // First run: the windows are placed again at each resize of the area until it has its
  // maximised size.
  bool FFirstRunPlacement = false;
  bool FFirstRunResized = false;
  QList<QPointer<QMenu>> FMergedMenus;
  TDropFileTarget* FDropTarget;
  TFrmTaskChooser* FTasks = nullptr;
  std::unique_ptr<TUpdater> FUpdater;
};

// The main window of the running program (null when there is none).
TFrmWelto* FrmWelto();

} // namespace dnawelto
