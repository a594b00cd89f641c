/*
 * Carries a table's texts to and from delimited files, pasted text and HTML, and sorts its rows by
 * one column. The file loaders read all bytes, cut the text into views and check the counts before
 * they fill cells or widths; the text must outlive those views. The writers of delimited text pass
 * cells through ReplaceAll, because an embedded delimiter would start a new field. SortColumn
 * first works out an order of row numbers with CompareLogical and then swaps texts.
 */
#include "foundation/cvStringGrid.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <numeric>
#include <vector>

namespace foundation {

using namespace gridutil;

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kMagic = "QRN";
// Cells any delimited text may ask for, however short.
constexpr std::size_t kMinCellLimit = 1 << 20;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The search goes on behind each hit in the source, so inserted text is not scanned again. An
// empty search text counts as not found; find would match it without moving pos.
std::string ReplaceAll(std::string_view text, std::string_view what, std::string_view with) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t pos = 0;;) {
    const std::size_t hit = what.empty() ? std::string_view::npos : text.find(what, pos);
    if (hit == std::string_view::npos) {
      out.append(text.substr(pos));
      return out;
    }
    out.append(text.substr(pos, hit - pos));
    out.append(with);
    pos = hit + what.size();
  }
}

// N delimiters give N + 1 fields, empty ones included: "a,,b" becomes "a", "" and "b", and an
// empty text gives one empty field. The fields point into text and are valid only as long as it
// is. The delimiter must hold at least one byte, or pos would stand still and the loop would not
// end.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view delimiter) {
  std::vector<std::string_view> fields;
  for (std::size_t pos = 0;;) {
    const std::size_t hit = text.find(delimiter, pos);
    if (hit == std::string_view::npos) {
      fields.push_back(text.substr(pos));
      return fields;
    }
    fields.push_back(text.substr(pos, hit - pos));
    pos = hit + delimiter.size();
  }
}

// A decimal integer with optional blanks around it and an optional sign.
bool ParseInt(std::string_view text, int& value) {
  while (!text.empty() && text.front() == ' ')
    text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ')
    text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests count: "12x" converts 12 but stops before the end, and a number beyond int gives an
  // error code.
  return ec == std::errc() && end == text.data() + text.size();
}

int IntOr(std::string_view text, int fallback) {
  int value = 0;
  return ParseInt(text, value) ? value : fallback;
}

// A user file's text as UTF-8: a UTF-8 byte-order mark is dropped, 8-bit text converted.
std::string DecodeFileText(std::string_view bytes) {
  // Left in place, the mark would sit in front of the first field, and LoadFromFile would not find
  // kMagic there.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  return platform::AnsiToUtf8(bytes);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Text routines

int gridutil::CompareLogical(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      auto digitRun = [](std::string_view s, std::size_t& pos) {
        const std::size_t start = pos;
        while (pos < s.size() && IsDigit(s[pos]))
          ++pos;
        std::string_view run = s.substr(start, pos - start);
        while (run.size() > 1 && run.front() == '0')
          run.remove_prefix(1);
        return run;
      };
      const std::string_view na = digitRun(a, i), nb = digitRun(b, j);
      // Without leading zeros the longer run is the larger number, so "10" beats "9" by length
      // alone. Nothing is converted, so a run may be longer than an integer type could hold.
      if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
      if (const int c = na.compare(nb); c != 0) return c < 0 ? -1 : 1;
      continue;
    }
    char32_t ca, cb;
    i += platform::DecodeUtf8Lossless(a, i, ca);
    j += platform::DecodeUtf8Lossless(b, j, cb);
    ca = platform::FoldChar(ca);
    cb = platform::FoldChar(cb);
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  // What was compared is equal, so the text with something left comes last.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

// ---------------------------------------------------------------------------------------------
// Sorting

void TEnhCellTable::SortColumn(int columnToSort) {
  SortedCol = columnToSort;
  const int first = FixedRows();
  const int rows = RowCount() - first;
  if (rows >= 2) {
    // Sort an order of rows, then lay the texts out in it; the objects stay where they are.
    std::vector<int> order(rows);
    std::iota(order.begin(), order.end(), first);
    // Stable, so rows with equal texts keep their order, until ReverseOrder turns them round with
    // the rest.
    std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
      return CompareLogical(Cell(columnToSort, x), Cell(columnToSort, y)) < 0;
    });
    // Apply the permutation by cycles of text swaps.
    std::vector<bool> placed(rows, false);
    // order[at] names the row whose text belongs at this place. Each swap settles one row and
    // hands the displaced text on along the cycle: texts A, B, C with the order 2, 0, 1 become C,
    // B, A and then C, A, B. The placed marks keep a finished cycle from being run again, which
    // would disturb it.
    for (int start = 0; start < rows; ++start) {
      if (placed[start]) continue;
      int at = start;
      while (true) {
        placed[at] = true;
        const int source = order[at] - first;
        if (source == start) break;
        SwapRowText(first + at, first + source);
        at = source;
      }
    }
  }
  // The rows are in rising order here whatever the flag was; a flag turned false then asks for the
  // reverse, so repeated sorts alternate between falling and rising.
  Ascending = !Ascending;
  if (!Ascending) ReverseOrder();
}

// ---------------------------------------------------------------------------------------------
// Grid file

bool TEnhCellTable::SaveToFile(const std::filesystem::path& fileName) {
  SetFileName(fileName.string());
  const std::string delimiter = platform::CharToUtf8(Delimiter);
  const std::string blank = " ";
  std::string text;
  // Every field is followed by the delimiter; a delimiter inside a text would shift every
  // later field, so it becomes a space.
  auto field = [&](std::string_view value) {
    text += ReplaceAll(value, delimiter, blank);
    text += delimiter;
  };
  // LoadFromFile counts on this field order: mark, version, five tags, row count, column count,
  // one width per column, then the cells row by row.
  field(kMagic);
  field("0003");
  for (const std::string* tag : {&Tag1, &Tag2, &Tag3, &Tag4, &Tag5})
    field(*tag);
  field(std::to_string(RowCount()));
  field(std::to_string(ColCount()));
  for (int c = 0; c < ColCount(); ++c)
    field(std::to_string(ColWidth(c)));
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      field(Cell(c, r));
  return platform::WriteFileAtomic(fileName, text);
}

bool TEnhCellTable::LoadFromFile(const std::filesystem::path& fileName) {
  // From here on a failed load leaves the table cut to one row and carrying the new name.
  Clear();
  SetFileName(fileName.string());
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  // Read as text lines and joined again, as the text list does: line breaks become CR LF.
  const std::string decoded = DecodeFileText(bytes);
  std::string text;
  text.reserve(decoded.size() + 2);
  for (const std::string_view line : platform::SplitLineViews(decoded)) {
    text.append(line);
    text.append(kCrLf);
  }
  const std::vector<std::string_view> fields = SplitAt(text, platform::CharToUtf8(Delimiter));
  if (fields.size() < 2 || fields[0] != kMagic) return false;
  const bool v3 = fields[1] == "0003";
  if (!v3 && fields[1] != "0002") return false;
  // Version "0003" has tags in fields 2 to 6 and its counts in 7 and 8; "0002" has its counts in 3
  // and 4, and field 2 is passed over.
  const std::size_t countsAt = v3 ? 7 : 3;
  if (fields.size() < countsAt + 2) return false;
  int rowCount = 0;
  if (!ParseInt(fields[countsAt], rowCount) || rowCount < 1) return false;
  const int colCount = IntOr(fields[countsAt + 1], 1);
  if (colCount < 1) return false;
  // The counts must be backed by fields in the file before anything is sized by them.
  const std::size_t widthsAt = countsAt + 2;
  const std::size_t cellsAt = widthsAt + static_cast<std::size_t>(colCount);
  if (fields.size() < cellsAt) return false;
  const std::size_t available = fields.size() - cellsAt;
  // Dividing avoids a product of two counts from the file that could overflow: with 3 columns and
  // 31 fields left, 31 / 3 allows up to 10 rows.
  if (static_cast<std::size_t>(rowCount) > available / static_cast<std::size_t>(colCount))
    return false;

  if (v3) {
    Tag1 = fields[2];
    Tag2 = fields[3];
    Tag3 = fields[4];
    Tag4 = fields[5];
    Tag5 = fields[6];
  }
  SetColCount(colCount);
  SetRowCount(rowCount);
  // Clear left one row and so no fixed row; with more rows the first becomes fixed again.
  FixFixedRow();
  for (int c = 0; c < colCount; ++c)
    SetColWidth(c, IntOr(fields[widthsAt + c], 40));
  std::size_t index = cellsAt;
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < colCount; ++c)
      SetCell(c, r, fields[index++]);
  return true;
}

bool TEnhCellTable::SaveAsCsv(const std::filesystem::path& fileName, char32_t delimiter) const {
  return platform::WriteFileAtomic(fileName, GetAllContent(delimiter));
}

bool TEnhCellTable::SetAllContent(std::string_view text, char32_t delimiter) {
  const std::string sep = platform::CharToUtf8(delimiter);
  const std::vector<std::string_view> lines = platform::SplitLineViews(text);
  std::vector<std::vector<std::string_view>> rows;
  rows.reserve(lines.size());
  std::size_t cols = 1;
  for (const std::string_view line : lines) {
    rows.push_back(SplitAt(line, sep));
    // Each cell is followed by the delimiter except the last of the line.
    cols = std::max(cols, rows.back().size());
  }
  // One long line among many short ones must not size a table far beyond what the text holds.
  const std::size_t rowCount = std::max<std::size_t>(1, rows.size());
  // The limit is the larger of four cells per byte and 1048576 cells. A few kilobytes with 3000
  // lines, one of them 3000 fields wide, would ask for 9000000 cells; 1048576 / 3000 allows 349
  // rows, so the text is refused.
  const std::size_t cellLimit = std::max<std::size_t>(4 * text.size(), kMinCellLimit);
  if (cols > INT_MAX || rowCount > INT_MAX || rowCount > cellLimit / cols) return false;
  // The refusals are all behind this line, so a false result has left the table as it was. Cells
  // that a short line does not reach stay empty after ClearAll.
  ClearAll();
  SetColCount(static_cast<int>(cols));
  SetRowCount(static_cast<int>(rowCount));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    for (int c = 0; c < static_cast<int>(rows[r].size()); ++c)
      SetCell(c, r, rows[r][c]);
  }
  FixFixedRow();
  return true;
}

bool TEnhCellTable::LoadFromCsv(const std::filesystem::path& fileName, char32_t delimiter) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  return SetAllContent(DecodeFileText(bytes), delimiter);
}

// ---------------------------------------------------------------------------------------------
// Column-width file

bool TEnhCellTable::SaveHeaderWidths(const std::filesystem::path& fileName) const {
  std::string text = "Column widths\r\n" + std::to_string(ColCount()) + "\r\n";
  for (int c = 0; c < ColCount(); ++c)
    text += std::to_string(ColWidth(c)) + "\r\n";
  return platform::WriteFileAtomic(fileName, text);
}

bool TEnhCellTable::LoadHeaderWidths(const std::filesystem::path& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return false;
  const std::string text = DecodeFileText(bytes);
  const std::vector<std::string_view> lines = platform::SplitLineViews(text);
  int count = 0;
  if (lines.size() < 2 || !ParseInt(lines[1], count) || count != ColCount()) return false;
  // A file cut short must not leave some columns changed and others not.
  if (lines.size() < 2 + static_cast<std::size_t>(count)) return false;
  for (int c = 0; c < count; ++c)
    SetColWidth(c, IntOr(lines[2 + c], 40));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Export

std::string TEnhCellTable::GetContent(const TGridRect& rect, char32_t delimiter) const {
  const std::string sep = platform::CharToUtf8(delimiter);
  // The replacement has to differ from the delimiter: with ',' a cell "1,5" is written as "1;5",
  // and with ';' a cell "1;5" as "1,5". SetAllContent does not turn it back.
  const std::string_view inCell = delimiter == U';' ? "," : ";";
  std::string text;
  for (int r = rect.Top; r <= rect.Bottom; ++r) {
    for (int c = rect.Left; c <= rect.Right; ++c) {
      text += ReplaceAll(Cell(c, r), sep, inCell);
      text += c < rect.Right ? std::string_view(sep) : kCrLf;
    }
  }
  return text;
}

std::string TEnhCellTable::GetContentAsHTML(const TGridRect& rect, int splitEvery,
                                            int tableWidth) const {
  std::string html =
      "<table width=\"" + std::to_string(tableWidth) + "\" border=\"1\" align=\"center\">\r\n";
  auto cellText = [&](int c, int r) {
    const std::string_view text = Cell(c, r);
    // max keeps a negative splitEvery from becoming a huge unsigned number in the comparison. The
    // spaces go in before the escaping, so they cannot fall inside what EscapeMarkup writes.
    if (platform::CharCount(text) > static_cast<std::size_t>(std::max(splitEvery, 0)))
      return EscapeMarkup(InsertCharEvery(U' ', std::string(text), splitEvery), false);
    return EscapeMarkup(text, false);
  };
  for (int r = rect.Top; r <= rect.Bottom; ++r) {
    html += "<tr>\r\n";
    for (int c = rect.Left; c <= rect.Right; ++c) {
      // Row 0 of the table makes the heading, so a rectangle from row 1 on has no th cells and no
      // widths.
      if (r == 0)
        html += "  <th width=\"" + std::to_string(ColWidth(c)) + "\" scope=\"col\">" +
                cellText(c, r) + "</th>\r\n";
      else
        html += "  <td>" + cellText(c, r) + "</td>\r\n";
    }
    html += "</tr>\r\n";
  }
  html += "</table>";
  return html;
}

std::string TEnhCellTable::ColumnText(int col) const {
  std::string text;
  for (int r = 0; r < RowCount(); ++r) {
    text.append(Cell(col, r));
    text.append(kCrLf);
  }
  return text;
}

// ---------------------------------------------------------------------------------------------
// Paste and import

void TEnhCellTable::PasteText(std::string_view text, int topRow, int leftCol) {
  long long row = topRow;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    const std::string_view line = text.substr(lineStart, i - lineStart);
    // CR LF is one line end; taken as two it would add an empty line after each row.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    lineStart = i + 1;
    // A line outside the table still moves row on: pasting at row -1 drops the first line and puts
    // the second in row 0.
    if (row >= 0 && row < RowCount()) {
      long long col = leftCol;
      for (const std::string_view cell : SplitAt(line, "\t")) {
        if (col >= 0 && col < ColCount())
          SetCell(static_cast<int>(col), static_cast<int>(row), cell);
        ++col;
      }
    }
    ++row;
  }
}

void TEnhCellTable::ImportColumn(std::string_view text, int startRow, int col) {
  const std::vector<std::string_view> lines = platform::SplitLineViews(text);
  const long long needed = static_cast<long long>(startRow) + static_cast<long long>(lines.size());
  platform::Assert(needed <= INT_MAX, "Too many lines");
  // Grows only when the lines do not fit: with 8 rows, startRow 5 and 10 lines, 3 rows are free
  // and the count becomes 15.
  if (RowCount() - startRow < static_cast<long long>(lines.size()))
    SetRowCount(static_cast<int>(needed));
  for (std::size_t i = 0; i < lines.size(); ++i)
    SetCell(col, startRow + static_cast<int>(i), lines[i]);
}

} // namespace foundation
