#pragma once
// A file list that selects by name, moves the selection, and deletes the current file from
// disk (to the trash) with the Delete key.
#include "foundation/ui/FileControls.h"

#include <functional>

namespace foundation {

using TOnSelChanged = std::function<void(QObject* Sender, int CurrentItem, int PreviousItem)>;

class TQuarnFileList : public TFileListBox {
  Q_OBJECT
public:
  explicit TQuarnFileList(QWidget* parent = nullptr);

  bool DelDeletesFile() const { return FDeleteFile; }
  bool DelShowConfirm() const { return FDelConfirm; }
  bool HintItemAuto() const { return FHintItemAu; }
  void SetDelDeletesFile(bool value) { FDeleteFile = value; }
  void SetDelShowConfirm(bool value) { FDelConfirm = value; }
  void SetHintItemAuto(bool value) { FHintItemAu = value; }

  // Fails the assertion unless 0 <= ItemPos < Count.
  void SelectItem(int ItemPos);
  // Selects the first item equal (ignoring case) to the file-name part of ItemName, unless the
  // current item already is that file.
  void SelectItem(const std::string& ItemName);
  void SelectFirstItem();
  void SelectItemClick(int ItemPos);
  void SimulateClickCurItem();
  void SimulateClickCurItemForce();
  std::string SelectedItem() const;
  int SelectionCount() const;
  void InvertSelection();
  void DeselectAll();
  bool MoveSelectionUp();
  bool MoveSelectionDwn();

  // Moves the current file to the trash (asking first when DelShowConfirm). The entry goes from
  // the list only when the file is really gone.
  void DeleteCurrentFile();
  // Removes the selected entries from the list (not from disk).
  void DeleteSelectedAndFocus();

  TNotifyEvent OnBeforeDelete;
  TNotifyEvent OnAfterDelete;
  TOnSelChanged OnChangeEx;

  // How a file goes to the trash; tests replace it. Arguments: path, ask first.
  std::function<bool(const std::string& path, bool confirm)> TrashFile;

protected:
  void Change() override;
  void ReadFileNames() override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void FireChangeEx(int current, int previous);

  bool FDeleteFile = true;
  bool FDelConfirm = true;
  bool FHintItemAu = true;
};

} // namespace foundation
