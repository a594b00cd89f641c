#pragma once
// The anti-diagonal pass, written once over a small set of vector operations (Ops) that each
// instruction-set file supplies. Cells of one anti-diagonal do not depend on each other, so a
// whole vector of them is computed at once with the exact tie rules of the plain kernels.
//
// Ops provides: T (lane type), V (vector), M (comparison mask), Lanes, Load and Store (of whole
// aligned vectors), Set1, Add, Max, MatchScore8(a, b, match, nonMatch) (Lanes letters as bytes
// from a and b), Shift1(last, v) (v moved up one lane, the top lane of last entering lane 0),
// CmpGt(a, b), Bits2(m1, m2, bits1, bits2) (one bit per lane, lane 0 lowest), AnyGe(a, b) (cheap)
// and GeBits(a, b) (one bit per lane). Everything here
// has internal linkage and uses no library templates, so nothing built for one instruction set
// leaks into code built for another.
#include "sequence/AlignKernelPass.h"

#include <cstdint>

namespace sequence::kernel {
namespace {

inline std::int64_t MinI64(std::int64_t a, std::int64_t b) { return a < b ? a : b; }
inline std::int64_t MaxI64(std::int64_t a, std::int64_t b) { return a > b ? a : b; }

// Collects the direction bits of one diagonal, a vector at a time, into whole 64-bit words
// (little-endian, so a vector of 8, 16 or 32 lanes is simply stored as its bytes).
template <int Lanes> class TBitWriter {
public:
  explicit TBitWriter(std::uint64_t* words)
      : FBytes(reinterpret_cast<unsigned char*>(words)), FWords(words) {}
  void Put(std::uint32_t bits) {
    if constexpr (Lanes % 8 == 0) {
      __builtin_memcpy(FBytes, &bits, Lanes / 8);
      FBytes += Lanes / 8;
    } else {
      FAcc |= std::uint64_t(bits & ((1u << Lanes) - 1u)) << FShift;
      FShift += Lanes;
      if (FShift == 64) {
        *FWords++ = FAcc;
        FAcc = 0;
        FShift = 0;
      }
    }
  }
  void Flush() {
    if constexpr (Lanes % 8 != 0)
      if (FShift > 0) *FWords = FAcc;
  }

private:
  unsigned char* FBytes;
  std::uint64_t* FWords;
  std::uint64_t FAcc = 0;
  int FShift = 0;
};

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
  const V vMatch = Ops::Set1(p.Match), vNonMatch = Ops::Set1(p.NonMatch);
  const V vGap = Ops::Set1(p.GapOpen), vZero = Ops::Set1(0), vMinus1 = Ops::Set1(-1);
  std::int64_t best = p.Best, bestJ = p.BestJ, bestI = p.BestI;
  bool haveBest = p.HaveBest;
  V vThreshold = Ops::Set1(T(best >= 1 ? best : 1));
  int slot = int(p.DFrom % 3); // Buf index of diagonal d

  for (std::int64_t d = p.DFrom; d <= p.DTo; ++d) {
    T* const cur = bufs[slot];
    const T* const prev1 = bufs[slot == 0 ? 2 : slot - 1];
    const T* const prev2 = bufs[slot == 2 ? 0 : slot + 1];
    slot = slot == 2 ? 0 : slot + 1;
    const std::int64_t iLo = MaxI64(1, d - L2), iHi = MinI64(L1, d - 1);
    const std::int64_t iFirst = FirstLane(d, L2, W);
    const std::uint8_t* const rb = Rb + (L2 + 1 - d);
    TBitWriter<W> upWriter(StoreDirs ? p.UpBits + p.DirOffset[d - p.DFrom] : nullptr);
    TBitWriter<W> leftWriter(StoreDirs ? p.LeftBits + p.DirOffset[d - p.DFrom] : nullptr);

    // The neighbours at i - 1 come from the vector before, shifted by one lane in registers.
    V lastUp = Ops::Load(prev1 + iFirst - W), lastDiag = Ops::Load(prev2 + iFirst - W);
    for (std::int64_t i = iFirst; i <= iHi; i += W) {
      const V above = Ops::Load(prev1 + i), corner = Ops::Load(prev2 + i);
      const V score = Ops::MatchScore8(A + i, rb + i, vMatch, vNonMatch);
      const V diag = Ops::Add(Ops::Shift1(lastDiag, corner), score);
      const V up = Ops::Add(above, vGap);
      const V left = Ops::Add(Ops::Shift1(lastUp, above), vGap);
      lastUp = above;
      lastDiag = corner;
      V h;
      if constexpr (!SubString) {
        // Ties: up wins over diagonal and left, diagonal over left; negative values become 0.
        const V diagLeft = Ops::Max(diag, left);
        const V upDiag = Ops::Max(up, diag);
        h = Ops::Max(Ops::Max(diagLeft, up), vZero);
        if constexpr (StoreDirs) {
          std::uint32_t notUp, isLeft;
          Ops::Bits2(Ops::CmpGt(diagLeft, up), Ops::CmpGt(left, upDiag), notUp, isLeft);
          upWriter.Put(~notUp);
          leftWriter.Put(isLeft);
        }
      } else {
        // Ties: left wins over the others, up over diagonal; no clamping.
        const V diagUp = Ops::Max(diag, up);
        h = Ops::Max(diagUp, left);
        if constexpr (StoreDirs) {
          std::uint32_t isUp, notLeft;
          Ops::Bits2(Ops::CmpGt(up, Ops::Max(left, Ops::Add(diag, vMinus1))),
                     Ops::CmpGt(diagUp, left), isUp, notLeft);
          upWriter.Put(isUp);
          leftWriter.Put(~notLeft);
        }
      }
      Ops::Store(cur + i, h);
      if constexpr (TrackBest && !SubString) {
        if (Ops::AnyGe(h, vThreshold)) {
          // Rare: a score reaches the best so far. Settle those cells in row order, leaving out
          // the lanes outside the diagonal.
          std::uint32_t lanes = Ops::GeBits(h, vThreshold);
          if (i < iLo) lanes &= ~0u << (iLo - i);
          const std::int64_t n = iHi - i + 1;
          if (n < 32) lanes &= (1u << n) - 1u;
          while (lanes != 0) {
            const int k = __builtin_ctz(lanes);
            lanes &= lanes - 1;
            const std::int64_t v = cur[i + k];
            if (v < best) continue;
            const std::int64_t cj = d - (i + k), ci = i + k;
            if (v > best || cj > bestJ || (cj == bestJ && ci > bestI)) {
              best = v;
              bestJ = cj;
              bestI = ci;
              haveBest = true;
            }
          }
          vThreshold = Ops::Set1(T(best >= 1 ? best : 1));
        }
      }
    }
    if constexpr (StoreDirs) {
      upWriter.Flush();
      leftWriter.Flush();
    }
    // Borders for the next two diagonals: row 0 and column 0.
    if (d <= L1) cur[d] = 0;
    if (d <= L2) cur[0] = SubString ? T(d * p.GapOpen) : T(0);

    if constexpr (TrackBest && SubString) {
      if (d - L2 >= 1) {
        const std::int64_t v = cur[d - L2];
        if (!haveBest || v > best) {
          best = v;
          bestJ = L2;
          bestI = d - L2;
          haveBest = true;
        }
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
  p.Best = best;
  p.BestJ = bestJ;
  p.BestI = bestI;
  p.HaveBest = haveBest;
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
  if (p.SubString)
    RunPassMode<Ops, true>(p);
  else
    RunPassMode<Ops, false>(p);
}

} // namespace
} // namespace sequence::kernel
