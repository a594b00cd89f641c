#pragma once
// The sample with its cell matrix (one 36-byte record per base) and trace matrix (one 12-byte
// record per trace point), the two-way link between bases and trace points, the good (untrimmed)
// range, vector marks and the editing operations that keep all of it consistent.
// Bases are 1..N and trace points 1..S; entry 0 of both arrays exists and holds no data.
#include "sequence/ReadBasicSample.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sequence {

enum TMismStat : uint8_t { msNormal, msMisUnsolved, msMisSolved };
enum TCtgMutation : uint8_t { cmNone, cmDifference, cmIndel };

struct RBaseProb {
  uint8_t A = 0, C = 0, G = 0, T = 0;
};

// One base cell, stored byte for byte in sample records. Readers that fill it from bytes must
// turn the Boolean bytes into 0/1.
struct RCell5 {
  char16_t Base = 0;
  uint8_t QV = 0; // 0..100
  TMismStat MismStatus = msNormal;
  bool Trimmed = false;
  uint8_t Pad1 = 0;
  char16_t EdtOrig = 0; // the letter before the first manual edit; 0 when never edited
  int32_t EditPtr = 0;  // index of the edit in the job's list of edits
  char16_t SnpOrig_ = 0;
  RBaseProb CellProb;
  bool Bookmark = false;
  bool Vector = false;
  uint32_t ColorB = 0; // 0x00BBGGRR
  uint32_t ColorT = 0;
  int32_t Ptr2Smpl = 0; // trace point of the base's peak; 0 when not linked
  TCtgMutation CtgMutation = cmNone;
  uint8_t SnpAreaRatio = 0;
  uint8_t SnpOverlap = 0;
  uint8_t Pad2 = 0;

  // Base "?" and every other field 0, except CtgMutation, which stays.
  void Clear();
  // Letter of the highest CellProb value ("N" when all four are equal); ties go to A, C, G, T.
  char16_t BaseOrig() const;
};

static_assert(sizeof(RCell5) == 36);
static_assert(offsetof(RCell5, Base) == 0 && offsetof(RCell5, QV) == 2 &&
              offsetof(RCell5, MismStatus) == 3 && offsetof(RCell5, Trimmed) == 4 &&
              offsetof(RCell5, EdtOrig) == 6 && offsetof(RCell5, EditPtr) == 8 &&
              offsetof(RCell5, SnpOrig_) == 12 && offsetof(RCell5, CellProb) == 14 &&
              offsetof(RCell5, Bookmark) == 18 && offsetof(RCell5, Vector) == 19 &&
              offsetof(RCell5, ColorB) == 20 && offsetof(RCell5, ColorT) == 24 &&
              offsetof(RCell5, Ptr2Smpl) == 28 && offsetof(RCell5, CtgMutation) == 32 &&
              offsetof(RCell5, SnpAreaRatio) == 33 && offsetof(RCell5, SnpOverlap) == 34);

// One trace point, stored byte for byte in sample records.
struct RSample {
  uint16_t HeightA = 0, HeightC = 0, HeightG = 0, HeightT = 0;
  int32_t Ptr2Base = 0; // the base whose peak lies here; 0 for none
};

static_assert(sizeof(RSample) == 12);
static_assert(offsetof(RSample, HeightA) == 0 && offsetof(RSample, HeightC) == 2 &&
              offsetof(RSample, HeightG) == 4 && offsetof(RSample, HeightT) == 6 &&
              offsetof(RSample, Ptr2Base) == 8);

// One trace pulled out of the trace matrix; index = trace position, 0..S.
struct RTrace {
  std::vector<uint16_t> Height;
  char16_t Color = 0;
};

class TCubeAbstract : public TBasicSample {
public:
  static constexpr int MaxSamples = 30000000;

  explicit TCubeAbstract(foundation::TRamLog* aLog);

  // Called each time the bases text has been rebuilt from the cells.
  std::function<void(TCubeAbstract* Sender)> OnChange;
  uint32_t VectorColor = 0xFEF800;
  bool VectorShow = true;

  // ---- Counts ----
  int GetNoOfBases() const override { return FNoOfBases; }
  void SetNoOfBases(int Value) override;
  int NoOfSamples() const { return FSamples; }
  void SetNoOfSamples(int Value);
  // True once the trace length has been set, also when it was set back to 0.
  bool HasChroma() const { return !Chroma.empty(); }
  bool Reversed() const { return FReversed; }

  void Clear() override;

  // ---- Bases text ----
  const std::string& Bases() override;
  void SetBases(std::string_view Value) override;
  const std::string& GoodBases();
  std::string GoodBasesRC();
  // Position of SearchStr in the upper-cased bases from Offset on (SearchStr is taken as given).
  int Search(std::string_view SearchStr, int Offset) override;
  // Every U/u becomes T.
  void Ulimination();

  // ---- Cell accessors (index 1..N) ----
  char16_t getBase(int i) const;
  void setBase(int i, char16_t Value);
  int getQV(int i) const;
  void setQV(int i, int Value); // above 100 stored as 100
  RBaseProb getCellProb(int i) const;
  bool getBaseGr(int i) const;
  void setBaseGr(int i, bool Value);
  char16_t getEdtOrig(int i) const;
  void setEdtOrig(int i, char16_t Value);
  int getEditPoint(int i) const;
  void setEditPoint(int i, int Value);
  TMismStat getMismatch(int i) const;
  virtual void setMismatch(int i, TMismStat Value);
  uint32_t getColorB(int i) const;
  void setColorB(int i, uint32_t Value);
  uint32_t getColorT(int i) const;
  void setColorT(int i, uint32_t Value);
  bool getHasVect(int i) const;
  void setHasVect(int i, bool Value);
  bool getBookmark(int i) const;
  void setBookmark(int i, bool Value);
  int getPtr2Smpl(int i) const;
  void setPtr2Smpl(int i, int Value);

  // The indexed properties over the accessors above.
  char16_t Base(int i) const { return getBase(i); }
  void SetBase(int i, char16_t Value) { setBase(i, Value); }
  int CellQV(int i) const { return getQV(i); }
  void SetCellQV(int i, int Value) { setQV(i, Value); }
  RBaseProb CellProbab(int i) const { return getCellProb(i); }
  bool CellTrimmed(int i) const { return getBaseGr(i); }
  void SetCellTrimmed(int i, bool Value) { setBaseGr(i, Value); }
  char16_t CellEdtOrig(int i) const { return getEdtOrig(i); }
  void SetCellEdtOrig(int i, char16_t Value) { setEdtOrig(i, Value); }
  int CellEditPtr(int i) const { return getEditPoint(i); }
  void SetCellEditPtr(int i, int Value) { setEditPoint(i, Value); }
  TMismStat CellMism(int i) const { return getMismatch(i); }
  void SetCellMism(int i, TMismStat Value) { setMismatch(i, Value); }
  uint32_t CellColorB(int i) const { return getColorB(i); }
  void SetCellColorB(int i, uint32_t Value) { setColorB(i, Value); }
  uint32_t CellColorT(int i) const { return getColorT(i); }
  void SetCellColorT(int i, uint32_t Value) { setColorT(i, Value); }
  bool CellHasVector(int i) const { return getHasVect(i); }
  void SetCellHasVector(int i, bool Value) { setHasVect(i, Value); }
  bool CellBookmark(int i) const { return getBookmark(i); }
  void SetCellBookmark(int i, bool Value) { setBookmark(i, Value); }
  int Base2Smpl(int i) const { return getPtr2Smpl(i); }
  void SetBase2Smpl(int i, int Value) { setPtr2Smpl(i, Value); }

  RCell5 Cell(int i) const;
  void CellSet(int i, const RCell5& Value);
  void CellReset(int i);
  void ResetAllCells();
  std::string CellProperties(int i) const;

  bool CellIsIUPAC(int i) const;
  bool CellIsIUPACDetected(int i) const;
  bool CellIsMutDiff(int i) const;
  bool CellIsMutIndel(int i) const;
  bool CellIsMutant(int i) const;
  int CellSnpArea(int i) const;
  int CellSnpOverlap(int i) const;
  bool HasAmbiguousBases() const;

  // Keeps the first original letter in EdtOrig, sets the letter and the edit index, then
  // detects vectors again.
  void EditBase(int BasePos, char16_t NewBase, int EditMxIndex);
  void EditBase(int BasePos, char16_t NewBase, int EditMxIndex, TMismStat Mismatch);

  // ---- Trace access (index 1..S) ----
  RSample getSample(int s) const;
  void setSample(int s, const RSample& Value);
  RSample Sample(int s) const { return getSample(s); }
  void SetSample(int s, const RSample& Value) { setSample(s, Value); }
  char16_t Sample2Base(int s) const;
  int Sample2BaseI(int s) const;
  int Sample2QV(int s) const;
  // The base nearest to point s: N beyond the trace, -1 when an end is reached first.
  int Sample2BaseApprox(int s) const;
  bool SampleHasBaseAssigned(int s) const;
  bool SampleHasBaseAssigned(int s, char16_t Letter) const;
  bool SampleHasBaseAssignedEx(int s, char16_t Letter) const;
  int HighestTrace(int s) const;
  int SampleDistance(int b1, int b2) const;
  int Base2SampleHeight(int BasePos) const;
  int Base2SampleHeight(int BasePos, int SamplePos) const;
  int Base2SampleHeight(char16_t Letter, int SamplePos) const;
  int Base2SampleHeight(char, int) const = delete; // write u'A': a char would pick the int form
  void ExtractTrace(char16_t Letter, RTrace& Trace) const;
  int AveragePeakHeight() const;

  // ---- Good range ----
  int GoodQVStart() const;
  void SetGoodQVStart(int Value);
  int LastGoodBase() const;
  void SetLastGoodBase(int Value);
  int GoodQVStartS() const;
  int GoodQVEndS() const;
  int NoOfGoodBases() const;
  double GoodBasesPercent() const;

  // ---- Vectors ----
  void DetectVectors() override;
  void VectorsClearColor() override;
  bool LeftVectorExists() const { return Vectors.Left.Starts > 0; }
  bool RightVectorExists() const { return Vectors.Right.Starts > 0; }
  std::string VectorAtBase(int i) const;
  bool BaseIsStriked(int i) const;
  void CleanFromTo(int& FromBase, int& ToBase) const;
  std::string GoodBasesNoVector();

  // ---- Editing ----
  void InsertBase(char16_t NewBase, int QV, int BeforeBase);
  void AppendBaseAtBeg(char16_t NewBase, int QV);
  void AppendBaseAtEnd2(char16_t NewBase, int QV);
  void AppendCellAtEnd(const RCell5& NewCell);
  void ReplaceBase(int BasePos, char16_t NewBase, int QV);
  void ReplaceBase2Gap(int BasePos);
  // Opens a gap cell for every "^" of the new text of the good range.
  void ReinsertGoodBases(std::string_view NewMiddle);
  // Same result as InsertBase("-", 0, p) for every p in order; Positions ascend and are final
  // positions. Without traces (reference lines) the cells are rebuilt in one pass.
  void InsertGaps(const std::vector<int>& Positions);
  void SwapCells(int Cell1, int Cell2);
  void RemoveBase(int BasePos);
  bool RemoveBasePossible(int BasePos) const;
  void RemoveAllGaps() override;
  void TruncateTo(int BasePos);
  void TruncateFrom(int BasePos);
  void Reverse();

protected:
  int32_t FSamples = 0;
  int32_t FNoOfBases = 0;
  bool FReversed = false;
  std::vector<RCell5> CellsMX; // N + 1 entries
  std::string FGoodBases;
  bool DirtyBases = true;
  bool DirtyGoodBases = true;
  std::vector<RSample> Chroma; // S + 1 entries; empty for a sample without traces

  void LinkBaseToSample(int b, int s);
  int MidSampleAfter(int b, bool& Exact) const;

  // Checked access to the arrays.
  RCell5& CellAt(int i) { return CellsMX.at(static_cast<size_t>(i)); }
  const RCell5& CellAt(int i) const { return CellsMX.at(static_cast<size_t>(i)); }
  RSample& PointAt(int s) { return Chroma.at(static_cast<size_t>(s)); }
  const RSample& PointAt(int s) const { return Chroma.at(static_cast<size_t>(s)); }

private:
  void BuildGoodBases();
  void MarkDirty();
  void CheckBaseIndex(int i, const char* Name) const;
  void CheckBaseIndexOf(int i, const char* Name) const;
  void CheckRange(int i, int Bound, const char* LowName, const char* HighName) const;
  bool TrimmedBefore(int i) const;
  void InsertGapsOnePass(const std::vector<int>& Positions);
};

} // namespace sequence
