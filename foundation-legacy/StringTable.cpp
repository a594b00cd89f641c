/*
 * Holds a table of text cells whose row 0 is the header, and edits, searches, sorts, loads and
 * saves it. Rows are kept at one common width, FColCount, which the column operations change in
 * all rows together, and an emptied table falls back to one empty cell. Columns are found by name
 * through a lazily built index, so code that changes the header either calls HeaderChanged or
 * updates the index itself. Loading and importing check the announced or computed size before the
 * rows are allocated.
 */
#include "foundation-legacy/StringTable.h"

#include "foundation-legacy/CSVFile.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation/cvStringGrid.h"
#include "platform/Assert.h"
#include "platform/IniFile.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>

namespace fs = std::filesystem;

namespace legacy {
namespace {

constexpr const char* kTableVersion = "v1.0.0";
constexpr size_t kMaxCsvCell = 32000;
// Cells a table may pad beyond twice those it was given: small tables are never refused.
constexpr size_t kPaddingSlack = 65536;

// A decimal line of the table text; -1 when it is not a number.
int64_t CountOf(const std::string& line) {
  // The whole line must be consumed: "12" gives 12, while "12 " and an empty line give -1. A
  // negative number is returned as it is, and LoadFromFile refuses it along with -1.
  int64_t value = -1;
  const auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), value);
  return ec == std::errc() && end == line.data() + line.size() ? value : -1;
}

// Cells of the table text are one TAB-separated line: TAB and line breaks become blanks.
std::string TableCell(const std::string& cell) {
  std::string out = cell;
  std::replace_if(
      out.begin(), out.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return out;
}

std::vector<std::string> SplitAtTabs(const std::string& line) {
  std::vector<std::string> cells;
  size_t start = 0;
  for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', start)) {
    cells.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  // The rest after the last TAB is a cell too, so n TABs give n + 1 cells and an empty line gives
  // one empty cell.
  cells.push_back(line.substr(start));
  return cells;
}

bool StartsWithIgnoringCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         platform::SameTextAscii(text.substr(0, prefix.size()), prefix);
}

std::string CutToChars(const std::string& text, size_t maxChars) {
  // A character takes at least one byte, so text within the limit in bytes is within it in
  // characters and needs no conversion.
  if (text.size() <= maxChars) return text;
  const std::u32string chars = platform::Utf8ToU32(text);
  if (chars.size() <= maxChars) return text;
  return platform::U32ToUtf8(std::u32string_view(chars).substr(0, maxChars));
}

// Every row of a table holds ColCount cells. Rows of very different widths (one wide record over
// many short ones) would make that padding many times the input, so such input is refused.
void CheckPadding(size_t Rows, size_t Cols, size_t Cells, const std::string& Source) {
  // With 100000 cells given, the limit is 265536, so at a width of 1000 up to 265 rows pass.
  // Dividing the limit instead of multiplying rows by columns keeps the test free of overflow.
  const size_t limit = 2 * Cells + kPaddingSlack;
  if (Cols != 0 && Rows > limit / Cols)
    throw EStringTableError(
        Source + " cannot be read as a table: its rows differ too much in width (" +
        std::to_string(Rows) + " rows, the widest with " + std::to_string(Cols) + " fields).");
}

size_t CellsOf(const std::vector<TStringRow>& Records) {
  size_t cells = 0;
  for (const TStringRow& record : Records)
    cells += record.size();
  return cells;
}

} // namespace

TStringTable::TStringTable() { Clear(); }

void TStringTable::Clear() {
  // Leaves one row with one empty cell, never an empty table, so the header can be read without a
  // check. FileName is kept.
  HeaderChanged();
  SortDirection = true;
  FRows.assign(1, TStringRow(1));
  FColCount = 1;
}

void TStringTable::SetColCount(int Value) {
  if (Value <= 0) {
    Clear();
    return;
  }
  // Narrowing may cut off columns the index points to. Widening leaves the existing positions
  // right, so the index is kept and only completed below.
  if (Value < FColCount) HeaderChanged();
  // New columns have empty names; the first empty name keeps its place in the index.
  if (FColIndexValid)
    for (int c = FColCount; c < Value; ++c)
      FColIndex.emplace(std::string(), c);
  FColCount = Value;
  for (TStringRow& row : FRows)
    row.resize(static_cast<size_t>(Value));
}

void TStringTable::SetRowCount(int Value) {
  HeaderChanged();
  if (Value <= 0) {
    Clear();
    return;
  }
  // Added rows start without cells; the loop below brings them to the common width.
  FRows.resize(static_cast<size_t>(Value));
  // A column count of zero can come from a loaded table file; a table with rows has at least one
  // column.
  if (FColCount <= 0) FColCount = 1;
  for (TStringRow& row : FRows)
    row.resize(static_cast<size_t>(FColCount));
}

// --- Cells, rows and columns ---

void TStringTable::CheckRowIndex(int Index) const {
  platform::Assert(!FRows.empty(), "No rows!");
  if (Index < 0) throw EStringTableError("Row index below zero!");
  if (Index >= RowCount()) throw EStringTableError("Row index above RowCount!");
}

std::string TStringTable::getCell(int aRow, int aCol) const {
  // Also catches the -1 of a failed FindColumn; the message is then the index itself.
  if (aCol < 0) throw EStringTableError(std::to_string(aCol));
  if (aCol >= FColCount) throw EStringTableError("GetCell - aCol above ColCount!");
  return getRow(aRow)[static_cast<size_t>(aCol)];
}

void TStringTable::setCell(int aRow, int aCol, const std::string& Value) {
  if (aCol < 0) throw EStringTableError("SetCell - aCol is zero!");
  if (aCol >= FColCount)
    throw EStringTableError("SetCell - aCol (" + std::to_string(aCol) + ") above ColCount (" +
                            std::to_string(FColCount) + ")!");
  if (FRows.empty()) SetRowCount(1);
  getRow(aRow)[static_cast<size_t>(aCol)] = Value;
}

std::string TStringTable::getCellByCol(int aRow, const std::string& ColName) const {
  return getCell(aRow, FindColumn(ColName));
}

void TStringTable::setCellByCol(int aRow, const std::string& ColName, const std::string& Value) {
  const int col = FindColumn(ColName);
  if (col < 0) throw EStringTableError("Column not found: " + ColName);
  setCell(aRow, col, Value);
}

TStringRow& TStringTable::getRow(int Index) {
  CheckRowIndex(Index);
  // The caller may rename columns through the returned reference. Changes made later through a
  // reference still held are caught in FindColumn.
  if (Index == 0) HeaderChanged();
  return FRows[static_cast<size_t>(Index)];
}

const TStringRow& TStringTable::getRow(int Index) const {
  CheckRowIndex(Index);
  return FRows[static_cast<size_t>(Index)];
}

void TStringTable::setRow(int Index, const TStringRow& Value) {
  if (Index < 0) throw EStringTableError("Index is zero!");
  if (Index >= RowCount()) throw EStringTableError("Index above RowCount!");
  TStringRow& row = FRows[static_cast<size_t>(Index)];
  if (Index == 0) HeaderChanged();
  // Checked before the copy, so a row that is too long changes no cell. A shorter one replaces
  // only the leading cells: two values set on a row of four leave the last two as they were.
  if (Value.size() > row.size()) throw std::out_of_range("Range check error");
  std::copy(Value.begin(), Value.end(), row.begin());
}

TStringRow TStringTable::CopyRow(int aRow) const { return getRow(aRow); }

TStringRow TStringTable::getColumn(int Index) const {
  TStringRow column;
  column.reserve(FRows.size());
  for (int r = 0; r < RowCount(); ++r)
    column.push_back(getCell(r, Index));
  return column;
}

void TStringTable::setColumn(int Index, const TStringRow& Value) {
  // The header counts as an item: Value[0] becomes the column's name.
  platform::Assert(static_cast<int>(Value.size()) == RowCount(),
                   "setColumn - The number of items differs from RowCount!");
  for (int r = 0; r < RowCount(); ++r)
    setCell(r, Index, Value[static_cast<size_t>(r)]);
}

TStringRow TStringTable::GetColumnData(const std::string& ColHeader) const {
  const int col = FindColumn(ColHeader);
  if (col < 0) throw EStringTableError("GetColumn. Column " + ColHeader + " not found");
  TStringRow data;
  // Starts below the header, so item i of the result comes from row i + 1.
  for (int r = 1; r < RowCount(); ++r)
    data.push_back(getCell(r, col));
  return data;
}

std::string TStringTable::GetRowAsString(int Index, const std::string& Separator) const {
  if (Index < 0) throw EStringTableError("Index is zero!");
  if (Index >= RowCount()) throw EStringTableError("Index above RowCount!");
  std::string line;
  const TStringRow& row = FRows[static_cast<size_t>(Index)];
  for (size_t c = 0; c < row.size(); ++c) {
    if (c > 0) line += Separator;
    line += row[c];
  }
  return RemoveLastSpace(line);
}

std::string TStringTable::GetAllRows() const {
  std::string text;
  for (int r = 0; r < RowCount(); ++r)
    text += GetRowAsString(r, " ") + "\r\n";
  return RemoveLastEnter(text);
}

// --- Finding ---

namespace {
// Folds ASCII letters only, in line with the SameTextAscii test that FindColumn makes on a hit;
// other bytes must match exactly.
std::string ColumnKey(const std::string& Name) {
  std::string key = Name;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return key;
}
} // namespace

void TStringTable::BuildColIndex() const {
  FColIndex.clear();
  const TStringRow& header = FRows.front();
  // emplace does not overwrite, so of several columns with the same name the leftmost is the one
  // found.
  for (size_t c = 0; c < header.size(); ++c)
    FColIndex.emplace(ColumnKey(header[c]), static_cast<int>(c)); // the first one stays
  FColIndexValid = true;
}

int TStringTable::FindColumn(const std::string& ColumnName) const {
  if (!FColIndexValid) BuildColIndex();
  auto hit = FColIndex.find(ColumnKey(ColumnName));
  if (hit == FColIndex.end()) return -1;
  const TStringRow& header = FRows.front();
  const auto c = static_cast<size_t>(hit->second);
  // A hit is trusted only while the header still bears the name. If a held row reference renamed
  // "Name" to "Title", looking up "Name" finds the old entry, fails here and leads to a rebuild.
  if (c < header.size() && platform::SameTextAscii(header[c], ColumnName)) return hit->second;
  // Changed through a row reference held since the index was built.
  BuildColIndex();
  hit = FColIndex.find(ColumnKey(ColumnName));
  return hit == FColIndex.end() ? -1 : hit->second;
}

int TStringTable::FindColumnCreate(const std::string& ColumnName) {
  int col = FindColumn(ColumnName);
  if (col >= 0) return col;
  // AddColumn may hand back column 0 instead of a new one, so the name goes to the returned index,
  // not to the last column.
  col = AddColumn();
  FRows.front()[static_cast<size_t>(col)] = ColumnName;
  // Keeps the index usable without a rebuild when many columns are created in turn. An entry for
  // the empty name that still points here is noticed by FindColumn's header test.
  if (FColIndexValid) FColIndex.emplace(ColumnKey(ColumnName), col);
  return col;
}

int TStringTable::AddColumn() {
  // An unnamed first column counts as free, so the first column created after Clear takes the
  // place of the empty one instead of standing beside it.
  if (getCell(0, 0).empty()) return 0;
  SetColCount(FColCount + 1);
  return FColCount - 1;
}

int TStringTable::FindColumnStart(const std::string& ColumnName) const {
  const TStringRow& header = FRows.front();
  // Scans the header itself, as the index holds whole names only. The leftmost match wins, and an
  // empty name matches column 0.
  for (size_t c = 0; c < header.size(); ++c)
    if (StartsWithIgnoringCase(header[c], ColumnName)) return static_cast<int>(c);
  return -1;
}

int TStringTable::FindText(int Column, const std::string& Text) const {
  platform::Assert(Column >= 0, "FindText - Column is negative: " + std::to_string(Column));
  // The header row is not searched, and the cell must equal Text exactly, case included. Only the
  // first matching row is reported.
  for (int r = 1; r < RowCount(); ++r)
    if (getCell(r, Column) == Text) return r;
  return -1;
}

int TStringTable::FindText(const std::string& ColumnName, const std::string& Text) const {
  const int col = FindColumn(ColumnName);
  if (col < 0)
    throw EStringTableError("FindText failed because " + ColumnName + " column was not found");
  return FindText(col, Text);
}

// --- Adding and removing ---

int TStringTable::AddRow() {
  SetRowCount(RowCount() + 1);
  return RowCount() - 1;
}

int TStringTable::AddColumnData(const std::string& ColHeader,
                                const std::vector<std::string>& Data) {
  const int col = FindColumnCreate(ColHeader);
  // Row 0 is the header, so three items need a table of exactly four rows; the table is not grown
  // to fit.
  if (RowCount() != static_cast<int>(Data.size()) + 1)
    throw EStringTableError("Row count is different than numbers of items to add!");
  for (size_t i = 0; i < Data.size(); ++i)
    setCell(static_cast<int>(i) + 1, col, Data[i]);
  return col;
}

int TStringTable::InsertColumn(const std::string& ColHeader, int AfterColumn) {
  platform::Assert(AfterColumn >= -1, std::to_string(AfterColumn));
  platform::Assert(AfterColumn < FColCount, std::to_string(AfterColumn));
  // AfterColumn -1 gives position 0, which puts the new column in front of all others.
  const size_t at = static_cast<size_t>(AfterColumn + 1);
  // The columns to the right move up by one, so their indexed positions no longer hold.
  HeaderChanged();
  for (TStringRow& row : FRows)
    row.insert(row.begin() + static_cast<std::ptrdiff_t>(at), std::string());
  ++FColCount;
  FRows.front()[at] = ColHeader;
  return static_cast<int>(at);
}

void TStringTable::InsertRow(int AfterRow) {
  platform::Assert(AfterRow >= 1, "InsertRow - A row can only be inserted after a data row!");
  CheckRowIndex(AfterRow);
  const bool wasLast = AfterRow == RowCount() - 1;
  // After the last row the new one is empty; further up it starts as a copy of the row above it.
  // The copy is made before the insert, which may move the rows in memory.
  TStringRow opened =
      wasLast ? TStringRow(static_cast<size_t>(FColCount)) : FRows[static_cast<size_t>(AfterRow)];
  FRows.insert(FRows.begin() + AfterRow + 1, std::move(opened));
}

void TStringTable::DuplicateRowIns(int aRow) {
  InsertRow(aRow);
  // InsertRow leaves an empty row when aRow is the last, so the contents are copied here in either
  // case.
  FRows[static_cast<size_t>(aRow) + 1] = FRows[static_cast<size_t>(aRow)];
}

void TStringTable::DuplicateRowApp(int aRow) {
  // Unlike DuplicateRowIns, this accepts row 0 as well and puts the copy at the end of the table.
  TStringRow copy = CopyRow(aRow);
  FRows.push_back(std::move(copy));
}

void TStringTable::MoveLastRow(int NewPos) {
  HeaderChanged();
  // The two rows trade places and the ones between stay: data rows A, B, C, D with NewPos 1 become
  // D, B, C, A. getRow checks NewPos.
  std::swap(getRow(NewPos), FRows.back());
}

void TStringTable::RemoveRow(int aRow) {
  HeaderChanged();
  CheckRowIndex(aRow);
  // Removing row 0 makes the next row the header.
  FRows.erase(FRows.begin() + aRow);
  // Restores the single empty cell that the other methods rely on when the last row goes.
  if (FRows.empty()) Clear();
}

void TStringTable::RemoveCol(int aCol) {
  platform::Assert(aCol >= 0, "RemoveCol - Column below zero: " + std::to_string(aCol));
  platform::Assert(aCol < FColCount, "RemoveCol - Column above ColCount: " + std::to_string(aCol));
  // Without its only column the table has no cells left, so the rows go too and the table starts
  // afresh.
  if (FColCount == 1) {
    Clear();
    return;
  }
  for (TStringRow& row : FRows)
    row.erase(row.begin() + aCol);
  HeaderChanged();
  --FColCount;
}

void TStringTable::RemoveNAs(int aCol) {
  // Runs from the bottom so that a removal does not shift rows still to be tested. The header is
  // left out, and only the exact text "N/A" counts.
  for (int r = RowCount() - 1; r >= 1; --r)
    if (getCell(r, aCol) == "N/A") RemoveRow(r);
}

void TStringTable::RemoveEmptyCols() {
  // Goes from right to left because RemoveCol shifts the later columns. Column 0 stays even when
  // empty, and header names do not count as content, so a named column without data is removed.
  for (int c = FColCount - 1; c >= 1; --c) {
    bool empty = true;
    for (int r = 1; r < RowCount() && empty; ++r) {
      const std::string& cell = FRows[static_cast<size_t>(r)][static_cast<size_t>(c)];
      empty = cell.empty() || cell == "N/A";
    }
    if (empty) RemoveCol(c);
  }
}

void TStringTable::NumberRows() {
  // A "No." column already present is renumbered where it stands; otherwise one is put in front.
  // The first data row gets 1.
  int col = FindColumn("No.");
  if (col < 0) col = InsertColumn("No.", -1);
  for (int r = 1; r < RowCount(); ++r)
    setCell(r, col, std::to_string(r));
}

// --- Splitting rows ---

int TStringTable::MultiplicateRow(int aRow, int aCol, const std::string& Separator) {
  // Taken as a copy, since the inserts below may move the rows in memory.
  const std::string cell = getCell(aRow, aCol);
  if (Separator.empty() || cell.find(Separator) == std::string::npos) return 0;
  const std::vector<std::string> parts = SplitToStringList(cell, Separator);
  // For a cell "a;b;c" split at ";" there are three parts, so two copies are added and the three
  // rows receive a, b and c in that order. The bound keeps an empty list of parts from giving -1.
  const int added = std::max(static_cast<int>(parts.size()) - 1, 0);
  for (int k = 0; k < added; ++k)
    DuplicateRowIns(aRow);
  // Runs at least once: if the split gave no parts, the original cell is emptied.
  for (size_t k = 0; k < std::max<size_t>(parts.size(), 1); ++k)
    setCell(aRow + static_cast<int>(k), aCol, k < parts.size() ? parts[k] : std::string());
  return added;
}

int TStringTable::MultiplicateRows(const std::string& ColumnName, const std::string& Separator) {
  const int col = FindColumn(ColumnName);
  if (col < 0)
    throw EStringTableError("TStringTable.Multiplicate - Column " + ColumnName + " not found");
  int total = 0;
  for (int r = 1; r < RowCount();) {
    const int added = MultiplicateRow(r, col, Separator);
    total += added;
    // Steps over the rows just made. The row count is read afresh at each turn, because the table
    // grows during the loop.
    r += added + 1;
  }
  return total;
}

// --- Sorting ---

void TStringTable::Sort(int SortCol) {
  // With at most one data row there is nothing to order, and the direction is not turned round
  // either.
  if (RowCount() < 3) return;
  // The comparison below indexes the cells directly, so a bad column has to be refused before it.
  getCell(0, SortCol); // checks the column
  const size_t col = static_cast<size_t>(SortCol);
  const bool ascending = SortDirection;
  std::stable_sort(FRows.begin() + 1, FRows.end(), [&](const TStringRow& a, const TStringRow& b) {
    // Both directions use a strict test, as stable_sort demands, so rows with equal cells keep
    // their order whichever way they are sorted.
    const int order = foundation::gridutil::CompareLogical(a[col], b[col]);
    return ascending ? order < 0 : order > 0;
  });
  // The next call sorts the other way, even when it names another column; Clear returns to
  // ascending.
  SortDirection = !SortDirection;
}

// --- Files and CSV ---

std::string TStringTable::AsTableText() const {
  // Four lines precede the rows: version, column count, row count and a "0" that LoadFromFile does
  // not look at. The row lines therefore start at index 4.
  std::string text = std::string(kTableVersion) + "\r\n" + std::to_string(FColCount) + "\r\n" +
                     std::to_string(RowCount()) + "\r\n0\r\n";
  for (const TStringRow& row : FRows) {
    std::string line;
    for (size_t c = 0; c < row.size(); ++c) {
      if (c > 0) line += '\t';
      line += TableCell(row[c]);
    }
    // Written whole: a blank at the end of the last cell is part of the cell.
    text += line + "\r\n";
  }
  return RemoveLastEnter(text);
}

void TStringTable::SaveToFile(const fs::path& aFileName) {
  FileName = aFileName;
  StringToFile(aFileName, AsTableText(), true, true);
}

bool TStringTable::LoadFromFile(const fs::path& aFileName) {
  // Done before the file is looked at, so a false result leaves an empty table and not the former
  // contents. A missing file or another version line gives false, while wrong counts or cells
  // raise an error.
  Clear();
  FileName = aFileName;
  std::error_code ec;
  if (!fs::is_regular_file(aFileName, ec)) return false;
  const std::vector<std::string> lines = FileToTSL(aFileName);
  if (lines.empty() || lines[0] != kTableVersion) return false;
  const int64_t cols = lines.size() > 1 ? CountOf(lines[1]) : -1;
  // A row line has ColCount - 1 TABs, so no line of the file can hold more columns than bytes.
  const int64_t size = static_cast<int64_t>(fs::file_size(aFileName, ec));
  if (cols < 0 || cols > size) throw EStringTableError("Invalid ColCount!");
  const int64_t rows = lines.size() > 2 ? CountOf(lines[2]) : -1;
  // Every row has its line, but a last empty one, which loses its line break to the format.
  const int64_t rowLines = static_cast<int64_t>(lines.size()) - 4;
  // With six lines in the file there are two row lines, so a row count of up to 3 is accepted.
  // Rows without a line of their own stay empty.
  if (rows < 0 || rows > std::max<int64_t>(rowLines, 0) + 1)
    throw EStringTableError("Invalid RowCount!");
  // Each row line holds ColCount - 1 TABs: counts that no file of this size can fill are refused
  // before the table is sized by them.
  if (cols > 1 && rows > 1 && (rows - 1) > size / (cols - 1))
    throw EStringTableError("Invalid RowCount!");
  // Must come before SetRowCount, which gives the rows their width from it.
  FColCount = static_cast<int>(cols);
  SetRowCount(static_cast<int>(rows));
  for (size_t i = 4; i < lines.size(); ++i) {
    const std::vector<std::string> cells = SplitAtTabs(lines[i]);
    // Short lines are refused as well as long ones, although setRow would accept the short ones.
    if (static_cast<int64_t>(cells.size()) != FColCount)
      throw EStringTableError("Invalid ColumnsArray count.");
    // A file with more row lines than its row count says is stopped here by setRow's index check.
    setRow(static_cast<int>(i - 4), cells);
  }
  return true;
}

void TStringTable::SaveAsCsv(const fs::path& aFileName, char Delimiter) {
  StringToFile(aFileName, GetContent(Delimiter), true, false);
}

std::string TStringTable::GetContent(char Delimiter) const {
  // A delimiter inside a cell is exchanged, not quoted: with "," the cell "a,b" is written as
  // "a;b", and with ";" the cell "a;b" becomes "a,b". Reading the file back does not restore it.
  const char replacement = Delimiter == ';' ? ',' : ';';
  std::string content;
  for (const TStringRow& row : FRows) {
    for (size_t c = 0; c < row.size(); ++c) {
      // The limit counts characters before quoting, so a cell with quotes can take more room in
      // the file.
      std::string cell = CutToChars(RemoveControlChars(row[c]), kMaxCsvCell);
      std::replace(cell.begin(), cell.end(), Delimiter, replacement);
      // A cell holding a quote is wrapped and its quotes doubled: 5" tube becomes "5"" tube".
      if (cell.find_first_of("\r\n\"") != std::string::npos) {
        std::string quoted = "\"";
        for (char ch : cell) {
          if (ch == '"') quoted += '"';
          quoted += ch;
        }
        cell = quoted + '"';
      }
      content += cell;
      content += c + 1 < row.size() ? std::string(1, Delimiter) : std::string("\r\n");
    }
  }
  return content;
}

void TStringTable::ImportCSV(const fs::path& CSVFile, char Separator) {
  TCSVFile csv(CSVFile, omRead, true);
  csv.Separator = Separator;
  csv.First();
  std::vector<TStringRow> records;
  size_t columns = 1;
  for (;;) {
    TStringRow record;
    for (int f = 0; f < csv.FieldCount(); ++f)
      record.push_back(csv.GetField(f));
    // A record whose fields are all empty, such as a blank line, is left out, so the first record
    // with content becomes the header.
    const bool blank =
        std::all_of(record.begin(), record.end(), [](const std::string& s) { return s.empty(); });
    if (!blank) {
      columns = std::max(columns, record.size());
      records.push_back(std::move(record));
    }
    // Asked only after the current record was taken, so the record at which the end is reported is
    // kept.
    if (csv.Eof()) break;
    csv.Next();
  }
  // The file is read completely first, so an exception while reading leaves the old table as it
  // was.
  Clear();
  if (records.empty()) return;
  CheckPadding(records.size(), columns, CellsOf(records), CSVFile.string());
  SetColCount(static_cast<int>(columns));
  SetRowCount(static_cast<int>(records.size()));
  // The width is that of the widest record; shorter ones leave their remaining cells empty.
  for (size_t r = 0; r < records.size(); ++r)
    setRow(static_cast<int>(r), records[r]);
}

std::vector<TStringRow> TStringTable::SplitCsvLines(const std::vector<std::string>& TSL,
                                                    const std::string& Separator) const {
  // One record per line, except where a quoted field runs on and takes in the following lines; the
  // result can thus be shorter than the list.
  std::vector<TStringRow> records;
  for (size_t i = 0; i < TSL.size(); ++i) {
    TStringRow fields;
    std::string line = TSL[i];
    size_t pos = 0;
    for (;;) {
      std::string field;
      if (pos < line.size() && line[pos] == '"') {
        // A quoted field: to its closing quote, across lines; "" stands for one quote.
        ++pos;
        for (;;) {
          if (pos >= line.size()) {
            // A quote still open at the end of the list is closed there, and the text gathered so
            // far is the field.
            if (i + 1 >= TSL.size()) break;
            // The next line is joined to this one and i moves with it, so the outer loop does not
            // read it again as a record. The line break becomes part of the field.
            line += "\r\n" + TSL[++i];
            continue;
          }
          if (line[pos] == '"') {
            // Two quotes in a row give one and the field goes on: "a""b" is read as a"b.
            if (pos + 1 < line.size() && line[pos + 1] == '"') {
              field += '"';
              pos += 2;
              continue;
            }
            ++pos;
            break;
          }
          field += line[pos++];
        }
      }
      // An empty separator would be found at every position without moving on, so the rest of the
      // line is then taken as one field.
      const size_t sep = Separator.empty() ? std::string::npos : line.find(Separator, pos);
      // Text between a closing quote and the next separator is added to the field: "a"b is read as
      // ab. For an unquoted field this is the whole field.
      field += line.substr(pos, sep == std::string::npos ? std::string::npos : sep - pos);
      fields.push_back(std::move(field));
      if (sep == std::string::npos) break;
      pos = sep + Separator.size();
    }
    // As the list of a split line: an empty last part is no part.
    if (!fields.empty() && fields.back().empty()) fields.pop_back();
    records.push_back(std::move(fields));
  }
  return records;
}

void TStringTable::ImportCSV(const std::vector<std::string>& TSL, const std::string& Separator) {
  Clear();
  platform::Assert(TSL.size() >= 2, "ImportCSV - The list must have at least two lines!");
  const std::vector<TStringRow> records = SplitCsvLines(TSL, Separator);
  // Line 0's fields, a trailing empty one counted (the "x" keeps it).
  const std::vector<TStringRow> header = SplitCsvLines({TSL[0] + Separator + "x"}, Separator);
  CheckPadding(records.size(), header.front().size() - 1, CellsOf(records), "The text");
  SetRowCount(static_cast<int>(records.size()));
  SetColCount(static_cast<int>(header.front().size()) - 1);
  for (size_t r = 0; r < records.size(); ++r) {
    platform::Assert(static_cast<int>(records[r].size()) <= FColCount,
                     "ImportCSV - Line " + std::to_string(r) + " has more fields than line 0!");
    for (size_t k = 0; k < records[r].size(); ++k)
      setCell(static_cast<int>(r), static_cast<int>(k), records[r][k]);
  }
}

void TStringTable::AppendCSV(const std::vector<std::string>& TSL, const std::string& Separator) {
  platform::Assert(TSL.size() >= 2, "AppendCSV - The list must have at least two lines!");
  const std::vector<TStringRow> records = SplitCsvLines(TSL, Separator);
  const std::vector<TStringRow> header = SplitCsvLines({TSL[0] + Separator + "x"}, Separator);
  // The imported columns stand beside the present ones, so the longer of the two decides the
  // height and both parts may need padding.
  const size_t rows = std::max(records.size(), FRows.size());
  CheckPadding(rows, static_cast<size_t>(FColCount) + header.front().size() - 1,
               FRows.size() * static_cast<size_t>(FColCount) + CellsOf(records), "The text");
  if (RowCount() < static_cast<int>(records.size())) SetRowCount(static_cast<int>(records.size()));
  // Remembered before widening, as it is where the new columns begin.
  const int first = FColCount;
  SetColCount(first + static_cast<int>(header.front().size()) - 1);
  for (size_t r = 0; r < records.size(); ++r)
    for (size_t k = 0; k < records[r].size(); ++k)
      setCell(static_cast<int>(r), first + static_cast<int>(k), records[r][k]);
}

void TStringTable::AppendCsvSmart(const std::vector<std::string>&, const std::string&) {
  throw EStringTableError("Not implemented!");
}

} // namespace legacy
