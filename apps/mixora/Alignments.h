#pragma once
// Probe-target alignment: the global unit-cost alignment that rewrites two sequences as gapped
// strings of equal length, the mismatch count of such an alignment, and a bit-parallel edit
// distance that gives the same count without building the matrices.
#include <cstdint>
#include <string>
#include <vector>

namespace mixora {

// Aligns A and B end to end; on return both hold the aligned sequences with "-" for gaps. Blanks
// are removed first. Ties prefer the diagonal step, then a gap in A, then a gap in B.
void DynamicAlignment(std::string& A, std::string& B);

// Positions at which two aligned strings differ.
size_t CountDifferences(const std::string& AlignedA, const std::string& AlignedB);

// The mismatch count of DynamicAlignment of copies of A and B, computed by the matrices.
size_t AlignmentMismatches(const std::string& A, const std::string& B);

// The edit distance (substitutions, insertions, deletions; case-sensitive bytes) by the
// bit-parallel method: one pattern prepared once, then compared with many texts. For sequences
// without blanks or "-" it equals AlignmentMismatches.
class TBitParallelDistance {
public:
  explicit TBitParallelDistance(const std::string& Pattern);
  size_t Distance(const std::string& Text) const;
  size_t PatternLength() const { return FLength; }

private:
  size_t FLength = 0;
  size_t FBlocks = 0;
  std::vector<uint64_t> FPeq; // [byte value * blocks + block]
};

size_t EditDistance(const std::string& A, const std::string& B);

// Mismatch percentage as the designer states it: count x 100 / the first sequence's length.
inline long double MismatchPercent(size_t Count, size_t FirstLength) {
  return static_cast<long double>(Count) * 100 / static_cast<long double>(FirstLength);
}

} // namespace mixora
