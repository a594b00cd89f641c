#pragma once
// A multi-select list box that reports additions and deletions, deletes the selection with the
// Delete key, selects with the right button, shows the item under the mouse as its hint, and
// has list utilities (duplicates, moving, limits, files).
#include "foundation/cvListBox.h"
#include "foundation/ui/VclControls.h"

#include <QListWidget>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace foundation {

enum TLBNotifications { lbAdded, lbInserted, lbDeleted };
using TLBNotifyEvent = std::function<void(QObject* Sender, TLBNotifications Command)>;

class TQuarnListBox : public QListWidget {
  Q_OBJECT
public:
  explicit TQuarnListBox(QWidget* parent = nullptr);

  // --- Items (texts and the objects kept with them; objects are not owned) ---
  int Count() const { return count(); }
  std::string Item(int index) const;
  void SetItem(int index, const std::string& text);
  std::vector<std::string> Items() const;
  void SetItems(const std::vector<std::string>& items);
  void AddItem(const std::string& text, void* object = nullptr);
  void InsertItem(int index, const std::string& text, void* object = nullptr);
  void DeleteItem(int index);
  void* Object(int index) const;
  int ItemIndex() const { return currentRow(); }
  void SetItemIndex(int index);
  bool Selected(int index) const;
  void SetSelected(int index, bool selected);

  // --- Properties ---
  bool Respond2DeleteKey() const { return FDeleteKey; }
  void SetRespond2DeleteKey(bool value) { FDeleteKey = value; }
  bool RightClickSelects() const { return FRClkSel; }
  void SetRightClickSelects(bool value) { FRClkSel = value; }
  std::string HintPrefix() const { return FHintPrefix; }
  void SetHintPrefix(const std::string& value) { FHintPrefix = value; }
  bool HintItemAuto() const { return FHintItemAu; }
  void SetHintItemAuto(bool value) { FHintItemAu = value; }
  std::string HintDefault() const { return FHintDef; }
  void SetHintDefault(const std::string& value) { FHintDef = value; }
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool value) { FShowHint = value; }
  bool MultiSelect() const { return selectionMode() != QAbstractItemView::SingleSelection; }
  void SetMultiSelect(bool value);
  // Pixels per item (16).
  int ItemHeight() const { return FItemHeight; }
  void SetItemHeight(int value);
  // The horizontal extent NeedScrollBar computed (widest item + 6).
  int ScrollWidth() const { return FScrollWidth; }

  // --- Operations ---
  void NeedScrollBar();
  int SelCountEx() const;
  // Nothing selected: the error beep. Else deletes the selection and selects the item now at
  // the lowest deleted index (or the last one).
  void DeleteSelected();
  void DeleteFirst(int iCount);
  // Keeps the list to what is visible: deletes the oldest items, then adds Msg.
  void AddLimit(const std::string& Msg);
  // Whole items that fit, less one.
  int VisibleItems() const;
  void ScrollAtTheEnd();
  // Moves the texts of the first iCount items to the end of another list box.
  void MoveTo(TQuarnListBox& ListBox, int iCount);
  void SelectItemSafe(int Index);
  void SelectFirstItem();
  void SelectLastItem();
  // To the next item; the error beep at the last one.
  void SelectNext();
  std::string SelectedItem() const;
  std::string SelectedItemForce();
  // Each selected text followed by CR LF.
  std::string SelectedItems() const;
  void DeSelectAll();
  void* SelectedObject() const;
  void MoveUp();
  void MoveDown();
  // Exchanges the texts; the objects stay.
  void SwapItems(int x, int y);
  int FindItem(const std::string& aText) const;
  void Trim();
  int RemoveDuplicates();
  int RemoveEmptyLines();
  int RemoveLongLines(int iLength);
  // The items become the file's lines; nothing when the file does not exist.
  void LoadFromFile(const std::filesystem::path& FileName);
  // Every item followed by CR LF, UTF-8 without byte-order mark.
  void SaveToFile(const std::filesystem::path& FileName) const;

  TLBNotifyEvent OnChange;

protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

private:
  void Notify(TLBNotifications command);
  // Inserts the row and reports it as the command.
  void InsertRow(int index, const std::string& text, void* object, TLBNotifications command);

  bool FDeleteKey = true;
  bool FRClkSel = true;
  std::string FHintPrefix;
  bool FHintItemAu = true;
  std::string FHintDef;
  bool FShowHint = true;
  int FItemHeight = 16;
  int FScrollWidth = 0;
  int FInsertCommand = -1; // the report of the row being inserted; -1: judged by its place
};

} // namespace foundation
