#pragma once
// One pass of the fast alignment kernels over a run of anti-diagonals of the score matrix. This
// header is shared by the per-instruction-set files: it holds plain data and declarations only,
// so that nothing compiled for one instruction set can be picked up by code built for another.
#include <cstdint>

namespace sequence::kernel {

// Cells of anti-diagonal d = i + j, where column i runs over the first sequence (1..L1) and row
// j over the second (1..L2). Scores of a diagonal are kept in an array indexed by i. Every
// diagonal is computed from the lane-aligned index at or below its first cell, so that loads and
// stores of scores are whole aligned vectors; the lanes outside the diagonal hold values that no
// cell of the matrix ever reads.
// Rows in lanes up to this many vectors per strip (registers enough for all of them and their
// neighbours).
constexpr int MaxRowBlocks = 4;

template <class T> struct TPass {
  bool SubString = false; // false: local alignment (clamped at 0); true: read against precontig
  bool StoreDirs = false; // write the direction bits of every cell
  bool TrackBest = false; // find the end cell while passing

  // Letters as bytes: A[i] = letter i of the first sequence, Rb[r] = letter L2 + 1 - r of the
  // second; both readable a vector before index 1 and after their last letter.
  const std::uint8_t* A = nullptr;
  const std::uint8_t* Rb = nullptr;
  std::int64_t L1 = 0, L2 = 0;
  std::int32_t Match = 0, NonMatch = 0, GapOpen = 0;

  // Rows in lanes (RowBlocks > 0, whole matrix in one pass; see RunStrip): the rows are cut into
  // strips of RowBlocks vectors (the last one as many as it needs), lane k of vector b of the
  // strip from row j0 + 1 holding row j = j0 + b * Lanes + k + 1 of every diagonal. Columns[t] =
  // letter L1 + 1 - t of the first sequence, readable from index 2 - RowBlocks * Lanes to
  // L1 + RowBlocks * Lanes; Rows[j - 1] = letter j of the second, to a whole strip past L2. Above
  // holds a strip's last row for the next, a vector per diagonal up to L1 + 2 * RowBlocks * Lanes.
  // Buf and the checkpoints are not used. The direction bits of strip s start at word
  // s * (L1 + RowBlocks * Lanes - 1) * DirStride, those of its local diagonal t = i + j - j0 at
  // (t - 2) * DirStride more, bit DirBit(j - j0 - 1).
  int RowBlocks = 0; // up to MaxRowBlocks
  const std::uint8_t* Columns = nullptr;
  const std::uint8_t* Rows = nullptr;
  T* Above = nullptr;

  std::int64_t DFrom = 0, DTo = 0; // diagonals computed, inclusive; DFrom - 1 and DFrom - 2 ready
  // Diagonal d lives in Buf[d % 3]: aligned to a whole vector, readable a vector before index 0
  // and up to L1 + a vector.
  T* Buf[3] = {nullptr, nullptr, nullptr};

  // Direction bits, diagonal d from word (d - DFrom) * DirStride on (a place found without a
  // look-up during the trace-back): per vector of lanes its "up" bits then its "left" bits, lane
  // 0 lowest (DirBit). A set "up" bit wins; else a set "left" bit; neither means diagonal.
  std::uint64_t* Dirs = nullptr;
  std::int64_t DirStride = 0;

  // Checkpoints: when CkEvery = K > 0, diagonals kK - 1 and kK are copied to slots 2k - 2 and
  // 2k - 1 of Ck (CkStride values each, starting at i = max(0, d - L2)).
  std::int64_t CkEvery = 0;
  T* Ck = nullptr;
  std::int64_t CkStride = 0;

  // End cell found so far (in and out). Local: the last cell in row order holding the greatest
  // score (Best 0 means none above 0). Substring: the first column of the last row holding the
  // greatest score.
  std::int64_t Best = 0, BestJ = 0, BestI = 0;
  bool HaveBest = false;
};

// The lane-aligned index at or below the first cell i = max(1, d - L2) of diagonal d, and at or
// below its column-0 border (i = 0, while d <= L2).
inline std::int64_t FirstLane(std::int64_t d, std::int64_t L2, int Lanes) {
  const std::int64_t iLo = d - L2 > 0 ? d - L2 : 0;
  return iLo & ~std::int64_t(Lanes - 1);
}

// Position of the "up" bit of cell i = FirstLane(d) + p in its diagonal's words; the "left" bit
// follows Lanes places later, in the same word.
inline std::int64_t DirBit(std::int64_t p, int Lanes) {
  return (p & ~std::int64_t(Lanes - 1)) * 2 + (p & (Lanes - 1));
}

void RunPassScalar(TPass<std::int32_t>& p);
void RunPassSse41(TPass<std::int16_t>& p);
void RunPassSse41(TPass<std::int32_t>& p);
void RunPassAvx2(TPass<std::int16_t>& p);
void RunPassAvx2(TPass<std::int32_t>& p);
void RunPassAvx512(TPass<std::int16_t>& p);
void RunPassAvx512(TPass<std::int32_t>& p);

} // namespace sequence::kernel
