#pragma once
// The anti-diagonal pass, written once over a small set of vector operations (Ops) that each
// instruction-set file supplies. Cells of one anti-diagonal do not depend on each other, so a
// whole vector of them is computed at once with the exact tie rules of the plain kernels.
//
// Ops provides: T (lane type), V (vector), M (comparison mask), Lanes, Load and Store (of whole
// aligned vectors), Set1, Add, Max, MatchScore8(a, b, match, nonMatch) (Lanes letters as bytes
// from a and b), Shift1(last, v) (v moved up one lane, the top lane of last entering lane 0; used
// by the rows in lanes, and by the diagonals when ShiftInRegisters, else they load the neighbours),
// SetLane(v, k, x) (lane k of v replaced by lane k of x), Select(m, a, b) (a where m is set, else
// b; for 256-bit vectors or wider), CmpGt(a, b), CmpLe(a, b), StoreDirs(at, up, left) (the lanes'
// up bits then their left bits, lane 0 lowest, as Lanes / 4 bytes; Lanes of 4 or more), Bits2(m1,
// m2, bits1, bits2) (one bit per lane), AnyGe(a, b) (cheap) and GeBits(a, b) (one bit per lane).
//
// Scores are stored with the gap score already added (the up and left candidates of the next
// diagonal as they are), which saves an addition per vector. Everything here
// has internal linkage and uses no library templates, so nothing built for one instruction set
// leaks into code built for another.
#include "sequence/AlignKernelBlocks.h"
#include "sequence/AlignKernelPass.h"

#include <cstdint>
#include <type_traits>

namespace sequence::kernel {
namespace {

inline std::int64_t MinI64(std::int64_t a, std::int64_t b) { return a < b ? a : b; }
inline std::int64_t MaxI64(std::int64_t a, std::int64_t b) { return a > b ? a : b; }

// Writes the direction bits of one diagonal, a vector at a time: its up bits then its left bits
// (little-endian, so two vectors of 4 to 32 lanes are simply stored as bytes).
template <class Ops> class TBitWriter {
  static constexpr int Lanes = Ops::Lanes;

public:
  void StartDiagonal(std::uint64_t* words) {
    FBytes = reinterpret_cast<unsigned char*>(words);
    FWords = words;
  }
  void Put(typename Ops::M up, typename Ops::M left) {
    if constexpr (Lanes % 4 == 0) {
      Ops::StoreDirs(FBytes, up, left);
      FBytes += Lanes / 4;
    } else {
      std::uint32_t upBit, leftBit;
      Ops::Bits2(up, left, upBit, leftBit);
      FAcc |= std::uint64_t((upBit & 1u) | (leftBit & 1u) << 1) << FShift;
      FShift += 2;
      if (FShift == 64) {
        *FWords++ = FAcc;
        FAcc = 0;
        FShift = 0;
      }
    }
  }
  void EndDiagonal() {
    if constexpr (Lanes % 4 != 0) {
      if (FShift > 0) *FWords = FAcc;
      FAcc = 0;
      FShift = 0;
    }
  }

private:
  unsigned char* FBytes = nullptr;
  std::uint64_t* FWords = nullptr;
  std::uint64_t FAcc = 0;
  int FShift = 0;
};

// The end cell found so far (see TPass).
struct TBestCell {
  std::int64_t Score, J, I;
  bool Have;
};

// Rare: scores of the vector at i reach the best so far (bit k of lanes for cell i + k). Settles
// those cells in row order, leaving out the lanes outside the diagonal. Kept out of the loop so
// that the loop keeps its registers.
template <class T>
[[gnu::noinline, gnu::cold]] void SettleBest(TBestCell& best, const T* cur, std::int64_t gap,
                                             std::int64_t i, std::int64_t d, std::int64_t L1,
                                             std::int64_t L2, std::uint32_t lanes) {
  const std::int64_t iLo = MaxI64(1, d - L2), iHi = MinI64(L1, d - 1);
  if (i < iLo) lanes &= ~0u << (iLo - i);
  const std::int64_t n = iHi - i + 1;
  if (n < 32) lanes &= (1u << n) - 1u;
  while (lanes != 0) {
    const int k = __builtin_ctz(lanes);
    lanes &= lanes - 1;
    const std::int64_t v = cur[i + k] - gap;
    if (v < best.Score) continue;
    const std::int64_t cj = d - (i + k), ci = i + k;
    if (v > best.Score || cj > best.J || (cj == best.J && ci > best.I)) {
      best.Score = v;
      best.J = cj;
      best.I = ci;
      best.Have = true;
    }
  }
}

template <class Ops, bool SubString, bool StoreDirs, bool TrackBest>
void RunDiagonals(TPass<typename Ops::T>& p) {
  using T = typename Ops::T;
  using V = typename Ops::V;
  constexpr int W = Ops::Lanes;
  // Locals, so that the stores of scores cannot make the compiler reload them.
  const std::int64_t L1 = p.L1, L2 = p.L2;
  const std::uint8_t* const A = p.A;
  const std::uint8_t* const Rb = p.Rb;
  T* const bufs[3] = {p.Buf[0], p.Buf[1], p.Buf[2]};
  const std::int64_t gap = p.GapOpen;
  // The diagonal candidate from a stored score: the gap comes off again with the letters' score.
  const V vMatch = Ops::Set1(p.Match - p.GapOpen), vNonMatch = Ops::Set1(p.NonMatch - p.GapOpen);
  const V vGap = Ops::Set1(p.GapOpen), vZero = Ops::Set1(0), vMinus1 = Ops::Set1(-1);
  TBestCell best{p.Best, p.BestJ, p.BestI, p.HaveBest};
  // The best score so far as stored, with the gap score added.
  V vStoredThreshold = Ops::Set1(T((best.Score >= 1 ? best.Score : 1) + gap));
  int slot = int(p.DFrom % 3); // Buf index of diagonal d
  TBitWriter<Ops> dirs;

  for (std::int64_t d = p.DFrom; d <= p.DTo; ++d) {
    T* const cur = bufs[slot];
    const T* const prev1 = bufs[slot == 0 ? 2 : slot - 1];
    const T* const prev2 = bufs[slot == 2 ? 0 : slot + 1];
    slot = slot == 2 ? 0 : slot + 1;
    const std::int64_t iHi = MinI64(L1, d - 1), iEnd = MinI64(L1, d);
    const std::int64_t iFirst = FirstLane(d, L2, W);
    // The borders for the next two diagonals, row 0 (i = d) and column 0 (i = 0), are put into
    // the vectors before they are stored: a single value stored over a vector would keep the
    // next diagonal's load of that vector waiting until both stores are written.
    const std::int64_t rowBorder = d <= L1 ? d : -W, columnBorder = d <= L2 ? 0 : -W;
    const V vColumnBorder = Ops::Set1(SubString ? T(d * gap + gap) : T(gap));
    const std::uint8_t* const rb = Rb + (L2 + 1 - d);

    if constexpr (StoreDirs) dirs.StartDiagonal(p.Dirs + (d - p.DFrom) * p.DirStride);
    std::uint32_t reached = 0;
    // The neighbours at i - 1 come from the vector before, shifted by one lane in registers.
    V lastUp = Ops::Load(prev1 + iFirst - W), lastDiag = Ops::Load(prev2 + iFirst - W);
    // One vector of the diagonal; only the first and the last can hold a border.
    auto step = [&](std::int64_t i, auto borders) __attribute__((always_inline)) {
      const V up = Ops::Load(prev1 + i), corner = Ops::Load(prev2 + i);
      const V score = Ops::MatchScore8(A + i, rb + i, vMatch, vNonMatch);
      V diag, left;
      if constexpr (Ops::ShiftInRegisters) {
        diag = Ops::Add(Ops::Shift1(lastDiag, corner), score);
        left = Ops::Shift1(lastUp, up);
      } else {
        // Where a shift across the vector takes several instructions, a load is cheaper.
        diag = Ops::Add(Ops::Load(prev2 + i - 1), score);
        left = Ops::Load(prev1 + i - 1);
      }
      lastUp = up;
      lastDiag = corner;
      V h;
      if constexpr (!SubString) {
        // Ties: up wins over diagonal and left, diagonal over left; negative values become 0.
        // The left bit is read only where the up bit is clear, where "left above diagonal"
        // decides alone.
        const V diagLeft = Ops::Max(diag, left);
        h = Ops::Max(Ops::Max(diagLeft, up), vZero);
        if constexpr (StoreDirs) dirs.Put(Ops::CmpLe(diagLeft, up), Ops::CmpGt(left, diag));
      } else {
        // Ties: left wins over the others, up over diagonal; no clamping.
        const V diagUp = Ops::Max(diag, up);
        h = Ops::Max(diagUp, left);
        if constexpr (StoreDirs)
          dirs.Put(Ops::CmpGt(up, Ops::Max(left, Ops::Add(diag, vMinus1))),
                   Ops::CmpLe(diagUp, left));
      }
      V stored = Ops::Add(h, vGap);
      if constexpr (decltype(borders)::value) {
        if (i == columnBorder) stored = Ops::SetLane(stored, 0, vColumnBorder);
        if (std::uint64_t(rowBorder - i) < std::uint64_t(W))
          stored = Ops::SetLane(stored, int(rowBorder - i), vGap);
      }
      Ops::Store(cur + i, stored);
      // Lanes reaching the best so far are only noted here, without a branch: they are settled
      // once the diagonal is done. Borders never reach it.
      if constexpr (TrackBest && !SubString) reached |= Ops::ReachBits(stored, vStoredThreshold);
    };
    std::int64_t i = iFirst;
    step(i, std::true_type{});
    for (i += W; i + W <= iEnd; i += W)
      step(i, std::false_type{});
    if (i <= iEnd) step(i, std::true_type{});
    if constexpr (TrackBest && !SubString) {
      if (reached != 0) {
        // Rare: a score of this diagonal reaches the best so far. Settle those cells in row order.
        for (std::int64_t i = iFirst; i <= iHi; i += W)
          if (const std::uint32_t lanes = Ops::GeBits(Ops::Load(cur + i), vStoredThreshold))
            SettleBest(best, cur, gap, i, d, L1, L2, lanes);
        vStoredThreshold = Ops::Set1(T((best.Score >= 1 ? best.Score : 1) + gap));
      }
    }
    if constexpr (StoreDirs) dirs.EndDiagonal();

    if constexpr (TrackBest && SubString) {
      if (d - L2 >= 1) {
        const std::int64_t v = cur[d - L2] - gap;
        if (!best.Have || v > best.Score) best = {v, L2, d - L2, true};
      }
    }
    if (p.CkEvery > 0) {
      const std::int64_t r = d % p.CkEvery;
      if (r == 0 || r == p.CkEvery - 1) {
        const std::int64_t k = (d + 1) / p.CkEvery;
        T* slotCk = p.Ck + (r == 0 ? 2 * k - 1 : 2 * k - 2) * p.CkStride;
        const std::int64_t base = MaxI64(0, d - L2), top = MinI64(L1, d);
        for (std::int64_t i = base; i <= top; ++i)
          slotCk[i - base] = cur[i];
      }
    }
  }
  p.Best = best.Score;
  p.BestJ = best.J;
  p.BestI = best.I;
  p.HaveBest = best.Have;
}

// Rare (local mode): cells of diagonal d reach the best so far, those of rows j0 + k for bit k
// of lanes, with stored values h[k]. Settles the cells of the matrix in row order.
template <class T>
[[gnu::noinline, gnu::cold]] void SettleBestRows(TBestCell& best, const T* h, std::uint32_t lanes,
                                                 std::int64_t j0, std::int64_t gap, std::int64_t d,
                                                 std::int64_t L1, std::int64_t L2) {
  while (lanes != 0) {
    const int k = __builtin_ctz(lanes);
    lanes &= lanes - 1;
    const std::int64_t j = j0 + k, i = d - j;
    if (j > L2 || i < 1 || i > L1) continue;
    const std::int64_t v = h[k] - gap;
    if (v < (best.Score > 1 ? best.Score : 1)) continue;
    if (v > best.Score || j > best.J || (j == best.J && i > best.I)) best = {v, j, i, true};
  }
}

// One strip of the pass with rows in lanes (see TPass::RowBlocks): rows j0 + 1 on, lane k of
// vector b holding row j0 + b * W + k + 1 of local diagonal t = i + (j - j0). A diagonal stays in
// Blocks registers from one diagonal to the next, the neighbour above coming by a shift across
// lanes instead of a load of what the diagonal before just stored; the strip's first row takes
// its neighbours above from the last row of the strip before (Below), which each strip leaves in
// p.Above when another follows. Lanes off the matrix hold values that no cell of the matrix reads:
// rows past the strip's last are read only by rows below them, columns past L1 only by columns
// past L1, and lanes before column 0 are read only up to column 0, which takes its border value.
template <class Ops, bool SubString, int Blocks, bool Below>
[[gnu::noinline]] void RunStrip(TPass<typename Ops::T>& p, std::int64_t j0,
                                std::uint64_t* stripDirs, TBestCell& best) {
  using T = typename Ops::T;
  using V = typename Ops::V;
  constexpr int W = Ops::Lanes;
  const std::int64_t L1 = p.L1, L2 = p.L2, gap = p.GapOpen;
  const std::int64_t fullRows = std::int64_t(p.RowBlocks) * W; // of every strip but the last
  const std::int64_t rowsHere = MinI64(L2 - j0, fullRows);
  const bool lastStrip = j0 + fullRows >= L2;
  const V vMatch = Ops::Set1(p.Match - p.GapOpen), vNonMatch = Ops::Set1(p.NonMatch - p.GapOpen);
  const V vGap = Ops::Set1(p.GapOpen), vZero = Ops::Set1(0), vMinus1 = Ops::Set1(-1);
  // Per lane: its row in the strip, and the stored value of its row's column-0 cell.
  alignas(64) T laneRow[Blocks * W], laneBorder[Blocks * W];
  for (int k = 0; k < Blocks * W; ++k) {
    laneRow[k] = T(k + 1);
    laneBorder[k] = SubString ? T((j0 + k + 2) * gap) : T(gap);
  }
  // Only the vectors of the diagonal stay in registers: the lanes' rows and borders are loaded
  // where they are needed.
  V h[Blocks], corner[Blocks];
  // Diagonal 1 (its first row's cell is the column border), and the corner for the first row of
  // diagonal 2: row j0's column-0 cell.
  const V vCorner = Ops::Set1(SubString ? T(j0 * gap + gap) : T(gap));
  ForBlocks<Blocks>([&](auto block) __attribute__((always_inline)) {
    constexpr int b = decltype(block)::value;
    h[b] = Ops::Load(laneBorder + b * W);
    corner[b] = Ops::Shift1(b == 0 ? vCorner : Ops::Load(laneBorder + (b - 1) * W), h[b]);
  });
  V vThreshold = Ops::Set1(T((best.Score >= 1 ? best.Score : 1) + gap));
  // Substring: the end cell is in row L2 of the last strip, the last vector's lane lastLane.
  const int lastLane = int((L2 - 1 - j0) % W);
  constexpr T lowest = T(T(1) << (8 * sizeof(T) - 1));
  V vLastBest = Ops::Set1(best.Have ? T(best.Score + gap) : lowest);
  const std::uint8_t* const rows = p.Rows + j0;
  T* const above = p.Above;

  // Whether local diagonal t passes through vector b's rows inside the matrix.
  const auto passes = [L1](int b, std::int64_t t) __attribute__((always_inline)) {
    return t >= std::int64_t(b) * W + 2 && t <= L1 + std::int64_t(b + 1) * W;
  };
  // Edge: the diagonal starts at column 0 in the strip. Inside: it passes through every vector.
  auto diagonal = [&](std::int64_t t, auto edge, auto inside) __attribute__((always_inline)) {
    const std::uint8_t* const columns = p.Columns + (L1 + 2 - t);
    unsigned char* const dirs = reinterpret_cast<unsigned char*>(stripDirs + (t - 2) * p.DirStride);
    const V vT = Ops::Set1(T(decltype(edge)::value ? t : 0));
    // Row j0 at column t - 1: row 0, or the last row of the strip before at its diagonal
    // t - 1 + fullRows.
    V before = Below ? Ops::Set1(above[(t - 1 + fullRows) * W + W - 1]) : vGap;
    // Below every threshold: a cell of the matrix stores at least the gap score.
    V top = vGap;
    ForBlocks<Blocks>([&](auto block) __attribute__((always_inline)) {
      constexpr int b = decltype(block)::value;
      const V left = h[b], upper = before;
      before = left;
      // A vector wholly before column 1 keeps its border values; one wholly past L1 is read only
      // past L1.
      if (!decltype(inside)::value && !passes(b, t)) return;
      const V up = Ops::Shift1(upper, left);
      const V diag =
          Ops::Add(corner[b], Ops::MatchScore8(columns + b * W, rows + b * W, vMatch, vNonMatch));
      corner[b] = up;
      V hNew;
      if constexpr (!SubString) {
        // The same ties as RunDiagonals.
        const V diagLeft = Ops::Max(diag, left);
        hNew = Ops::Max(Ops::Max(diagLeft, up), vZero);
        Ops::StoreDirs(dirs + b * (W / 4), Ops::CmpLe(diagLeft, up), Ops::CmpGt(left, diag));
      } else {
        const V diagUp = Ops::Max(diag, up);
        hNew = Ops::Max(diagUp, left);
        Ops::StoreDirs(dirs + b * (W / 4), Ops::CmpGt(up, Ops::Max(left, Ops::Add(diag, vMinus1))),
                       Ops::CmpLe(diagUp, left));
      }
      V stored = Ops::Add(hNew, vGap);
      // Rows at or past t in the strip are at or before column 0 (only in the last vector the
      // diagonal has reached).
      if constexpr (decltype(edge)::value)
        if (t <= std::int64_t(b + 1) * W)
          stored = Ops::Select(Ops::CmpGt(vT, Ops::Load(laneRow + b * W)), stored,
                               Ops::Load(laneBorder + b * W));
      h[b] = stored;
      if constexpr (!SubString) top = Ops::Max(top, stored);
    });
    // Read by the next strip only at diagonals past its own read (t - 1 + fullRows > t).
    if (!lastStrip && t >= fullRows) Ops::Store(above + t * W, h[Blocks - 1]);
    if constexpr (!SubString) {
      // One test per diagonal for the rare event of a cell reaching the best so far.
      if (Ops::ReachBits(top, vThreshold) != 0) {
        ForBlocks<Blocks>([&](auto block) __attribute__((always_inline)) {
          constexpr int b = decltype(block)::value;
          if (const std::uint32_t lanes =
                  decltype(inside)::value || passes(b, t) ? Ops::GeBits(h[b], vThreshold) : 0) {
            alignas(64) T held[W];
            Ops::Store(held, h[b]);
            SettleBestRows(best, held, lanes, j0 + std::int64_t(b) * W + 1, gap, t + j0, L1, L2);
          }
        });
        vThreshold = Ops::Set1(T((best.Score >= 1 ? best.Score : 1) + gap));
      }
    } else if (!decltype(edge)::value && lastStrip) {
      std::uint32_t greater, unused;
      const typename Ops::M m = Ops::CmpGt(h[Blocks - 1], vLastBest);
      Ops::Bits2(m, m, greater, unused);
      if ((greater >> lastLane & 1u) != 0) {
        alignas(64) T held[W];
        Ops::Store(held, h[Blocks - 1]);
        best = {std::int64_t(held[lastLane]) - gap, L2, t - rowsHere, true};
        vLastBest = Ops::Set1(held[lastLane]);
      }
    }
  };
  const std::int64_t tMax = L1 + rowsHere;
  std::int64_t t = 2;
  for (; t <= rowsHere; ++t)
    diagonal(t, std::true_type{}, std::false_type{});
  // Past the edge every vector has started; the first one ends at L1 + W.
  for (const std::int64_t tInside = MinI64(tMax, L1 + W); t <= tInside; ++t)
    diagonal(t, std::false_type{}, std::true_type{});
  for (; t <= tMax; ++t)
    diagonal(t, std::false_type{}, std::false_type{});
}

// The whole matrix, a strip of rows at a time, each strip as few vectors as its rows need.
template <class Ops, bool SubString> void RunRowLanesMode(TPass<typename Ops::T>& p) {
  constexpr int W = Ops::Lanes;
  const std::int64_t fullRows = std::int64_t(p.RowBlocks) * W;
  TBestCell best{p.Best, p.BestJ, p.BestI, p.HaveBest};
  std::uint64_t* stripDirs = p.Dirs;
  for (std::int64_t j0 = 0; j0 < p.L2; j0 += fullRows) {
    const int blocks = int((MinI64(p.L2 - j0, fullRows) + W - 1) / W);
    WithBlockCount<MaxRowBlocks>(blocks, [&](auto count) {
      constexpr int n = decltype(count)::value;
      if (j0 == 0)
        RunStrip<Ops, SubString, n, false>(p, j0, stripDirs, best);
      else
        RunStrip<Ops, SubString, n, true>(p, j0, stripDirs, best);
    });
    stripDirs += (p.L1 + fullRows - 1) * p.DirStride;
  }
  p.Best = best.Score;
  p.BestJ = best.J;
  p.BestI = best.I;
  p.HaveBest = best.Have;
}

template <class Ops, bool SubString> void RunPassMode(TPass<typename Ops::T>& p) {
  if (p.StoreDirs) {
    if (p.TrackBest)
      RunDiagonals<Ops, SubString, true, true>(p);
    else
      RunDiagonals<Ops, SubString, true, false>(p);
  } else if (p.TrackBest) {
    RunDiagonals<Ops, SubString, false, true>(p);
  } else {
    RunDiagonals<Ops, SubString, false, false>(p);
  }
}

template <class Ops> void RunPassT(TPass<typename Ops::T>& p) {
  // Rows in lanes are asked for with 256-bit vectors or wider only.
  if constexpr (sizeof(typename Ops::V) >= 32) {
    if (p.RowBlocks > 0) {
      if (p.SubString)
        RunRowLanesMode<Ops, true>(p);
      else
        RunRowLanesMode<Ops, false>(p);
      return;
    }
  }
  if (p.SubString)
    RunPassMode<Ops, true>(p);
  else
    RunPassMode<Ops, false>(p);
}

} // namespace
} // namespace sequence::kernel
