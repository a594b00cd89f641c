/*
 * Edits a file or folder path and rechecks it whenever the text changes. Typing, SetPath and
 * browsing all end in the text of edtPath, whose change signal runs EditChange; that recolours the
 * edit, switches Create and Apply, brings linked lists up to date and calls OnPathChanged.
 * PathHasValidChars judges the path itself and PathIsValid adds the existence of a folder; both
 * return an empty string for a pass. FInputType selects which checks, dialog and creation step
 * apply.
 */
#include "foundation/ui/cvPathEdit.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvEdit.h"
#include "platform/qt/SignalColour.h"

#include <QAction>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include <filesystem>

namespace foundation {

namespace {

// Compared with the length after the trailing delimiter is added, for files too: 248 characters
// without a final '/' count as 249 and are refused.
constexpr size_t kMaxPathChars = 248;

size_t CharCount(const std::string& text) {
  // Counts code points rather than UTF-8 bytes, so an accented letter stored in two bytes counts
  // once.
  return static_cast<size_t>(QString::fromStdString(text).toStdU32String().size());
}

bool HasInvalidFileNameChars(const std::string& name) {
  // Unsigned, because the bytes of non-ASCII UTF-8 letters would be negative as a signed char and
  // pass for control characters. '/' is not in the set, as the caller hands over only the last
  // part of the path.
  for (unsigned char ch : name)
    if (ch < 32 ||
        std::string_view("\"*:<>?\\|").find(static_cast<char>(ch)) != std::string_view::npos)
      return true;
  return false;
}

// A name longer than the file system allows.
bool HasOverlongName(const std::string& path) {
  // Each part is measured in native units. Where these are bytes, 128 two-byte letters make 256
  // and are too long, although CharCount sees only 128.
  for (const auto& part : std::filesystem::path(path))
    if (part.native().size() > 255) return true;
  return false;
}

// The mount that holds a path: the nearest folder of it that exists.
std::filesystem::path ExistingAncestor(std::filesystem::path path) {
  std::error_code ec;
  // Made absolute first, so that a relative path can climb beyond its own first part. With only
  // /data existing, /data/new/sub yields /data. The root ends the loop, since its parent is itself
  // and the climb would never finish.
  path = std::filesystem::absolute(path, ec);
  while (!path.empty() && !std::filesystem::exists(path, ec) && path != path.root_path())
    path = path.parent_path();
  return path;
}

// Enter in the edit: the box hears of it after the edit has done its own handling.
class EnterFilter : public QObject {
public:
  EnterFilter(QObject* parent, std::function<void()> onEnter)
      : QObject(parent), onEnter_(std::move(onEnter)) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) onEnter_();
    }
    // False lets the key press travel on to the edit.
    return false;
  }

private:
  std::function<void()> onEnter_;
};

} // namespace

TQuarnPathEdit::TQuarnPathEdit(QWidget* parent) : QGroupBox(parent) {
  resize(350, 41);
  MarkOwnsItsParts(this);
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(3, 2, 1, 1);
  layout->setSpacing(1);

  edtPath = new QLineEdit(this);
  edtPath->setObjectName("PathEdit");
  browseAction_ =
      edtPath->addAction(style()->standardIcon(QStyle::SP_DirIcon), QLineEdit::TrailingPosition);
  connect(browseAction_, &QAction::triggered, this, &TQuarnPathEdit::BrowseClick);
  auto* model = new QFileSystemModel(this);
  // Rooted at the top, so completion covers the whole file system.
  model->setRootPath("/");
  auto* completer = new QCompleter(model, this);
  completer->setCaseSensitivity(Qt::CaseSensitive);
  edtPath->setCompleter(completer);

  auto makeButton = [this, layout](const char* name, const QString& caption, const QString& hint,
                                   int width) {
    auto* button = new QPushButton(caption, this);
    button->setObjectName(name);
    button->setToolTip(hint);
    button->setFixedWidth(width);
    layout->addWidget(button);
    return button;
  };
  // makeButton adds each button to the layout at once, so the edit has to go in before the first
  // call to stand leftmost. Its stretch of 1 gives it the width the buttons leave over.
  layout->addWidget(edtPath, 1);
  btnApply = makeButton("ButtonApply", "Apply", "Apply changes", 48);
  // Apply stays hidden until EditChange shows it, and then only if FShowApply is set.
  btnApply->setVisible(false);
  btnApply->setEnabled(false);
  btnExplore = makeButton("ButtonExplore", "^", "Locate this file/folder in Windows Explorer", 28);
  btnCreate = makeButton("ButtonCreate", "Create", "Create folder", 48);
  btnCreate->setEnabled(false);
  setTabOrder(edtPath, btnApply);
  setTabOrder(btnApply, btnExplore);
  setTabOrder(btnExplore, btnCreate);

  connect(edtPath, &QLineEdit::textChanged, this, &TQuarnPathEdit::EditChange);
  edtPath->installEventFilter(new EnterFilter(this, [this] {
    // Enter acts as a click on Create when that button is offered; OnPressEnter follows in either
    // case. isHidden() looks at the button's own state, not at whether the box is on screen.
    if (!btnCreate->isHidden() && btnCreate->isEnabled()) CreateClick();
    if (OnPressEnter) OnPressEnter(this);
  }));
  connect(btnExplore, &QPushButton::clicked, this, &TQuarnPathEdit::ExploreClick);
  connect(btnCreate, &QPushButton::clicked, this, &TQuarnPathEdit::CreateClick);
  connect(btnApply, &QPushButton::clicked, this, &TQuarnPathEdit::ApplyClick);
  // Comes last because it uses the browse action, the Explore button and the completer made above.
  ApplyInputType();
}

void TQuarnPathEdit::ApplyInputType() {
  UpdateEditColor();
  const bool folder = FInputType == itFolder;
  browseAction_->setToolTip(folder ? "Browse for a folder" : "Browse for a file");
  btnExplore->setToolTip(folder ? "Locate this folder in Windows Explorer"
                                : "Locate this file in Windows Explorer");
  // Only the two standard titles follow the type; a title set by the form is kept.
  if (title() == "Folder" || title() == "File") setTitle(folder ? "Folder" : "File");
  if (auto* model = qobject_cast<QFileSystemModel*>(edtPath->completer()->model()))
    model->setFilter(folder ? QDir::AllDirs | QDir::NoDotAndDotDot
                            : QDir::AllEntries | QDir::NoDotAndDotDot);
}

void TQuarnPathEdit::SetInputType(TInputType value) {
  FInputType = value;
  ApplyInputType();
}

std::string TQuarnPathEdit::Path() const {
  std::string text = edtPath->text().toStdString();
  if (FInputType == itFolder && !text.empty())
    text = TrailPathDelimiter(edtPath->text().trimmed().toStdString());
  return text;
}

void TQuarnPathEdit::SetPath(const std::string& path) {
  const std::string text =
      FInputType == itFolder && !path.empty() ? TrailPathDelimiter(path) : path;
  // The signal comes only when the text differs, so setting the path already shown runs no new
  // check.
  edtPath->setText(QString::fromStdString(text));
}

bool TQuarnPathEdit::IsReadOnly() const { return edtPath->isReadOnly(); }
void TQuarnPathEdit::SetIsReadOnly(bool value) { edtPath->setReadOnly(value); }

void TQuarnPathEdit::SetShowCreateBtn(bool value) {
  FShowCreate = value;
  btnCreate->setVisible(value);
}

void TQuarnPathEdit::SetShowOpenSrc(bool value) { btnExplore->setVisible(value); }

void TQuarnPathEdit::SetEnabled(bool value) {
  setEnabled(value);
  edtPath->setEnabled(value);
  btnCreate->setEnabled(value);
}

// The checks run from cheap to costly, and the first failure decides the message. For a file only
// the last part is searched for bad characters; for a folder the whole text is.
std::string TQuarnPathEdit::PathHasValidChars() const {
  const std::string text = edtPath->text().toStdString();
  if (text.empty()) return "The path is empty!";
  if (CharCount(TrailPathDelimiter(text)) > kMaxPathChars || HasOverlongName(text))
    return "Path is too long: \r\n" + text;
  if (FInputType == itFolder && !HasNoStrayColon(text)) return "The path has invalid characters!";
  if (FInputType == itFile &&
      HasInvalidFileNameChars(std::filesystem::path(text).filename().string()))
    return "The path has invalid characters!";
  if (FInputType == itFolder) {
    if (!HasValidPathChars(text)) return "Invalid characters in path!";
    // The folder may not exist yet, so its nearest existing ancestor stands in for it.
    if (!DriveIsReady(ExistingAncestor(text))) return "Lock on folder failed. Disk not in drive!";
  }
  return "";
}

std::string TQuarnPathEdit::PathIsValid() const {
  std::string message = PathHasValidChars();
  // A file need not exist, so Apply can be enabled for a file name that is new.
  if (message.empty() && FInputType == itFolder && !FolderExists(Path()))
    message = "Folder does not exist: " + edtPath->text().toStdString();
  return message;
}

bool TQuarnPathEdit::PathIsValidMsg() const {
  const std::string message = PathIsValid();
  if (!message.empty()) ShowError(message);
  return message.empty();
}

void TQuarnPathEdit::UpdateEditColor() {
  // With an error code the queries return false instead of throwing, so an unreadable path just
  // shows red. The colour reflects existence alone: a valid new folder is red while Create is
  // enabled.
  std::error_code ec;
  const std::filesystem::path path = Path();
  const bool exists =
      !path.empty() && (FInputType == itFile ? std::filesystem::is_regular_file(path, ec)
                                             : std::filesystem::is_directory(path, ec));
  platform::SetSignalColour(edtPath, ToQColor(exists ? kLightGreen : kLightRed));
}

void TQuarnPathEdit::EditChange() {
  UpdateEditColor();
  btnCreate->setEnabled(PathHasValidChars().empty());
  btnApply->setEnabled(PathIsValid().empty());
  btnApply->setVisible(FShowApply);
  if (OnPathChanged) {
    if (FDirListBox && FolderExists(Path())) {
      // The list's own handler is taken off during SetDirectory, so a change that began in the
      // edit is not reported back by the list, and is restored afterwards.
      const TNotifyEvent detached = std::exchange(FDirListBox->OnChange, nullptr);
      FDirListBox->SetDirectory(Path());
      FDirListBox->OnChange = detached;
    }
    OnPathChanged(this);
  }
  // The file list follows only in folder mode, and falls back to the documents folder while the
  // path does not pass.
  if (FFileList && FInputType == itFolder)
    FFileList->SetDirectory(PathIsValid().empty() ? Path() : GetMyDocumentsFolder().string());
}

void TQuarnPathEdit::BrowseClick() {
  const QString title = QString::fromStdString(FOpenDlgTitle);
  const QString start = QString::fromStdString(Path());
  const QString chosen =
      FInputType == itFolder
          ? QFileDialog::getExistingDirectory(this, title, start)
          : QFileDialog::getOpenFileName(this, title, start, QtFileFilter(FFileFilter));
  // A cancelled dialog returns an empty string, and the path stays.
  if (!chosen.isEmpty()) SetPath(chosen.toStdString());
}

void TQuarnPathEdit::ExploreClick() {
  const std::string path = Path();
  if (path.empty()) {
    ShowError("No file/folder selected!");
    return;
  }
  std::error_code ec;
  // What is on disk decides here, not FInputType.
  if (std::filesystem::is_regular_file(path, ec))
    SelectInExplorer(path);
  else
    ShellExplore(path); // tells the user when the folder does not exist
}

void TQuarnPathEdit::CreateClick() {
  // Checked again because the disk may have changed since the last edit, and this method is
  // public.
  const std::string message = PathHasValidChars();
  if (!message.empty()) {
    ShowError(message);
    return;
  }
  if (FInputType == itFolder) {
    ForceDirectoriesMsg(Path());
  } else {
    try {
      StringToFile(Path(), "", false);
    } catch (const EFileError& error) {
      ShowError(error.what());
    }
  }
  // Creating leaves the text as it was, so no change signal comes. Without this call the edit
  // would stay red and Apply disabled for a new folder.
  EditChange();
  if (OnCreateFolder) OnCreateFolder(this);
}

void TQuarnPathEdit::ApplyClick() {
  // Disabled before the handler runs, so that a handler which sets another valid path can enable
  // it again through EditChange.
  btnApply->setEnabled(false);
  if (OnApplyButton) OnApplyButton(this);
}

} // namespace foundation
