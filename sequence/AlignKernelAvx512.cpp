// Pass of the fast alignment kernels on AVX-512BW with AVX-512VL (compiled with its own flags;
// called only when the processor has them).
#include "sequence/AlignKernelSimd.h"

#include <immintrin.h>

namespace sequence::kernel {
namespace {

// Supplies RunPassT with its operations in 512-bit registers, thirty-two 16-bit or sixteen 32-bit
// scores at a time; RunPassAvx512 picks the set by the score type of the TPass. Comparisons yield
// mask registers with one bit per lane, so selecting, storing direction bits and testing lanes
// need no packing to bytes. Lane 0 is the lowest bit of a mask, which is also the order of the
// direction words.
struct Avx512Ops16 {
  using T = std::int16_t;
  using V = __m512i;
  using M = __mmask32;
  static constexpr int Lanes = 32;
  static constexpr bool ShiftInRegisters = true;
  static V Load(const T* p) { return _mm512_loadu_si512(p); }
  static void Store(T* p, V v) { _mm512_storeu_si512(p, v); }
  static V Set1(int x) { return _mm512_set1_epi16(short(x)); }
  static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
  static V Max(V a, V b) { return _mm512_max_epi16(a, b); }
  // mask_blend takes its last operand where the bit is set, so match comes last; mask_mov in
  // Select has the opposite order.
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    const __m256i va = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a));
    const __m256i vb = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(b));
    return _mm512_mask_blend_epi16(_mm256_cmpeq_epi8_mask(va, vb), nonMatch, match);
  }
  // set_epi16 lists lane 31 first, so the closing 63 is the index for lane 0.
  static V Shift1(V last, V v) {
    // Lane 0 takes lane 31 of last (index 32 + 31 picks from the second source).
    const V index = _mm512_set_epi16(30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15,
                                     14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 63);
    return _mm512_permutex2var_epi16(v, index, last);
  }
  // k must be 0 to 31; the unsigned 1 keeps the shift well defined for k = 31.
  static V SetLane(V v, int k, V x) { return _mm512_mask_mov_epi16(v, __mmask32(1u << k), x); }
  static V Select(M m, V a, V b) { return _mm512_mask_mov_epi16(b, m, a); }
  static M CmpGt(V a, V b) { return _mm512_cmpgt_epi16_mask(a, b); }
  static M CmpLe(V a, V b) { return _mm512_cmple_epi16_mask(a, b); }
  static void StoreDirs(unsigned char* at, M up, M left) {
    // kunpackd puts its first operand in the high half, so up takes bits 0 to 31 and left bits 32
    // to 63. Cell p = 33 has its up bit at 65 and its left bit at 97, both in the second 64-bit
    // word.
    _store_mask64(reinterpret_cast<__mmask64*>(at), _mm512_kunpackd(left, up));
  }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = a;
    bitsB = b;
  }
  static bool AnyGe(V a, V b) { return _mm512_cmpge_epi16_mask(a, b) != 0; }
  static std::uint32_t GeBits(V a, V b) { return _mm512_cmpge_epi16_mask(a, b); }
  // One bit per lane here but two or four in the AVX2 sets, so a bit's position is not a lane
  // number in shared code.
  static std::uint32_t ReachBits(V a, V b) { return GeBits(a, b); }
};

struct Avx512Ops32 {
  using T = std::int32_t;
  using V = __m512i;
  using M = __mmask16;
  static constexpr int Lanes = 16;
  static constexpr bool ShiftInRegisters = true;
  static V Load(const T* p) { return _mm512_loadu_si512(p); }
  static void Store(T* p, V v) { _mm512_storeu_si512(p, v); }
  static V Set1(int x) { return _mm512_set1_epi32(x); }
  static V Add(V a, V b) { return _mm512_add_epi32(a, b); }
  // The masked form avoids a false uninitialised-value warning of the unmasked intrinsic.
  static V Max(V a, V b) { return _mm512_maskz_max_epi32(__mmask16(0xFFFF), a, b); }
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    const __m128i va = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b));
    return _mm512_mask_blend_epi32(_mm_cmpeq_epi8_mask(va, vb), nonMatch, match);
  }
  // Joins v above last and drops the lowest 15 lanes, leaving lane 15 of last and then lanes 0 to
  // 14 of v.
  static V Shift1(V last, V v) { return _mm512_maskz_alignr_epi32(__mmask16(0xFFFF), v, last, 15); }
  static V SetLane(V v, int k, V x) { return _mm512_mask_mov_epi32(v, __mmask16(1u << k), x); }
  static V Select(M m, V a, V b) { return _mm512_mask_mov_epi32(b, m, a); }
  static M CmpGt(V a, V b) { return _mm512_cmpgt_epi32_mask(a, b); }
  static M CmpLe(V a, V b) { return _mm512_cmple_epi32_mask(a, b); }
  static void StoreDirs(unsigned char* at, M up, M left) {
    _store_mask32(reinterpret_cast<__mmask32*>(at), _mm512_kunpackw(left, up));
  }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = a;
    bitsB = b;
  }
  static bool AnyGe(V a, V b) { return _mm512_cmpge_epi32_mask(a, b) != 0; }
  static std::uint32_t GeBits(V a, V b) { return _mm512_cmpge_epi32_mask(a, b); }
  static std::uint32_t ReachBits(V a, V b) { return GeBits(a, b); }
};

} // namespace

// The operation sets have internal linkage, so this instance of the pass stays private to code
// built for AVX-512.
void RunPassAvx512(TPass<std::int16_t>& p) { RunPassT<Avx512Ops16>(p); }
void RunPassAvx512(TPass<std::int32_t>& p) { RunPassT<Avx512Ops32>(p); }

} // namespace sequence::kernel
