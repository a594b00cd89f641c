/*
 * Lets the user pick a folder by tree, drive list, shortcut button or typed path, and create one
 * where allowed. FCurrent is the shared state: it holds the chosen folder without a trailing
 * slash, except for "/", and Directory() adds the slash. GoTo brings FCurrent, tree, path field
 * and file list into step, while FSyncing keeps the tree's change signal from answering moves made
 * by code. A typed path that does not exist yet is dealt with when OK is pressed. SelectFolder
 * wraps the dialog in one modal call.
 */
#include "oldlib/ui/SelectDirDlg.h"

#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "platform/UserInteraction.h"

#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>

namespace oldlib {

namespace fs = std::filesystem;

// Signals are connected after the widgets are filled, since adding the first drive already changes
// the combo box's text and would call GoTo before the tree exists. GoTo comes last because it
// needs the model, the tree, the path field and the file list.
TSelectDirDlg::TSelectDirDlg(QWidget* Parent) : QDialog(Parent) {
  setObjectName("TSelectDirDlg");
  setWindowTitle("Select folder");
  resize(640, 460);
  auto* layout = new QVBoxLayout(this);

  pnlTop = new QWidget(this);
  pnlTop->setObjectName("pnlTop");
  auto* top = new QHBoxLayout(pnlTop);
  top->setContentsMargins(0, 0, 0, 0);
  auto* lblPath = new QLabel("Cu&rrent path:", pnlTop);
  edtDirectory = new QLineEdit(pnlTop);
  edtDirectory->setObjectName("edtDirectory");
  edtDirectory->setToolTip("Enter a full path to navigate there. If the path does not exist, it "
                           "will be created.");
  lblPath->setBuddy(edtDirectory);
  top->addWidget(lblPath);
  top->addWidget(edtDirectory, 1);
  layout->addWidget(pnlTop);

  auto* drives = new QHBoxLayout;
  auto* lblDrives = new QLabel("&Drives:", this);
  DriveList = new QComboBox(this);
  DriveList->setObjectName("DriveList");
  DriveList->addItem("/");
  DriveList->addItem(QDir::homePath());
  lblDrives->setBuddy(DriveList);
  BitBtn1 = new QPushButton("Desktop", this);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setToolTip("Navigate to 'DESKTOP' folder");
  BitBtn2 = new QPushButton("My Docs", this);
  BitBtn2->setObjectName("BitBtn2");
  BitBtn2->setToolTip("Navigate to 'MY DOCUMENTS' folder");
  drives->addWidget(lblDrives);
  drives->addWidget(DriveList, 1);
  drives->addWidget(BitBtn1);
  drives->addWidget(BitBtn2);
  layout->addLayout(drives);

  auto* split = new QSplitter(this);
  FModel = new QFileSystemModel(this);
  FModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  FModel->setRootPath("/");
  DirList = new QTreeView(split);
  DirList->setObjectName("DirList");
  DirList->setModel(FModel);
  for (int c = 1; c < FModel->columnCount(); ++c)
    DirList->hideColumn(c);
  DirList->header()->hide();
  FileList = new QListWidget(split);
  FileList->setObjectName("FileList");
  split->setStretchFactor(0, 3);
  split->setStretchFactor(1, 2);
  layout->addWidget(split, 1);

  auto* bottom = new QHBoxLayout;
  btnNetwork = new QPushButton("Network", this);
  btnNetwork->setObjectName("btnNetwork");
  btnNetwork->hide();
  btnCreate = new QPushButton("Create folder", this);
  btnCreate->setObjectName("btnCreate");
  btnCreate->setToolTip("Create new folder");
  edtNewFolder = new QLineEdit("New folder", this);
  edtNewFolder->setObjectName("edtNewFolder");
  btnOK = new QPushButton("OK", this);
  btnOK->setObjectName("btnOK");
  btnOK->setDefault(true);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  bottom->addWidget(btnNetwork);
  bottom->addWidget(btnCreate);
  bottom->addWidget(edtNewFolder, 1);
  bottom->addStretch();
  bottom->addWidget(btnOK);
  bottom->addWidget(btnCancel);
  layout->addLayout(bottom);

  // The model reads folders in the background: follow the current folder once its parents are in.
  connect(FModel, &QFileSystemModel::directoryLoaded, this, [this](const QString& Loaded) {
    // Passes for the current folder and its parents: with "/home/u" current, "/" and "/home" each
    // bring the selection up to date, while "/usr" is ignored.
    if (!QString::fromStdString(FCurrent).startsWith(Loaded)) return;
    const QModelIndex index = FModel->index(QString::fromStdString(FCurrent));
    if (!index.isValid()) return;
    // Without the flag DirListChange would rewrite the path field and select its text while the
    // user may be typing there.
    FSyncing = true;
    DirList->setCurrentIndex(index);
    DirList->scrollTo(index, QAbstractItemView::PositionAtCenter);
    FSyncing = false;
  });
  connect(DriveList, &QComboBox::currentTextChanged, this,
          [this](const QString& drive) { GoTo(drive.toStdString()); });
  connect(DirList->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this] { DirListChange(); });
  // textEdited fires for user input only; with textChanged the setText in GoTo would call back
  // into the navigation.
  connect(edtDirectory, &QLineEdit::textEdited, this, &TSelectDirDlg::edtDirectoryChange);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { GoTo(GetSpecialFolder(16)); });
  connect(BitBtn2, &QPushButton::clicked, this, [this] { GoTo(GetSpecialFolder(5)); });
  connect(btnCreate, &QPushButton::clicked, this, &TSelectDirDlg::btnCreateClick);
  connect(btnOK, &QPushButton::clicked, this, &TSelectDirDlg::OKButtonClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  GoTo(QDir::currentPath().toStdString());
}

std::string TSelectDirDlg::Directory() const { return TrailPathDelimiter(FCurrent); }

// An empty value changes nothing. A relative one is completed from the current path and ".." is
// folded, so "/a/b/../c" becomes "/a/c"; if the result is no folder, the process's current folder
// is used.
void TSelectDirDlg::SetDirectory(const std::string& Value) {
  if (Value.empty()) return;
  std::error_code ec;
  fs::path path = fs::absolute(Value, ec).lexically_normal();
  if (!fs::is_directory(path, ec)) path = fs::current_path(ec);
  GoTo(path.string());
}

// The path field is hidden with the create controls, but OKButtonClick still reads its text and
// checks FAllowCreate for itself.
void TSelectDirDlg::SetAllowCreate(bool Value) {
  FAllowCreate = Value;
  btnCreate->setVisible(Value);
  edtNewFolder->setVisible(Value);
  pnlTop->setVisible(Value);
}

void TSelectDirDlg::GoTo(const std::string& Folder) {
  std::string folder = Folder;
  // The size check keeps the root: "/a/b//" becomes "/a/b", while "/" stays.
  while (folder.size() > 1 && folder.back() == '/')
    folder.pop_back();
  FCurrent = folder;
  FSyncing = true;
  const QModelIndex index = FModel->index(QString::fromStdString(folder));
  // An invalid index leaves the tree as it is; the directoryLoaded handler tries again when a
  // parent has been read.
  if (index.isValid()) {
    DirList->setCurrentIndex(index);
    DirList->scrollTo(index);
  }
  FSyncing = false;
  if (edtDirectory->text().toStdString() != Directory())
    edtDirectory->setText(QString::fromStdString(Directory()));
  FillFiles();
}

void TSelectDirDlg::FillFiles() {
  FileList->clear();
  const QDir dir(QString::fromStdString(FCurrent));
  for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
    FileList->addItem(name);
}

// Answers a choice made in the tree, which already stands on the folder, so just the path field
// and file list have to follow.
void TSelectDirDlg::DirListChange() {
  if (FSyncing) return;
  const QString path = FModel->filePath(DirList->currentIndex());
  if (path.isEmpty()) return;
  FCurrent = path.toStdString();
  edtDirectory->setText(QString::fromStdString(Directory()));
  edtDirectory->selectAll();
  FillFiles();
}

// Typing navigates to a folder that exists; nothing is created while the user types.
void TSelectDirDlg::edtDirectoryChange(const QString& Text) {
  const std::string typed = Text.toStdString();
  if (!typed.empty() && typed.front() == '/' && FolderExists(typed)) {
    // GoTo puts a trailing slash into the field; without restoring the typed text, going on from
    // "/home" to "/home2" would give "/home/2".
    const std::string keep = typed;
    GoTo(typed);
    edtDirectory->setText(QString::fromStdString(keep));
  }
}

void TSelectDirDlg::btnCreateClick() {
  const std::string name = edtNewFolder->text().trimmed().toStdString();
  // A single name is required, because a slash or ".." could place the folder outside the current
  // one.
  if (name.empty() || name.find('/') != std::string::npos || name == "." || name == "..") {
    ShowError("Invalid folder name: " + name);
    return;
  }
  const std::string folder = Directory() + name;
  const int made = ForceDirectories(folder);
  if (made == 0 || made == 1) GoTo(folder);
}

void TSelectDirDlg::OKButtonClick() {
  // A typed path that is not the tree's folder is the user's choice.
  std::string typed = edtDirectory->text().trimmed().toStdString();
  // Both sides get the trailing slash, so "/a" and "/a/" count as the same folder and need no
  // further check.
  if (!typed.empty() && TrailPathDelimiter(typed) != Directory()) {
    if (typed.front() != '/') {
      ShowError("Please enter a full path: " + typed);
      return;
    }
    if (!FolderExists(typed)) {
      if (!FAllowCreate) {
        ShowError("The folder does not exist: " + typed);
        return;
      }
      // Each return before accept() leaves the dialog open so that the path can be corrected. The
      // question comes up just when creating is allowed and Prompt is set.
      if (Prompt && platform::UI().MessageBox("The specified directory does not exist. Create it?",
                                              platform::ApplicationTitle(),
                                              platform::MB_YESNO | platform::MB_ICONQUESTION) !=
                        platform::IDYES)
        return;
      if (ForceDirectories(typed) < 0) return;
    }
    FCurrent = typed;
    while (FCurrent.size() > 1 && FCurrent.back() == '/')
      FCurrent.pop_back();
  }
  accept();
}

bool SelectFolder(const std::string& Caption, std::string& Folder, int Options, QWidget* Parent) {
  // 0 selects all three bits, 1 + 2 + 4 = 7: 1 allows creating, 2 calls CreateFolder on the result
  // and 4 asks before creating. A value of 5 leaves out the final CreateFolder.
  if (Options == 0) Options = 7;
  TSelectDirDlg dialog(Parent);
  dialog.setWindowTitle(QString::fromStdString(Caption));
  dialog.SetAllowCreate(Options & 1);
  dialog.Prompt = Options & 4;
  const std::string start = TrailPathDelimiter(Folder);
  // Otherwise the dialog stays at the current folder chosen by its constructor.
  if (FolderExists(start)) dialog.SetDirectory(start);
  if (dialog.exec() != QDialog::Accepted) return false;
  // Folder is written after OK only; a cancelled dialog leaves the caller's text unchanged.
  Folder = dialog.Directory();
  if (Options & 2) CreateFolder(Folder);
  return true;
}

} // namespace oldlib
