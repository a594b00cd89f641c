#pragma once
// Lines up the lineages of several Taxonomy records so that one line holds the same rank for
// every record. Column 0 ("MASTER") holds a ladder of 21 ranks; columns 1..n the records in load
// order. The passes place every record on the ladder, interleave the "no rank" entries of all
// records in MASTER, drop the lines no record fills and number the remaining "no rank" lines.
//
// MASTER grows by a line when a copy of a "no rank" entry would push its last entry out.
//
// The table grows with the square of the record count (3 x records + 100 lines, one cell per
// record in each), so a cell holds three ids into one pool of shared strings rather than three
// strings: 1,000 records take some tens of megabytes.
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pipeline {

// Every text of the comparer once; id 0 is the empty text.
class TStringPool {
public:
  using TId = uint32_t;
  TStringPool();
  TId Intern(std::string_view Text);
  const std::string& Text(TId Id) const { return FTexts[Id]; }
  // The id of the text in ASCII lower case, for comparisons that ignore case.
  TId Folded(TId Id) const { return FFolded[Id]; }

private:
  std::vector<std::string> FTexts;
  std::vector<TId> FFolded;
  std::unordered_map<std::string, TId> FIds;
};

// One lineage entry; all three ids 0 for an empty cell.
struct RCell {
  TStringPool::TId TaxId = 0;
  TStringPool::TId SciName = 0;
  TStringPool::TId Rank = 0;
  bool operator==(const RCell&) const = default;
};
using TLine = std::vector<RCell>;

struct THeader {
  std::string FileName; // the record file of the column; "MASTER" for column 0
  int Source = -1;      // the column's entry in the list given to LoadXMLs; -1 for MASTER
  std::vector<std::string> Memo;
};

class TLineageComparer;

// A view of one column, valid while the comparer's number of lines stays the same.
class TColumn {
public:
  std::string Name;
  int LastNoRank = 0;
  std::vector<RCell*> Cells;

  // The rank text of the cell at Row.
  const std::string& Rank(int Row) const;
  // The first row whose rank equals Rank ignoring case; -1 when none.
  int FindRank(const std::string& Rank) const;
  // The nearest row above Index whose rank is not "no rank"; -1 when none.
  int FindParentOf(int Index) const;
  // From LastNoRank on, the next "no rank" cell: its copy, the rank of its parent (empty at
  // row 0 or without one) and its row. False when none is left.
  bool NextNoRank(RCell& Cell, std::string& Parent, int& Position);
  // Cells from Row on move down by one (the last one is lost); Row receives Cell.
  void Insert(const RCell& Cell, int Row);
  // After the "no rank" cells that follow the first row of rank ParentRank (exact); at row 0 for
  // an empty parent; nothing when the parent is missing.
  void Insert(const RCell& Cell, const std::string& ParentRank);

private:
  friend class TLineageComparer;
  const TStringPool* FPool = nullptr;
  TStringPool::TId FNoRank = 0;
};

class TLineageComparer {
public:
  // Missing and unreadable record files are reported to Log (may be null).
  explicit TLineageComparer(TTaskLog* Log = nullptr);

  // n records: the lines become 3 x n + 100 empty lines; no column may exist yet.
  void SetInputItems(int Value);
  // Loads the records of Files (each one's first Taxon) as columns 1..n. A missing file or one
  // without a Taxon is skipped with a warning; THeader::Source tells which entry a column holds.
  void LoadXMLs(const std::vector<std::string>& Files);
  void Master2Child_1();
  void Child2Master_2();
  void Master2Child_3();
  void TrimEmptyLines();
  void AddNoRankIndex();

  int ColCount() const { return static_cast<int>(Header.size()); }
  int RowCount() const { return static_cast<int>(Lines.size()); }
  TColumn GetColumn(int Index);
  // Appends a header and an empty cell to every line.
  void AddColumn(const std::string& FileName);
  // Removes all headers; the lines stay (without cells).
  void Clear();

  const std::string& Text(TStringPool::TId Id) const { return FPool.Text(Id); }
  const std::string& SciName(int Line, int Col) const { return Text(Cell(Line, Col).SciName); }
  const std::string& Rank(int Line, int Col) const { return Text(Cell(Line, Col).Rank); }
  const RCell& Cell(int Line, int Col) const;
  RCell MakeCell(std::string_view TaxId, std::string_view SciName, std::string_view Rank);

  // True when in every line every record has MASTER's rank text.
  bool Test() const;
  // For every column: "[" + file name without folder and extension + "]" and one line per cell
  // up to the first without a rank ("rank\t = name", or the rank alone).
  void TransferCell2Memo();

  std::vector<THeader> Header;
  std::vector<TLine> Lines;

private:
  void AppendLine();

  TTaskLog* FLog;
  TStringPool FPool;
  int FInputItems = 0;
};

} // namespace pipeline
