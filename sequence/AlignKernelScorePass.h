#pragma once
// The column walk of the score-only pass, written once over a vector of Lanes 16-bit lanes (the
// compiler's vector extension); each instruction-set file instantiates it with its own flags.
// Internal linkage only, so nothing built for one instruction set leaks into another.
#include "sequence/AlignKernelBlocks.h"
#include "sequence/AlignKernelScore.h"
#include "sequence/AlignmentLocal.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <immintrin.h>

namespace sequence::kernel::detail {
namespace {

typedef std::int16_t TScoreV8 __attribute__((vector_size(16)));
typedef std::int16_t TScoreV16 __attribute__((vector_size(32)));
typedef std::int16_t TScoreV32 __attribute__((vector_size(64)));

// Every lane x.
template <class V> inline V Splat(int x) {
  V v{};
  return v + std::int16_t(x);
}
template <class V> inline V VMax(V a, V b) { return a > b ? a : b; }
// A vector from memory aligned to its lanes only.
template <class V> inline V LoadV(const std::int16_t* p) {
  V v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

// Whether some lane of a mask (lanes all ones or all zeros) is set: one mask test on the
// instruction sets that have it.
template <class V> inline bool AnySet(V Mask) {
#if defined(__AVX512BW__)
  if constexpr (sizeof(V) == 64)
    return _mm512_test_epi16_mask(reinterpret_cast<__m512i>(Mask),
                                  reinterpret_cast<__m512i>(Mask)) != 0;
#endif
#if defined(__AVX2__)
  if constexpr (sizeof(V) == 32)
    return !_mm256_testz_si256(reinterpret_cast<__m256i>(Mask), reinterpret_cast<__m256i>(Mask));
#endif
  if constexpr (sizeof(V) == 16) return _mm_movemask_epi8(reinterpret_cast<__m128i>(Mask)) != 0;
  std::uint64_t words[sizeof(V) / 8];
  __builtin_memcpy(words, &Mask, sizeof words);
  std::uint64_t all = 0;
  for (std::uint64_t w : words)
    all |= w;
  return all != 0;
}

// Whether some lane of A is at least that of B: one compare into a mask where the instruction
// set has them, else a byte mask (the vector extension's reduction takes several steps).
template <class V> inline bool AnyAtLeast(V A, V B) {
#if defined(__AVX512BW__)
  if constexpr (sizeof(V) == 64) return _mm512_cmpge_epi16_mask(__m512i(A), __m512i(B)) != 0;
#endif
#if defined(__AVX2__)
  if constexpr (sizeof(V) == 32) return _mm256_movemask_epi8(__m256i(A >= B)) != 0;
#endif
  if constexpr (sizeof(V) == 16) return _mm_movemask_epi8(__m128i(A >= B)) != 0;
  return AnySet(A >= B);
}

// Below every score the pass can meet: rows of cells that cannot lead to a best score are held at
// this value instead of being computed.
constexpr std::int16_t kDeadScore = -16384;

template <class V, int Lanes>
inline void SubStringEndsPass(const RSubStringTask& T, const REngScor& Scores, std::int16_t* Work,
                              std::int32_t* Score, std::int32_t* Column) {
  static_assert(sizeof(V) == 2 * Lanes);
  const auto splat = [](int x) {
    V v{};
    return v + std::int16_t(x);
  };
  const auto vmax = [](V a, V b) { return a > b ? a : b; };
  const int Rows = T.Rows;
  const V match = splat(Scores.Match), nonMatch = splat(Scores.NonMatch);
  const V gap = splat(Scores.GapOpen), dead = splat(kDeadScore);
  V deficit;
  __builtin_memcpy(&deficit, T.Deficit, sizeof deficit);
  // E[j]: the cell of column i - 1 in row j (0..Rows) plus GapOpen, what it passes on to its
  // right or below (the cells of column 0 hold j * GapOpen).
  V* E = reinterpret_cast<V*>(Work);
  for (int j = 0; j <= Rows; ++j)
    E[j] = splat((j + 1) * Scores.GapOpen);
  const V* R = reinterpret_cast<const V*>(T.Profile);
  // For each letter of the precontig, what it scores against row j of every lane (less GapOpen,
  // which the cell on the diagonal holds): one addition per cell instead of a compare and a
  // choice.
  bool present[256] = {};
  int letters = 0;
  for (std::int64_t i = 0; i < T.M; ++i)
    if (!present[T.P[i]]) present[T.P[i]] = true, ++letters;
  std::vector<V> scoreRows(std::size_t(letters) * std::size_t(Rows + 1));
  const V* byLetter[256] = {};
  for (int c = 0, k = 0; c < 256; ++c) {
    if (!present[c]) continue;
    V* rows = scoreRows.data() + std::size_t(k++) * std::size_t(Rows + 1);
    const V letter = splat(c);
    for (int j = 1; j <= Rows; ++j)
      rows[j] = (R[j] == letter ? match : nonMatch) - gap;
    byLetter[c] = rows;
  }
  // The reads' last rows, each with the lanes that end there.
  int lastRows[Lanes];
  V lastLanes[Lanes];
  int distinct = 0;
  for (int k = 0; k < Lanes; ++k) {
    if (T.Last[k] < 1) continue;
    int d = 0;
    while (d < distinct && lastRows[d] != T.Last[k])
      ++d;
    if (d == distinct) {
      lastRows[d] = T.Last[k];
      lastLanes[d] = splat(0);
      ++distinct;
    }
    lastLanes[d][k] = -1;
  }
  // Below every value a cell takes, so that column 1 sets every lane's best.
  const V never = splat(-32768);
  V best = never;
  for (int k = 0; k < Lanes; ++k)
    Column[k] = 0;
  // A cell can still lead to a score of at least Match * rows - Deficit in its read's last row
  // only while it holds at least Match * j - Deficit plus what the foreign columns ahead cost
  // ("alive"); the others, and every cell they lead to, stay below. Alive cells come only from
  // alive cells, so a column is computed down to one row past the previous column's last alive
  // row and then as long as a cell is alive.
  int computed = Rows, lastAlive = Rows;
  for (std::int64_t i = 1; i <= T.M; ++i) {
    const V* score = byLetter[T.P[i - 1]];
    // Foreign[i + Reach - j] - Foreign[i]: what the foreign columns among the next Reach - j
    // cost at least (nothing from row Reach on).
    const std::int32_t* ahead = T.Foreign + i + T.Reach;
    const std::int32_t here = T.Foreign[i];
    const V base = -deficit;
    const auto alive = [&](int j, V h) {
      const std::int32_t cost = ahead[-j] - here;
      return AnyAtLeast(h, base + splat(Scores.Match * j + (cost > 0 ? cost : 0)));
    };
    V diagOld = E[0]; // row 0 is 0 in every column
    V up = diagOld;
    // Every cell holds at least j * GapOpen (the column's row 0 plus gaps), above kDeadScore.
    const auto cell = [&](int j) {
      const V old = E[j];
      const V diag = diagOld + score[j];
      // The longest chain of dependent steps runs down the column: keep it to two (the empty
      // statement stops the compiler from moving the column's step into the first maximum).
      V fromLeft = vmax(diag, old);
      asm("" : "+v"(fromLeft));
      const V h = vmax(fromLeft, up);
      up = h + gap;
      E[j] = up;
      diagOld = old;
      return h;
    };
    const int must = lastAlive + 1 < Rows ? lastAlive + 1 : Rows;
    // Rows up to must are computed whether alive or not; below, as long as one is.
    int j = 1;
    for (; j < must; ++j)
      cell(j);
    lastAlive = 0;
    for (; j <= Rows; ++j) {
      if (!alive(j, cell(j))) {
        ++j;
        break;
      }
      lastAlive = j;
    }
    // None from must on: the last alive row lies above.
    for (int r = must - 1; lastAlive == 0 && r >= 1; --r)
      if (alive(r, E[r] - gap)) lastAlive = r;
    // Rows below were not computed: hold them below anything they could be.
    const int done = j - 1;
    for (int r = done + 1; r <= computed; ++r)
      E[r] = dead;
    computed = done;
    // The first column of the greatest score of each read's last row.
    V last = never;
    for (int d = 0; d < distinct; ++d)
      last = lastLanes[d] ? E[lastRows[d]] - gap : last;
    const V better = last > best;
    if (AnySet(better)) {
      best = vmax(best, last);
      for (int k = 0; k < Lanes; ++k)
        if (better[k]) Column[k] = std::int32_t(i);
    }
  }
  for (int k = 0; k < Lanes; ++k)
    Score[k] = T.Last[k] < 1 ? 0 : best[k];
}

// The local alignment's best score and end cell (the last cell in row order holding it), over
// anti-diagonals d = i + j: the cells of one diagonal do not depend on each other. A holds the
// first sequence's letters at 1..L1, Rb the second's reversed (Rb[r] = letter L2 + 1 - r) at
// 1..L2, both padded with Lanes entries that never match; Work holds 3 * (L1 + 2 * Lanes + 2)
// values.
// With a Deficit (kNoDeficit: none), only scores of at least Match * L2 - Deficit are looked for:
// a cell in row j can lead to one only while it holds at least Match * j - Deficit ("alive"), and
// alive cells come only from alive cells or from a fresh start in the first Deficit / Match + 1
// rows. Each diagonal is then computed from its first cell that can be alive (every cell before
// it reads as dead); alive cells keep their exact values, the others never rise above theirs.
template <class V, int Lanes>
inline void LocalBestPass(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb,
                          std::int64_t L2, const REngScor& Scores, std::int64_t Deficit,
                          std::int16_t* Work, std::int64_t& Best, std::int64_t& BestJ,
                          std::int64_t& BestI) {
  static_assert(sizeof(V) == 2 * Lanes);
  const auto splat = [](int x) { return Splat<V>(x); };
  const auto vmax = [](V a, V b) { return VMax(a, b); };
  const auto load = [](const std::int16_t* p) { return LoadV<V>(p); };
  // The first lane set in a mask that has one (lanes of 16 bits, four to a word).
  const auto firstLane = [](V mask) {
    std::uint64_t words[sizeof(V) / 8];
    __builtin_memcpy(words, &mask, sizeof words);
    int k = 0;
    while (words[k] == 0)
      ++k;
    return 4 * k + __builtin_ctzll(words[k]) / 16;
  };
  const V match = splat(Scores.Match), nonMatch = splat(Scores.NonMatch);
  const V gap = splat(Scores.GapOpen), zero = splat(0);
  V laneIndex;
  for (int k = 0; k < Lanes; ++k)
    laneIndex[k] = std::int16_t(k);
  const std::int64_t stride = L1 + 2 * Lanes + 2;
  std::int16_t* buf[3] = {Work, Work + stride, Work + 2 * stride};
  for (std::int64_t k = 0; k < 3 * stride; ++k)
    Work[k] = 0;
  std::int64_t best = 0, bestJ = 0, bestI = 0;
  bool have = false;
  const bool pruned = Deficit != kNoDeficit;
  V laneStep = zero;
  for (int k = 0; k < Lanes; ++k)
    laneStep[k] = std::int16_t(Scores.Match * k);
  // Rows where a fresh start is alive, plus one for the cells next to the borders.
  const std::int64_t startRows = pruned ? Deficit / Scores.Match + 1 : L2;
  constexpr std::int64_t kNone = INT64_MAX / 4;
  // First column of the first chunk holding an alive cell on the two previous diagonals.
  std::int64_t alive1 = kNone, alive2 = kNone;
  for (std::int64_t d = 2; d <= L1 + L2; ++d) {
    std::int16_t* cur = buf[d % 3];
    const std::int16_t* prev1 = buf[(d - 1) % 3];
    const std::int16_t* prev2 = buf[(d - 2) % 3];
    const std::int64_t iHi = L1 < d - 1 ? L1 : d - 1;
    std::int64_t iLo = d - L2 > 1 ? d - L2 : 1;
    if (pruned) {
      iLo = std::min(std::max(iLo, std::min({alive1, alive2 + 1, d - startRows})), iHi + 1);
      // Never below the previous diagonals' first cells, so what this one reads was written.
      cur[iLo - 1] = kDeadScore;
    }
    const std::int16_t* rb = Rb + (L2 + 1 - d);
    V top = zero;
    std::int64_t aliveHere = kNone;
    for (std::int64_t i = iLo; i <= iHi; i += Lanes) {
      const V same = load(A + i) == load(rb + i);
      const V diag = load(prev2 + i - 1) + (same ? match : nonMatch);
      const V up = load(prev1 + i) + gap;
      const V left = load(prev1 + i - 1) + gap;
      const V h = vmax(vmax(vmax(diag, up), left), zero);
      __builtin_memcpy(cur + i, &h, sizeof h);
      // Lanes past the diagonal's end hold nothing.
      V inside = zero - 1;
      if (iHi - i + 1 < Lanes) {
        inside = laneIndex < splat(int(iHi - i + 1));
        top = vmax(top, inside ? h : zero);
      } else {
        top = vmax(top, h);
      }
      // Lane k is row d - i - k; its threshold is Match * row - Deficit.
      if (pruned && aliveHere == kNone) {
        const V alive = inside & (h >= splat(int(Scores.Match * (d - i) - Deficit)) - laneStep);
        if (AnySet(alive)) aliveHere = i + firstLane(alive);
      }
    }
    alive2 = alive1;
    alive1 = aliveHere;
    // Borders for the next two diagonals: row 0 and column 0.
    if (d <= L1) cur[d] = 0;
    if (d <= L2) cur[0] = 0;
    // Nothing above 0 or below the best so far: no cell to settle.
    if (!AnySet(top >= splat(int(best > 1 ? best : 1)))) continue;
    // A score reaches the best so far: settle those cells in row order.
    const V threshold = splat(best);
    for (std::int64_t i = iLo; i <= iHi; i += Lanes) {
      if (!AnySet(load(cur + i) >= threshold)) continue;
      const std::int64_t end = iHi < i + Lanes - 1 ? iHi : i + Lanes - 1;
      for (std::int64_t c = i; c <= end; ++c) {
        const std::int64_t v = cur[c], cj = d - c;
        if (v < best || v == 0) continue;
        if (!have || v > best || cj > bestJ || (cj == bestJ && c > bestI)) {
          best = v;
          bestJ = cj;
          bestI = c;
          have = true;
        }
      }
    }
  }
  Best = best;
  BestJ = bestJ;
  BestI = bestI;
}

// The local pass over the first Blocks * Lanes rows only (the strip), for a pass with a floor
// whose fresh starts all lie inside it. Rows depend only on the rows above, so every cell of the
// strip is exact; the walk keeps each diagonal's rows in whole vectors at fixed places (row j in
// lane (j - 1) % Lanes of block (j - 1) / Lanes), so the cell above comes from a shift across
// lanes instead of a load that straddles what the previous diagonal stored.
// Q holds the first sequence's letters backwards: column i (1..L1) at Q[L1 + S - i], with at
// least S never-matching letters on each side. R holds the second sequence's letters of rows 1..S
// at R[0..S-1].
// Best, BestJ, BestI: the greatest score of the strip and its cell last in row order (Best 0:
// none above 0). Alive receives, in order, the columns whose cell in the strip's last row holds
// at least Threshold.
template <class V, int Lanes, int Blocks>
[[gnu::noinline]] void LocalStripBlocks(const std::int16_t* Q, std::int64_t L1,
                                        const std::int16_t* R, const REngScor& Scores,
                                        int Threshold, std::int64_t& Best, std::int64_t& BestJ,
                                        std::int64_t& BestI, std::vector<std::int64_t>& Alive) {
  static_assert(sizeof(V) == 2 * Lanes);
  const auto splat = [](int x) { return Splat<V>(x); };
  const auto vmax = [](V a, V b) { return VMax(a, b); };
  const auto load = [](const std::int16_t* p) { return LoadV<V>(p); };
  // Lane k of the result: lane k - 1 of Cur, lane 0 from the last lane of Before.
  V shiftIndex;
  for (int k = 0; k < Lanes; ++k)
    shiftIndex[k] = std::int16_t(k == 0 ? Lanes - 1 : Lanes + k - 1);
  const auto shiftIn = [&](V Before, V Cur) { return __builtin_shuffle(Before, Cur, shiftIndex); };
  const V match = splat(Scores.Match), nonMatch = splat(Scores.NonMatch);
  const V gap = splat(Scores.GapOpen), zero = splat(0);
  V laneRow; // row of lane k in block 0
  for (int k = 0; k < Lanes; ++k)
    laneRow[k] = std::int16_t(k + 1);
  const std::int64_t S = std::int64_t(Blocks) * Lanes;
  // Held in registers where the vectors are enough: H the previous diagonal's cells, Up the one
  // before it shifted down a row (the diagonal neighbours), Rv the rows' letters.
  V H[Blocks], Up[Blocks], Rv[Blocks];
  for (int b = 0; b < Blocks; ++b) {
    H[b] = Up[b] = zero;
    Rv[b] = load(R + b * Lanes);
  }
  std::int64_t best = 0, bestJ = 0, bestI = 0;
  const std::int64_t last = L1 + S;
  V gate = splat(std::min(1, Threshold));
  for (std::int64_t d = 2; d <= last; ++d) {
    // Cells off the matrix (column below 1 or past L1) hold 0: only the first and last S
    // diagonals have them.
    const bool edge = d <= S || d > L1 + 1;
    const std::int16_t* q = Q + (L1 + S - d + 1);
    V top = zero;
    V before = zero; // row 0
#pragma GCC unroll 16
    for (int b = 0; b < Blocks; ++b) {
      const V old = H[b];
      const V up = shiftIn(before, old);
      before = old;
      const V same = load(q + b * Lanes) == Rv[b];
      V h = vmax(vmax(Up[b] + (same ? match : nonMatch), vmax(old, up) + gap), zero);
      if (edge) {
        // Row j's column is d - j.
        const V row = laneRow + std::int16_t(b * Lanes);
        const V inside = (row < splat(int(std::min<std::int64_t>(d, 32767)))) &
                         (row >= splat(int(std::max<std::int64_t>(d - L1, -32767))));
        h = inside ? h : zero;
      }
      Up[b] = up;
      H[b] = h;
      top = vmax(top, h);
    }
    // One test for both rare events: a cell reaching the best so far, or the last row alive.
    if (!AnyAtLeast(top, gate)) continue;
    if (H[Blocks - 1][Lanes - 1] >= Threshold && d - S >= 1) Alive.push_back(d - S);
    if (!AnyAtLeast(top, splat(int(best > 1 ? best : 1)))) continue;
    // A score reaches the best so far: settle those cells in row order.
    for (int b = 0; b < Blocks; ++b) {
      if (!AnyAtLeast(H[b], splat(int(best > 1 ? best : 1)))) continue;
      for (int k = 0; k < Lanes; ++k) {
        const std::int64_t v = H[b][k], j = std::int64_t(b) * Lanes + k + 1, i = d - j;
        if (v < best || v == 0) continue;
        if (v > best || j > bestJ || (j == bestJ && i > bestI)) {
          best = v;
          bestJ = j;
          bestI = i;
        }
      }
    }
    gate = splat(int(std::min<std::int64_t>(best > 1 ? best : 1, Threshold)));
  }
  Best = best;
  BestJ = bestJ;
  BestI = bestI;
}

template <class V, int Lanes>
inline void LocalStripPass(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R,
                           int Blocks, const REngScor& Scores, int Threshold, std::int64_t& Best,
                           std::int64_t& BestJ, std::int64_t& BestI,
                           std::vector<std::int64_t>& Alive) {
  WithBlockCount<16>(Blocks, [&](auto count) {
    LocalStripBlocks<V, Lanes, decltype(count)::value>(Q, L1, R, Scores, Threshold, Best, BestJ,
                                                       BestI, Alive);
  });
}

} // namespace
} // namespace sequence::kernel::detail
