#pragma once
// Typed operations of the memory stream directly on a file, read front to back through a 1 MiB
// buffer or written through a 32 KiB buffer. Adds two file headers (a counted signature with a
// version, and the bare MagicNo with a version) and a byte count over the whole file.
//
// A written file replaces its old version only when complete: the bytes go to a temporary file
// beside it, which Close() (or the destructor, unless an exception is unwinding) syncs and renames
// over the target. Close() reports failures; the destructor cannot.
#include "foundation/TypedStream.h"
#include "platform/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

class TQuarnBuffStream : public TTypedStream<TQuarnBuffStream> {
public:
  // The remaining bytes of the file bound every count.
  static constexpr uint32_t kStringUCountLimit = 0;
  static constexpr size_t kReadBufferSize = 1048576;
  static constexpr size_t kWriteBufferSize = 32768;
  static constexpr size_t kCountChunkSize = 1048576;

  // Opens an existing file for reading (raises EFOpenError).
  static std::unique_ptr<TQuarnBuffStream> CreateRead(const std::filesystem::path& fileName);
  // Creates the file for writing, replacing one of that name on Close (raises EFCreateError).
  static std::unique_ptr<TQuarnBuffStream> CreateWrite(const std::filesystem::path& fileName);
  ~TQuarnBuffStream();
  TQuarnBuffStream(const TQuarnBuffStream&) = delete;
  TQuarnBuffStream& operator=(const TQuarnBuffStream&) = delete;

  // Magic text of WriteMagicVer/ReadMagicVer (8-bit bytes), set by the caller after opening.
  std::string MagicNo;

  int64_t Position() const { return FPosition; }
  void SetPosition(int64_t position);
  int64_t Size() const { return FSize; }
  // Plain read: up to Count bytes, returns how many were moved.
  size_t Read(void* buffer, size_t count);
  // Exactly Count bytes or EReadError.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
  // Writes the pending bytes to the file (raises EWriteError).
  void Flush();
  // Flushes and, for a written file, puts it in place of the old one (raises EWriteError).
  void Close();

  void WriteShortInt(int8_t value) { PutUnsigned(static_cast<uint8_t>(value)); }
  int8_t ReadShortInt() { return static_cast<int8_t>(GetUnsigned<uint8_t>()); }
  void WriteSmallInt(int16_t value) { PutUnsigned(static_cast<uint16_t>(value)); }
  int16_t ReadSmallInt() { return static_cast<int16_t>(GetUnsigned<uint16_t>()); }
  void WriteDouble(double value) { WriteDate(value); }
  double ReadDouble() { return ReadDate(); }
  uint32_t RevReadLongword() { return RevReadLongWord(); }
  uint32_t RevReadInt() { return RevReadLongWord(); }

  // Unsigned 32-bit count, then the bytes.
  void WriteBytes(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> ReadBytes();
  void WriteStrings(const std::vector<std::string>& lines) { WriteStringList(lines); }
  void ReadStrings(std::vector<std::string>& lines) { ReadStringList(lines); }

  // Counted 8-bit string (unsigned count, refused when larger than the bytes left).
  std::string ReadStringA();
  // Tolerant read: up to n bytes, fewer at the end of the file, empty for n <= 0.
  std::string ReadStringA(int64_t n);
  // Exactly n bytes; refuses a negative n and an n larger than the bytes left.
  std::string ReadStringAR(int64_t n);
  void WriteStringANoLen(std::string_view bytes);
  // Exactly n bytes of UTF-8, empty for n < 1.
  std::string ReadStringUNoLen(int64_t n);
  void WriteStringUNoLen(std::string_view utf8) { WriteBytesRaw(utf8); }
  // Exactly n bytes; refuses n = 0.
  std::string ReadChars(int64_t n);
  void WriteChars(std::string_view bytes);

  void WriteHeader(std::string_view signature, uint16_t version);
  // True when both the signature and the version match; no version is read after a different
  // signature.
  bool ReadHeader(std::string_view signature, uint16_t version);
  // The version after a matching signature, else 0.
  uint16_t ReadHeader(std::string_view signature);
  void WriteMagicVer(uint16_t version);
  // The version after a matching MagicNo, else 0.
  uint16_t ReadMagicVer();

  // CR LF.
  void WriteEnter();
  bool ReadEnter();

  // How many bytes of the whole file equal Character; the position is left at the end.
  int64_t CountAppearance(char character);
  // Writes the bytes at the position (the file is not emptied first).
  void PushData(std::string_view bytes) { WriteBytesRaw(bytes); }

  std::string ReadMagicBytes(int64_t n) { return ReadStringA(n); }

private:
  TQuarnBuffStream(int handle, size_t bufferSize,
                   std::unique_ptr<platform::AtomicFileWriter> output);
  void ReleaseHandle() noexcept;

  int FHandle;
  std::unique_ptr<platform::AtomicFileWriter>
      FOutput; // set for a written file until it is in place
  std::vector<uint8_t> FBuffer;
  int64_t FBufferStart = 0;  // file offset of FBuffer[0]
  size_t FBufferLength = 0;  // valid (read) or pending (write) bytes
  bool FBufferDirty = false; // the buffer holds bytes still to be written
  int64_t FPosition = 0;
  int64_t FSize = 0;
  int FUncaughtAtOpen;
};

} // namespace foundation
