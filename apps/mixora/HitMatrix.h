#pragma once
// The hit matrix of step 3 as bits: one bitset over the targets per probe column, so that the
// targets a group hits are the OR of its members' bitsets and their number a popcount.
#include "apps/mixora/MismatchGrid.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace mixora {

class THitMatrix {
public:
  // Column c >= 1 of the grid hits row r >= 1 when the cell's text is "#".
  explicit THitMatrix(const TMismatchGrid& Grid);

  size_t Probes() const { return FProbes; }
  size_t Targets() const { return FTargets; }
  size_t Words() const { return FWords; }
  // The bitset of probe column p (1-based); without targets there are no words to point at.
  const uint64_t* Bits(size_t p) const { return FBits.data() + p * FWords; }
  size_t ProbeHits(size_t p) const { return Count(Bits(p)); }
  size_t Count(const uint64_t* Set) const {
    size_t n = 0;
    for (size_t w = 0; w < FWords; ++w)
      n += size_t(std::popcount(Set[w]));
    return n;
  }
  // Targets hit by at least one member.
  size_t GroupHits(const TCombinMX& Group) const;
  // The targets no member hits.
  std::vector<uint64_t> Uncovered(const TCombinMX& Group) const;

private:
  size_t FProbes = 0, FTargets = 0, FWords = 0;
  std::vector<uint64_t> FBits; // [column * words + word]; column 0 unused
};

} // namespace mixora
