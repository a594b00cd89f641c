// The Project Manager's Sample Explorer, Job List, preview, recent list and the opening of any
// file in viewer mode.
#include "apps/dnawelto/ui/ChromaViewer.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/Routines.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/MruUi.h"
#include "foundation/ui/cvDirectoryListBox.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "sequence/ImporterUnivRec.h"
#include "sequence/QuarnDNA.h"
#include "sequence/gfx/CubeGfx.h"

#include <QApplication>
#include <QCheckBox>
#include <QDrag>
#include <QDropEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QUrl>

#include <filesystem>
#include <stdexcept>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

// Files larger than this are not previewed (a file of exactly this size still is).
constexpr int64_t kMaxPreviewSize = 10485760;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The error_code overload makes a missing or unreadable path count as "not a folder" instead of
// throwing, so callers can pass any text.
bool IsFolder(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// The local files and folders a drag carries.
std::vector<std::string> LocalPaths(const QMimeData* data) {
  std::vector<std::string> paths;
  // A null pointer, or a drag of something other than URLs, gives an empty list. DragAndDropEvent
  // then leaves the drag to the normal handling.
  if (!data || !data->hasUrls()) return paths;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) paths.push_back(url.toLocalFile().toStdString());
  return paths;
}

} // namespace

// ---------------------------------------------------------------- Sample Explorer

std::string TFrmManager::ExplorerFolder() const { return Directory->Directory(); }

// Moves the folder list, the file list and the drive box together. Text that is not an existing
// folder is ignored and the explorer stays where it was, so old paths from the settings or the
// recent list can be passed in.
void TFrmManager::ExplorerGoTo(const std::string& FolderText) {
  if (!IsFolder(FolderText)) return;
  // "a/../b" is shown as "b": the folder list shows each part of the path.
  const std::string Folder = fs::path(FolderText).lexically_normal().string();
  Directory->SetDirectory(Folder);
  // The file list takes the path as the folder list reports it, not the argument, so the two lists
  // cannot show different folders.
  FileList->SetDirectory(Directory->Directory());
  SyncDriveBox(Folder);
  // The handler is called by hand and last, when both lists and the drive box already stand on the
  // new folder.
  if (Directory->OnChange) Directory->OnChange(Directory);
}

void TFrmManager::RefreshFileList() {
  const std::string folder = ExplorerFolder();
  if (folder.empty()) return;
  Directory->SetDirectory(folder);
  FileList->Update();
}

// The hint goes by position: entry 1 of the filter list set from kManagerFileTypes. Reordering
// those types would show the hint for another format.
void TFrmManager::FilterChanged() {
  FilterComboBox->ApplyMaskToFileList();
  if (FilterComboBox->currentIndex() == 1)
    SetStatusText("We recommend you to use the SCF format instead of ABI, when possible.");
}

// Gives full paths in list order, not in the order of clicking. Folder and name are joined without
// a separator, so this relies on the file list's folder ending in one.
std::vector<std::string> TFrmManager::SelectedFiles() const {
  std::vector<std::string> files;
  const std::string folder = FileList->Directory();
  for (int row = 0; row < FileList->Count(); ++row)
    if (FileList->item(row)->isSelected())
      files.push_back(folder + FileList->item(row)->text().toStdString());
  return files;
}

// Reports the selection in the status bar, then previews. With three files selected it says
// "Dragging 3 files.", while the preview still follows the list's current row. Selection changes
// made while the program starts are ignored.
void TFrmManager::FileListClicked() {
  if (foundation::AppInitializing) return;
  const std::vector<std::string> files = SelectedFiles();
  if (files.size() <= 1)
    SetStatusText(files.empty() ? "No file selected" : Q("Current file: " + files[0]));
  else
    SetStatusText(QString("Dragging %1 files.").arg(files.size()));
  PreviewChromatogram(FileList);
}

// ---------------------------------------------------------------- Job List

std::vector<std::string> TFrmManager::JobListEntries() const { return JobList->Items(); }

// Replaces the whole list and cleans it. It does not call JobListChanged itself, so the advice and
// the direction test are left to the caller.
void TFrmManager::SetJobListEntries(const std::vector<std::string>& Entries) {
  JobList->SetItems(Entries);
  CheckJobList();
}

// CleanJobList decides which entries stay and reports through the callback, which goes to both the
// status bar and the log. The list is written back only if something changed.
void TFrmManager::CheckJobList() {
  const std::vector<std::string> before = JobList->Items();
  const std::vector<std::string> after =
      CleanJobList(before, [](const std::string& text) { StatusAndLog(Q(text)); });
  if (after != before) JobList->SetItems(after);
  // Qt scrolls a list as wide as its widest entry by itself; the extent is kept for callers.
  JobList->NeedScrollBar();
}

// Replaces the tutorial text with the advice for the present number of entries and repeats the
// direction test. Clean the list with CheckJobList first where entries were added, or the advice
// counts entries that are about to go.
void TFrmManager::JobListChanged() {
  NewTutorialMessage("");
  for (const std::string& line : JobListAdvice(static_cast<size_t>(JobList->Count())))
    AddTutorialMessage(Q(line));
  RunDirectionTest();
}

// Has three outcomes. With files listed but none selected, it only selects the first one, and a
// second call adds it. With a selection, those files are appended. With an empty file list, it
// shows an error.
void TFrmManager::AddSelectedFiles() {
  foundation::CursorBusy();
  if (FileList->Count() > 0 && FileList->SelectionCount() == 0) {
    FileList->SelectItem(0);
  } else if (FileList->Count() > 0) {
    for (const std::string& file : SelectedFiles())
      JobList->AddItem(file);
    // The selection moves on to the row after the current one, so repeated use walks down the
    // folder. With 5 files and current row 2, row 3 is selected next; at row 4, the last, the
    // selection stays.
    const int current = FileList->currentRow();
    if (current >= 0 && current < FileList->Count() - 1) {
      FileList->DeselectAll();
      FileList->SelectItem(current + 1);
    }
    AddToRecent(FileList->Directory());
  } else {
    PlayEventSound(2);
    foundation::ShowError("No files selected! \r\nYou must select one or more samples in order to "
                          "add them to 'Job list'.");
  }
  CheckJobList();
  JobListChanged();
  foundation::CursorDefault();
}

// Replaces the Job List with the whole folder rather than adding to it. The file list is refreshed
// first so that files created since it was last read are included.
void TFrmManager::AddAllFiles() {
  foundation::CursorBusy();
  RefreshFileList();
  // The old entries go before the count is checked, so a folder without matching files leaves an
  // empty Job List.
  JobList->clear();
  if (FileList->Count() == 0) {
    PlayEventSound(2);
  } else {
    const std::string folder = FileList->Directory();
    for (int row = 0; row < FileList->Count(); ++row)
      JobList->AddItem(folder + FileList->item(row)->text().toStdString());
    CheckJobList();
    AddToRecent(folder);
  }
  JobListChanged();
  foundation::CursorDefault();
}

void TFrmManager::RemoveSelectedFiles() {
  if (JobList->Count() == 0) {
    PlayEventSound(0);
    return;
  }
  // With nothing selected, the first entry is selected and nothing is deleted, so the user sees
  // what a second call would remove.
  if (JobList->selectedItems().isEmpty()) {
    JobList->SetItemIndex(0);
    JobList->SetSelected(0, true);
    PlayEventSound(0);
    return;
  }
  // The focused row is read before the deletion, because afterwards it no longer tells where the
  // user was.
  const int focused = JobList->ItemIndex();
  JobList->DeleteSelected();
  if (JobList->Count() > 0) {
    // Keeps the focus near the old place. With 4 entries and row 3 focused and deleted, 3 remain
    // and the clamp gives row 2. A focus of -1 becomes row 0.
    const int row = std::clamp(focused, 0, JobList->Count() - 1);
    JobList->SetItemIndex(row);
    JobList->SetSelected(row, true);
  }
  CheckJobList();
  JobListChanged();
}

void TFrmManager::RemoveAllFiles() {
  if (JobList->Count() == 0) {
    PlayEventSound(0);
    return;
  }
  JobList->clear();
  JobListChanged();
  CheckJobList();
  SetStatusText("Job list cleared.");
}

// ---------------------------------------------------------------- preview

void TFrmManager::MiniChroma_SeqMode() {
  FChromaMode = false;
  // The display lets go of the cube first, since PreviewCub belongs to this window and is refilled
  // by the next import.
  Chroma->ReleaseCube();
  Chroma->Clear();
  Chroma->setVisible(false);
  imgMiniChroma->setVisible(false);
  imgMiniChroma->clear();
  mmoFileInfo->setMaximumWidth(QWIDGETSIZE_MAX);
}

void TFrmManager::MiniChroma_ChromaMode() {
  FChromaMode = true;
  // Equal minimum and maximum pin the text box at FInfoWidth, and the chromatogram gets the rest
  // of the row. The width is 230 until PreviewChromatogram has noted another one.
  mmoFileInfo->setMaximumWidth(FInfoWidth);
  mmoFileInfo->setMinimumWidth(FInfoWidth);
  Chroma->setVisible(true);
  imgMiniChroma->setVisible(true);
}

void TFrmManager::MiniPreviewExpand() {
  // The panel must be open first: PreviewChromatogram returns at once while it is folded.
  pnlPreview->Expand();
  PreviewChromatogram(FileList);
}

// Shows the focused Job List entry if Sender is the Job List, otherwise the current row of the
// file list. The checks run from cheap to costly: project file, no file, missing file, size, then
// type. Each failure ends in a message in the text box. A folded panel returns before any file is
// read.
void TFrmManager::PreviewChromatogram(QObject* Sender) {
  if (!pnlPreview || pnlPreview->isCollapsed()) return;
  // The width is noted only in chromatogram mode. In sequence mode the text box may stretch over
  // the row, and that width would be wrong for the next chromatogram.
  if (FChromaMode && mmoFileInfo->width() > 0) FInfoWidth = mmoFileInfo->width();
  // The current options go into the cube before Import below, so the preview follows what the
  // option page shows now.
  PreviewCub->EngTrim1 = GetTrimParam();
  PreviewCub->SetRecomputeQVs(chkRecomputeQV->isChecked());
  PreviewCub->SetRecallNPeaks(chkRecallNs->isChecked());

  std::string file;
  if (Sender == JobList) {
    if (JobList->ItemIndex() >= 0) file = JobList->Item(JobList->ItemIndex());
  } else if (FileList->currentRow() >= 0) {
    file = FileList->FileName();
  }
  // Any message also switches to sequence mode, so no chromatogram of an earlier file stays beside
  // it.
  auto text = [this](const std::string& t) {
    MiniChroma_SeqMode();
    mmoFileInfo->setPlainText(Q(t));
  };
  std::error_code ec;
  if (!file.empty() && sequence::IsProjectFile(file))
    return text("This is a " + foundation::AppName + " project file.\nDouble click to load it.");
  if (file.empty()) return text("No file selected.");
  if (!fs::is_regular_file(file, ec)) return text(file + "\nFile not found.");
  if (static_cast<int64_t>(fs::file_size(file, ec)) > kMaxPreviewSize)
    return text("No preview available. File is too large.");
  if (sequence::IsPlainSequenceFile(file) || sequence::IsGenBankFile(file)) {
    MiniChroma_SeqMode();
    sequence::TUniversalImporter importer(RamLog.get());
    // Only the Properties text is shown for these files, so no cubes are requested.
    importer.BuildCubes = sequence::btNone;
    if (importer.ImportSamples(file, false) == 1)
      mmoFileInfo->setPlainText(Q(importer.Properties()));
    else
      mmoFileInfo->setPlainText(Q(file + "\nNot a valid DNA sample file."));
    return;
  }
  if (!sequence::IsAbiFile(file) && !sequence::IsScfFile(file))
    return text(file + "\nNot a valid DNA sample file.");
  // The display still points to PreviewCub from the last preview and must release it before Import
  // changes its contents.
  Chroma->ReleaseCube();
  if (!PreviewCub->Import(file)) return text(file + "\nThe file is corrupted.");
  MiniChroma_ChromaMode();
  Chroma->AssignCube(PreviewCub.get(), false);
  // A label that was hidden until now may not have its final size yet. The floor of 60 pixels
  // keeps the graph drawable: a width of 12 becomes 60, while 200 stays 200.
  const int w = std::max(imgMiniChroma->width(), 60), h = std::max(imgMiniChroma->height(), 60);
  imgMiniChroma->setPixmap(QPixmap::fromImage(sequence::BuildQVGraph(*PreviewCub, w, h)));
  mmoFileInfo->setPlainText(Q(PreviewCub->Properties()));
}

// ---------------------------------------------------------------- opening files

void TFrmManager::OpenFileInViewerMode(const std::string& FileName) {
  // Sends a file to the window for its type: projects first, then chromatograms, then other
  // sequences. An unset callback is skipped. Supported files enter the recent list whatever the
  // callback returns; other types only get a message.
  SetStatusText(Q(FileName));
  if (!foundation::FileExistsMsg(FileName)) return;
  if (sequence::IsProjectFile(FileName)) {
    OpenProjectFile(FileName); // shows its window itself
    AddToRecent(FileName);
    return;
  }
  if (sequence::IsSequenceFile(FileName)) {
    LogToProgramLog("");
    LogToProgramLog("");
    if (sequence::IsChromatogramFile(FileName)) {
      if (OpenSingleChromatogram) OpenSingleChromatogram(*this, FileName);
    } else if (OpenSequenceViewer) {
      OpenSequenceViewer(FileName);
    }
    AddToRecent(FileName);
    return;
  }
  foundation::ShowInfo("Unsupported file type: " + fs::path(FileName).filename().string());
}

void TFrmManager::AddToRecent(const std::string& Path) {
  mruItems->ClearDeadPath();
  // Executables are left out silently, but a folder whose name looks like one is still accepted.
  if (foundation::IsExecutableFile(Path) && !IsFolder(Path)) return;
  // A file must exist and carry a folder part, or this throws std::runtime_error. "sample.scf"
  // alone is refused even if it lies in the working directory, because its parent path is empty.
  if (!IsFolder(Path)) {
    std::error_code ec;
    if (!fs::is_regular_file(Path, ec)) throw std::runtime_error("File not found! " + Path);
    if (fs::path(Path).parent_path().empty())
      throw std::runtime_error("Incomplete path detected! " + Path);
  }
  if (!mruItems->OwnerMenuItem()) mruItems->SetOwnerMenuItem(new QMenu(this));
  if (mruItems->AddItem(Path)) MRUListChanged();
}

void TFrmManager::MRUListChanged() {
  std::vector<std::string> items;
  for (const std::string& path : mruItems->RecentFiles())
    items.push_back(RecentChooserText(path));
  if (OnRecentListChanged) OnRecentListChanged(items);
}

void TFrmManager::mruItemsMenuClick(const std::string& FileName) {
  // A path that has vanished is not a folder either, so it goes to OpenFileInViewerMode, whose
  // existence check stops it.
  if (IsFolder(FileName)) {
    ExplorerGoTo(FileName);
    ShowProjManager();
  } else {
    OpenFileInViewerMode(FileName);
  }
}

// ---------------------------------------------------------------- drag and drop

void TFrmManager::DropFiles(QObject* Target, const std::vector<std::string>& Paths) {
  if (Paths.empty()) return;
  if (Target == JobList->viewport()) {
    // Folders in the drop are skipped, and the other paths are appended before a single cleaning
    // pass.
    for (const std::string& path : Paths)
      if (!IsFolder(path)) JobList->AddItem(path);
    CheckJobList();
    JobListChanged();
  } else if (Target == edtReference) {
    edtReference->setText(Q(Paths.front()));
  } else if (Target == Directory->viewport()) {
    const std::string& path = Paths.front();
    // A dropped file opens the folder it lies in: "/data/run1/a.scf" leads to "/data/run1".
    ExplorerGoTo(IsFolder(path) ? path : fs::path(path).parent_path().string());
  }
}

bool TFrmManager::DragAndDropEvent(QObject* watched, QEvent* event) {
  // Filters see events while the window is still being built.
  if (!JobList || !FileList || !Directory || !edtReference) return false;
  // Qt sends the drag events of a scrolling list to its viewport, not to the list itself, so the
  // viewports are compared here and in DropFiles.
  const bool target =
      watched == JobList->viewport() || watched == edtReference || watched == Directory->viewport();
  if (target && (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove)) {
    // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both. Qt delivers the later
    // drop only if these events were accepted.
    auto* drag = static_cast<QDragMoveEvent*>(event);
    if (LocalPaths(drag->mimeData()).empty()) return false;
    drag->acceptProposedAction();
    return true;
  }
  if (target && event->type() == QEvent::Drop) {
    auto* drop = static_cast<QDropEvent*>(event);
    DropFiles(watched, LocalPaths(drop->mimeData()));
    drop->acceptProposedAction();
    return true;
  }
  // Pressing on selected files and moving beyond the drag distance drags their full paths.
  if (watched == FileList->viewport() && event->type() == QEvent::MouseButtonPress)
    FDragStart = static_cast<QMouseEvent*>(event)->position().toPoint();
  if (watched == FileList->viewport() && event->type() == QEvent::MouseMove) {
    auto* move = static_cast<QMouseEvent*>(event);
    // The distance is the sum of both axes. With a start distance of 10, a move of 4 right and 3
    // down gives 7 and is still a click; 6 and 5 give 11 and start the drag.
    if (!(move->buttons() & Qt::LeftButton) ||
        (move->position().toPoint() - FDragStart).manhattanLength() <
            QApplication::startDragDistance())
      return false;
    const std::vector<std::string> files = SelectedFiles();
    if (files.empty()) return false;
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const std::string& file : files)
      urls << QUrl::fromLocalFile(Q(file));
    data->setUrls(urls);
    // The QDrag takes ownership of the data object. exec returns only when the drag has ended, and
    // offering only a copy keeps the target from moving the files away.
    auto* drag = new QDrag(FileList);
    drag->setMimeData(data);
    drag->exec(Qt::CopyAction);
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- keys and clicks

bool TFrmManager::eventFilter(QObject* watched, QEvent* event) {
  if (DragAndDropEvent(watched, event)) return true;
  if (event->type() == QEvent::KeyPress && (watched == edtPrjName || watched == edtProjPath)) {
    const QString text = static_cast<QKeyEvent*>(event)->text();
    // Keys that produce no text, such as the arrows, pass through unchecked.
    if (text.size() == 1) {
      const char32_t ch = text.at(0).unicode();
      const bool refused = watched == edtPrjName ? RefusedInNameBox(ch) : RefusedInPathBox(ch);
      if (refused) {
        foundation::BeepError();
        // Returning true swallows the key, so the refused character never reaches the box.
        return true;
      }
    }
  }
  // Releasing the mouse on the explorer's title saves the settings at once. The event still goes
  // on to the base class.
  if (event->type() == QEvent::MouseButtonRelease && watched == lblExplorerTitle) {
    SaveIniFile();
    SetStatusText("Program settings saved to disk.");
    PlayEventSound(3);
  }
  return QWidget::eventFilter(watched, event);
}

} // namespace dnawelto
