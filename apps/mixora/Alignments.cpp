/*
 * Computes the edit distance of two sequences in two ways. The first fills a full cost matrix and
 * walks it back into gapped strings, whose differing positions are then counted. The second packs
 * the pattern's rows into 64-bit words and keeps only the current column, so it yields the number
 * but no alignment. Its constructor fills a table that Distance only reads, so one object can
 * serve many texts.
 */
#include "apps/mixora/Alignments.h"

#include <algorithm>

namespace mixora {

void DynamicAlignment(std::string& A, std::string& B) {
  std::erase(A, ' ');
  std::erase(B, ' ');
  // The sentinel gives each matrix a row and a column for the empty prefix; the walk back ends on
  // it and the final substr(1) removes it.
  A.insert(A.begin(), '-');
  B.insert(B.begin(), '-');
  const size_t n = A.size(), m = B.size();
  // Indexes follow the sentinel-prefixed strings, 1-based: A[i] is A[i - 1] here.
  std::vector<std::vector<int32_t>> cost(m + 1, std::vector<int32_t>(n + 1, 0));
  std::vector<std::string> ptr(m + 1, std::string(n + 1, ' '));
  for (size_t i = 1; i <= n; ++i) {
    ptr[0][i] = A[i - 1];
    ptr[1][i] = '-';
    cost[1][i] = int32_t(i - 1);
  }
  for (size_t j = 1; j <= m; ++j) {
    ptr[j][0] = B[j - 1];
    ptr[j][1] = '|';
    cost[j][1] = int32_t(j - 1);
  }
  for (size_t i = 2; i <= n; ++i)
    for (size_t j = 2; j <= m; ++j) {
      const int32_t diagonal = cost[j - 1][i - 1] + (A[i - 1] != B[j - 1] ? 1 : 0);
      const int32_t up = cost[j - 1][i] + 1;
      const int32_t left = cost[j][i - 1] + 1;
      const int32_t best = std::min({diagonal, up, left});
      cost[j][i] = best;
      ptr[j][i] = best == diagonal ? '\\' : (best == up ? '|' : '-');
    }
  std::string first, second;
  size_t i = n, j = m;
  // With "AC" and "C" the walk pairs C with C, then A with a gap, then both sentinels, which gives
  // "AC" and "-C" at cost 1.
  while (i > 0 && j > 0) {
    switch (ptr[j][i]) {
    case '\\':
      first += A[i - 1];
      second += B[j - 1];
      --i;
      --j;
      break;
    case '-':
      first += A[i - 1];
      second += '-';
      --i;
      break;
    default:
      first += '-';
      second += B[j - 1];
      --j;
      break;
    }
  }
  std::reverse(first.begin(), first.end());
  std::reverse(second.begin(), second.end());
  A = first.empty() ? first : first.substr(1);
  B = second.empty() ? second : second.substr(1);
}

size_t CountDifferences(const std::string& AlignedA, const std::string& AlignedB) {
  size_t count = 0;
  for (size_t k = 0; k < AlignedA.size(); ++k)
    if (k >= AlignedB.size() || AlignedA[k] != AlignedB[k]) ++count;
  return count;
}

size_t AlignmentMismatches(const std::string& A, const std::string& B) {
  std::string a = A, b = B;
  DynamicAlignment(a, b);
  return CountDifferences(a, b);
}

TBitParallelDistance::TBitParallelDistance(const std::string& Pattern) : FLength(Pattern.size()) {
  FBlocks = (FLength + 63) / 64;
  FPeq.assign(256 * FBlocks, 0);
  // Bit i of a byte's row is set where the pattern holds that byte: for "ACA" the word of 'A' is 5
  // and that of 'C' is 2. The unsigned cast keeps bytes above 127 from indexing negatively.
  for (size_t i = 0; i < FLength; ++i)
    FPeq[size_t(static_cast<unsigned char>(Pattern[i])) * FBlocks + i / 64] |= uint64_t(1)
                                                                               << (i % 64);
}

size_t TBitParallelDistance::Distance(const std::string& Text) const {
  // An empty pattern costs one insertion per text byte, and FLength - 1 below would wrap.
  if (FLength == 0) return Text.size();
  // Myers' vertical deltas per 64-row block; the top row of a global alignment rises by one per
  // column, so +1 enters the top block. The score follows the last pattern row.
  std::vector<uint64_t> pv(FBlocks, ~uint64_t(0)), mv(FBlocks, 0);
  const unsigned lastBit = unsigned((FLength - 1) % 64);
  size_t score = FLength;
  for (char ch : Text) {
    const uint64_t* peq = &FPeq[size_t(static_cast<unsigned char>(ch)) * FBlocks];
    int carry = 1;
    for (size_t b = 0; b < FBlocks; ++b) {
      uint64_t eq = peq[b];
      const uint64_t Pv = pv[b], Mv = mv[b];
      const uint64_t xv = eq | Mv;
      // A negative carry must enter eq only after xv was taken from the unchanged value.
      if (carry < 0) eq |= 1;
      const uint64_t xh = (((eq & Pv) + Pv) ^ Pv) | eq;
      uint64_t ph = Mv | ~(xh | Pv);
      uint64_t mh = Pv & xh;
      // The last block is read at the last pattern row, as the bits above it belong to no row; the
      // other blocks hand on bit 63. The reading comes before the shifts, which move that bit.
      const unsigned bit = b + 1 == FBlocks ? lastBit : 63;
      const int out = ((ph >> bit) & 1) ? 1 : (((mh >> bit) & 1) ? -1 : 0);
      ph <<= 1;
      mh <<= 1;
      if (carry < 0)
        mh |= 1;
      else if (carry > 0)
        ph |= 1;
      pv[b] = mh | ~(xv | ph);
      mv[b] = ph & xv;
      carry = out;
    }
    score = size_t(std::ptrdiff_t(score) + carry);
  }
  return score;
}

// The distance is symmetric, so the shorter sequence can be the pattern, which needs fewer blocks
// per text byte.
size_t EditDistance(const std::string& A, const std::string& B) {
  return A.size() <= B.size() ? TBitParallelDistance(A).Distance(B)
                              : TBitParallelDistance(B).Distance(A);
}

} // namespace mixora
