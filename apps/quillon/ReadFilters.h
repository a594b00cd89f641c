#pragma once
// The read filters of the engine's pass (length, average quality, N bases, low complexity, GC)
// and the base-string measures they use. A read of no bases has 0 % GC and 0 % N.
#include "foundation-legacy/NgsRead.h"

#include <cstdint>
#include <string_view>

namespace quillon {

// C, G, c and g among the bases.
int64_t CountGC(std::string_view Bases);
double ReadGCPercent(std::string_view Bases);
bool HasNBases(std::string_view Bases);
int CountNBases(std::string_view Bases);
double NPercent(std::string_view Bases);
// True when one of A, C, G, T (either case) makes up more than Percent % of the bases.
bool IsLowComplexity(std::string_view Bases, int Percent);

struct RFilterSettings {
  bool CutShortReads = false;
  bool CutLongReads = false;
  int CutSeqUnder = 20;
  int CutSeqOver = 200;
  bool CutLowQVReads = false;
  int MinAverageQv = 18;
  bool CutAmbigReads = false;
  bool CutAmbigReads1 = false;
  bool CutAmbigReads2 = false;
  int MaxNPercent = 10;
  bool CutLowComplex = false;
  int LowComplPercent = 75;
  bool CutGcPercent = false;
  int CutGCPercentUn = 0;
  int CutGCPercentOv = 0;
};

// Decides whether a clipped read is kept; counts the reads dropped for their N bases.
class TReadFilter {
public:
  explicit TReadFilter(const RFilterSettings& Settings) : S(Settings) {}

  // TrimEnds: lengths and average qualities are those of the good bases. Gc: of all bases.
  bool Keep(const legacy::TSample& Read, bool TrimEnds, double Gc);
  uint64_t NReads = 0;

private:
  const RFilterSettings& S;
};

} // namespace quillon
