/*
 * Lists a folder's files, shows its path with sub-folders, and offers file masks.
 * TDirectoryListBox hands a new folder to its attached TFileListBox and TFilterComboBox hands it a
 * new mask; either makes the file list read the disk again. Attaching a file list sends it
 * nothing, so it follows from the next change on. Rebuilding a list blocks that widget's signals,
 * so filling it does not look like a user's selection.
 */
#include "foundation/ui/FileControls.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"

#include <QApplication>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>
#include <filesystem>

namespace foundation {

namespace {

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
}

// The depth of a folder item; its icon and name move right together.
constexpr int kFolderDepthRole = Qt::UserRole + 1;

class TFolderIndentDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    shifted.rect.setLeft(option.rect.left() + Indent(option, index));
    QStyledItemDelegate::paint(painter, shifted, index);
  }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The width grows by the same amount that paint shifts the item, so deep names keep their full
    // room.
    return QStyledItemDelegate::sizeHint(option, index) + QSize(Indent(option, index), 0);
  }

private:
  static int Indent(const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Two average character widths per level: depth 3 with characters 7 pixels wide shifts by 42.
    // An item without the role counts as depth 0.
    return index.data(kFolderDepthRole).toInt() * option.fontMetrics.averageCharWidth() * 2;
  }
};

} // namespace

QString QtFileFilter(const std::string& filter) {
  const std::vector<std::string> parts = SplitToStringList(filter, "|");
  QStringList lines;
  // Parts are taken in pairs and a last description without a mask is dropped: the parts Text,
  // *.txt;*.md and Odd give only "Text (*.txt *.md)".
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    QString masks = QString::fromStdString(parts[i + 1]);
    masks.replace(';', ' ');
    lines << QString::fromStdString(parts[i]) + " (" + masks + ")";
  }
  return lines.join(";;");
}

// --- TFileListBox ---

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  connect(this, &QListWidget::currentRowChanged, this, [this] { Change(); });
  connect(this, &QListWidget::itemClicked, this, [this] { Click(); });
}

void TFileListBox::SetDirectory(const std::string& folder) {
  // An empty folder stays empty, which ReadFileNames takes as nothing to list.
  FDirectory = folder.empty() ? std::string() : TrailPathDelimiter(folder);
  ReadFileNames();
}

void TFileListBox::SetMask(const std::string& mask) {
  FMask = mask.empty() ? "*.*" : mask;
  ReadFileNames();
}

std::string TFileListBox::FileName() const {
  const QListWidgetItem* item = currentItem();
  return item ? FDirectory + item->text().toStdString() : std::string();
}

void TFileListBox::SetFileName(const std::string& fileName) {
  const std::filesystem::path path(fileName);
  const std::string folder = ExtractFolder(fileName, true);
  // Without a folder part the name is looked up in the current list, and the disk is read again
  // only for a different folder. A file that the mask leaves out is not found, so nothing gets
  // selected.
  if (!folder.empty() && folder != FDirectory) SetDirectory(folder);
  const auto found = findItems(QString::fromStdString(path.filename().string()), Qt::MatchExactly);
  if (!found.isEmpty()) setCurrentItem(found.first());
}

void TFileListBox::ReadFileNames() {
  const QSignalBlocker quiet(this);
  // The old names go before the checks, so a missing folder leaves an empty list and not stale
  // entries.
  clear();
  FLastSel = -1;
  std::error_code ec;
  if (FDirectory.empty() || !std::filesystem::is_directory(FDirectory, ec)) return;
  std::vector<std::string> names;
  try {
    names = ListFilesOf(FDirectory, FMask, false, false);
  } catch (const EFileError&) {
    return; // the folder went away meanwhile
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  for (const std::string& name : names)
    addItem(QString::fromStdString(name));
}

void TFileListBox::Change() {
  // Stored before OnChange runs, so a handler already finds the new row here; it is -1 when no
  // item is current.
  FLastSel = currentRow();
  if (OnChange) OnChange(this);
}

void TFileListBox::Click() {
  if (OnClick) OnClick(this);
}

// --- TDirectoryListBox ---

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent) {
  // The view does not take ownership of a delegate; the parent passed here deletes it.
  setItemDelegate(new TFolderIndentDelegate(this));
  // ItemFolder returns a copy of the path, which matters because SetDirectory rebuilds the list
  // and deletes the activated item.
  connect(this, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { SetDirectory(ItemFolder(item)); });
}

std::string TDirectoryListBox::ItemFolder(const QListWidgetItem* item) {
  return item ? item->data(Qt::UserRole).toString().toStdString() : std::string();
}

void TDirectoryListBox::SetDirectory(const std::string& folder) {
  const std::string trailed = TrailPathDelimiter(folder);
  // Comparing the trailed form makes "/srv/data" and "/srv/data/" the same folder, with no rebuild
  // and no OnChange. After a real change the file list is updated first, so an OnChange handler
  // finds both lists on the new folder.
  if (trailed == FDirectory) return;
  FDirectory = trailed;
  BuildList();
  if (FFileList) FFileList->SetDirectory(FDirectory);
  if (OnChange) OnChange(this);
}

void TDirectoryListBox::AddFolderItem(const std::string& caption, const std::string& folder,
                                      int indent, const QIcon& icon) {
  auto* item = new QListWidgetItem(icon, QString::fromStdString(caption));
  item->setData(Qt::UserRole, QString::fromStdString(folder));
  item->setData(kFolderDepthRole, indent);
  addItem(item);
}

bool TDirectoryListBox::ListsSubFolder(const std::string& name) const {
  return name != "." && name != "..";
}

void TDirectoryListBox::BuildList() {
  const QSignalBlocker quiet(this);
  clear();
  if (FDirectory.empty()) return;
  const QIcon opened = style()->standardIcon(QStyle::SP_DirOpenIcon);
  const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);
  // For "/srv/data/" the items "/", "srv" and "data" get depths 0, 1 and 2 and the folders "/",
  // "/srv/" and "/srv/data/". The sub-folders then share depth 3.
  std::string walked = "/";
  AddFolderItem("/", walked, 0, opened);
  int depth = 1;
  for (const auto& part : std::filesystem::path(FDirectory).relative_path()) {
    // The trailing '/' makes the path end with an empty part, which is no folder.
    if (part.empty()) continue;
    walked += part.string() + "/";
    AddFolderItem(part.string(), walked, depth++, opened);
  }
  // Taken before the sub-folders are added, so it is the row of the current folder, the last one
  // of the path.
  const int current = count() - 1;

  std::vector<std::string> names;
  std::error_code ec;
  // An error ends the walk without throwing, and the names collected so far are still listed.
  for (std::filesystem::directory_iterator it(FDirectory, ec), end; !ec && it != end;
       it.increment(ec)) {
    // A separate error code lets one unreadable entry be skipped without ending the walk.
    std::error_code typeError;
    const std::string name = it->path().filename().string();
    if (it->is_directory(typeError) && ListsSubFolder(name)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), LessIgnoringCase);
  for (const std::string& name : names)
    AddFolderItem(name, FDirectory + name + "/", depth, closed);
  setCurrentRow(current);
}

// --- TFilterComboBox ---

TFilterComboBox::TFilterComboBox(QWidget* parent) : QComboBox(parent) {
  SetFilter("All files (*.*)|*.*");
  connect(this, &QComboBox::currentIndexChanged, this, [this] { ApplyMaskToFileList(); });
}

void TFilterComboBox::SetFilter(const std::string& filter) {
  FFilter = filter;
  FMasks.clear();
  // An attached file list is not told of the new filter: it keeps its mask until the selection
  // changes or ApplyMaskToFileList is called.
  const QSignalBlocker quiet(this);
  clear();
  const std::vector<std::string> parts = SplitToStringList(filter, "|");
  // Items and FMasks grow together, so the combo box index also picks the mask.
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    addItem(QString::fromStdString(parts[i]));
    FMasks.push_back(parts[i + 1]);
  }
  setCurrentIndex(FMasks.empty() ? -1 : 0);
}

std::string TFilterComboBox::Mask() const {
  const int index = currentIndex();
  return index >= 0 && index < static_cast<int>(FMasks.size()) ? FMasks[index] : "*.*";
}

void TFilterComboBox::ApplyMaskToFileList() {
  if (FFileList) FFileList->SetMask(Mask());
}

} // namespace foundation
