#pragma once
// The x87 80-bit extended real as the tables store it: 10 bytes, little-endian, a 64-bit
// significand with an explicit integer bit, then a 15-bit exponent biased by 16383 and the sign.
// The codec works on any platform; where long double is the x87 type a finite value survives a
// round trip bit for bit.
#include <array>
#include <cstdint>

namespace mixora {

using TExtendedBytes = std::array<uint8_t, 10>;

TExtendedBytes EncodeExtended(long double Value);
long double DecodeExtended(const uint8_t* Bytes);

} // namespace mixora
