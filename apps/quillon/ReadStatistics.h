#pragma once
// One side of the pass's statistics: the reads as they come from the file ("before") or the
// good bases of the reads that are kept ("after"). Per-read qualities, lengths and GC, and per
// position the quality counts and the base counts, which keep the position in the whole read.
// The counts live in flat arrays during the pass; the chart-shaped arrays are made from them.
#include "foundation-legacy/NgsRead.h"

#include <cstdint>
#include <vector>

namespace quillon {

using TDataPoints = std::vector<int64_t>;
struct TBasesRec {
  int64_t A = 0, C = 0, G = 0, T = 0, N = 0;
};
using TPerBaseMx = std::vector<TBasesRec>;
using TColumn = std::vector<int64_t>;
using TColumns = std::vector<TColumn>;

struct RStatSwitches {
  bool PerSeqQualScr = false;
  bool PerBaseQual = false;
  bool PerBaseContent = false;
  bool PerSeqGC = false;
  bool SeqLenDistrib = false;
};

// Mean and percentiles of one position's quality counts.
struct RQualitySummary {
  int Mean = 0, P10 = 0, P25 = 0, P50 = 0, P75 = 0, P90 = 0;
};
// A percentile is the first quality at which the running count reaches its share (quality 0
// included); the mean is the weighted sum divided by the count, 0 for no count.
RQualitySummary CalcQualityPercentiles(const TColumn& Counts);

// Index of the last entry that is not 0; -1 when there is none.
int LastNonZeroIndex(const TDataPoints& Points);

class TReadStatistics {
public:
  explicit TReadStatistics(const RStatSwitches& Switches) : S(Switches) {}

  // Empty; GrowthStep is the step in which the position arrays grow.
  void Clear(int GrowthStep);
  // The sizes taken from the file's first read.
  void SizeFrom(const legacy::TSample& First);
  // The read's bases From..To (1-based) and their qualities: the read's average quality
  // (rounded as the read records round it) and GC percent (round51) are those of that range.
  void Add(const legacy::TSample& Read, int From, int To);
  // The same from the bases and qualities of the range alone (Bases[0] and Qualities[0] are
  // those of base From).
  void AddRange(const char* Bases, const int16_t* Qualities, int From, int To);

  // Adds another side's counts (gathered with the same switches); Empty keeps the sizes.
  void Absorb(const TReadStatistics& Other);
  void Empty();

  // The per-position arrays from the counts so far.
  TColumns QualityMatrix() const;
  TPerBaseMx BaseContent() const;
  // Mean and percentiles per position of QualityMatrix().
  void CalcPerBaseQuality();

  // Cuts (or pads) this side's arrays to the lengths the "before" side gives.
  void CompleteFrom(const TReadStatistics& Before);

  TDataPoints PerSeqQV;   // reads by average quality
  TDataPoints SeqLenDist; // reads by length - 1
  TDataPoints PerSeqGCMX; // reads by GC percent
  std::vector<int> QAv, Q10, Q25, Q50, Q75, Q90;
  uint64_t Reads = 0; // reads added

  int Rows() const { return FRows; }
  int Columns() const { return FCols; }

private:
  static constexpr int kQualitySlots = 256;
  void GrowRows(int Needed);

  const RStatSwitches& S;
  int D = 1;
  int FRows = 0; // positions counted (the matrix rows)
  int FCols = 0; // quality columns of the matrix
  int FRowCap = 0;
  std::vector<uint32_t> FQual;    // FRowCap x kQualitySlots
  std::vector<uint32_t> FContent; // FRowCap x 5 (A, C, G, T, other)
};

} // namespace quillon
