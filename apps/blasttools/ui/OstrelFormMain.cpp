/*
 * Drives the BLAST+ installer from a window: a check finds the archive, and a second button
 * downloads it, asks, and unpacks it. Both handlers run on the window's thread and follow the same
 * path: refuse if busy, lock the buttons, prepare the FTP client, call FInstaller, then unlock and
 * show an error caught on the way. FStop is the shared signal to end work; the FTP client and the
 * installer poll it through callbacks. FInstaller.FtpFile links the two steps, since the install
 * button is enabled only while it is not empty.
 */
#include "apps/blasttools/ui/OstrelFormMain.h"

#include "apps/blasttools/ui/AboutPage.h"

#include "apps/blasttools/NcbiFtp.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ui/QuarnIniFile.h"
#include "foundation-legacy/ui/RichLog.h"
#include "foundation/ccAppData.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace blasttools::ostrel {
namespace {

// Ends in a colon because BuildAboutPage appends kAptAdvice to it.
constexpr const char* kAboutText =
    "Ostrel installs the newest edition of NCBI's BLAST+ programs for you.\n\n"
    "\"Check for latest version\" looks in NCBI's folder of the newest BLAST+ release for the "
    "archive built for this computer. \"Download & install Blast\" fetches it together with the "
    "checksum NCBI publishes beside it, refuses a copy whose checksum differs, asks you, and "
    "unpacks the programs into your own data folder; nothing needs administrator rights.\n\n"
    "The installation is recorded where the BLAST tools of this suite (the pipeline, the "
    "database downloader and the database builder) look for BLAST+ first. Ostrel never starts "
    "any program it downloaded.\n\n"
    "On Debian and Ubuntu the system's own BLAST+ package is another way: ";

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// FInstaller is given FFtp and FEngineLog, so the class must go on declaring those two before it:
// members are constructed in the order of declaration.
TfrmMain::TfrmMain(QWidget* parent) : QMainWindow(parent), FInstaller(FFtp, FEngineLog) {
  setObjectName("frmMain");
  setWindowTitle(kProgramName);
  setMinimumSize(600, 350);
  pgCtrl = new QTabWidget(this);
  pgCtrl->setObjectName("pgCtrl");
  tabMain = BuildMainPage();
  tabSettings = BuildSettingsPage();
  tabAbout = BuildAboutPage();
  pgCtrl->addTab(tabMain, "Main");
  pgCtrl->addTab(tabSettings, "Settings");
  pgCtrl->addTab(tabAbout, "About");
  setCentralWidget(pgCtrl);
  resize(760, 480);

  FEngineLog.RichLog = Log;
  FFtp.TotalTimeoutSec = 0;
  FFtp.AbortCheck = [this] { return FStop; };
  FFtp.OnWork = [this](int64_t bytes) {
    // The bar counts thousandths: 50,000,000 of 200,000,000 bytes gives 250, shown as 25%. A size
    // of 0 leaves the bar alone and avoids a division by zero.
    if (FInstaller.FtpFileSize > 0)
      ProgressBar->setValue(static_cast<int>(bytes * 1000 / FInstaller.FtpFileSize));
  };
  FInstaller.TempFolder = platform::WithTrailingDelimiter(platform::TempFolder()).string();
  FInstaller.InstallRoot = DefaultInstallRoot();
  // Processing messages here lets a click on Stop arrive during the installer's work; without it
  // FStop could not change between two checks.
  FInstaller.StopCheck = [this] {
    platform::UI().ProcessMessages();
    return FStop;
  };
}

// Detaches the log widget first, so nothing logged while the members are torn down reaches it.
TfrmMain::~TfrmMain() { FEngineLog.RichLog = nullptr; }

QWidget* TfrmMain::BuildMainPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabMain");
  auto* layout = new QVBoxLayout(page);
  auto* buttons = new QHBoxLayout;
  btnCheckVers = new QPushButton("Check for latest version", page);
  btnCheckVers->setObjectName("btnCheckVers");
  // The doubled ampersand shows as one; a single one would mark a shortcut key.
  btnInstall = new QPushButton("Download && install Blast", page);
  btnInstall->setObjectName("btnInstall");
  // Stays disabled until a check has found an archive.
  btnInstall->setEnabled(false);
  btnStop = new QPushButton("Stop", page);
  btnStop->setObjectName("btnStop");
  btnStop->setEnabled(false);
  buttons->addWidget(btnCheckVers);
  buttons->addWidget(btnInstall);
  buttons->addWidget(btnStop);
  buttons->addStretch(1);
  layout->addLayout(buttons);
  ProgressBar = new QProgressBar(page);
  ProgressBar->setObjectName("ProgressBar");
  ProgressBar->setRange(0, 1000);
  ProgressBar->setFormat("%p%");
  ProgressBar->setVisible(false);
  layout->addWidget(ProgressBar);
  Log = new legacy::TRichLog(page);
  Log->setObjectName("Log");
  layout->addWidget(Log, 1);
  connect(btnCheckVers, &QPushButton::clicked, this, [this] { btnCheckVersClick(); });
  connect(btnInstall, &QPushButton::clicked, this, [this] { btnInstallClick(); });
  connect(btnStop, &QPushButton::clicked, this, [this] { btnStopClick(); });
  return page;
}

QWidget* TfrmMain::BuildSettingsPage() {
  auto* page = new QWidget(this);
  page->setObjectName("tabSettings");
  auto* layout = new QVBoxLayout(page);
  auto* form = new QFormLayout;
  edtNcbiFtp = new QLineEdit(kDefaultNcbiFtpAddress, page);
  edtNcbiFtp->setObjectName("edtNcbiFtp");
  form->addRow("NCBI FTP address", edtNcbiFtp);
  edtInstallFolder = new QLineEdit(page);
  edtInstallFolder->setObjectName("edtInstallFolder");
  edtInstallFolder->setReadOnly(true);
  form->addRow("Installation folder", edtInstallFolder);
  layout->addLayout(form);
  lblAdvice = new QLabel(Q("On Debian and Ubuntu the system's own package can be installed "
                           "instead, from a terminal: " +
                           std::string(kAptAdvice)),
                         page);
  lblAdvice->setObjectName("lblAdvice");
  lblAdvice->setWordWrap(true);
  lblAdvice->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(lblAdvice);
  layout->addStretch(1);
  return page;
}

QWidget* TfrmMain::BuildAboutPage() {
  // The qualified name is needed: inside the class, the member of the same name hides the free
  // function.
  const TAboutPage about =
      blasttools::BuildAboutPage(this, kProgramName, Q(std::string(kAboutText) + kAptAdvice));
  lblTitle = about.lblTitle;
  lblVers = about.lblVers;
  txtAbout = about.txtAbout;
  return about.Page;
}

void TfrmMain::InitializeApp() {
  lblTitle->setText(kProgramName);
  LoadSettings();
  edtInstallFolder->setText(Q(FInstaller.InstallRoot));
  Log->Clear();
  FInstaller.ReportBlastInstall();
}

void TfrmMain::LoadSettings() {
  legacy::TQuarnIniFile ini(this, true);
  ini.ReadFormPos(this);
  ini.ReadControl(edtNcbiFtp);
  // A stored address that is empty or only blanks falls back to the default, so the field never
  // starts empty.
  if (edtNcbiFtp->text().trimmed().isEmpty()) edtNcbiFtp->setText(kDefaultNcbiFtpAddress);
}

void TfrmMain::SaveSettings() {
  legacy::TQuarnIniFile ini(this, true);
  ini.WriteFormPos(this);
  ini.WriteControl(edtNcbiFtp);
}

// Called at the start of each run. It clears the stop left by an earlier one, which would
// otherwise end the new run at its first check, and drops an open connection so that an edited
// address takes effect.
void TfrmMain::PrepareFtp() {
  FStop = false;
  if (FFtp.Connected()) FFtp.Disconnect();
  FFtp.Host = download::FtpHostOf(edtNcbiFtp->text().trimmed().toStdString());
}

// Leaves btnInstall alone, because its state depends on FtpFile as well; the handlers set it
// themselves.
void TfrmMain::SetWorking(bool Working) {
  FBusy = Working;
  platform::UI().SetBusyCursor(Working);
  btnCheckVers->setEnabled(!Working);
  btnStop->setEnabled(Working);
  if (!Working) setWindowTitle(kProgramName);
}

void TfrmMain::btnCheckVersClick() {
  // Messages are processed during the work, so a handler can be entered again before the first
  // call has returned.
  if (FBusy) return;
  Log->Clear();
  FInstaller.ReportBlastInstall();
  setWindowTitle("Please wait...");
  btnInstall->setEnabled(false);
  SetWorking(true);
  PrepareFtp();
  std::string error;
  bool connected = false;
  try {
    connected = FInstaller.CheckForLatestVersion();
  } catch (const std::exception& e) {
    error = e.what();
  }
  // Reached after an exception too, so the window is unlocked before any error box opens. A check
  // that returns false without throwing shows no box here.
  SetWorking(false);
  if (!error.empty())
    legacy::ShowError(error);
  else if (connected && FInstaller.FtpFile.empty())
    legacy::ShowError(
        "Cannot detect the latest Blast version. Please download it and install it manually.");
  btnInstall->setEnabled(!FInstaller.FtpFile.empty());
}

void TfrmMain::btnInstallClick() {
  if (FBusy) return;
  setWindowTitle("Please wait. This may take a few minutes...");
  btnInstall->setEnabled(false);
  SetWorking(true);
  setWindowTitle("Please wait. This may take a few minutes...");
  PrepareFtp();
  ProgressBar->setValue(0);
  ProgressBar->setVisible(true);
  std::string error;
  try {
    if (FInstaller.DownloadInstaller()) {
      ProgressBar->setValue(1000);
      const std::string question = "Install " + FInstaller.FtpFile + " into " +
                                   FInstaller.InstallRoot +
                                   "?\n\nThe programs are unpacked "
                                   "there and recorded for the BLAST tools of this suite.";
      // The busy cursor is lifted while the user has to answer, then put back for the unpacking.
      platform::UI().SetBusyCursor(false);
      const int answer = platform::UI().MessageBox(question, platform::ApplicationTitle(),
                                                   platform::MB_YESNO | platform::MB_ICONQUESTION);
      platform::UI().SetBusyCursor(true);
      // FStop is read again because it may have been set while the question was open; even a Yes
      // then unpacks nothing.
      if (answer == platform::IDYES && !FStop) {
        if (!FInstaller.UnpackAndRegister().empty()) {
          FEngineLog.AddMsg("");
          FInstaller.ReportBlastInstall();
        }
      } else {
        FEngineLog.AddWarn("Not installed. The download stays in " +
                           FInstaller.InstallerTempPath());
      }
    } else if (FStop) {
      FEngineLog.AddWarn("Stopped by the user.");
    }
  } catch (const std::exception& e) {
    error = e.what();
  }
  ProgressBar->setVisible(false);
  SetWorking(false);
  // The archive's name outlives a refusal or a stop, so as long as FtpFile is set the user can try
  // again without a new check.
  btnInstall->setEnabled(!FInstaller.FtpFile.empty());
  if (!error.empty()) legacy::ShowError(error);
}

void TfrmMain::btnStopClick() {
  // The flag is set before the abort, so code that resumes after the broken transfer already sees
  // the stop.
  FStop = true;
  FFtp.Abort();
}

void TfrmMain::closeEvent(QCloseEvent* event) {
  // Work under way ends at its next check; the settings are saved once.
  btnStopClick();
  if (!FSaved) {
    FSaved = true;
    SaveSettings();
  }
  // Closing only hides the window. RunOstrel destroys it after the message loop has ended, so a
  // handler still at work can return into a living object.
  event->accept();
}

} // namespace blasttools::ostrel
