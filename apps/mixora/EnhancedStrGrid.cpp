/*
 * Holds a grid of strings with its column widths and row heights, and moves it to and from a
 * line-based text format. SetSize keeps cells, both size lists and the counters in step;
 * inserting, clearing and loading resize through it, while the delete methods erase in place and
 * repeat that bookkeeping. Saving goes through RowLines and loading through FillRows, which takes
 * lines apart with CutCell, so these must agree on the separator. Changed dimensions are reported
 * to SizeChanged.
 */
#include "apps/mixora/EnhancedStrGrid.h"

#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace mixora {

namespace {

const std::string Empty;

// A prefix comes first, so "ab" sorts before "ABC". The casts matter because toupper does not
// accept negative values.
int CompareText(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const int x = std::toupper(static_cast<unsigned char>(a[i]));
    const int y = std::toupper(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// True only if the whole text is one decimal number that fits an int: "12" passes, "12x" and " 12"
// do not. Value may already be changed on failure, so callers go by the result.
bool ParseCount(const std::string& Text, int& Value) {
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return ec == std::errc() && end == Text.data() + Text.size();
}

} // namespace

const char* const TEnhancedStrGrid::FileComment =
    "{Row 0= This comment, Row 1= RowCount, Row 2= ColCount, Row 4^= Columns width, Row "
    "4+ColCount= Content. The colums are separated by a \"space vertical space\" marker. This "
    "means thea the last element should also end with a \"space vertical space\" marker.}";

TEnhancedStrGrid::TEnhancedStrGrid() { SetSize(6, 20); }

void TEnhancedStrGrid::SetSize(int Cols, int Rows) {
  Cols = std::max(Cols, 0);
  Rows = std::max(Rows, 0);
  const int oldCols = FColCount, oldRows = FRowCount;
  if (Cols == oldCols && Rows == oldRows) return;
  FCells.resize(size_t(Rows));
  for (auto& row : FCells)
    row.resize(size_t(Cols));
  FColWidths.resize(size_t(Cols), DefaultColWidth);
  FRowHeights.resize(size_t(Rows), DefaultRowHeight);
  FColCount = Cols;
  FRowCount = Rows;
  Col = std::min(Col, std::max(Cols - 1, 0));
  Row = std::min(Row, std::max(Rows - 1, 0));
  SizeChanged(oldCols, oldRows);
}

void TEnhancedStrGrid::SizeChanged(int, int) {}

const std::string& TEnhancedStrGrid::Cells(int ACol, int ARow) const {
  if (ACol < 0 || ARow < 0 || ACol >= FColCount || ARow >= FRowCount) return Empty;
  return FCells[size_t(ARow)][size_t(ACol)];
}

void TEnhancedStrGrid::SetCell(int ACol, int ARow, const std::string& Text) {
  FCells.at(size_t(ARow)).at(size_t(ACol)) = Text;
}

void TEnhancedStrGrid::DeleteRow(int ARow) {
  if (ARow < 0 || ARow >= FRowCount) return;
  const int current = Row;
  FCells.erase(FCells.begin() + ARow);
  FRowHeights.erase(FRowHeights.begin() + ARow);
  const int oldRows = FRowCount--;
  Row = std::min(current, std::max(FRowCount - 1, 0));
  SizeChanged(FColCount, oldRows);
}

void TEnhancedStrGrid::DeleteColumn(int ACol) {
  if (ACol < 0 || ACol >= FColCount) return;
  for (auto& row : FCells)
    row[size_t(ACol)].clear();
  // The text is gone by now, but with ForceKeepHeaders the last column that is not fixed stays in
  // place, empty.
  if (ForceKeepHeaders && FColCount <= FixedCols + 1) return;
  const int current = Col;
  for (auto& row : FCells)
    row.erase(row.begin() + ACol);
  FColWidths.erase(FColWidths.begin() + ACol);
  const int oldCols = FColCount--;
  Col = std::min(current, std::max(FColCount - 1, 0));
  SizeChanged(oldCols, FRowCount);
}

// Removes the row only if it is not fixed and more than two rows exist, and otherwise just empties
// it. From three rows, one call leaves two and the next only clears.
void TEnhancedStrGrid::DeleteCurrentRow() {
  if (Row >= FixedRows && FRowCount > 2)
    DeleteRow(Row);
  else if (Row < FRowCount)
    for (auto& cell : FCells[size_t(Row)])
      cell.clear();
}

// The separator follows the last cell too, because CutCell recognises a cell only by the separator
// after it: a row of a and b becomes "a | b | " with the default separator.
std::string TEnhancedStrGrid::RowLines() const {
  std::string text;
  for (const auto& row : FCells) {
    for (const std::string& cell : row)
      text += cell + Separator;
    text += "\r\n";
  }
  return text;
}

bool TEnhancedStrGrid::SaveToFile(const std::string& FileName) {
  std::string text = std::string(FileComment) + "\r\n" + std::to_string(FRowCount) + "\r\n" +
                     std::to_string(FColCount) + "\r\n";
  for (int w : FColWidths)
    text += std::to_string(w) + "\r\n";
  text += RowLines();
  return oldlib::StringToFile(FileName, text, true);
}

bool TEnhancedStrGrid::SaveCells(const std::string& FileName) {
  return oldlib::StringToFile(FileName, RowLines(), true);
}

void TEnhancedStrGrid::FillRows(const std::vector<std::string>& Lines, size_t First) {
  for (int r = 0; r < FRowCount; ++r) {
    // CutCell eats the line from the front, so it works on a copy. A line with too few separators
    // leaves the remaining cells empty, and surplus text is dropped.
    std::string line = First + size_t(r) < Lines.size() ? Lines[First + size_t(r)] : "";
    for (int c = 0; c < FColCount; ++c) {
      std::string cell;
      CutCell(line, cell);
      FCells[size_t(r)][size_t(c)] = cell;
    }
  }
}

bool TEnhancedStrGrid::LoadFromFile(const std::string& FileName) {
  Clear(true);
  if (!oldlib::FileExistsMsg(FileName)) return false;
  const std::vector<std::string> lines = platform::SplitLines(oldlib::FileToString(FileName));
  int rows = 0, cols = 0;
  // Checked before SetSize so that a bad count cannot size the grid. Nine columns need at least 12
  // lines: the comment, two counts and nine widths. Missing row lines are not counted here;
  // FillRows makes those rows empty.
  if (lines.size() < 3 || !ParseCount(lines[1], rows) || !ParseCount(lines[2], cols) || rows < 1 ||
      cols < 1 || rows > MaxDimension || cols > MaxDimension || lines.size() < 3 + size_t(cols)) {
    oldlib::ShowError("Invalid grid file\r\n" + FileName);
    return false;
  }
  SetSize(cols, rows);
  for (int c = 0; c < cols; ++c) {
    int width = DefaultColWidth;
    FColWidths[size_t(c)] = ParseCount(lines[3 + size_t(c)], width) ? width : DefaultColWidth;
  }
  FillRows(lines, 3 + size_t(cols));
  if (FRowCount > 1) FixedRows = 1;
  return true;
}

bool TEnhancedStrGrid::LoadCells(const std::string& FileName) {
  if (!oldlib::FileExistsMsg(FileName)) return false;
  const std::vector<std::string> lines = platform::SplitLines(oldlib::FileToString(FileName));
  // A whole grid file has its comment, counts and widths before the rows: skip them. A file of
  // row lines alone (as SaveCells writes it) starts with the rows.
  const bool wholeFile = !lines.empty() && lines.front() == FileComment;
  // The widths are skipped by this grid's own column count, so it must match that of the file for
  // the first row line to be hit.
  FillRows(lines, wholeFile ? 3 + size_t(FColCount) : 0);
  return true;
}

void TEnhancedStrGrid::InsertRow(int At) {
  At = std::max(At, FixedRows);
  if (At >= FRowCount) At = FRowCount - 1;
  SetRowCount(FRowCount + 1);
  // SetRowCount put the empty row at the end; rotating brings it to At + 1. With four rows and At
  // at 1, the new row moves from index 4 to 2 and the old rows 2 and 3 become 3 and 4.
  std::rotate(FCells.begin() + At + 1, FCells.end() - 1, FCells.end());
  std::rotate(FRowHeights.begin() + At + 1, FRowHeights.end() - 1, FRowHeights.end());
  Row = At + 1;
}

void TEnhancedStrGrid::Clear(bool KeepHeader) {
  for (int r = KeepHeader ? 1 : 0; r < FRowCount; ++r)
    for (auto& cell : FCells[size_t(r)])
      cell.clear();
  SetRowCount(2);
}

void TEnhancedStrGrid::ExchangeRows(int A, int B) {
  std::swap(FCells.at(size_t(A)), FCells.at(size_t(B)));
}

// Sorts by partitioning around the middle row's text, recursing into the left part and looping on
// the right. Rows with equal text may change their order.
void TEnhancedStrGrid::QuickSort(int ACol, int Low, int High) {
  while (Low < High) {
    const std::string pivot = Cells(ACol, (Low + High) / 2);
    int i = Low, j = High;
    while (i <= j) {
      while (CompareText(Cells(ACol, i), pivot) < 0)
        ++i;
      while (CompareText(Cells(ACol, j), pivot) > 0)
        --j;
      if (i <= j) {
        if (i != j) ExchangeRows(i, j);
        ++i;
        --j;
      }
    }
    if (Low < j) QuickSort(ACol, Low, j);
    Low = i;
  }
}

void TEnhancedStrGrid::SortByColumn(int ACol, bool Ascending) {
  if (ACol < 0 || ACol >= FColCount) return;
  FSortCol = ACol;
  QuickSort(ACol, FixedRows, FRowCount - 1);
  if (!Ascending) std::reverse(FCells.begin() + FixedRows, FCells.end());
}

int TEnhancedStrGrid::FindInRow(int ARow, const std::string& Text, bool CaseSensitive) const {
  for (int c = 0; c < FColCount; ++c)
    if (CaseSensitive ? Cells(c, ARow) == Text : CompareText(Cells(c, ARow), Text) == 0) return c;
  return -1;
}

int TEnhancedStrGrid::FindInCol(int ACol, const std::string& Text, bool CaseSensitive) const {
  for (int r = 0; r < FRowCount; ++r)
    if (CaseSensitive ? Cells(ACol, r) == Text : CompareText(Cells(ACol, r), Text) == 0) return r;
  return -1;
}

void TEnhancedStrGrid::CutCell(std::string& Line, std::string& Cell) const {
  // An empty separator would be found at position 0 of every line, so it counts as not found. With
  // the default one, "a | b | " gives the cell a and leaves "b | ".
  const size_t at = Separator.empty() ? std::string::npos : Line.find(Separator);
  if (at == std::string::npos) {
    Cell.clear();
    return;
  }
  Cell = Line.substr(0, at);
  Line.erase(0, std::min(Line.size(), at + 3));
}

} // namespace mixora
