/*
 * Clamps values, computes percentages, converts floating-point numbers to int and blends bytes.
 * Results that do not fit raise an exception instead of wrapping, and RoundHalfUp relies on
 * TruncToInt for its range check.
 */
#include "foundation/cmMath.h"

#include "platform/Assert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

namespace foundation {

void LimitToMax(int& Value, int Max) {
  if (Max < Value) Value = Max;
}

void LimitToMin(int& Value, int Min) {
  if (Value < Min) Value = Min;
}

float MinOf3(float A, float B, float C) { return std::min({A, B, C}); }

int MaxOf3(int A, int B, int C) { return std::max({A, B, C}); }

long double PercentOf(long double Value, long double Percent) { return Value * Percent / 100; }

long double PercentOfTotal(std::int64_t Part, std::int64_t Total) {
  platform::Assert(Total > 0, "Percent error. 0 divider.");
  std::int64_t scaled = 0;
  // The product is formed in 64-bit integers and checked before the division: 1 of 8 becomes 100 /
  // 8 = 12.5, while a Part of 92233720368547759 is the first positive one to overflow.
  if (__builtin_mul_overflow(Part, std::int64_t{100}, &scaled))
    throw std::overflow_error("Integer overflow");
  return static_cast<long double>(scaled) / static_cast<long double>(Total);
}

long double PercentOfTotalReal(long double Part, long double Total) {
  platform::Assert(Total > 0);
  return Part * 100 / Total;
}

int TruncToInt(long double X) {
  const long double whole = std::trunc(X);
  // Written as a negated range test so that NaN, for which both comparisons are false, is refused
  // too.
  if (!(whole >= INT_MIN && whole <= INT_MAX)) throw std::range_error("Range check error");
  return static_cast<int>(whole);
}

int RoundHalfUp(long double X) {
  const long double whole = std::trunc(X);
  const int result = TruncToInt(whole);
  // For 2.5 the difference is 0.5 and the result 3; for negative X it is never above zero, so no
  // step is added.
  if (X - whole >= 0.5L) {
    if (result == INT_MAX) throw std::range_error("Range check error");
    return result + 1;
  }
  return result;
}

std::uint8_t BlendByte(std::uint8_t A, std::uint8_t B, std::uint8_t Weight) {
  // The operands are promoted to int, so the products cannot wrap: weight 128 with A 200 and B 100
  // gives 38300 / 256 = 149.
  return static_cast<std::uint8_t>((Weight * A + (255 - Weight) * B) / 256);
}

} // namespace foundation
