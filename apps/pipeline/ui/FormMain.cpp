// The main window's construction, deferred start-up, settings and clean-up.
#include "apps/pipeline/ui/FormMain.h"

#include "apps/pipeline/MainSettings.h"
#include "apps/pipeline/PipelineTasks.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TaskList.h"
#include "apps/pipeline/TorvaneCommon.h"
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/ui/FormEBlast.h"
#include "apps/pipeline/ui/FormEBlast2.h"
#include "apps/pipeline/ui/FormEFetch.h"
#include "apps/pipeline/ui/FormEGenome.h"
#include "apps/pipeline/ui/FormELink.h"
#include "apps/pipeline/ui/FormEPhstBld.h"
#include "apps/pipeline/ui/FormEPhstSend.h"
#include "apps/pipeline/ui/FormEPhstSum.h"
#include "apps/pipeline/ui/FormESearch.h"
#include "apps/pipeline/ui/FormESummary.h"
#include "apps/pipeline/ui/FormFindText.h"
#include "apps/pipeline/ui/FormIMGSplit.h"
#include "apps/pipeline/ui/FormMerge.h"
#include "apps/pipeline/ui/FormSkins.h"
#include "apps/pipeline/ui/FormTaskRemoveNA.h"
#include "apps/pipeline/ui/PredefListBox.h"
#include "apps/pipeline/ui/TaskSettingsPanel.h"
#include "apps/pipeline/ui/TorvaneGrid.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccAppData.h"
#include "foundation/csShell.h"
#include "foundation/csSystem.h"
#include "foundation/ui/cvEdit.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/ProcessSpawn.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

// InitializeApp shows this text once the window is visible, if IsFirstRun said so. It is fixed
// text: the number of tasks in it is not taken from the factory, so registering another task
// leaves it as it is.
std::string FirstRunText() {
  const std::string t = kProgramTitle;
  return "About " + t + "\r\n\r\n" + t +
         " is a versatile data mining tool for biologists. It allows you to send batch queries to "
         "NCBI and other similar databases and to automatically retrieve and parse the results. "
         "The output is presented in the \"Results table\".\r\n\r\n"
         "The versatility comes from the fact that you can pipe (cascade) multiple tools (aka "
         "\"task\") so the output of a tool goes into the input of the next tool.\r\n"
         "To build your pipeline, add into the \"Used tasks\" the tasks you want to perform and "
         "set the parameters for each task.\r\n\r\n"
         "For most tasks you will see an \"Input column\" and \"Output column\" field. Both "
         "columns refers to the \"Results table\" (see second tab).\r\n"
         "The input column MUST exist (and must contain valid input data), while the output "
         "column is created by the program. However, in most cases you will not create the input "
         "column manually. You will use the output column of the previous task.\r\n\r\n"
         "At the moment there are 8 tasks available. Blast is under construction right now. Many "
         "other tasks will be available soon also.";
}

// Like the two helpers below, gives the widget an object name and a parent. The parent owns the
// widget, so callers keep plain pointers and delete nothing.
QCheckBox* NewCheck(const char* Name, const char* Caption, QWidget* Parent) {
  auto* box = new QCheckBox(Caption, Parent);
  box->setObjectName(Name);
  return box;
}

QPushButton* NewButton(const char* Name, const char* Caption, QWidget* Parent) {
  auto* button = new QPushButton(Caption, Parent);
  button->setObjectName(Name);
  return button;
}

QListWidget* NewList(const char* Name, QWidget* Parent) {
  auto* list = new QListWidget(Parent);
  list->setObjectName(Name);
  return list;
}

} // namespace

TfrmMain::TfrmMain() {
  setObjectName("frmMain");
  // The actions come first because the menus and the pages add them to their bars and copy their
  // captions, tool tips and enabled state. The pages in turn create Log and Grid, which the lines
  // after them use. Handlers may name widgets made later, since they capture this and read the
  // member when they run.
  BuildActions();
  BuildMenus();
  pgMain = new QTabWidget(this);
  pgMain->setObjectName("pgMain");
  tabBuilder = BuildBuilderPage();
  tabResults = BuildResultsPage();
  tabSettings = BuildSettingsPage();
  tabAbout = BuildAboutPage();
  pgMain->addTab(tabBuilder, "Task builder");
  pgMain->addTab(tabResults, "Results table");
  pgMain->addTab(tabSettings, "Settings");
  pgMain->addTab(tabAbout, "About");
  setCentralWidget(pgMain);
  statusBar()->setObjectName("StatusBar");

  pnlShutDown = new QLabel("Shutting down...", this);
  pnlShutDown->setObjectName("pnlShutDown");
  pnlShutDown->setAlignment(Qt::AlignCenter);
  pnlShutDown->setAutoFillBackground(true);
  pnlShutDown->setStyleSheet("QLabel { background: #ffffc0; color: #000000; border: 1px solid "
                             "#808080; font-weight: bold; }");
  pnlShutDown->resize(320, 60);
  pnlShutDown->hide();

  // FRamLog borrows the log widget made by BuildResultsPage; the destructor clears the pointer
  // again.
  FRamLog.RichLog = Log;
  frmFindText = new TfrmFindText(Grid, this);
  // FPanels owns the settings forms. TfrmBlast is registered last, as it needs frmBlastParam,
  // which is created further down.
  FPanels = std::make_unique<TTaskPanels>();
  FPanels->Register(std::make_unique<TfrmGenome>());
  FPanels->Register(std::make_unique<TfrmRemoveNA>());
  FPanels->Register(std::make_unique<TfrmSearch>());
  FPanels->Register(std::make_unique<TfrmELink>());
  FPanels->Register(std::make_unique<TfrmFetch>());
  FPanels->Register(std::make_unique<TfrmSummary>());
  FPanels->Register(std::make_unique<TfrmPhastBld>());
  FPanels->Register(std::make_unique<TfrmPhastSend>());
  FPanels->Register(std::make_unique<TfrmPhastSum>());
  FPanels->Register(std::make_unique<TfrmIMGSplit>());
  TrayIcon = new legacy::TQuarnTrayIcon(this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setIcon(windowIcon());
  TrayIcon->setToolTip(kProgramTitle);
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick)
      TrayIcon->PutIconOnlyInTask();
  });
  frmBlastParam = new TfrmBlastParam(legacy::GetAppIniFileName(false), this);
  // The panel gets a function and not the path itself, so it reads the edit when it asks and sees
  // a folder changed since the panel was made.
  auto blast = std::make_unique<TfrmBlast>(frmBlastParam,
                                           [this] { return edtBlastPath->text().toStdString(); });
  // "NGS workbench" opens the panel's input file in Quillon.
  blast->OnWorkbench = [this](const std::string& File) {
    // An empty name gives an empty argument list and not a list with one empty string, so Quillon
    // starts without any argument.
    StartSibling("Quillon",
                 File.empty() ? std::vector<std::string>{} : std::vector<std::string>{File});
  };
  FPanels->Register(std::move(blast));

  setWindowTitle(kProgramTitle);
  resize(1200, 560);
  // The deferred start-up runs from the message loop, after every window exists.
  QTimer::singleShot(0, this, [this] {
    // Cleanup sets FCleaned even when start-up has not run, so a window closed before this timer
    // fires is not initialized afterwards.
    if (!Initialized() && !FCleaned) InitializeApp();
  });
}

TfrmMain::~TfrmMain() {
  // After a normal close this call returns at once, as closeEvent has cleaned up already; it does
  // the work when the window is destroyed without being closed.
  Cleanup();
  FRamLog.RichLog = nullptr;
}

void TfrmMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // A state change can arrive before the tray icon exists, hence the test. chkTrayMinim needs none
  // of its own: the constructor builds the settings page before the icon.
  if (event->type() == QEvent::WindowStateChange && TrayIcon)
    TrayIcon->FollowMinimize(chkTrayMinim->isChecked());
}

void TfrmMain::BuildActions() {
  // make writes the new action into the member passed by reference and gives it its name, key and
  // handler. The final addAction on the window matters: a shortcut works only if its action
  // belongs to a widget, so without it the keys of an action that sits in no menu or toolbar would
  // be dead.
  auto make = [this](QAction*& action, const char* name, const char* caption,
                     const QKeySequence& keys, auto handler) {
    action = new QAction(caption, this);
    action->setObjectName(name);
    if (!keys.isEmpty()) action->setShortcut(keys);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
  };
  make(actExecCur, "actExecCur", "Execute cur task", QKeySequence(Qt::Key_F8),
       [this] { ExecuteCurrent(); });
  actExecCur->setToolTip("This will not clear the 'Results table'");
  make(actExecAll, "actExecAll", "&Execute all tasks", QKeySequence(Qt::Key_F9),
       [this] { ExecuteAll(); });
  make(actProjAbort, "actProjAbort", "&Abort", QKeySequence(Qt::SHIFT | Qt::Key_Escape),
       [this] { Abort(); });
  // Starts disabled, like btnAbort on the builder page. That button triggers this action but does
  // not follow its state, so both have to be switched.
  actProjAbort->setEnabled(false);
  make(actMoveUp, "actMoveUp", "Move selected task up", QKeySequence(Qt::CTRL | Qt::Key_PageUp),
       [this] { MoveTaskUp(); });
  make(actMoveDown, "actMoveDown", "Move selected task down",
       QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { MoveTaskDown(); });
  make(actClearTsk, "actClearTsk", "Clear tasks", QKeySequence(), [this] { ClearTasks(); });
  make(actProjNew, "actProjNew", "&New project", QKeySequence(Qt::CTRL | Qt::Key_N),
       [this] { ProjNew(); });
  make(actProjLoad, "actProjLoad", "&Load project...", QKeySequence(Qt::CTRL | Qt::Key_F1),
       [this] { ProjLoad(); });
  make(actProjReload, "actProjReload", "Reload project", QKeySequence(Qt::CTRL | Qt::Key_F5),
       [this] { ProjReload(); });
  make(actProjSave, "actProjSave", "&Save project", QKeySequence(Qt::CTRL | Qt::Key_S),
       [this] { ProjSave(); });
  make(actProjSaveAs, "actProjSaveAs", "Save project &as...",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { ProjSaveAs(); });
  make(actProjBackup, "actProjBackup", "Backup project", QKeySequence(Qt::SHIFT | Qt::Key_F12),
       [this] { ProjBackup(); });
  actProjBackup->setToolTip(
      "Save a copy of current project. The name will be incremented automatically.");
  make(actProjOpenDir, "actProjOpenDir", "Open project's folder",
       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O),
       [this] { legacy::ShellExplore(GetProjectFolder()); });
  make(actSavePredef, "actSavePredef", "Save 'Used tasks' as predefined task",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_P), [this] { SavePredef(); });
  make(actOpenPredef, "actOpenPredef", "Open 'Predefined tasks' folder",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O),
       [] { legacy::ShellExplore(GetPredefTasksFolder()); });
  make(actLoadTrvFile, "actLoadTrvFile", "&Load 'Results table'...",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_L), [this] { LoadTrvFile(); });
  make(actSaveTrvFile, "actSaveTrvFile", "&Save 'Results table'", QKeySequence(),
       [this] { SaveTrvFile(); });
  make(actDelCol, "actDelCol", "Delete &column", QKeySequence(Qt::Key_F11), [this] { DelCol(); });
  make(actDelRow, "actDelRow", "Delete &row", QKeySequence(Qt::Key_F12), [this] { DelRow(); });
  make(actDelNA, "actDelNA", "Remove '&N/A' rows", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_N),
       [this] { DelNA(); });
  make(actImportCSV, "actImportCSV", "&Import CSV file...",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I), [this] { ImportCSV(false); });
  actImportCSV->setToolTip("The top row MUST contain the column name.");
  make(actAppendCSV, "actAppendCSV", "Append CS&V file...",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_W), [this] { ImportCSV(true); });
  actAppendCSV->setToolTip("The top row MUST contain the column name.");
  make(actExpCSV, "actExpCSV", "Export as CS&V", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V),
       [this] { ExportCSV(); });
  make(actNewRow, "actNewRow", "Add new row", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_R),
       [this] { NewRow(); });
  // Adds nothing yet: it reveals the name field on the results page, and the column is made when
  // btnAddCol is clicked.
  make(actNewCol, "actNewCol", "Add ne&w column", QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] {
    pnlNewCol->show();
    edtNewCol->setFocus();
  });
  make(actCopyCol, "actCopyCol", "Copy column", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C),
       [this] { CopyColumn(); });
  make(actSortCol, "actSortCol", "Sor&t by selected column",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S), [this] { SortByCurrentColumn(); });
  make(actClearTbl, "actClearTbl", "C&lear table",
       QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Backspace), [this] { ClearTable(); });
  make(actFindText, "actFindText", "Find text...", QKeySequence(Qt::Key_F3), [this] {
    // show does nothing for a window that is already open, so raise and activateWindow bring it to
    // the front on a second F3.
    frmFindText->show();
    frmFindText->raise();
    frmFindText->activateWindow();
  });
  make(actFindCol, "actFindCol", "Find column...", QKeySequence(Qt::CTRL | Qt::Key_F), [] {});
  actFindCol->setEnabled(false);
}

// Uses the actions as they stand, so BuildActions must have run before.
void TfrmMain::BuildMenus() {
  QMenu* project = menuBar()->addMenu("&Project");
  for (QAction* action : {actProjNew, actProjLoad, actProjReload, actProjSave, actProjSaveAs,
                          actProjBackup, actProjOpenDir})
    project->addAction(action);
  // A menu item with a caption or key of its own that runs an action. The action's key stays
  // the action's; a key of the item's own works too.
  auto menuItem = [this](QMenu* menu, QAction* action, const char* caption,
                         const QKeySequence& ownKeys) {
    auto* item = menu->addAction(caption);
    item->setObjectName(action->objectName() + "Menu");
    if (ownKeys.isEmpty()) {
      // Qt calls a key ambiguous when two active actions in a window hold it, and then triggers
      // neither. The narrow context keeps the copy out of that contest, so F8 still runs
      // actExecCur while the menu shows it.
      item->setShortcut(action->shortcut());
      item->setShortcutContext(Qt::WidgetShortcut); // shown only: the action owns the key
    } else {
      item->setShortcut(ownKeys);
    }
    // enabledChanged reports only later changes, so the present state is copied first. The link
    // runs one way: code enables or disables the action, and the item follows.
    item->setEnabled(action->isEnabled());
    connect(item, &QAction::triggered, action, &QAction::trigger);
    connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
  };
  QMenu* tasks = menuBar()->addMenu("&Tasks");
  tasks->addAction(actExecAll);
  menuItem(tasks, actExecCur, "Execute current task", {});
  tasks->addAction(actProjAbort);
  tasks->addSeparator();
  for (QAction* action : {actMoveUp, actMoveDown, actClearTsk})
    tasks->addAction(action);
  tasks->addSeparator();
  tasks->addAction(actSavePredef);
  tasks->addAction(actOpenPredef);
  QMenu* table = menuBar()->addMenu("T&able");
  for (QAction* action : {actDelCol, actDelRow, actDelNA})
    table->addAction(action);
  table->addSeparator();
  for (QAction* action : {actImportCSV, actAppendCSV, actExpCSV})
    table->addAction(action);
  table->addSeparator();
  // A new row thus has two keys: Ctrl+Alt+R from the action and Ctrl+Shift+Insert from this item,
  // which triggers the action.
  menuItem(table, actNewRow, "Add new row", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Insert));
  for (QAction* action : {actNewCol, actCopyCol})
    table->addAction(action);
  menuItem(table, actSortCol, "Sor&t by column", {});
  table->addAction(actClearTbl);
  table->addSeparator();
  table->addAction(actFindText);
  table->addAction(actFindCol);
  table->addSeparator();
  table->addAction(actLoadTrvFile);
  table->addAction(actSaveTrvFile);
  QMenu* tools = menuBar()->addMenu("T&ools");
  // The inner lambda keeps the bare char pointer. That works because the names passed are string
  // literals, which live as long as the program.
  auto sibling = [this](const char* Name) { return [this, Name] { StartSibling(Name); }; };
  QAction* quillon = tools->addAction("&Process SFQ/SFF/FASTA file...", this, sibling("Quillon"));
  quillon->setObjectName("actQuillon");
  quillon->setToolTip("Load the input file in Quillon and pre-process it (dirty sequence "
                      "cleaning, end trimming, dereplication, etc)");
  quillon->setStatusTip(quillon->toolTip());
  QAction* merge = tools->addAction("Me&rge files", this, [this] {
    // A new window at every opening; it frees itself when closed.
    (new TfrmMerge(this))->show();
  });
  merge->setObjectName("mnuMergefiles");
  tools->addAction("Dereplicate se&quences", this, sibling("Dereplicator"))
      ->setObjectName("mnuDereplicator");
  QMenu* blastMenu = tools->addMenu("NCBI Blast");
  blastMenu->addAction("Install Blast", this, sibling("Ostrel"))->setObjectName("mnuInstallBlast1");
  blastMenu->addAction("Check for Blast &updates", this, sibling("Ostrel"))
      ->setObjectName("mnuInstallBlast2");
  blastMenu->addAction("&Kelvane", this, sibling("Kelvane"))->setObjectName("mnuKelvane");
  QMenu* help = menuBar()->addMenu("&Help");
  help->addAction("&About", this, [this] { pgMain->setCurrentWidget(tabAbout); });
}

// Starts another program of the suite. A missing file ends the call before the spawn, and a failed
// spawn is reported with the full path.
void TfrmMain::StartSibling(const std::string& Name, const std::vector<std::string>& Args) {
  // The suite's programs lie beside this one.
  const std::filesystem::path program = legacy::GetAppFolder() / Name;
  if (!legacy::FileExistsMsg(program.string())) return;
  // The first element is the program's own path, followed by the arguments in their order:
  // "Quillon" with the argument "reads.fasta" gives {folder/Quillon, reads.fasta}.
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), Args.begin(), Args.end());
  std::string error;
  if (!platform::SpawnDetached(argv, error))
    legacy::ShowError("Cannot execute file \r\n" + program.string());
}

QWidget* TfrmMain::BuildBuilderPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabBuilder");
  auto* row = new QHBoxLayout(page);

  grpTasks = new QGroupBox("Pipeline builder", page);
  grpTasks->setObjectName("grpTasks");
  auto* builder = new QHBoxLayout(grpTasks);
  pgTasks = new QTabWidget(grpTasks);
  pgTasks->setObjectName("pgTasks");
  lstAvailTasks = NewList("lstAvailTasks", pgTasks);
  lstPredef = new TPredefTasks(pgTasks);
  lstFilters = NewList("lstFilters", pgTasks);
  pgTasks->addTab(lstAvailTasks, "Primary tasks");
  pgTasks->addTab(lstPredef, "Predefined tasks");
  pgTasks->addTab(lstFilters, "Filters");
  pgTasks->setMinimumWidth(230);
  builder->addWidget(pgTasks, 3);

  auto* middle = new QVBoxLayout;
  middle->addStretch();
  btnAddTask = NewButton("btnAddTask", ">", grpTasks);
  btnAddTask->setToolTip("Add selected task to 'Used tasks'\r\nShortcut key: Ins");
  btnRemTask = NewButton("btnRemTask", "<", grpTasks);
  btnRemTask->setToolTip("Remove selected task from 'Used tasks'\r\nShortcut key: Del");
  for (QPushButton* button : {btnAddTask, btnRemTask}) {
    button->setFixedWidth(32);
    middle->addWidget(button);
  }
  middle->addStretch();
  builder->addLayout(middle);

  auto* current = new QVBoxLayout;
  current->addWidget(new QLabel("Current job list", grpTasks));
  lstCurrTasks = NewList("lstCurrTasks", grpTasks);
  lstCurrTasks->setMinimumWidth(200);
  current->addWidget(lstCurrTasks, 1);
  auto* start = new QHBoxLayout;
  start->addWidget(new QLabel("Execute from task", grpTasks));
  spnStartFrom = new QSpinBox(grpTasks);
  spnStartFrom->setObjectName("spnStartFrom");
  // Zero is the only value while the range is 0 to 0, and the handler below ignores it. Tasks
  // count from 1 in this box.
  spnStartFrom->setRange(0, 0);
  start->addWidget(spnStartFrom);
  start->addStretch();
  current->addLayout(start);
  auto* runs = new QHBoxLayout;
  btnStart1 = NewButton("btnStart1", "Execute cur task", grpTasks);
  btnStart1->setToolTip(actExecCur->toolTip());
  btnStart = NewButton("btnStart", "Execute all tasks", grpTasks);
  btnAbort = NewButton("btnAbort", "Abort", grpTasks);
  btnAbort->setEnabled(false);
  runs->addWidget(btnStart1);
  runs->addWidget(btnStart);
  runs->addWidget(btnAbort);
  current->addLayout(runs);
  builder->addLayout(current, 3);
  // The builder and the parameter panel share the width 5 to 4: of 900 pixels about 500 and 400,
  // as long as the minimum widths allow it.
  row->addWidget(grpTasks, 5);

  pnlTaskParam = new QWidget(page);
  pnlTaskParam->setObjectName("pnlTaskParam");
  auto* paramLayout = new QGridLayout(pnlTaskParam);
  auto* hint = new QLabel("Click a current task to see its parameters", pnlTaskParam);
  hint->setObjectName("lblTaskParamHint");
  lblTaskParamHint = hint;
  hint->setAlignment(Qt::AlignCenter);
  hint->setStyleSheet("QLabel { color: #505050; }");
  paramLayout->addWidget(hint, 0, 0, Qt::AlignCenter);
  pnlTaskParam->setMinimumWidth(380);
  row->addWidget(pnlTaskParam, 4);

  connect(btnAddTask, &QPushButton::clicked, this, [this] { AddTask(); });
  connect(btnRemTask, &QPushButton::clicked, this, [this] { RemoveTask(); });
  // The buttons trigger the actions and do not call the methods, so a click takes the same path as
  // the menu and the key.
  connect(btnStart1, &QPushButton::clicked, actExecCur, &QAction::trigger);
  connect(btnStart, &QPushButton::clicked, actExecAll, &QAction::trigger);
  connect(btnAbort, &QPushButton::clicked, actProjAbort, &QAction::trigger);
  connect(lstCurrTasks, &QListWidget::itemClicked, this, [this] { ShowTaskParams(); });
  // The first click of a double click also emits itemClicked, so the parameters are shown before
  // the run starts.
  connect(lstCurrTasks, &QListWidget::itemDoubleClicked, this, [this] {
    if (!Running()) ExecuteCurrent();
  });
  connect(spnStartFrom, &QSpinBox::valueChanged, this, [this](int Value) {
    // The box counts from 1, while list rows and StartFrom count from 0: a 3 selects row 2 and
    // sets StartFrom to 2. FTaskList is null until InitializeApp makes it and again after Cleanup,
    // hence the first test.
    if (!FTaskList || Value < 1) return;
    lstCurrTasks->setCurrentRow(Value - 1);
    FTaskList->StartFrom = Value - 1;
  });
  auto describe = [this] {
    // FFactory is made by InitializeApp and released by Cleanup, while the list widget outlives it
    // at both ends; currentItem is null in a list without a current row.
    if (!FFactory || !lstAvailTasks->currentItem()) return;
    StatusText(FFactory->GetTaskDescription(lstAvailTasks->currentItem()->text().toStdString()));
  };
  connect(lstAvailTasks, &QListWidget::itemClicked, this, describe);
  connect(lstFilters, &QListWidget::itemClicked, this, [this] {
    if (!FFactory || !lstFilters->currentItem()) return;
    StatusText(FFactory->GetTaskDescription(lstFilters->currentItem()->text().toStdString()));
  });
  connect(lstPredef, &QListWidget::itemClicked, this,
          [this] { StatusText(lstPredef->GetTaskDescr()); });
  // Key presses go to the list that has the focus, so Insert and Delete are caught by a filter on
  // the lists and handled in eventFilter.
  lstAvailTasks->installEventFilter(this);
  lstFilters->installEventFilter(this);
  lstPredef->installEventFilter(this);
  lstCurrTasks->installEventFilter(this);
  return page;
}

QWidget* TfrmMain::BuildResultsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabResults");
  auto* box = new QVBoxLayout(page);
  auto* bar = new QToolBar(page);
  bar->setObjectName("tlbTable");
  bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  // The buttons keep the commands' access keys; "Clear" is short for "Clear table".
  for (QAction* action : {actDelRow, actDelCol, actDelNA}) {
    action->setIconText(action->text());
    bar->addAction(action);
  }
  // Only the button text is shortened. The menu shows text(), which stays the full caption.
  actClearTbl->setIconText("C&lear");
  bar->addAction(actClearTbl);
  bar->addSeparator();
  bar->addAction(actProjReload);
  box->addWidget(bar);

  pnlNewCol = new QWidget(page);
  pnlNewCol->setObjectName("pnlNewCol");
  auto* newCol = new QHBoxLayout(pnlNewCol);
  newCol->setContentsMargins(0, 0, 0, 0);
  newCol->addWidget(new QLabel("Add new column    Column name", pnlNewCol));
  edtNewCol = new QLineEdit("MyColumn", pnlNewCol);
  edtNewCol->setObjectName("edtNewCol");
  btnAddCol = NewButton("btnAddCol", "Add", pnlNewCol);
  newCol->addWidget(edtNewCol);
  newCol->addWidget(btnAddCol);
  newCol->addStretch();
  pnlNewCol->hide();
  box->addWidget(pnlNewCol);
  connect(btnAddCol, &QPushButton::clicked, this, [this] { AddNewColumn(); });

  spltLog = new QSplitter(Qt::Horizontal, page);
  spltLog->setObjectName("spltLog");
  Grid = new TTorvaneGrid(spltLog);
  Grid->setObjectName("Grid");
  pnlLog = new QWidget(spltLog);
  pnlLog->setObjectName("pnlLog");
  auto* logBox = new QVBoxLayout(pnlLog);
  logBox->setContentsMargins(0, 0, 0, 0);
  Log = new legacy::TRichLog(pnlLog);
  Log->setObjectName("Log");
  Log->SetVerbosity(3);
  logBox->addWidget(Log);
  spltLog->addWidget(Grid);
  spltLog->addWidget(pnlLog);
  // Width gained by the window goes to the grid: 200 pixels more widen the grid by 200 and leave
  // the log as it is.
  spltLog->setStretchFactor(0, 1);
  spltLog->setStretchFactor(1, 0);
  // The log's width is the user's: it changes only when the splitter is moved.
  connect(spltLog, &QSplitter::splitterMoved, this, [this] {
    // A log dragged shut has size 0. It is not recorded, so FSettings keeps the last visible width
    // and the next start restores a log that can be seen.
    if (spltLog->sizes().size() == 2 && spltLog->sizes()[1] > 0)
      FSettings.pnlLog = spltLog->sizes()[1];
  });
  box->addWidget(spltLog, 1);

  auto* bottom = new QHBoxLayout;
  chkAutoSwitch = NewCheck("chkAutoSwitch", "Auto switch to this tab", page);
  chkAutoSwitch->setToolTip("Auto switch to this tab when START is pressed");
  bottom->addWidget(chkAutoSwitch);
  bottom->addStretch();
  lblVerbos = new QLabel("Level of details", page);
  lblVerbos->setObjectName("lblVerbos");
  bottom->addWidget(lblVerbos);
  trkVerbosity = new QSlider(Qt::Horizontal, page);
  trkVerbosity->setObjectName("trkVerbosity");
  trkVerbosity->setRange(1, 6);
  trkVerbosity->setPageStep(1);
  trkVerbosity->setTickPosition(QSlider::TicksBelow);
  trkVerbosity->setFixedWidth(140);
  bottom->addWidget(trkVerbosity);
  box->addLayout(bottom);
  connect(trkVerbosity, &QSlider::valueChanged, this, [this](int Level) {
    Log->SetVerbosity(Level);
    lblVerbos->setText(ToQ("Detail level: " + legacy::VerbosityAsString(Level)));
  });
  connect(Grid, &QTableView::clicked, this, [this](const QModelIndex& index) {
    // The model counts from 0. The column is shown from 1 and the row from 2, so the top left cell
    // reads "Row 2   Col 1".
    StatusText("Row " + std::to_string(index.row() + 2) + "   Col " +
               std::to_string(index.column() + 1));
  });
  return page;
}

QWidget* TfrmMain::BuildSettingsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabSettings");
  auto* grid = new QGridLayout(page);

  auto* grpBlast = new QGroupBox("Blast", page);
  grpBlast->setObjectName("grpSettings");
  auto* blast = new QHBoxLayout(grpBlast);
  blast->addWidget(new QLabel("Blast binaries folder:", grpBlast));
  auto* blastPath = new foundation::TQuarnEdit(grpBlast);
  // Light red while the text names no folder.
  blastPath->SetCheckDirExistence(true);
  edtBlastPath = blastPath;
  edtBlastPath->setObjectName("edtBlastPath");
  edtBlastPath->setToolTip("Folder where Blast programs are located.\nMUST end with a "
                           "path delimiter (/) char.");
  blast->addWidget(edtBlastPath, 1);
  auto* btnBlastBin = new QPushButton("...", grpBlast);
  btnBlastBin->setObjectName("btnBlastBin");
  btnBlastBin->setToolTip("Browse for folders");
  connect(btnBlastBin, &QPushButton::clicked, this, [this] {
    const QString current = edtBlastPath->text();
    // The dialog opens in the present folder if that exists, else in the home folder. On cancel it
    // returns an empty string, and the old path stays. A chosen path goes through
    // TrailPathDelimiter, because the setting must end in a slash.
    const QString start = QFileInfo(current).isDir() ? current : QDir::homePath();
    const QString folder =
        QFileDialog::getExistingDirectory(this, "Choose Blast binary folder...", start);
    if (!folder.isEmpty())
      edtBlastPath->setText(ToQ(legacy::TrailPathDelimiter(folder.toStdString())));
  });
  blast->addWidget(btnBlastBin);
  grid->addWidget(grpBlast, 0, 0, 1, 2);

  auto* grpSystem = new QGroupBox("System", page);
  grpSystem->setObjectName("grpSystem");
  auto* system = new QVBoxLayout(grpSystem);
  chkRunWithWin = NewCheck("chkRunWithWin", "Start with Windows", grpSystem);
  chkRunWithWin->setToolTip("This program will start when you log in");
  chkBipLongOp = NewCheck("chkBipLongOp", "Beep after long operations", grpSystem);
  chkTrayMinim = NewCheck("chkTrayMinim", "Minimize to tray", grpSystem);
  for (QCheckBox* box : {chkRunWithWin, chkBipLongOp, chkTrayMinim})
    system->addWidget(box);
  auto* btnCheckInet = new QPushButton("Check Internet status", grpSystem);
  btnCheckInet->setObjectName("btnCheckInet");
  system->addWidget(btnCheckInet, 0, Qt::AlignLeft);
  // Both write per-user files only (desktop entry, MIME package), and only on the user's click.
  auto* btnDeskSh = new QPushButton("Create desktop shortcut", grpSystem);
  btnDeskSh->setObjectName("btnDeskSh");
  system->addWidget(btnDeskSh, 0, Qt::AlignLeft);
  connect(btnDeskSh, &QPushButton::clicked, this, [] {
    if (!foundation::CreateAppShortcut(kProgramTitle, true))
      legacy::ShowError("Cannot create the desktop shortcut.");
  });
  auto* btnChangeSkin = new QPushButton("Change skin (EXPERIMENTAL!)", grpSystem);
  btnChangeSkin->setObjectName("btnChangeSkin");
  system->addWidget(btnChangeSkin, 0, Qt::AlignLeft);
  connect(btnChangeSkin, &QPushButton::clicked, this, [this] { ShowSkinSelector(this); });
  auto* Button1 = new QPushButton("Associate with TSK files", grpSystem);
  Button1->setObjectName("Button1");
  Button1->setToolTip("Associate itself with TSK files so the program will start and load a TSK "
                      "file when you double click it in the file manager");
  system->addWidget(Button1, 0, Qt::AlignLeft);
  connect(Button1, &QPushButton::clicked, this, [] {
    if (foundation::AssociateWith(".tsk", "Torvane Visual Flowrigline project", false, true, true))
      legacy::ShowInfo("TSK files now open in " + std::string(kProgramTitle) + ".");
  });
  // The page it asks for is a setting ("InternetTest" in [Services]).
  connect(btnCheckInet, &QPushButton::clicked, this, [] {
    if (legacy::TestInternetConnection()) legacy::ShowInfo("The program can connect to Internet.");
  });
  system->addStretch();
  grid->addWidget(grpSystem, 1, 0);
  // Only a click of the user changes the login entry; loading the settings never does.
  connect(chkRunWithWin, &QCheckBox::clicked, this, [](bool Checked) {
    if (!foundation::TAppData::RunSelfAtWinStartUp(Checked))
      legacy::ShowError("Cannot change the start-up entry of the program.");
  });

  auto* grp2 = new QGroupBox("Project settings", page);
  grp2->setObjectName("grp2");
  auto* project = new QVBoxLayout(grp2);
  chkSaveEndTsk = NewCheck("chkSaveEndTsk", "Automatically save project after each task", grp2);
  chkAutoSave = NewCheck("chkAutoSave", "Automatically save project at shutdown", grp2);
  chkDelEmpty = NewCheck("chkDelEmpty", "Automatically remove empty columns", grp2);
  chkDelEmpty->setToolTip(
      "At the end of the job, automatically remove columns from Results Table that contains no "
      "data");
  for (QCheckBox* box : {chkSaveEndTsk, chkAutoSave, chkDelEmpty})
    project->addWidget(box);
  auto* every = new QHBoxLayout;
  auto* everyLabel = new QLabel("Auto save project every", grp2);
  spnAutoSaveTime = new QSpinBox(grp2);
  spnAutoSaveTime->setObjectName("spnAutoSaveTime");
  spnAutoSaveTime->setRange(1, 300);
  spnAutoSaveTime->setValue(10);
  auto* minutes = new QLabel("minutes", grp2);
  for (QWidget* w : std::initializer_list<QWidget*>{everyLabel, spnAutoSaveTime, minutes}) {
    w->setEnabled(false);
    every->addWidget(w);
  }
  // Shown disabled, still readable.
  for (QLabel* label : {everyLabel, minutes})
    label->setStyleSheet("QLabel:disabled { color: #5f5f5f; }");
  every->addStretch();
  project->addLayout(every);
  project->addStretch();
  grid->addWidget(grp2, 1, 1);

  auto* grpNCBI = new QGroupBox("NCBI server", page);
  grpNCBI->setObjectName("grpNCBI");
  auto* ncbi = new QFormLayout(grpNCBI);
  auto* delay = new QHBoxLayout;
  snpTaskDelay = new QSpinBox(grpNCBI);
  snpTaskDelay->setObjectName("snpTaskDelay");
  // The upper bound still fits a 32-bit int, whose maximum is 2147483647. The lower one lies under
  // the advised delay, so the box itself does not hold the user to it: at 340 ms three requests
  // take 1020 ms, just over a second, at 333 ms only 999.
  snpTaskDelay->setRange(20, 2000000000);
  snpTaskDelay->setToolTip("NCBI accepts at most three requests a second from one user; a value "
                           "slightly above 333 ms is recommended.");
  delay->addWidget(snpTaskDelay);
  delay->addWidget(new QLabel("ms", grpNCBI));
  delay->addStretch();
  ncbi->addRow("Delay between tasks:", delay);
  edtToolName = new QLineEdit(grpNCBI);
  edtToolName->setObjectName("edtToolName");
  edtEmail = new QLineEdit(grpNCBI);
  edtEmail->setObjectName("edtEmail");
  const char* identityHint = "The NCBI server asks for these fields. They need not be filled "
                             "when no queries go to NCBI.";
  edtToolName->setToolTip(identityHint);
  edtEmail->setToolTip(identityHint);
  ncbi->addRow("Tool name", edtToolName);
  ncbi->addRow("Email", edtEmail);
  grid->addWidget(grpNCBI, 2, 0, 1, 2);
  grid->setRowStretch(3, 1);
  return page;
}

// The labels stay empty here; InitializeApp fills them, and it shows the link and the crash button
// only when their conditions hold.
QWidget* TfrmMain::BuildAboutPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabAbout");
  auto* box = new QVBoxLayout(page);
  box->addStretch();
  lblName = new QLabel(page);
  lblName->setObjectName("lblName");
  QFont big = lblName->font();
  big.setPixelSize(20);
  big.setBold(true);
  lblName->setFont(big);
  lblVersion = new QLabel(page);
  lblVersion->setObjectName("lblVersion");
  lblHomePage = new QLabel(page);
  lblHomePage->setObjectName("lblHomePage");
  lblHomePage->setOpenExternalLinks(true);
  btnTestEureka = NewButton("btnTestEureka", "Crash test", page);
  btnTestEureka->hide();
  // Crashes the program on purpose, so InitializeApp shows the button only when IsTester says so.
  connect(btnTestEureka, &QPushButton::clicked, this, [] { foundation::GenerateCrash(); });
  for (QWidget* w : std::initializer_list<QWidget*>{lblName, lblVersion, lblHomePage})
    box->addWidget(w, 0, Qt::AlignHCenter);
  box->addWidget(btnTestEureka, 0, Qt::AlignHCenter);
  box->addStretch();
  return page;
}

// ---------------------------------------------------------------------------------------------
// Start-up

std::string TfrmMain::GetDefaultProjectPath() {
  const fs::path folder = platform::DocumentsFolder() / kProgramTitle / "My Project";
  std::error_code ec;
  // The error_code overload reports failure without throwing. The code is not looked at, so the
  // path is returned even if the folder could not be created. A folder that already exists is no
  // error.
  fs::create_directories(folder, ec);
  return folder.string();
}

std::string TfrmMain::GetPredefTasksFolder() {
  // The final slash is part of the result, so file names can be appended to it directly.
  return (legacy::GetAppDataFolder(kProgramTitle, true) / "Predefined tasks").string() + "/";
}

std::string TfrmMain::GetProjectFolder() const {
  // Empty while there is no task list or the project has no file name yet, so callers must expect
  // an empty string.
  if (!FTaskList || FTaskList->FileName.empty()) return {};
  return legacy::ExtractFolder(FTaskList->FileName);
}

// A call rebuilds the whole caption, so passing an empty status removes the previous one.
void TfrmMain::SetMainCaption(const std::string& Status) {
  std::string caption = std::string(kProgramTitle) + " v" + legacy::GetAppVersion();
  if (foundation::TAppData::RunningHome()) caption += "  CompilerOpt: 1";
  if (!Status.empty()) caption += " - " + Status;
  setWindowTitle(ToQ(caption));
}

// Does the start-up work that the constructor leaves out: builds table, factory and task list,
// fills the lists, loads the settings, shows the window and opens a project. The order counts: the
// settings are applied before show, so the window appears in its stored place, and the project is
// loaded last, when the grid has its table and the task lists are filled.
void TfrmMain::InitializeApp() {
  platform::UI().SetBusyCursor(true);
  // The destructor ends the busy cursor however the function is left, also by an exception. The
  // object lives to the end of the function, so the cursor stays busy while the project loads.
  struct TRestoreCursor {
    ~TRestoreCursor() { platform::UI().SetBusyCursor(false); }
  } restore;
  const bool firstRun = legacy::IsFirstRun(kProgramTitle);
  legacy::GetAppDataFolder(kProgramTitle, true);
  btnTestEureka->setVisible(legacy::IsTester());
  SetMainCaption("");
  lblName->setText(kProgramTitle);
  lblVersion->setText(ToQ("Version: " + legacy::GetAppVersion() + " (pre-release)"));
  // The maker's home page is a setting ("Web pages", "HomePage"), empty until set.
  const std::string home =
      platform::IniFile(legacy::GetAppIniFileName(false)).ReadString("Web pages", "HomePage", "");
  const bool webAddress = home.starts_with("https://") || home.starts_with("http://");
  lblHomePage->setText(
      webAddress ? QString("<a href=\"%1\">Home</a>").arg(ToQ(home).toHtmlEscaped()) : QString());
  lblHomePage->setVisible(webAddress);

  // The later objects get plain pointers to the earlier ones: the factory to the table, the list
  // to the factory and to FRamLog. Tasks are registered before their names are read below. Cleanup
  // releases the list first for the same reason.
  FTable = std::make_unique<TTorvaneTable>();
  FFactory = std::make_unique<TTaskFactory>(FTable.get());
  RegisterPipelineTasks(*FFactory);
  FTaskList = std::make_unique<TTaskList>(FFactory.get(), &FRamLog);
  FTaskList->OnProgress = [this](TTask* Sender, int32_t Current, int32_t Max) {
    TaskProgress(Sender, Current, Max);
  };

  std::vector<std::string> names;
  FFactory->RegisteredTasks(names);
  for (const std::string& name : names)
    lstAvailTasks->addItem(ToQ(name));
  FFactory->RegisteredFilters(names);
  for (const std::string& name : names)
    lstFilters->addItem(ToQ(name));
  lstPredef->FFactory = FFactory.get();
  lstPredef->RegisterFolder(GetPredefTasksFolder());
  for (const char* name : {"Sort by column", "Remove column", "Apply filter", "Apply condition"})
    lstFilters->addItem(name);
  if (lstAvailTasks->count() > 0) lstAvailTasks->setCurrentRow(0);

  LoadIniFile();
  LoadSkinFromIni();
  Grid->AssignTable(FTable.get());
  show();
  activateWindow();

  if (firstRun) legacy::ShowInfo(FirstRunText());

  std::error_code ec;
  // A file given on the command line comes before the last project. If it is not an existing
  // regular file, the last project is tried, and if that is missing too, the program starts with
  // no project loaded. With an error_code, is_regular_file returns false on errors and does not
  // throw.
  const std::string param = CommandLineFile;
  if (!param.empty() && fs::is_regular_file(param, ec))
    LoadProject(param);
  else if (!FSettings.LastProject.empty() && fs::is_regular_file(FSettings.LastProject, ec))
    LoadProject(FSettings.LastProject);
}

// Reads both groups of settings from one file and copies them to the controls at the end, so
// SettingsToControls sees loaded values. ApplyLimits follows the load because it works on
// FServices as read.
void TfrmMain::LoadIniFile() {
  platform::IniFile ini(legacy::GetAppIniFileName(false));
  FSettings.Load(ini, GetDefaultProjectPath(), GetBlastBinFolder());
  FServices.Load(ini);
  FServices.ApplyLimits();
  SettingsToControls();
}

void TfrmMain::SaveIniFile() {
  // The controls hold the current values, so they are copied first. The task list must still exist
  // here: once it is reset, the last project would be stored as an empty name. Both groups are
  // saved into the same ini, and ini.Save then writes the file, which is why its result is
  // checked.
  ControlsToSettings();
  FSettings.LastProject = FTaskList ? FTaskList->FileName : std::string();
  platform::IniFile ini(legacy::GetAppIniFileName(true));
  FSettings.Save(ini);
  FServices.Save(ini);
  if (!ini.Save()) legacy::ShowError("Cannot save the settings: " + ini.LastError());
}

void TfrmMain::SettingsToControls() {
  setGeometry(FSettings.Left, FSettings.Top, FSettings.Width, FSettings.Height);
  // The stored index may not fit the tabs: with the four tabs here, 7 becomes 3 and -1 becomes 0.
  pgMain->setCurrentIndex(std::clamp(FSettings.LastTab, 0, pgMain->count() - 1));
  pgTasks->setCurrentIndex(std::clamp(FSettings.LastTask, 0, pgTasks->count() - 1));
  trkVerbosity->setValue(FSettings.trkVerbosity);
  // setValue emits valueChanged only on a change, so log and label are set directly too. The
  // slider stands at 1 after its range is set; a stored 1 would emit nothing and leave the log at
  // 3 and the label at its first caption.
  Log->SetVerbosity(FSettings.trkVerbosity);
  lblVerbos->setText(ToQ("Detail level: " + legacy::VerbosityAsString(FSettings.trkVerbosity)));
  chkAutoSwitch->setChecked(FSettings.chkAutoSwitch);
  // The splitter may not have its final width before the window is shown, so the larger of its
  // width and the window's less 20 is taken. With a window of 1200, a narrower splitter and a log
  // of 300, total is 1180 and the grid gets 1180 - 300 - 6 = 874. The grid's share is kept at 100
  // or more. setSizes does not emit splitterMoved, so FSettings.pnlLog stays as loaded.
  const int total = std::max(spltLog->width(), FSettings.Width - 20);
  spltLog->setSizes({std::max(100, total - FSettings.pnlLog - 6), FSettings.pnlLog});
  edtBlastPath->setText(ToQ(FSettings.edtBlastPath));
  chkSaveEndTsk->setChecked(FSettings.chkSaveEndTsk);
  chkAutoSave->setChecked(FSettings.chkAutoSave);
  chkDelEmpty->setChecked(FSettings.chkDelEmpty);
  chkRunWithWin->setChecked(FSettings.chkRunWithWin);
  chkBipLongOp->setChecked(FSettings.chkBipLongOp);
  chkTrayMinim->setChecked(FSettings.chkTrayMinim);
  snpTaskDelay->setValue(FSettings.snpTaskDelay);
  edtToolName->setText(ToQ(FSettings.edtToolName));
  edtEmail->setText(ToQ(FSettings.edtEmail));
}

void TfrmMain::ControlsToSettings() {
  // geometry leaves out the window frame, as setGeometry in SettingsToControls does, so the window
  // does not creep from run to run. FSettings.pnlLog is not read here, because the splitterMoved
  // handler keeps it up to date.
  const QRect place = geometry();
  FSettings.Left = place.left();
  FSettings.Top = place.top();
  FSettings.Width = place.width();
  FSettings.Height = place.height();
  FSettings.LastTab = pgMain->currentIndex();
  FSettings.LastTask = pgTasks->currentIndex();
  FSettings.trkVerbosity = trkVerbosity->value();
  FSettings.chkAutoSwitch = chkAutoSwitch->isChecked();
  FSettings.edtBlastPath = edtBlastPath->text().toStdString();
  FSettings.chkSaveEndTsk = chkSaveEndTsk->isChecked();
  FSettings.chkAutoSave = chkAutoSave->isChecked();
  FSettings.chkDelEmpty = chkDelEmpty->isChecked();
  FSettings.chkRunWithWin = chkRunWithWin->isChecked();
  FSettings.chkBipLongOp = chkBipLongOp->isChecked();
  FSettings.chkTrayMinim = chkTrayMinim->isChecked();
  FSettings.snpTaskDelay = snpTaskDelay->value();
  FSettings.edtToolName = edtToolName->text().toStdString();
  FSettings.edtEmail = edtEmail->text().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Shut-down

void TfrmMain::Cleanup() {
  // The work is done once, though closeEvent and the destructor both call this. Without a finished
  // start-up nothing is saved, since the controls do not yet hold the stored settings and would
  // overwrite them. FCleaned is set even then, which stops the deferred start-up.
  if (FCleaned || !Initialized()) {
    FCleaned = true;
    return;
  }
  UnparentTaskPanels();
  // Saving needs the task list, so it comes before the resets. An empty list is not saved, so
  // closing with no tasks leaves the project file as it is.
  if (chkAutoSave->isChecked() && FTaskList->Count() > 0) ProjSave();
  SaveIniFile();
  FCurrentTask = nullptr;
  delete std::exchange(frmFindText, nullptr); // saves its place and text
  // The model lets go of the table before the table is destroyed, or a repaint of the grid would
  // read freed memory.
  Grid->Model().SetTable(nullptr);
  // The list holds a pointer to the factory, so it has to go before it.
  FTaskList.reset();
  FTable.reset();
  FFactory.reset();
  FCleaned = true;
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  pnlShutDown->setText("Shutting down...");
  pnlShutDown->setStyleSheet("QLabel { background: #ffffc0; color: #000000; border: 1px solid "
                             "#808080; font-weight: bold; }");
  // Centres the notice: in a window of 1200 by 560 the label of 320 by 60 goes to ((1200 - 320) /
  // 2, (560 - 60) / 2) = (440, 250).
  pnlShutDown->move((width() - pnlShutDown->width()) / 2, (height() - pnlShutDown->height()) / 2);
  pnlShutDown->show();
  pnlShutDown->raise();
  Abort();
  // If a run is still under way after Abort, the window has to stay: Cleanup would destroy the
  // task list under it. The close is refused and the notice remains visible.
  if (Running()) {
    event->ignore();
    return;
  }
  Cleanup();
  event->accept();
}

// Gives the lists their Insert and Delete keys. Returning true ends the event, so the list itself
// does not also act on the key; other events go on to the base class.
bool TfrmMain::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Insert &&
        (watched == lstAvailTasks || watched == lstFilters || watched == lstPredef)) {
      AddTask();
      return true;
    }
    if (key == Qt::Key_Delete && watched == lstCurrTasks) {
      RemoveTask();
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

// Without a timeout the message stays until another one replaces it.
void TfrmMain::StatusText(const std::string& Text) { statusBar()->showMessage(ToQ(Text)); }

} // namespace pipeline
