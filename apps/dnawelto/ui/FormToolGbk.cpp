/*
 * Lets the user pick GenBank files from a folder and runs TGbkConverter on the selection with the
 * ticked naming fields. The folder list is the centre of navigation: drive box, path field and
 * shortcut buttons all move it, and its change handler updates the path field and the file total.
 * A run happens on the UI thread, with callbacks that move the progress bars and let pending
 * events through. Because of those events FConverting blocks a second run and holds back closing,
 * and FCloseAfterRun remembers a close request until the run is over.
 */
#include "apps/dnawelto/ui/FormToolGbk.h"

#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccCore.h"
#include "foundation/ui/DiskDrives.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/cvCheckBox.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvIniFile.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QStorageInfo>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

namespace dnawelto {

namespace {
constexpr const char* kHelpText =
    "Select one or more GenBank files in the list and press CONVERT.\n"
    "Every record becomes a FASTA file in a new folder, \"Converted GBK\", inside the folder of "
    "the GenBank files.";
} // namespace

TfrmGbkConv::TfrmGbkConv(QWidget* parent) : QWidget(parent) {
  setObjectName("frmGbkConv");
  setAttribute(Qt::WA_DeleteOnClose);
  RamLog = std::make_unique<foundation::TRamLog>();
  RamLog->SetVerbosity(foundation::lvVerbose);
  auto* layout = new QVBoxLayout(this);
  auto* top = new QHBoxLayout;
  top->addWidget(BuildBrowser(), 3);
  top->addWidget(BuildOptions(), 2);
  layout->addLayout(top, 3);

  auto* logPanel = new QHBoxLayout;
  LogFile = Named(new foundation::TRichLog(this), "LogFile");
  LogFile->setPlainText(kHelpText);
  trkVerbosityF = Named(new foundation::TRichLogTrckbr(this), "trkVerbosityF");
  trkVerbosityF->SetLog(LogFile);
  logPanel->addWidget(LogFile, 1);
  layout->addLayout(logPanel, 2);
  // The label sits beside its bar, not alone in the middle of the row.
  auto* verbosityRow = new QHBoxLayout;
  verbosityRow->addWidget(trkVerbosityF);
  verbosityRow->addStretch(1);
  layout->addLayout(verbosityRow);
  // Connected only after LogFile has been built; from here on RamLog has a visible log to write
  // to.
  RamLog->RichLog = LogFile;

  setWindowTitle("GenBank to FASTA converter");
  resize(720, 560);
  // Comes before the stored settings are loaded, so that anything restored from them takes
  // precedence over this start folder.
  MoveTo(SampleExplorerFolder());
  foundation::LoadFormFromIni(this, false);
  // Called by hand because MoveTo does nothing when its folder does not exist, and then no change
  // event would have filled the path field and the total.
  DirectoryChange();
}

QWidget* TfrmGbkConv::BuildBrowser() {
  auto* panel = Named(new QWidget(this), "pnlTop");
  auto* grid = new QGridLayout(panel);
  grid->setContentsMargins(0, 0, 0, 0);
  DriveComboBox = Named(new foundation::TDiskDriveCombo(panel), "DriveComboBox");
  DriveComboBox->setToolTip("Change drive");
  Directory = Named(new foundation::TQuarnDirListBox(panel), "Directory");
  Directory->setToolTip("FOLDER LIST. Browse for a folder");
  FileList = Named(new foundation::TQuarnFileList(panel), "FileList");
  FileList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  FileList->setToolTip("Double click a file to convert it.");
  filter = Named(new foundation::TFilterComboBox(panel), "filter");
  filter->setToolTip("Select file type");
  filter->SetFilter(kGbkFilter);
  // The folder list and the filter both act on the same file list: one decides the folder shown,
  // the other the file mask.
  Directory->SetFileList(FileList);
  filter->SetFileList(FileList);
  // Puts the first mask of kGbkFilter into effect now, rather than when the user first picks a
  // filter.
  filter->ApplyMaskToFileList();
  auto* pathLabel = new QLabel("Current folder", panel);
  edtPath = Named(new QLineEdit(panel), "edtPath");
  edtPath->setToolTip("Insert a path to navigate there");

  grid->addWidget(DriveComboBox, 0, 0);
  grid->addWidget(filter, 0, 1);
  grid->addWidget(Directory, 1, 0);
  grid->addWidget(FileList, 1, 1);
  grid->addWidget(pathLabel, 2, 0, 1, 2);
  grid->addWidget(edtPath, 3, 0, 1, 2);
  auto* buttons = new QHBoxLayout;
  btnDesktop = Named(new QPushButton("Desktop", panel), "btnDesktop");
  btnMyDocs = Named(new QPushButton("My Docs", panel), "btnMyDocs");
  btnRefresh = Named(new QPushButton("Refresh", panel), "btnRefresh");
  btnRefresh->setToolTip("Refresh the FILE LIST");
  btnSelAll = Named(new QPushButton("Select all", panel), "btnSelAll");
  for (QPushButton* b : {btnDesktop, btnMyDocs, btnRefresh, btnSelAll})
    buttons->addWidget(b);
  buttons->addStretch();
  grid->addLayout(buttons, 4, 0, 1, 2);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 1);

  // Handlers are attached at the end, once the widgets they use in this panel exist and the setup
  // calls above are done.
  Directory->OnChange = [this](QObject*) { DirectoryChange(); };
  FileList->OnChange = [this](QObject*) { FileListChange(); };
  FileList->OnClick = FileList->OnChange;
  DriveComboBox->OnChange = [this](QObject*) { CatchError_21(); };
  connect(edtPath, &QLineEdit::textChanged, this, [this] { edtPathChange(); });
  // btnConvertClick takes no file name; it converts the selection. A plain double click has just
  // reduced the selection to the clicked file, so that one is converted.
  connect(FileList, &QListWidget::itemDoubleClicked, this, [this] { btnConvertClick(); });
  connect(btnDesktop, &QPushButton::clicked, this, [this] { btnDesktopClick(); });
  connect(btnMyDocs, &QPushButton::clicked, this, [this] { btnMyDocsClick(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { btnRefreshClick(); });
  connect(btnSelAll, &QPushButton::clicked, this, [this] { btnSelAllClick(); });
  return panel;
}

QWidget* TfrmGbkConv::BuildOptions() {
  auto* panel = Named(new QWidget(this), "pnlBottom");
  auto* column = new QVBoxLayout(panel);
  column->setContentsMargins(0, 0, 0, 0);
  auto* fields =
      new QLabel("Fields to include in the name/comment of the output FASTA file:", panel);
  fields->setWordWrap(true);
  column->addWidget(fields);
  // Creates a ticked box and appends it to the column, so the order of the calls below is the
  // order on screen.
  auto check = [panel, column](const char* caption, const char* name) {
    auto* box = Named(new foundation::TQuarnCheckBox(caption, panel), name);
    box->setChecked(true);
    column->addWidget(box);
    return box;
  };
  chkOrganism = check("Organism", "chkOrganism");
  chkDefinit = check("Definition", "chkDefinit");
  chkStrain = check("Strain", "chkStrain");
  chkClone = check("Clone", "chkClone");
  chkIsolate = check("Isolate", "chkIsolate");
  chkGene = check("Gene", "chkGene");
  chkProduct = check("Product", "chkProduct");
  chkVersion = check("Version", "chkVersion");
  chkIgnore = check("Ignore 'Product' if 'Gene' present", "chkIgnore");
  column->addSpacing(8);
  chkCheckDupe = check("Show duplicate files", "chkCheckDupe");
  chkCheckDupe->setToolTip("Existing FASTA files are overwritten. When ticked, the overwritten "
                           "files are reported.");
  column->addStretch();
  btnConvert = Named(new QPushButton("CONVERT", panel), "btnConvert");
  btnConvert->setMinimumHeight(40);
  column->addWidget(btnConvert);
  prgLocal = Named(new QProgressBar(panel), "prgLocal");
  prgLocal->setToolTip("Local progress (current GBK file)");
  prgTotal = Named(new QProgressBar(panel), "prgTotal");
  prgTotal->setToolTip("Total progress (all GBK files)");
  for (QProgressBar* bar : {prgLocal, prgTotal}) {
    bar->setTextVisible(false);
    bar->setMaximumHeight(12);
    bar->setValue(0);
    column->addWidget(bar);
  }
  connect(btnConvert, &QPushButton::clicked, this, [this] { btnConvertClick(); });
  return panel;
}

TfrmGbkConv::~TfrmGbkConv() {
  // Needs the child widgets, which are alive until the QWidget destructor runs after this body.
  foundation::SaveFormToIni(this, false);
  RamLog->RichLog = nullptr;
}

TfrmGbkConv* TfrmGbkConv::ShowNew() { return ShowNewMdiChild<TfrmGbkConv>(); }

void TfrmGbkConv::ShowTotal() {
  SetStatusText(QString("Total: %1 files").arg(FileList->Count()), this);
}

void TfrmGbkConv::DirectoryChange() {
  ShowTotal();
  const QString folder = QString::fromStdString(Directory->DirectoryTrail());
  // Setting the text triggers edtPathChange, which may move the folder list and come back here.
  // The comparison stops that loop, and it also leaves the cursor alone when the user has typed
  // this very path.
  if (edtPath->text() != folder) edtPath->setText(folder);
}

void TfrmGbkConv::FileListChange() { ShowTotal(); }

// Runs on each keystroke. A half-typed path is not a folder and is ignored, so the list moves as
// soon as the text names an existing one. The error_code overload keeps bad paths from throwing.
void TfrmGbkConv::edtPathChange() {
  const std::string text = edtPath->text().toStdString();
  std::error_code ec;
  // The typed text gets its final delimiter before the comparison: if the list stands at "/data/",
  // typing "/data" counts as the same folder and does not move it.
  if (!text.empty() && std::filesystem::is_directory(text, ec) &&
      platform::WithTrailingDelimiter(text).string() != Directory->Directory())
    Directory->SetDirectory(text);
}

void TfrmGbkConv::MoveTo(const std::filesystem::path& Folder) {
  std::error_code ec;
  if (std::filesystem::is_directory(Folder, ec)) Directory->SetDirectory(Folder.string());
}

void TfrmGbkConv::btnDesktopClick() { MoveTo(platform::DesktopFolder()); }

void TfrmGbkConv::btnMyDocsClick() { MoveTo(platform::DocumentsFolder()); }

// Going to the root and back forces a real change of folder, so the folder list is built anew. The
// folder is stored first, because after the first SetDirectory the list would report the root.
void TfrmGbkConv::btnRefreshClick() {
  FileList->Update();
  const std::string folder = Directory->Directory();
  Directory->SetDirectory("/");
  Directory->SetDirectory(folder);
}

void TfrmGbkConv::btnSelAllClick() { FileList->selectAll(); }

void TfrmGbkConv::CatchError_21() {
  // Read before anything moves, so that the drive box can be set back if the new drive is not
  // ready.
  const std::string remembered = Directory->Directory();
  const std::string drive = DriveComboBox->Drive();
  if (drive.empty()) return;
  if (!QStorageInfo(QString::fromStdString(drive)).isReady()) {
    PlayEventSound(2);
    foundation::ShowError("Error: Could not access drive.");
    // SetDrive would call this handler again through OnChange, so the handler is taken out while
    // the box is put back and restored afterwards.
    auto handler = std::move(DriveComboBox->OnChange);
    DriveComboBox->OnChange = nullptr;
    DriveComboBox->SetDrive(remembered);
    DriveComboBox->OnChange = std::move(handler);
    return;
  }
  Directory->SetDirectory(drive);
}

TGbkNaming TfrmGbkConv::Naming() const {
  TGbkNaming naming;
  naming.Organism = chkOrganism->isChecked();
  naming.Definit = chkDefinit->isChecked();
  naming.Strain = chkStrain->isChecked();
  naming.Clone = chkClone->isChecked();
  naming.Isolate = chkIsolate->isChecked();
  naming.Gene = chkGene->isChecked();
  naming.Product = chkProduct->isChecked();
  naming.Version = chkVersion->isChecked();
  naming.IgnoreProduct = chkIgnore->isChecked();
  return naming;
}

// Walks the rows from the top rather than using selectedItems(), whose order Qt does not promise.
// The names carry no folder; Convert gets that separately. With nothing selected the result is
// empty.
std::vector<std::string> TfrmGbkConv::SelectedFiles() const {
  std::vector<std::string> names;
  for (int i = 0; i < FileList->count(); ++i)
    if (FileList->item(i)->isSelected()) names.push_back(FileList->item(i)->text().toStdString());
  return names;
}

void TfrmGbkConv::btnConvertClick() {
  // OnFileDone lets events through during a run, so a click on CONVERT or a double click can
  // arrive here while the first call is still active.
  if (FConverting) return; // one run at a time
  RamLog->Clear(true);
  prgTotal->setValue(0);
  prgTotal->setMaximum(std::max(1, FileList->Count()));
  TGbkConverter converter(*RamLog);
  // The options are copied before the run starts, so ticking boxes while it goes on affects the
  // next run only.
  converter.Naming = Naming();
  converter.ShowDuplicates = chkCheckDupe->isChecked();
  converter.OnFileStarted = [this](int records) {
    // A QProgressBar whose minimum and maximum are both 0 turns into a busy indicator. A file with
    // 0 records therefore gets a maximum of 1, and OnFileDone then fills the bar.
    prgLocal->setMaximum(std::max(1, records));
    prgLocal->setValue(0);
  };
  converter.OnRecordDone = [this](int done) { prgLocal->setValue(done); };
  converter.OnFileDone = [this] {
    prgLocal->setValue(prgLocal->maximum());
    prgTotal->setValue(prgTotal->value() + 1);
    // Repaints the window and handles waiting input between files. This is what makes the
    // FConverting guards necessary.
    platform::UI().ProcessMessages();
  };
  FConverting = true;
  foundation::CursorBusy();
  try {
    converter.Convert(Directory->Directory(), SelectedFiles());
  } catch (...) {
    FConverting = false;
    foundation::CursorDefault();
    throw;
  }
  FConverting = false;
  prgLocal->setValue(0);
  prgTotal->setValue(0);
  foundation::CursorDefault();
  FileList->Update();
  // Carries out the close request that closeEvent put off. It is queued so that this method has
  // returned by then, and FConverting is already false, so the event is accepted.
  if (FCloseAfterRun) QTimer::singleShot(0, this, &QWidget::close);
}

void TfrmGbkConv::closeEvent(QCloseEvent* event) {
  if (FConverting) { // the run uses this window to its end
    // Only noted here; btnConvertClick closes the window when the run has finished.
    FCloseAfterRun = true;
    event->ignore();
    return;
  }
  event->accept();
  if (TasksWindow()) ShowTasksWindow();
  ShowTasksIfAutoOpen();
}

} // namespace dnawelto
