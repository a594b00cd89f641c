#pragma once
// The probe x target table of the probe designer: column c >= 1 is a probe (its file name in
// row 0, its GC percentage behind that cell), row r >= 1 a target (its file name in column 0),
// and every inner cell holds the mismatch percentage of probe c against target r (its text: the
// number with one decimal, or "#" for a hit once the thresholds are applied). Also the table
// files ".st1" / ".st2" and the probe-group types that the later steps share.
#include "apps/mixora/EnhancedStrGrid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace mixora {

using TMismatchArray = std::vector<std::vector<long double>>; // [column][row]
using TCombinMX = std::vector<uint16_t>; // one probe group: ascending column numbers
using TArrayOfGroupsOfComb = std::vector<TCombinMX>;
using THitList = std::vector<uint16_t>;
using TDeltaTm = std::vector<long double>;
using TSizeChanged = std::function<void(int OldColCount, int OldRowCount)>;

// Cell backgrounds as RGB; NoColour leaves the grid's own.
struct TCellColour {
  int R = -1, G = -1, B = -1;
  bool operator==(const TCellColour&) const = default;
};
inline constexpr TCellColour NoColour{};
inline constexpr TCellColour HitBothColour{255, 120, 0}; // at or under both thresholds
inline constexpr TCellColour HitColour{112, 207, 112};   // a hit above threshold 2
inline constexpr TCellColour NearMissColour{255, 0, 0};  // no hit, at or under threshold 2
inline constexpr TCellColour MarkedHeaderColour{144, 144, 170};

class TMismatchGrid : public TEnhancedStrGrid {
public:
  // Probe columns: the file words hold column numbers as 16-bit values.
  static constexpr int MaxProbes = 65535;
  static constexpr size_t MaxTextPart = 9999990;

  TMismatchGrid();

  int MismatchThresh1 = -1;
  int MismatchThresh2 = -1;
  TSizeChanged OnSizeChanged;
  long double GcConstant = -1.0L;
  std::string ProbeFolder;  // relative to the project folder, ends with '/'
  std::string TargetFolder; // likewise

  int ProbeCount() const { return ColCount() - 1; }
  int TargetCount() const { return RowCount() - 1; }

  long double GetValue(int ACol, int ARow) const;
  // An inner cell also gets the value's text with one decimal (cut, not rounded).
  void SetValue(int ACol, int ARow, long double Value);
  long double ProbeGc(int ACol) const { return GetValue(ACol, 0); }
  void SetProbeGc(int ACol, long double Value) { SetValue(ACol, 0, Value); }
  long double ProbeTm(int ACol) const { return ProbeGc(ACol) * GcConstant; }
  std::string ProbePath(int ACol) const { return ProbeFolder + Cells(ACol, 0); }
  std::string TargetPath(int ARow) const { return TargetFolder + Cells(0, ARow); }
  bool IsHit(int ACol, int ARow) const { return Cells(ACol, ARow) == "#"; }

  void ClearAll();
  void ClearValues();
  // Row (column) 0 cannot be deleted: an error box and nothing changes.
  void DeleteRow(int ARow) override;
  void DeleteColumn(int ACol) override;
  void MarkColumn(int ACol, bool Marked) { FColMarks.at(size_t(ACol)) = Marked; }
  void MarkRow(int ARow, bool Marked) { FRowMarks.at(size_t(ARow)) = Marked; }
  bool ColumnMarked(int ACol) const { return FColMarks.at(size_t(ACol)); }
  bool RowMarked(int ARow) const { return FRowMarks.at(size_t(ARow)); }
  void ClearColumnMarks();
  void ResizeMarks();
  void DeleteMarked();
  // Inner cells at or under threshold 1 become "#", the others empty.
  void MarkHits();
  // Deletes, from the last up, every target row without a hit; Report lists them.
  void RemoveUncoveredTargets(std::string& Report);
  // Removes the later of two probes with equal hit patterns whose Tm terms differ by less than
  // TmDiff; Removed grows by their number.
  void Dereplicate(int& Removed, std::string& Report, long double TmDiff);
  // Delta Tm (spread of the members' GC times GcConst) of every group; false for an empty list.
  bool ComputeDeltaTm(const TArrayOfGroupsOfComb& Groups, TDeltaTm& Deltas, long double GcConst,
                      long double& MinDelta, long double& MaxDelta) const;

  // The background of a cell under the thresholds and marks.
  TCellColour CellColour(int ACol, int ARow) const;

  // The table file. The Error forms show nothing and say why they failed; the others show the
  // error box. A failed load leaves the grid cleared.
  bool LoadTable(const std::string& FileName, std::string& Error);
  bool SaveTable(const std::string& FileName, std::string& Error) const;
  bool LoadFromFile(const std::string& FileName) override;
  bool SaveToFile(const std::string& FileName) override;
  // The file's bytes (text part and numbers); empty when the text part is too long.
  std::string TableBytes() const;

protected:
  void SizeChanged(int OldColCount, int OldRowCount) override;

private:
  TMismatchArray FValues;
  std::vector<bool> FColMarks, FRowMarks;
};

} // namespace mixora
