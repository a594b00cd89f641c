/*
 * Converts between long double and the 10 stored bytes by arithmetic on exponent and significand,
 * so the result does not hang on how the platform lays out a long double in memory.
 */
#include "apps/mixora/Real80.h"

#include <cmath>

namespace mixora {

namespace {

constexpr int Bias = 16383;
constexpr uint64_t IntegerBit = uint64_t(1) << 63;

TExtendedBytes Pack(bool negative, unsigned exponent, uint64_t significand) {
  TExtendedBytes bytes{};
  for (int i = 0; i < 8; ++i)
    bytes[size_t(i)] = uint8_t(significand >> (8 * i));
  const unsigned top = (negative ? 0x8000u : 0u) | (exponent & 0x7FFFu);
  bytes[8] = uint8_t(top);
  bytes[9] = uint8_t(top >> 8);
  return bytes;
}

} // namespace

TExtendedBytes EncodeExtended(long double Value) {
  const bool negative = std::signbit(Value);
  if (std::isnan(Value)) return Pack(negative, 0x7FFF, IntegerBit | (IntegerBit >> 1));
  if (std::isinf(Value)) return Pack(negative, 0x7FFF, IntegerBit);
  if (Value == 0) return Pack(negative, 0, 0);
  int exponent = 0;
  const long double fraction = std::frexp(std::fabs(Value), &exponent); // in [0.5, 1)
  // frexp scales to [0.5, 1) but the format to [1, 2), hence the minus 1: for 1.0 it gives 0.5 and
  // exponent 1, so biased is 16383.
  int biased = exponent - 1 + Bias;
  long double scaled = std::ldexp(fraction, 64); // in [2^63, 2^64)
  if (biased <= 0) {                             // subnormal: exponent 0, no integer bit
    // Exponent field 0 has the same scale as field 1, so a biased value of 0 already needs a shift
    // by one bit.
    scaled = std::ldexp(scaled, biased - 1);
    biased = 0;
  }
  if (biased >= 0x7FFF) return Pack(negative, 0x7FFF, IntegerBit);
  // Split so that the conversion never meets a value of 2^64 or more.
  const long double high = std::floor(std::ldexp(scaled, -32));
  const long double low = scaled - std::ldexp(high, 32);
  // Added rather than ORed, so that a low half rounding up to 2^32 carries into the high one.
  const uint64_t significand = (uint64_t(high) << 32) + uint64_t(std::nearbyint(low));
  return Pack(negative, unsigned(biased), significand);
}

long double DecodeExtended(const uint8_t* Bytes) {
  uint64_t significand = 0;
  for (int i = 7; i >= 0; --i)
    significand = (significand << 8) | Bytes[i];
  const unsigned top = unsigned(Bytes[8]) | (unsigned(Bytes[9]) << 8);
  const bool negative = (top & 0x8000u) != 0;
  const int exponent = int(top & 0x7FFFu);
  long double value;
  if (exponent == 0x7FFF) {
    // The shift drops the integer bit; what remains tells infinity from NaN.
    value = (significand << 1) == 0 ? HUGE_VALL : NAN;
  } else {
    // For 1.0 the power is 16383 - 16383 - 63 = -63, which takes the significand 2^63 back to 1.
    const int power = (exponent == 0 ? 1 : exponent) - Bias - 63;
    value = std::ldexp(static_cast<long double>(significand >> 32), power + 32) +
            std::ldexp(static_cast<long double>(significand & 0xFFFFFFFFu), power);
  }
  return negative ? -value : value;
}

} // namespace mixora
