/*
 * Gives Qt's list widget an interface of row indexes and UTF-8 strings, with an untyped object
 * pointer kept beside each text. Row changes are reported from the model's rowsInserted and
 * rowsRemoved signals, which call OnChange once per row; InsertRow leaves its command in
 * FInsertCommand so that the handler knows which call caused the insertion. The current row
 * (ItemIndex) and the selection are separate states here: SetItemIndex moves the first without
 * touching the second, so the selecting methods that need both set both.
 */
#include "foundation/ui/cvListBoxUi.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/cmVclUtils.h"
#include "platform/Utf8.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QToolTip>

#include <algorithm>

namespace foundation {

namespace {

constexpr int kObjectRole = Qt::UserRole + 1;

// Items of one fixed height.
class TFixedHeightDelegate : public QStyledItemDelegate {
public:
  // Keeps a reference, not a copy: the list box passes its own FItemHeight, so a height set later
  // is seen at the next layout. The int must live as long as the delegate is in use.
  TFixedHeightDelegate(const int& height, QObject* parent)
      : QStyledItemDelegate(parent), height_(height) {}
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setHeight(height_);
    return size;
  }

private:
  const int& height_;
};

QString Q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

TQuarnListBox::TQuarnListBox(QWidget* parent) : QListWidget(parent) {
  SetMultiSelect(true);
  setItemDelegate(new TFixedHeightDelegate(FItemHeight, this));
  // With uniform sizes the view may measure one row and reuse the result, which is why
  // SetItemHeight has to ask for a new layout.
  setUniformItemSizes(true);
  // Without tracking, move events arrive only while a button is held, and the item hint would not
  // follow the mouse.
  setMouseTracking(true);
  connect(model(), &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) {
            // Our own calls say what they did; rows added through the widget's API count as
            // added at the end and inserted elsewhere.
            const TLBNotifications command = FInsertCommand >= 0
                                                 ? static_cast<TLBNotifications>(FInsertCommand)
                                                 : (last == count() - 1 ? lbAdded : lbInserted);
            for (int i = first; i <= last; ++i)
              Notify(command);
          });
  connect(model(), &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) {
            // The rows are already gone when this runs, so OnChange sees the reduced count().
            for (int i = first; i <= last; ++i)
              Notify(lbDeleted);
          });
}

void TQuarnListBox::Notify(TLBNotifications command) {
  if (OnChange) OnChange(this, command);
}

std::string TQuarnListBox::Item(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? entry->text().toStdString() : std::string();
}

// An index out of range is ignored. Changing a text neither inserts nor removes a row, so OnChange
// is not called.
void TQuarnListBox::SetItem(int index, const std::string& text) {
  if (QListWidgetItem* entry = item(index)) entry->setText(Q(text));
}

std::vector<std::string> TQuarnListBox::Items() const {
  std::vector<std::string> items;
  items.reserve(count());
  for (int i = 0; i < count(); ++i)
    items.push_back(item(i)->text().toStdString());
  return items;
}

// Rebuilds the list from texts alone: the new rows carry null objects and nothing is selected.
// Each added row is reported as lbAdded.
void TQuarnListBox::SetItems(const std::vector<std::string>& items) {
  clear();
  for (const std::string& text : items)
    AddItem(text);
}

void TQuarnListBox::AddItem(const std::string& text, void* object) {
  InsertRow(count(), text, object, lbAdded);
}

void TQuarnListBox::InsertItem(int index, const std::string& text, void* object) {
  InsertRow(index, text, object, lbInserted);
}

void TQuarnListBox::InsertRow(int index, const std::string& text, void* object,
                              TLBNotifications command) {
  auto* entry = new QListWidgetItem(Q(text));
  entry->setData(kObjectRole, QVariant::fromValue(reinterpret_cast<quintptr>(object)));
  // The signal fires inside insertItem, so the command must be set before the call and reset after
  // it. With five rows, InsertItem(5, ...) appends yet still reports lbInserted, where the
  // widget's own insertItem would report lbAdded.
  FInsertCommand = command;
  // A negative index inserts at the top and one past the end appends.
  insertItem(std::clamp(index, 0, count()), entry);
  FInsertCommand = -1;
}

// takeItem hands the entry over to the caller, so it must be deleted here. For an index out of
// range it returns null, and deleting null does nothing.
void TQuarnListBox::DeleteItem(int index) { delete takeItem(index); }

void* TQuarnListBox::Object(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry ? reinterpret_cast<void*>(entry->data(kObjectRole).value<quintptr>()) : nullptr;
}

void TQuarnListBox::SetItemIndex(int index) { setCurrentRow(index, QItemSelectionModel::NoUpdate); }

bool TQuarnListBox::Selected(int index) const {
  const QListWidgetItem* entry = item(index);
  return entry && entry->isSelected();
}

void TQuarnListBox::SetSelected(int index, bool selected) {
  if (QListWidgetItem* entry = item(index)) entry->setSelected(selected);
}

void TQuarnListBox::SetMultiSelect(bool value) {
  setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                         : QAbstractItemView::SingleSelection);
}

void TQuarnListBox::SetItemHeight(int value) {
  // At least 1, because VisibleItems divides by the height.
  FItemHeight = std::max(1, value);
  doItemsLayout();
}

// Measures every text, so the cost grows with the list; it runs again on each resize. Adding items
// does not update the width by itself.
void TQuarnListBox::NeedScrollBar() {
  int widest = 0;
  for (int i = 0; i < count(); ++i)
    widest = std::max(widest, fontMetrics().horizontalAdvance(item(i)->text()));
  FScrollWidth = widest + 6;
}

void TQuarnListBox::resizeEvent(QResizeEvent* event) {
  QListWidget::resizeEvent(event);
  NeedScrollBar();
}

int TQuarnListBox::SelCountEx() const {
  int selected = 0;
  for (int i = 0; i < count(); ++i)
    selected += item(i)->isSelected() ? 1 : 0;
  return selected;
}

// With rows 1 and 3 of six selected, lowest is 1; rows 3 and 1 go, four remain, and row 1
// (formerly row 2) is selected.
void TQuarnListBox::DeleteSelected() {
  int lowest = -1;
  for (int i = 0; i < count() && lowest < 0; ++i)
    if (item(i)->isSelected()) lowest = i;
  if (lowest < 0) {
    BeepError();
    return;
  }
  // From the bottom up, so that a deletion does not shift the rows still to be checked.
  for (int i = count() - 1; i >= 0; --i)
    if (item(i)->isSelected()) DeleteItem(i);
  if (count() == 0) return;
  // When the tail was deleted, lowest lies past the end: rows 4 and 5 of six leave four rows, so
  // row 3 is selected.
  SelectItemSafe(std::min(lowest, count() - 1));
}

void TQuarnListBox::DeleteFirst(int iCount) {
  for (int i = 0; i < iCount && count() > 0; ++i)
    DeleteItem(0);
}

// The list settles at VisibleItems() + 1 rows. A viewport 160 pixels high with 16-pixel items
// gives 160 / 16 - 1 = 9; with 12 rows, three are deleted and one added, leaving ten. In a
// viewport lower than one item VisibleItems() is -1 and excess exceeds count(), which DeleteFirst
// tolerates by stopping at an empty list.
void TQuarnListBox::AddLimit(const std::string& Msg) {
  const int excess = count() - VisibleItems();
  if (excess > 0) DeleteFirst(excess);
  AddItem(Msg);
}

int TQuarnListBox::VisibleItems() const { return viewport()->height() / FItemHeight - 1; }

void TQuarnListBox::ScrollAtTheEnd() {
  if (count() > 0) scrollToItem(item(count() - 1), QAbstractItemView::PositionAtTop);
}

// Objects are not carried over. All texts are copied before the first deletion, so the source
// indexes stay valid during the loop.
void TQuarnListBox::MoveTo(TQuarnListBox& ListBox, int iCount) {
  iCount = std::min(iCount, count());
  for (int i = 0; i < iCount; ++i)
    ListBox.AddItem(Item(i));
  DeleteFirst(iCount);
}

// Clamps instead of failing: -1 selects the first row, a large index the last. In multi-select
// mode the rows already selected stay so.
void TQuarnListBox::SelectItemSafe(int Index) {
  if (count() == 0) return;
  const int row = std::clamp(Index, 0, count() - 1);
  SetItemIndex(row);
  SetSelected(row, true);
}

void TQuarnListBox::SelectFirstItem() {
  if (count() == 0) return;
  SetItemIndex(0);
  SetSelected(0, true);
}

void TQuarnListBox::SelectLastItem() {
  if (count() > 0) SetSelected(count() - 1, true);
}

// With no current row ItemIndex() is -1, so the first call selects row 0. An empty list beeps.
void TQuarnListBox::SelectNext() {
  if (ItemIndex() + 1 >= count()) {
    BeepError();
    return;
  }
  const int next = ItemIndex() + 1;
  SetItemIndex(next);
  SetSelected(next, true);
}

std::string TQuarnListBox::SelectedItem() const {
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) return Item(i);
  return "";
}

// Empty only when the list is empty or row 0 has no text. A selected item without text counts as
// no selection, so row 0 is selected and returned instead.
std::string TQuarnListBox::SelectedItemForce() {
  if (count() == 0) return "";
  if (ItemIndex() < 0) SetItemIndex(0);
  std::string text = SelectedItem();
  if (text.empty()) {
    SetSelected(0, true);
    text = Item(0);
  }
  return text;
}

std::string TQuarnListBox::SelectedItems() const {
  std::string texts;
  for (int i = 0; i < count(); ++i)
    if (item(i)->isSelected()) texts += Item(i) + "\r\n";
  return texts;
}

void TQuarnListBox::DeSelectAll() {
  for (int i = 0; i < count(); ++i)
    item(i)->setSelected(false);
}

// Goes by the current row, not by the selection, which may be elsewhere.
void* TQuarnListBox::SelectedObject() const {
  return ItemIndex() < 0 ? nullptr : Object(ItemIndex());
}

void TQuarnListBox::SwapItems(int x, int y) {
  if (x < 0 || y < 0 || x >= count() || y >= count() || x == y) return;
  const QString text = item(x)->text();
  item(x)->setText(item(y)->text());
  item(y)->setText(text);
}

// Only the text and the current row move; objects and selection marks stay at their rows. No
// current row (-1) and the top row both do nothing.
void TQuarnListBox::MoveUp() {
  const int index = ItemIndex();
  if (index <= 0) return;
  SwapItems(index, index - 1);
  SetItemIndex(index - 1);
}

void TQuarnListBox::MoveDown() {
  const int index = ItemIndex();
  if (index < 0 || index >= count() - 1) return;
  SwapItems(index, index + 1);
  SetItemIndex(index + 1);
}

int TQuarnListBox::FindItem(const std::string& aText) const { return FindLine(Items(), aText); }

void TQuarnListBox::Trim() {
  for (int i = 0; i < count(); ++i)
    SetItem(i, std::string(TrimBlanks(Item(i))));
}

int TQuarnListBox::RemoveDuplicates() {
  std::vector<std::string> items = Items();
  const int removed = RemoveDuplicateLines(items);
  // Rebuilding loses the objects and the selection, so a list without duplicates is left alone.
  if (removed > 0) SetItems(items);
  return removed;
}

int TQuarnListBox::RemoveEmptyLines() {
  int deleted = 0;
  for (int i = count() - 1; i >= 0; --i) {
    const std::string text = Item(i);
    // A single space counts as empty, two spaces do not.
    if (text.empty() || text == " ") {
      DeleteItem(i);
      ++deleted;
    }
  }
  return deleted;
}

// A text of exactly iLength stays. The comparison is signed, so a negative iLength deletes every
// row.
int TQuarnListBox::RemoveLongLines(int iLength) {
  int deleted = 0;
  for (int i = count() - 1; i >= 0; --i)
    if (static_cast<long long>(platform::CharCount(Item(i))) > iLength) {
      DeleteItem(i);
      ++deleted;
    }
  return deleted;
}

void TQuarnListBox::LoadFromFile(const std::filesystem::path& FileName) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec)) return;
  SetItems(TextToStringList(FileToString(FileName)));
}

void TQuarnListBox::SaveToFile(const std::filesystem::path& FileName) const {
  std::string text;
  for (const std::string& line : Items())
    text += line + "\r\n";
  StringToFile(FileName, text, true);
}

void TQuarnListBox::keyPressEvent(QKeyEvent* event) {
  if (FDeleteKey && event->key() == Qt::Key_Delete) DeleteSelected();
  QListWidget::keyPressEvent(event);
}

// A right click toggles one row and leaves the others: with rows 2 and 4 selected, clicking row 4
// leaves row 2. The early return keeps the widget's own press handling from changing that
// selection. A click below the items only takes the focus.
void TQuarnListBox::mousePressEvent(QMouseEvent* event) {
  if (FRClkSel && event->button() == Qt::RightButton) {
    SetFocusSafe(this);
    if (QListWidgetItem* entry = itemAt(event->position().toPoint())) {
      entry->setSelected(!entry->isSelected());
      SetItemIndex(row(entry));
    }
    return;
  }
  QListWidget::mousePressEvent(event);
}

void TQuarnListBox::mouseMoveEvent(QMouseEvent* event) {
  QListWidget::mouseMoveEvent(event);
  if (!FHintItemAu || !FShowHint || count() == 0) return;
  const QListWidgetItem* entry = itemAt(event->position().toPoint());
  if (!entry) {
    setToolTip(Q(FHintDef));
    if (!FHintDef.empty()) QToolTip::hideText();
    return;
  }
  const QString hint = Q(FHintPrefix) + entry->text();
  // Changed only when the text differs, so moving within one item leaves its hint on screen; a new
  // text hides the old hint first.
  if (toolTip() != hint) {
    setToolTip(hint);
    QToolTip::hideText();
  }
}

} // namespace foundation
