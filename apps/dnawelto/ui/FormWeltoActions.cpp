// The main window's menus, tool bar and commands.
#include "apps/dnawelto/ui/FormWelto.h"

#include "apps/dnawelto/ui/FileDrop.h"
#include "apps/dnawelto/ui/FormToolGbk.h"
#include "apps/dnawelto/ui/FormToolIupac.h"
#include "apps/dnawelto/ui/FormToolRC.h"
#include "apps/dnawelto/ui/FormToolReplicator.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/FrmUpdater.h"
#include "apps/dnawelto/ui/FrmUtil.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/SeqViewers.h"
#include "apps/dnawelto/ui/Skins.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/csSystem.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/MruUi.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "foundation/ui/cvMsgDispatcherUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <filesystem>

namespace dnawelto {

namespace fs = std::filesystem;

// Makes one command of the window: the action belongs to the window, gets its object name and
// shortcut, and is put into the menu when there is one. An empty run leaves the action without a
// connection, so the caller can connect its own handler, as the mutation entries do. A null menu
// leaves it out of the menus; such actions reach the window through addActions at the end of
// CreateMenus.
QAction* TFrmWelto::Action(QMenu* menu, const QString& text, const QKeySequence& shortcut,
                           const std::function<void()>& run) {
  auto* action = new QAction(text, this);
  // Stored by name with the window's settings: "act" and the caption's letters and digits.
  QString name = "act";
  // "Open &ABI file..." gives "actOpenABIfile": the ampersand, the spaces and the dots drop out,
  // the case stays. The name follows the caption, so rewording a caption also renames the action
  // under which its settings are kept. Two captions that differ only in punctuation would share
  // one name.
  for (const QChar c : text)
    if (c.isLetterOrNumber()) name += c;
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  // An empty std::function throws when it is called, hence the test. The lambda takes no argument,
  // so the checked state that triggered carries is dropped; handlers that need it ask the action
  // itself.
  if (run) connect(action, &QAction::triggered, this, [run] { run(); });
  if (menu) menu->addAction(action);
  return action;
}

void TFrmWelto::CreateActions() {
  // The actions live in the menus; CreateMenus builds both.
}

// Must run before CreateToolBar, which hands actSupport, actOrderNow and actTutorial to its
// buttons. The handlers read members such as FTasks, Settings and ProjMan() when they are chosen,
// not when they are built here, so those may still be null at this point and are tested at each
// use.
void TFrmWelto::CreateMenus() {
  QMenuBar* bar = menuBar();
  mnuFile = bar->addMenu("&File");
  // The open entries differ only in the kind they pass; OpenMultipleFiles takes the dialog's title
  // and filter from it.
  actOpenProject = Action(mnuFile, "Open pro&ject...", QKeySequence("Ctrl+O"),
                          [this] { OpenMultipleFiles(okProject); });
  actOpenAbi = Action(mnuFile, "Open &ABI file...", {}, [this] { OpenMultipleFiles(okAbi); });
  actOpenScf = Action(mnuFile, "Open &SCF file...", {}, [this] { OpenMultipleFiles(okScf); });
  actOpenFasta = Action(mnuFile, "Open FAS&TA file...", {}, [this] { OpenMultipleFiles(okFasta); });
  actOpenSeq = Action(mnuFile, "Open SEQ file...", {}, [this] { OpenMultipleFiles(okSeq); });
  // This entry and the SFF one show no file dialog of their own: they start another program, whose
  // folder is worked out at each click.
  Action(mnuFile, "Open FastQ file...", {},
         [] { StartSuiteProgram("Quillon.exe", SiblingSuiteFolder(ProgramsFolder())); });
  Action(mnuFile, "Open SFF file...", {},
         [] { StartSuiteProgram("Quillon.exe", SiblingSuiteFolder(ProgramsFolder())); });
  mnuFile->addSeparator();
  actNewFasta = Action(mnuFile, "Create new &FASTA file", QKeySequence("Ctrl+Alt+N"),
                       [] { NewSequenceWindow(); });
  mnuFile->addSeparator();
  // The submenu is created empty. It does not come from Action, so its object name is set by hand.
  mnuRecent = mnuFile->addMenu("Show &recent files/folders");
  mnuRecent->setObjectName("mnuRecent");

  mnuTasks = bar->addMenu("&Tasks");
  // The numbers are task IDs for the task chooser, not positions in the menu, so entries can be
  // moved without renumbering.
  Action(mnuTasks, "&Sequence assembly", QKeySequence(Qt::Key_F10), [this] { StartTask(1); });
  Action(mnuTasks, "Batch sequence assembly (by &filename pattern)", QKeySequence(Qt::Key_F11),
         [this] { StartTask(7); });
  Action(mnuTasks, "Batch sequence assembly (by f&olders)", QKeySequence(Qt::Key_F12),
         [this] { StartTask(8); });
  mnuTasks->addSeparator();
  actTask10 =
      Action(mnuTasks, "Mutation detection in single chromatogram", {}, [this] { StartTask(10); });
  QMenu* single = mnuTasks->addMenu("Mutation detection in single organisms");
  QMenu* different = mnuTasks->addMenu("Mutation detection in different organisms");
  // The mutation entries carry the tags 1 to 5; the tag plus one is the task.
  struct RMutationEntry {
    QMenu* menu;
    const char* text;
    int tag;
  };
  // The first element spells out its type because the list's element type is deduced from it; the
  // plain braces after it are then converted to the same type.
  for (const RMutationEntry& entry : {RMutationEntry{single, "Multiploid, with cloning", 1},
                                      {single, "Diploid, without cloning", 2},
                                      {different, "Haploids", 3},
                                      {different, "Multiploids, with cloning", 4},
                                      {different, "Diploids, without cloning", 5}}) {
    // No run function is passed, so Action connects nothing and the connection below is the only
    // one; with both, a click would start the task twice.
    QAction* action = Action(entry.menu, entry.text, {}, nullptr);
    action->setData(entry.tag);
    // The tag is copied into the handler because the entry belongs to a temporary list that ends
    // with the loop. Choosing "Haploids", for instance, calls MutationDetection(3), which stands
    // for task 4.
    connect(action, &QAction::triggered, this, [this, tag = entry.tag] { MutationDetection(tag); });
  }
  mnuTasks->addSeparator();
  // In a caption a doubled ampersand shows one real ampersand, while a single one marks the access
  // key, here the "i".
  actTask9 = Action(mnuTasks, "S&ingle sequence editing && cleaning", {}, [this] { StartTask(9); });
  Action(mnuTasks, "&Batch sequence cleaning", QKeySequence("Ctrl+Alt+J"),
         [this] { StartTask(11); });
  mnuTasks->addSeparator();
  actDereplicator = Action(mnuTasks, "&Clone library dereplicator", QKeySequence("Ctrl+K"),
                           [this] { ShowDereplicator(); });
  actReverseComplement = Action(mnuTasks, "&Reverse Complement tool", QKeySequence("Ctrl+R"),
                                [this] { ShowReverseComplement(); });
  Action(mnuTasks, "Batch con&version", {}, [this] { StartTask(12); });
  actGbkConverter = Action(mnuTasks, "&GBK to FASTA converter", QKeySequence("Ctrl+Alt+G"),
                           [this] { ShowGbkConverter(); });

  mnuView = bar->addMenu("&View");
  Action(mnuView, "Tasks", QKeySequence(Qt::Key_F2), [] { ShowTasksWindow(); });
  Action(mnuView, "Project Manager", QKeySequence(Qt::Key_F8), [this] {
    if (ProjMan()) ProjMan()->ShowProjManager();
  });
  // showNormal brings the window back if it was minimised or maximised, and raise then puts it
  // above the others.
  Action(mnuView, "Set&tings", QKeySequence("Ctrl+T"), [this] {
    if (!Settings) return;
    Settings->showNormal();
    Settings->raise();
  });
  // The skins action: the skin selector, modal.
  actSkins = Action(mnuView, "&Skins...", {}, [this] { TfrmSkinDisk::ShowEditor(this); });
  Action(mnuView, "&Log", QKeySequence(Qt::Key_F4), [] {
    if (foundation::LogWindow()) foundation::ShowLogWindow(false);
  });
  mnuView->addSeparator();
  // The strip sits inside the tool bar, so ticking it has to tick the tool bar as well; unticking
  // it leaves the bar as it is. The tick has already changed when the handler runs. setChecked
  // does not emit triggered, so the other entry's handler stays silent and the state is applied
  // here. actMainToolbar is assigned further down, but is read only at a click.
  actTutorials = Action(mnuView, "&Tutorials", QKeySequence(Qt::Key_F1), [this] {
    if (actTutorials->isChecked()) actMainToolbar->setChecked(true);
    ApplyToolBarState();
  });
  actTutorials->setCheckable(true);
  // Setting the tick in code does not run the handler. That matters here, because
  // ApplyToolBarState needs the tool bar and its actions, which CreateToolBar makes later.
  actTutorials->setChecked(true);
  actMainToolbar =
      Action(mnuView, "Mai&n toolbar", QKeySequence("Ctrl+Alt+T"), [this] { ApplyToolBarState(); });
  actMainToolbar->setCheckable(true);
  actMainToolbar->setChecked(true);
  mnuView->addSeparator();
  // Triggers the Project Manager's own action, so the menu and the Project Manager share one
  // implementation.
  Action(mnuView, "&Open output folder", QKeySequence("Ctrl+E"), [this] {
    if (ProjMan()) ProjMan()->actOpenOutput->trigger();
  });
  // The tick has already flipped when this runs, so a ticked entry means that the preview is to be
  // opened and an unticked one that it is to be folded.
  actChromaPreview = Action(mnuView, "Chromatogram preview", QKeySequence("Ctrl+P"), [this] {
    if (!ProjMan()) return;
    if (actChromaPreview->isChecked())
      ProjMan()->pnlPreview->Expand();
    else
      ProjMan()->pnlPreview->Collaps();
  });
  // Unlike the two tool bar entries, this one starts unticked.
  actChromaPreview->setCheckable(true);
  Action(mnuView, "IUPAC ambig&uity code", QKeySequence("Ctrl+Y"),
         [] { TFrmIUPAC::ShowIupacTable(); });

  mnuExternal = bar->addMenu("&External tools");
  Action(mnuExternal, "&Ferrand", QKeySequence("Ctrl+Alt+X"),
         [] { StartSuiteProgram("Ferrand.exe"); });
  Action(mnuExternal, "Varne&x", {}, [] { StartSuiteProgram("Varnex.exe"); });
  Action(mnuExternal, "DNA Welto command &line", {}, [] { ShowCommandLineTool(); });
  Action(mnuExternal, "&Quillon", {},
         [] { StartSuiteProgram("Quillon.exe", SiblingSuiteFolder(ProgramsFolder())); });
  Action(mnuExternal, "DNA base percen&t counter", {}, [] { StartSuiteProgram("Pellamy.exe"); });

  mnuWindow = bar->addMenu("&Window");
  actCascade = Action(mnuWindow, "&Cascade", {}, [this] { MdiArea->cascadeSubWindows(); });
  // Horizontally: one window above the other; vertically: side by side.
  actTileHorz = Action(mnuWindow, "Tile &horizontally", {}, [this] { TileWindows(Qt::Vertical); });
  // The argument is the direction in which the windows follow one another, not the direction of
  // the dividing lines, so the caption and the orientation are opposites.
  actTileVert = Action(mnuWindow, "Tile &vertically", {}, [this] { TileWindows(Qt::Horizontal); });
  actRestoreAll = Action(mnuWindow, "&Restore all", {}, [this] { RestoreAll(); });
  actMinimizeAll =
      Action(mnuWindow, "&Minimize all", QKeySequence("Shift+Ctrl+M"), [this] { MinimizeAll(); });
  actCloseAll = Action(mnuWindow, "Close &all", {}, [this] { CloseAll(); });

  mnuInfo = bar->addMenu("&Info");
  actOrder = Action(mnuInfo, "Instant purchase (price starts at $69)", {}, [] { StartTarifex(); });
  // OpenWebPage is given the name of a page; no address is kept in the menus.
  Action(mnuInfo, "&Request a feature", {}, [] { OpenWebPage("Contact"); });
  Action(mnuInfo, "How to &cite DNA Welto?", {}, [] { OpenWebPage("Citation"); });
  mnuInfo->addSeparator();
  Action(mnuInfo, "&Online news && updates", QKeySequence("Ctrl+Alt+O"),
         [] { ShowUpdater(false); });
  Action(mnuInfo, "System &information", QKeySequence("Ctrl+Alt+I"),
         [this] { ShowSystemInformation(); });
  Action(mnuInfo, "&About", QKeySequence("Ctrl+Alt+A"), [] { ShowAboutBox(); });

  mnuBetaTester = bar->addMenu("&Beta tester");
  Action(mnuBetaTester, "&Beta tester's homepage", {}, [] { OpenWebPage("Beta tester home"); });
  Action(mnuBetaTester, "&How to file a bug", {}, [] { OpenWebPage("Bug report"); });
  Action(mnuBetaTester, "&Tools", {}, [] { OpenWebPage("Beta tester tools"); });
  Action(mnuBetaTester, "&Trim working set", {}, [] { foundation::TrimWorkingSet(); });
  Action(mnuBetaTester, "&Crash test", {}, [] { foundation::GenerateCrash(); });
  actDebugLog = Action(mnuBetaTester, "[BT] Generate debug lo&g 1", {}, nullptr);
  actTrimiteStat = Action(mnuBetaTester, "[Hom] Trimite stat", {}, [] { LogToProgramLog(""); });
  actUsageStats = Action(mnuBetaTester, "Show usage statistics", {}, nullptr);
  actAddUninstaller =
      Action(mnuBetaTester, "&Add uninstaller to system", {}, [] { AddUninstallEntry(); });
  // Hiding the menu's own action takes its title out of the menu bar. The menu and its actions
  // still exist and can be reached through their members.
  mnuBetaTester->menuAction()->setVisible(false);

  // Without a menu entry: the info center and the tool bar's help buttons.
  actInfoCenter =
      Action(nullptr, "&Info center", QKeySequence("Ctrl+I"), [this] { ShowInfoCenter(); });
  // Runs the same command as actInfoCenter, but is an action of its own because the tool bar
  // button takes its caption from it.
  actSupport = Action(nullptr, "Support", {}, [this] { ShowInfoCenter(); });
  actTutorial = Action(nullptr, "Tutorial", {}, [] { OpenWebPage("Tutorial"); });
  actManual = Action(nullptr, "Manual", {}, [] { OpenWebPage("Manual"); });
  actEmail = Action(nullptr, "Email", {}, [] { OpenWebPage("Email"); });
  actContact = Action(nullptr, "Contact", {}, [] { OpenWebPage("Contact"); });
  actDownload = Action(nullptr, "Download", {}, [] { OpenWebPage("Download"); });
  actOrderNow = Action(nullptr, "Order now", {}, [] { StartTarifex(); });
  // A shortcut works only while its action belongs to a widget, so without this Ctrl+I, which has
  // no menu entry, would be dead. Action makes the window the parent of each action, and the
  // search takes direct children only, which leaves out the titles of the submenus. It has to stay
  // last: an action created after it would not be added.
  addActions(findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly));
}

// Builds the bar from left to right: the window buttons, the tutorial strip or the spacer in its
// place, then the help buttons and the close button. It relies on the actions made by CreateMenus.
// Whether the strip or the spacer shows is left to ApplyToolBarState.
void TFrmWelto::CreateToolBar() {
  pnlToolBar = addToolBar("Tool bar");
  pnlToolBar->setObjectName("pnlToolBar");
  pnlToolBar->setToolTip("Tool bar");
  pnlToolBar->setMovable(false);
  pnlToolBar->setFloatable(false);
  // The main window's context menu lists the toggle actions of its tool bars. Hiding this one and
  // blocking the bar's context menu keeps the bar from being switched off without the tick of
  // actMainToolbar following.
  pnlToolBar->toggleViewAction()->setVisible(false);
  pnlToolBar->setContextMenuPolicy(Qt::PreventContextMenu);
  pnlToolBar->setIconSize(QSize(24, 24));

  // Makes a button with a handler of its own, owned by the tool bar. SP_CustomBase serves as the
  // mark for "no icon": such a button shows its text only, the others show the text under the
  // icon. The handler keeps a copy of run, since it outlives this call.
  const auto button = [this](const char* name, const QString& text, QStyle::StandardPixmap icon,
                             const QString& hint, const std::function<void()>& run) {
    auto* tool = new QToolButton(pnlToolBar);
    tool->setObjectName(name);
    tool->setText(text);
    tool->setToolTip(hint);
    if (icon != QStyle::SP_CustomBase) tool->setIcon(style()->standardIcon(icon));
    tool->setToolButtonStyle(icon == QStyle::SP_CustomBase ? Qt::ToolButtonTextOnly
                                                           : Qt::ToolButtonTextUnderIcon);
    connect(tool, &QToolButton::clicked, this, [run] { run(); });
    pnlToolBar->addWidget(tool);
    return tool;
  };
  btnNewTask = button("btnNewTask", "Tasks", QStyle::SP_FileDialogListView, "Show the tasks (F2)",
                      [] { ShowTasksWindow(); });
  btnShowProjMan = button("btnShowProjMan", "Project Manager", QStyle::SP_DirIcon,
                          "Show the Project Manager (F8)", [this] {
                            if (ProjMan()) ProjMan()->ShowProjManager();
                          });
  btnChomaExpl = button("btnChomaExpl", "Ferrand", QStyle::SP_FileDialogContentsView,
                        "Chromatogram viewer", [] { StartSuiteProgram("Ferrand.exe"); });
  btnSettings = button("btnSettings", "Settings", QStyle::SP_FileDialogDetailedView,
                       "Settings (Ctrl+T)", [this] {
                         if (!Settings) return;
                         Settings->showNormal();
                         Settings->raise();
                       });
  bntMainLog = button("bntMainLog", "Log", QStyle::SP_FileIcon, "Show the log (F4)", [] {
    if (foundation::LogWindow()) foundation::ShowLogWindow(false);
  });
  pnlToolBar->addSeparator();

  Tutorial = new foundation::TMsgDispatcher(pnlToolBar);
  Tutorial->setObjectName("Tutorial");
  Tutorial->SetMute(true);
  Tutorial->SetdTimePerWord(360);
  Tutorial->setMinimumWidth(200);
  Tutorial->setFixedHeight(46);
  Tutorial->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  // Closing the strip unticks "Tutorials", so the menu keeps matching what is shown. Unticking in
  // code does not run the menu handler, so the state is applied here; the tool bar itself stays.
  Tutorial->OnClose = [this](QObject*) {
    actTutorials->setChecked(false);
    ApplyToolBarState();
  };
  // A widget placed in a tool bar is shown and hidden through the action that addWidget returns,
  // not through the widget, so this action and the spacer's are kept.
  FTutorialAction = pnlToolBar->addWidget(Tutorial);
  auto* spacer = new QWidget(pnlToolBar);
  // The spacer stretches like the strip it replaces, so the buttons after it stay at the right end
  // when the strip is hidden.
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  FSpacerAction = pnlToolBar->addWidget(spacer);
  pnlToolBar->addSeparator();

  // Makes a button that stands for an existing action: a click triggers the action, and the
  // caption comes from it. setDefaultAction also copies the action's tool tip, so the hint has to
  // be set after it.
  const auto actionButton = [this](const char* name, QAction* action, const QString& hint) {
    auto* tool = new QToolButton(pnlToolBar);
    tool->setObjectName(name);
    tool->setDefaultAction(action);
    tool->setToolTip(hint);
    tool->setToolButtonStyle(Qt::ToolButtonTextOnly);
    pnlToolBar->addWidget(tool);
    return tool;
  };
  btnSupport = actionButton("btnSupport", actSupport, "Info center");
  btnOrder = actionButton("btnOrder", actOrderNow, "Instant purchase");
  btnTutorial = actionButton("btnTutorial", actTutorial, "The assembly tutorial");
  btnCloseToolBar =
      button("btnCloseToolBar", "X", QStyle::SP_CustomBase,
             "Hide this toolbar.\r\r\nTo restore it click the 'View->Main toolbar' menu.", [this] {
               // Only the tool bar's tick is taken away. The tick of "Tutorials" stays, so the
               // strip comes back with the bar if it was shown before.
               actMainToolbar->setChecked(false);
               ApplyToolBarState();
             });
}

// Carries the two ticks over to the widgets and changes neither, so callers set the ticks first.
// The strip needs both. With the bar ticked and the tutorials not, the bar shows the spacer.
// Exactly one of strip and spacer is switched on each time, so the buttons do not move.
void TFrmWelto::ApplyToolBarState() {
  pnlToolBar->setVisible(actMainToolbar->isChecked());
  const bool tutorial = actMainToolbar->isChecked() && actTutorials->isChecked();
  FTutorialAction->setVisible(tutorial);
  FSpacerAction->setVisible(!tutorial);
}

// ---- Commands ----

void TFrmWelto::OpenMultipleFiles(TOpenKind Kind) {
  const ROpenCommand& command = OpenCommandOf(Kind);
  QFileDialog dialog(this, command.Title);
  dialog.setFileMode(QFileDialog::ExistingFiles);
  // The stored filter is turned into Qt's form, in which the filters are separated by ";;".
  const QString filters = foundation::QtFilterOf(command.Filter);
  dialog.setNameFilter(filters);
  // Preselects the first filter: from "A (*.a);;B (*.b)" section takes "A (*.a)".
  dialog.selectNameFilter(filters.section(";;", 0, 0));
  // Without application data the dialog keeps its own starting folder.
  if (const foundation::TAppData* app = foundation::CurrentAppData())
    dialog.setDirectory(QString::fromStdString(app->LastUsedFolder()));
  // A cancelled dialog ends here, so it neither opens anything nor uses up one of the hint's
  // showings.
  if (dialog.exec() != QDialog::Accepted) return;
  OpenChosenFiles(dialog.selectedFiles());
}

void TFrmWelto::OpenChosenFiles(const QStringList& Files) {
  for (const QString& file : Files)
    OpenFileInViewerMode(file.toStdString());
  // The spin box serves as the counter of showings. Starting from 0, the hint appears on the first
  // kOpenHintShows calls and then no more. It counts calls, not files: ten files chosen at once
  // show it once.
  if (ShowHintOpenSample->value() < kOpenHintShows) {
    foundation::ShowInfo(kOpenHintText, "Hint:");
    ShowHintOpenSample->setValue(ShowHintOpenSample->value() + 1);
  }
}

// Turns a drop on the main window into callbacks for DropOnMainWindow. Before the Project Manager
// exists, MoveFolderList and AddToRecent stay unset, and only the viewer and event callbacks are
// passed.
void TFrmWelto::DroppedOnMainWindow(const std::vector<std::string>& Entries) {
  RDropActions actions;
  if (TFrmManager* manager = ProjMan()) {
    actions.MoveFolderList = [manager](const std::string& folder) {
      manager->ExplorerGoTo(folder);
    };
    actions.AddToRecent = [manager](const std::string& path) { manager->AddToRecent(path); };
  }
  actions.OpenInViewerMode = [this](const std::string& file) { OpenFileInViewerMode(file); };
  // Pending events, user input among them, are handled inside the drop whenever this is called.
  actions.ProcessMessages = [] { QApplication::processEvents(); };
  DropOnMainWindow(Entries, actions);
}

// Has to be called once the Project Manager exists; before that it registers nothing. The handlers
// keep the plain manager pointer, so the Project Manager must live as long as they can be called.
// Each handler holds its own copy of the actions, since the local ones end with this method.
void TFrmWelto::RegisterProjManDropTargets() {
  TFrmManager* manager = ProjMan();
  if (!manager) return;
  RDropActions actions;
  actions.MoveFolderList = [manager](const std::string& folder) { manager->ExplorerGoTo(folder); };
  actions.AppendToJobList = [manager](const std::string& file) { manager->JobList->AddItem(file); };
  actions.CheckJobList = [manager] {
    manager->CheckJobList();
    manager->JobListChanged();
  };
  actions.RebuildFolderList = [manager] { manager->RefreshFileList(); };
  actions.AddToRecent = [manager](const std::string& path) { manager->AddToRecent(path); };
  // A list is a scroll area whose contents lie on its viewport, so that is where drops arrive. The
  // reference edit has no viewport and is registered itself.
  FDropTarget->Register(manager->JobList->viewport(), true,
                        [actions](QWidget*, const std::vector<std::string>& files) {
                          DropOnJobList(files, actions);
                        });
  FDropTarget->Register(manager->edtReference, true,
                        [manager, actions](QWidget*, const std::vector<std::string>& files) {
                          // The text and the tick are handed over as local values that
                          // DropOnReferenceEdit can change, and are written back afterwards. This
                          // keeps the drop rules free of widgets.
                          std::string text = manager->edtReference->text().toStdString();
                          bool assemble = manager->chkRefer->isChecked();
                          DropOnReferenceEdit(files, text, assemble, actions);
                          manager->edtReference->setText(QString::fromStdString(text));
                          manager->chkRefer->setChecked(assemble);
                        });
  // A file dropped onto the folder list stands for its folder.
  RDropActions folderActions = actions;
  // Replaces the callback in the copy only, so the Job List and the reference edit keep the plain
  // one. Dropping "D:/runs/a.scf" goes to "D:/runs", dropping the folder "D:/runs" goes to
  // "D:/runs" itself. With the error code, is_directory answers false instead of throwing when the
  // path can't be read, and the parent folder is then used.
  folderActions.MoveFolderList = [manager](const std::string& path) {
    std::error_code ec;
    manager->ExplorerGoTo(fs::is_directory(path, ec) ? path
                                                     : fs::path(path).parent_path().string());
  };
  FDropTarget->Register(manager->Directory->viewport(), true,
                        [folderActions](QWidget*, const std::vector<std::string>& files) {
                          DropOnFolderList(files, folderActions);
                        });
}

// Keeps to one information window: an open one is found by its class name and used again. A closed
// one is deleted, so the next call finds none and makes a new one.
void TFrmWelto::ShowSystemInformation() {
  auto* info = qobject_cast<TFrmUtil*>(FindChildWindowByClass("TFrmUtil"));
  if (!info) {
    info = new TFrmUtil;
    info->setAttribute(Qt::WA_DeleteOnClose);
    AddMdiChild(info);
  }
  info->Switch2Details();
  // The form's parent is the MDI frame around it, so the frame is what gets restored and
  // activated. This relies on AddMdiChild having run; a new form has no parent before that.
  info->parentWidget()->showNormal();
  MdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(info->parentWidget()));
}

// Does nothing until the late initialisation has made the task chooser; the same holds for
// MutationDetection.
void TFrmWelto::StartTask(int TaskID) {
  if (FTasks) FTasks->SetupProjManFor(TaskID, true);
}

void TFrmWelto::MutationDetection(int Tag) {
  if (FTasks) FTasks->MutationDetectionClick(Tag);
}

// Other IDs are ignored. The menu entries call the same three methods directly, so both ways count
// in the usage statistics alike.
void TFrmWelto::RunTool(int TaskID) {
  if (TaskID == 13) ShowGbkConverter();
  if (TaskID == 14) ShowReverseComplement();
  if (TaskID == 15) ShowDereplicator();
}

void TFrmWelto::ShowGbkConverter() {
  // Counted at each request, before the window is made; the three tools share this one counter.
  ++Usage.AllTools;
  if (ProjMan()) ProjMan()->close(); // closing only minimises it
  TfrmGbkConv::ShowNew();
}

void TFrmWelto::ShowReverseComplement() {
  ++Usage.AllTools;
  if (ProjMan()) ProjMan()->showMinimized();
  TFrmRC::ShowNew();
}

void TFrmWelto::ShowDereplicator() {
  ++Usage.AllTools;
  if (ProjMan()) ProjMan()->close();
  TFrmDereplic::ShowNew();
}

void TFrmWelto::ShowInfoCenter() {
  // The chooser is brought up first, then its panel is switched on.
  ShowTasksWindow();
  if (FTasks) FTasks->ShowInfoCenter(true);
}

// Switches the titles that are in the menu bar at the time of the call, those of menus merged from
// a child window included. The entries below keep their own enabled state, so enabling again
// brings back what was there before.
void TFrmWelto::EnableMainMenu(bool Enabled) {
  for (QAction* action : menuBar()->actions())
    action->setEnabled(Enabled);
}

} // namespace dnawelto
