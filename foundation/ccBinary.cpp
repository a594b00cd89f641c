/*
 * Clamps integers to bytes and reverses or extracts the bytes of 32-bit words; the signed
 * overloads hand their bit pattern to the unsigned ones.
 */
#include "foundation/ccBinary.h"

#include <bit>
#include <stdexcept>

namespace foundation {

uint8_t ClampToByte(int64_t value) {
  if (value > 255) return 255;
  if (value < 0) return 0;
  return static_cast<uint8_t>(value);
}

void SwapBytes32(uint32_t& value) {
  // 0x11223344 becomes 0x44332211.
  value =
      (value >> 24) | ((value >> 8) & 0x0000FF00u) | ((value << 8) & 0x00FF0000u) | (value << 24);
}

void SwapBytes32(int32_t& value) {
  // Shifting a negative value right would drag in sign bits.
  auto bits = std::bit_cast<uint32_t>(value);
  SwapBytes32(bits);
  value = std::bit_cast<int32_t>(bits);
}

uint8_t ByteOfLongWord(int position, uint32_t value) {
  if (position < 1 || position > 4) throw std::out_of_range("Invalid byte position");
  // Position 2 shifts by 16, so 0x11223344 gives 0x22.
  return static_cast<uint8_t>(value >> (8 * (4 - position)));
}

uint8_t ByteOfLongWord(int position, int32_t value) {
  return ByteOfLongWord(position, std::bit_cast<uint32_t>(value));
}

} // namespace foundation
