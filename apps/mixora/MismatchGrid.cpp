/*
 * Keeps each cell twice: the number in FValues and the text in the base grid, with two lists of
 * marks beside them. Numbers come in through SetValue or LoadTable, and MarkHits turns them into
 * "#" texts. RemoveUncoveredTargets and Dereplicate go by those texts, so the hits must be marked
 * by then, while CellColour goes by the numbers. A deletion has to take the same index out of
 * numbers, marks and texts. TableBytes and LoadTable share one file layout and must change
 * together.
 */
#include "apps/mixora/MismatchGrid.h"

#include "apps/mixora/Real80.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>

namespace mixora {

namespace {

const char* const CrLf = "\r\n";
const char* const TableComment = "{1= RowCount, 2= ColCount, columns width, cells' content }";
constexpr size_t RealSize = 10;
constexpr size_t HeaderSize = 7; // version character and the six digits of J

// Folders are kept with '/' and written with '\', as tables made on Windows hold them.
std::string ToFileFolder(std::string Folder) {
  std::replace(Folder.begin(), Folder.end(), '/', '\\');
  return Folder;
}

std::string FromFileFolder(std::string Folder) {
  std::replace(Folder.begin(), Folder.end(), '\\', '/');
  return Folder;
}

// The whole text has to be a number: "12x" and "" give false, as does a value too big for long.
// Leading zeros pass, so "000024" reads as 24.
bool ParseInt(const std::string& Text, long& Value) {
  const auto [end, ec] = std::from_chars(Text.data(), Text.data() + Text.size(), Value);
  return ec == std::errc() && end == Text.data() + Text.size();
}

} // namespace

TMismatchGrid::TMismatchGrid() {
  FixedCols = 1;
  FixedRows = 1;
  DefaultRowHeight = 13;
  DefaultColWidth = 20;
  for (int c = 0; c < ColCount(); ++c)
    SetColWidth(c, DefaultColWidth);
  for (int r = 0; r < RowCount(); ++r)
    SetRowHeight(r, DefaultRowHeight);
  // A virtual call in the base constructor cannot reach this class's override, so FValues gets its
  // first size here.
  SizeChanged(0, 0);
}

// FValues follows the grid's size before OnSizeChanged runs, so a handler can read values. New
// cells start at 0 and shrinking cuts from the end. The mark lists are left to ResizeMarks.
void TMismatchGrid::SizeChanged(int OldColCount, int OldRowCount) {
  FValues.resize(size_t(ColCount()));
  for (auto& column : FValues)
    column.resize(size_t(RowCount()), 0.0L);
  if (OnSizeChanged) OnSizeChanged(OldColCount, OldRowCount);
}

long double TMismatchGrid::GetValue(int ACol, int ARow) const {
  return FValues.at(size_t(ACol)).at(size_t(ARow));
}

void TMismatchGrid::SetValue(int ACol, int ARow, long double Value) {
  FValues.at(size_t(ACol)).at(size_t(ARow)) = Value;
  // Row 0 and column 0 hold file names, so storing a probe's GC at row 0 must leave the text
  // alone.
  if (ACol >= 1 && ARow >= 1) SetCell(ACol, ARow, oldlib::Real2Str(1, Value));
}

void TMismatchGrid::ClearAll() {
  for (auto& column : FValues)
    std::fill(column.begin(), column.end(), 0.0L);
  for (int r = 0; r < RowCount(); ++r)
    for (int c = 0; c < ColCount(); ++c)
      SetCell(c, r, "");
  FixedCols = 1;
  FixedRows = 1;
  // At -1 both thresholds lie below the zeros just stored, so CellColour does not paint them as
  // hits.
  MismatchThresh1 = -1;
  MismatchThresh2 = -1;
}

void TMismatchGrid::ClearValues() {
  for (int c = 1; c < ColCount(); ++c)
    for (int r = 1; r < RowCount(); ++r) {
      FValues[size_t(c)][size_t(r)] = 0;
      SetCell(c, r, "");
    }
}

void TMismatchGrid::DeleteRow(int ARow) {
  if (ARow <= 0) {
    oldlib::ShowError("You can't delete the first row");
    return;
  }
  if (ARow >= RowCount()) return;
  // The row is taken out of each column here because the resize in SizeChanged could only drop the
  // last one.
  for (auto& column : FValues)
    column.erase(column.begin() + ARow);
  if (size_t(ARow) < FRowMarks.size()) FRowMarks.erase(FRowMarks.begin() + ARow);
  TEnhancedStrGrid::DeleteRow(ARow);
}

void TMismatchGrid::DeleteColumn(int ACol) {
  if (ACol <= 0) {
    oldlib::ShowError("You can't delete the first column");
    return;
  }
  if (ACol >= ColCount()) return;
  FValues.erase(FValues.begin() + ACol);
  if (size_t(ACol) < FColMarks.size()) FColMarks.erase(FColMarks.begin() + ACol);
  TEnhancedStrGrid::DeleteColumn(ACol);
}

void TMismatchGrid::ClearColumnMarks() { std::fill(FColMarks.begin(), FColMarks.end(), false); }

// Needed before MarkColumn or MarkRow on a grid that has grown, since their at() throws past the
// end of the lists. Existing marks stay and new ones start unset.
void TMismatchGrid::ResizeMarks() {
  FColMarks.resize(size_t(ColCount()), false);
  FRowMarks.resize(size_t(RowCount()), false);
}

void TMismatchGrid::DeleteMarked() {
  ResizeMarks();
  // Going from the last index down keeps the lower ones valid while DeleteColumn takes out cells
  // and marks together.
  for (int c = ColCount() - 1; c >= 1; --c)
    if (FColMarks[size_t(c)]) DeleteColumn(c);
  for (int r = RowCount() - 1; r >= 1; --r)
    if (FRowMarks[size_t(r)]) DeleteRow(r);
}

// Only the texts change; the numbers stay in FValues, so a new threshold can be applied by calling
// this again. At threshold 10, a value of 10 gives "#" and 10.1 an empty cell.
void TMismatchGrid::MarkHits() {
  for (int c = 1; c < ColCount(); ++c)
    for (int r = 1; r < RowCount(); ++r)
      SetCell(c, r, GetValue(c, r) <= MismatchThresh1 ? "#" : "");
}

// Any text in an inner cell counts as a hit here, so MarkHits has to replace the number texts
// first. Going upwards, r is still the row's number from before the run when it is reported.
void TMismatchGrid::RemoveUncoveredTargets(std::string& Report) {
  for (int r = RowCount() - 1; r >= 1; --r) {
    bool hit = false;
    for (int c = 1; c < ColCount() && !hit; ++c)
      hit = !Cells(c, r).empty();
    if (hit) continue;
    Report +=
        "Target no " + std::to_string(r) + " = " + oldlib::ExtractOnlyName(Cells(0, r)) + CrLf;
    DeleteRow(r);
  }
}

void TMismatchGrid::Dereplicate(int& Removed, std::string& Report, long double TmDiff) {
  const int probes = ColCount() - 1;
  std::vector<std::string> patterns(size_t(probes) + 1);
  for (int c = 1; c <= probes; ++c)
    for (int r = 1; r < RowCount(); ++r)
      patterns[size_t(c)] += IsHit(c, r) ? '#' : ' ';
  std::vector<bool> duplicate(size_t(probes) + 1, false);
  for (int i = 1; i <= probes; ++i) {
    if (duplicate[size_t(i)]) continue;
    for (int j = i + 1; j <= probes; ++j) {
      if (duplicate[size_t(j)] || patterns[size_t(i)] != patterns[size_t(j)]) continue;
      const long double diff = std::fabs(ProbeTm(i) - ProbeTm(j));
      if (diff < TmDiff) duplicate[size_t(j)] = true;
      // Pairs with equal patterns but too large a Tm difference are reported too, with the pattern
      // in place of DUPLICATE.
      Report += Cells(i, 0) + "     Tm: " + oldlib::Real2Str(2, ProbeTm(i)) + CrLf + Cells(j, 0) +
                "     Tm: " + oldlib::Real2Str(2, ProbeTm(j)) + " - " +
                (duplicate[size_t(j)] ? std::string("DUPLICATE") : patterns[size_t(j)]) + CrLf +
                "Diff: " + oldlib::Real2Str(2, diff) + CrLf + CrLf;
    }
  }
  for (int c = probes; c >= 1; --c)
    if (duplicate[size_t(c)]) {
      DeleteColumn(c);
      ++Removed;
    }
}

bool TMismatchGrid::ComputeDeltaTm(const TArrayOfGroupsOfComb& Groups, TDeltaTm& Deltas,
                                   long double GcConst, long double& MinDelta,
                                   long double& MaxDelta) const {
  MinDelta = 777777777;
  MaxDelta = 0;
  Deltas.assign(Groups.size(), 0);
  if (Groups.empty()) return false;
  const size_t length = Groups.front().size();
  for (size_t g = 0; g < Groups.size(); ++g) {
    long double smallest = 777777777, largest = 0;
    for (size_t m = 0; m < length && m < Groups[g].size(); ++m) {
      const long double gc = ProbeGc(Groups[g][m]);
      smallest = std::min(smallest, gc);
      largest = std::max(largest, gc);
    }
    Deltas[g] = (largest - smallest) * GcConst;
    MinDelta = std::min(MinDelta, Deltas[g]);
    MaxDelta = std::max(MaxDelta, Deltas[g]);
  }
  return true;
}

// With thresholds 10 and 20, a value of 5 gets HitBothColour, 15 NearMissColour and 25 none; with
// 20 and 10, 15 gets HitColour. Headers beyond the end of the mark lists count as unmarked.
TCellColour TMismatchGrid::CellColour(int ACol, int ARow) const {
  if (ACol == 0 && ARow >= 1)
    return size_t(ARow) < FRowMarks.size() && FRowMarks[size_t(ARow)] ? MarkedHeaderColour
                                                                      : NoColour;
  if (ARow == 0 && ACol >= 1)
    return size_t(ACol) < FColMarks.size() && FColMarks[size_t(ACol)] ? MarkedHeaderColour
                                                                      : NoColour;
  if (ACol < 1 || ARow < 1) return NoColour;
  const long double v = GetValue(ACol, ARow);
  const bool under1 = v <= MismatchThresh1, under2 = v <= MismatchThresh2;
  if (under1) return under2 ? HitBothColour : HitColour;
  return under2 ? NearMissColour : NoColour;
}

// ---------------------------------------------------------------- table files

std::string TMismatchGrid::TableBytes() const {
  std::string text = std::string("4") + "000000" + ToFileFolder(ProbeFolder) + CrLf +
                     ToFileFolder(TargetFolder) + CrLf + TableComment + CrLf +
                     std::to_string(RowCount()) + CrLf + std::to_string(ColCount()) + CrLf;
  for (int c = 0; c < ColCount(); ++c)
    text += std::to_string(ColWidths(c)) + CrLf;
  text += RowLines();
  // Converted before padding because the jump counts bytes. A text of 234 bytes gets 6 '?' to make
  // 240, and the jump 24 goes right-aligned into the six digits, so the file starts with
  // "4000024".
  std::string bytes = platform::Utf8ToAnsi(text);
  bytes.append((10 - bytes.size() % 10) % 10, '?');
  // At this limit the jump is 999999, the largest that six digits hold. SaveTable takes the empty
  // result as "too large".
  if (bytes.size() > MaxTextPart) return "";
  const std::string jump = std::to_string(bytes.size() / 10);
  bytes.replace(HeaderSize - jump.size(), jump.size(), jump);
  bytes.reserve(bytes.size() + size_t(ColCount()) * size_t(RowCount()) * RealSize);
  // Column by column, with row 0 and column 0 included; LoadTable reads in the same order.
  for (const auto& column : FValues)
    for (long double value : column) {
      const TExtendedBytes real = EncodeExtended(value);
      bytes.append(reinterpret_cast<const char*>(real.data()), real.size());
    }
  return bytes;
}

bool TMismatchGrid::SaveTable(const std::string& FileName, std::string& Error) const {
  const std::string bytes = TableBytes();
  if (bytes.empty()) {
    Error = "The table is too large for its file format\r\n" + FileName;
    return false;
  }
  std::string why;
  if (!platform::WriteFileAtomic(FileName, bytes, &why)) {
    Error = "Cannot write " + FileName + "\r\n" + why;
    return false;
  }
  return true;
}

bool TMismatchGrid::SaveToFile(const std::string& FileName) {
  std::string error;
  if (SaveTable(FileName, error)) return true;
  oldlib::ShowError(error);
  return false;
}

bool TMismatchGrid::LoadFromFile(const std::string& FileName) {
  std::string error;
  if (LoadTable(FileName, error)) return true;
  oldlib::ShowError(error);
  return false;
}

bool TMismatchGrid::LoadTable(const std::string& FileName, std::string& Error) {
  const auto fail = [&](const std::string& why) {
    Error = why + CrLf + FileName;
    SetSize(1, 1);
    SetCell(0, 0, "");
    FValues.assign(1, std::vector<long double>(1, 0.0L));
    ResizeMarks();
    return false;
  };
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return fail("Cannot open the file");
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty() || bytes[0] != '4') return fail("Invalid file version");
  long jump = 0;
  if (bytes.size() < HeaderSize || !ParseInt(bytes.substr(1, 6), jump) || jump <= 0 ||
      size_t(jump) * 10 > bytes.size() || size_t(jump) * 10 < HeaderSize)
    return fail("Invalid jump address");
  const size_t dataStart = size_t(jump) * 10;
  const std::vector<std::string> lines = platform::SplitLines(
      platform::AnsiToUtf8(std::string_view(bytes).substr(HeaderSize, dataStart - HeaderSize)));
  long rows = 0, cols = 0;
  if (lines.size() < 5 || !ParseInt(lines[3], rows) || !ParseInt(lines[4], cols) || rows < 1 ||
      cols < 1 || rows > MaxDimension || cols > MaxDimension || lines.size() < 5 + size_t(cols))
    return fail("Invalid table size");
  // Checked before the grid changes, as the reading loop below has no bounds test of its own. A
  // table of 3 rows and 4 columns needs 120 bytes; extra bytes at the end are accepted.
  const size_t numbers = size_t(rows) * size_t(cols);
  if (bytes.size() - dataStart < numbers * RealSize)
    return fail("The file is shorter than its table");

  // The file gives rows first, SetSize takes columns first. It must come before the loop over
  // FValues, which takes its shape from the grid's new size.
  SetSize(int(cols), int(rows));
  FixedCols = 1;
  FixedRows = 1;
  ProbeFolder = FromFileFolder(lines[0]);
  TargetFolder = FromFileFolder(lines[1]);
  for (int c = 0; c < cols; ++c) {
    long width = DefaultColWidth;
    SetColWidth(c, ParseInt(lines[5 + size_t(c)], width) ? int(width) : DefaultColWidth);
  }
  FillRows(lines, 5 + size_t(cols));
  const char* real = bytes.data() + dataStart;
  for (auto& column : FValues)
    for (long double& value : column) {
      value = DecodeExtended(reinterpret_cast<const uint8_t*>(real));
      real += RealSize;
    }
  ResizeMarks();
  Error.clear();
  return true;
}

} // namespace mixora
