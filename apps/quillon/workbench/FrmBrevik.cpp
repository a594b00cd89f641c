/*
 * Builds the main window of the workbench and runs the reading and filtering of one file on a
 * worker thread behind it. The constructor lays out the tabs and wires the controls; opening or
 * re-filtering a file copies the settings from the widgets into the engine held by FContainer, and
 * StartJob then runs that engine in FJob. The engine reports through callbacks that are passed to
 * the GUI thread, and a final queued call joins the thread and runs the job's Done handler. FJob
 * counts as busy until that join, so what closes, replaces or re-runs the file tests Busy() first.
 * The tool pages belong to Tools and reach the window through the functions in Tools->Host.
 */
#include "apps/quillon/workbench/FrmBrevik.h"

#include "apps/quillon/report/WorkbenchReport.h"
#include "apps/quillon/tools/ToolRoutines.h"
#include "apps/quillon/tools/WorkbenchTools.h"
#include "apps/quillon/widgets/AssociateExt.h"
#include "apps/quillon/widgets/BigLister.h"
#include "apps/quillon/widgets/Gradient.h"
#include "apps/quillon/workbench/ExplorerPanel.h"
#include "apps/quillon/workbench/GraphPanels.h"
#include "apps/quillon/workbench/OptionPanels.h"
#include "apps/quillon/workbench/WorkbenchControls.h"
#include "apps/quillon/workbench/core/WorkbenchTexts.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "foundation-legacy/ui/GuiThreadLogView.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csSystem.h"
#include "foundation/ui/FoldPanel.h"
#include "platform/IniFile.h"
#include "platform/UserInteraction.h"
#include "platform/Version.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QThread>
#include <QUrl>

#include <array>
#include <chrono>

namespace quillon {
namespace {

// Joins the three version numbers with dots, so 2, 0 and 5 give "2.0.5". The title bar, the Info
// tab and the saved report share this text.
std::string VersionText() {
  return std::to_string(platform::kVersionMajor) + "." + std::to_string(platform::kVersionMinor) +
         "." + std::to_string(platform::kVersionPatch);
}

// Runs Call on Target's thread, at once when that is this thread.
template <typename F> void OnGuiThread(QObject* Target, F Call, bool Wait) {
  // A blocking queued call to the thread it is made from would wait for itself for good, hence the
  // direct call. With Wait false the caller goes on before Call has run, so Call has to hold its
  // values by copy and not by reference to the caller's locals. With Wait true the worker stands
  // still until the GUI thread handles its events.
  if (QThread::currentThread() == Target->thread())
    Call();
  else
    QMetaObject::invokeMethod(Target, std::move(Call),
                              Wait ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
}

} // namespace

// The tools' host and SaveOverrepTable both take their folder from here, so tool data and the
// table of overrepresented sequences stay under one root.
std::filesystem::path WorkbenchDataFolder() { return legacy::GetAppDataFolder(kProgramName, true); }

// The order of the steps matters. The actions exist before the menus and the viewer's popup that
// list them, the main tab creates Explorer and Tools, which the log view needs, and the loading
// panel is a child of tabMain. Settings are not read here but in LateInitialize.
TfrmBrevik::TfrmBrevik() {
  setObjectName("TfrmBrevik");
  legacy::AppName = kProgramName;
  BuildActions();
  BuildMenus();
  pgCntrl = Named(new QTabWidget(this), "pgCntrl");
  tabMain = BuildMainTab();
  // One log view wraps the explorer's log and serves both the tools and the engine. It can be made
  // only after BuildMainTab, which is why EmbedTools leaves Host.Log to be set here.
  FLogView = std::make_unique<legacy::TGuiThreadLogView>(Explorer->MainLog);
  Tools->Host.Log = FLogView.get();
  pgCntrl->addTab(tabMain, "Fastq Editor");
  tabSettings = BuildSettingsTab();
  pgCntrl->addTab(tabSettings, "Settings");
  tabInfo = BuildInfoTab();
  pgCntrl->addTab(tabInfo, "Info");
  tabBT = Named(new QWidget(pgCntrl), "tabBT");
  tabBT->hide(); // a page only in tester mode
  {
    // The testers' page: a crash that reaches the crash reporter, and the order page.
    auto* layout = new QHBoxLayout(tabBT);
    auto* crash = Named(new QPushButton("Crash test", tabBT), "btnCrash");
    auto* order = Named(new QPushButton("Order", tabBT), "btnOrder");
    connect(crash, &QPushButton::clicked, this,
            [] { throw std::runtime_error("Crash test: this exception was raised on purpose."); });
    connect(order, &QPushButton::clicked, this, [this] { OpenWebPage("Order"); });
    layout->addWidget(crash);
    layout->addWidget(order);
    layout->addStretch(1);
  }
  setCentralWidget(pgCntrl);
  BuildLoadingPanel();

  auto* bar = Named(new QStatusBar(this), "stsBar");
  // Minimum widths of the first four status panels. The fifth has no entry because it is added
  // with a stretch of 1 and takes the remaining width, for the file name and messages.
  static const int kWidths[] = {150, 130, 20, 110};
  for (int i = 0; i < 5; ++i) {
    stsPanels[i] = new QLabel(bar);
    stsPanels[i]->setObjectName(QString("stsPanel%1").arg(i));
    if (i < 4) {
      stsPanels[i]->setMinimumWidth(kWidths[i]);
      bar->addWidget(stsPanels[i]);
    } else {
      bar->addWidget(stsPanels[i], 1);
    }
  }
  setStatusBar(bar);
  setMinimumSize(1200, 740);
  setAcceptDrops(true);
  // The save dialog is called through this function object, so the code that saves reads or a
  // report does not depend on the dialog itself. Whatever is put here has to return false on
  // cancel and update File and FilterIndex on success.
  AskSaveFile = [this](const std::string& Title, const std::string& Filter, std::string& File,
                       int& FilterIndex) {
    return AskSaveFileDialog(Title, Filter, File, FilterIndex);
  };
  resize(1300, 900);
  // Filtering at the application lets Escape stop a job whichever widget has the focus.
  // FormDestroy takes the filter off again.
  qApp->installEventFilter(this);
  SetCaption("No file loaded.");
}

TfrmBrevik::~TfrmBrevik() { FormDestroy(); }

// Ends the running work and frees the engine; the flag makes a second call do nothing. The engine
// goes last because the worker uses it through a bare pointer, and WaitIdle has to come first
// because destroying a std::thread that is still joinable ends the program. The widgets still
// exist at this point, so the Done handler that runs during the wait can use them.
void TfrmBrevik::FormDestroy() {
  if (FDestroyed) return;
  FDestroyed = true;
  qApp->removeEventFilter(this);
  UserAbort();
  WaitIdle();
  FContainer.reset();
}

// ------------------------------------------------------------------ building

void TfrmBrevik::BuildActions() {
  // Creates an action, stores it in the member passed by reference and adds it to the window
  // itself. That last step keeps the shortcut working for an action that stands in no menu or
  // toolbar.
  auto action = [this](QAction*& Action, const char* Name, const char* Caption,
                       const QKeySequence& Keys) {
    Action = Named(new QAction(Caption, this), Name);
    Action->setShortcut(Keys);
    addAction(Action);
  };
  action(actOpenFile, "actOpenFile", "&Open file...", QKeySequence(Qt::CTRL | Qt::Key_O));
  action(actClose, "actClose", "&Close file", QKeySequence(Qt::CTRL | Qt::Key_F4));
  action(actApplyFilters, "actApplyFilters", "&Apply", QKeySequence(Qt::Key_F2));
  action(actSaveReport, "actSaveReport", "&Save report as...", QKeySequence(Qt::CTRL | Qt::Key_S));
  action(actCopyOverRep, "actCopyOverRep", "&Copy 'overrepresented' table",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
  action(actRefreshExpl, "actRefreshExpl", "&Refresh file list",
         QKeySequence(Qt::CTRL | Qt::Key_F5));
  action(actLeftPnl, "actLeftPnl", "&Left panel", QKeySequence(Qt::Key_F11));
  action(actRightPanel, "actRightPanel", "&Right panel", QKeySequence(Qt::Key_F12));
  action(actShowNo, "actShowNo", "&Numbers", {});
  actShowNo->setCheckable(true);
  action(actCopyAsFasta, "actCopyAsFasta", "Copy as &Fasta", QKeySequence(Qt::CTRL | Qt::Key_F));
  action(actCopyBases, "actCopyBases", "Copy &bases", QKeySequence(Qt::CTRL | Qt::Key_B));
  action(actCopyName, "actCopyName", "Copy &name", QKeySequence(Qt::CTRL | Qt::Key_N));
  action(actExpandAll, "actExpandAll", "&Expand all graphs", QKeySequence(Qt::CTRL | Qt::Key_E));
  action(actFastRefresh, "actFastRefresh", "Fast &refresh", QKeySequence(Qt::ALT | Qt::Key_F5));
  actFastRefresh->setCheckable(true);
  action(actDemultiplex, "actDemultiplex", "Split multiple&xed file", QKeySequence(Qt::Key_F3));
  action(actConvertFormat, "actConvertFormat", "Convert &format", QKeySequence(Qt::Key_F4));
  action(actCutFile, "actCutFile", "&Cut file", QKeySequence(Qt::Key_F5));
  action(actRemOverrep, "actRemOverrep", "Remove &overrepresented seq", QKeySequence(Qt::Key_F6));
  action(actDereplicate, "actDereplicate", "Sequence &dereplicator", QKeySequence(Qt::Key_F7));
  action(actConvEnc, "actConvEnc", "Convert &encoding (FastQ)", QKeySequence(Qt::Key_F8));
  actConvEnc->setEnabled(false);
  action(actMoreTools, "actMoreTools", "Similar tools", {});
  actMoreTools->setVisible(false);
  action(mnuExit, "mnuExit", "E&xit", QKeySequence(Qt::ALT | Qt::Key_F4));
  // Both need the results of a finished pass. FinishOpen enables them when processing succeeded,
  // and CloseReadsFile disables them again.
  actSaveReport->setEnabled(false);
  actCopyOverRep->setEnabled(false);

  connect(actOpenFile, &QAction::triggered, this, [this] { actOpenFileExecute(); });
  connect(actSaveReport, &QAction::triggered, this, [this] { actSaveReportExecute(); });
  connect(actClose, &QAction::triggered, this, [this] { CloseReadsFile(); });
  connect(actApplyFilters, &QAction::triggered, this, [this] { actApplyFiltersExecute(); });
  connect(actCopyOverRep, &QAction::triggered, this, [this] {
    QApplication::clipboard()->setText(QString::fromStdString(Graphs->grdOver->GetAllContent(',')));
  });
  connect(actRefreshExpl, &QAction::triggered, this, [this] { Explorer->Refresh(); });
  // The toggle asks isHidden(), not isVisible(). With the Settings tab in front the panel is not
  // visible although nobody hid it; isHidden() is then false and the panel gets hidden as asked,
  // while a test of isVisible() would show it again.
  connect(actLeftPnl, &QAction::triggered, this,
          [this] { Explorer->setVisible(Explorer->isHidden()); });
  connect(actRightPanel, &QAction::triggered, this,
          [this] { Options->setVisible(Options->isHidden()); });
  connect(actExpandAll, &QAction::triggered, this, [this] { Graphs->ExpandAll(); });
  connect(actShowNo, &QAction::triggered, this, [this] { actShowNoExecute(); });
  // The number picks what is copied: 0 the bases, 1 the name, 2 the whole read as FASTA.
  // CopyCurrentRead uses the same number for its status message.
  connect(actCopyBases, &QAction::triggered, this, [this] { CopyCurrentRead(0); });
  connect(actCopyName, &QAction::triggered, this, [this] { CopyCurrentRead(1); });
  connect(actCopyAsFasta, &QAction::triggered, this, [this] { CopyCurrentRead(2); });
  connect(mnuExit, &QAction::triggered, this, [this] { close(); });
  connect(actMoreTools, &QAction::triggered, this, [this] { OpenWebPage("SimilarTools"); });
  // The tool actions bring the main tab and then their tool's tab to the front.
  const std::pair<QAction*, QWidget**> tools[] = {
      {actDemultiplex, &tabDemux},        {actConvertFormat, &tabConvertors},
      {actCutFile, &tabConvertors},       {actRemOverrep, &tabOverrepres},
      {actDereplicate, &tabDereplicator}, {actConvEnc, &tabConvertors}};
  // The table holds the addresses of the tab members because the tabs do not exist yet when
  // BuildActions runs. The pointer is followed at the click, after EmbedTools has filled the
  // members.
  for (const auto& [act, tab] : tools)
    connect(act, &QAction::triggered, this, [this, tab] {
      pgCntrl->setCurrentWidget(tabMain);
      pgCntrl2->setCurrentWidget(*tab);
    });
}

// Runs before the explorer is built, so the lambdas here reach Explorer through this at the click
// and must not copy the pointer now.
void TfrmBrevik::BuildMenus() {
  QMenu* file = menuBar()->addMenu("&File");
  for (QAction* a : {actOpenFile, actClose, actApplyFilters, actSaveReport, actCopyOverRep})
    file->addAction(a);
  file->addSeparator();
  file->addAction(mnuExit);
  QMenu* view = menuBar()->addMenu("&View");
  view->addAction(actRefreshExpl);
  view->addAction("Go to &My Documents", this,
                  [this] { Explorer->SetFolder(foundation::GetMyDocumentsFolder().string()); })
      ->setObjectName("mnuMyDocs");
  view->addAction("Go to &Desktop", this,
                  [this] { Explorer->SetFolder(foundation::GetDesktopFolder().string()); })
      ->setObjectName("mnuDesktop");
  view->addSeparator();
  view->addAction(actLeftPnl);
  view->addAction(actRightPanel);
  QMenu* viewer = view->addMenu("Sequence viewer");
  for (QAction* a : {actShowNo, actCopyAsFasta, actCopyBases, actCopyName})
    viewer->addAction(a);
  QMenu* clipping = menuBar()->addMenu("&Clipping && filtering");
  clipping->addAction(actFastRefresh);
  clipping->addAction(actExpandAll);
  QMenu* tools = menuBar()->addMenu("&Tools");
  for (QAction* a :
       {actDemultiplex, actConvertFormat, actCutFile, actRemOverrep, actDereplicate, actConvEnc})
    tools->addAction(a);
}

// Puts the explorer on the left and the charts, the viewer and the tool pages on the right.
// Explorer comes before BuildSeqViewer, which hands its log to the list, and pgCntrl2 comes before
// EmbedTools, which adds the tools' pages behind the first two tabs.
QWidget* TfrmBrevik::BuildMainTab() {
  auto* tab = Named(new QWidget(pgCntrl), "tabMain");
  auto* layout = new QHBoxLayout(tab);
  layout->setContentsMargins(2, 2, 2, 2);
  spliterLeft = Named(new QSplitter(Qt::Horizontal, tab), "spliterLeft");
  Explorer = new TExplorerPanel(spliterLeft);
  // The tool pages and, under them, the progress strip of a running tool.
  auto* right = Named(new QWidget(spliterLeft), "pnlRight");
  auto* rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->setSpacing(2);
  pgCntrl2 = Named(new QTabWidget(right), "pgCntrl2");
  rightLayout->addWidget(pgCntrl2, 1);
  spliterLeft->addWidget(Explorer);
  spliterLeft->addWidget(right);
  spliterLeft->setStretchFactor(1, 1);
  spliterLeft->setSizes({300, 1000});
  layout->addWidget(spliterLeft);

  tabGraphs = Named(new QWidget(pgCntrl2), "tabGraphs");
  auto* graphsLayout = new QHBoxLayout(tabGraphs);
  graphsLayout->setContentsMargins(0, 0, 0, 0);
  spltGraphs = new QSplitter(Qt::Horizontal, tabGraphs);
  Graphs = new TGraphPanels(spltGraphs);
  Graphs->ExpandTarget = pgCntrl2;
  Options = new TOptionPanels(spltGraphs);
  spltGraphs->addWidget(Graphs);
  spltGraphs->addWidget(Options);
  spltGraphs->setStretchFactor(0, 1);
  spltGraphs->setStretchFactor(1, 0);
  graphsLayout->addWidget(spltGraphs);
  pgCntrl2->addTab(tabGraphs, "Clipping && filtering");
  tabSeqViewer = BuildSeqViewer();
  pgCntrl2->addTab(tabSeqViewer, "Sequence viewer");
  EmbedTools();
  // Tools is created by EmbedTools, so its progress strip can join the layout only after that
  // call. It stands below pgCntrl2 and so stays in view on whichever page is in front.
  rightLayout->addWidget(Tools->pnlToolProgress);

  Explorer->OnOpenFile = [this](const std::string& Path) { OpenChosenFile(Path); };
  // A selection is remembered only while LastFile is empty. Clicking through the list therefore
  // does not replace the file that was last opened, which FinishOpen stores.
  Explorer->OnFileSelected = [this](const std::string& Path) {
    if (LastFile.empty()) LastFile = Path;
  };
  Explorer->OnFilterChange = [this](TReadsFileType Filter) { FilterBoxChange(Filter); };
  // Saves the settings at once, without closing the window; the short beep tells that it was done.
  Explorer->OnExplorerDblClick = [this] {
    SaveSettings();
    platform::UI().Beep(800, 100);
  };
  Graphs->OnDetailsCopied = [this](const QString& Text) {
    QApplication::clipboard()->setText(Text);
    ShowStatus("The details were placed into the clipboard.");
  };
  connect(Options->chkDetectAdapt, &QCheckBox::toggled, this,
          [this] { Options->chkDetectAdaptClick(Explorer->Filter()); });
  // A change of choice fires toggled for the button that goes off as well as for the one that goes
  // on, so the handler can run twice for one click. It has to give the same result when repeated.
  for (QRadioButton* r : {Options->radCutBases, Options->radAdaptClipSFF, Options->radAdaptClipCstm,
                          Options->radAdaptCutFrom})
    connect(r, &QRadioButton::toggled, this,
            [this] { Options->chkDetectAdaptClick(Explorer->Filter()); });
  connect(Options->chkTrimEnds, &QCheckBox::toggled, this,
          [this] { Options->chkTrimEndsClick(Explorer->Filter()); });
  connect(Options->btnRefresh, &QPushButton::clicked, this, [this] { actApplyFiltersExecute(); });
  connect(Options->btnRefreshSave, &QPushButton::clicked, this, [this] { btnRefreshSaveClick(); });
  // The check box and the menu item are one switch.
  connect(Options->chkSkipSamples, &QCheckBox::toggled, actFastRefresh, &QAction::setChecked);
  // The two connections form a loop that stops by itself: setChecked emits toggled only when the
  // state really changes, so the answer to the first signal finds the state already set.
  connect(actFastRefresh, &QAction::toggled, Options->chkSkipSamples, &QCheckBox::setChecked);
  return tab;
}

// Builds the read list with its scroll bar, popup menu and page buttons. The list gets its reads
// later, when AfterProcessing gives it the engine, and the tab stays disabled until then.
QWidget* TfrmBrevik::BuildSeqViewer() {
  auto* tab = Named(new QWidget(pgCntrl2), "tabSeqViewer");
  auto* layout = new QVBoxLayout(tab);
  layout->setContentsMargins(2, 2, 2, 2);
  Lister = Named(new TNGLister(tab), "Lister");
  ScrollBar = Named(new QScrollBar(Qt::Vertical, tab), "ScrollBar");
  ScrollBar->hide();
  Lister->SetScrollBar(ScrollBar);
  Lister->SetLog(Explorer->MainLog);
  auto* popup = new QMenu(Lister);
  for (QAction* a : {actCopyAsFasta, actCopyBases, actCopyName})
    popup->addAction(a);
  Lister->SetPopupMenu(popup);
  Lister->OnScroll = [this](TNGLister& List) {
    lblCurPage->setText(QString::fromStdString(List.GetCurPage()));
  };
  layout->addWidget(Lister, 1);
  pnlListerBtns = Named(new QWidget(tab), "pnlListerBtns");
  lblCurPage = Named(new QLabel("Page: 0/0", pnlListerBtns), "lblCurPage");
  btnFirstPage = Named(new QPushButton("First page", pnlListerBtns), "btnFirstPage");
  btnNextPage = Named(new QPushButton("Next page", pnlListerBtns), "btnNextPage");
  btnJumpPage = Named(new QPushButton("Jump to page", pnlListerBtns), "btnJumpPage");
  spnJumpPage = NewSpin(pnlListerBtns, "spnJumpPage", 1, 1000000, 1);
  // Both controls stay disabled: EnableGui turns them off again after it has enabled the rest of
  // the row.
  btnJumpPage->setEnabled(false);
  spnJumpPage->setEnabled(false);
  auto* buttons = new QHBoxLayout(pnlListerBtns);
  buttons->setContentsMargins(0, 0, 0, 0);
  for (QWidget* w : std::initializer_list<QWidget*>{lblCurPage, btnFirstPage, btnNextPage,
                                                    btnJumpPage, spnJumpPage})
    buttons->addWidget(w);
  buttons->addStretch(1);
  layout->addWidget(pnlListerBtns);
  tab->setEnabled(false); // until the first file is loaded
  connect(btnFirstPage, &QPushButton::clicked, this, [this] { btnFirstPageClick(); });
  connect(btnNextPage, &QPushButton::clicked, this, [this] { btnNextPageClick(); });
  return tab;
}

QWidget* TfrmBrevik::BuildSettingsTab() {
  auto* tab = Named(new QWidget(pgCntrl), "tabSettings");
  auto* layout = new QVBoxLayout(tab);
  grpAssociations = Named(new QGroupBox("File associations", tab), "grpAssociations");
  auto* assoc = new QHBoxLayout(grpAssociations);
  // Pairs the address of a member with its object name and file extension, so that the loop can
  // create the box and store it in the member. The title skips the dot of the extension: ".FastQ"
  // + 1 reads "FastQ", while SetFileType gets the text with the dot.
  const std::pair<TAssociateFileExt**, std::pair<const char*, const char*>> boxes[] = {
      {&ascFQ, {"ascFQ", ".FQ"}},
      {&ascFastQ, {"ascFastQ", ".FastQ"}},
      {&ascSFF, {"ascSFF", ".SFF"}}};
  for (const auto& [box, names] : boxes) {
    *box = Named(new TAssociateFileExt(grpAssociations), names.first);
    (*box)->setTitle(QString("Associate with ") + (names.second + 1));
    (*box)->SetFileType(names.second);
    assoc->addWidget(*box);
  }
  assoc->addStretch(1);
  layout->addWidget(grpAssociations);

  auto* perf = Named(new QGroupBox("Performance", tab), "grpPerformance");
  auto* pl = new QVBoxLayout(perf);
  // The buffer sizes are in KB and GatherOptions passes them on as they stand, so the code that
  // reads RWorkbenchOptions has to expect KB, not bytes. The record length below is in characters.
  spnBufferSizeR = NewSpin(perf, "spnBufferSizeR", 1, 50000000, 320, 4);
  spnBufferSizeW = NewSpin(perf, "spnBufferSizeW", 1, 50000000, 512, 4);
  spnBufMaxSeq = NewSpin(perf, "spnBufMaxSeq", 20, 50000, 42000, 4);
  pl->addLayout(Row({new QLabel("Disk read buffer (KB)", perf), spnBufferSizeR}));
  pl->addLayout(Row({new QLabel("Disk write buffer (KB)", perf), spnBufferSizeW}));
  pl->addLayout(Row({new QLabel("Maximum FastQ record length (characters)", perf), spnBufMaxSeq}));
  layout->addWidget(perf);

  auto* gui = Named(new QGroupBox("GUI", tab), "grpGUI");
  auto* gl = new QVBoxLayout(gui);
  spnRowHeight = NewSpin(gui, "spnRowHeight", 3, 99, 15);
  spnRefreshEvery = NewSpin(gui, "spnRefreshEvery", 100, 100000000, 3000, 100);
  chkShowMem = NewCheck(gui, "chkShowMem", "Show memory footprint in title bar", true);
  chkMakeBeep = NewCheck(gui, "chkMakeBeep", "Beep on long operations", true);
  chkLoadLast = NewCheck(gui, "chkLoadLast", "Automatically load last file", false);
  chkTakeSurvey = NewCheck(gui, "chkTakeSurvey", "Show the 'Take survey' reminder", true);
  gl->addLayout(Row({new QLabel("Read list row height (pixels)", gui), spnRowHeight}));
  gl->addLayout(Row({new QLabel("Refresh the graphs every (ms)", gui), spnRefreshEvery}));
  for (QCheckBox* box : {chkShowMem, chkMakeBeep, chkLoadLast, chkTakeSurvey})
    gl->addWidget(box);
  layout->addWidget(gui);

  auto* other = Named(new QGroupBox("Other settings", tab), "grpOther");
  auto* ol = new QVBoxLayout(other);
  chkCompactFsq = NewCheck(other, "chkCompactFsq", "Generate compact FastQ file", true);
  chkCompactFsq->setToolTip("Write the FASTQ separator line as a bare \"+\"");
  ol->addWidget(chkCompactFsq);
  layout->addWidget(other);
  layout->addStretch(1);

  // The clicked signal comes from the user alone, while toggled would also fire when the box is
  // set by code. The empty text leaves the remembered caption as it is and rebuilds the title with
  // or without the memory figure.
  connect(chkShowMem, &QCheckBox::clicked, this, [this] { SetCaption(""); });
  connect(spnRowHeight, &QSpinBox::valueChanged, this, [this](int Value) {
    Lister->SetDefaultRowHeight(Value);
    // The page takes as many rows as fit at the new height.
    try {
      Lister->FitRows();
    } catch (const std::exception& e) {
      // An exception must not pass out of a slot into Qt's signal delivery, so a failure while the
      // page is filled again ends here as a message.
      legacy::ShowError(e.what());
    }
  });
  // The test of FJob keeps the GUI thread from writing a field of the engine while the worker may
  // be using it. With no file loaded the value just stays in the box, where GatherOptions picks it
  // up.
  connect(spnRefreshEvery, &QSpinBox::valueChanged, this, [this](int Value) {
    // A running pass took its interval at its start; the next one takes the new value.
    if (FContainer && !FJob.joinable()) FContainer->RefreshEvery = Value;
  });
  return tab;
}

QWidget* TfrmBrevik::BuildInfoTab() {
  auto* tab = Named(new QWidget(pgCntrl), "tabInfo");
  auto* layout = new QVBoxLayout(tab);
  auto* about = Named(new QGroupBox("About this tool", tab), "grpAbout");
  auto* al = new QVBoxLayout(about);
  auto* title = new QLabel("Brevik Workbench", about);
  QFont font = title->font();
  font.setPixelSize(22);
  font.setBold(true);
  title->setFont(font);
  lblVers = Named(new QLabel("Version: ", about), "lblVers");
  auto* text = new QLabel(
      "Quillon looks at NGS read files (FASTQ, SFF and FASTA): the quality of the reads before "
      "and after clipping and filtering, their lengths, GC content and duplication, the "
      "overrepresented sequences, and each read in the sequence viewer. It clips adaptors, "
      "poor quality ends and poly-A/T tails, filters the reads and saves the kept reads; its "
      "tools split, convert, cut and demultiplex whole files.",
      about);
  text->setWordWrap(true);
  al->addWidget(title);
  al->addWidget(lblVers);
  al->addWidget(text);
  layout->addWidget(about);
  auto* links = Named(new QGroupBox("Links", tab), "grpLinks");
  auto* ll = new QHBoxLayout(links);
  // Each entry is an object name, a caption and the key of the page in the settings file. Two
  // buttons may share a key: both "Send feedback" and "Request a feature" open the page stored
  // under "Feedback".
  const std::pair<const char*, std::pair<const char*, const char*>> pages[] = {
      {"btnFeedback", {"Send feedback", "Feedback"}},
      {"btnFeature", {"Request a feature", "Feedback"}},
      {"btnCheckUpdates", {"Check for &updates", "Download"}},
      {"btnManual", {"User manual", "Manual"}},
      {"btnRelHist", {"Release history", "ReleaseHistory"}},
      {"btnSurvey", {"Survey", "Survey"}}};
  for (const auto& [name, page] : pages) {
    auto* button = Named(new QPushButton(page.first, links), name);
    // The lambda takes its own copy of the key, since the table and the loop variables are gone
    // when the button is clicked.
    const std::string key = page.second;
    connect(button, &QPushButton::clicked, this, [this, key] { OpenWebPage(key); });
    ll->addWidget(button);
  }
  ll->addStretch(1);
  layout->addWidget(links);
  layout->addStretch(1);
  return tab;
}

// Moves the pages of the tools into this window's tabs and gives the tools the functions they need
// from it. The Tools widget stays hidden but has to live on, because it still owns the logic
// behind the pages and the state that Busy() asks for.
void TfrmBrevik::EmbedTools() {
  Tools = Named(new TWorkbenchTools(this), "WorkbenchTools");
  Tools->hide(); // only its pages and its progress strip show
  const std::pair<QWidget**, std::pair<QWidget*, const char*>> pages[] = {
      {&tabConvertors, {Tools->tabSplitConvert, "Split/Convert"}},
      {&tabDemux, {Tools->tabDemux, "Demultiplex file"}},
      {&tabOverrepres, {Tools->tabOverrepres, "Overrepresented/Contaminants"}},
      {&tabDereplicator, {Tools->tabDereplicator, "Clustering && dereplication "}}};
  for (const auto& [tab, page] : pages) {
    // removeTab takes the page out without deleting it, and addTab then gives it pgCntrl2 as its
    // new parent. Storing the page in the member is what lets the tool actions bring it to the
    // front.
    Tools->pgTools->removeTab(Tools->pgTools->indexOf(page.first));
    *tab = page.first;
    pgCntrl2->addTab(page.first, page.second);
  }
  tabConvertors->setObjectName("tabConvertors");

  // Host.Log is not set here, as the log view does not exist yet; the constructor fills it after
  // BuildMainTab returns.
  RToolsHost& host = Tools->Host;
  host.SelectedFile = [this] { return Explorer->SelectedFile(); };
  // Panel numbers run from 0 to 4, the size of stsPanels. Text for a number outside that range is
  // dropped.
  host.ShowStatus = [this](int Panel, const std::string& Text) {
    if (Panel >= 0 && Panel < 5) stsPanels[Panel]->setText(QString::fromStdString(Text));
  };
  // The options are gathered when a tool calls this, not when it is bound, so a run takes the
  // settings as they stand at its start. The function reads widgets and therefore has to be called
  // on the GUI thread, as does the one for the filter settings below.
  host.ApplyCubeSettings = [this](TCubeEx& Engine) {
    quillon::ApplyCubeSettings(GatherOptions(), Engine);
  };
  host.ApplyFilterSettings = [this](TCubeProces& Engine) {
    quillon::ApplyFilterSettings(GatherOptions(), Engine);
  };
  host.EnableGui = [this](bool Enable) { EnableGui(Enable); };
  host.ShowProgress = [this](const std::string& Text, int) {
    lblLoading->setText(QString::fromStdString(Text));
  };
  host.BeepIfLong = [this](uint32_t Ms) { BeepIfLong(Ms); };
  host.RefreshFileList = [this] { Explorer->Refresh(); };
  // Gives the address of the grid's own table, not a copy. A later FillOverrepGrid changes what
  // the caller sees through it.
  host.OverrepGrid = [this] { return &Graphs->grdOver->Table(); };
  // Brings the table of overrepresented sequences into view from the outside in: first the two
  // tabs, then the folded panel, and the scrolling last, when the panel is open.
  host.ShowOverrepTable = [this] {
    pgCntrl->setCurrentWidget(tabMain);
    pgCntrl2->setCurrentWidget(tabGraphs);
    Graphs->fldGraph[7]->Expand();
    Graphs->ScrollBox->ensureWidgetVisible(Graphs->fldGraph[7]);
  };
  host.DataFolder = WorkbenchDataFolder();
}

// Makes the box shown over the main tab during a job. It is in no layout, so it covers the other
// widgets and keeps its fixed size; ShowLoadingPanel gives it its place.
void TfrmBrevik::BuildLoadingPanel() {
  pnlLoading = Named(new QFrame(tabMain), "pnlLoading");
  static_cast<QFrame*>(pnlLoading)->setFrameShape(QFrame::Box);
  pnlLoading->setFixedSize(420, 150);
  // The gradient fills the panel behind its texts.
  grdLoading = Named(new TGradient(pnlLoading), "grdLoading");
  // The gradient has the same 420 by 150 as the panel and does not follow it, so the two sizes
  // have to be changed together. The call to lower() below keeps it from covering the labels.
  grdLoading->setGeometry(0, 0, 420, 150);
  grdLoading->SetColorBegin(QColor(255, 255, 255));
  grdLoading->SetColorEnd(QColor(198, 218, 242));
  grdLoading->SetStyle(gsLinearV);
  grdLoading->lower();
  auto* layout = new QVBoxLayout(pnlLoading);
  lblLoading = Named(new QLabel("Processing...", pnlLoading), "lblLoading");
  QFont font = lblLoading->font();
  font.setPixelSize(15);
  font.setBold(true);
  lblLoading->setFont(font);
  lblLoading->setAlignment(Qt::AlignCenter);
  lblAbort = Named(new QLabel("Click here to abort", pnlLoading), "lblAbort");
  lblAbort->setAlignment(Qt::AlignCenter);
  lblAbort->setCursor(Qt::PointingHandCursor);
  lblTakeSurvey = Named(new QLabel("Help us improve this program.\nTake the survey while your "
                                   "file is being processed.",
                                   pnlLoading),
                        "lblTakeSurvey");
  lblTakeSurvey->setAlignment(Qt::AlignCenter);
  lblTakeSurvey->setStyleSheet("color: #0b4f9c; text-decoration: underline;");
  lblTakeSurvey->hide();
  layout->addWidget(lblLoading);
  layout->addWidget(lblAbort);
  layout->addWidget(lblTakeSurvey);
  // A click on the panel or one of its labels arrives in eventFilter, which either aborts the work
  // or opens the survey.
  for (QWidget* w :
       std::initializer_list<QWidget*>{pnlLoading, lblLoading, lblAbort, lblTakeSurvey})
    w->installEventFilter(this);
  pnlLoading->hide();
}

// ------------------------------------------------------------------ events

bool TfrmBrevik::eventFilter(QObject* Watched, QEvent* Event) {
  // Escape counts as an abort only while work is running. Returning true then keeps the key from
  // the focused widget or an open dialog; at other times it goes its normal way.
  if (Event->type() == QEvent::KeyPress && Busy() &&
      static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
    UserAbort();
    return true;
  }
  if (Event->type() == QEvent::MouseButtonPress) {
    // The survey label lies on the panel whose click means abort. Returning true stops the press
    // here; otherwise it would travel on to the parent panel and end the job.
    if (Watched == lblTakeSurvey) {
      // The box decides whether OpenReadsFile offers the survey, so clearing it stops the reminder
      // for later files.
      chkTakeSurvey->setChecked(false);
      legacy::ShowInfo("Thank you. Helping us to improve the program is helping you!");
      OpenWebPage("Survey");
      return true;
    }
    if (Watched == pnlLoading || Watched == grdLoading || Watched == lblLoading ||
        Watched == lblAbort) {
      UserAbort();
      return true;
    }
  }
  return QMainWindow::eventFilter(Watched, Event);
}

// Stops the work and waits for its end before saving, since the Done handler that runs during the
// wait may still set members such as LastFile. FormDestroy repeats the abort and the wait, which
// then find nothing to do.
void TfrmBrevik::closeEvent(QCloseEvent* Event) {
  UserAbort();
  WaitIdle();
  SaveSettings();
  Event->accept();
}

void TfrmBrevik::actOpenFileExecute() {
  if (Busy()) return;
  const QString file = QFileDialog::getOpenFileName(
      this, "Open reads file", QString::fromStdString(Explorer->Folder()),
      "Reads files (*.fastq *.fq *.sff *.fasta *.fa *.fna *.fas *.fsa *.fst *.fts *.fsta "
      "*.fast);;FastQ files (*.fastq *.fq);;SFF files (*.sff);;Fasta (*.fasta *.fa *.fst);;"
      "All files (*)");
  // An empty name means that the user cancelled; the file loaded so far stays open.
  if (file.isEmpty()) return;
  // The explorer goes to the folder and type of the file first, so that it already shows them when
  // OpenReadsFile gathers the options.
  Explorer->ShowFileInExplorer(file.toStdString());
  OpenChosenFile(file.toStdString());
}

void TfrmBrevik::OpenChosenFile(const std::string& Path) {
  // The user sees the charts of the file (or its reads, when the list is in front).
  pgCntrl->setCurrentWidget(tabMain);
  // The viewer keeps its place when it is in front. Any other page, such as that of a tool, gives
  // way to the charts.
  if (pgCntrl2->currentWidget() != tabSeqViewer) pgCntrl2->setCurrentWidget(tabGraphs);
  Explorer->lblInfoExplorer->hide();
  OpenReadsFile(Path);
}

namespace {
// The first local file of a drag, empty when it carries none.
std::string DroppedFile(const QMimeData* Data) {
  // Tolerates a drag without data or without addresses. Addresses that are not local files are
  // passed over, so a web address followed by a local file yields the local file; further files of
  // the same drag are ignored.
  if (!Data || !Data->hasUrls()) return {};
  for (const QUrl& url : Data->urls())
    if (url.isLocalFile()) return url.toLocalFile().toStdString();
  return {};
}
} // namespace

// Qt delivers the drop only if the drag was accepted here. Refusing it while busy or without a
// local file makes the cursor show that beforehand.
void TfrmBrevik::dragEnterEvent(QDragEnterEvent* Event) {
  if (!Busy() && !DroppedFile(Event->mimeData()).empty()) Event->acceptProposedAction();
}

void TfrmBrevik::dropEvent(QDropEvent* Event) {
  const std::string file = DroppedFile(Event->mimeData());
  // Busy() is asked again because a job may have started between the entry of the drag and the
  // drop.
  if (file.empty() || Busy()) return;
  Event->acceptProposedAction();
  Explorer->ShowFileInExplorer(file);
  OpenChosenFile(file);
}

// A job counts as running from StartJob until its thread has been joined on the GUI thread, not
// just until the work is over. A worker that has finished but whose Done handler is still waiting
// in the event queue is therefore busy too, and nobody frees the engine in that gap.
bool TfrmBrevik::Busy() const { return FJob.joinable() || (Tools && Tools->Running()); }

// A running tool takes the abort alone; the loaded file is then left untouched. For the window's
// own job two flags are set: AbortIt speaks to the engine, and FAbortAsked tells the work in
// OpenReadsFile not to start Process when the abort came while the file was being opened. The call
// returns at once; WaitIdle waits for the end.
void TfrmBrevik::UserAbort() {
  if (Tools && Tools->Running()) {
    Tools->UserAbort();
    return;
  }
  FAbortAsked = FJob.joinable();
  if (FContainer) FContainer->AbortIt = true;
}

// Waits by handling events, and a plain join would not do. The worker may be blocked in
// OnProgrGraphs until this thread draws, and FJob is joined by a queued call that needs the event
// loop. A join from here could leave both threads waiting for each other.
void TfrmBrevik::WaitIdle() {
  while (Busy())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// ------------------------------------------------------------------ start-up

void TfrmBrevik::LateInitialize(const std::string& CommandLineFile) {
  // The file is looked for before LoadSettings and anything else below can touch the settings. The
  // error code overload keeps an unreadable folder from throwing during start-up.
  std::error_code ec;
  FFirstRun = !std::filesystem::exists(legacy::GetAppIniFileName(false), ec);
  // Tester mode depends just on a file of this name lying in the program's folder; its content is
  // not read. It adds the page that the constructor left hidden.
  FTester = std::filesystem::exists(legacy::GetAppFolder() / "WelqjRmnwk", ec);
  if (FTester) pgCntrl->addTab(tabBT, "BT");
  Explorer->lblInfoExplorer->setVisible(FFirstRun);
  for (TAssociateFileExt* box : {ascFQ, ascFastQ, ascSFF})
    box->SetAssocName(kProgramName);
  lblVers->setText(QString::fromStdString("Version:  v" + VersionText()));
  for (QLabel* panel : stsPanels)
    panel->clear();
  pnlLoading->hide();
  // Comes before the choice of the file to open, which relies on the restored chkLoadLast and
  // LastFile, and before the options are gathered for it.
  LoadSettings();
  Graphs->ClearGraphs();

  // Strips blanks at both ends, so " reads.fq " becomes "reads.fq". The cast is needed because
  // isspace is undefined for negative values, which plain char can give for letters outside ASCII.
  // The start then goes by rank: a file named on the command line, else the last file if that is
  // wanted and still there, else the last folder.
  std::string file = CommandLineFile;
  while (!file.empty() && std::isspace(static_cast<unsigned char>(file.front())))
    file.erase(0, 1);
  while (!file.empty() && std::isspace(static_cast<unsigned char>(file.back())))
    file.pop_back();
  if (!file.empty() && std::filesystem::is_regular_file(file, ec)) {
    // Makes the path independent of the working folder, since it is kept as LastFile. Started in
    // /home, "data/../reads.fq" becomes "/home/reads.fq".
    file = std::filesystem::absolute(file, ec).lexically_normal().string();
    // The file is what the user came for, also on a first run.
    pgCntrl->setCurrentWidget(tabMain);
    Explorer->ShowFileInExplorer(file);
    OpenReadsFile(file);
  } else if (chkLoadLast->isChecked() && !LastFile.empty() &&
             std::filesystem::is_regular_file(LastFile, ec)) {
    Explorer->ShowFileInExplorer(LastFile);
    OpenReadsFile(LastFile);
  } else {
    Explorer->SetFolder(FIni[IniId("File", "LastFolder")]);
  }
}

// ------------------------------------------------------------------ caption, status, busy

void TfrmBrevik::SetCaption(const std::string& Text) {
  // An empty Text leaves the remembered caption alone. The memory figure is read anew at each
  // call, so it is as old as the last change of the title; without the box, or with it unchecked,
  // the figure is left out.
  if (!Text.empty()) FCaptionText = Text;
  const std::string mem =
      chkShowMem && chkShowMem->isChecked()
          ? FormatBytesCut(2, static_cast<int64_t>(foundation::ProcessMemoryCounter(1)))
          : "";
  setWindowTitle(QString::fromStdString(CaptionText(kProgramName, VersionText(), Text, mem)));
}

void TfrmBrevik::ShowStatus(const std::string& Text) {
  stsPanels[4]->setText(QString::fromStdString(Text));
  // Paints at once, because the caller may go on with work that keeps the event loop from painting
  // the label.
  stsPanels[4]->repaint();
}

void TfrmBrevik::ShowLoadingPanel() {
  lblLoading->setText("Processing...");
  QWidget* parent = pnlLoading->parentWidget();
  // Centred across, but below the middle in height: in a parent of 1300 by 900 the panel goes to x
  // = (1300 - 420) / 2 = 440 and y = (900 - 150) / 1.5 = 500, where the middle would be 375. The
  // place is worked out at showing time and does not follow a later resize.
  pnlLoading->move((parent->width() - pnlLoading->width()) / 2,
                   static_cast<int>(std::lround((parent->height() - pnlLoading->height()) / 1.5)));
  pnlLoading->raise();
  pnlLoading->show();
}

// Switches the window between its busy and its idle state. The explorer's list, the encoding
// choice, the page buttons and the actions that need the reader follow Enable, while the loading
// panel does the opposite.
void TfrmBrevik::EnableGui(bool Enable) {
  if (Enable)
    pnlLoading->hide();
  else
    ShowLoadingPanel();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Explorer->fldExplorer, Explorer->grpEncoding, pnlListerBtns})
    EnableWithChildren(w, Enable);
  // Jumping to a page is not offered.
  for (QWidget* jump : std::initializer_list<QWidget*>{btnJumpPage, spnJumpPage})
    jump->setEnabled(false);
  // The viewer needs a loaded file as well. Code that drops FContainer therefore has to do so
  // before it calls EnableGui(true), or the viewer would be enabled with no engine behind it.
  tabSeqViewer->setEnabled(Enable && FContainer);
  for (QAction* a : {actApplyFilters, actCopyAsFasta, actCopyBases, actCopyName})
    a->setEnabled(Enable);
  Options->btnRefresh->setEnabled(Enable);
  Options->btnRefreshSave->setEnabled(Enable);
  // Going busy also wipes the log and the status panels. Messages about the new job have to be
  // written after EnableGui(false), as OpenReadsFile does, or they vanish at once.
  if (!Enable) {
    Explorer->MainLog->Clear();
    for (QLabel* panel : stsPanels)
      panel->clear();
  }
}

// Returns true when there is nothing to work on and has then already told the user, so callers
// just return. They ask Busy() first, which avoids the message while a job is running.
bool TfrmBrevik::NoFileLoaded() {
  if (FContainer) return false;
  legacy::ShowInfo("No file loaded. Please load a file first.");
  return true;
}

// Fills the panels with the facts of a pass and leaves panel 2 alone. The engine's callbacks reach
// it through OnGuiThread, as labels may be touched on the GUI thread only.
void TfrmBrevik::ShowStatusPanels(const std::string& File, int64_t Size, uint32_t Reads,
                                  uint32_t Ms) {
  stsPanels[0]->setText(QString::fromStdString("File size: " + FormatBytesCut(2, Size)));
  stsPanels[1]->setText(QString("Reads: %1").arg(Reads));
  stsPanels[3]->setText(QString::fromStdString("Time: " + legacy::FormatMilliseconds(Ms)));
  stsPanels[4]->setText(QString::fromStdString("File: " + File));
}

// ------------------------------------------------------------------ the engine

RWorkbenchOptions TfrmBrevik::GatherOptions() const {
  // Takes a copy of the settings on the GUI thread. The engine gets its values from this copy
  // before the worker starts, so the worker does not have to read a widget.
  RWorkbenchOptions o;
  o.BufferSizeR = spnBufferSizeR->value();
  o.BufferSizeW = spnBufferSizeW->value();
  o.BufMaxSeq = spnBufMaxSeq->value();
  o.CompactFsq = chkCompactFsq->isChecked();
  o.RefreshEvery = spnRefreshEvery->value();
  o.Encoding = Explorer->Encoding();
  Options->Gather(o);
  o.SeqDupeGraph = Graphs->chkGraph6->isChecked();
  o.PerSeqQualScr = Graphs->chkGraph1->isChecked();
  o.SeqLenDistrib = Graphs->chkGraph2->isChecked();
  o.PerBaseQual = Graphs->chkGraph3->isChecked();
  o.PerBaseContent = Graphs->chkGrPerBsCont->isChecked();
  o.PerSeqGC = Graphs->chkPerSeqGC->isChecked();
  return o;
}

// Connects the engine's reports to the window. The callbacks run on the worker: they read what
// they need from the engine there and hand it over by value, since the reader has moved on by the
// time the GUI thread shows it. Bind before StartJob, so that no report is lost and no callback
// changes during a pass.
void TfrmBrevik::BindEngine(TCubeProces& Engine) {
  Engine.Log.RichLog = FLogView.get();
  // Time of the running pass (its start is set before the worker starts).
  auto elapsed = [this] {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - FPassStart)
                                     .count());
  };
  Engine.OnDecoding = [this](legacy::TParserR* Sender, int Percent) {
    // Only the FASTQ parser has an encoding to tell. For another parser the cast gives null and
    // the label reads "Unknown".
    auto* fastq = dynamic_cast<legacy::TFSQParser*>(Sender);
    const std::string encoding = fastq ? EncodingAsString(fastq->Encoding()) : "Unknown";
    OnGuiThread(
        this,
        [this, Percent, encoding] {
          lblLoading->setText(QString("Finding encoding %1%").arg(Percent));
          Explorer->lblEncType->setText(QString::fromStdString("Detected encoding: " + encoding));
        },
        false);
  };
  // Progress is queued and not waited for, so a slow window does not hold up the pass. The counts
  // fall back to 0 when there is no reader.
  Engine.OnProgress = [this, elapsed](legacy::TNgCube* Sender, uint32_t Samples, int Percent) {
    const uint32_t count = Sender->ParserR ? Sender->ParserR->CountTemp : 0;
    const uint32_t ms = elapsed();
    OnGuiThread(
        this,
        [this, Samples, Percent, count, ms] {
          const QString text =
              QString("Processing %1% (Processed reads: %2)").arg(Percent).arg(Samples);
          lblLoading->setText(text);
          SetCaption(text.toStdString());
          stsPanels[1]->setText(QString("Reads: %1").arg(count));
          stsPanels[3]->setText(QString::fromStdString("Time: " + legacy::FormatMilliseconds(ms)));
        },
        false);
  };
  // The pass waits while the charts read its arrays.
  Engine.OnProgrGraphs = [this, elapsed](legacy::TNgCube* Sender) {
    // The cast holds because BindEngine sets this callback on a TCubeProces and on nothing else.
    auto* engine = static_cast<TCubeProces*>(Sender);
    const std::string file = engine->ParserR ? engine->ParserR->FileName : "";
    const uint32_t count = engine->ParserR ? engine->ParserR->Count : 0;
    const int64_t size = engine->ParserR ? engine->FileSize() : 0;
    const uint32_t ms = elapsed();
    OnGuiThread(
        this,
        [this, engine, file, size, count, ms] {
          Graphs->DrawGraphs(*engine);
          ShowStatusPanels(file, size, count, ms);
        },
        true);
  };
  // Hides the panel and shows the final figures, but the job is not over yet. The controls come
  // back in the Done handler, and after opening a file FinishOpen replaces "Done" with the file
  // name.
  Engine.OnProgressDone = [this, elapsed](legacy::TNgCube* Sender) {
    const std::string file = Sender->ParserR ? Sender->ParserR->FileName : "";
    const uint32_t count = Sender->ParserR ? Sender->ParserR->CountTemp : 0;
    const int64_t size = Sender->ParserR ? Sender->FileSize() : 0;
    const uint32_t ms = elapsed();
    OnGuiThread(
        this,
        [this, file, size, count, ms] {
          pnlLoading->hide();
          SetCaption("Done");
          ShowStatusPanels(file, size, count, ms);
        },
        false);
  };
}

// Runs Work on a new thread and Done with its result on the GUI thread. Callers must have checked
// Busy() and set FContainer: assigning to a thread that is still joinable ends the program, and
// the error path writes to the engine's log. FJobDone and FPassStart are set before the thread
// starts, so the worker finds them ready without a lock.
void TfrmBrevik::StartJob(std::function<bool()> Work, std::function<void(bool)> Done) {
  FJobDone = std::move(Done);
  FPassStart = std::chrono::steady_clock::now();
  FJob = std::thread([this, Work = std::move(Work)] {
    bool result = false;
    try {
      result = Work();
    } catch (const std::exception& e) {
      // An exception that left the thread function would end the program. It becomes a line in the
      // log, and Done gets false.
      FContainer->Log.AddError(e.what());
    }
    // Written before the closing call is queued and read after the join, so the two threads do not
    // meet on it.
    FJobResult = result;
    QMetaObject::invokeMethod(
        this,
        [this] {
          // Queuing this call is the last thing the worker does, so the join hardly waits. From
          // here on Busy() no longer counts this job.
          if (FJob.joinable()) FJob.join();
          // The handler is moved out before it is called, because it may start another job, and
          // that would overwrite FJobDone while it is running.
          auto done = std::move(FJobDone);
          FJobDone = nullptr;
          if (done) done(FJobResult);
        },
        Qt::QueuedConnection);
  });
}

// Returns the window to the state without a file. The list and the charts let go of the engine's
// data first, and the engine is freed near the end.
void TfrmBrevik::CloseReadsFile() {
  if (Busy()) return;
  Lister->Clear();
  Graphs->ClearGraphs();
  // Called here for what going busy clears: the log and the status panels. No job follows, so the
  // loading panel is hidden again right away and the explorer is enabled.
  EnableGui(false);
  pnlLoading->hide();
  for (QWidget* w :
       std::initializer_list<QWidget*>{Explorer, Explorer->fldExplorer, Explorer->grpEncoding})
    w->setEnabled(true);
  actSaveReport->setEnabled(false);
  actCopyOverRep->setEnabled(false);
  SetCaption("No file loaded.");
  lblCurPage->setText("Page 0/0");
  Explorer->lblEncType->setText("Encoding: unknown");
  // The detected encoding matters only when it is looked for; with a fixed encoding chosen the
  // label is hidden.
  Explorer->lblEncType->setVisible(Explorer->radAutoDetect->isChecked());
  ShowStatus("No file loaded");
  FContainer.reset();
  // Comes after the reset, so the sequence viewer stays disabled while no file is loaded.
  EnableGui(true);
  QApplication::restoreOverrideCursor();
}

// Opens the file and runs the first pass over it, both on the worker. The old file is closed
// before the new one is checked, so a path that does not exist or has an unsupported type leaves
// no file loaded.
void TfrmBrevik::OpenReadsFile(const std::string& Path) {
  if (Busy()) return;
  CloseReadsFile();
  if (!legacy::FileExistsMsg(Path)) {
    // The list offered a file that is no longer there, so it is read again.
    Explorer->Refresh();
    return;
  }
  if (ReadsFileTypeOf(Path) == rfNone) {
    legacy::ShowError("Unsuported file type!");
    return;
  }
  const std::string name = std::filesystem::path(Path).filename().string();
  // Stands before the log and status lines below because it clears both.
  EnableGui(false);
  Explorer->MainLog->AddEmptyRow();
  Explorer->MainLog->AddMsg("Loading " + name);
  SetCaption("Loading " + name + "... ");
  ShowStatus("Loading " + Path);
  lblCurPage->setText("Page 0/0");
  Graphs->SetupCharts(false);

  FContainer = std::make_unique<TCubeProces>();
  // The settings are copied into the engine here, on the GUI thread; changes made to the options
  // during the pass do not reach it.
  ApplyFilterSettings(GatherOptions(), *FContainer);
  BindEngine(*FContainer);
  std::error_code ec;
  // With the error code a failure does not throw. The size is then meaningless, which is why the
  // survey line tests ec before using it.
  const auto size = std::filesystem::file_size(Path, ec);
  lblTakeSurvey->setVisible(chkTakeSurvey->isChecked() && !ec &&
                            SurveyReminderDue(static_cast<int64_t>(size)));
  // The worker uses a bare pointer. It stays valid because the engine is replaced or freed only
  // when Busy() is false or in a Done handler, which runs after the join.
  TCubeProces* engine = FContainer.get();
  // Tells the Done handler whether a false result means that the file could not be opened or that
  // the pass failed or was aborted. It is shared because both lambdas outlive this function.
  auto opened = std::make_shared<bool>(false);
  // Clears an abort left from an earlier job; otherwise the new file would be opened but never
  // processed.
  FAbortAsked = false;
  StartJob(
      [this, engine, Path, opened] {
        if (!engine->OpenFileR(Path)) return false;
        *opened = true;
        // Short reads give scattered GC values: their curves are dots only.
        bool longReads = false;
        // Looks at the first read alone: 100 bases or more count as long, 99 do not. An empty file
        // or a first read that cannot be read leaves longReads false.
        try {
          engine->ParserR->GoToFirstSample();
          const legacy::TSample* first = engine->ParserR->ReadNextSample();
          longReads = first && first->NoOfBases >= 100;
        } catch (const std::exception&) {
        }
        // Waits until the charts are set up, so that the drawing done during the pass finds them
        // ready.
        OnGuiThread(
            this, [this, longReads] { Graphs->SetupCharts(longReads); }, true);
        // An abort during the opening is caught here, before Process begins. The empty name stands
        // where ProcessLoadedFile passes the path of the output file.
        return !FAbortAsked && engine->Process("");
      },
      [this, Path, opened](bool Processed) {
        if (!*opened) {
          legacy::ShowError("Cannot open file " + Path);
          // The engine is dropped before EnableGui(true), which would otherwise enable the viewer
          // for a file that was never opened.
          FContainer.reset();
          actSaveReport->setEnabled(false);
          actCopyOverRep->setEnabled(false);
          EnableGui(true);
          return;
        }
        FinishOpen(Processed, Path);
      });
}

// Ends an opening whose file could be read, whether the pass succeeded or not. LastFile is set in
// both cases. The engine still exists on entry and is kept only on success.
void TfrmBrevik::FinishOpen(bool Processed, const std::string& Path) {
  LastFile = Path;
  stsPanels[0]->setText(
      QString::fromStdString("File size: " + FormatBytesCut(2, FContainer->FileSize())));
  ShowStatus("File: " + Path);
  const std::string name = std::filesystem::path(Path).filename().string();
  if (Processed) {
    AfterProcessing();
    SetCaption(name);
  } else {
    // Read before the reset below, as AbortIt belongs to the engine. Either flag means that the
    // user stopped the work, so it is not reported as a broken file.
    const bool aborted = FContainer->AbortIt || FAbortAsked;
    SetCaption(aborted ? "Aborted" : "Cannot load file!");
    Explorer->MainLog->AddError(aborted ? "Aborted" : "Cannot load file: " + name);
    // An aborted pass still shows the details gathered so far; they come from the engine and so
    // have to be taken before it is freed.
    if (aborted) FillFileDetails();
    FContainer.reset();
  }
  actSaveReport->setEnabled(Processed);
  actCopyOverRep->setEnabled(Processed);
  QApplication::restoreOverrideCursor();
  // Last, because EnableGui looks at FContainer: after a failure it is empty by now and the viewer
  // stays disabled.
  EnableGui(true);
}

// Shared by the first pass and by later ones over the same file. Needs a loaded engine and no
// running worker, since the list starts to use the reader.
void TfrmBrevik::AfterProcessing() {
  // The list reads from the engine's reader, which is free again now.
  Lister->AssignContainer(FContainer.get());
  Lister->SetLeftCol(0); // the names first
  lblCurPage->setText(QString::fromStdString(Lister->GetCurPage()));
  FillFileDetails();
  Graphs->FillOverrepGrid(*FContainer);
  // Writes the rows that the grid holds, so it has to follow FillOverrepGrid; before it, the table
  // of the previous pass would be saved.
  SaveOverrepTable();
  BeepIfLong(FContainer->ProcessingTime);
}

// Runs the filters again over the file that is already open, with the current options, and writes
// the kept reads to OutputFile when a path is given. It returns as soon as the job is started;
// what depends on the result belongs in After, which runs once the window is idle again.
void TfrmBrevik::ProcessLoadedFile(const std::string& OutputFile, std::function<void()> After) {
  if (Busy() || NoFileLoaded()) return;
  EnableGui(false);
  // The pass moves the reader: the list lets go of it until the pass is over.
  Lister->Clear();
  ApplyFilterSettings(GatherOptions(), *FContainer);
  TCubeProces* engine = FContainer.get();
  FAbortAsked = false;
  StartJob([engine, OutputFile] { return engine->Process(OutputFile); },
           [this, After](bool) {
             AfterProcessing();
             EnableGui(true);
             if (After) After();
           });
}

void TfrmBrevik::btnRefreshSaveClick() {
  if (Busy() || NoFileLoaded()) return;
  // The warning does not stop the saving; the user can still cancel in the dialog that follows.
  if (Options->chkSkipSamples->isChecked()) legacy::ShowWarning("'Fast Refresh' is enabled!");
  const std::string input = FContainer->ParserR->FileName;
  // The proposed name is the input's with its number raised, in the last folder saved to.
  std::filesystem::path proposed = legacy::IncrementFileName(input);
  // Keeps the proposed name and changes only the folder: "/data/b.fq" with the last folder "/out"
  // becomes "/out/b.fq".
  if (!FSaveFolder.empty()) proposed = FSaveFolder / proposed.filename();
  std::string chosen = proposed.string();
  int index = 1;
  // On entry chosen and index hold the proposal, on return the user's choice. The index counts
  // from 1, and OutputFileByFilter uses it to settle the final name.
  if (!AskSaveFile("Save processed file as...", OutputFilterFor(input), chosen, index)) return;
  const std::string output = OutputFileByFilter(chosen, index);
  FSaveFolder = std::filesystem::path(output).parent_path();
  // The status line and the new file list wait for the end of the job, as the output is not
  // complete before that. The path is copied because this function has returned by then.
  ProcessLoadedFile(output, [this, output] {
    ShowStatus("Saved as: " + output);
    Explorer->Refresh();
  });
}

void TfrmBrevik::actSaveReportExecute() {
  if (Busy()) return;
  if (!FContainer) {
    legacy::ShowError("No file loaded!");
    return;
  }
  const std::string loaded = FContainer->ParserR->FileName;
  // The first report goes beside the reads file; later ones where the last one went.
  const std::filesystem::path folder =
      FReportFolder.empty() ? std::filesystem::path(loaded).parent_path() : FReportFolder;
  // The name is derived from the loaded file each time, while the folder is the one last used, so
  // reports on several files can gather in one place.
  const std::filesystem::path proposed = folder / ReportFileNameFor(loaded);
  std::string chosen = proposed.string();
  int index = 1;
  if (!AskSaveFile(kReportDialogTitle, kReportDialogFilter, chosen, index)) return;
  std::filesystem::path page(chosen);
  // The default extension is added only to a name without one: "run1" gets it, while in "run1.v2"
  // the ".v2" already counts as an extension and the name stays.
  if (page.extension().empty()) page += std::string(".") + kReportDefaultExt;
  RReportTexts texts;
  texts.FileName = std::filesystem::path(loaded).filename().string();
  texts.Version = VersionText();
  platform::IniFile ini(legacy::GetAppIniFileName(false));
  texts.Url = ini.ReadString("Web pages", "Program", "");
  texts.SendToFriendUrl = ini.ReadString("Web pages", "SendToFriend", "");
  texts.CiteUrl = ini.ReadString("Web pages", "Cite", "");
  texts.Details = Graphs->mmoDetails->toPlainText().toStdString();
  texts.Details2 = Graphs->mmoDetails2->toPlainText().toStdString();
  texts.ProcessingTimeMs = FContainer->ProcessingTime;
  // The report reads the grid's own table through this pointer, so the grid must not be refilled
  // before SaveReport returns.
  texts.OverrepTable = &Graphs->grdOver->Table();
  texts.OverrepTableWidth = Graphs->grdOver->width();
  // Each picture is a whole graph panel: the chart, its switch and its legend.
  std::array<QImage, 6> charts;
  // Panels 1 to 6 go to places 0 to 5. Panel 7 holds the overrepresented sequences, which the
  // report gets as a table and not as a picture.
  for (int i = 0; i < 6; ++i)
    charts[i] = ControlToBitmap(Graphs->pnlGraph[i + 1]);
  // After a failure the folder is not remembered, so the next proposal does not lead to a place
  // where saving failed.
  if (!SaveReport(page, texts, charts)) return;
  FReportFolder = page.parent_path();
  ShowStatus("Report saved as: " + page.string());
}

// Shows the dialog and returns true when a file was chosen. On cancel File and FilterIndex keep
// the values they came with.
bool TfrmBrevik::AskSaveFileDialog(const std::string& Title, const std::string& Filter,
                                   std::string& File, int& FilterIndex) {
  // "Name|mask|Name|mask" as Qt's "Name (mask);;Name (mask)".
  const QStringList parts = QString::fromStdString(Filter).split('|');
  // The parts are taken in pairs, so "FastQ|*.fq;*.fastq" gives "FastQ (*.fq *.fastq)". A name
  // left over without its mask is ignored.
  QStringList filters;
  for (int i = 0; i + 1 < parts.size(); i += 2)
    filters << parts[i] + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
  QFileDialog dialog(this, QString::fromStdString(Title));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setNameFilters(filters);
  // FilterIndex counts from 1 and the list from 0. An index outside the list gives an empty string
  // here and not a failure.
  dialog.selectNameFilter(filters.value(FilterIndex - 1));
  dialog.selectFile(QString::fromStdString(File));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  File = dialog.selectedFiles().first().toStdString();
  // Back to counting from 1. A filter that is not found gives -1 and so 0, which callers can tell
  // from a real choice.
  FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  return true;
}

void TfrmBrevik::btnFirstPageClick() {
  // Paging reads through the engine's reader, which the worker is moving during a pass, so the
  // click is ignored until the job is over. The next-page handler keeps the same rule.
  if (!FContainer || Busy()) return;
  Lister->GoToFirstPage();
  lblCurPage->setText(QString::fromStdString(Lister->GetCurPage()));
}

void TfrmBrevik::btnNextPageClick() {
  if (!FContainer || Busy()) return;
  Lister->NextPage();
  lblCurPage->setText(QString::fromStdString(Lister->GetCurPage()));
}

void TfrmBrevik::actShowNoExecute() {
  pgCntrl->setCurrentWidget(tabMain);
  pgCntrl2->setCurrentWidget(tabSeqViewer);
  // The action has already changed its check mark when triggered arrives, so isChecked() is the
  // new state. The viewer is brought forward because the numbers show there.
  Lister->SetShowNumbers(actShowNo->isChecked());
}

// What must be 0, 1 or 2, because it is also the index into kDone. The viewer is brought to the
// front first, so the user sees which read is meant or that none is selected.
void TfrmBrevik::CopyCurrentRead(int What) {
  pgCntrl->setCurrentWidget(tabMain);
  pgCntrl2->setCurrentWidget(tabSeqViewer);
  if (!Lister->GetCurrentRow()) {
    ShowStatus("No read selected");
    return;
  }
  static const char* const kDone[] = {"Bases copied to clipboard", "Name copied to clipboard",
                                      "Sample copied to clipboard as FASTA"};
  const std::string text = What == 0   ? Lister->GetBasesCurItem()
                           : What == 1 ? Lister->GetNameCurItem()
                                       : Lister->GetAsFasta();
  QApplication::clipboard()->setText(QString::fromStdString(text));
  ShowStatus(kDone[What]);
}

// Shows the engine's facts about the file beside the charts. It does nothing without an engine, so
// after an aborted pass it has to be called before the engine is freed.
void TfrmBrevik::FillFileDetails() {
  if (!FContainer) return;
  const RFileDetails d = FileDetailsOf(*FContainer, Options->chkSkipSamples->isChecked());
  auto join = [](const std::vector<std::string>& Lines) {
    std::string text;
    // Puts a line break between lines and none at the end: "a" and "b" give "a\nb". Empty lines at
    // the start disappear, since the break is added only once there is text.
    for (const std::string& line : Lines)
      text += (text.empty() ? "" : "\n") + line;
    QString q = QString::fromStdString(text);
    return q.replace("\r\n", "\n");
  };
  Graphs->mmoDetails->setPlainText(join(d.Details));
  Graphs->mmoDetails2->setPlainText(join(d.Details2));
  // The second box is for SFF files; for other types it is hidden and not just left empty.
  Graphs->mmoDetails2->setVisible(d.Sff);
  if (!d.EncodingText.empty())
    Explorer->lblEncType->setText(QString::fromStdString(d.EncodingText));
  if (!d.Hint.empty()) Explorer->MainLog->AddHint(d.Hint);
}

// Saves the rows now in the grid under the data folder and keeps the resulting path in
// LastOverrepTable. A failure goes to the log without a message box, as the loaded file remains
// usable.
void TfrmBrevik::SaveOverrepTable() {
  std::string error;
  // The qualifier is needed: inside this class the plain name means this method and hides the free
  // function.
  if (!quillon::SaveOverrepTable(WorkbenchDataFolder(), FContainer->ParserR->FileName,
                                 OverrepTableText(Graphs->OverrepRows()), LastOverrepTable,
                                 error)) {
    Explorer->MainLog->AddError("Cannot save the overrepresented sequences: " + error);
    return;
  }
  Explorer->MainLog->AddInfo("Overrepresented sequences saved to " + LastOverrepTable.string());
}

void TfrmBrevik::BeepIfLong(uint32_t Ms) {
  // Needs both the user's consent and a duration that counts as long, so quick passes stay silent.
  if (chkMakeBeep->isChecked() && IsLongOperation(Ms)) legacy::BeepDone();
}

// Fits the options, the tab caption, the charts and the demultiplexing choice to the type of reads
// picked in the explorer.
void TfrmBrevik::FilterBoxChange(TReadsFileType Filter) {
  Options->FilterChanged(Filter);
  static const char* const kCaptions[] = {"", "Fastq Editor", "SFF Editor", "Fasta Editor"};
  // The captions are indexed by the value of Filter, so their order has to follow the enumeration.
  // rfNone is shown as FASTQ and never reaches the empty first entry.
  pgCntrl->setTabText(pgCntrl->indexOf(tabMain), kCaptions[Filter == rfNone ? rfFastq : Filter]);
  // FASTA carries no quality values, so the two quality charts are switched off and folded. Going
  // back to another type enables their boxes again but does not check them; that is left to the
  // user.
  const bool quality = Filter != rfFasta;
  for (QCheckBox* box : {Graphs->chkGraph1, Graphs->chkGraph3}) {
    box->setEnabled(quality);
    if (!quality) box->setChecked(false);
  }
  if (!quality) {
    Graphs->fldGraph[1]->Collaps();
    Graphs->fldGraph[3]->Collaps();
  }
  // Only FASTQ read names carry a multiplex ID.
  if (Filter == rfSff && Tools->radSplitIllum->isChecked()) Tools->radSplitCustom->setChecked(true);
  Tools->radSplitIllum->setEnabled(Filter == rfFastq);
}

// Looks the address up at each call, so a change in the settings file works without a restart. A
// key without an address does nothing, and no message is shown.
void TfrmBrevik::OpenWebPage(const std::string& Key) {
  // The maker's pages are settings of the section "Web pages", empty until set.
  const std::string address =
      platform::IniFile(legacy::GetAppIniFileName(false)).ReadString("Web pages", Key, "");
  if (!address.empty()) foundation::OpenUrl(address);
}

} // namespace quillon
