/*
 * Adapts a string grid to the table interface through which a job writes its report, growing
 * columns as cells arrive.
 */
#include "apps/dnawelto/ui/MutationLogGrid.h"

#include <algorithm>

namespace dnawelto {

TMutationLogGrid::TMutationLogGrid(QWidget* parent) : foundation::TEnhStrGrid(parent) { Clear(); }

// Row 0 holds the headers and column 0 the numbers: both stay fixed once data lies beside them.
void TMutationLogGrid::Reset(int ColCount) {
  // Fixed parts are released before the table is emptied.
  SetFixedRows(0);
  SetFixedCols(0);
  Table().ClearAll();
  // Reset(0) still leaves one column, not fixed; Reset(5) gives five with the first fixed.
  SetColCount(std::max(ColCount, 1));
  if (ColCount > 1) SetFixedCols(1);
  InvalidateGrid();
}

void TMutationLogGrid::AddRow() {
  SetRowCount(RowCount() + 1);
  if (FixedRows() == 0) SetFixedRows(1);
}

void TMutationLogGrid::SetCell(int Col, int Row, const std::string& Text) {
  // Rows must exist already, but columns grow: column 4 in a three-column grid widens it to five.
  if (Col < 0 || Row < 0 || Row >= RowCount()) return;
  if (Col >= ColCount()) SetColCount(Col + 1);
  SetCells(Col, Row, Text);
  InvalidateGrid();
}

void TMutationLogGrid::SetHeaderCell(int Col, const std::string& Text) {
  if (Col < 0) return;
  if (Col >= ColCount()) SetColCount(Col + 1);
  Table().HeaderCell(Col, Text);
}

void TMutationLogGrid::SetColWidth(int Col, int Width) {
  if (Col >= 0 && Col < ColCount()) SetColWidths(Col, Width);
}

void TMutationLogGrid::Clear() { Reset(0); }

} // namespace dnawelto
