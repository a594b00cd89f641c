/*
 * Keeps a file list's current row, selection and change reports in step while code, keys or
 * re-reading move them. Selection by name, by step and after a delete all ends in SelectItem(int),
 * which makes sure Change runs even when the row stays the same. The Delete key leads to
 * DeleteCurrentFile, which hands the file to the replaceable TrashFile and then looks at the disk
 * to decide whether the entry goes.
 */
#include "foundation/ui/cvFileListBox.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QToolTip>

#include <filesystem>

namespace foundation {

TQuarnFileList::TQuarnFileList(QWidget* parent) : TFileListBox(parent) {
  setToolTip("Press the \"Delete\" key to delete the selected file from disk.");
  // Without tracking, move events come only while a button is held, and the hint would not follow
  // the pointer.
  setMouseTracking(true);
  TrashFile = [](const std::string& path, bool confirm) {
    return ShellDeleteFile(path, true, confirm, false);
  };
}

void TQuarnFileList::SelectItem(int ItemPos) {
  platform::Assert(ItemPos >= 0);
  platform::Assert(ItemPos < count(), "TQuarnFileList.SelectItem ItemPos< Count");
  clearSelection();
  // Compared before setCurrentRow, because afterwards the old row is lost.
  const bool moves = currentRow() != ItemPos;
  setCurrentRow(ItemPos); // fires the change when the row moves
  item(ItemPos)->setSelected(true);
  if (!moves) Change(); // callers rely on the change also for the item already current
}

void TQuarnFileList::SelectItem(const std::string& ItemName) {
  if (count() == 0) return;
  // Only the file name is compared, so "/data/a.txt" finds the entry "a.txt".
  const QString name = QString::fromStdString(std::filesystem::path(ItemName).filename().string());
  if (name.compare(QString::fromStdString(SelectedItem()), Qt::CaseInsensitive) == 0) return;
  for (int i = 0; i < count(); ++i)
    if (item(i)->text().compare(name, Qt::CaseInsensitive) == 0) {
      SelectItem(i);
      return;
    }
}

void TQuarnFileList::SelectFirstItem() {
  if (count() > 0) SelectItem(0);
}

void TQuarnFileList::SelectItemClick(int ItemPos) {
  SelectItem(ItemPos);
  Click();
}

void TQuarnFileList::SimulateClickCurItem() {
  if (currentRow() >= 0) Click();
}

void TQuarnFileList::SimulateClickCurItemForce() {
  if (count() == 0) return;
  // With nothing highlighted the first item is selected, so the click has an item to act on.
  if (selectedItems().isEmpty()) SelectItem(0);
  Click();
}

std::string TQuarnFileList::SelectedItem() const {
  // This is the current item, which need not be among the highlighted ones.
  const QListWidgetItem* current = currentItem();
  return current ? current->text().toStdString() : std::string();
}

int TQuarnFileList::SelectionCount() const { return static_cast<int>(selectedItems().size()); }

void TQuarnFileList::InvertSelection() {
  for (int i = 0; i < count(); ++i)
    item(i)->setSelected(!item(i)->isSelected());
}

void TQuarnFileList::DeselectAll() { clearSelection(); }

void TQuarnFileList::FireChangeEx(int current, int previous) {
  if (OnChangeEx) OnChangeEx(this, current, previous);
}

bool TQuarnFileList::MoveSelectionUp() {
  if (count() == 0 || currentRow() <= 0) return false;
  const int previous = currentRow();
  SelectItem(previous - 1);
  FireChangeEx(currentRow(), previous);
  return true;
}

bool TQuarnFileList::MoveSelectionDwn() {
  if (count() == 0 || currentRow() < 0 || currentRow() >= count() - 1) return false;
  const int previous = currentRow();
  SelectItem(previous + 1);
  FireChangeEx(currentRow(), previous);
  return true;
}

void TQuarnFileList::Change() {
  // OnChangeEx fires only for a row other than the last one recorded, while the base Change below
  // runs each time.
  if (count() > 0 && currentRow() != FLastSel) FireChangeEx(currentRow(), FLastSel);
  TFileListBox::Change();
}

void TQuarnFileList::ReadFileNames() {
  // The name is taken before the base class refills the list, as row numbers may mean other files
  // afterwards.
  const std::string selected = SelectedItem();
  TFileListBox::ReadFileNames();
  if (!selected.empty()) SelectItem(selected);
}

void TQuarnFileList::DeleteCurrentFile() {
  if (count() == 0 || currentRow() < 0) return;
  // Path and row are fixed before OnBeforeDelete runs, so a handler that moves the selection does
  // not change which file is deleted.
  const std::string path = FileName();
  if (!FileExistsMsg(path)) return;
  const int index = currentRow();
  if (OnBeforeDelete) OnBeforeDelete(this);
  const bool trashed = TrashFile && TrashFile(path, FDelConfirm);
  if (!trashed) ShowWarning("File not deleted.\r\n" + path);
  // The entry stays while the file is still there (a refused or failed delete).
  std::error_code ec;
  // symlink_status looks at a link itself, so a link whose target is missing still counts as
  // present.
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    delete takeItem(index);
    // The next file moves into the freed row; deleting row 4 of 5 leaves 4 entries, so min(4, 3)
    // selects the new last one.
    if (count() > 0) SelectItem(std::min(index, count() - 1));
  }
  if (OnAfterDelete) OnAfterDelete(this);
}

void TQuarnFileList::DeleteSelectedAndFocus() {
  const int index = currentRow();
  // selectedItems returns a separate list, so taking items out does not disturb the loop. Each row
  // is looked up afresh because earlier removals shift the later ones.
  for (QListWidgetItem* selected : selectedItems())
    delete takeItem(row(selected));
  // With no current row, index is -1 and the clamp selects row 0.
  if (count() > 0) SelectItem(std::clamp(index, 0, count() - 1));
}

void TQuarnFileList::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && FDeleteFile) DeleteCurrentFile();
  TFileListBox::keyReleaseEvent(event);
}

void TQuarnFileList::mouseMoveEvent(QMouseEvent* event) {
  TFileListBox::mouseMoveEvent(event);
  if (!FHintItemAu || count() == 0) return;
  const QListWidgetItem* under = itemAt(event->position().toPoint());
  // Off the items the hint becomes empty, which clears the tooltip.
  const QString hint = under ? under->text() : QString();
  if (hint != toolTip()) {
    QToolTip::hideText(); // so that the new hint appears
    setToolTip(hint);
  }
}

} // namespace foundation
