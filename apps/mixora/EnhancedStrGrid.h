#pragma once
// The enhanced string grid's contents without the widget: cells, column widths, row heights,
// fixed rows and columns, sorting by a column, row insertion and deletion, searching, and the
// grid's own text file format (a comment line, the row count, the column count, the column widths,
// then one line per row with every cell followed by the separator). The window layer draws it.
#include <string>
#include <vector>

namespace mixora {

class TEnhancedStrGrid {
public:
  static constexpr int MaxDimension = 65535; // the file keeps counts as 16-bit numbers
  static const char* const FileComment;

  TEnhancedStrGrid();
  virtual ~TEnhancedStrGrid() = default;

  std::string Separator = " | ";
  bool ForceKeepHeaders = false;
  std::string HighlightString;
  int DefaultColWidth = 80;
  int DefaultRowHeight = 15;

  int ColCount() const { return FColCount; }
  int RowCount() const { return FRowCount; }
  void SetColCount(int Value) { SetSize(Value, FRowCount); }
  void SetRowCount(int Value) { SetSize(FColCount, Value); }
  // Cells, widths and heights that survive keep their places; new ones are empty / default.
  void SetSize(int Cols, int Rows);
  int FixedCols = 0;
  int FixedRows = 1;    // the platform grid's header row; only the fixed column is dropped
  int Col = 0, Row = 0; // the current cell

  const std::string& Cells(int ACol, int ARow) const;
  void SetCell(int ACol, int ARow, const std::string& Text);
  int ColWidths(int ACol) const { return FColWidths.at(size_t(ACol)); }
  void SetColWidth(int ACol, int Width) { FColWidths.at(size_t(ACol)) = Width; }
  int RowHeights(int ARow) const { return FRowHeights.at(size_t(ARow)); }
  void SetRowHeight(int ARow, int Height) { FRowHeights.at(size_t(ARow)) = Height; }
  int SortColumn() const { return FSortCol; }

  virtual void DeleteRow(int ARow);
  virtual void DeleteColumn(int ACol);
  virtual void DeleteCurrentRow();
  // The grid's text format. A missing file, a count that is not 1 to 65535 or a file shorter
  // than its counts announce gives false with a message, and the grid stays cleared.
  virtual bool LoadFromFile(const std::string& FileName);
  virtual bool SaveToFile(const std::string& FileName);
  // The row lines alone, with the grid's current dimensions. LoadCells also reads the rows of a
  // whole grid file, skipping the lines before them.
  bool LoadCells(const std::string& FileName);
  bool SaveCells(const std::string& FileName);

  void InsertRow(int At);
  // Every row from 0 (from 1 with KeepHeader) emptied, then two rows.
  void Clear(bool KeepHeader);
  void ToggleHeader() { FixedRows = FixedRows == 1 ? 0 : 1; }
  void SortByColumn(int ACol, bool Ascending);
  void ExchangeRows(int A, int B);
  int FindInRow(int ARow, const std::string& Text, bool CaseSensitive) const;
  int FindInCol(int ACol, const std::string& Text, bool CaseSensitive) const;
  // The text before the first separator; the line loses it and the separator's three
  // characters. Without a separator the cell is empty and the line stays.
  void CutCell(std::string& Line, std::string& Cell) const;

  // The rows as the file writes them (each cell followed by the separator), joined by CR LF.
  std::string RowLines() const;

protected:
  // After every change of the dimensions, with the former ones.
  virtual void SizeChanged(int OldColCount, int OldRowCount);
  // Fills the rows from row lines starting at First; rows without a line stay empty.
  void FillRows(const std::vector<std::string>& Lines, size_t First);

private:
  int FColCount = 0, FRowCount = 0;
  int FSortCol = -1;
  std::vector<std::vector<std::string>> FCells; // [row][col]
  std::vector<int> FColWidths, FRowHeights;
  void QuickSort(int ACol, int Low, int High);
};

} // namespace mixora
