#pragma once
// A rectangular table of text cells whose row 0 holds the column names and rows 1 and up the
// data: the pipeline's results table. Cells are addressed by row and column index (from 0) or by
// row and column name (found ignoring ASCII case). A table always has at least one row and one
// column; a new or cleared table is one empty header cell.
//
// Table text format "v1.0.0" (UTF-8 without a byte-order mark, lines separated by CR LF, none
// after the last): "v1.0.0", the column count, the row count (header included), "0", then every
// row's cells joined by TAB. A TAB, CR or LF inside a cell is written as a blank, so that every
// table written can be read back (a blank at the end of a row's last cell included).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace legacy {

using TStringRow = std::vector<std::string>;

// The errors of the table's operations (their messages say what was wrong).
class EStringTableError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TStringTable {
public:
  TStringTable();
  virtual ~TStringTable() = default;
  TStringTable(const TStringTable&) = default;
  TStringTable& operator=(const TStringTable&) = default;

  // The file last loaded or saved.
  std::filesystem::path FileName;

  // One row, one column, an empty header cell; the next Sort ascends.
  virtual void Clear();

  int ColCount() const { return FColCount; }
  // 0 clears the table; otherwise every row gets the new number of cells.
  void SetColCount(int Value);
  // Rows including the header row.
  int RowCount() const { return static_cast<int>(FRows.size()); }
  // 0 clears the table; otherwise new rows are empty.
  void SetRowCount(int Value);

  // --- Cells, rows and columns ---
  std::string getCell(int aRow, int aCol) const;
  void setCell(int aRow, int aCol, const std::string& Value);
  std::string Cell(int aRow, int aCol) const { return getCell(aRow, aCol); }
  void SetCell(int aRow, int aCol, const std::string& Value) { setCell(aRow, aCol, Value); }
  // The cell of the column named ColName (a missing column raises "-1").
  std::string getCellByCol(int aRow, const std::string& ColName) const;
  // Raises "Column not found: " + ColName.
  void setCellByCol(int aRow, const std::string& ColName, const std::string& Value);
  // The row itself: changing it changes the table.
  TStringRow& getRow(int Index);
  const TStringRow& getRow(int Index) const;
  // Item i into cell i; a shorter Value leaves the other cells, a longer one raises
  // std::out_of_range.
  void setRow(int Index, const TStringRow& Value);
  TStringRow CopyRow(int aRow) const;
  TStringRow& GetHeaderRow() { return getRow(0); }
  // The column's cells of every row, header included.
  TStringRow getColumn(int Index) const;
  // Item r into row r; Value must have RowCount items.
  void setColumn(int Index, const TStringRow& Value);
  // The data cells (rows 1 and up) of the named column.
  TStringRow GetColumnData(const std::string& ColHeader) const;
  // The cells joined by Separator, one trailing blank removed.
  std::string GetRowAsString(int Index, const std::string& Separator) const;
  // Every row's cells joined by a blank, the rows joined by CR LF.
  std::string GetAllRows() const;

  // --- Finding ---
  // Found through an index of the header names, so a wide table costs no scan per cell.
  int FindColumn(const std::string& ColumnName) const;
  // FindColumn, and when missing a new column with that header.
  int FindColumnCreate(const std::string& ColumnName);
  int AddColumn(const std::string& ColHeader) { return FindColumnCreate(ColHeader); }
  // Column 0 while the header cell (0, 0) is empty (no named column yet); otherwise a new last
  // column. Returns its index.
  int AddColumn();
  // The first column whose header begins with ColumnName, ignoring case; -1 when none.
  int FindColumnStart(const std::string& ColumnName) const;
  // The first data row whose cell equals Text exactly; -1 when none.
  int FindText(int Column, const std::string& Text) const;
  int FindText(const std::string& ColumnName, const std::string& Text) const;

  // --- Adding and removing ---
  int AddRow();
  int AddColumnData(const std::string& ColHeader, const std::vector<std::string>& Data);
  // A new column after AfterColumn (-1 puts it first), empty but for its header.
  int InsertColumn(const std::string& ColHeader, int AfterColumn);
  // Opens row AfterRow + 1 (AfterRow >= 1), holding a copy of row AfterRow (an empty row when
  // AfterRow was the last).
  void InsertRow(int AfterRow);
  void DuplicateRowIns(int aRow);
  void DuplicateRowApp(int aRow);
  // Exchanges row NewPos and the last row.
  void MoveLastRow(int NewPos);
  void RemoveRow(int aRow);
  void RemoveCol(int aCol);
  // Removes every data row whose cell in aCol is exactly "N/A".
  void RemoveNAs(int aCol);
  // Removes every column but column 0 whose data cells are all empty or "N/A".
  void RemoveEmptyCols();
  // "1", "2", ... in the column "No.", inserted first when missing.
  void NumberRows();

  // --- Splitting rows ---
  // Splits the cell at every Separator into parts (an empty last part dropped) and gives each
  // part a copy of the row, right below it. The number of rows added.
  int MultiplicateRow(int aRow, int aCol, const std::string& Separator);
  int MultiplicateRows(const std::string& ColumnName, const std::string& Separator);

  // --- Sorting ---
  // Sorts the data rows by the column in natural order (digit runs by value, letters without
  // case), ascending and descending by turns, beginning with ascending.
  void Sort(int SortCol);

  // --- Files and CSV ---
  // The table text format, the folder created when needed (raises EFileError on failure).
  void SaveToFile(const std::filesystem::path& aFileName);
  void Save() { SaveToFile(FileName); }
  // True when the file was read as a table; false for a missing file or another first line.
  // Raises EStringTableError for counts or rows that do not fit.
  bool LoadFromFile(const std::filesystem::path& aFileName);
  // The table text as SaveToFile writes it.
  std::string AsTableText() const;
  // GetContent written to the file; the folder is not created.
  void SaveAsCsv(const std::filesystem::path& aFileName, char Delimiter);
  // Every row's cells separated by Delimiter, each row followed by CR LF. A cell loses its
  // control characters but TAB, CR and LF, is cut to 32000 characters, and has the delimiter
  // replaced (by "," for ";", else by ";"); a cell holding a line break or a double quote is
  // enclosed in double quotes with its double quotes doubled.
  std::string GetContent(char Delimiter) const;
  // Replaces the table by the records of a CSV file (quoted fields and line breaks in them
  // understood): one row per record, as many columns as the widest record. Records of such
  // different widths that padding them would take more than twice the cells the file holds
  // raise EStringTableError (the table is then cleared).
  void ImportCSV(const std::filesystem::path& CSVFile, char Separator);
  // Replaces the table by the lines (at least 2): line 0 gives the column count. A quoted field
  // may hold the separator and line breaks (its record then spans lines). Padding is bounded as
  // for a file.
  void ImportCSV(const std::vector<std::string>& TSL, const std::string& Separator);
  // The lines' fields as new columns at the right.
  void AppendCSV(const std::vector<std::string>& TSL, const std::string& Separator);
  // Raises "Not implemented!".
  void AppendCsvSmart(const std::vector<std::string>& TSL, const std::string& Separator);

private:
  void CheckRowIndex(int Index) const;
  std::vector<TStringRow> SplitCsvLines(const std::vector<std::string>& TSL,
                                        const std::string& Separator) const;

  // The header may have changed: the name index is rebuilt at the next look-up.
  void HeaderChanged() const { FColIndexValid = false; }
  void BuildColIndex() const;

  bool SortDirection = true;
  std::vector<TStringRow> FRows;
  int FColCount = 0;
  // Header name in ASCII upper case -> first column of that name.
  mutable std::unordered_map<std::string, int> FColIndex;
  mutable bool FColIndexValid = false;
};

} // namespace legacy
