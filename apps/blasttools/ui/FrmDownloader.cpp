/*
 * Lists the BLAST databases on NCBI's FTP server in a grid and downloads and unpacks the chosen
 * ones while the window stays responsive. The constructor builds the pages; InitializeApp must
 * follow, as it loads the settings and creates the catalogue that the other handlers use. Listing,
 * update checks and downloads go through RunInBackground, which allows one worker thread at a time
 * and finishes on the window's thread. The worker's callbacks are queued to the window, and the
 * catalogue's lock guards what both threads read. CleanUp stops the worker before the settings and
 * the resume file are saved.
 */
#include "apps/blasttools/ui/FrmDownloader.h"

#include "apps/blasttools/BlastInstall.h"
#include "apps/blasttools/GridCells.h"
#include "apps/blasttools/NcbiFtp.h"
#include "apps/blasttools/ui/KelvaneIni.h"
#include "apps/blasttools/ui/RichLogTrckbr.h"
#include "download/SevenZip.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/Round51.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation-legacy/ui/FileRoutinesUi.h"
#include "foundation-legacy/ui/GuiThreadLogView.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/QuarnIniFile.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccAppData.h"
#include "foundation/csExecuteShell.h"
#include "platform/Assert.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>

namespace fs = std::filesystem;

namespace blasttools {
namespace {

constexpr const char* kWarningText =
    "A WORD OF WARNING: NCBI's FTP server is often down or overloaded. When it is, the download "
    "cannot connect or stops (a message such as \"Connection closed gracefully\" may then "
    "appear). The program keeps trying and resumes where it stopped: just wait a few minutes or "
    "press \"Download\" again later.";
constexpr const char* kSponsorText =
    "The hard-work put into this freeware program is sustained by users that are visiting the "
    "sponsored links shown on our web site. ";
constexpr const char* kAboutText =
    "Kelvane downloads the BLAST databases that NCBI offers on its FTP server and unpacks them "
    "into the folder where BLAST+ looks for them.\n\n"
    "NCBI splits each large database into volumes (nt.00.tar.gz, nt.01.tar.gz, ...). Kelvane "
    "fetches them one by one into a temporary folder, continues a volume that was interrupted, "
    "checks each one against its size and the MD5 checksum NCBI publishes beside it, and unpacks "
    "it with 7-Zip. Mark the databases you want in the column \"Get it\" and press \"Download\"; "
    "an interrupted download continues next time.";

// Colours are stored with red in the lowest byte, the reverse of the usual RRGGBB order. So
// 0x0000FF gives (255, 0, 0), pure red, and 0xFF0000 gives pure blue. Bits above the lowest 24 are
// ignored.
QColor FromBgr(uint32_t bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* MakeButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

// The legend labels use the same colour constants and the same conversion as the grid's cells, so
// a changed constant alters both together. Black text is set explicitly because a dark desktop
// theme could otherwise put light text on these backgrounds.
QLabel* MakeLegend(QWidget* parent, const char* name, const char* caption, uint32_t bgr) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  const QColor color = FromBgr(bgr);
  label->setStyleSheet(QString("QLabel { background-color: %1; color: #000000; padding: 2px 6px; }")
                           .arg(color.name()));
  return label;
}

std::string VersionLabel() { return foundation::TAppData::GetVersionInfo(false); }

} // namespace

// Turns the mouse position into a cell and passes it on only when both coordinates are zero or
// more. The header row does get through as row 0, so the receiver has to reject it, as
// GridDblClick does.
void TKelvaneGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint at = event->position().toPoint();
  const foundation::TGridCoord cell = MouseCoord(at.x(), at.y());
  if (OnDblClick && cell.X >= 0 && cell.Y >= 0) OnDblClick(cell.X, cell.Y);
}

void TKelvaneGrid::DrawCell(int aCol, int aRow, const QRect& rect,
                            foundation::TGridDrawState state) {
  // Header rows are never asked for a colour, and kNoColor leaves the cell to the normal drawing.
  const uint32_t color = aRow >= FixedRows() && CellColor ? CellColor(aCol, aRow) : kNoColor;
  if (color != kNoColor && Canvas()) {
    Canvas()->fillRect(rect, FromBgr(color));
    // The selected flag is removed so that the base class does not paint its selection colour over
    // the fill. A coloured cell thus keeps its status colour even in the selected row.
    state &= ~foundation::gdSelected;
  }
  foundation::TEnhStrGrid::DrawCell(aCol, aRow, rect, state);
}

TfrmDownloader::TfrmDownloader(QWidget* parent) : QMainWindow(parent) {
  setObjectName("frmDownloader");
  setMinimumSize(240, 500);

  pgCrtl = new QTabWidget(this);
  pgCrtl->setObjectName("pgCrtl");
  pgCrtl->setMinimumSize(750, 460);
  tabMain = BuildMainPage();
  tabSettings = BuildSettingsPage();
  tabAbout = BuildAboutPage();
  pgCrtl->addTab(tabMain, "Main");
  pgCrtl->addTab(tabSettings, "Settings");
  pgCrtl->addTab(tabAbout, "About");
  setCentralWidget(pgCrtl);
  // The panel is created after the tab widget and belongs to the window itself, so it lies above
  // the pages instead of taking space in their layouts.
  BuildInfoPanel();

  TrayIcon = new legacy::TQuarnTrayIcon(this);
  TrayIcon->setObjectName("TrayIcon");
  TrayIcon->setIcon(QApplication::style()->standardIcon(QStyle::SP_ArrowDown));
  TrayIcon->setToolTip(kKelvaneName);
  // The counterpart of changeEvent, which moves the window to the tray: activating the icon brings
  // it back to the task bar.
  connect(TrayIcon, &QSystemTrayIcon::activated, this, [this] { TrayIcon->PutIconOnlyInTask(); });

  // Transfers run on the worker thread while the window's own event loop keeps going, so the
  // client has no events to pump.
  FFtp.PumpMessages = false;
  // Volumes of many gigabytes: no overall limit, a read time-out of 20 s ends a dead transfer.
  FFtp.TotalTimeoutSec = 0;
  FFtp.StallTimeoutSec = 20;
  FFtp.ConnectTimeoutSec = 20;
  // Called on the worker thread, where widgets must not be touched. The count is copied into a
  // queued call, and FTPWork then runs on the window's thread.
  FFtp.OnWork = [this](int64_t count) {
    QMetaObject::invokeMethod(
        this, [this, count] { FTPWork(count); }, Qt::QueuedConnection);
  };
  resize(920, 640);
  UpdateCaption();
}

// Needed even though closeEvent cleans up as well: a window may be destroyed without being closed,
// and destroying a std::thread that is still joinable ends the program.
TfrmDownloader::~TfrmDownloader() { CleanUp(); }

// Builds the grid with its buttons, legend and progress row in the upper half of a splitter and
// the log in the lower half. The catalogue does not exist yet at this point, so the callbacks set
// here must cope with a null FCatalogue or not be reached before InitializeApp.
QWidget* TfrmDownloader::BuildMainPage() {
  auto* page = new QWidget;
  page->setObjectName("tabMain");
  auto* layout = new QVBoxLayout(page);

  lblTop = new QLabel("Available databases", page);
  lblTop->setObjectName("lblTop");
  QFont title = lblTop->font();
  title.setBold(true);
  lblTop->setFont(title);
  lblTop->setCursor(Qt::PointingHandCursor);
  lblTop->setToolTip("Click to save the download information now");
  // A QLabel has no clicked signal, so the mouse release is caught in eventFilter, which calls
  // lblTopClick.
  lblTop->installEventFilter(this);
  layout->addWidget(lblTop);

  auto* gridRow = new QHBoxLayout;
  Grid = new TKelvaneGrid(page);
  Grid->setObjectName("Grid");
  Grid->SetColCount(kGridColumns);
  // The grid always has a data row below its header, empty while the catalogue is.
  Grid->SetRowCount(2);
  Grid->SetFixedRows(1);
  Grid->SetFixedCols(0);
  Grid->SetOptions(Grid->Options() | foundation::goRowSelect | foundation::goColSizing);
  // The grid's own sorting stays off because row r must show catalogue entry r - 1. Sorting is
  // done on the catalogue by the buttons, and the grid is then refilled.
  Grid->SetMouseSort(foundation::msNoSort);
  for (int col = 0; col < kGridColumns; ++col)
    Grid->HeaderCell(col, GridHeader(col), true);
  Grid->SetColWidths(colStatus, 190);
  Grid->SetColWidths(colVolumes, 150);
  Grid->SetColWidths(colName, 170);
  Grid->SetCenterAllColumns(false);
  // The grid asks for each colour while it paints, so a colour follows the catalogue's present
  // state, while the texts change only in RefreshGrid.
  Grid->CellColor = [this](int col, int row) { return CellColor(col, row); };
  Grid->OnDblClick = [this](int col, int row) { GridDblClick(col, row); };
  mnuGrid = new QMenu(Grid);
  mnuGrid->setObjectName("mnuGrid");
  QAction* clear = mnuGrid->addAction("Clear download info");
  clear->setObjectName("mnuClearInfo");
  connect(clear, &QAction::triggered, this, [this] { mnuClearInfoClick(); });
  Grid->SetPopupMenu(mnuGrid);

  auto* buttons = new QVBoxLayout;
  btnGetFiles = MakeButton(page, "btnGetFiles", "Show databases");
  btnUpdates = MakeButton(page, "btnUpdates", "Check for updates");
  btnDownStart = MakeButton(page, "btnDownStart", "Download");
  btnDownStop = MakeButton(page, "btnDownStop", "Stop download");
  btnAll = MakeButton(page, "btnAll", "Download   all ");
  btnNone = MakeButton(page, "btnNone", "Download none");
  btnSortSize = MakeButton(page, "btnSortSize", "Sort by size");
  btnSortName = MakeButton(page, "btnSortName", "Sort by name");
  btnSortStat = MakeButton(page, "btnSortStat", "Sort by status");
  QFont bold = btnDownStart->font();
  bold.setBold(true);
  btnDownStart->setFont(bold);
  for (QPushButton* b : {btnGetFiles, btnUpdates, btnDownStart, btnDownStop})
    buttons->addWidget(b);
  buttons->addSpacing(14);
  for (QPushButton* b : {btnAll, btnNone})
    buttons->addWidget(b);
  buttons->addSpacing(14);
  for (QPushButton* b : {btnSortSize, btnSortName, btnSortStat})
    buttons->addWidget(b);
  buttons->addStretch(1);
  gridRow->addWidget(Grid, 1);
  gridRow->addLayout(buttons);

  auto* progressRow = new QHBoxLayout;
  lblProgress = new QLabel(page);
  lblProgress->setObjectName("lblProgress");
  ProgressBar = new QProgressBar(page);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 100);
  progressRow->addWidget(lblProgress);
  progressRow->addWidget(ProgressBar, 1);
  // The progress row stays hidden until BeginDownloadRun or FTPWorkBegin shows it.
  lblProgress->hide();
  ProgressBar->hide();

  auto* legend = new QHBoxLayout;
  lblDownloadComplete =
      MakeLegend(page, "lblDownloadComplete", "Download complete", kClDownloadComplete);
  lblDownloadPartial =
      MakeLegend(page, "lblDownloadPartial", "Partial download", kClDownloadPartial);
  lblError = MakeLegend(page, "lblError", "NCBI server error", kClServerError);
  lblInprogress = MakeLegend(page, "lblInprogress", "In progress", kClInProgress);
  lblDownloadIsOld = MakeLegend(page, "lblDownloadIsOld", "Download is old", kClDownloadIsOld);
  lblError->setToolTip("A newer copy of the database is on the server");
  for (QLabel* l :
       {lblDownloadComplete, lblDownloadPartial, lblError, lblInprogress, lblDownloadIsOld})
    legend->addWidget(l);
  legend->addStretch(1);

  auto* top = new QWidget(page);
  auto* topLayout = new QVBoxLayout(top);
  topLayout->setContentsMargins(0, 0, 0, 0);
  topLayout->addLayout(gridRow, 1);
  topLayout->addLayout(legend);
  topLayout->addLayout(progressRow);

  auto* bottom = new QWidget(page);
  auto* bottomLayout = new QVBoxLayout(bottom);
  bottomLayout->setContentsMargins(0, 0, 0, 0);
  Log = new legacy::TRichLog(bottom);
  // The engine logs from its worker thread; its lines reach this log on the window's thread.
  FLogView = std::make_unique<legacy::TGuiThreadLogView>(Log);
  // The engine's log keeps a plain pointer to the view that FLogView owns, so the view has to live
  // as long as the engine can still write a line.
  FEngineLog.RichLog = FLogView.get();
  Log->setObjectName("Log");
  trkVerbosity = new TRichLogTrckbr(bottom);
  trkVerbosity->setObjectName("trkVerbosity");
  trkVerbosity->Log = Log;
  trkVerbosity->TrackBarChange();
  auto* verbosityRow = new QHBoxLayout;
  verbosityRow->addStretch(1);
  verbosityRow->addWidget(trkVerbosity);
  bottomLayout->addWidget(Log, 1);
  bottomLayout->addLayout(verbosityRow);

  Splitter = new QSplitter(Qt::Vertical, page);
  Splitter->setObjectName("Splitter");
  Splitter->addWidget(top);
  Splitter->addWidget(bottom);
  Splitter->setStretchFactor(0, 3);
  Splitter->setStretchFactor(1, 2);
  // Neither the grid nor the log can be dragged down to nothing, so a saved splitter position
  // cannot come from a half the user had collapsed.
  Splitter->setChildrenCollapsible(false);
  layout->addWidget(Splitter, 1);

  connect(btnGetFiles, &QPushButton::clicked, this, [this] { btnGetFilesClick(); });
  connect(btnUpdates, &QPushButton::clicked, this, [this] { btnUpdatesClick(); });
  connect(btnDownStart, &QPushButton::clicked, this, [this] { btnDownStartClick(); });
  connect(btnDownStop, &QPushButton::clicked, this, [this] { btnDownStopClick(); });
  connect(btnAll, &QPushButton::clicked, this, [this] { btnAllClick(); });
  connect(btnNone, &QPushButton::clicked, this, [this] { btnNoneClick(); });
  connect(btnSortSize, &QPushButton::clicked, this, [this] { btnSortSizeClick(); });
  connect(btnSortName, &QPushButton::clicked, this, [this] { btnSortNameClick(); });
  connect(btnSortStat, &QPushButton::clicked, this, [this] { btnSortStatClick(); });
  return page;
}

// Builds the folder, server and start-up options. The fields hold little until LoadSettings fills
// them, and most are read again when a run starts, so edits need no separate apply step.
QWidget* TfrmDownloader::BuildSettingsPage() {
  auto* page = new QWidget;
  page->setObjectName("tabSettings");
  auto* layout = new QVBoxLayout(page);

  auto* folders = new QGroupBox("Folders", page);
  auto* grid = new QGridLayout(folders);
  edtTempPath = new QLineEdit(folders);
  edtTempPath->setObjectName("edtTempPath");
  btnBrowse = MakeButton(folders, "btnBrowse", "...");
  edtBlastInstDir = new QLineEdit(folders);
  edtBlastInstDir->setObjectName("edtBlastInstDir");
  btnBlastDBDir = MakeButton(folders, "btnBlastDBDir", "...");
  for (QPushButton* b : {btnBrowse, btnBlastDBDir})
    b->setFixedWidth(32);
  grid->addWidget(new QLabel("Download temporary files to:", folders), 0, 0);
  grid->addWidget(edtTempPath, 0, 1);
  grid->addWidget(btnBrowse, 0, 2);
  grid->addWidget(new QLabel("Blast DB folder:", folders), 1, 0);
  grid->addWidget(edtBlastInstDir, 1, 1);
  grid->addWidget(btnBlastDBDir, 1, 2);
  grid->setColumnStretch(1, 1);
  layout->addWidget(folders);

  auto* server = new QGroupBox("NCBI server", page);
  auto* serverGrid = new QGridLayout(server);
  edtNcbiFtp = new QLineEdit(kDefaultNcbiFtpAddress, server);
  edtNcbiFtp->setObjectName("edtNcbiFtp");
  serverGrid->addWidget(new QLabel("NCBI FTP address:", server), 0, 0);
  serverGrid->addWidget(edtNcbiFtp, 0, 1);
  btnViewFtp = MakeButton(server, "btnViewFtp", "View online NCBI DB files");
  btnViewReadme = MakeButton(server, "btnViewReadme", "View NCBI ReadMe file");
  bntFirewall = MakeButton(server, "bntFirewall", "Connection diagnostic");
  auto* serverButtons = new QHBoxLayout;
  for (QPushButton* b : {btnViewFtp, btnViewReadme, bntFirewall})
    serverButtons->addWidget(b);
  serverButtons->addStretch(1);
  serverGrid->addLayout(serverButtons, 1, 0, 1, 2);
  serverGrid->setColumnStretch(1, 1);
  layout->addWidget(server);

  auto* program = new QGroupBox("Program", page);
  auto* programLayout = new QVBoxLayout(program);
  chkAutoRun = new QCheckBox("Start program at computer startup", program);
  chkAutoRun->setObjectName("chkAutoRun");
  chkAutoUpdate = new QCheckBox("Automatically start/resume downloads", program);
  chkAutoUpdate->setObjectName("chkAutoUpdate");
  chkMakerPages = new QCheckBox("Now and then show the maker's web pages and notes", program);
  chkMakerPages->setObjectName("chkMakerPages");
  for (QCheckBox* c : {chkAutoRun, chkAutoUpdate, chkMakerPages})
    programLayout->addWidget(c);
  layout->addWidget(program);

  auto* tester = new QHBoxLayout;
  btnConnect2FTP = MakeButton(page, "btnConnect2FTP", "[] Connect 2 FTP");
  btnDisconnect = MakeButton(page, "btnDisconnect", "[] Disconnect FTP");
  btnCrashMe = MakeButton(page, "btnCrashMe", "Crash test");
  // The tester buttons start hidden; InitializeApp shows them when the marker file lies in the
  // program's folder.
  for (QPushButton* b : {btnConnect2FTP, btnDisconnect, btnCrashMe}) {
    tester->addWidget(b);
    b->hide();
  }
  tester->addStretch(1);
  layout->addLayout(tester);
  layout->addStretch(1);

  connect(btnBrowse, &QPushButton::clicked, this, [this] { btnBrowseClick(); });
  connect(btnBlastDBDir, &QPushButton::clicked, this, [this] { btnBlastDBDirClick(); });
  // textChanged also fires when the text is set by code, so loading the settings or choosing a
  // folder with the browse button recolours the field just as typing does.
  connect(edtBlastInstDir, &QLineEdit::textChanged, this, [this] { ColorDbFolder(); });
  // The clicked signal comes from the user's action and not from setChecked, so restoring the
  // stored state in LoadSettings does not run this handler. InitializeApp therefore applies the
  // start-up setting itself.
  connect(chkAutoRun, &QCheckBox::clicked, this, [this] { chkAutoRunClick(); });
  connect(chkMakerPages, &QCheckBox::clicked, this, [this](bool on) {
    // The sponsor note is shown to those who asked for the maker's pages.
    if (on) pnlInfo->show();
  });
  connect(btnViewFtp, &QPushButton::clicked, this, [this] { btnViewFtpClick(); });
  connect(btnViewReadme, &QPushButton::clicked, this, [this] { btnViewReadmeClick(); });
  connect(bntFirewall, &QPushButton::clicked, this, [this] { bntFirewallClick(); });
  connect(btnConnect2FTP, &QPushButton::clicked, this, [this] { btnConnect2FTPClick(); });
  connect(btnDisconnect, &QPushButton::clicked, this, [this] { btnDisconnectClick(); });
  connect(btnCrashMe, &QPushButton::clicked, this, [this] { btnCrashMeClick(); });
  return page;
}

QWidget* TfrmDownloader::BuildAboutPage() {
  auto* page = new QWidget;
  page->setObjectName("tabAbout");
  auto* layout = new QVBoxLayout(page);
  lblTitle = new QLabel(kKelvaneName, page);
  lblTitle->setObjectName("lblTitle");
  QFont big = lblTitle->font();
  big.setPixelSize(22);
  big.setBold(true);
  lblTitle->setFont(big);
  lblVers = new QLabel(page);
  lblVers->setObjectName("lblVers");
  lblSlogan = new QLabel("NCBI's BLAST databases, downloaded and ready to search", page);
  lblSlogan->setObjectName("lblSlogan");
  lblURL = new QLabel(page);
  lblURL->setObjectName("lblURL");
  // The label must report the click instead of opening the link, because its target is only the
  // word "site". OpenMakerPage looks up the real address in the ini file.
  lblURL->setOpenExternalLinks(false);
  connect(lblURL, &QLabel::linkActivated, this, [this] { OpenMakerPage("Maker site"); });
  RichEdit = new QTextBrowser(page);
  RichEdit->setObjectName("RichEdit");
  RichEdit->setPlainText(kAboutText);
  layout->addWidget(lblTitle);
  layout->addWidget(lblVers);
  layout->addWidget(lblSlogan);
  layout->addWidget(lblURL);
  layout->addWidget(RichEdit, 1);
  return page;
}

// Makes the sponsor note, a floating panel outside the page layouts. It needs a fixed size and a
// filled background because nothing arranges it and the page beneath would show through. Clicking
// either the text or the button hides it.
void TfrmDownloader::BuildInfoPanel() {
  pnlInfo = new QFrame(this);
  pnlInfo->setObjectName("pnlInfo");
  static_cast<QFrame*>(pnlInfo)->setFrameShape(QFrame::Box);
  pnlInfo->setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(pnlInfo);
  lblInfo = new QLabel(kSponsorText, pnlInfo);
  lblInfo->setObjectName("lblInfo");
  lblInfo->setWordWrap(true);
  lblInfo->installEventFilter(this);
  btnInfo = MakeButton(pnlInfo, "btnInfo", "OK");
  layout->addWidget(lblInfo);
  layout->addWidget(btnInfo, 0, Qt::AlignHCenter);
  pnlInfo->resize(380, 110);
  pnlInfo->hide();
  connect(btnInfo, &QPushButton::clicked, this, [this] { lblInfoClick(); });
}

// Gives the two plain labels a click. The event is passed on afterwards instead of being consumed,
// so the labels and the window still handle it as usual.
bool TfrmDownloader::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == lblTop) lblTopClick();
    if (watched == lblInfo) lblInfoClick();
  }
  return QMainWindow::eventFilter(watched, event);
}

// Both loading in InitializeApp and saving in SaveResumeFile take the path from here, so they
// cannot drift apart.
std::string TfrmDownloader::GetResumeFileName() {
  return (legacy::GetAppDataFolder(kKelvaneName, true) / kResumeFileName).string();
}

// Composes the title from the program name, the version and, when there is one, the status. With
// an empty status the dash is left out too, which is why SetStatus("") is enough to restore the
// plain title.
void TfrmDownloader::UpdateCaption() {
  std::string caption = std::string(kKelvaneName) + " " + VersionLabel();
  if (!FStatus.empty()) caption += " - " + FStatus;
  setWindowTitle(Q(caption));
}

void TfrmDownloader::SetStatus(const std::string& Text) {
  FStatus = Text;
  UpdateCaption();
}

// The second stage of start-up, to be called after the constructor and before the user can press
// anything. Settings come first, then the catalogue and its callbacks, then the saved download
// state, and only then the grid and buttons that depend on it. An automatic start comes last.
void TfrmDownloader::InitializeApp() {
  lblVers->setText(Q(VersionLabel()));
  lblTitle->setText(kKelvaneName);
  FTesterMode = fs::exists(legacy::GetAppFolder() / kTesterMarker);
  for (QPushButton* b : {btnConnect2FTP, btnDisconnect, btnCrashMe})
    b->setVisible(FTesterMode);

  // Tested before LoadSettings opens the settings for this run, so the answer tells whether an
  // earlier run left an ini file.
  FFirstRun = !fs::exists(legacy::GetAppIniFileName(false));
  LoadSettings();
  // Brings the system's start-up entry into line with the check box on each start, not only when
  // the user clicks it.
  foundation::TAppData::RunSelfAtWinStartUp(chkAutoRun->isChecked());
  ColorDbFolder();

  FCatalogue = std::make_unique<TBlastKelvane>();
  FCatalogue->Log = &FEngineLog;
  FCatalogue->FTP = &FFtp;
  FCatalogue->OnDBComplete = [this](TBlastKelvane* sender) {
    // The name is copied here, on the worker thread, because CurDBFile may already point to
    // another database, or to none, when the queued call runs.
    const std::string name = sender->CurDBFile ? sender->CurDBFile->Name : "";
    QMetaObject::invokeMethod(
        this, [this, name] { DBComplete(name); }, Qt::QueuedConnection);
  };
  // Begin, progress and end are all queued to this same window, and Qt delivers such calls in the
  // order they were posted. FTPWorkBegin therefore resets the counters before the first FTPWork of
  // its volume arrives.
  FCatalogue->OnWorkBegin = [this](const TVolume&) {
    QMetaObject::invokeMethod(
        this, [this] { FTPWorkBegin(); }, Qt::QueuedConnection);
  };
  FCatalogue->OnWorkEnd = [this](const TVolume&) {
    QMetaObject::invokeMethod(
        this, [this] { FTPWorkEnd(); }, Qt::QueuedConnection);
  };
  const std::string resume = GetResumeFileName();
  if (fs::exists(resume)) {
    // An unreadable resume file must not keep the program from starting, so the error goes to the
    // log and start-up continues.
    try {
      FCatalogue->LoadFromFile(resume);
    } catch (const std::exception& e) {
      // The damaged file is kept beside the new one, which the next save writes.
      std::error_code ec;
      fs::copy_file(resume, resume + ".damaged", fs::copy_options::overwrite_existing, ec);
      Log->AddError("Cannot read the download information (" + resume + "): " + e.what() +
                    ". A copy was kept as " + resume + ".damaged");
    }
  }

  RefreshGrid();
  PrepareButtons();
  // PrepareButtons disables this button along with the others while the catalogue is empty, yet
  // this is the button that fills it. The callers therefore enable it again afterwards, and the
  // same order is needed wherever the two appear together.
  btnGetFiles->setEnabled(true);
  (FCatalogue->Count() == 0 ? btnGetFiles : btnDownStart)->setFocus();
  const std::string site =
      legacy::TQuarnIniFile(this, false).ReadString(kWebSection, "Maker site", "");
  lblURL->setText(site.empty() ? QString() : Q("<a href=\"site\">" + site + "</a>"));
  lblURL->setVisible(!site.empty());

  const fs::path about = platform::SystemFolder() / "about.rtf";
  if (fs::exists(about)) RichEdit->setPlainText(Q(legacy::FileToString(about)));

  if (FFirstRun) {
    pgCrtl->setCurrentWidget(tabAbout);
    legacy::ShowInfo(kWarningText);
    if (!BlastInstalled())
      legacy::ShowWarning("Warning: NCBI Blast was not detected in this computer.");
  }
  // StartDownload insists on a filled catalogue, hence the count. The zero timer lets
  // InitializeApp return and the event loop run before any message box or download begins.
  if (chkAutoUpdate->isChecked() && FCatalogue->Count() > 0)
    QTimer::singleShot(0, this, [this] { StartDownload(); });
}

// Restores the fields from the ini file, replacing values that are missing or out of range with
// usable defaults, so a hand-edited file cannot select a tab or level that does not exist.
void TfrmDownloader::LoadSettings() {
  legacy::TQuarnIniFile ini(this, true);
  ini.Section = kIniSection;
  ReadFormPlacement(ini, this);
  const int verbosity = ini.ReadInteger(kIniSection, "VerbosityTrackbar", 3);
  // Levels from 1 to 6 are accepted and anything else falls back to 3; a stored 9 becomes 3, not
  // 6.
  trkVerbosity->TrackBar->setValue(verbosity >= 1 && verbosity <= 6 ? verbosity : 3);
  trkVerbosity->TrackBarChange();
  const int page = ini.ReadInteger(kIniSection, "pgCrtl", 0);
  if (page >= 0 && page < pgCrtl->count()) pgCrtl->setCurrentIndex(page);
  // The list type is written out because check boxes and line edits have different pointer types,
  // from which a plain brace list could not deduce a common one.
  for (QWidget* control :
       std::initializer_list<QWidget*>{chkAutoUpdate, chkAutoRun, chkMakerPages, edtNcbiFtp})
    ini.ReadControl(control);
  // The two folders are read as text instead of through ReadControl, so that an empty entry can be
  // told apart and replaced. A missing temporary folder becomes "Blast DB/" below the system's
  // temporary folder.
  const std::string temp = ini.ReadString(kIniSection, "edtTempPath", "");
  edtTempPath->setText(Q(
      !temp.empty() ? temp
                    : legacy::TrailPathDelimiter(legacy::GetTempFolder().string()) + "Blast DB/"));
  const std::string db = ini.ReadString(kIniSection, "edtBlastInstDir", "");
  edtBlastInstDir->setText(Q(!db.empty() ? db : GetBlastDbFolder()));
  ReadSplitterPos(ini, Splitter);
}

// Writes what LoadSettings reads, so a field added to one belongs in the other. The keys and the
// section have to match on both sides.
void TfrmDownloader::SaveSettings() {
  legacy::TQuarnIniFile ini(this, true);
  ini.Section = kIniSection;
  WriteFormPlacement(ini, this);
  ini.WriteInteger(kIniSection, "VerbosityTrackbar", trkVerbosity->TrackBar->value());
  ini.WriteInteger(kIniSection, "pgCrtl", pgCrtl->currentIndex());
  for (QWidget* control : std::initializer_list<QWidget*>{chkAutoUpdate, chkAutoRun, chkMakerPages,
                                                          edtNcbiFtp, edtTempPath, edtBlastInstDir})
    ini.WriteControl(control);
  WriteSplitterPos(ini, Splitter);
  // The maker's pages stay empty until the user sets them.
  if (!ini.SectionExists(kWebSection)) {
    ini.WriteString(kWebSection, "Maker site", "");
    ini.WriteString(kWebSection, "Product page", "");
  }
}

// Marks a folder that is named but does not exist, in the colour the legend uses for an old
// download. An empty field is not marked. Clearing the style sheet returns the field to its normal
// look.
void TfrmDownloader::ColorDbFolder() {
  const std::string folder = edtBlastInstDir->text().toStdString();
  const bool missing = !folder.empty() && !legacy::FolderExists(folder);
  edtBlastInstDir->setStyleSheet(
      missing ? QString("QLineEdit { background-color: %1; color: #000000; }")
                    .arg(FromBgr(kClDownloadIsOld).name())
              : QString());
  edtBlastInstDir->setToolTip(missing ? "This folder does not exist yet" : "");
}

// An empty catalogue is not written. A listing that brought nothing, or a resume file that could
// not be read, thus does not replace the stored state with an empty one.
void TfrmDownloader::SaveResumeFile() {
  if (FCatalogue && FCatalogue->Count() > 0) FCatalogue->SaveToFile(GetResumeFileName());
}

// Ends the worker, then saves. It runs once: after closeEvent the destructor's call returns at
// once. Saving comes after the join because until then the worker may still be changing the
// catalogue.
void TfrmDownloader::CleanUp() {
  if (FCleanedUp) return;
  FCleanedUp = true;
  if (FCatalogue) {
    // What arrived of the volume under way is continued at the next start.
    FCatalogue->KeepPartialVolume = true;
    // Both flags are set before the connection is broken off, so the worker already finds them
    // when its transfer returns.
    FCatalogue->DownloadAborted = true;
  }
  FFtp.Abort();
  // This blocks the window's thread until the worker has left its present step, which is why the
  // abort has to come first.
  if (FWorker.joinable()) FWorker.join();
  // Cleared by hand, because the queued step of RunInBackground that normally does it cannot run
  // while this method holds the window's thread.
  FRunning = false;
  if (FFtp.Connected()) FFtp.Disconnect();
  // The catalogue exists only after InitializeApp has loaded the settings. A window that never got
  // that far therefore does not overwrite the ini file with its empty fields.
  if (FCatalogue) {
    SaveSettings();
    FCatalogue->DownloadAborted = false;
    FCatalogue->KeepPartialVolume = false;
    SaveResumeFile();
  }
}

void TfrmDownloader::closeEvent(QCloseEvent* event) {
  CleanUp();
  event->accept();
}

// The move to the tray waits for a zero timer, so that the window is not hidden while Qt is still
// handling its change of state. Without a system tray the window is minimised normally, as it
// could not be brought back from there.
void TfrmDownloader::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  // Minimised, the program lives in the tray where there is one.
  if (event->type() == QEvent::WindowStateChange && isMinimized() &&
      QSystemTrayIcon::isSystemTrayAvailable())
    QTimer::singleShot(0, this, [this] { TrayIcon->PutIconOnlyInTray(); });
}

// Runs Work on a new thread and then Done on the window's thread. Callers test FRunning first; a
// second run while one is active fails the assertion. Work must not touch widgets, whereas Done
// may. If the window is destroyed before the queued step is delivered, Qt drops it and Done does
// not run.
void TfrmDownloader::RunInBackground(std::function<void()> Work, std::function<void()> Done) {
  platform::Assert(!FRunning, "A download or listing is running already.");
  // Assigning a new thread to a std::thread that is still joinable would end the program.
  if (FWorker.joinable()) FWorker.join();
  FRunning = true;
  FWorker = std::thread([this, Work = std::move(Work), Done = std::move(Done)] {
    // An exception that left the thread function would end the program too. It becomes a line in
    // the log, and Done still runs, so the cursor and the buttons are restored after a failure as
    // well.
    try {
      Work();
    } catch (const std::exception& e) {
      FEngineLog.AddError(e.what());
    }
    QMetaObject::invokeMethod(
        this,
        [this, Done] {
          // The worker posts this call as its last act, so the join takes next to no time.
          // FRunning is cleared before Done, which lets Done start another run.
          if (FWorker.joinable()) FWorker.join();
          FRunning = false;
          if (Done) Done();
        },
        Qt::QueuedConnection);
  });
}

// Waits without blocking the event loop. FRunning is cleared by a queued call on this same thread,
// so a plain join or sleep here would wait for ever. The last processEvents delivers calls still
// in the queue when the flag fell.
void TfrmDownloader::WaitForRun() {
  while (FRunning) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  QCoreApplication::processEvents();
}

// The Stop button is left out because its state differs between runs: enabled for a download,
// disabled for a listing or an update check. The callers set it themselves.
void TfrmDownloader::SetButtonsEnabled(bool Enabled) {
  for (QPushButton* b : {btnGetFiles, btnUpdates, btnDownStart, btnAll, btnNone, btnSortSize,
                         btnSortName, btnSortStat, btnConnect2FTP, btnDisconnect})
    b->setEnabled(Enabled);
}

// Sets the buttons for an idle window from the state of the catalogue. It reads FDownloading, so
// EndDownloadRun has to clear that flag before calling it.
void TfrmDownloader::PrepareButtons() {
  const bool filled = FCatalogue && FCatalogue->Count() > 0;
  for (QPushButton* b : {btnDownStart, btnUpdates, btnAll, btnNone, btnGetFiles, btnSortSize,
                         btnSortName, btnSortStat})
    b->setEnabled(filled);
  // Stop only while a download runs (nothing else can be stopped).
  btnDownStop->setEnabled(FDownloading);
  for (QPushButton* b : {btnConnect2FTP, btnDisconnect})
    b->setEnabled(true);
}

// Refills the texts from the catalogue under its lock, since a worker may be changing the entries.
// Entry i goes to row i + 1: five databases need six rows, and none still needs two, the second
// being blanked.
void TfrmDownloader::RefreshGrid() {
  if (!FCatalogue) return;
  auto lock = FCatalogue->Lock();
  const int count = FCatalogue->Count();
  Grid->SetRowCount(std::max(count + 1, 2));
  if (count == 0) Grid->ClearRow(1);
  for (int i = 0; i < count; ++i) {
    const TBlastFile& file = FCatalogue->File(i);
    // The entry under way is recognised by its address, so CurDBFile must point into this
    // catalogue and not to a copy.
    const bool inProgress = FDownloading && FCatalogue->CurDBFile == &file;
    for (int col = 0; col < kGridColumns; ++col)
      Grid->SetCells(col, i + 1, GridCell(file, col, inProgress).Text);
  }
  Grid->InvalidateGrid();
}

// Answers the grid's question while it paints, which can happen during a download, hence the lock.
// Row r stands for entry r - 1, and the header or a row past the end gets kNoColor, so a grid not
// yet refilled cannot index beyond the catalogue.
uint32_t TfrmDownloader::CellColor(int Col, int Row) const {
  if (Row < 1 || !FCatalogue) return kNoColor;
  auto lock = FCatalogue->Lock();
  // The blank row of an empty catalogue is not shown as selected.
  if (FCatalogue->Count() == 0) return 0xFFFFFF;
  if (Row > FCatalogue->Count()) return kNoColor;
  const TBlastFile& file = FCatalogue->File(Row - 1);
  return GridCell(file, Col, FDownloading && FCatalogue->CurDBFile == &file).Color;
}

// Checks what a run needs and hands it to the catalogue on the way: temporary folder, database
// folder, 7-Zip and server. It returns false at the first thing missing, so a run must not start
// without its consent. Too little space only brings a warning.
bool TfrmDownloader::CheckBeforeDownload() {
  const std::string temp = legacy::TrailPathDelimiter(edtTempPath->text().toStdString());
  if (temp.empty() || !legacy::ForceDirectoriesMsg(temp)) return false;
  FCatalogue->TempFolder = temp;
  // The warning appears when a third of the free space is less than the total size. With 90 GB
  // free, 40 GB of databases bring it, since 30 is less than 40, and 25 GB do not. A negative
  // answer skips the test.
  const int64_t free = FCatalogue->FreeSpace(temp);
  if (free >= 0 && free / 3 < FCatalogue->TotalSize())
    Log->AddWarn("You may not have enough space on this drive to download the selected "
                 "databases. We recommend you to choose a drive with more free space.");
  const std::string db = legacy::TrailPathDelimiter(edtBlastInstDir->text().toStdString());
  if (db.empty()) {
    legacy::ShowError("NCBI Blast was not detected in this computer! CRLF Please install NCBI "
                      "Blast OR manually set the path where to store databases.");
    pgCrtl->setCurrentWidget(tabSettings);
    return false;
  }
  if (!legacy::ForceDirectoriesMsg(db)) return false;
  FCatalogue->BlastDBFolder = db;
  // The folder may just have been created, and its text has not changed, so the field would
  // otherwise stay marked as missing.
  ColorDbFolder();
  // Looked for before anything is fetched, because without it the downloaded archives could not be
  // unpacked.
  const std::string sevenZip = download::FindSevenZip();
  if (sevenZip.empty()) {
    legacy::FileExistsMsg(platform::SystemFolder() / "7za");
    return false;
  }
  FCatalogue->SevenZip = sevenZip;
  ApplyFtpAddress();
  if (FFtp.Host.empty()) {
    legacy::ShowError("No NCBI FTP address is set. CRLF Please enter it on the Settings page.");
    pgCrtl->setCurrentWidget(tabSettings);
    return false;
  }
  return true;
}

// Takes the address from the field when an operation starts, so an edit counts from the next one
// without a restart. The callers test FRunning beforehand, so the host does not change under a
// working thread.
void TfrmDownloader::ApplyFtpAddress() {
  FFtp.Host = download::FtpHostOf(edtNcbiFtp->text().trimmed().toStdString());
}

// Puts the window into its downloading state; EndDownloadRun takes it back. The two must be
// paired, because override cursors are stacked and one left over would keep the busy cursor for
// the rest of the session.
void TfrmDownloader::BeginDownloadRun() {
  Log->AddEmptyRow();
  Log->AddEmptyRow();
  lblProgress->setText("Connecting...");
  lblProgress->show();
  ProgressBar->setValue(0);
  ProgressBar->show();
  SetButtonsEnabled(false);
  btnDownStop->setEnabled(true);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  // Clears what an earlier Stop left behind; otherwise the new run would end at its first test.
  FCatalogue->DownloadAborted = false;
  // Separates a download from other background work: it enables Stop, marks the row in progress
  // and lets FTPWork report.
  FDownloading = true;
  FRunStart = std::chrono::steady_clock::now();
}

// Runs as the Done step, after the worker has been joined, whether the run finished, failed or was
// stopped. The state is saved in each case, so a later start can continue from it.
void TfrmDownloader::EndDownloadRun() {
  QApplication::restoreOverrideCursor();
  FDownloading = false;
  {
    auto lock = FCatalogue->Lock();
    // Cleared before the grid is refilled, so that the entry is no longer taken for the current
    // one.
    FCatalogue->CurDBFile = nullptr;
  }
  PrepareButtons();
  btnGetFiles->setEnabled(true);
  btnDownStart->setEnabled(FCatalogue->Count() > 0);
  btnDownStop->setEnabled(false);
  ProgressBar->hide();
  lblProgress->hide();
  RefreshGrid();
  SaveResumeFile();
  // After more than ten minutes (600,000 ms) the user has probably turned to other work, so the
  // window comes to the front. A run of nine minutes leaves it where it is.
  if (std::chrono::steady_clock::now() - FRunStart > std::chrono::milliseconds(600000)) {
    raise();
    activateWindow();
  }
}

// Downloads the marked databases. CheckBeforeDownload comes first because it sets the folders and
// the server in the catalogue. BeginDownloadRun has to precede RunInBackground, as the worker may
// look at DownloadAborted at once.
void TfrmDownloader::StartDownload() {
  if (FRunning || !CheckBeforeDownload()) return;
  platform::Assert(FCatalogue->Count() > 0, "Downloader was not populated");
  if (FCatalogue->TotalSelected() == 0) {
    legacy::ShowWarning("There are no databases selected! CRLF Please select the databases (see "
                        "column 'Get it') you want to download.");
    return;
  }
  MaybeOpenMakerPage(30, 3);
  BeginDownloadRun();
  RunInBackground([this] { FCatalogue->ResumeDownload(); }, [this] { EndDownloadRun(); });
}

// Downloads a single entry, given by its index in the catalogue and not by its grid row.
void TfrmDownloader::DownloadOne(int CatalogueIndex) {
  if (FRunning || !CheckBeforeDownload()) return;
  // The worker keeps this reference for the whole run. It stays valid because sorting and
  // relisting, which could move or replace entries, refuse to work while FRunning is set.
  TBlastFile& file = FCatalogue->File(CatalogueIndex);
  BeginDownloadRun();
  {
    auto lock = FCatalogue->Lock();
    // DownloadVolumes is called on the file directly, so the current entry is set here.
    // RefreshGrid needs it to mark the row and FTPWork to name the volume.
    FCatalogue->CurDBFile = &file;
  }
  RefreshGrid();
  RunInBackground([&file] { file.DownloadVolumes(); }, [this] { EndDownloadRun(); });
}

// Fetches a fresh list in place of the present one. The question is asked only when there are
// entries whose download state would be lost. The step that runs afterwards restores the cursor
// and buttons even when the server could not be reached.
void TfrmDownloader::btnGetFilesClick() {
  if (FRunning) return;
  if (FCatalogue->Count() > 0 &&
      platform::UI().MessageBox("Are you sure you want to reset download status information and "
                                "start over?",
                                legacy::ProgramShortName(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  ApplyFtpAddress();
  SetButtonsEnabled(false);
  btnDownStop->setEnabled(false);
  Log->Clear();
  FEngineLog.Clear();
  QApplication::setOverrideCursor(Qt::BusyCursor);
  SetStatus("Retrieving the database list...");
  RunInBackground([this] { FCatalogue->BuildFileList(); },
                  [this] {
                    QApplication::restoreOverrideCursor();
                    RefreshGrid();
                    PrepareButtons();
                    btnGetFiles->setEnabled(true);
                    SetStatus("");
                  });
}

// Compares the present entries with the server and keeps the list. Stop stays disabled, because
// btnDownStopClick acts on downloads alone.
void TfrmDownloader::btnUpdatesClick() {
  if (FRunning) return;
  ApplyFtpAddress();
  SetStatus("Checking for DB updates...");
  SetButtonsEnabled(false);
  btnDownStop->setEnabled(false);
  QApplication::setOverrideCursor(Qt::BusyCursor);
  RunInBackground([this] { FCatalogue->CheckForUpdates(); },
                  [this] {
                    PrepareButtons();
                    btnGetFiles->setEnabled(true);
                    QApplication::restoreOverrideCursor();
                    SetStatus("");
                    RefreshGrid();
                  });
}

void TfrmDownloader::btnDownStartClick() { StartDownload(); }

// Asks for the stop and returns without waiting; EndDownloadRun follows once the worker has
// finished. In tester mode the question is skipped.
void TfrmDownloader::btnDownStopClick() {
  if (!FDownloading) return;
  if (!FTesterMode &&
      platform::UI().MessageBox("Are you sure you want to abort?", legacy::ProgramShortName(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) != platform::IDYES)
    return;
  // The run ends at its next test; the transfer under way ends within a second.
  FCatalogue->DownloadAborted = true;
  // The flag comes before the abort, so that the run already finds it when the broken transfer
  // returns and does not go on to another attempt.
  FFtp.Abort();
  // Disabled until the next download, so the same run cannot be stopped twice.
  btnDownStop->setEnabled(false);
  lblProgress->setText("Stopping...");
  Log->AddWarn("Download stopped by the user.");
}

// A double click in the "Get it" column switches the mark; in any other column it marks the
// database and starts downloading it at once. Row 1 is entry 0, and the header and the blank row
// of an empty catalogue are ignored.
void TfrmDownloader::GridDblClick(int Col, int Row) {
  if (Row < 1 || FRunning || Row > FCatalogue->Count()) return;
  TBlastFile& file = FCatalogue->File(Row - 1);
  if (Col == colGetIt) {
    file.GetIt = !file.GetIt;
  } else {
    file.GetIt = true;
    DownloadOne(Row - 1);
  }
  RefreshGrid();
}

// Works on the grid's current row. The test against Count covers the blank row that an empty
// catalogue shows.
void TfrmDownloader::mnuClearInfoClick() {
  const int row = Grid->Row();
  if (FRunning || row < 1 || row > FCatalogue->Count()) return;
  FCatalogue->File(row - 1).Clear();
  RefreshGrid();
}

void TfrmDownloader::btnAllClick() {
  for (int i = 0; i < FCatalogue->Count(); ++i)
    FCatalogue->File(i).GetIt = true;
  RefreshGrid();
}

void TfrmDownloader::btnNoneClick() {
  for (int i = 0; i < FCatalogue->Count(); ++i)
    FCatalogue->File(i).GetIt = false;
  RefreshGrid();
}

// Sorts the catalogue itself, which keeps row r and entry r - 1 together after the refresh. It is
// refused during a run because the worker holds a reference to an entry. The other two sort
// buttons follow the same rule.
void TfrmDownloader::btnSortSizeClick() {
  if (FRunning) return;
  FCatalogue->SortBySize();
  RefreshGrid();
}

void TfrmDownloader::btnSortNameClick() {
  if (FRunning) return;
  FCatalogue->SortByName();
  RefreshGrid();
}

void TfrmDownloader::btnSortStatClick() {
  if (FRunning) return;
  FCatalogue->SortByStat();
  RefreshGrid();
}

// The string goes in holding the present folder and comes back holding the chosen one; when the
// dialog is cancelled, the field keeps its text.
void TfrmDownloader::btnBrowseClick() {
  std::string folder = edtTempPath->text().toStdString();
  if (legacy::SelectFolder("Choose the temporary folder", folder)) edtTempPath->setText(Q(folder));
}

void TfrmDownloader::btnBlastDBDirClick() {
  std::string folder = edtBlastInstDir->text().toStdString();
  if (legacy::SelectFolder("Choose the DB folder", folder)) edtBlastInstDir->setText(Q(folder));
}

void TfrmDownloader::chkAutoRunClick() {
  foundation::TAppData::RunSelfAtWinStartUp(chkAutoRun->isChecked());
}

// The server's page is opened whatever the connection test says, so the user can see in the
// browser whether NCBI answers.
void TfrmDownloader::bntFirewallClick() {
  if (legacy::TestInternetConnection()) legacy::ShowInfo("The program can connect to Internet.");
  legacy::ShowInfo("Press OK open NCBI FTP web site to see if it is online...");
  btnViewFtpClick();
}

void TfrmDownloader::btnViewFtpClick() {
  // The parts are joined without separators, so kBlastDbFolder has to begin with a slash, and end
  // with one for the README address below.
  foundation::OpenUrl("https://" + download::FtpHostOf(edtNcbiFtp->text().toStdString()) +
                      kBlastDbFolder);
  MaybeOpenMakerPage(25, 1);
}

void TfrmDownloader::btnViewReadmeClick() {
  foundation::OpenUrl("https://" + download::FtpHostOf(edtNcbiFtp->text().toStdString()) +
                      kBlastDbFolder + "README");
  MaybeOpenMakerPage(25, 1);
}

// The addresses come from the ini file, where SaveSettings first writes them empty. An empty or
// missing entry opens nothing.
void TfrmDownloader::OpenMakerPage(const std::string& Key) {
  const std::string page = legacy::TQuarnIniFile(this, false).ReadString(kWebSection, Key, "");
  if (!page.empty()) foundation::OpenUrl(page);
}

// Opens a page by chance: bounded(Range) yields 0 to Range - 1, so one particular Hit comes up
// once in Range calls on average. Hit also picks the page. (30, 3) gives the product page about
// once in 30 downloads, (25, 1) the maker's site once in 25. Hit must lie below Range, or nothing
// is ever opened.
void TfrmDownloader::MaybeOpenMakerPage(int Range, int Hit) {
  // Only for users who asked for the maker's pages.
  if (!chkMakerPages->isChecked()) return;
  if (static_cast<int>(QRandomGenerator::global()->bounded(Range)) == Hit)
    OpenMakerPage(Hit == 3 ? "Product page" : "Maker site");
}

void TfrmDownloader::lblTopClick() {
  SaveResumeFile();
  platform::UI().Beep(880, 120);
  SetStatus("Data saved.");
}

void TfrmDownloader::lblInfoClick() { pnlInfo->hide(); }

// Connects on the worker thread, as the server may take many seconds to answer. The empty Done
// leaves nothing to restore, since no button or cursor was changed; FRunning alone holds off
// further clicks.
void TfrmDownloader::btnConnect2FTPClick() {
  if (FRunning) return;
  ApplyFtpAddress();
  RunInBackground([this] { ConnectToNcbiFtp(FFtp, kBlastDbFolder, FEngineLog); }, {});
}

// Disconnects on the window's thread, which is possible only because no worker is using the
// connection while FRunning is false.
void TfrmDownloader::btnDisconnectClick() {
  if (FRunning || !FFtp.Connected()) return;
  FFtp.Disconnect();
  Log->AddHint("Disconnected");
  SetStatus("");
}

void TfrmDownloader::btnCrashMeClick() { throw std::runtime_error("Crash test."); }

// Prepares the display for one volume, so it runs several times for a database split into volumes.
// The value -1 means that no count has arrived yet.
void TfrmDownloader::FTPWorkBegin() {
  ProgressBar->setValue(0);
  lblProgress->clear();
  lblProgress->show();
  ProgressBar->show();
  // A continued volume starts counting where its file ends.
  LastWorkCount = -1;
  LastTicks = std::chrono::steady_clock::now();
}

// Shows the progress of the current volume. The label and bar follow every call, the title with
// speed and remaining time only about every 0.7 seconds. Count includes what an earlier run had
// fetched: 500 of 2,000 bytes shows 25%.
void TfrmDownloader::FTPWork(int64_t Count) {
  if (!FDownloading || !FCatalogue) return;
  const int64_t size = FCatalogue->CurrentPieceSize();
  // An unknown or zero size gives 0% instead of a division by zero.
  const int64_t percent =
      size < 1 ? 0 : legacy::round51(static_cast<double>(Count) / static_cast<double>(size) * 100);
  lblProgress->setText(Q("Current volume progress: " + std::to_string(percent) + "%"));
  // The count can pass the expected size, and the bar must stay within its range of 0 to 100.
  ProgressBar->setValue(static_cast<int>(std::clamp<int64_t>(percent, 0, 100)));
  // The first count becomes the base for the speed. Measured from zero, a volume continued at 3 GB
  // would seem to have received 3 GB within the first second.
  if (LastWorkCount < 0) LastWorkCount = Count;
  const auto now = std::chrono::steady_clock::now();
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - LastTicks).count();
  if (elapsed < 701) return;
  // Speed covers the time since the last title update, not the whole run. 7,000,000 new bytes in
  // 1,000 ms give 7,000,000 bytes a second, and with 700,000,000 bytes left the ETA is 100
  // seconds.
  const int64_t speed = legacy::round51(static_cast<double>(Count - LastWorkCount) * 1000.0 /
                                        static_cast<double>(elapsed));
  // A stalled transfer has speed 0; the largest integer then stands for "unknown" and also avoids
  // dividing by zero.
  const int64_t remaining =
      speed < 1 ? INT64_MAX
                : legacy::round51(static_cast<double>(size - Count) / static_cast<double>(speed));
  std::string volume;
  {
    // The lock is held only while the name is copied, as the worker may move to the next volume
    // meanwhile. Both pointers may be null between volumes.
    auto lock = FCatalogue->Lock();
    if (FCatalogue->CurDBFile && FCatalogue->CurDBFile->CurVolume)
      volume = FCatalogue->CurDBFile->CurVolume->Name;
  }
  SetStatus("Downloading " + volume + " (at " + legacy::FormatBytes(0, speed) + "/sec) " +
            std::to_string(percent) + "% - ETA: " +
            (remaining == INT64_MAX ? std::string("unknown") : legacy::FormatDuration(remaining)));
  LastWorkCount = Count;
  LastTicks = now;
}

void TfrmDownloader::FTPWorkEnd() {
  ProgressBar->setValue(100);
  ProgressBar->hide();
  lblProgress->setText("DB download complete.");
  RefreshGrid();
}

// Reports one finished database while the run may still go on with the next. The balloon appears
// only when the tray icon is visible, that is, when the window may be out of sight.
void TfrmDownloader::DBComplete(const std::string& Name) {
  RefreshGrid();
  const std::string text = "Database download complete - " + Name;
  Log->AddInfo(text);
  SetStatus(text);
  TrayIcon->setToolTip(Q(text));
  if (TrayIcon->isVisible()) TrayIcon->showMessage(kKelvaneName, Q(text));
  platform::UI().Beep(880, 120);
  // Saved after each database and not just at the end of the run, so a later crash does not lose
  // the record of this one.
  SaveResumeFile();
}

} // namespace blasttools
