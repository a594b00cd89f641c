#pragma once
// The table that receives a job's mutation report. The engine fills it through this interface so
// that it needs no widget; the contig window hands in its string grid.
#include <string>

namespace assembly {

class IMutationTable {
public:
  virtual ~IMutationTable() = default;

  // Empties the table down to its header row, with one fixed column and ColCount columns.
  virtual void Reset(int ColCount) = 0;
  virtual int RowCount() const = 0;
  // Appends one empty row below the last.
  virtual void AddRow() = 0;
  virtual void SetCell(int Col, int Row, const std::string& Text) = 0;
  // Writes a header cell of row 0 the way the grid marks headers.
  virtual void SetHeaderCell(int Col, const std::string& Text) = 0;
  virtual void SetColWidth(int Col, int Width) = 0;
};

} // namespace assembly
