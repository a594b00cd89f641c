/*
 * Keeps a grid of texts, a sparse map of objects and the column widths, and reports changes of
 * text, width and size through Changed. The texts lie row by row in cells_, storedCols_ to a row;
 * columns right of these hold no text and take no cells, though they count in colCount_. SetCell
 * widens the storage when a text needs it. A TCellText is one machine word that is 0 for empty,
 * holds a short text itself or points to a heap block it owns. At least one row and one column
 * exist, and the fixed ones stay fewer than the total.
 */
#include "foundation/cvStringGridBase.h"

#include "platform/Assert.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace foundation {

using platform::Assert;
using platform::FoldCase;

namespace {
constexpr int kMaxColWidth = 1000000;
} // namespace

// ---------------------------------------------------------------------------------------------
// TCellText

namespace {

// A long text lives in a heap block: its length as 4 bytes, then its bytes.
constexpr std::size_t kLengthBytes = sizeof(std::uint32_t);

std::uint32_t BlockLength(const char* block) {
  std::uint32_t length = 0;
  std::memcpy(&length, block, kLengthBytes);
  return length;
}

} // namespace

TCellText& TCellText::operator=(const TCellText& other) {
  if (this != &other) Assign(other.View());
  return *this;
}

// The block changes hands: other is set to 0, the empty text, so that two cells cannot delete the
// same block.
TCellText& TCellText::operator=(TCellText&& other) noexcept {
  if (this != &other) {
    Release();
    word_ = std::exchange(other.word_, 0);
  }
  return *this;
}

std::string_view TCellText::View() const {
  if (word_ == 0) return {};
  if (IsInline()) {
    // Bits 1 to 3 of the word hold the inline length, and the text begins at the second byte in
    // memory. This relies on the first byte being the low one, as on little-endian machines.
    const auto* bytes = reinterpret_cast<const char*>(&word_);
    return {bytes + 1, static_cast<std::size_t>((word_ >> 1) & 7u)};
  }
  const auto* block = reinterpret_cast<const char*>(word_);
  return {block + kLengthBytes, BlockLength(block)};
}

void TCellText::Assign(std::string_view text) {
  // The new word is built before the old one is released: text may point into this cell.
  std::uintptr_t word = 0;
  if (text.size() > kInlineMax) {
    Assert(text.size() <= UINT32_MAX, "Cell text too long");
    char* block = new char[kLengthBytes + text.size()];
    const auto length = static_cast<std::uint32_t>(text.size());
    std::memcpy(block, &length, kLengthBytes);
    std::memcpy(block + kLengthBytes, text.data(), text.size());
    word = reinterpret_cast<std::uintptr_t>(block);
  } else if (!text.empty()) {
    unsigned char bytes[sizeof(word)] = {};
    // The low bit marks an inline text and the length sits above it: "abc" gets 1 | 3 << 1 = 7 as
    // its first byte. A block from new starts at an even address, so that bit is clear in a
    // pointer.
    bytes[0] = static_cast<unsigned char>(1u | (text.size() << 1));
    std::memcpy(bytes + 1, text.data(), text.size());
    std::memcpy(&word, bytes, sizeof(word));
  }
  Release();
  word_ = word;
}

std::size_t TCellText::HeapBytes() const {
  if (word_ == 0 || IsInline()) return 0;
  return kLengthBytes + BlockLength(reinterpret_cast<const char*>(word_));
}

// Leaves word_ as it was, so a caller whose cell lives on must overwrite it at once or the freed
// block would be used again.
void TCellText::Release() {
  if (word_ != 0 && !IsInline()) delete[] reinterpret_cast<char*>(word_);
}

// ---------------------------------------------------------------------------------------------
// TCellTable

TCellTable::TCellTable() {
  colCount_ = 5;
  rowCount_ = 5;
  colWidths_.assign(5, defaultColWidth_);
}

TCellTable::~TCellTable() = default;

void TCellTable::CheckCell(int col, int row) const {
  Assert(col >= 0 && col < colCount_ && row >= 0 && row < RowCount(),
         "Grid index out of range: " + std::to_string(col) + ", " + std::to_string(row));
}

void TCellTable::SetRowCount(int value) {
  value = std::max(value, 1);
  if (value == rowCount_) return;
  // At least one row stays free: with 3 fixed rows, a new count of 2 leaves 1 fixed.
  if (value <= fixedRows_) fixedRows_ = value - 1;
  // Rows follow one another in cells_, so adding or cutting at the end leaves the remaining texts
  // in place.
  cells_.resize(static_cast<std::size_t>(value) * storedCols_);
  rowCount_ = value;
  // Only the pointers go; the objects themselves are not deleted.
  std::erase_if(objects_, [value](const auto& entry) { return entry.first.first >= value; });
  Changed(TTableChange::Layout);
}

void TCellTable::SetColCount(int value) {
  value = std::max(value, 1);
  if (value == colCount_) return;
  if (value <= fixedCols_) fixedCols_ = value - 1;
  // Only shrinking touches the storage. New columns get a width but no cells until SetCell writes
  // a text there.
  if (value < storedCols_) SetStoredCols(value);
  colCount_ = value;
  colWidths_.resize(value, defaultColWidth_);
  std::erase_if(objects_, [value](const auto& entry) { return entry.first.second >= value; });
  Changed(TTableChange::Layout);
}

// A new row length shifts all rows but the first: with 3 stored columns widened to 5, row 1 moves
// from index 3 to 5. Texts right of a smaller cols are dropped.
void TCellTable::SetStoredCols(int cols) {
  cols = std::min(cols, colCount_);
  if (cols == storedCols_) return;
  std::vector<TCellText> cells(static_cast<std::size_t>(rowCount_) * cols);
  const int kept = std::min(cols, storedCols_);
  for (int r = 0; r < rowCount_; ++r)
    std::move(cells_.begin() + static_cast<std::ptrdiff_t>(r) * storedCols_,
              cells_.begin() + static_cast<std::ptrdiff_t>(r) * storedCols_ + kept,
              cells.begin() + static_cast<std::ptrdiff_t>(r) * cols);
  cells_.swap(cells);
  storedCols_ = cols;
}

void TCellTable::SetSize(int cols, int rows) {
  SetColCount(cols);
  SetRowCount(rows);
}

void TCellTable::SetFixedRows(int value) {
  Assert(value >= 0 && value < RowCount(), "Fixed row count must be less than row count");
  if (value == fixedRows_) return;
  fixedRows_ = value;
  Changed(TTableChange::Layout);
}

void TCellTable::SetFixedCols(int value) {
  Assert(value >= 0 && value < colCount_, "Fixed column count must be less than column count");
  if (value == fixedCols_) return;
  fixedCols_ = value;
  Changed(TTableChange::Layout);
}

// Looks at row counts only: a single row that is not fixed counts as empty even when it has texts.
bool TCellTable::IsEmpty() const {
  return fixedRows_ >= RowCount() || (fixedRows_ == 0 && RowCount() == 1);
}

// A place outside the table or right of the stored columns reads as empty, while SetCell asserts
// its indexes. A short text lies in cells_ itself, so the view must not be kept past a change to
// the cell or the layout.
std::string_view TCellTable::Cell(int col, int row) const {
  if (col < 0 || col >= storedCols_ || row < 0 || row >= RowCount()) return {};
  return At(col, row).View();
}

void TCellTable::SetCell(int col, int row, std::string_view text) {
  CheckCell(col, row);
  // An empty text needs no room, as Cell answers empty there anyway. With 2 columns stored, a text
  // for column 5 widens them to 6.
  if (col >= storedCols_ && !text.empty()) SetStoredCols(col + 1);
  if (col < storedCols_) At(col, row).Assign(text);
  Changed(TTableChange::Cells);
}

void TCellTable::HeaderCell(int col, std::string_view value) {
  Assert(col < colCount_, "Invalid number of columns!");
  SetCell(col, 0, value);
}

TCellObject* TCellTable::Object(int col, int row) const {
  const auto it = objects_.find({row, col});
  return it == objects_.end() ? nullptr : it->second;
}

void TCellTable::SetObject(int col, int row, TCellObject* object) {
  CheckCell(col, row);
  if (object)
    objects_[{row, col}] = object;
  else
    objects_.erase({row, col});
}

void TCellTable::ClearObjAssignment() { objects_.clear(); }

// Tells where an index ends up when one item moves and those between close the gap: from 1 to 3, 1
// becomes 3, 2 becomes 1 and 3 becomes 2. No two indexes get the same result, so MoveObjects loses
// no entry.
int TCellTable::MovedIndex(int index, int from, int to) {
  if (index == from) return to;
  if (from < to && index > from && index <= to) return index - 1;
  if (from > to && index >= to && index < from) return index + 1;
  return index;
}

void TCellTable::MoveObjects(bool rows, int from, int to) {
  if (objects_.empty()) return;
  auto moved = [from, to](int i) { return MovedIndex(i, from, to); };
  std::map<std::pair<int, int>, TCellObject*> renumbered;
  for (const auto& [key, object] : objects_) {
    const auto [row, col] = key;
    renumbered.emplace(rows ? std::pair(moved(row), col) : std::pair(row, moved(col)), object);
  }
  objects_.swap(renumbered);
}

int TCellTable::ColWidth(int col) const {
  Assert(col >= 0 && col < colCount_, "Column index out of range: " + std::to_string(col));
  return colWidths_[col];
}

void TCellTable::SetColWidth(int col, int width) {
  Assert(col >= 0 && col < colCount_, "Column index out of range: " + std::to_string(col));
  // A width read from a file must not overflow the sums of column positions.
  width = std::clamp(width, 0, kMaxColWidth);
  if (colWidths_[col] == width) return;
  colWidths_[col] = width;
  Changed(TTableChange::Widths);
}

void TCellTable::SetDefaultColWidth(int width) {
  defaultColWidth_ = std::clamp(width, 0, kMaxColWidth);
  std::fill(colWidths_.begin(), colWidths_.end(), defaultColWidth_);
  Changed(TTableChange::Widths);
}

// Keeps the columns and the texts of row 0; ClearAll is the one that empties that row and cuts the
// columns.
void TCellTable::Clear() {
  fileName_.clear();
  SetRowCount(1);
}

void TCellTable::ClearAll() {
  SetColCount(1);
  SetRowCount(1);
  ClearRow(0);
}

void TCellTable::ClearRow(int row) {
  CheckCell(0, row);
  for (int c = 0; c < storedCols_; ++c)
    At(c, row).Clear();
  Changed(TTableChange::Cells);
}

void TCellTable::ClearCol(int col) {
  CheckCell(col, 0);
  for (int r = 0; r < rowCount_ && col < storedCols_; ++r)
    At(col, r).Clear();
  Changed(TTableChange::Cells);
}

namespace {

// Moves the item at `from` to `to`, shifting the ones between (a block of `width` items each).
template <typename It> void MoveBlock(It begin, int from, int to, std::ptrdiff_t width) {
  // Going down, the first block of the range is rotated to its end; going up, the last to its
  // front. A B C D moved from 0 to 2 becomes B C A D.
  const auto lo = begin + std::min(from, to) * width;
  const auto hi = begin + (std::max(from, to) + 1) * width;
  std::rotate(lo, from < to ? lo + width : hi - width, hi);
}

} // namespace

void TCellTable::MoveRow(int fromIndex, int toIndex) {
  CheckCell(0, fromIndex);
  CheckCell(0, toIndex);
  if (fromIndex == toIndex) return;
  if (storedCols_ > 0) MoveBlock(cells_.begin(), fromIndex, toIndex, storedCols_);
  MoveObjects(true, fromIndex, toIndex);
  Changed(TTableChange::Cells);
}

void TCellTable::MoveColumn(int fromIndex, int toIndex) {
  CheckCell(fromIndex, 0);
  CheckCell(toIndex, 0);
  if (fromIndex == toIndex) return;
  MoveBlock(colWidths_.begin(), fromIndex, toIndex, 1);
  // Columns right of the stored ones are all empty: moving among them changes no text.
  if (std::min(fromIndex, toIndex) < storedCols_) {
    SetStoredCols(std::max(fromIndex, toIndex) + 1);
    for (int r = 0; r < rowCount_; ++r)
      MoveBlock(cells_.begin() + static_cast<std::ptrdiff_t>(r) * storedCols_, fromIndex, toIndex,
                1);
  }
  MoveObjects(false, fromIndex, toIndex);
  Changed(TTableChange::Layout);
}

// Once moved to the end, the row is cut off by SetRowCount together with its object entries:
// removing row 1 of 5 turns rows 2 to 4 into 1 to 3.
void TCellTable::RemoveRow(int row) {
  CheckCell(0, row);
  MoveRow(row, RowCount() - 1);
  SetRowCount(RowCount() - 1);
}

void TCellTable::RemoveColumn(int col) {
  CheckCell(col, 0);
  MoveColumn(col, colCount_ - 1);
  SetColCount(colCount_ - 1);
}

// Swaps the texts only, which SortColumn relies on to leave the objects in their rows. Without
// stored columns there is no cell for At to refer to, hence the test.
void TCellTable::SwapRowText(int i, int j) {
  CheckCell(0, i);
  CheckCell(0, j);
  if (i != j && storedCols_ > 0) std::swap_ranges(&At(0, i), &At(0, i) + storedCols_, &At(0, j));
  Changed(TTableChange::Cells);
}

// The outer rows are swapped towards the middle, fixed rows excepted; an odd one in the middle
// stays.
void TCellTable::ReverseOrder() {
  if (RowCount() == 1) return;
  for (int a = fixedRows_, b = RowCount() - 1; a < b && storedCols_ > 0; ++a, --b)
    std::swap_ranges(&At(0, a), &At(0, a) + storedCols_, &At(0, b));
  Changed(TTableChange::Cells);
}

// Gives a table of several rows a fixed first row; a larger fixed count is left as it is.
void TCellTable::FixFixedRow() {
  if (fixedRows_ == 0 && RowCount() > 1)
    SetFixedRows(1);
  else if (fixedRows_ > 0 && RowCount() < 2)
    SetFixedRows(0);
}

TCellObject* TCellTable::GetItem(int index) const {
  Assert(index > 0, "Index: " + std::to_string(index));
  Assert(index < RowCount(),
         "Index: " + std::to_string(index) + ". RowCount:" + std::to_string(RowCount()));
  return Object(0, index);
}

int TCellTable::FindOnRow(int row, std::string_view text, bool caseSens) const {
  if (row < 0 || row >= RowCount()) return -1;
  const std::string folded = caseSens ? std::string() : FoldCase(text);
  for (int c = 0; c < colCount_; ++c) {
    const std::string_view cell = Cell(c, row);
    if (caseSens ? cell == text : FoldCase(cell) == folded) return c;
  }
  return -1;
}

int TCellTable::FindOnCol(int col, std::string_view text, bool caseSens) const {
  if (col < 0 || col >= colCount_) return -1;
  const std::string folded = caseSens ? std::string() : FoldCase(text);
  for (int r = 0; r < RowCount(); ++r) {
    const std::string_view cell = Cell(col, r);
    if (caseSens ? cell == text : FoldCase(cell) == folded) return r;
  }
  return -1;
}

int TCellTable::FindUniqueEntries(int byColumn) const {
  CheckCell(byColumn, 0);
  // Walk upwards, remembering what the later rows hold; the last row is never counted.
  std::unordered_set<std::string> later;
  int unique = 0;
  // Each text is counted at its last occurrence, except the one in the last row, so the result is
  // the number of distinct texts less one: "a", "b", "a" gives 1.
  for (int r = RowCount() - 1; r >= 0; --r) {
    std::string folded = FoldCase(Cell(byColumn, r));
    if (r < RowCount() - 1 && !later.contains(folded)) ++unique;
    later.insert(std::move(folded));
  }
  return unique;
}

std::optional<TGridCoord>
TCellTable::FindNextCell(TGridCoord from, std::string_view text, bool caseSens,
                         const std::function<bool(int, int)>& canSelect) const {
  const int cols = colCount_ - fixedCols_;
  const int rows = RowCount() - fixedRows_;
  if (cols <= 0 || rows <= 0) return std::nullopt;
  const long long total = static_cast<long long>(cols) * rows;
  // Position of `from` in the row-major order of the non-fixed cells; a fixed start searches
  // from the first non-fixed cell.
  long long start = 0;
  if (from.X >= fixedCols_ && from.Y >= fixedRows_ && from.X < colCount_ && from.Y < RowCount())
    start = static_cast<long long>(from.Y - fixedRows_) * cols + (from.X - fixedCols_) + 1;
  const std::string folded = caseSens ? std::string(text) : FoldCase(text);
  // start is the cell behind from, so from itself is tried last, after the wrap. In a table of 4
  // columns and 3 rows with one of each fixed, from (2, 1) gives start 2, which is row 1 + 2 / 3 =
  // 1 and column 1 + 2 % 3 = 3.
  for (long long step = 0; step < total; ++step) {
    const long long index = (start + step) % total;
    const int row = fixedRows_ + static_cast<int>(index / cols);
    const int col = fixedCols_ + static_cast<int>(index % cols);
    const std::string_view cell = Cell(col, row);
    const bool hit = caseSens ? cell.find(folded) != std::string_view::npos
                              : FoldCase(cell).find(folded) != std::string::npos;
    if (hit && (!canSelect || canSelect(col, row))) return TGridCoord{col, row};
  }
  return std::nullopt;
}

std::size_t TCellTable::CellBytes() const {
  // Capacity rather than size, as reserved room takes memory too.
  std::size_t bytes = cells_.capacity() * sizeof(TCellText);
  for (const TCellText& cell : cells_)
    bytes += cell.HeapBytes();
  return bytes + objects_.size() * 64; // a map node, roughly
}

} // namespace foundation
