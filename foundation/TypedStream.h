#pragma once
// The typed operations shared by the memory stream and the buffered file stream: one byte layout
// for both (little-endian values, 0xFF/0x00 Booleans, 32-bit byte counts before strings, UTF-8
// for Unicode strings, big-endian reads for the chromatogram formats).
//
// 8-bit ("A") strings are raw bytes in a std::string: they are written and read unchanged.
// Callers that hold text convert it with WriteStringAnsi/ReadStringAnsi (the 8-bit text rule of
// platform/CodePage.h). Unicode ("U") strings are UTF-8 in memory and on disk.
//
// Derived supplies: Position(), SetPosition(int64_t), Size(), ReadBuffer(void*, size_t) (raises
// EReadError when fewer bytes are left), WriteBuffer(const void*, size_t), ReadStringA() (the
// counted 8-bit read with its own refusals), ReadMagicBytes(n) and kStringUCountLimit (0 = none).
#include "foundation/StreamErrors.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

inline constexpr std::string_view kCheckPointMarker = "<*>Checkpoint<*>";

// The text of a list: every line followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);
// Lines of a text split at CR LF, CR or LF; a final line break adds no empty line.
using platform::SplitLines;

template <class Derived> class TTypedStream {
public:
  void WriteByte(uint8_t value) { PutUnsigned(value); }
  uint8_t ReadByte() { return GetUnsigned<uint8_t>(); }
  void WriteChar(char value) { WriteByte(static_cast<uint8_t>(value)); }
  char ReadChar() { return static_cast<char>(ReadByte()); }
  void WriteBoolean(bool value) { WriteByte(value ? 0xFF : 0x00); }
  bool ReadBoolean() { return ReadByte() != 0; }
  void WriteWord(uint16_t value) { PutUnsigned(value); }
  uint16_t ReadWord() { return GetUnsigned<uint16_t>(); }
  void WriteInteger(int32_t value) { PutUnsigned(std::bit_cast<uint32_t>(value)); }
  int32_t ReadInteger() { return std::bit_cast<int32_t>(GetUnsigned<uint32_t>()); }
  void WriteCardinal(uint32_t value) { PutUnsigned(value); }
  uint32_t ReadCardinal() { return GetUnsigned<uint32_t>(); }
  void WriteInt64(int64_t value) { PutUnsigned(std::bit_cast<uint64_t>(value)); }
  int64_t ReadInt64() { return std::bit_cast<int64_t>(GetUnsigned<uint64_t>()); }
  void WriteUInt64(uint64_t value) { PutUnsigned(value); }
  uint64_t ReadUInt64() { return GetUnsigned<uint64_t>(); }
  void WriteSingle(float value) { PutUnsigned(std::bit_cast<uint32_t>(value)); }
  float ReadSingle() { return std::bit_cast<float>(GetUnsigned<uint32_t>()); }
  // Days since 30 December 1899, the fraction being the time of day.
  void WriteDate(double value) { PutUnsigned(std::bit_cast<uint64_t>(value)); }
  double ReadDate() { return std::bit_cast<double>(GetUnsigned<uint64_t>()); }

  // Big-endian reads (ABI and SCF chromatograms).
  uint16_t RevReadWord() { return GetUnsigned<uint16_t>(true); }
  int16_t RevReadSmallInt() { return std::bit_cast<int16_t>(RevReadWord()); }
  uint32_t RevReadLongWord() { return GetUnsigned<uint32_t>(true); }
  uint32_t ReadRevInt() { return RevReadLongWord(); }
  int32_t RevReadLongInt() { return std::bit_cast<int32_t>(RevReadLongWord()); }

  // Counted 8-bit string: the bytes as given.
  void WriteStringA(std::string_view bytes) { WriteCounted(bytes); }
  // Counted 8-bit string from UTF-8 text (stored as Windows-1252 when every character fits).
  void WriteStringAnsi(std::string_view text) { WriteStringA(platform::Utf8ToAnsi(text)); }
  std::string ReadStringAnsi() { return platform::AnsiToUtf8(self().ReadStringA()); }

  // Counted Unicode string: the byte count of the UTF-8 form, then those bytes.
  void WriteStringU(std::string_view utf8) { WriteCounted(utf8); }
  std::string ReadStringU() {
    const uint32_t count = ReadCardinal();
    if constexpr (Derived::kStringUCountLimit != 0)
      platform::Assert(count < Derived::kStringUCountLimit,
                       "Project file too large: " + std::to_string(count));
    return ReadExact(count);
  }

  void WriteStringList(const std::vector<std::string>& lines) {
    WriteStringU(JoinLinesCrLf(lines));
  }
  // Replaces the list's contents by the lines read.
  void ReadStringList(std::vector<std::string>& lines) { lines = SplitLines(ReadStringU()); }
  std::vector<std::string> ReadStringList() { return SplitLines(ReadStringU()); }

  void WriteMagicNo(std::string_view magic) {
    platform::Assert(!magic.empty(), "Magic number is empty!");
    WriteBytesRaw(magic);
  }
  // Reads as many bytes as Expected has; a mismatch is no error (the bytes stay consumed).
  bool ReadMagicNo(std::string_view expected) {
    return self().ReadMagicBytes(static_cast<int64_t>(expected.size())) == expected;
  }

  void WriteCheckPoint() { WriteStringA(kCheckPointMarker); }
  bool ReadCheckPoint() { return self().ReadStringA() == kCheckPointMarker; }

  // n zero bytes; nothing for n <= 0.
  void WritePadding(int64_t n) {
    static constexpr char kZeros[4096] = {};
    for (; n > 0; n -= std::min<int64_t>(n, sizeof kZeros))
      self().WriteBuffer(kZeros, static_cast<size_t>(std::min<int64_t>(n, sizeof kZeros)));
  }
  // Skips n bytes; nothing for n <= 0.
  void ReadPadding(int64_t n) {
    if (n <= 0) return;
    RequireRemaining(n);
    self().SetPosition(self().Position() + n);
  }

  // All bytes of the stream from its start; the position is left at the end.
  std::string AsString() {
    self().SetPosition(0);
    return ReadExact(self().Size());
  }

  int64_t Remaining() const { return std::max<int64_t>(0, self().Size() - self().Position()); }

protected:
  Derived& self() { return static_cast<Derived&>(*this); }
  const Derived& self() const { return static_cast<const Derived&>(*this); }

  template <class U> void PutUnsigned(U value) {
    uint8_t bytes[sizeof(U)];
    for (size_t i = 0; i < sizeof(U); ++i)
      bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    self().WriteBuffer(bytes, sizeof bytes);
  }
  template <class U> U GetUnsigned(bool bigEndian = false) {
    uint8_t bytes[sizeof(U)];
    self().ReadBuffer(bytes, sizeof bytes);
    U value = 0;
    for (size_t i = 0; i < sizeof(U); ++i)
      value |= static_cast<U>(static_cast<U>(bytes[bigEndian ? sizeof(U) - 1 - i : i]) << (8 * i));
    return value;
  }

  // Refuses (with the read error) a count that the stream cannot hold, before anything is
  // allocated for it.
  void RequireRemaining(int64_t count) const {
    if (count < 0 || count > Remaining()) throw EReadError();
  }
  std::string ReadExact(int64_t count) {
    RequireRemaining(count);
    std::string bytes(static_cast<size_t>(count), '\0');
    if (count > 0) self().ReadBuffer(bytes.data(), bytes.size());
    return bytes;
  }
  void WriteBytesRaw(std::string_view bytes) {
    if (!bytes.empty()) self().WriteBuffer(bytes.data(), bytes.size());
  }
  void WriteCounted(std::string_view bytes) {
    platform::Assert(bytes.size() <= INT32_MAX, "String too long for a 32-bit count");
    WriteInteger(static_cast<int32_t>(bytes.size()));
    WriteBytesRaw(bytes);
  }
};

} // namespace foundation
