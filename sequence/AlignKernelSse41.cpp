// Pass of the fast alignment kernels on SSE4.1 (compiled with its own flags; called only when the
// processor has it).
#include "sequence/AlignKernelSimd.h"

#include <immintrin.h>

namespace sequence::kernel {
namespace {

// Eight 16-bit lanes per vector. A mask is an ordinary vector whose lanes are all ones or all
// zeros, and the methods below rely on that when they pack or blend masks. Add wraps on overflow
// instead of saturating, so stored scores, gap included, have to fit 16 bits.
struct Sse41Ops16 {
  using T = std::int16_t;
  using V = __m128i;
  using M = __m128i;
  static constexpr int Lanes = 8;
  // RunDiagonals therefore reads the neighbours at i - 1 straight from memory, at addresses off
  // the vector grid, which is why Load must be the unaligned form.
  static constexpr bool ShiftInRegisters = false;
  static V Load(const T* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(T* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V Set1(int x) { return _mm_set1_epi16(short(x)); }
  static V Add(V a, V b) { return _mm_add_epi16(a, b); }
  static V Max(V a, V b) { return _mm_max_epi16(a, b); }
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    const __m128i va = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
    // The byte mask is sign-extended, so an equal letter's 0xFF becomes 0xFFFF. The blend looks at
    // the top bit of each byte; zero extension would leave the upper half of a matching lane taken
    // from nonMatch.
    return _mm_blendv_epi8(nonMatch, match, _mm_cvtepi8_epi16(_mm_cmpeq_epi8(va, vb)));
  }
  static V Shift1(V last, V v) { return _mm_alignr_epi8(v, last, 14); }
  static V SetLane(V v, int k, V x) {
    const __m128i lanes = _mm_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm_blendv_epi8(v, x, _mm_cmpeq_epi16(lanes, _mm_set1_epi16(short(k))));
  }
  static M CmpGt(V a, V b) { return _mm_cmpgt_epi16(a, b); }
  static M CmpLe(V a, V b) { return _mm_xor_si128(CmpGt(a, b), _mm_set1_epi32(-1)); }
  static void StoreDirs(unsigned char* at, M up, M left) {
    // Packing with saturation keeps -1 and 0 as they are, so the eight up lanes land in bits 0 to
    // 7 and the left lanes in bits 8 to 15. Exactly two bytes are written, the Lanes / 4 by which
    // TBitWriter advances.
    const std::uint32_t bits = std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(up, left)));
    __builtin_memcpy(at, &bits, 2);
  }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    const std::uint32_t bits = std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(a, b)));
    bitsA = bits & 0xFFu;
    bitsB = bits >> 8;
  }
  static bool AnyGe(V a, V b) { return _mm_movemask_epi8(_mm_cmpgt_epi16(b, a)) != 0xFFFF; }
  // Gives two equal bits per lane, since the packing step is left out. That is enough for
  // RunDiagonals, which only tests the gathered bits for zero; GeBits then supplies the lane
  // positions.
  static std::uint32_t ReachBits(V a, V b) {
    return ~std::uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi16(b, a))) & 0xFFFFu;
  }
  static std::uint32_t GeBits(V a, V b) {
    const __m128i less = _mm_cmpgt_epi16(b, a);
    // The same mask fills both halves of the pack, and the final AND keeps one copy, so bit k
    // stands for cell i + k as SettleBest expects.
    return ~std::uint32_t(_mm_movemask_epi8(_mm_packs_epi16(less, less))) & 0xFFu;
  }
};

struct Sse41Ops32 {
  using T = std::int32_t;
  using V = __m128i;
  using M = __m128i;
  static constexpr int Lanes = 4;
  static constexpr bool ShiftInRegisters = false;
  static V Load(const T* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(T* p, V v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  static V Set1(int x) { return _mm_set1_epi32(x); }
  static V Add(V a, V b) { return _mm_add_epi32(a, b); }
  static V Max(V a, V b) { return _mm_max_epi32(a, b); }
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    std::int32_t wa, wb;
    __builtin_memcpy(&wa, a, 4);
    __builtin_memcpy(&wb, b, 4);
    // Just four letters are read from each side. The zeroed upper bytes compare equal too, but the
    // widening takes only the low four.
    const __m128i eq = _mm_cmpeq_epi8(_mm_cvtsi32_si128(wa), _mm_cvtsi32_si128(wb));
    return _mm_blendv_epi8(nonMatch, match, _mm_cvtepi8_epi32(eq));
  }
  static V Shift1(V last, V v) { return _mm_alignr_epi8(v, last, 12); }
  static V SetLane(V v, int k, V x) {
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    return _mm_blendv_epi8(v, x, _mm_cmpeq_epi32(lanes, _mm_set1_epi32(k)));
  }
  static M CmpGt(V a, V b) { return _mm_cmpgt_epi32(a, b); }
  static M CmpLe(V a, V b) { return _mm_xor_si128(CmpGt(a, b), _mm_set1_epi32(-1)); }
  static void StoreDirs(unsigned char* at, M up, M left) {
    // For example, up set in lanes 0 and 2 and left in lane 3 give 0x5 | 0x8 << 4 = 0x85.
    const std::uint32_t bits = std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(up))) |
                               std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(left))) << 4;
    *at = static_cast<unsigned char>(bits);
  }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(a)));
    bitsB = std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(b)));
  }
  static bool AnyGe(V a, V b) { return _mm_movemask_epi8(_mm_cmpgt_epi32(b, a)) != 0xFFFF; }
  static std::uint32_t ReachBits(V a, V b) {
    return ~std::uint32_t(_mm_movemask_epi8(_mm_cmpgt_epi32(b, a))) & 0xFFFFu;
  }
  static std::uint32_t GeBits(V a, V b) {
    return ~std::uint32_t(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmpgt_epi32(b, a)))) & 0xFu;
  }
};

} // namespace

// The score type picks the overload. With 16-byte vectors RunPassT compiles its rows-in-lanes
// branch out, so these passes always go by diagonals.
void RunPassSse41(TPass<std::int16_t>& p) { RunPassT<Sse41Ops16>(p); }
void RunPassSse41(TPass<std::int32_t>& p) { RunPassT<Sse41Ops32>(p); }

} // namespace sequence::kernel
