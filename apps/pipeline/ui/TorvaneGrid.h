#pragma once
// The results grid: a table view over the pipeline's results table. The model reads the cells
// straight from the table (no copy); row 0 of the table is the header. After each row of a run
// only the rows from the changed one on are signalled, so the view repaints what it shows and
// nothing is copied. Cells longer than 4000 characters are shown cut, but an edit works on the
// whole value, so editing never shortens a cell.
#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <filesystem>
#include <vector>

namespace pipeline {

class TTorvaneTable;

class TTorvaneTableModel : public QAbstractTableModel {
  Q_OBJECT
public:
  static constexpr int kMaxShownChars = 4000;

  explicit TTorvaneTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  TTorvaneTable* Table() const { return FTable; }
  void SetTable(TTorvaneTable* Table);

  // The whole table again (after a command that may have changed anything).
  void Reset();
  // The table may have grown or shrunk; rows from FirstDataRow (0-based, data rows) on changed.
  void RowsChanged(int FirstDataRow);

  // The column names as the view was last told them (the table may have changed since).
  QString ShownHeader(int Col) const {
    return Col >= 0 && Col < FHeaders.size() ? FHeaders[Col] : QString();
  }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  // DisplayRole: the cell cut to kMaxShownChars; EditRole and ToolTipRole: the whole cell.
  QVariant data(const QModelIndex& index, int role) const override;
  // Writes the text into the table cell.
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  bool InTable(int DataRow, int Col) const;
  void KeepHeaders();

  TTorvaneTable* FTable = nullptr;
  int FRows = 0; // data rows the view knows of
  int FCols = 0;
  QStringList FHeaders;
};

// A line editor for ordinary cells; a plain-text editor for cells too long for a line edit.
class TCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  static constexpr int kLineEditMax = 32000;

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model,
                    const QModelIndex& index) const override;
};

class TTorvaneGrid : public QTableView {
  Q_OBJECT
public:
  explicit TTorvaneGrid(QWidget* parent = nullptr);

  TTorvaneTableModel& Model() { return FModel; }
  TTorvaneTable* TrvTable() const { return FModel.Table(); }
  // Binds the table and refreshes.
  void AssignTable(TTorvaneTable* Table);
  // Raises "TrvTable not assigned!" without a table.
  void RefreshData();
  // After a run's row: the rows from the one before Row (a table row, 1 = first data row) on,
  // and Row scrolled up to the bottom of the view.
  void RefreshRows(int Row);

  // The current cell as table coordinates (row 1 = first data row); -1 when none.
  int CurrentTableRow() const;
  int CurrentCol() const;

  // Selects the next data cell after the current one (row by row, from the last cell on to the
  // first) that contains Text; false when none does (the current cell stays).
  bool FindNext(const QString& Text, bool CaseSensitive);

  std::vector<int> ColumnWidths() const;
  void SetColumnWidths(const std::vector<int>& Widths);
  bool SaveHeaderWidths(const std::filesystem::path& FileName) const;
  // A missing or foreign width file changes nothing.
  bool LoadHeaderWidths(const std::filesystem::path& FileName);

protected:
  // Delete empties the current cell (not the row).
  void keyPressEvent(QKeyEvent* event) override;

private:
  // The default width, or more when the column's name needs it (up to a limit).
  int NewColumnWidth(int Col) const;

  TTorvaneTableModel FModel;
  TCellDelegate FDelegate;
};

} // namespace pipeline
