#pragma once
// In-memory byte stream on which the system writes and reads its own binary files (sample
// records, project files and the logs inside them) and into which chromatograms are loaded.
// The typed operations and their byte layout come from TTypedStream; 8-bit strings are raw bytes
// (see TypedStream.h).
#include "foundation/TypedStream.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class TQuarnMemStream : public TTypedStream<TQuarnMemStream> {
public:
  // Counted Unicode strings of this size and more are refused as a corrupt file.
  static constexpr uint32_t kStringUCountLimit = 0x3200000;

  TQuarnMemStream() = default;

  // The growable buffer.
  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t position);
  int64_t Size() const { return static_cast<int64_t>(FData.size()); }
  void SetSize(int64_t size);
  void Clear();
  const uint8_t* Memory() const { return FData.data(); }
  // Plain read: up to Count bytes, returns how many were moved.
  size_t Read(void* buffer, size_t count);
  // Exactly Count bytes or EReadError (nothing is consumed then).
  void ReadBuffer(void* buffer, size_t count);
  // Writes at the position, growing the stream (a gap past the end is filled with zeros).
  void WriteBuffer(const void* buffer, size_t count);
  // Replaces the content by the file's bytes, position 0 (raises EFOpenError, EReadError).
  void LoadFromFile(const std::filesystem::path& fileName);
  // Replaces the file through a temporary file, fsync and rename, creating its folder (raises
  // EWriteError; the old file stays intact then).
  void SaveToFile(const std::filesystem::path& fileName) const;

  // Counted 8-bit string: the signed count, then ReadStringA(count).
  std::string ReadStringA();
  // The next n bytes; empty for n = 0; refuses a negative n (assertion) and an n larger than
  // the bytes left (EStreamError), consuming nothing.
  std::string ReadStringA(int64_t n);
  // Exactly n bytes, empty for n <= 0 (EReadError when fewer are left).
  std::string ReadCharactersA(int64_t n);
  // Exactly n bytes of UTF-8, empty for n <= 0.
  std::string ReadCharacters(int64_t n) { return ReadCharactersA(n); }
  // The bytes of an 8-bit string without a count; refuses an empty string.
  void WriteCharacters(std::string_view bytes);
  // The older library's name for it.
  void WriteStringANoLen(std::string_view bytes) { WriteCharacters(bytes); }
  // The UTF-8 bytes of a Unicode string without a count; nothing for an empty string.
  void WriteCharactersU(std::string_view utf8) { WriteBytesRaw(utf8); }

  // One line-feed byte.
  void WriteEnter() { WriteByte(0x0A); }
  bool ReadEnter() { return ReadByte() == 0x0A; }

  // All bytes as text (8-bit text rule), as a byte array.
  std::string AsStringU() { return platform::AnsiToUtf8(AsString()); }
  std::vector<uint8_t> AsBytes();
  // Empties the stream and writes the bytes; the position is left at the end.
  void PushData(std::string_view bytes);
  void PushData(const std::vector<uint8_t>& bytes);

  std::string ReadMagicBytes(int64_t n) { return ReadCharactersA(n); }

private:
  std::vector<uint8_t> FData;
  int64_t FPosition = 0;
};

} // namespace foundation
