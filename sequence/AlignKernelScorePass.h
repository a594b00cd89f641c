#pragma once
// The column walk of the score-only pass, written once over a vector of Lanes 16-bit lanes (the
// compiler's vector extension); each instruction-set file instantiates it with its own flags.
// Internal linkage only, so nothing built for one instruction set leaks into another.
#include "sequence/AlignmentLocal.h"

#include <cstdint>

namespace sequence::kernel::detail {
namespace {

typedef std::int16_t TScoreV8 __attribute__((vector_size(16)));
typedef std::int16_t TScoreV16 __attribute__((vector_size(32)));
typedef std::int16_t TScoreV32 __attribute__((vector_size(64)));

template <class V, int Lanes>
inline void SubStringEndsPass(const std::uint8_t* P, std::int64_t M, const std::int16_t* Profile,
                              int Rows, const int* Last, const REngScor& Scores, std::int16_t* Work,
                              std::int32_t* Score, std::int32_t* Column) {
  static_assert(sizeof(V) == 2 * Lanes);
  const auto splat = [](int x) {
    V v{};
    return v + std::int16_t(x);
  };
  const auto vmax = [](V a, V b) {
    const V gt = a > b;
    return (a & gt) | (b & ~gt);
  };
  const V match = splat(Scores.Match), nonMatch = splat(Scores.NonMatch);
  const V gap = splat(Scores.GapOpen);
  // H[j]: column i - 1 of rows 0..Rows; column 0 holds j * GapOpen.
  V* H = reinterpret_cast<V*>(Work);
  for (int j = 0; j <= Rows; ++j)
    H[j] = splat(j * Scores.GapOpen);
  const V* R = reinterpret_cast<const V*>(Profile);
  for (int k = 0; k < Lanes; ++k) {
    Score[k] = 0;
    Column[k] = 0;
  }
  for (std::int64_t i = 1; i <= M; ++i) {
    const V letter = splat(P[i - 1]);
    V diagOld = H[0]; // row 0 is 0 in every column
    V up = diagOld;
    for (int j = 1; j <= Rows; ++j) {
      const V old = H[j];
      const V same = R[j] == letter;
      const V diag = diagOld + ((match & same) | (nonMatch & ~same));
      const V h = vmax(diag, vmax(old + gap, up + gap));
      H[j] = h;
      diagOld = old;
      up = h;
    }
    // The first column of the greatest score of each read's last row.
    for (int k = 0; k < Lanes; ++k) {
      if (Last[k] < 1) continue;
      const std::int32_t v = Work[std::size_t(Last[k]) * Lanes + std::size_t(k)];
      if (Column[k] == 0 || v > Score[k]) {
        Score[k] = v;
        Column[k] = std::int32_t(i);
      }
    }
  }
}

} // namespace
} // namespace sequence::kernel::detail
