#pragma once
// Line scanning of the text read formats and the conversion of quality text to values. Line ends
// are CR, LF or CR LF. Both take 16 bytes per step (SSE2 is part of every x86-64 processor), so a
// record costs a few instructions per line instead of several per character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace legacy::ngs_text {

// The block size the text readers read at least; a longer record makes the buffer grow.
inline constexpr size_t kTextBlock = 0x100000;

// What a read's letters may be: nucleotide reads (SFF, FASTQ) take the IUPAC nucleotide letters
// with U, in either case; FASTA records also hold proteins, gaps and stops, so every letter, "-"
// and "*".
enum class TLetters : uint8_t { Nucleotides, Sequence };

// One flag per byte value and letter set (bit 0: nucleotides, bit 1: sequence letters), so that a
// read's bases cost one table look-up each.
inline constexpr auto kReadLetters = [] {
  struct {
    uint8_t flags[256] = {};
  } table;
  for (const char* c = "ABCDGHKMNRSTUVWY"; *c; ++c) {
    table.flags[static_cast<uint8_t>(*c)] |= 1;
    table.flags[static_cast<uint8_t>(*c | 0x20)] |= 1;
  }
  for (int c = 'A'; c <= 'Z'; ++c)
    table.flags[c] = table.flags[c | 0x20] = static_cast<uint8_t>(table.flags[c] | 2);
  table.flags[static_cast<uint8_t>('-')] = table.flags[static_cast<uint8_t>('*')] = 2;
  return table;
}();

inline bool IsReadLetter(char c, TLetters Letters) {
  const uint8_t bit = Letters == TLetters::Nucleotides ? 1 : 2;
  return (kReadLetters.flags[static_cast<uint8_t>(c)] & bit) != 0;
}

// Index of the first byte of Text that is not a read letter, or npos. Blocks of 16 bytes of
// A, C, G, T and N (what reads mostly hold, and a letter of both sets) pass in a few steps.
inline size_t FirstInvalidLetter(std::string_view Text, TLetters Letters) {
  const uint8_t bit = Letters == TLetters::Nucleotides ? 1 : 2;
  const auto* p = reinterpret_cast<const uint8_t*>(Text.data());
  size_t start = 0;
#if defined(__SSE2__)
  const __m128i a = _mm_set1_epi8('A'), c = _mm_set1_epi8('C'), g = _mm_set1_epi8('G');
  const __m128i t = _mm_set1_epi8('T'), n = _mm_set1_epi8('N');
  for (; start + 16 <= Text.size(); start += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + start));
    const __m128i ok =
        _mm_or_si128(_mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, a), _mm_cmpeq_epi8(v, c)),
                                  _mm_or_si128(_mm_cmpeq_epi8(v, g), _mm_cmpeq_epi8(v, t))),
                     _mm_cmpeq_epi8(v, n));
    if (_mm_movemask_epi8(ok) != 0xFFFF) break;
  }
#endif
  for (size_t i = start; i < Text.size(); ++i)
    if ((kReadLetters.flags[p[i]] & bit) == 0) return i;
  return std::string_view::npos;
}

// A control byte (C0 or DEL) other than the tab: never part of a read name.
inline bool IsControlByte(char c) {
  const auto code = static_cast<uint8_t>(c);
  return (code < 0x20 && c != '\t') || code == 0x7F;
}

inline size_t FirstControlByte(std::string_view Text) {
  size_t start = 0;
#if defined(__SSE2__)
  // A block without bytes below 0x20 (signed: nor above 0x7F) and without DEL holds none.
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  for (; start + 16 <= Text.size(); start += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + start));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmplt_epi8(v, space), _mm_cmpeq_epi8(v, del))) != 0)
      break;
  }
#endif
  for (size_t i = start; i < Text.size(); ++i)
    if (IsControlByte(Text[i])) return i;
  return std::string_view::npos;
}

// The name without the blanks and tabs at its end, which no reader of the written file keeps.
inline std::string_view TrimNameEnd(std::string_view Name) {
  while (!Name.empty() && (Name.back() == ' ' || Name.back() == '\t'))
    Name.remove_suffix(1);
  return Name;
}

inline bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The first CR or LF in [p, end), or end.
inline const char* FindLineEnd(const char* p, const char* end) {
#if defined(__SSE2__)
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  while (end - p >= 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)));
    if (mask != 0) return p + __builtin_ctz(static_cast<unsigned>(mask));
    p += 16;
  }
#endif
  while (p < end && !IsLineEnd(*p))
    ++p;
  return p;
}

// The first byte at or after p that is not a CR or LF, or end.
inline const char* SkipLineEnds(const char* p, const char* end) {
  while (p < end && IsLineEnd(*p))
    ++p;
  return p;
}

// Out[i] = Text[i] - Offset for i < Count; Lowest and Highest get the smallest and largest
// character code (255 and 0 for no character).
inline void QualityToValues(const uint8_t* Text, size_t Count, int Offset, int16_t* Out,
                            uint8_t& Lowest, uint8_t& Highest) {
  size_t i = 0;
  uint8_t lowest = 255;
  uint8_t highest = 0;
#if defined(__SSE2__)
  if (Count >= 16) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i offset = _mm_set1_epi16(static_cast<int16_t>(Offset));
    __m128i lo = _mm_set1_epi8(static_cast<char>(0xFF));
    __m128i hi = zero;
    for (; i + 16 <= Count; i += 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text + i));
      lo = _mm_min_epu8(lo, v);
      hi = _mm_max_epu8(hi, v);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i),
                       _mm_sub_epi16(_mm_unpacklo_epi8(v, zero), offset));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(Out + i + 8),
                       _mm_sub_epi16(_mm_unpackhi_epi8(v, zero), offset));
    }
    alignas(16) uint8_t lows[16];
    alignas(16) uint8_t highs[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(lows), lo);
    _mm_store_si128(reinterpret_cast<__m128i*>(highs), hi);
    lowest = *std::min_element(lows, lows + 16);
    highest = *std::max_element(highs, highs + 16);
  }
#endif
  for (; i < Count; ++i) {
    lowest = std::min(lowest, Text[i]);
    highest = std::max(highest, Text[i]);
    Out[i] = static_cast<int16_t>(int(Text[i]) - Offset);
  }
  Lowest = lowest;
  Highest = highest;
}

} // namespace legacy::ngs_text
