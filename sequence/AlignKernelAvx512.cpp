// Pass of the fast alignment kernels on AVX-512BW (compiled with its own flags; called only when
// the processor has it).
#include "sequence/AlignKernelSimd.h"

#include <immintrin.h>

namespace sequence::kernel {
namespace {

struct Avx512Ops16 {
  using T = std::int16_t;
  using V = __m512i;
  using M = __mmask32;
  static constexpr int Lanes = 32;
  static V Load(const T* p) { return _mm512_loadu_si512(p); }
  static void Store(T* p, V v) { _mm512_storeu_si512(p, v); }
  static V Set1(int x) { return _mm512_set1_epi16(short(x)); }
  static V Add(V a, V b) { return _mm512_add_epi16(a, b); }
  static V Max(V a, V b) { return _mm512_max_epi16(a, b); }
  static V MatchScore(V a, V b, V match, V nonMatch) {
    return _mm512_mask_blend_epi16(_mm512_cmpeq_epi16_mask(a, b), nonMatch, match);
  }
  static M CmpGt(V a, V b) { return _mm512_cmpgt_epi16_mask(a, b); }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = a;
    bitsB = b;
  }
  static bool AnyGe(V a, V b) { return _mm512_cmpge_epi16_mask(a, b) != 0; }
  static std::uint32_t GeBits(V a, V b) { return _mm512_cmpge_epi16_mask(a, b); }
};

struct Avx512Ops32 {
  using T = std::int32_t;
  using V = __m512i;
  using M = __mmask16;
  static constexpr int Lanes = 16;
  static V Load(const T* p) { return _mm512_loadu_si512(p); }
  static void Store(T* p, V v) { _mm512_storeu_si512(p, v); }
  static V Set1(int x) { return _mm512_set1_epi32(x); }
  static V Add(V a, V b) { return _mm512_add_epi32(a, b); }
  // The masked form avoids a false uninitialised-value warning of the unmasked intrinsic.
  static V Max(V a, V b) { return _mm512_maskz_max_epi32(__mmask16(0xFFFF), a, b); }
  static V MatchScore(V a, V b, V match, V nonMatch) {
    return _mm512_mask_blend_epi32(_mm512_cmpeq_epi32_mask(a, b), nonMatch, match);
  }
  static M CmpGt(V a, V b) { return _mm512_cmpgt_epi32_mask(a, b); }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = a;
    bitsB = b;
  }
  static bool AnyGe(V a, V b) { return _mm512_cmpge_epi32_mask(a, b) != 0; }
  static std::uint32_t GeBits(V a, V b) { return _mm512_cmpge_epi32_mask(a, b); }
};

} // namespace

void RunPassAvx512(TPass<std::int16_t>& p) { RunPassT<Avx512Ops16>(p); }
void RunPassAvx512(TPass<std::int32_t>& p) { RunPassT<Avx512Ops32>(p); }

} // namespace sequence::kernel
