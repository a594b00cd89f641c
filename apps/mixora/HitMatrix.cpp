/*
 * Packs the hits of a mismatch grid into 64-bit words, so that group questions need only word
 * operations over the member columns.
 */
#include "apps/mixora/HitMatrix.h"

namespace mixora {

THitMatrix::THitMatrix(const TMismatchGrid& Grid)
    : FProbes(size_t(std::max(Grid.ColCount() - 1, 0))),
      FTargets(size_t(std::max(Grid.RowCount() - 1, 0))), FWords((FTargets + 63) / 64) {
  FBits.assign((FProbes + 1) * FWords, 0);
  // Row r is bit r - 1: row 65 becomes bit 0 of word 1.
  for (size_t p = 1; p <= FProbes; ++p)
    for (size_t r = 1; r <= FTargets; ++r)
      if (Grid.IsHit(int(p), int(r)))
        FBits[p * FWords + (r - 1) / 64] |= uint64_t(1) << ((r - 1) % 64);
}

size_t THitMatrix::GroupHits(const TCombinMX& Group) const {
  std::vector<uint64_t> set(FWords, 0);
  for (uint16_t p : Group)
    for (size_t w = 0; w < FWords; ++w)
      set[w] |= Bits(p)[w];
  return Count(set.data());
}

std::vector<uint64_t> THitMatrix::Uncovered(const TCombinMX& Group) const {
  std::vector<uint64_t> set(FWords, 0);
  for (uint16_t p : Group)
    for (size_t w = 0; w < FWords; ++w)
      set[w] |= Bits(p)[w];
  for (size_t w = 0; w < FWords; ++w)
    set[w] = ~set[w];
  // With 70 targets the second word holds six; the complement set its other 58 bits too, and they
  // must not count as targets.
  if (FTargets % 64) set[FWords - 1] &= (uint64_t(1) << (FTargets % 64)) - 1;
  return set;
}

} // namespace mixora
