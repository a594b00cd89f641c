#pragma once
// The cell table behind the string grids: counts, fixed rows and columns, cell texts, the objects
// attached to cells and the column widths. Headless jobs fill and save tables with it; the grid
// widget draws one. Cells are kept in 8 bytes each, and only as far right as the last column
// that ever held a text, so that very wide grids stay small and columns drawn from other data
// (a grid whose texts are all in its first column) cost nothing.
#include <bit>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

// Base of the objects that callers attach to cells.
class TCellObject {
public:
  virtual ~TCellObject() = default;
};

// A cell's text in one machine word: up to 7 bytes inline, longer texts in a heap block.
class TCellText {
public:
  TCellText() = default;
  explicit TCellText(std::string_view text) { Assign(text); }
  TCellText(const TCellText& other) { Assign(other.View()); }
  TCellText(TCellText&& other) noexcept : word_(std::exchange(other.word_, 0)) {}
  TCellText& operator=(const TCellText& other);
  TCellText& operator=(TCellText&& other) noexcept;
  ~TCellText() { Release(); }

  std::string_view View() const;
  bool Empty() const { return word_ == 0; }
  void Assign(std::string_view text);
  void Clear() {
    Release();
    word_ = 0;
  }
  // Bytes held on the heap besides the word itself.
  std::size_t HeapBytes() const;

private:
  static constexpr std::size_t kInlineMax = 7;
  bool IsInline() const { return (word_ & 1u) != 0; }
  void Release();

  std::uintptr_t word_ = 0; // 0: empty; low bit set: inline; else pointer to {uint32 len, bytes}
};
static_assert(sizeof(TCellText) == 8, "a cell is one word");
static_assert(std::endian::native == std::endian::little, "inline cells rely on byte order");

struct TGridCoord {
  int X = 0; // column
  int Y = 0; // row
  bool operator==(const TGridCoord&) const = default;
};

struct TGridRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  bool operator==(const TGridRect&) const = default;
};

// What changed in a table, for the view that shows it.
enum class TTableChange { Cells, Layout, Widths };

// Helpers of the grids' text and files, kept apart from the library's general routines.
class TCellTable {
public:
  TCellTable();
  virtual ~TCellTable();
  TCellTable(const TCellTable&) = delete;
  TCellTable& operator=(const TCellTable&) = delete;

  // Counts. A new table is 5 x 5 with one fixed row and column, like the platform grid.
  int RowCount() const { return rowCount_; }
  int ColCount() const { return colCount_; }
  void SetRowCount(int value);
  void SetColCount(int value);
  void SetSize(int cols, int rows);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }
  // Asserts that at least one row (column) stays below (right of) the fixed ones.
  void SetFixedRows(int value);
  void SetFixedCols(int value);
  // Rows below the fixed rows.
  int Count() const { return RowCount() - fixedRows_; }
  // True when no data row exists (only fixed rows, or one unfixed row).
  bool IsEmpty() const;

  // Cell texts; reading outside the table gives "", writing outside asserts.
  std::string_view Cell(int col, int row) const;
  void SetCell(int col, int row, std::string_view text);
  // Writes the column's text in row 0; asserts that the column exists.
  void HeaderCell(int col, std::string_view value);
  // Objects attached to cells (not owned by the table).
  TCellObject* Object(int col, int row) const;
  void SetObject(int col, int row, TCellObject* object);
  // Detaches (does not free) the objects of every cell.
  void ClearObjAssignment();

  // Column widths in pixels.
  int ColWidth(int col) const;
  void SetColWidth(int col, int width);
  int DefaultColWidth() const { return defaultColWidth_; }
  // Sets the default and every column to it.
  void SetDefaultColWidth(int width);

  // Empties FileName and sets RowCount to 1.
  virtual void Clear();
  // One column, one row, that row emptied.
  void ClearAll();
  void ClearRow(int row);
  void ClearCol(int col);
  // Moves a row (texts and objects) from one place to another, shifting the rows between.
  void MoveRow(int fromIndex, int toIndex);
  // Where an index ends up after MoveRow / MoveColumn(from, to).
  static int MovedIndex(int index, int from, int to);
  void MoveColumn(int fromIndex, int toIndex);
  // Removes a row or column (the platform grid's own delete).
  void RemoveRow(int row);
  void RemoveColumn(int col);
  // Exchanges the texts of two rows in every column; objects stay.
  void SwapRowText(int i, int j);
  // Reverses the order of the texts of the rows below the fixed rows.
  void ReverseOrder();
  // Keeps one fixed header row while the table has two rows or more, none otherwise.
  void FixFixedRow();
  // The object of cell (0, Index); asserts 0 < Index < RowCount.
  TCellObject* GetItem(int index) const;

  const std::string& FileName() const { return fileName_; }
  void SetFileName(std::string name) { fileName_ = std::move(name); }

  // First column of the row whose text equals Text (ignoring case unless CaseSens), or -1.
  int FindOnRow(int row, std::string_view text, bool caseSens) const;
  int FindOnCol(int col, std::string_view text, bool caseSens) const;
  // Rows 0 .. RowCount - 2 whose text in the column is not repeated (ignoring case) further down.
  int FindUniqueEntries(int byColumn) const;
  // The next non-fixed cell after `from`, row by row, that contains Text and that `canSelect`
  // accepts; wraps once to the first non-fixed cell and ends with `from` itself.
  std::optional<TGridCoord> FindNextCell(TGridCoord from, std::string_view text, bool caseSens,
                                         const std::function<bool(int, int)>& canSelect) const;

  // Told after every change, so that a view can repaint.
  std::function<void(TTableChange)> OnChange;

  // Bytes held by the cells (words and heap blocks), for measurements.
  std::size_t CellBytes() const;

protected:
  void Changed(TTableChange what) const {
    if (OnChange) OnChange(what);
  }
  void CheckCell(int col, int row) const;

private:
  // Only for col < storedCols_.
  TCellText& At(int col, int row) {
    return cells_[static_cast<std::size_t>(row) * storedCols_ + col];
  }
  const TCellText& At(int col, int row) const {
    return cells_[static_cast<std::size_t>(row) * storedCols_ + col];
  }
  // Stores Cols columns (at most ColCount) for every row, keeping the texts.
  void SetStoredCols(int cols);
  // Renumbers the objects' rows (or columns) after one moved from `from` to `to`.
  void MoveObjects(bool rows, int from, int to);

  // Row-major cells, RowCount x storedCols_: one word per cell and nothing per row; the
  // columns right of them hold no text.
  std::vector<TCellText> cells_;
  int storedCols_ = 0;
  int rowCount_ = 0;
  // Objects by (row, column); few cells carry one.
  std::map<std::pair<int, int>, TCellObject*> objects_;
  std::vector<int> colWidths_;
  int colCount_ = 0;
  int fixedRows_ = 1;
  int fixedCols_ = 1;
  int defaultColWidth_ = 64;
  std::string fileName_;
};

} // namespace foundation
