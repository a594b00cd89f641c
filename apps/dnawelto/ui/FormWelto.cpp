#include "apps/dnawelto/ui/FormWelto.h"

#include "apps/dnawelto/ui/ChromaViewer.h"
#include "apps/dnawelto/ui/FileDrop.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/MdiMenuOwner.h"
#include "apps/dnawelto/ui/QuickSettings.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/Skins.h"
#include "apps/dnawelto/ui/TaskIDs.h"
#include "apps/dnawelto/ui/ciUpdater.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csShell.h"
#include "foundation/csSystem.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/FormLogAppData.h"
#include "foundation/ui/MenuPopupHintsUi.h"
#include "foundation/ui/MruUi.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ui/ccCoreUi.h"
#include "foundation/ui/ccINIFileVcl.h"
#include "foundation/ui/csSystemUi.h"
#include "foundation/ui/cvGradientPanel.h"
#include "foundation/ui/cvMsgDispatcherUi.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

constexpr foundation::TColor kGradientTop = 0x00E7D7B6;
constexpr foundation::TColor kGradientBottom = 0x00633830;

QPointer<TFrmWelto> g_mainWindow;

// Program-wide state of the late initialisation, freed by FinalCleanUp.
std::unique_ptr<QImage> g_cursorBmp;
std::unique_ptr<QImage> g_qvBmp;

bool SystemMarker(const char* name) {
  std::error_code ec;
  return fs::exists(fs::path(foundation::TAppData::SysDir()) / name, ec);
}

} // namespace

TFrmWelto* FrmWelto() { return g_mainWindow.data(); }

void TWeltoMdiArea::paintEvent(QPaintEvent*) {
  foundation::GradientFillControl(viewport(), kGradientTop, kGradientBottom, foundation::gmVertical,
                                  255);
}

TFrmWelto::TFrmWelto(QWidget* parent) : QMainWindow(parent) {
  setObjectName("FrmWelto");
  setMinimumSize(700, 500);
  resize(1024, 700);

  // The form's colour belongs to its MDI area only: as the window's palette it would reach every
  // window inside it, the status bar and the tool bar, under their black texts.
  MdiArea = new TWeltoMdiArea(this);
  MdiArea->setObjectName("MdiArea");
  MdiArea->setBackground(foundation::ToQColor(kGradientBottom));
  MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // A scroll bar that comes or goes changes the room of the glued assembly windows.
  MdiArea->viewport()->installEventFilter(this);
  setCentralWidget(MdiArea);
  stsBar = new QStatusBar(this);
  stsBar->setObjectName("stsBar");
  setStatusBar(stsBar);

  // Counts the open-dialog hints; kept with the window's settings.
  ShowHintOpenSample = new QSpinBox(this);
  ShowHintOpenSample->setObjectName("ShowHintOpenSample");
  ShowHintOpenSample->setRange(0, 1000);
  ShowHintOpenSample->setGeometry(-200, -200, 50, 20);
  ShowHintOpenSample->hide();

  CreateActions();
  CreateMenus();
  CreateToolBar();

  FDropTarget = new TDropFileTarget(this);
  connect(MdiArea, &QMdiArea::subWindowActivated, this, &TFrmWelto::ChildActivated);
  UpdateWindowActions();

  TMainWindowHooks hooks;
  hooks.SetStatusText = [this](const QString& text) { stsBar->showMessage(text); };
  hooks.AddTutorialMessage = [this](const QString& text) {
    Tutorial->AddMessage(text.toStdString());
  };
  hooks.NewTutorialMessage = [this](const QString& text) {
    Tutorial->ClearMessages();
    Tutorial->AddMessage(text.toStdString());
  };
  hooks.LogToProgramLog = [](const QString& text) {
    if (foundation::LogWindow()) foundation::LogInfo(text.toStdString());
  };
  hooks.PlayEventSound = [this](int kind) { PlayEventSound(kind); };
  hooks.AddMdiChild = [this](QWidget* child) { AddMdiChild(child); };
  hooks.SampleExplorerFolder = [this] {
    return ProjMan() ? ProjMan()->ExplorerFolder() : std::string();
  };
  hooks.RefreshSampleExplorer = [this] {
    if (ProjMan()) ProjMan()->RefreshFileList();
  };
  hooks.ShowTasksIfAutoOpen = [this] {
    if (FTasks && FTasks->chkAutoOpen->isChecked()) ShowTasksWindow();
  };
  hooks.Settings = [this] { return Settings; };
  hooks.EnableMainMenu = [this](bool enabled) { EnableMainMenu(enabled); };
  hooks.OpenFileInViewerMode = [this](const QString& FileName) {
    if (ProjMan()) ProjMan()->OpenFileInViewerMode(FileName.toStdString());
  };
  hooks.SetMainCaption = [this](const QString& Caption) {
    setWindowTitle(Caption);
    repaint();
  };
  hooks.SetMainCaptionMessage = [this](const QString& Message) { SetCaption(Message); };
  hooks.ShowProjectManager = [this] {
    if (ProjMan()) ProjMan()->ShowProjManager();
  };
  InstallMainWindowHooks(std::move(hooks));

  g_mainWindow = this;
  AlreadyCleaned = false;
  QMetaObject::invokeMethod(this, &TFrmWelto::LateInitialize, Qt::QueuedConnection);
}

TFrmWelto::~TFrmWelto() {
  MainFormCleanUp();
  FreeUpdateChecker();
  // The chooser and the Project Manager save their settings when they go; both go while their
  // MDI frames still exist (the chooser's position is its frame's).
  delete FTasks;
  if (TFrmManager* manager = ProjMan(); manager && MdiArea->isAncestorOf(manager)) delete manager;
  // The area and its windows go after this object's members: they must not call back.
  MdiArea->disconnect(this);
  for (QMdiSubWindow* window : MdiArea->subWindowList())
    window->disconnect(this);
  InstallMainWindowHooks({});
}

// ---- Start ----

void TFrmWelto::LateInitialize() {
  if (FLateInitialized) return;
  FLateInitialized = true;
  InstallMenuHints();
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  SetCaptionStandard();
  const foundation::TAppData* app = foundation::CurrentAppData();
  FirstRun = app && app->RunningFirstTime();
  TesterMode2 = SystemMarker("vododuzido2");
  TesterMode = SystemMarker("vododuzido") || TesterMode2;
  if (app) app->AppDataFolder(true);
  if (app) Usage.StartSession();
  platform::SetApplicationTitle(foundation::AppName + " - Fully automatic sequence assembler");

  if (Settings) {
    Settings->LoadINIFile();
    Settings->btnApplyClick();
    Settings->hide();
  }
  LoadIni();

  // The "Tutorial" button stands out on the first run.
  if (FirstRun) {
    QFont bold = btnTutorial->font();
    bold.setBold(true);
    btnTutorial->setFont(bold);
  }
  for (QToolButton* button : {btnNewTask, btnChomaExpl, btnSettings})
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  actOrder->setText("Instant purchase (price starts at $69)");
  const bool home = foundation::TAppData::RunningHome();
  mnuBetaTester->menuAction()->setVisible(TesterMode || home);
  actDebugLog->setVisible(TesterMode);
  actUsageStats->setVisible(TesterMode);
  actTrimiteStat->setVisible(home);
  actAddUninstaller->setVisible(home);
  bntMainLog->setToolButtonStyle(Qt::ToolButtonIconOnly);

  CreateProjManager();
  TFrmManager* manager = ProjMan();

  show();
  RestoreLastSkin(DefaultSkinName);
  foundation::KeepFormOnDesktop(this);

  CreateTaskChooser();
  if (FirstRun) {
    showMaximized();
    manager->showMinimized();
    FTasks->Frame()->showMinimized();
    // A window manager maximises later: the placement follows the area's size through the first
    // run's steps (see eventFilter).
    FFirstRunPlacement = true;
    PlaceFirstRunWindows();
  }

  // The chromatogram cursor and the quality-value bar shared by every chromatogram view.
  g_cursorBmp = std::make_unique<QImage>();
  g_qvBmp = std::make_unique<QImage>();
  const std::string cursorFile = Settings ? Settings->CursorFile() : std::string();
  std::error_code ec;
  const bool cursorLoaded = !cursorFile.empty() && fs::exists(cursorFile, ec) &&
                            g_cursorBmp->load(QString::fromStdString(cursorFile));
  const fs::path qvFile = fs::path(foundation::TAppData::SysDir()) / "Graphics" / "QV.bmp";
  const bool qvLoaded = fs::exists(qvFile, ec) && g_qvBmp->load(QString::fromStdString(qvFile));
  if (!cursorLoaded) *g_cursorBmp = QImage(5, 8, QImage::Format_ARGB32);
  if (!qvLoaded) *g_qvBmp = QImage(8, 8, QImage::Format_ARGB32);
  TChromaDisplay::SetCursor(g_cursorBmp.get());
  if (!cursorLoaded) TChromaDisplay::CreateCursorBitmap();
  TChromaDisplay::SetQvBitmap(g_qvBmp.get());
  if (!qvLoaded) TChromaDisplay::CreateQvBitmap();

  // The chooser's labels explain themselves with the hints of the commands they stand for.
  const std::pair<int, QAction*> labelHints[] = {
      {1, manager->actStartContig}, {11, manager->actBatchClean}, {12, manager->actBatchConvert},
      {13, actGbkConverter},        {14, actReverseComplement},   {15, actDereplicator}};
  for (const auto& [task, action] : labelHints)
    if (QWidget* label = FTasks->TaskLabel(task)) label->setToolTip(action->toolTip());
  if (auto* heading = FTasks->findChild<QLabel*>("lblMutationHeading"))
    heading->setToolTip(manager->actStartContig->toolTip() + "\n with mutation detection");
  FTasks->lblPrice->setText("Price starts at $69");
  FTasks->LoadIniFile(FirstRun);
  manager->MRUListChanged();

  // A file named on the command line opens in viewer mode; a missing one is ignored.
  if (!CommandLineFile.empty() && fs::is_regular_file(CommandLineFile, ec)) {
    const std::string folder = foundation::ExtractFolder(CommandLineFile, true);
    if (foundation::FolderExists(folder)) manager->ExplorerGoTo(folder);
    OpenFileInViewerMode(CommandLineFile);
  }

  manager->MiniChroma_SeqMode();
  manager->mmoFileInfo->setPlainText("No file selected.");
  manager->PreviewFirstFile();

  if (FirstRun) RunFirstTimeSteps();

  FDropTarget->Register(
      MdiArea->viewport(), false,
      [this](QWidget*, const std::vector<std::string>& files) { DroppedOnMainWindow(files); });
  RegisterProjManDropTargets();
  foundation::AppInitializing = false;

  Tutorial->SetdSoundFile(fs::path(foundation::TAppData::SysDir()) / "Sounds" / "NewMessage.wav");
  for (const char* message :
       {"HI! THIS IS THE TUTORIAL PANEL", "To show/hide this panel press F1.",
        "To advance to the next message, click this panel.", "", "", "Lets build our first contig:",
        "In the 'Tasks' window, click on 'Single Contig Assembly'. This will pop-up the 'Project "
        "Manager' window...",
        "In 'Project Manager' drag and drop some samples from 'Sample Explorer' into 'Job List' "
        "then press \"Start sequence assembly\" button...",
        "The 'Contig Viewer' will open automatically.", ""})
    Tutorial->AddMessage(message);

  // The area has had its maximised size (a resize came after the maximising): the placement is
  // final. Else the first resize still to come places the windows once more.
  if (FFirstRunResized) FFirstRunPlacement = false;

  // Developer mode: the Job List starts with every file of the current folder.
  if (SystemMarker("moth_rin_ebb")) manager->actAddAll->trigger();

  // One update checker for the program: a second main window (tests) makes none.
  if (!Updater()) FUpdater = TUpdater::CreateAtStartUp();
}

TFrmManager* TFrmWelto::ProjMan() const { return TFrmManager::Instance(); }

void TFrmWelto::FreeUpdateChecker() { FUpdater.reset(); }

void TFrmWelto::CreateProjManager() {
  // The manager reads the settings window through the main window's hook: it may outlive it.
  TFrmManager* manager = TFrmManager::CreateProjManager(nullptr);
  manager->mruItems->SetOwnerMenuItem(mnuRecent);
  manager->OnRecentListChanged = [this](const std::vector<std::string>& items) {
    if (FTasks) FTasks->SetRecentItems(items);
  };
  manager->LoadIni();
  manager->btnOpenTasks->setText(QString());
  manager->btnOpenTasks->setIcon(style()->standardIcon(QStyle::SP_FileDialogListView));
  manager->setWindowTitle("Project Manager");
  manager->lblPathTooLong->setToolTip(QString::fromStdString(foundation::UnescapeEnters(
      "Your contig name is too long. CRLF Microsoft Windows does not allow files with path longer "
      "than 260 characters!\r\nShorten the name or move the files in a different folder (that "
      "has shorter name).")));
  manager->HideOptionTabs();
  // Inside the main window its keys would clash with the main menu's (a clash runs neither):
  // Ctrl+E is the menu's "&Open output folder", which runs the same action, and F1 shows the
  // tutorial panel as its first message promises.
  manager->actOpenOutput->setShortcut(QKeySequence());
  manager->actOnlineHelp->setShortcut(QKeySequence());
  actChromaPreview->setChecked(manager->pnlPreview->isExpanded());
}

void TFrmWelto::CreateTaskChooser() {
  if (FTasks) return;
  FTasks = new TFrmTaskChooser;
  // Borderless: no caption bar and no sizing frame.
  QMdiSubWindow* frame = MdiArea->addSubWindow(FTasks, Qt::FramelessWindowHint);
  frame->setObjectName("frmTasksFrame");
  // Closing it (also "Close all") only hides it: the chooser lives as long as the program.
  frame->setAttribute(Qt::WA_DeleteOnClose, false);
  frame->show();
  // Centred until its stored position (if any) is read.
  FTasks->Center();
  ConnectTaskChooser();
}

void TFrmWelto::ConnectTaskChooser() {
  FTasks->OnSetProjManTask = [this](int task) {
    if (ProjMan()) ProjMan()->SetTaskID(task);
  };
  FTasks->OnShowProjMan = [this] {
    if (ProjMan()) ProjMan()->ShowProjManager();
  };
  FTasks->OnRunTool = [this](int task) { RunTool(task); };
  FTasks->OnOpenProject = [this] { actOpenProject->trigger(); };
  FTasks->OnOpenSample = [this] { OpenMultipleFiles(okSample); };
  FTasks->OnOpenRecent = [this](const std::string& path) {
    if (ProjMan()) ProjMan()->mruItemsMenuClick(path);
  };
  FTasks->OnClearRecent = [this] {
    if (ProjMan()) ProjMan()->mruItems->Clear();
  };
  FTasks->OnInfoCommand = [this](const std::string& command) {
    for (QAction* action : {actTutorial, actManual, actEmail, actContact, actDownload, actOrderNow})
      if (action->text().toStdString() == command) action->trigger();
  };
}

void TFrmWelto::PlaceFirstRunWindows() {
  // A minimised window (also a hidden one) is centred where it will be restored to.
  const auto centreRestored = [](QWidget* frame, const std::function<void()>& centre) {
    const bool hidden = frame->isHidden();
    const bool minimised = frame->isMinimized();
    if (minimised) frame->showNormal();
    centre();
    if (minimised) frame->showMinimized();
    if (hidden) frame->hide();
  };
  const QSize area = MdiArea->FullSize();
  if (QWidget* manager = ProjMan() ? ProjMan()->parentWidget() : nullptr)
    centreRestored(manager, [&] {
      manager->move(std::max(0, (area.width() - manager->width()) / 2),
                    std::max(0, (area.height() - manager->height()) / 2));
    });
  centreRestored(FTasks->Frame(), [&] { FTasks->CenterIn(area); });
  FTasks->KeepMinimisedWindowsInSight();
}

void TFrmWelto::InstallMenuHints() {
  miHint = new foundation::TMenuItemHint(this);
  for (QMenu* menu : menuBar()->findChildren<QMenu*>())
    miHint->Attach(menu);
}

void TFrmWelto::RunFirstTimeSteps() {
  const fs::path sys(foundation::TAppData::SysDir());
  foundation::PlayWavFile(sys / "Sounds" / "FirstRun.wav");
  AddUninstallEntry();
  std::error_code ec;
  if (foundation::HasAdminRights() && fs::exists(sys / "FixedFont.Fon", ec))
    foundation::InstallFont((sys / "FixedFont.Fon").string());
  if (TesterMode && !foundation::TAppData::RunningHome())
    foundation::ShowWarning("The program is running in BT (beta tester) mode!");
  // The demo samples exist only when the installation brought some.
  if (foundation::FolderExists(DemoSamplesFolder())) ProjMan()->AddToRecent(DemoSamplesFolder());
  foundation::CreateAppShortcut(foundation::AppName, true);
  ShowAgreement();
  if (Settings) {
    Settings->DefaultFileAssoc();
    const std::string name = foundation::AppName;
    if (foundation::ShowMsgBox(
            "Do you want to associate the sequence files (SEQ, FASTA, ABI) with " + name +
                "?\r\nIf YES (recommended), then every time you double-click a sequence file " +
                name + " will automatically load that sequence.",
            "", platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES) {
      Settings->ScfFileAssoc();
      Settings->AssociateWeltoWith();
    }
  }
  FTasks->Switch2VideoTutorial();
}

void TFrmWelto::LoadIni() {
  foundation::LoadFormFromIniVcl(this, false);
  Tutorial->SetMute(QuickReadBool("MuteTutorial", false));
  ApplyToolBarState();
}

// ---- End ----

void TFrmWelto::MainFormCleanUp() {
  FResizeHandler = false;
  if (AlreadyCleaned) return;
  AlreadyCleaned = true;
  if (FLateInitialized) {
    foundation::SaveFormToIniVcl(this, false);
    QuickWriteBool("MuteTutorial", Tutorial->Mute());
    Usage.SaveToFile();
  }
  FDropTarget->UnregisterAll();
  // The application object goes at the very end (RunMainProgram): the settings window and the
  // other forms still save into its INI file when they are destroyed.
}

bool TFrmWelto::CloseAssemblyWindows() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  for (auto it = windows.crbegin(); it != windows.crend(); ++it)
    if (qobject_cast<TFrmGrid*>((*it)->widget()) && !(*it)->close()) return false;
  return true;
}

void TFrmWelto::closeEvent(QCloseEvent* event) {
  if (!CloseAssemblyWindows()) {
    event->ignore();
    return;
  }
  MainFormCleanUp();
  event->accept();
  emit Closed();
}

void FinalCleanUp() {
  if (TFrmWelto* main = FrmWelto()) main->FreeUpdateChecker();
  TChromaDisplay::SetCursor(nullptr);
  g_cursorBmp.reset();
  TChromaDisplay::SetQvBitmap(nullptr);
  g_qvBmp.reset();
}

// ---- Window ----

void TFrmWelto::SetCaption(const QString& AditionalMsg) {
  QString caption = QString::fromStdString(foundation::AppName + " v" +
                                           foundation::TAppData::GetVersionInfo(false) + " (" +
                                           foundation::AppBitnessText() + ")");
  if (Settings && Settings->chkShowRAM->isChecked())
    caption += "   Memory: " + QString::fromStdString(foundation::WorkingSetText());
  if (foundation::TAppData::RunningHome()) caption += "  CompilerOpt: 1";
  if (!AditionalMsg.isEmpty()) caption += " - " + AditionalMsg;
  setWindowTitle(caption);
}

QWidget* TFrmWelto::FindChildWindowByClass(const QString& ClassName) const {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  for (auto it = windows.crbegin(); it != windows.crend(); ++it) {
    QWidget* child = (*it)->widget();
    if (!child) continue;
    QString name = child->metaObject()->className();
    name = name.mid(name.lastIndexOf(':') + 1);
    if (name.compare(ClassName, Qt::CaseInsensitive) == 0) return child;
  }
  return nullptr;
}

void TFrmWelto::FileHandedOver(const QString& FileName) {
  OpenFileInViewerMode(FileName.toStdString());
}

void TFrmWelto::OpenFileInViewerMode(const std::string& FileName) {
  if (ProjMan()) ProjMan()->OpenFileInViewerMode(FileName);
}

void TFrmWelto::UMEnsureRestored() { foundation::RestoreWindow(this); }

QMdiSubWindow* TFrmWelto::AddMdiChild(QWidget* Child) {
  // The size the child asked for (its own or its stored one), before the frame lays it out.
  const QSize asked = Child->testAttribute(Qt::WA_Resized) ? Child->size() : QSize();
  QMdiSubWindow* window = MdiArea->addSubWindow(Child);
  // Windows keep their place under their own name; the frame is what moves.
  window->setObjectName(Child->objectName());
  const QSize area = MdiArea->viewport()->size();
  if (qobject_cast<TFrmGrid*>(Child)) {
    // An assembly window needs room for its grid and chromatograms.
    window->setGeometry(8, 8, std::max(600, area.width() * 9 / 10),
                        std::max(400, area.height() * 9 / 10));
  } else {
    // Any other window opens at the size it asked for, never below what its controls and texts
    // need, and inside the area when that has room for it.
    QSize size = window->sizeHint();
    if (asked.isValid()) size = size.expandedTo(asked.grownBy(window->contentsMargins()));
    size = size.boundedTo(area).expandedTo(window->minimumSizeHint());
    window->setGeometry(std::clamp(window->x(), 0, std::max(0, area.width() - size.width())),
                        std::clamp(window->y(), 0, std::max(0, area.height() - size.height())),
                        size.width(), size.height());
  }
  connect(window, &QObject::destroyed, this, [this] {
    QMetaObject::invokeMethod(this, &TFrmWelto::UpdateWindowActions, Qt::QueuedConnection);
  });
  window->show();
  MdiArea->setActiveSubWindow(window);
  UpdateWindowActions();
  return window;
}

QList<QWidget*> TFrmWelto::MdiChildren() const {
  QList<QWidget*> children;
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder))
    if (window->widget()) children << window->widget();
  return children;
}

void TFrmWelto::GlueAssemblyWindows() {
  for (QWidget* child : MdiChildren())
    if (auto* grid = qobject_cast<TFrmGrid*>(child);
        grid && grid->testAttribute(Qt::WA_WState_Created))
      grid->AdjustFormWidth();
}

bool TFrmWelto::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Resize && watched == MdiArea->viewport() && FFirstRunPlacement) {
    PlaceFirstRunWindows();
    if (foundation::AppInitializing)
      FFirstRunResized = true;
    else
      FFirstRunPlacement = false;
  }
  // Tiled windows stay where the tiling put them until the main window is resized, also when
  // the scroll bars of windows tiled side by side come or go.
  if (event->type() == QEvent::Resize && watched == MdiArea->viewport() && FResizeHandler &&
      !FWindowsTiled)
    GlueAssemblyWindows();
  return QMainWindow::eventFilter(watched, event);
}

void TFrmWelto::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!FResizeHandler) return;
  FWindowsTiled = false;
  GlueAssemblyWindows();
  if (!foundation::AppInitializing && FTasks) {
    FTasks->FixCentration();
    FTasks->KeepMinimisedWindowsInSight();
  }
}

// The active child's menus join the menu bar before "&Window"; the previous child's leave it.
void TFrmWelto::ChildActivated(QMdiSubWindow* window) {
  for (const QPointer<QMenu>& menu : FMergedMenus)
    if (menu) menuBar()->removeAction(menu->menuAction());
  FMergedMenus.clear();
  if (window)
    if (auto* owner = dynamic_cast<TMdiMenuOwner*>(window->widget()))
      for (QMenu* menu : owner->MergedMenus()) {
        menuBar()->insertMenu(mnuWindow->menuAction(), menu);
        FMergedMenus << menu;
      }
  UpdateWindowActions();
}

QList<QMenu*> TFrmWelto::MergedMenus() const {
  QList<QMenu*> menus;
  for (const QPointer<QMenu>& menu : FMergedMenus)
    if (menu) menus << menu;
  return menus;
}

void TFrmWelto::UpdateWindowActions() {
  const bool any = !MdiArea->subWindowList().isEmpty();
  for (QAction* action :
       {actCascade, actTileHorz, actTileVert, actRestoreAll, actMinimizeAll, actCloseAll})
    action->setEnabled(any);
}

void TFrmWelto::TileWindows(Qt::Orientation Direction) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder))
    if (window->isVisible() && !window->isMinimized()) windows << window;
  if (windows.isEmpty()) return;
  const QSize area = MdiArea->viewport()->size();
  const int count = static_cast<int>(windows.size());
  const bool sideBySide = Direction == Qt::Horizontal;
  const int share = (sideBySide ? area.width() : area.height()) / count;
  for (int i = 0; i < count; ++i) {
    QMdiSubWindow* window = windows[i];
    if (window->isMaximized()) window->showNormal();
    const QSize slot = sideBySide ? QSize(share, area.height()) : QSize(area.width(), share);
    const QPoint at = sideBySide ? QPoint(i * share, 0) : QPoint(0, i * share);
    QSize size = slot.expandedTo(window->minimumSizeHint());
    if (const QWidget* child = window->widget()) // a fixed-size child keeps its size
      size = size.boundedTo(child->maximumSize() + (window->size() - child->size()));
    window->setGeometry(QRect(at, size));
  }
  FWindowsTiled = true;
}

void TFrmWelto::RestoreAll() {
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder))
    window->showNormal();
}

void TFrmWelto::MinimizeAll() {
  for (QMdiSubWindow* window : MdiArea->subWindowList(QMdiArea::CreationOrder))
    window->showMinimized();
}

void TFrmWelto::CloseAll() {
  const QList<QMdiSubWindow*> windows = MdiArea->subWindowList(QMdiArea::CreationOrder);
  for (auto it = windows.crbegin(); it != windows.crend(); ++it)
    (*it)->close();
}

void TFrmWelto::PlayEventSound(int kind) {
  if (!Settings || !Settings->chkSounds->isChecked()) return;
  PlayEventSoundFrom(kind, fs::path(foundation::TAppData::SysDir()) / "Sounds");
}

} // namespace dnawelto
