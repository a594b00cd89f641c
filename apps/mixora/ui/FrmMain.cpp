/*
 * Checks the installation at startup and runs the main window, from which the user picks a project
 * folder, imports sequences and opens the three tools. FormCreate must follow the constructor: it
 * restores the settings and passes the folder to SetProjectFolder, which sets FProjectFolder, the
 * state the imports and tools depend on. Imports and tools first go through CheckProjectReady; a
 * tool then blocks its click handler until its window closes, and AfterTool refreshes the buttons.
 * Settings are written through SaveSettings, where FSaved keeps the destructor from repeating what
 * closeEvent has already stored.
 */
#include "apps/mixora/ui/FrmMain.h"

#include "apps/mixora/MixoraProject.h"
#include "apps/mixora/ui/Controls.h"
#include "apps/mixora/ui/FrmGTE.h"
#include "apps/mixora/ui/FrmHPC.h"
#include "apps/mixora/ui/FrmHpcMan.h"
#include "apps/mixora/ui/FrmPPD.h"
#include "apps/mixora/ui/FrmSettings.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/ui/SelectDirDlg.h"
#include "platform/IniFile.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDialog>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

#include <filesystem>

namespace mixora {

namespace fs = std::filesystem;

// Stays false until StartupChecks has run, so that call has to come before code that reads the
// flag, such as TfrmHpcMan::AddSet.
bool IsDeveloperRun = false;

// Reports problems and returns false, but does not end the program; that is left to the caller.
// Both checks run even if the first fails, so the user sees both messages at once.
bool StartupChecks() {
  const std::string program = oldlib::TrailPathDelimiter(oldlib::GetAppFolder());
  // The mere presence of an entry with this name beside the program switches developer mode on;
  // its content is not read. AfterTool tests for the same entry.
  IsDeveloperRun = fs::exists(program + "DideDoze");
  bool ok = true;
  // The settings and projects live in the user's data folder, so that is the folder that must
  // be writable.
  const std::string data = MixoraDataFolder();
  if (!oldlib::CanWriteToFolder(data)) {
    oldlib::ShowMsg("The application does not have \"write\" access to '" + data +
                    "'.\r\n\r\nThe application will exit now.");
    ok = false;
  }
  if (!oldlib::FolderExists(oldlib::GetAppSystemFolder())) {
    oldlib::ShowMsg("The application was not installed correctly. Please make sure you extracted "
                    "ALL files from ZIP before running the program.");
    ok = false;
  }
  return ok;
}

namespace {} // namespace

// Builds and connects the widgets without reading settings or choosing a project; FormCreate does
// that.
TfrmMain::TfrmMain(QWidget* Parent) : QMainWindow(Parent) {
  setObjectName("frmMain");
  setWindowTitle("Mixora - Polynucleotide Probe Design");
  auto* central = new QWidget(this);
  auto* layout = new QVBoxLayout(central);
  imgLogo = new QLabel(central);
  imgLogo->setObjectName("imgLogo");
  imgLogo->setAlignment(Qt::AlignCenter);
  layout->addWidget(imgLogo);

  auto* project = new QGroupBox("Project", central);
  auto* p = new QGridLayout(project);
  lblCurProj = new QLabel("Current project: none", project);
  lblCurProj->setObjectName("lblCurProj");
  lblCurProj->setWordWrap(true);
  lblCurProj->setTextInteractionFlags(Qt::TextSelectableByMouse);
  btnDefineProj = NamedButton(project, "btnDefineProj", "Define new project");
  btnLoadProj = NamedButton(project, "btnLoadProj", "Load existing project");
  btnExploreCur =
      NamedButton(project, "btnExploreCur", "Explore this folder", "Navigate to project's folder");
  p->addWidget(lblCurProj, 0, 0, 1, 3);
  p->addWidget(btnDefineProj, 1, 0);
  p->addWidget(btnLoadProj, 1, 1);
  p->addWidget(btnExploreCur, 1, 2);
  layout->addWidget(project);

  auto* inputs = new QGroupBox("1. Import your sequences into the project", central);
  auto* i = new QGridLayout(inputs);
  btnImportGBK = NamedButton(inputs, "btnImportGBK", "Import GB");
  btnImpTarg = NamedButton(inputs, "btnImpTarg", "Import targets");
  btnImpProb = NamedButton(inputs, "btnImpProb", "Import probes");
  i->addWidget(btnImportGBK, 0, 0);
  i->addWidget(btnImpTarg, 0, 1);
  i->addWidget(btnImpProb, 0, 2);
  layout->addWidget(inputs);

  auto* tools = new QGroupBox("2. Tools", central);
  auto* t = new QGridLayout(tools);
  btnGTE = NamedButton(tools, "btnGTE", "Start GTE", "GenBank Taxonomy Extractor");
  btnPPD = NamedButton(tools, "btnPPD", "Start PPD", "Polynucleotide Probe Design");
  btnHPC = NamedButton(tools, "btnHPC", "Start HPC", "Hybridization parameters calculator");
  t->addWidget(btnGTE, 0, 0);
  t->addWidget(btnPPD, 0, 1);
  t->addWidget(btnHPC, 0, 2);
  layout->addWidget(tools);

  auto* bottom = new QHBoxLayout;
  chkSkins = NamedCheck(central, "chkSkins", "Use skins");
  chkSkins->setToolTip("May require program restart");
  btnAbout = NamedButton(central, "btnAbout", "About");
  bottom->addWidget(chkSkins);
  bottom->addStretch();
  bottom->addWidget(btnAbout);
  layout->addLayout(bottom);
  layout->addStretch();
  setCentralWidget(central);
  statusBar()->setObjectName("StatusBar");

  connect(btnDefineProj, &QPushButton::clicked, this, &TfrmMain::btnDefineProjClick);
  connect(btnLoadProj, &QPushButton::clicked, this, &TfrmMain::btnLoadProjClick);
  connect(btnExploreCur, &QPushButton::clicked, this,
          [this] { oldlib::ShellExplore(GetProjectFolder()); });
  connect(btnImportGBK, &QPushButton::clicked, this, &TfrmMain::btnImportGBKClick);
  connect(btnImpTarg, &QPushButton::clicked, this, &TfrmMain::btnImpTargClick);
  connect(btnImpProb, &QPushButton::clicked, this, &TfrmMain::btnImpProbClick);
  connect(btnGTE, &QPushButton::clicked, this, &TfrmMain::btnGTEClick);
  connect(btnPPD, &QPushButton::clicked, this, &TfrmMain::btnPPDClick);
  connect(btnHPC, &QPushButton::clicked, this, &TfrmMain::btnHPCClick);
  connect(btnAbout, &QPushButton::clicked, this, &TfrmMain::btnAboutClick);
  // Connected to clicked, which setChecked does not emit, so restoring the box in FormCreate has
  // to apply the skin with a call of its own.
  connect(chkSkins, &QCheckBox::clicked, this, &TfrmMain::chkSkinsClick);
}

// After a normal close FSaved is already true and this does nothing. It matters when the window is
// destroyed without a closeEvent or when the earlier save failed.
TfrmMain::~TfrmMain() { SaveSettings(); }

// Restores position, project and skin, and has to run before OfferShortcut, which relies on
// FFirstRun.
void TfrmMain::FormCreate() {
  const std::string iniFile = MixoraIniFile();
  // Tested before anything is saved, because SaveSettings below creates the file and would hide
  // that this is the first run.
  FFirstRun = !fs::exists(iniFile);
  std::string folder;
  {
    // The inner block ends the life of this reader before SaveSettings opens the same settings
    // file.
    platform::IniFile ini(iniFile);
    move(ini.ReadInteger("MainForm", "left", 230), ini.ReadInteger("MainForm", "top", 70));
    folder = ini.ReadString("Global", "CurrentProject", DemoProjectFolderName());
    chkSkins->setChecked(ini.ReadBool("Global", "chkSkins", true));
  }
  chkSkinsClick();
  // Falls back to the demo project when the stored folder has been moved or deleted. On a first
  // run no earlier project exists, so the switch happens without a message.
  if (!oldlib::FolderExists(folder)) {
    folder = GetDemoProjectFolder();
    if (!FFirstRun)
      oldlib::ShowInfo("Previous project folder cannot be found. The current project was forced "
                       "to " +
                       folder + "\r\nYou can choose a different folder if you want.");
  }
  SetProjectFolder(folder);
  const std::string system = oldlib::GetAppSystemFolder();
  if (fs::exists(system + "sigla.png"))
    imgLogo->setPixmap(QPixmap(QString::fromStdString(system + "sigla.png")));
  else
    imgLogo->setText("<b style='font-size:16px'>Mixora</b><br>Polynucleotide probe design");
  // Done after the logo is set, as its size affects the layout. A fitted width of 430 becomes 520,
  // while 640 stays 640.
  adjustSize();
  resize(std::max(width(), 520), height());
  if (FFirstRun) {
    // The settings file marks that the shortcut question has been asked.
    SaveSettings();
    // A successful save sets FSaved, which would make the destructor skip saving the position and
    // folder reached by the end of the session. FFirstRun stays true, so OfferShortcut still asks
    // in this session.
    FSaved = false;
  }
  UpdateButtons();
}

// Does nothing once a settings file existed at startup. The second button, No, is the default, so
// pressing Enter creates no shortcut.
void TfrmMain::OfferShortcut() {
  if (!FFirstRun) return;
  if (platform::UI().MessageBox("Create a shortcut to Mixora on your desktop?",
                                platform::ApplicationTitle(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION |
                                    platform::MB_DEFBUTTON2) == platform::IDYES)
    oldlib::CreateShortcutToSelf("Mixora", true);
}

// Empty means that no project is set; otherwise the path ends with a delimiter and names can be
// appended directly. A non-empty result does not prove that the folder exists, so
// CheckProjectReady and UpdateButtons test that themselves.
std::string TfrmMain::GetProjectFolder() const {
  if (FProjectFolder.empty()) return "";
  if (!oldlib::FolderExists(FProjectFolder)) GetDemoProjectFolder();
  return oldlib::TrailPathDelimiter(FProjectFolder);
}

bool TfrmMain::CheckProjectFolder(const std::string& Folder) const {
  if (oldlib::FolderExistsMsg(Folder)) return true;
  oldlib::ShowError("Please define folder where to store your current project");
  return false;
}

// The single place that changes FProjectFolder, keeping the label and the subfolders in step with
// it. A bad folder does not leave the previous project active: the field is cleared, and commands
// that call CheckProjectReady will ask for a new one.
void TfrmMain::SetProjectFolder(const std::string& Folder) {
  if (!Folder.empty() && oldlib::FolderExists(Folder)) {
    FProjectFolder = oldlib::TrailPathDelimiter(Folder);
    lblCurProj->setText(QString::fromStdString("Current project: " + FProjectFolder));
    FDialogFolder = FProjectFolder;
    CreateProjectSubfolders(FProjectFolder);
  } else {
    FProjectFolder.clear();
    oldlib::ShowError("Invalid project folder:\r\n" + Folder);
    lblCurProj->setText("Current project: none");
  }
}

// PickFolder, when set, stands in for the dialog. Either way folder goes in as the starting point
// and comes back as the choice. True means that the choice was confirmed; SetProjectFolder may
// still refuse the folder and clear the project.
bool TfrmMain::ChooseProjectFolder(const std::string& Caption) {
  std::string folder = GetProjectFolder();
  const bool ok =
      PickFolder ? PickFolder(Caption, folder) : oldlib::SelectFolder(Caption, folder, 1, this);
  if (ok) SetProjectFolder(folder);
  return ok;
}

// Returns the state found on entry. If the folder was missing, the user is asked for one, yet the
// result stays false, so the calling command stops and has to be clicked again.
bool TfrmMain::CheckProjectReady() {
  const std::string folder = GetProjectFolder();
  const bool ready = !folder.empty() && oldlib::FolderExists(folder);
  if (!ready) {
    oldlib::ShowError(
        "Current project folder is not defined! Please define a folder to hold your project, now.");
    btnDefineProjClick();
  }
  UpdateButtons();
  return ready;
}

// Disables target import, probe import and PPD while there is no usable folder. GenBank import,
// GTE and HPC stay clickable and ask for a folder through CheckProjectReady.
void TfrmMain::UpdateButtons() {
  const std::string folder = GetProjectFolder();
  const bool ok = !folder.empty() && oldlib::FolderExists(folder);
  btnImpTarg->setEnabled(ok);
  btnImpProb->setEnabled(ok);
  btnPPD->setEnabled(ok);
}

void TfrmMain::btnDefineProjClick() {
  if (ChooseProjectFolder("Choose a folder for your new project"))
    statusBar()->showMessage("New project folder created");
  if (!IsDeveloperRun && !FProjectFolder.empty() && !EarlierResultFile(FProjectFolder).empty())
    oldlib::ShowWarning(
        "FYI CRLF The current project folder already contains files from a previous project.");
  UpdateButtons();
}

void TfrmMain::btnLoadProjClick() {
  if (ChooseProjectFolder("Load an existing project")) statusBar()->showMessage("Project loaded");
  UpdateButtons();
}

// Shared path of the three import buttons: choose files, then copy them to Subfolder of the
// project through ImportFiles, which uses the ask callback for files that already exist.
// StatusEachFile decides whether the count is shown through a callback during the import or once
// at the end.
void TfrmMain::Import(const char* Subfolder, const QString& Filter, const QString& StartFolder,
                      bool StatusEachFile, const char* Noun) {
  if (!CheckProjectReady()) return;
  // Repeated here because a subfolder may have been deleted since the project was opened.
  CreateProjectSubfolders(FProjectFolder);
  const QStringList files = PickFiles
                                ? PickFiles(Filter, StartFolder)
                                : QFileDialog::getOpenFileNames(this, "Open", StartFolder, Filter);
  // Remembers the folder of the first chosen file: /data/run1/a.gbk gives /data/run1/. The next
  // GenBank import starts there, while a cancelled dialog leaves the folder unchanged.
  if (!files.isEmpty())
    FDialogFolder = fs::path(files.front().toStdString()).parent_path().string() + "/";
  std::vector<std::string> list;
  for (const QString& f : files)
    list.push_back(f.toStdString());
  const std::string dest = FProjectFolder + Subfolder;
  // With a count of 3 and the noun "files were" the bar reads "3 files were successfully copied
  // to" and the destination, so Noun has to include its verb.
  auto status = [this, dest, Noun](int Count) {
    statusBar()->showMessage(QString::fromStdString(std::to_string(Count) + " " + Noun +
                                                    " successfully copied to " + dest));
  };
  auto ask = [](const std::string& Dest) {
    const auto answer = QMessageBox::question(
        nullptr, QString::fromStdString(platform::ApplicationTitle()),
        QString::fromStdString("File " + Dest + " already exists. Owerwrite?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::NoToAll | QMessageBox::YesToAll,
        QMessageBox::No);
    switch (answer) {
    case QMessageBox::Yes:
      return TOverwriteAnswer::Yes;
    case QMessageBox::YesToAll:
      return TOverwriteAnswer::YesToAll;
    case QMessageBox::NoToAll:
      return TOverwriteAnswer::NoToAll;
    // Any reply other than the three above counts as No, which is also the default button.
    default:
      return TOverwriteAnswer::No;
    }
  };
  const int copied =
      ImportFiles(list, dest, ask, StatusEachFile ? std::function<void(int)>(status) : nullptr);
  if (!StatusEachFile) status(copied);
}

void TfrmMain::btnImportGBKClick() {
  Import("GBK Samples", "GBK samples (*.gb*)", QString::fromStdString(FDialogFolder), false,
         "files were");
}

void TfrmMain::btnImpTargClick() {
  Import("Targets", "FASTA files (*.fasta *.fts *.fst *.fa *.fas *.fna *.fsa *.fsta *.gb*)",
         QString::fromStdString(FProjectFolder + "Converted Fasta"), true, "files were");
}

void TfrmMain::btnImpProbClick() {
  Import("Probes", "FASTA files (*.fasta *.fts *.fst *.fa *.fas *.fna *.fsa *.fsta *.gb*)",
         QString::fromStdString(FProjectFolder + "Converted Fasta"), true, "file(s) were");
}

// Runs after a tool window has gone. The folder may have been changed or removed meanwhile, so the
// buttons are checked again. With the developer marker present the main window closes too, ending
// the session after one tool.
void TfrmMain::AfterTool() {
  UpdateButtons();
  if (fs::exists(oldlib::TrailPathDelimiter(oldlib::GetAppFolder()) + "DideDoze")) close();
}

void TfrmMain::btnGTEClick() {
  if (!CheckProjectReady()) return;
  TfrmGTE gte(GetProjectFolder(), MixoraIniFile(), this);
  gte.exec();
  AfterTool();
}

void TfrmMain::btnPPDClick() {
  if (!CheckProjectReady()) return;
  {
    // Declared before ppd, which receives it, so that it is destroyed after ppd.
    TfrmSettings settings(this);
    TfrmPPD ppd(MixoraIniFile(), settings, this);
    ppd.Initialize();
    // If loading fails no window is shown, but AfterTool still runs.
    if (ppd.LoadProjectFiles(GetProjectFolder())) {
      // Modality has to be set before show() to take effect. The local event loop then holds this
      // function until Closed arrives; without it ppd, a local object, would be destroyed straight
      // after being shown.
      ppd.setWindowModality(Qt::ApplicationModal);
      QEventLoop loop;
      connect(&ppd, &TfrmPPD::Closed, &loop, &QEventLoop::quit);
      ppd.show();
      loop.exec();
    }
  }
  AfterTool();
}

void TfrmMain::btnHPCClick() {
  if (!CheckProjectReady()) return;
  {
    // TfrmHPC keeps a reference to the manager, so the manager is declared first and outlives it.
    // The block destroys both before AfterTool, which may close the main window, and the manager
    // saves its settings at that point.
    TfrmHpcMan manager(GetProjectFolder(), MixoraIniFile());
    manager.LoadSettings();
    TfrmHPC hpc(GetProjectFolder(), MixoraIniFile(), manager);
    hpc.Prepare();
    hpc.exec();
  }
  AfterTool();
}

void TfrmMain::btnAboutClick() {
  QDialog about(this);
  about.setObjectName("AboutBox");
  about.setWindowTitle("About");
  auto* layout = new QVBoxLayout(&about);
  auto* name = new QLabel("<b>Mixora</b> - polynucleotide probe design", &about);
  auto* lblVersion =
      new QLabel(QString::fromStdString("Version " + oldlib::GetAppVersion()), &about);
  lblVersion->setObjectName("lblVersion");
  auto* credits = new QLabel("Designs probe mixes that together hit a set of targets.", &about);
  auto* ok = new QPushButton("OK", &about);
  connect(ok, &QPushButton::clicked, &about, &QDialog::accept);
  layout->addWidget(name);
  layout->addWidget(lblVersion);
  layout->addWidget(credits);
  layout->addWidget(ok, 0, Qt::AlignRight);
  about.exec();
}

// Applies to the whole application, tool windows included. The file is opened only if the box is
// checked; when it is missing or unreadable the empty style sheet restores the standard look.
void TfrmMain::chkSkinsClick() {
  const std::string skin = oldlib::GetAppSystemFolder() + "Skin.qss";
  QFile file(QString::fromStdString(skin));
  if (chkSkins->isChecked() && file.open(QIODevice::ReadOnly))
    qApp->setStyleSheet(QString::fromUtf8(file.readAll()));
  else
    qApp->setStyleSheet({});
}

void TfrmMain::SaveSettings() {
  if (FSaved) return;
  platform::IniFile ini(MixoraIniFile());
  ini.WriteInteger("MainForm", "left", x());
  ini.WriteInteger("MainForm", "top", y());
  ini.WriteString("Global", "CurrentProject", GetProjectFolder());
  ini.WriteBool("Global", "chkSkins", chkSkins->isChecked());
  // A failed write leaves FSaved false, so a later call, such as the one in the destructor, tries
  // again.
  FSaved = ini.Save();
}

void TfrmMain::closeEvent(QCloseEvent* Event) {
  // Forces a write even if an earlier save succeeded, since the position or project may have
  // changed since then.
  FSaved = false;
  SaveSettings();
  QMainWindow::closeEvent(Event);
}

} // namespace mixora
