/*
 * Lines up the taxonomic lineages of several records in one table, one column per record behind a
 * MASTER column that sets the order of ranks. LoadXMLs fills MASTER with the fixed ladder and the
 * other columns with the records' entries. Master2Child_1 then adds missing ranks to the records,
 * Child2Master_2 copies their "no rank" entries into MASTER, and Master2Child_3 spreads those back
 * as gaps. Each step relies on the layout left by the one before; trimming, numbering and the
 * memos follow. Cells hold ids of a shared string pool.
 */
#include "apps/pipeline/LineageComparer.h"

#include "apps/pipeline/eFetchTaxParser.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"

#include <algorithm>
#include <array>
#include <filesystem>

namespace pipeline {
namespace {

constexpr const char* kNoRank = "no rank";

constexpr std::array<const char*, 21> kLadder{
    "superkingdom", "kingdom", "subkingdom", "superphylum", "phylum", "subphylum",
    "superclass",   "class",   "subclass",   "superorder",  "order",  "suborder",
    "superfamily",  "family",  "subfamily",  "supergenus",  "genus",  "subgenus",
    "superspecies", "species", "subspecies"};

std::string FoldAscii(std::string_view Text) {
  std::string folded(Text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

void AssertCells(bool Condition) { platform::Assert(Condition, "Assertion failure"); }

} // namespace

// ---------------------------------------------------------------- the pool

TStringPool::TStringPool() {
  // Id 0 is reserved for the empty string, so a zeroed cell is blank and can be tested against 0.
  FTexts.emplace_back();
  FFolded.push_back(0);
  FIds.emplace(std::string(), 0);
}

// Gives equal texts equal ids and remembers the id of the lower-case form. In a new pool "Genus"
// gets 1 and "genus" 2, and both fold to 2. The recursion ends after one level, because a folded
// text folds to itself.
TStringPool::TId TStringPool::Intern(std::string_view Text) {
  const std::string key(Text);
  if (const auto hit = FIds.find(key); hit != FIds.end()) return hit->second;
  const auto id = static_cast<TId>(FTexts.size());
  FTexts.push_back(key);
  FFolded.push_back(id);
  FIds.emplace(key, id);
  const std::string folded = FoldAscii(Text);
  // Since C++17 an assignment evaluates its right side first, so the element is looked up only
  // after the nested call has grown the vector.
  if (folded != key) FFolded[id] = Intern(folded);
  return id;
}

// ---------------------------------------------------------------- a column

const std::string& TColumn::Rank(int Row) const {
  return FPool->Text(Cells.at(static_cast<size_t>(Row))->Rank);
}

int TColumn::FindRank(const std::string& Rank) const {
  const std::string folded = FoldAscii(Rank);
  for (size_t r = 0; r < Cells.size(); ++r)
    if (FPool->Text(FPool->Folded(Cells[r]->Rank)) == folded) return static_cast<int>(r);
  return -1;
}

int TColumn::FindParentOf(int Index) const {
  for (int r = Index - 1; r >= 0; --r)
    if (Cells[static_cast<size_t>(r)]->Rank != FNoRank) return r;
  return -1;
}

// LastNoRank is the cursor between calls, so the caller sets it to 0 before a new scan. For
// superkingdom, no rank, no rank, phylum the calls give rows 1 and 2, both with parent
// superkingdom, then false.
bool TColumn::NextNoRank(RCell& Cell, std::string& Parent, int& Position) {
  for (int r = LastNoRank; r < static_cast<int>(Cells.size()); ++r) {
    if (Cells[static_cast<size_t>(r)]->Rank != FNoRank) continue;
    Position = r;
    LastNoRank = r + 1;
    Cell = *Cells[static_cast<size_t>(r)];
    const int parent = r == 0 ? -1 : FindParentOf(r);
    Parent = parent < 0 ? std::string() : Rank(parent);
    return true;
  }
  return false;
}

// Shifts the values, not the pointers, because these point into the table itself. The last value
// is lost: X put at row 1 of A, B, C, D leaves A, X, B, C.
void TColumn::Insert(const RCell& Cell, int Row) {
  const int last = static_cast<int>(Cells.size()) - 1;
  platform::Assert(Row <= last,
                   "Row: " + std::to_string(Row) + ".     High(Cells)" + std::to_string(last));
  for (int r = last; r > Row; --r)
    *Cells[static_cast<size_t>(r)] = *Cells[static_cast<size_t>(r) - 1];
  *Cells[static_cast<size_t>(Row)] = Cell;
}

// Places the cell behind the "no rank" cells already following the parent, which keeps successive
// entries in order. Nothing is inserted when the parent is not found or no row is left.
void TColumn::Insert(const RCell& Cell, const std::string& ParentRank) {
  if (ParentRank.empty()) {
    Insert(Cell, 0);
    return;
  }
  const int rows = static_cast<int>(Cells.size());
  int r = 0;
  while (r < rows && Rank(r) != ParentRank)
    ++r;
  if (r == rows) return;
  ++r;
  while (r < rows && Cells[static_cast<size_t>(r)]->Rank == FNoRank)
    ++r;
  if (r < rows) Insert(Cell, r);
}

// ---------------------------------------------------------------- the comparer

TLineageComparer::TLineageComparer(TTaskLog* Log) : FLog(Log) {}

void TLineageComparer::SetInputItems(int Value) {
  AssertCells(Header.empty());
  FInputItems = Value;
  Lines.assign(static_cast<size_t>(3 * std::max(Value, 0) + 100), TLine());
}

void TLineageComparer::Clear() {
  Header.clear();
  for (TLine& line : Lines)
    line.clear();
}

void TLineageComparer::AddColumn(const std::string& FileName) {
  Header.push_back(THeader{FileName, -1, {}});
  for (TLine& line : Lines) {
    if (line.capacity() == line.size()) line.reserve(static_cast<size_t>(FInputItems) + 1);
    line.emplace_back();
    AssertCells(line.size() == Header.size());
  }
}

void TLineageComparer::AppendLine() { Lines.emplace_back(Header.size()); }

const RCell& TLineageComparer::Cell(int Line, int Col) const {
  return Lines.at(static_cast<size_t>(Line)).at(static_cast<size_t>(Col));
}

RCell TLineageComparer::MakeCell(std::string_view TaxId, std::string_view SciName,
                                 std::string_view Rank) {
  return RCell{FPool.Intern(TaxId), FPool.Intern(SciName), FPool.Intern(Rank)};
}

// The column holds pointers to the table's cells, so writes through it change the table. It does
// not cover lines added later, and adding a column may move the cells.
TColumn TLineageComparer::GetColumn(int Index) {
  TColumn column;
  column.Name = Header.at(static_cast<size_t>(Index)).FileName;
  column.FPool = &FPool;
  column.FNoRank = FPool.Intern(kNoRank);
  column.Cells.reserve(Lines.size());
  for (TLine& line : Lines)
    column.Cells.push_back(&line.at(static_cast<size_t>(Index)));
  return column;
}

void TLineageComparer::LoadXMLs(const std::vector<std::string>& Files) {
  Clear();
  AddColumn("MASTER");
  while (Lines.size() < kLadder.size())
    AppendLine();
  for (size_t i = 0; i < kLadder.size(); ++i)
    Lines[i][0] = MakeCell("", "", kLadder[i]);

  TXmlDocument doc;
  for (size_t i = 0; i < Files.size(); ++i) {
    const std::string& file = Files[i];
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
      // The other records still line up; this row gets no lineage.
      if (FLog)
        FLog->AddWarn("File not found. Please make sure that \"Save temporary data\" was checked "
                      "in previous Task.\r\n\r\n" +
                      file);
      continue;
    }
    bool loaded = false;
    try {
      std::string text;
      if (!foundation::ReadWholeFile(file, text)) text.clear();
      doc.LoadFromXML(text);
      const TXMLTaxaSetType set = GetTaxaSet(doc);
      loaded = set.Count() > 0;
      if (loaded) {
        const TXMLLineageExType lineage = set.Items(0).LineageEx();
        AddColumn(file);
        const size_t col = Header.size() - 1;
        // Skipped files get no column, so column numbers and file indices drift apart: with file 1
        // of 0, 1, 2 missing, columns 1 and 2 have sources 0 and 2.
        Header.back().Source = static_cast<int>(i);
        for (int k = 0; k < lineage.Count(); ++k) {
          if (static_cast<size_t>(k) >= Lines.size()) AppendLine();
          const TXMLTaxonType entry = lineage.Items(k);
          Lines[static_cast<size_t>(k)][col] =
              MakeCell(entry.TaxId(), entry.ScientificName(), entry.Rank());
        }
      }
    } catch (const EXmlError&) {
      loaded = false;
    }
    if (!loaded && FLog)
      FLog->AddWarn("No taxon in the record file, its lineage is left out: " + file);
  }
}

// Inserts a blank cell behind the last match j for each MASTER rank a record lacks. From
// superkingdom, no rank, phylum comes superkingdom, kingdom, subkingdom, superphylum, no rank,
// phylum, so the unranked entry now has superphylum as its parent.
void TLineageComparer::Master2Child_1() {
  const TStringPool::TId empty = 0;
  for (int c = 1; c < ColCount(); ++c) {
    TColumn column = GetColumn(c);
    int j = -1;
    // MASTER's lines after the ladder have an empty rank: the answer for them changes only
    // when a cell was inserted.
    int emptyRankRow = -2;
    for (size_t i = 0; i < Lines.size(); ++i) {
      const TStringPool::TId rank = Lines[i][0].Rank;
      int a;
      if (rank == empty) {
        if (emptyRankRow == -2) emptyRankRow = column.FindRank("");
        a = emptyRankRow;
      } else {
        a = column.FindRank(Text(rank));
      }
      if (a >= 0) {
        j = a;
      } else {
        ++j;
        column.Insert(RCell{0, 0, rank}, j);
        emptyRankRow = -2;
      }
    }
  }
}

// Copies without looking for duplicates. An entry that two records share as their only one under a
// rank goes into MASTER twice; Master2Child_3 leaves its second line blank in both, and
// TrimEmptyLines removes it.
void TLineageComparer::Child2Master_2() {
  if (ColCount() == 0) return;
  TColumn master = GetColumn(0);
  for (int c = 1; c < ColCount(); ++c) {
    TColumn column = GetColumn(c);
    column.LastNoRank = 0;
    RCell cell;
    std::string parent;
    int position = 0;
    for (size_t attempt = 0; attempt < column.Cells.size(); ++attempt) {
      if (!column.NextNoRank(cell, parent, position)) break;
      // Records with many "no rank" entries fill MASTER: it grows rather than lose its last
      // entry (a ladder rank) to the shift.
      if (!(*master.Cells.back() == RCell{})) {
        AppendLine();
        // The old view lacks the line just added; without a new one Insert would still drop the
        // last entry.
        master = GetColumn(0);
      }
      master.Insert(cell, parent);
    }
  }
}

// Cuts the table at the first blank cell of MASTER, then merges each record against it. With
// MASTER superkingdom, X, Y, kingdom (X and Y unranked), a record superkingdom, Y, kingdom becomes
// superkingdom, blank, Y, kingdom.
void TLineageComparer::Master2Child_3() {
  if (ColCount() == 0) return;
  const RCell blank;
  const auto end =
      std::find_if(Lines.begin(), Lines.end(), [&](const TLine& line) { return line[0] == blank; });
  Lines.erase(end, Lines.end());

  const TStringPool::TId noRank = FPool.Intern(kNoRank);
  const size_t rows = Lines.size();
  std::vector<RCell> original(rows);
  for (size_t c = 1; c < Header.size(); ++c) {
    // Each insert at line i moves the cells below it down by one, the last one falling off:
    // the cell at line i is then the original cell i - (inserts so far).
    for (size_t i = 0; i < rows; ++i)
      original[i] = Lines[i][c];
    // Advances at most once per line, so it never passes i and stays inside original.
    size_t read = 0;
    for (size_t i = 0; i < rows; ++i) {
      const RCell& masterCell = Lines[i][0];
      const bool insert = masterCell.Rank == noRank && original[read].SciName != masterCell.SciName;
      Lines[i][c] = insert ? RCell{0, 0, noRank} : original[read++];
    }
  }
}

// A line stays only if some record has a name in it, so ladder ranks that no record uses
// disappear. Without records the table is left alone.
void TLineageComparer::TrimEmptyLines() {
  if (ColCount() < 2) return;
  const auto empty = [&](const TLine& line) {
    for (size_t c = 1; c < line.size(); ++c)
      if (line[c].SciName != 0) return false;
    return true;
  };
  Lines.erase(std::remove_if(Lines.begin(), Lines.end(), empty), Lines.end());
}

// Numbers the unranked lines from the top as "no rank1", "no rank2" and so on. It has to follow
// the alignment steps, which look for the plain "no rank" text.
void TLineageComparer::AddNoRankIndex() {
  const TStringPool::TId noRank = FPool.Intern(kNoRank);
  int count = 0;
  for (TLine& line : Lines) {
    if (line.empty() || line[0].Rank != noRank) continue;
    const TStringPool::TId numbered = FPool.Intern(kNoRank + std::to_string(++count));
    for (RCell& cell : line) {
      AssertCells(cell.Rank == noRank);
      cell.Rank = numbered;
    }
  }
}

bool TLineageComparer::Test() const {
  for (const TLine& line : Lines)
    for (size_t c = 1; c < line.size(); ++c)
      if (line[c].Rank != line[0].Rank) return false;
  return true;
}

// An unnamed cell gives its rank alone, and the first cell without a rank ends the memo.
void TLineageComparer::TransferCell2Memo() {
  for (size_t c = 0; c < Header.size(); ++c) {
    THeader& header = Header[c];
    header.Memo.clear();
    header.Memo.push_back("[" + foundation::ExtractOnlyName(header.FileName) + "]\r\n");
    for (const TLine& line : Lines) {
      const RCell& cell = line[c];
      if (cell.Rank == 0) break;
      header.Memo.push_back(cell.SciName == 0 ? Text(cell.Rank)
                                              : Text(cell.Rank) + "\t = " + Text(cell.SciName));
    }
  }
}

} // namespace pipeline
