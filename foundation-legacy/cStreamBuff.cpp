/*
 * Converts typed values to and from little-endian bytes, independent of the machine's own byte
 * order, and passes them to the inherited cached streams. Each writer fills a small array, lowest
 * byte first, and the matching reader must be called in the same order, since no type marks are
 * stored.
 */
#include "foundation-legacy/cStreamBuff.h"

#include "platform/Assert.h"

#include <bit>
#include <cstring>

namespace legacy::cStreamBuff {

double TReadCachedStream::ReadDate() {
  uint8_t bytes[8];
  ReadBuffer(bytes, sizeof bytes);
  uint64_t value = 0;
  // Starts at the last byte, which is the highest, so each shift makes room for the next lower
  // one.
  for (int i = 7; i >= 0; --i)
    value = value << 8 | bytes[i];
  return std::bit_cast<double>(value);
}

uint16_t TReadCachedStream::ReadEnter() {
  uint8_t bytes[2];
  ReadLenient(bytes, sizeof bytes);
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

void TWriteCachedStream::WriteInteger(int32_t value) {
  WriteCardinal(static_cast<uint32_t>(value));
}

void TWriteCachedStream::WriteCardinal(uint32_t value) {
  uint8_t bytes[4];
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
  WriteBuffer(bytes, sizeof bytes);
}

void TWriteCachedStream::WriteBye(uint8_t value) { WriteBuffer(&value, 1); }

// An empty text still writes its length of 0, unlike WriteChars, so a reader stays in step.
void TWriteCachedStream::WriteStringA(std::string_view bytes) {
  platform::Assert(bytes.size() <= INT32_MAX, "String too long for a 32-bit length");
  WriteInteger(static_cast<int32_t>(bytes.size()));
  WriteBuffer(bytes.data(), bytes.size());
}

void TWriteCachedStream::WriteChars(std::string_view bytes) {
  platform::Assert(!bytes.empty(), "WriteChars - The text is empty!");
  WriteBuffer(bytes.data(), bytes.size());
}

void TWriteCachedStream::WriteDate(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  uint8_t bytes[8];
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
  WriteBuffer(bytes, sizeof bytes);
}

void TWriteCachedStream::WriteEnter() {
  static constexpr uint8_t kLfCr[2] = {0x0A, 0x0D};
  WriteBuffer(kLfCr, sizeof kLfCr);
}

} // namespace legacy::cStreamBuff
