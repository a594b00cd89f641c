/*
 * Measures the bases of a read and decides by the switched-on tests whether it is kept. Keep stops
 * at the first test that fails, so NReads leaves out reads with N bases that were already dropped
 * for length or quality. The tests cover different ranges: N bases are sought in the whole read,
 * low complexity in the good bases, and the GC percent comes from the caller.
 */
#include "apps/quillon/ReadFilters.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quillon {

int64_t CountGC(std::string_view Bases) {
  int64_t gc = 0;
  size_t i = 0;
#if defined(__SSE2__)
  // Upper-cased by clearing bit 5 (no other letter becomes C or G), 16 bases a step.
  const __m128i up = _mm_set1_epi8(static_cast<char>(0xDF));
  const __m128i c = _mm_set1_epi8('C');
  const __m128i g = _mm_set1_epi8('G');
  // Takes whole blocks only; the loop below counts the rest. Of 100 bases, 96 go in six steps and
  // 4 remain.
  for (; i + 16 <= Bases.size(); i += 16) {
    const __m128i v =
        _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(Bases.data() + i)), up);
    // The mask has one bit for each byte that is C or G, so its set bits are the count of the
    // block.
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, c), _mm_cmpeq_epi8(v, g)));
    gc += __builtin_popcount(static_cast<unsigned>(mask));
  }
#endif
  for (; i < Bases.size(); ++i) {
    const char ch = Bases[i];
    gc += (ch == 'C' || ch == 'G' || ch == 'c' || ch == 'g');
  }
  return gc;
}

double ReadGCPercent(std::string_view Bases) {
  if (Bases.empty()) return 0;
  const int64_t gc = CountGC(Bases);
  return static_cast<double>(gc) * 100.0 / static_cast<double>(Bases.size());
}

bool HasNBases(std::string_view Bases) {
  return Bases.find_first_of("Nn") != std::string_view::npos;
}

int CountNBases(std::string_view Bases) {
  int n = 0;
  for (char c : Bases)
    n += (c == 'N' || c == 'n');
  return n;
}

double NPercent(std::string_view Bases) {
  if (Bases.empty()) return 0;
  return CountNBases(Bases) * 100.0 / static_cast<double>(Bases.size());
}

bool IsLowComplexity(std::string_view Bases, int Percent) {
  if (Bases.empty()) return false;
  int64_t count[4] = {};
  for (char c : Bases)
    switch (c) {
    case 'A':
    case 'a':
      ++count[0];
      break;
    case 'C':
    case 'c':
      ++count[1];
      break;
    case 'G':
    case 'g':
      ++count[2];
      break;
    case 'T':
    case 't':
      ++count[3];
      break;
    default:
      break;
    }
  const auto length = static_cast<int64_t>(Bases.size());
  // Strictly more than the share: with Percent 75, 75 equal bases of 100 pass and 76 do not. Other
  // letters such as N add to the length only.
  for (int64_t n : count)
    if (n * 100 > int64_t(Percent) * length) return true;
  return false;
}

bool TReadFilter::Keep(const legacy::TSample& Read, bool TrimEnds, double Gc) {
  const int length = TrimEnds ? Read.NoOfGoodBases() : Read.NoOfBases;
  if (S.CutShortReads && length < S.CutSeqUnder) return false;
  if (S.CutLongReads && length > S.CutSeqOver) return false;
  if (S.CutLowQVReads && (TrimEnds ? Read.AvQualGoodBases() : Read.AvQualEntire()) < S.MinAverageQv)
    return false;
  if (S.CutAmbigReads) {
    // CutAmbigReads is the master switch of both N tests. A read failing either is counted once,
    // because the first hit returns.
    if (S.CutAmbigReads1 && HasNBases(Read.Bases)) {
      ++NReads;
      return false;
    }
    if (S.CutAmbigReads2 && NPercent(Read.Bases) > S.MaxNPercent) {
      ++NReads;
      return false;
    }
  }
  if (S.CutLowComplex && IsLowComplexity(Read.GoodBasesView(), S.LowComplPercent)) return false;
  // Both limits are inclusive: a read exactly at one of them stays.
  if (S.CutGcPercent && (Gc < S.CutGCPercentUn || Gc > S.CutGCPercentOv)) return false;
  return true;
}

} // namespace quillon
