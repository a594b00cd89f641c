#pragma once
// Byte clamping, swapping and extraction for the chromatogram readers and writers.
#include <cstdint>

namespace foundation {

// 255 above 255, 0 below 0, the value itself otherwise.
uint8_t ClampToByte(int64_t value);

// Reverses the byte order of the variable in place.
void SwapBytes32(uint32_t& value);
void SwapBytes32(int32_t& value);

// The byte at Position counted from the most significant end (1 = bits 31-24 ... 4 = bits 7-0).
// Any other position raises std::out_of_range("Invalid byte position").
uint8_t ByteOfLongWord(int position, uint32_t value);
uint8_t ByteOfLongWord(int position, int32_t value);

} // namespace foundation
