/*
 * Runs the chromatogram converter's main window, where the user browses to a folder and has its
 * files converted to FASTA. The constructor builds the tabs, LateInitialize then fills them from
 * the INI file, and SaveBeforeExit writes the settings back once, on closing or destruction.
 * CONVERT collects the file names, hands them with BatchSettings to a TTrelwickBatch and follows
 * it through two callbacks. Events are processed during the batch, so FConverting keeps a second
 * one from starting and FStop carries the wish to stop. FRamLog is tied to the Log tab for
 * messages.
 */
#include "apps/converters/ui/TrelwickMainForm.h"

#include "apps/converters/ui/ConverterControls.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/ui/HintRouter.h"
#include "foundation-legacy/ui/ProgramPages.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/QuarnIniFile.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccAppData.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csShell.h"
#include "foundation/ui/DiskDrives.h"
#include "foundation/ui/InternetLabel.h"
#include "foundation/ui/VclControls.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

namespace converters {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The text quotes page, button and field captions, such as "Open files" and "Good QV treshold", so
// a caption changed in the builders has to be changed here as well.
const char* const kHelpText =
    "Trelwick converts ABI and SCF chromatograms to FASTA files.\n\n"
    "1. On the \"Open files\" page browse to the folder that holds your chromatograms.\n"
    "2. Choose \"All files\" or select some files and choose \"Selected files\".\n"
    "3. Press CONVERT. Each file becomes a .FASTA file of the same name in the folder\n"
    "   \"Converted files\" inside the browsed folder. Double-click a file to convert only it.\n\n"
    "The \"Settings\" page sets how the low quality ends of each read are trimmed: a read is\n"
    "kept from the first window of \"Window length\" bases in which \"Number of good bases\"\n"
    "percent reach the \"Good QV treshold\", to the last such window.\n\n"
    "The \"Log\" page tells what happened to every file.";

const char* const kLicenseText =
    "Trelwick is provided as it is, without warranty of any kind. You may use it to convert your "
    "own chromatograms. Press \"I agree\" to accept these terms.";

// The picture in the corner of the first page: the program's name on a coloured badge.
QPixmap LogoPixmap() {
  QPixmap pixmap(132, 56);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(0x1F, 0x5F, 0x8B));
  p.setPen(Qt::NoPen);
  // The badge is inset by one pixel on each side, 130 by 54 in a picture of 132 by 56, which
  // leaves room for the smoothed edge.
  p.drawRoundedRect(QRectF(1, 1, 130, 54), 10, 10);
  QFont font("Liberation Sans");
  font.setPixelSize(22);
  font.setBold(true);
  p.setFont(font);
  p.setPen(Qt::white);
  p.drawText(QRect(0, 0, 132, 56), Qt::AlignCenter, kTrelwickName);
  return pixmap;
}

foundation::TSpinEdit* Spin(QWidget* parent, const char* name, int min, int max, int value) {
  auto* spin = NewSpinEdit(parent, name, min, max, value);
  spin->setFixedWidth(90);
  return spin;
}

// Returns the widget with its own type, so creating, naming and storing fit into one expression.
// It serves QAction as well, since only setObjectName is needed.
template <class T> T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

} // namespace

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
  setObjectName("MainForm");
  TTrelwickBatch::UseProgramName();
  setWindowTitle(kTrelwickName);
  setMinimumHeight(480);
  BuildControls();
  // Log and the hint buttons exist only after BuildControls, so the log and the hint router are
  // attached after it.
  FRamLog.RichLog = Log;
  FHints = new legacy::THintRouter(this, radHintsOff, radHintsStatBar);
  FHints->ShowStatus = [this](const QString& text) { SetStatus(text.toStdString()); };
}

TMainForm::~TMainForm() {
  // The child widgets are still alive here, because the base class deletes them after this body,
  // so the settings can be read. Log is detached next so that FRamLog holds no pointer to a widget
  // about to go.
  SaveBeforeExit();
  FRamLog.RichLog = nullptr;
}

// ---------------------------------------------------------------- building

void TMainForm::BuildControls() {
  PageControl = Named(new QTabWidget(this), "PageControl");
  setCentralWidget(PageControl);
  tabMain = BuildMainTab();
  tabSettings = BuildSettingsTab();
  tabLog = Named(new QWidget(PageControl), "tabLog");
  auto* logLayout = new QVBoxLayout(tabLog);
  Log = Named(new legacy::TRichLog(tabLog), "Log");
  logLayout->addWidget(Log);
  tabAbout = BuildAboutTab();
  tabLicense = BuildLicenseTab();
  // Last_used_tab in the INI file is an index into this order: 0 is Open files, 2 is Log.
  // Inserting a page before others makes stored numbers point to a different page.
  PageControl->addTab(tabMain, "Open files");
  PageControl->addTab(tabSettings, "Settings");
  PageControl->addTab(tabLog, "Log");
  PageControl->addTab(tabAbout, "About");
  PageControl->addTab(tabLicense, "License");
  ShowLicenseTab(false);

  statusBar()->setObjectName("stsBar");
  prgBatch = Named(new QProgressBar(this), "prgBatch");
  prgBatch->setMaximumWidth(160);
  prgBatch->setVisible(false);
  statusBar()->addPermanentWidget(prgBatch);

  TrayIcon = new legacy::TQuarnTrayIcon(this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setIcon(QIcon(LogoPixmap()));
  TrayIcon->setToolTip(kTrelwickName);
  mnuTray = new QMenu(this);
  mnuShow = Named(mnuTray->addAction("Show"), "mnuShow");
  mnuShow->setShortcut(QKeySequence("Ctrl+R"));
  mnuExit = Named(mnuTray->addAction("E&xit"), "mnuExit");
  TrayIcon->setContextMenu(mnuTray);
  connect(mnuShow, &QAction::triggered, this, [this] { TrayIconClick(); });
  connect(mnuExit, &QAction::triggered, this, [this] { mnuExitClick(); });
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
    if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) TrayIconClick();
  });
  resize(690, 480);
}

QWidget* TMainForm::BuildMainTab() {
  auto* page = Named(new QWidget(PageControl), "tabMain");
  auto* grid = new QGridLayout(page);

  DriveBox = Named(new foundation::TDiskDriveCombo(page), "DriveBox");
  Directory = Named(new foundation::TQuarnDirListBox(page), "Directory");
  FilterBox = Named(new foundation::TFilterComboBox(page), "FilterBox");
  FileList = Named(new foundation::TQuarnFileList(page), "FileList");
  FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FileList->SetDelDeletesFile(true);
  FileList->setToolTip("Double-click a file to convert only that file. Delete removes the file.");
  // The lists are chained: Directory tells FileList which folder to show and FilterBox which
  // names, while a change in DriveBox moves Directory.
  Directory->SetFileList(FileList);
  FilterBox->SetFileList(FileList);
  DriveBox->OnChange = [this](QObject*) {
    if (!DriveBox->Drive().empty()) Directory->SetDirectory(DriveBox->Drive());
  };

  auto* left = new QVBoxLayout;
  left->addWidget(DriveBox);
  left->addWidget(Directory, 1);
  left->addWidget(FilterBox);
  grid->addLayout(left, 0, 0);
  grid->addWidget(FileList, 0, 1);
  grid->setColumnStretch(0, 2);
  grid->setColumnStretch(1, 3);

  auto* buttons = new QHBoxLayout;
  btnRefresh = Named(new QPushButton("Refresh", page), "btnRefresh");
  btnDesktop = Named(new QPushButton("Desktop", page), "btnDesktop");
  btnMyDocs = Named(new QPushButton("My Docs", page), "btnMyDocs");
  buttons->addWidget(btnRefresh);
  buttons->addWidget(btnDesktop);
  buttons->addWidget(btnMyDocs);
  buttons->addStretch();
  grid->addLayout(buttons, 1, 0, 1, 2);

  auto* bottom = new QHBoxLayout;
  grpConvert = Named(new QGroupBox("Convert:", page), "grpConvert");
  auto* convert = new QVBoxLayout(grpConvert);
  radAll = Named(new QRadioButton("All files", grpConvert), "radAll");
  radSel = Named(new QRadioButton("Selected files", grpConvert), "radSel");
  radAll->setChecked(true);
  convert->addWidget(radAll);
  convert->addWidget(radSel);
  bottom->addWidget(grpConvert);
  btnConvAll = Named(new QPushButton("CONVERT", page), "btnConvAll");
  btnConvAll->setMinimumSize(120, 40);
  btnConvAll->setToolTip("Convert the chromatograms to FASTA files|Every file becomes a .FASTA "
                         "file in the \"Converted files\" folder.");
  btnStop = Named(new QPushButton("Stop", page), "btnStop");
  btnStop->setMinimumHeight(40);
  btnStop->setVisible(false);
  btnView = Named(new QPushButton("View results", page), "btnView");
  btnView->setMinimumHeight(40);
  btnView->setVisible(false);
  bottom->addWidget(btnConvAll);
  bottom->addWidget(btnStop);
  bottom->addWidget(btnView);
  bottom->addStretch();
  imgLogo = Named(new QLabel(page), "imgLogo");
  imgLogo->setPixmap(LogoPixmap());
  imgLogo->setCursor(Qt::PointingHandCursor);
  // A QLabel has no clicked signal, so eventFilter picks up the mouse release on the picture.
  imgLogo->installEventFilter(this);
  bottom->addWidget(imgLogo);
  grid->addLayout(bottom, 2, 0, 1, 2);

  connect(btnConvAll, &QPushButton::clicked, this, [this] { btnConvAllClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  connect(btnView, &QPushButton::clicked, this, [this] { btnViewClick(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
  connect(btnDesktop, &QPushButton::clicked, this, [this] { btnDesktopClick(); });
  connect(btnMyDocs, &QPushButton::clicked, this, [this] { btnMyDocsClick(); });
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { FileListDblClick(); });
  return page;
}

QWidget* TMainForm::BuildSettingsTab() {
  auto* page = Named(new QWidget(PageControl), "tabSettings");
  auto* layout = new QVBoxLayout(page);

  auto* grpEnds = Named(new QGroupBox("Low quality ends", page), "grpEnds");
  auto* ends = new QVBoxLayout(grpEnds);
  auto* trimRow = new QHBoxLayout;
  chkTrimEnabled =
      Named(new QCheckBox("Trim low quality ends of chromatograms (highly recomended)", grpEnds),
            "chkTrimEnabled");
  chkTrimEnabled->setChecked(true);
  btnHelp = Named(new QPushButton("?", grpEnds), "btnHelp");
  btnHelp->setFixedWidth(28);
  trimRow->addWidget(chkTrimEnabled);
  trimRow->addWidget(btnHelp);
  trimRow->addStretch();
  ends->addLayout(trimRow);

  auto* row = new QHBoxLayout;
  grpQvParam = Named(new QGroupBox("Parameters", grpEnds), "grpQvParam");
  auto* params = new QGridLayout(grpQvParam);
  spnGoodBases = Spin(grpQvParam, "spnGoodBases", 2, 10000, 75);
  spnWindLength = Spin(grpQvParam, "spnWindLength", 2, 10000, 18);
  spnGoodQVTresh = Spin(grpQvParam, "spnGoodQVTresh", 1, 100, 25);
  params->addWidget(spnGoodBases, 0, 0);
  params->addWidget(new QLabel("Number of good bases", grpQvParam), 0, 1);
  params->addWidget(spnWindLength, 1, 0);
  params->addWidget(new QLabel("Window length", grpQvParam), 1, 1);
  params->addWidget(spnGoodQVTresh, 2, 0);
  params->addWidget(new QLabel("Good QV treshold", grpQvParam), 2, 1);
  row->addWidget(grpQvParam);
  grpBaseCaller = Named(new QGroupBox("Base quality assesment", grpEnds), "grpBaseCaller");
  auto* caller = new QVBoxLayout(grpBaseCaller);
  chkRecallNs = Named(new QCheckBox("Recall N peaks", grpBaseCaller), "chkRecallNs");
  chkRecomputeQV = Named(new QCheckBox("Recompute base quality", grpBaseCaller), "chkRecomputeQV");
  caller->addWidget(chkRecallNs);
  caller->addWidget(chkRecomputeQV);
  caller->addStretch();
  row->addWidget(grpBaseCaller);
  ends->addLayout(row);
  layout->addWidget(grpEnds);

  grpSettings = Named(new QGroupBox("Settings", page), "grpSettings");
  auto* settings = new QGridLayout(grpSettings);
  btnDesktopShortcut =
      Named(new QPushButton("Create desktop shortcut", grpSettings), "btnDesktopShortcut");
  chkAutoStartUp = Named(new QCheckBox("Start with Windows", grpSettings), "chkAutoStartUp");
  chkTrayIcon = Named(new QCheckBox("Minimize to tray", grpSettings), "chkTrayIcon");
  chkSkins = Named(new QCheckBox("Use skins", grpSettings), "chkSkins");
  chkSkins->setVisible(false);
  chkSkins->setEnabled(false);
  const legacy::THintChoice hints = legacy::NewHintChoice(grpSettings);
  radHintsOff = hints.radHintsOff;
  radHintsTooltips = hints.radHintsTooltips;
  radHintsStatBar = hints.radHintsStatBar;
  // The start value is set before valueChanged is connected. spnHideHintChange uses FHints, which
  // the constructor creates only after BuildControls, so a change signalled earlier would go
  // through a pointer not yet set.
  spnHideHint = Spin(grpSettings, "spnHideHint", 800, 20000, 2500);
  spnHideHint->SetIncrement(100);
  auto* hideRow = new QHBoxLayout;
  hideRow->addWidget(new QLabel("Hide hints after", grpSettings));
  hideRow->addWidget(spnHideHint);
  hideRow->addWidget(new QLabel("miliseconds.", grpSettings));
  hideRow->addStretch();
  btnDesktopShortcut->setMinimumWidth(170);
  settings->addWidget(btnDesktopShortcut, 0, 0, Qt::AlignLeft);
  settings->addWidget(chkAutoStartUp, 1, 0);
  settings->addWidget(chkTrayIcon, 2, 0);
  settings->addWidget(chkSkins, 3, 0);
  settings->addWidget(radHintsOff, 0, 1);
  settings->addWidget(radHintsTooltips, 1, 1);
  settings->addWidget(radHintsStatBar, 2, 1);
  settings->addLayout(hideRow, 3, 1);
  layout->addWidget(grpSettings);
  layout->addStretch();

  connect(chkTrimEnabled, &QCheckBox::toggled, this, [this] { chkTrimEnabledClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  // This box uses clicked, which setChecked does not fire, so LoadINIFile calls the handler
  // itself. The toggled signal of chkTrayIcon also fires when code changes the box, so there
  // loading alone is enough.
  connect(chkAutoStartUp, &QCheckBox::clicked, this, [this] { chkAutoStartUpClick(); });
  connect(chkTrayIcon, &QCheckBox::toggled, this, [this] { chkTrayIconClick(); });
  connect(btnDesktopShortcut, &QPushButton::clicked, this, [this] { btnDesktopShortcutClick(); });
  connect(spnHideHint, &QSpinBox::valueChanged, this, [this] { spnHideHintChange(); });
  return page;
}

QWidget* TMainForm::BuildAboutTab() {
  auto* page = Named(new QWidget(PageControl), "tabAbout");
  auto* layout = new QVBoxLayout(page);
  lblNameAbout = legacy::NewProgramNameLabel(page, kTrelwickName);
  lblVersion = Named(new QLabel(Q("Version " + legacy::GetAppVersion()), page), "lblVersion");
  lblContact = Named(new foundation::TInternetLabel(page), "lblContact");
  lblContact->setText("Contact us");
  lblContact->OnClick = [this](QObject*) { OpenLink("HomePage"); };
  mmoHelp = Named(new QPlainTextEdit(page), "mmoHelp");
  mmoHelp->setReadOnly(true);
  mmoHelp->setPlainText(kHelpText);
  layout->addWidget(lblNameAbout);
  layout->addWidget(lblVersion);
  layout->addWidget(lblContact);
  layout->addWidget(mmoHelp, 1);
  return page;
}

QWidget* TMainForm::BuildLicenseTab() {
  const legacy::TLicensePage page = legacy::NewLicensePage(PageControl, kLicenseText);
  mmoLicense = page.mmoLicense;
  btnAgree = page.btnAgree;
  connect(btnAgree, &QPushButton::clicked, this, [this] { btnAgreeClick(); });
  return page.tabLicense;
}

// ---------------------------------------------------------------- start and end

void TMainForm::LateInitialize() {
  // The filter is set before the stored settings are loaded and before the fallback folder is
  // opened, so that folder's files are listed through it. The home folder is used only when the
  // steps before have left Directory without one.
  FilterBox->SetFilter(kTrelwickFilter);
  FilterBox->ApplyMaskToFileList();
  DriveBox->UpdateDrives();
  LoadINIFile();
  if (Directory->Directory().empty()) SetBrowsedFolder(platform::HomeFolder().string());
}

void TMainForm::LoadINIFile() {
  legacy::TQuarnIniFile ini(this, true);
  const char* W = "WindowState";
  const char* S = "Settings";
  PageControl->setCurrentIndex(ini.ReadInteger(W, "Last_used_tab", 0));
  // A maximized start skips the position and size. Without a stored Left, as on a first start, the
  // window keeps the size from BuildControls and the placing is left to the system.
  if (ini.ReadBool(W, "Maximized", false)) {
    setWindowState(windowState() | Qt::WindowMaximized);
  } else if (ini.ValueExists(W, "Left")) {
    move(ini.ReadInteger(W, "Left", 50), ini.ReadInteger(W, "Top", 50));
    resize(ini.ReadInteger(W, "Width", 690), ini.ReadInteger(W, "Height", 480));
  }
  spnHideHint->SetValue(ini.ReadInteger(S, "spnHideHint", 2500));
  // The key is spelled snpGoodBases here and in SaveBeforeExit; changing only one of them would
  // bring the default 75 back at each start.
  spnGoodBases->SetValue(ini.ReadInteger(S, "snpGoodBases", 75));
  spnWindLength->SetValue(ini.ReadInteger(S, "spnWindLength", 18));
  spnGoodQVTresh->SetValue(ini.ReadInteger(S, "spnGoodQVTresh", 25));
  chkTrayIcon->setChecked(ini.ReadBool(S, "chkTrayIcon", true));
  radHintsOff->setChecked(ini.ReadBool(S, "radHintsOff", false));
  radHintsTooltips->setChecked(ini.ReadBool(S, "radHintsTooltips", true));
  radHintsStatBar->setChecked(ini.ReadBool(S, "radHintsStatBar", false));
  // Setting the box applies it: the start-at-login entry is renewed at every start.
  chkAutoStartUp->setChecked(ini.ReadBool(S, "chkAutoStartUp", false));
  chkAutoStartUpClick();
  chkSkins->setChecked(ini.ReadBool(S, "chkSkins", true));
  const bool all = ini.ReadBool(S, "radAll", false);
  radAll->setChecked(all);
  // Qt refuses to uncheck the checked button of an exclusive pair, so when the stored value is
  // false it is this line that switches radAll off. With no stored value the choice is Selected
  // files.
  radSel->setChecked(!all);
  // valueChanged stays silent when the loaded value equals the one shown, as with 2500 on a first
  // start, so the value is handed to the hint router here in any case.
  spnHideHintChange();
}

void TMainForm::SaveBeforeExit() {
  // Called by closeEvent and again by the destructor; the flag makes the second call do nothing,
  // so the state at closing is the one kept.
  if (FSaved) return;
  FSaved = true;
  // Closing during a batch also ends it: StopRequested sees the flag when it is next asked.
  FStop = true;
  legacy::TQuarnIniFile ini(this, true);
  const char* W = "WindowState";
  const char* S = "Settings";
  const bool maximized = isMaximized();
  // A maximized window reports its enlarged size, so position and size are left out and the INI
  // file keeps the last normal ones. If 690 by 480 was stored and the window is closed maximized,
  // 690 by 480 stays stored.
  if (!maximized) {
    // x and y include the window frame while width and height do not, which is what move and
    // resize expect when LoadINIFile passes them back.
    ini.WriteInteger(W, "Left", x());
    ini.WriteInteger(W, "Top", y());
    ini.WriteInteger(W, "Width", width());
    ini.WriteInteger(W, "Height", height());
  }
  ini.WriteBool(W, "Maximized", maximized);
  ini.WriteInteger(W, "Last_used_tab", PageControl->currentIndex());
  ini.WriteBool(S, "chkTrayIcon", chkTrayIcon->isChecked());
  ini.WriteInteger(S, "spnHideHint", spnHideHint->Value());
  ini.WriteInteger(S, "snpGoodBases", spnGoodBases->Value());
  ini.WriteInteger(S, "spnWindLength", spnWindLength->Value());
  ini.WriteInteger(S, "spnGoodQVTresh", spnGoodQVTresh->Value());
  ini.WriteBool(S, "radHintsOff", radHintsOff->isChecked());
  ini.WriteBool(S, "radHintsTooltips", radHintsTooltips->isChecked());
  ini.WriteBool(S, "radHintsStatBar", radHintsStatBar->isChecked());
  ini.WriteBool(S, "chkAutoStartUp", chkAutoStartUp->isChecked());
  ini.WriteBool(S, "chkSkins", chkSkins->isChecked());
  ini.WriteBool(S, "radAll", radAll->isChecked());
}

void TMainForm::closeEvent(QCloseEvent* event) {
  SaveBeforeExit();
  // Hidden here so that the icon does not outlast the closed window.
  TrayIcon->hide();
  event->accept();
}

void TMainForm::ShowLicenseTab(bool Show) {
  // The page is looked up by its widget, not by a number, and is hidden rather than removed, so
  // the indexes of the other pages do not move.
  PageControl->setTabVisible(PageControl->indexOf(tabLicense), Show);
}

// ---------------------------------------------------------------- folders

std::string TMainForm::BrowsedFolder() const {
  const std::string folder = Directory->Directory();
  // Adds the closing slash that lets callers append a file name directly: "/data/run" becomes
  // "/data/run/", while "/" stays as it is. An empty name stays empty, as a slash alone would mean
  // the root folder.
  return folder.empty() || folder.back() == '/' ? folder : folder + '/';
}

void TMainForm::SetBrowsedFolder(const std::string& Folder) { Directory->SetDirectory(Folder); }

std::string TMainForm::GetOuputDir() const {
  return TTrelwickBatch::OutputFolderOf(BrowsedFolder());
}

void TMainForm::btnDesktopClick() { SetBrowsedFolder(platform::DesktopFolder().string()); }

void TMainForm::btnMyDocsClick() { SetBrowsedFolder(platform::DocumentsFolder().string()); }

void TMainForm::btnRefreshClick() {
  // The name is kept first because the next line replaces it. Leaving for the root and coming back
  // makes Directory open the folder anew, and Update then refreshes the file list.
  const std::string folder = Directory->Directory();
  Directory->SetDirectory("/");
  Directory->SetDirectory(folder);
  FileList->Update();
}

void TMainForm::btnViewClick() { TTrelwickBatch::ViewResults(BrowsedFolder()); }

// ---------------------------------------------------------------- converting

TTrelwickSettings TMainForm::BatchSettings() const {
  TTrelwickSettings s;
  s.TrimEnabled = chkTrimEnabled->isChecked();
  // The three values go in by position: good bases, window length, good QV. Swapping two would
  // still compile. They are passed even with trimming off; TrimEnabled carries that choice.
  s.Trim =
      sequence::REngTrim{spnGoodBases->Value(), spnWindLength->Value(), spnGoodQVTresh->Value()};
  s.RecallNs = chkRecallNs->isChecked();
  s.RecomputeQV = chkRecomputeQV->isChecked();
  return s;
}

void TMainForm::SetStatus(const std::string& Text) { statusBar()->showMessage(Q(Text)); }

bool TMainForm::ConvertTrelwick(const std::string& InputFile, const std::string& OutPutFile) {
  TTrelwickBatch batch(FRamLog);
  batch.Settings = BatchSettings();
  return batch.ConvertTrelwick(InputFile, OutPutFile);
}

void TMainForm::btnConvAllClick() {
  if (FConverting) return;
  std::vector<std::string> entries;
  std::vector<int> listRows; // the status numbers files by their row in the list
  for (int i = 0; i < FileList->count(); ++i)
    if (radAll->isChecked() || FileList->item(i)->isSelected()) {
      entries.push_back(FileList->item(i)->text().toStdString());
      listRows.push_back(i);
    }
  if (radSel->isChecked() && entries.empty()) {
    legacy::ShowWarning("Please select at least one file!");
    return;
  }
  // Comes before the window changes to its busy state, so a failure here leaves nothing to undo.
  if (!TTrelwickBatch::CreateOutputFolder(BrowsedFolder())) return;

  FConverting = true;
  // Drops the wish to stop left by an earlier batch, which would otherwise end this one when
  // StopRequested is first asked.
  FStop = false;
  btnConvAll->setEnabled(false);
  btnStop->setVisible(true);
  prgBatch->setRange(0, int(entries.size()));
  prgBatch->setValue(0);
  prgBatch->setVisible(true);
  platform::UI().SetBusyCursor(true);
  SetStatus("Converting...");
  platform::UI().ProcessMessages();

  TTrelwickBatch batch(FRamLog);
  batch.Settings = BatchSettings();
  // Index counts within entries, while the status shows the row in the list. With rows 2 and 5
  // selected, counted from 0, Index 1 gives listRows[1] = 5 and the status shows file 6. The bar
  // gets the number of files before this one, so it starts at 0.
  batch.OnFile = [&](int Index, const std::string& Entry) {
    SetStatus("Converting file " + std::to_string(listRows[size_t(Index)] + 1) + "->  " + Entry);
    prgBatch->setValue(Index);
    platform::UI().ProcessMessages();
  };
  // Events are processed before the flag is read, so a click on Stop that is still waiting counts
  // for this very check.
  batch.StopRequested = [this] {
    platform::UI().ProcessMessages();
    return FStop;
  };
  const TBatchResult result = batch.Run(BrowsedFolder(), entries);

  SetStatus("File(s) converted. " + std::to_string(result.Errors) + " errors." +
            (result.Stopped ? " Stopped." : ""));
  prgBatch->setVisible(false);
  btnStop->setVisible(false);
  btnConvAll->setEnabled(true);
  btnView->setVisible(true);
  platform::UI().SetBusyCursor(false);
  FConverting = false;
  FileList->Update();
  legacy::BeepDone();
}

// Only leaves a note: the batch learns of it when it next asks StopRequested, so the click itself
// does not cut off the file in work.
void TMainForm::btnStopClick() { FStop = true; }

void TMainForm::FileListDblClick() {
  if (FConverting || FileList->currentItem() == nullptr) return;
  if (!TTrelwickBatch::CreateOutputFolder(BrowsedFolder())) return;
  const std::string entry = FileList->currentItem()->text().toStdString();
  // A failed file is reported in the log, its name first and the cause after it. The exception
  // goes no further, since Qt does not support exceptions leaving an event handler.
  try {
    ConvertTrelwick(BrowsedFolder() + entry,
                    TTrelwickBatch::SingleOutputFile(BrowsedFolder(), entry));
  } catch (const std::exception& e) {
    FRamLog.AddError("Error converting " + entry);
    FRamLog.AddError(e.what());
  }
}

// ---------------------------------------------------------------- settings

void TMainForm::chkTrimEnabledClick() { grpQvParam->setVisible(chkTrimEnabled->isChecked()); }

void TMainForm::spnHideHintChange() { FHints->HideMs = spnHideHint->Value(); }

void TMainForm::chkAutoStartUpClick() {
  foundation::TAppData::RunSelfAtWinStartUp(chkAutoStartUp->isChecked());
}

void TMainForm::btnDesktopShortcutClick() { foundation::CreateAppShortcut(kTrelwickName, true); }

void TMainForm::chkTrayIconClick() { FMinimizeToTray = chkTrayIcon->isChecked(); }

void TMainForm::changeEvent(QEvent* event) {
  // The base class handles the event first. Only changes of window state concern the tray, so a
  // font or language change does not reach it. FollowMinimize gets the flag each time, so a
  // changed setting counts from the next state change.
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::WindowStateChange) TrayIcon->FollowMinimize(FMinimizeToTray);
}

void TMainForm::TrayIconClick() { TrayIcon->PutIconOnlyInTask(); }

void TMainForm::OpenLink(const char* Key) {
  // The address is read at each click, so an edited INI file counts without a restart. With none
  // set the message names file, section and key, which tells the user where to put one.
  legacy::TQuarnIniFile ini(this, true);
  const std::string address = ini.ReadString("Links", Key, "");
  if (address.empty())
    legacy::ShowInfo(std::string("No address is set for this page (") +
                     TTrelwickBatch::IniFileName() + ", section Links, key " + Key + ").");
  else
    foundation::OpenUrl(address);
}

void TMainForm::btnHelpClick() { OpenLink("HelpTrimPage"); }

void TMainForm::imgLogoClick() { OpenLink("HomePage"); }

// Agreeing just hides the page again; nothing is written to the INI file.
void TMainForm::btnAgreeClick() { ShowLicenseTab(false); }

void TMainForm::mnuExitClick() {
  // close runs closeEvent, so the settings are saved and the tray icon is hidden before quit ends
  // the event loop.
  close();
  // Hidden behind the tray icon the window is no visible window whose closing ends the program.
  QCoreApplication::quit();
}

bool TMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The release of any mouse button counts. Returning true ends the handling here; events of other
  // objects and of other kinds go on to the base class.
  if (watched == imgLogo && event->type() == QEvent::MouseButtonRelease) {
    imgLogoClick();
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

} // namespace converters
