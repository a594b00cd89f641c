// Pass of the fast alignment kernels on AVX2 (compiled with its own flags; called only when the
// processor has it).
#include "sequence/AlignKernelSimd.h"

#include <immintrin.h>

namespace sequence::kernel {
namespace {

// Supplies the pass template RunPassT with its vector operations in 256-bit registers, one set for
// sixteen 16-bit scores and one for eight 32-bit scores. The overloads of RunPassAvx2 pick the set
// by the score type of the TPass they are given. A comparison yields a vector whose lanes are all
// ones or all zeros, and Select, StoreDirs and Bits2 rely on that. Masks and scores share one
// register type here, so the compiler does not notice when they are swapped.
struct Avx2Ops16 {
  using T = std::int16_t;
  using V = __m256i;
  using M = __m256i;
  static constexpr int Lanes = 16;
  static constexpr bool ShiftInRegisters = false;
  static V Load(const T* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(T* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static V Set1(int x) { return _mm256_set1_epi16(short(x)); }
  // Wraps rather than saturates: 32767 + 1 becomes -32768, so scores must stay within 16 bits.
  static V Add(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Max(V a, V b) { return _mm256_max_epi16(a, b); }
  // Reads 16 letters from each side however few are needed, so both arrays need padding. Adding
  // the masked difference picks the score: with 5 and -4, equal lanes get -4 + 9 = 5.
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    const __m256i va = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(a)));
    const __m256i vb = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b)));
    const __m256i equal = _mm256_cmpeq_epi16(va, vb);
    return _mm256_add_epi16(nonMatch, _mm256_and_si256(equal, _mm256_sub_epi16(match, nonMatch)));
  }
  // alignr works within each 128-bit half, so the permute first joins last's upper half to v's
  // lower half. The result is lane 15 of last, then lanes 0 to 14 of v.
  static V Shift1(V last, V v) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(last, v, 0x21), 14);
  }
  static V SetLane(V v, int k, V x) {
    const __m256i lanes = _mm256_setr_epi16(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    return _mm256_blendv_epi8(v, x, _mm256_cmpeq_epi16(lanes, _mm256_set1_epi16(short(k))));
  }
  // blendv takes its second operand where the mask is set, hence b before a.
  static V Select(M m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
  static M CmpGt(V a, V b) { return _mm256_cmpgt_epi16(a, b); }
  static M CmpLe(V a, V b) { return _mm256_xor_si256(CmpGt(a, b), _mm256_set1_epi32(-1)); }
  // The up bits fill the low 16 bits and the left bits the high 16, as DirBit expects: cell p = 18
  // has its up bit at 34, which is bit 2 of the second vector's four bytes.
  static void StoreDirs(unsigned char* at, M up, M left) {
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(up, left), 0xD8);
    const std::uint32_t bits = std::uint32_t(_mm256_movemask_epi8(packed));
    __builtin_memcpy(at, &bits, 4);
  }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    // Packing to bytes interleaves the 128-bit halves; the permute puts them back in order.
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(a, b), 0xD8);
    const std::uint32_t bits = std::uint32_t(_mm256_movemask_epi8(packed));
    bitsA = bits & 0xFFFFu;
    bitsB = bits >> 16;
  }
  static bool AnyGe(V a, V b) {
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi16(b, a))) != 0xFFFFFFFFu;
  }
  // Gives two bits per lane, since movemask works on bytes: lane 3 alone yields 0xC0, where GeBits
  // yields 0x8.
  static std::uint32_t ReachBits(V a, V b) {
    return ~std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi16(b, a)));
  }
  static std::uint32_t GeBits(V a, V b) {
    const __m256i less = _mm256_cmpgt_epi16(b, a);
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packs_epi16(less, less), 0xD8);
    // The upper 16 bits repeat the lower ones, so they are dropped after the complement.
    return ~std::uint32_t(_mm256_movemask_epi8(packed)) & 0xFFFFu;
  }
};

struct Avx2Ops32 {
  using T = std::int32_t;
  using V = __m256i;
  using M = __m256i;
  static constexpr int Lanes = 8;
  static constexpr bool ShiftInRegisters = false;
  static V Load(const T* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(T* p, V v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  static V Set1(int x) { return _mm256_set1_epi32(x); }
  static V Add(V a, V b) { return _mm256_add_epi32(a, b); }
  static V Max(V a, V b) { return _mm256_max_epi32(a, b); }
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    const __m128i va = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    const __m128i vb = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(b));
    // Equal bytes are 0xFF, which sign extension widens to a full 32-bit mask; zero extension
    // would blend just the lowest byte of a lane.
    return _mm256_blendv_epi8(nonMatch, match, _mm256_cvtepi8_epi32(_mm_cmpeq_epi8(va, vb)));
  }
  static V Shift1(V last, V v) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(last, v, 0x21), 12);
  }
  static V SetLane(V v, int k, V x) {
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    return _mm256_blendv_epi8(v, x, _mm256_cmpeq_epi32(lanes, _mm256_set1_epi32(k)));
  }
  static V Select(M m, V a, V b) { return _mm256_blendv_epi8(b, a, m); }
  static M CmpGt(V a, V b) { return _mm256_cmpgt_epi32(a, b); }
  static M CmpLe(V a, V b) { return _mm256_xor_si256(CmpGt(a, b), _mm256_set1_epi32(-1)); }
  static void StoreDirs(unsigned char* at, M up, M left) {
    const std::uint32_t bits = std::uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(up))) |
                               std::uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(left))) << 8;
    __builtin_memcpy(at, &bits, 2);
  }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = std::uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(a)));
    bitsB = std::uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(b)));
  }
  static bool AnyGe(V a, V b) {
    return std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi32(b, a))) != 0xFFFFFFFFu;
  }
  // Four bits per lane here: lane 3 alone yields 0xF000.
  static std::uint32_t ReachBits(V a, V b) {
    return ~std::uint32_t(_mm256_movemask_epi8(_mm256_cmpgt_epi32(b, a)));
  }
  static std::uint32_t GeBits(V a, V b) {
    return ~std::uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpgt_epi32(b, a)))) &
           0xFFu;
  }
};

} // namespace

void RunPassAvx2(TPass<std::int16_t>& p) { RunPassT<Avx2Ops16>(p); }
void RunPassAvx2(TPass<std::int32_t>& p) { RunPassT<Avx2Ops32>(p); }

} // namespace sequence::kernel
