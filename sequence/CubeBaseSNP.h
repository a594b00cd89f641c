#pragma once
// Heterozygous positions: where a peak of another trace lies under the called peak, is large
// enough and overlaps it enough, the base becomes the two-base IUPAC code and its cell keeps the
// measured area ratio and overlap.
#include "sequence/CubeBaseQv.h"

#include <string>

namespace sequence {

class TCubeAbstractSnp : public TCubeAbstractQV {
public:
  explicit TCubeAbstractSnp(foundation::TRamLog* aLog);

  REngSNP EngSNP;
  // Double peaks found by the last detection.
  int32_t TotalMutations = 0;

  // Marks the double peaks inside the good range (its first and last base excluded), starting
  // again from the called bases. Raises "Sample has no chromatogram: " + name without traces.
  void DetectDoublePeaks();
  // True when base i (A, C, G or T) has an accepted second peak; L gets its letter and the cell
  // the area ratio and overlap of the largest such peak.
  bool DoublePeakAt(int i, char16_t& L);
  // Height of the other base of a two-base code, ":", height of the cell's called base (each
  // the highest point of its trace over the called peak's dome).
  std::string GetPeakHeightRatio(int BasePos);

private:
  void WidenOverFlatTop(const RTrace& t, int& Start, int& End) const;
};

} // namespace sequence
