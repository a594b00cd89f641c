#pragma once
// The oldest generation's sample: one read with its bases (a quality value per base), the four
// trace channels, the link from each base to its peak and the good region found by end trimming.
// Bases and trace points are numbered from 1; every accessor checks its index and raises an
// internal error (platform::EAssertionFailed) naming itself.
#include "sequence/QuarnDNA.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace converters {

struct RCell {
  char Base = ' ';
  uint8_t QV = 0;       // 0..100
  int32_t Ptr2Smpl = 0; // the trace point of the base's peak
  uint8_t Mismatch = 0; // 0 none; 1 and 2 are marks used for colouring
  bool Bookmark = false;
  bool Selected = false;
  uint32_t Color = 0;  // display colour (0x00BBGGRR)
  bool BaseGr = false; // outside the good region
};

struct RTracePoint {
  int16_t A = 0, C = 0, G = 0, T = 0;
  int32_t BaseNo = 0; // the base whose peak lies here; 0 when none
};

inline constexpr const char* VirtualObjectName = "*Virtual Object*";
inline constexpr int MaxNrOfSamples = 10000000;

// The letters that stay as they are in the bases text; every other becomes N.
bool IsTrimmableBase(char Base);

class TCubAbstract {
public:
  TCubAbstract();
  virtual ~TCubAbstract() = default;
  TCubAbstract(const TCubAbstract&) = delete;
  TCubAbstract& operator=(const TCubAbstract&) = delete;

  std::string FileName;
  bool HasQV = false;
  sequence::REngTrim EngTrim{75, 18, 25};
  // Copied with the sample; not used by the trimming.
  sequence::REngTrim EngTrim2{75, 18, 25};
  std::function<void()> OnChange;

  int NrOfBases() const { return FNrOfBases; }
  // Refuses 0 or less.
  void SetNrBases(int Value);
  int NrOfSamples() const { return FNrOfSamples; }
  // 0..10,000,000.
  void SetNrSamples(int Value);

  // ---- Bases (1..NrOfBases) ----
  char getBase(int i) const;
  // Also rebuilds Bases and GoodBases and calls OnChange.
  void setBase(int i, char Value);
  void setBaseQuiet(int i, char Value);
  uint8_t getBaseQV(int i) const;
  // Values above 100 are stored as 100.
  void setBaseQV(int i, int Value);
  int32_t Base2Smpl(int i) const;
  void setPtr2Smpl(int i, int32_t Value);
  bool getBaseGr(int i) const;
  bool getBookmark(int i) const;
  void setBookmark(int i, bool Value);
  uint8_t getMismatch(int i) const;
  virtual void setMismatch(int i, uint8_t Value);
  RCell CellGet(int i) const;
  void CellSet(int i, const RCell& Value);
  // ---- Trace points (1..NrOfSamples) ----
  RTracePoint& Point(int k);
  const RTracePoint& Point(int k) const;

  // The letters of the cells (rebuilt on every read).
  const std::string& Bases();
  // The text must have exactly NrOfBases letters.
  void SetBases(const std::string& Value);
  const std::string& GoodBases() const { return FGoodBases; }
  const std::string& Comment() const { return FComment; }
  // Trimmed, line feeds to blanks, control characters dropped, ">" in front when not empty.
  void SetComment(const std::string& Value);

  // First and last base of the good region (internal errors for a null-length region).
  int getGoodQVStart() const;
  int getGoodQVEnd() const;
  // 1 <= n < NrOfBases: bases before n are low quality, n..getGoodQVEnd good.
  void SetGoodQVStart(int n);
  // 1 <= n <= NrOfBases: getGoodQVStart..n good, after n low quality.
  void SetGoodQVEnd(int n);
  std::string GetGoodBases() const;

  virtual void Clear();
  // End trimming with EngTrim (GoodBasesNr %, WindLength, GoodQVTresh).
  void TrimEnds();

protected:
  std::vector<RCell> FCells;        // element 0 unused
  std::vector<RTracePoint> FPoints; // element 0 unused
  int FNrOfBases = 0;
  int FNrOfSamples = 0;
  std::string FBases;
  std::string FGoodBases;
  std::string FComment;

  RCell& CellAt(int i, const char* Accessor);
  const RCell& CellAt(int i, const char* Accessor) const;
  void RebuildBases();
  void Changed() {
    if (OnChange) OnChange();
  }
  std::string NullRegionText(const char* Lead) const;
};

} // namespace converters
