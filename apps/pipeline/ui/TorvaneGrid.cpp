/*
 * Shows a TTorvaneTable in an editable table view. Table row 0 holds the column names, so model
 * row r is table row r + 1 throughout. The model caches the row and column counts it last
 * announced to the view; Reset announces everything anew, while RowsChanged announces only the
 * difference to the live table. Edits go from the delegate's editor through setData into the
 * table, and the grid adds column widths, search and the Delete key.
 */
#include "apps/pipeline/ui/TorvaneGrid.h"

#include "apps/pipeline/ProjectFiles.h"
#include "apps/pipeline/TorvaneTable.h"

#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <algorithm>
#include <stdexcept>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

// ---------------------------------------------------------------------------------------------
// Model

void TTorvaneTableModel::SetTable(TTorvaneTable* Table) {
  FTable = Table;
  Reset();
}

void TTorvaneTableModel::Reset() {
  // The counts may change only between the begin and end calls, because the view drops its indexes
  // and selection there.
  beginResetModel();
  FRows = FTable ? FTable->RowCount() - 1 : 0;
  FCols = FTable ? FTable->ColCount() : 0;
  KeepHeaders();
  endResetModel();
}

void TTorvaneTableModel::KeepHeaders() {
  FHeaders.clear();
  for (int c = 0; FTable && c < FCols && c < FTable->ColCount(); ++c)
    FHeaders.push_back(ToQ(FTable->getCell(0, c)));
}

// Brings the view up to date without a reset, so selection and scroll position survive. The cached
// counts say what the view knows: with FRows 10 and 13 data rows in the table, rows 10 to 12 are
// announced as inserted, and dataChanged then runs from the first changed row to row 12.
void TTorvaneTableModel::RowsChanged(int FirstDataRow) {
  if (!FTable) return;
  const int cols = FTable->ColCount();
  const int rows = FTable->RowCount() - 1;
  int first = std::max(0, FirstDataRow);
  if (cols > FCols) {
    beginInsertColumns({}, FCols, cols - 1);
    FCols = cols;
    endInsertColumns();
  } else if (cols < FCols) {
    beginRemoveColumns({}, cols, FCols - 1);
    FCols = cols;
    endRemoveColumns();
  }
  if (rows > FRows) {
    // When rows were added, the refresh starts no later than the first new one, even if the caller
    // named a row further down.
    first = std::min(first, FRows);
    beginInsertRows({}, FRows, rows - 1);
    FRows = rows;
    endInsertRows();
  } else if (rows < FRows) {
    beginRemoveRows({}, rows, FRows - 1);
    FRows = rows;
    endRemoveRows();
  }
  // The names are copied again and the whole header repainted, because a count comparison does not
  // notice a renamed or moved column.
  KeepHeaders();
  if (FCols > 0) emit headerDataChanged(Qt::Horizontal, 0, FCols - 1);
  if (FRows > 0 && FCols > 0 && first < FRows)
    emit dataChanged(index(first, 0), index(FRows - 1, FCols - 1));
}

int TTorvaneTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FRows;
}

int TTorvaneTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : FCols;
}

bool TTorvaneTableModel::InTable(int DataRow, int Col) const {
  // Tests against the live table, not the cached counts: the table can shrink before RowsChanged
  // tells the view, and a paint in between must not read a missing cell. The + 1 skips the header
  // row.
  return FTable && DataRow >= 0 && DataRow + 1 < FTable->RowCount() && Col >= 0 &&
         Col < FTable->ColCount();
}

QVariant TTorvaneTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || !InTable(index.row(), index.column())) return {};
  if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ToolTipRole) return {};
  const QString text = ToQ(FTable->getCell(index.row() + 1, index.column()));
  // Only the display and tooltip texts are cut. The edit role returns the full text, which keeps
  // editing from shortening a cell and lets FindNext search all of it.
  if (role == Qt::DisplayRole && text.size() > kMaxShownChars) return text.left(kMaxShownChars);
  if (role == Qt::ToolTipRole && text.size() > kMaxShownChars)
    return text.left(kMaxShownChars) + QString::fromUtf8("…");
  return text;
}

bool TTorvaneTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (role != Qt::EditRole || !index.isValid() || !InTable(index.row(), index.column()))
    return false;
  FTable->setCell(index.row() + 1, index.column(), value.toString().toStdString());
  emit dataChanged(index, index);
  return true;
}

Qt::ItemFlags TTorvaneTableModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant TTorvaneTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (!FTable || section < 0 || section >= FTable->ColCount()) return {};
  return ToQ(FTable->getCell(0, section));
}

// ---------------------------------------------------------------------------------------------
// Delegate

QWidget* TCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
  // The length of the full text picks the editor: above kLineEditMax it is a plain text box,
  // otherwise the line edit of the base class. The two methods below recognise the editor by its
  // class.
  if (index.data(Qt::EditRole).toString().size() > kLineEditMax) {
    auto* editor = new QPlainTextEdit(parent);
    editor->setLineWrapMode(QPlainTextEdit::NoWrap);
    return editor;
  }
  auto* editor = qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
  // A line edit cuts text beyond its maximum length. The longest text that gets here has
  // kLineEditMax characters, so it fits with room for one more; a cell filled to that limit opens
  // in the plain text box next time.
  if (editor) editor->setMaxLength(kLineEditMax + 1);
  return editor;
}

void TCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  const QString text = index.data(Qt::EditRole).toString();
  if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
    plain->setPlainText(text);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    line->setText(text);
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                 const QModelIndex& index) const {
  if (auto* plain = qobject_cast<QPlainTextEdit*>(editor)) {
    model->setData(index, plain->toPlainText(), Qt::EditRole);
    return;
  }
  if (auto* line = qobject_cast<QLineEdit*>(editor)) {
    model->setData(index, line->text(), Qt::EditRole);
    return;
  }
  QStyledItemDelegate::setModelData(editor, model, index);
}

// ---------------------------------------------------------------------------------------------
// Grid

TTorvaneGrid::TTorvaneGrid(QWidget* parent) : QTableView(parent), FDelegate(this) {
  setModel(&FModel);
  setItemDelegate(&FDelegate);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  setWordWrap(false);
  setShowGrid(true);
  horizontalHeader()->setDefaultSectionSize(80);
  horizontalHeader()->setSectionsMovable(false);
  horizontalHeader()->setHighlightSections(false);
  verticalHeader()->setVisible(false);
  verticalHeader()->setDefaultSectionSize(18);
  verticalHeader()->setMinimumSectionSize(16);
  // The cursor cell: yellow text on navy.
  QPalette pal = palette();
  pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
  pal.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
  setPalette(pal);
}

void TTorvaneGrid::AssignTable(TTorvaneTable* Table) {
  FModel.SetTable(Table);
  RefreshData();
}

void TTorvaneGrid::RefreshData() {
  if (!FModel.Table()) throw std::runtime_error("TrvTable not assigned!");
  // Columns keep their widths by name (a column inserted in front shifts the others); new ones
  // get room for their name.
  QHash<QString, int> widths;
  // The widths must be collected before Reset, while the columns still stand where the user sized
  // them. For a repeated name the first column's width is kept and later given to all columns of
  // that name.
  for (int c = 0; c < FModel.columnCount(); ++c) {
    const QString name = FModel.ShownHeader(c);
    if (!widths.contains(name)) widths.insert(name, columnWidth(c));
  }
  FModel.Reset();
  for (int c = 0; c < FModel.columnCount(); ++c) {
    const QString name = FModel.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    setColumnWidth(c, widths.value(name, NewColumnWidth(c)));
  }
}

int TTorvaneGrid::NewColumnWidth(int Col) const {
  const QString name = FModel.headerData(Col, Qt::Horizontal, Qt::DisplayRole).toString();
  const int text = horizontalHeader()->fontMetrics().horizontalAdvance(name) + 16;
  // With the default section size of 80, a name 50 pixels wide gives 66 and is raised to 80, while
  // one of 300 gives 316 and is cut to 240. The default size must not exceed 240, since clamp
  // needs ordered bounds.
  return std::clamp(text, horizontalHeader()->defaultSectionSize(), 240);
}

// Row counts like the table, with 1 as the first data row. For Row 5 the refresh starts at model
// row 3, which is table row 4, so both the reported row and the one before it are repainted.
void TTorvaneGrid::RefreshRows(int Row) {
  if (!FModel.Table()) throw std::runtime_error("TrvTable not assigned!");
  // Only columns beyond the old count get a computed width, so widths set by the user stay.
  const int before = FModel.columnCount();
  // Tasks report either the row they finished or the one after it: both are signalled.
  FModel.RowsChanged(Row - 2);
  for (int c = before; c < FModel.columnCount(); ++c)
    setColumnWidth(c, NewColumnWidth(c));
  // A row past the end falls back to the last one: with 10 data rows, Row 11 gives model row 9.
  // Row 0 gives -1 and does not scroll.
  const int dataRow = std::min(Row, FModel.rowCount()) - 1;
  if (dataRow >= 0 && FModel.columnCount() > 0)
    scrollTo(FModel.index(dataRow, std::max(0, currentIndex().column())),
             QAbstractItemView::PositionAtBottom);
}

int TTorvaneGrid::CurrentTableRow() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.row() + 1 : -1;
}

int TTorvaneGrid::CurrentCol() const {
  const QModelIndex index = currentIndex();
  return index.isValid() ? index.column() : -1;
}

bool TTorvaneGrid::FindNext(const QString& Text, bool CaseSensitive) {
  const int rows = FModel.rowCount();
  const int cols = FModel.columnCount();
  // Computed in 64 bits, as 1,000,000 rows of 3,000 columns already exceed an int.
  const long long cells = static_cast<long long>(rows) * cols;
  if (Text.isEmpty() || cells == 0) return false;
  const QModelIndex current = currentIndex();
  const long long start =
      current.isValid() ? static_cast<long long>(current.row()) * cols + current.column() : -1;
  const Qt::CaseSensitivity sensitivity = CaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // Cells are numbered row by row and the search wraps around. In a grid of 3 rows and 4 columns
  // with the cursor at row 1, column 2, start is 6: step 1 tests cell 7 and step 12 returns to
  // cell 6, so the current cell is tried last. Without a cursor, start is -1 and the search begins
  // at cell 0.
  for (long long step = 1; step <= cells; ++step) {
    const long long at = (start + step) % cells;
    const QModelIndex index =
        FModel.index(static_cast<int>(at / cols), static_cast<int>(at % cols));
    if (index.data(Qt::EditRole).toString().contains(Text, sensitivity)) {
      setCurrentIndex(index);
      scrollTo(index);
      return true;
    }
  }
  return false;
}

std::vector<int> TTorvaneGrid::ColumnWidths() const {
  std::vector<int> widths;
  for (int c = 0; c < FModel.columnCount(); ++c)
    widths.push_back(columnWidth(c));
  return widths;
}

void TTorvaneGrid::SetColumnWidths(const std::vector<int>& Widths) {
  // A list shorter than the grid leaves the remaining columns as they are, surplus entries are
  // ignored, and negative widths become 0.
  for (int c = 0; c < static_cast<int>(Widths.size()) && c < FModel.columnCount(); ++c)
    setColumnWidth(c, std::max(Widths[static_cast<size_t>(c)], 0));
}

bool TTorvaneGrid::SaveHeaderWidths(const std::filesystem::path& FileName) const {
  return SaveColumnWidths(FileName, ColumnWidths());
}

bool TTorvaneGrid::LoadHeaderWidths(const std::filesystem::path& FileName) {
  const auto widths = LoadColumnWidths(FileName, FModel.columnCount());
  // Without usable widths the columns stay untouched.
  if (!widths) return false;
  SetColumnWidths(*widths);
  return true;
}

void TTorvaneGrid::keyPressEvent(QKeyEvent* event) {
  // Delete empties the current cell only, not the whole selection. While a cell is being edited
  // the key goes on to the base class.
  if (event->key() == Qt::Key_Delete && state() != QAbstractItemView::EditingState &&
      currentIndex().isValid()) {
    FModel.setData(currentIndex(), QString(), Qt::EditRole);
    return;
  }
  QTableView::keyPressEvent(event);
}

} // namespace pipeline
