#pragma once
// Line scanning of the text read formats: line ends are CR, LF or CR LF, and the scan for them
// takes 16 bytes per step (SSE2 is part of every x86-64 processor), so cutting a record costs
// a few instructions per line instead of one test per character.
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace legacy::ngs_text {

// The block size the text readers read at least; a longer record makes the buffer grow.
inline constexpr size_t kTextBlock = 0x100000;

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

} // namespace legacy::ngs_text
