#pragma once
// Buffered file streams of the older library's binary files: a reader and a writer that keep one
// cache window of the file in memory, so that the many small typed reads and writes of the file
// formats cost a memory copy instead of a system call.
//
// Byte layout: little-endian integers, Booleans as one byte (0x01 written, any non-zero read as
// true), strings with a 32-bit length (8-bit strings are raw bytes; Unicode strings are UTF-8 with
// their byte count), magic strings and padding without a length, big-endian 16-bit reads.
//
// A lenient read moves what the file still holds and raises nothing (the missing bytes read as
// zero, LastError() is 38); a strict read raises EReadError. A writer creates its file anew; the
// bytes go to a temporary file beside it that replaces the file on Close() (or in the destructor
// unless an exception is unwinding), so an interrupted write never leaves a half file behind.
#include "foundation-legacy/Stream.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AtomicFileWriter;
}

namespace legacy {

// Error codes kept in LastError(): 0 after a successful read or write, the system's error number
// (2 for a missing file) after a failed one, and this one after a read that found no more bytes.
inline constexpr uint32_t ERROR_HANDLE_EOF = 38;
inline constexpr int kDefaultCacheSize = 32768;

class TBaseCachedFileStream : public TStream {
public:
  ~TBaseCachedFileStream() override;
  TBaseCachedFileStream(const TBaseCachedFileStream&) = delete;
  TBaseCachedFileStream& operator=(const TBaseCachedFileStream&) = delete;

  size_t Read(void* buffer, size_t count) override;        // raises the assertion "Failed"
  size_t Write(const void* buffer, size_t count) override; // raises the assertion "Failed"
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;
  // The size of the stream (the reader: its view; the writer: what it has written).
  virtual int64_t GetFileSize();

  const std::filesystem::path& FileName() const { return FFileName; }
  int CacheSize() const { return FCacheSize; }
  uint32_t LastError() const { return FLastError; }
  // Raises EStreamError with message + the last error when LastError() is not 0.
  void CheckLastError(const std::string& message) const;
  // System calls that moved bytes to or from the file (for tests of the cache).
  int64_t SystemReads() const { return FSystemReads; }
  int64_t SystemWrites() const { return FSystemWrites; }

protected:
  // cacheSize <= 0 gives kDefaultCacheSize.
  TBaseCachedFileStream(const std::filesystem::path& fileName, int cacheSize);
  // Opens the file and returns its handle (raises EStreamError).
  virtual int CreateHandle() = 0;
  // Takes the handle that the derived constructor opened or was given, and allocates the cache.
  void Attach(int handle, bool ownsHandle);
  // Raises EStreamError: the format with the file name, two blanks, "System error:" and code.
  [[noreturn]] void RaiseSystemError(const char* format, int code) const;
  [[noreturn]] static void RaiseStreamError(std::string message, int code);
  // The size the system reports for the open file.
  int64_t SystemFileSize() const;

  int FHandle = -1;
  bool FOwnsHandle = false;
  std::vector<uint8_t> FCache;
  int FCacheSize = kDefaultCacheSize;
  int64_t FPosition = 0;
  int64_t FCacheStart = 0;
  int64_t FCacheEnd = 0;
  std::filesystem::path FFileName;
  uint32_t FLastError = 0;
  int64_t FSystemReads = 0;
  int64_t FSystemWrites = 0;
};

class TReadCachedStream : public TBaseCachedFileStream {
public:
  // Opens an existing file for reading, shared with other readers (raises EStreamError
  // "Cannot open <file>.  System error:<code>"), or reads through a caller's handle (>= 0), which
  // it then does not close. The view is the whole file.
  explicit TReadCachedStream(const std::filesystem::path& fileName, int cacheSize = 0,
                             int handle = -1);

  size_t Read(void* buffer, size_t count) override;
  int64_t GetFileSize() override { return FViewLength; }

  // Shows only bytes viewStart .. viewStart + viewLength - 1 of the file as the stream; the
  // position and the cache go back to 0. Raises the assertion "Failed" for a window outside the
  // file.
  void SetViewWindow(int64_t viewStart, int64_t viewLength);
  int64_t ViewStart() const { return FViewStart; }
  int64_t ViewLength() const { return FViewLength; }
  // Each cache window starts at a multiple of the cache size.
  bool UseAlignedCache() const { return FUseAlignedCache; }
  void SetUseAlignedCache(bool value) { FUseAlignedCache = value; }
  // While disabled (counted), reads go straight to the file.
  void DisableCache() { ++FDisableStreamReadCacheRefCount; }
  void EnableCache() { --FDisableStreamReadCacheRefCount; }
  // Forgets the cached bytes and the line buffer (the file changed under them).
  void ResetCache() {
    FCacheStart = FCacheEnd = 0;
    Buff.clear();
    BuffPos = 0;
  }

  // Lenient reads.
  int32_t ReadInteger();
  uint32_t ReadCardinal();
  uint8_t ReadByte();
  // A 16-bit value stored big-endian.
  uint16_t ReadWordSwap();
  // Up to length bytes (fewer at the end of the file); empty for length <= 0.
  std::string ReadStringA(int64_t length);
  // A 32-bit length (which must not exceed the stream's size: assertion), then that many bytes.
  std::string ReadStringA();
  // Count bytes into text; true when all were there (true for 0).
  bool ReadChars(std::string& text, int64_t count);
  // True when the next bytes equal magicNo (fewer bytes never match).
  bool ReadMagicNo(std::string_view magicNo);
  // A 32-bit unsigned count, then that many bytes (a count beyond the stream is the assertion
  // of ReadStringA).
  std::vector<uint8_t> ReadBytes();

  // Strict reads.
  bool ReadBoolean();
  // A 32-bit byte count, then that many bytes of UTF-8.
  std::string ReadStringU();
  // The text of ReadStringU split into lines.
  std::vector<std::string> ReadStrings();
  void ReadPadding(int64_t bytes);

  // --- Lines of a text file, read through a buffer of at least MaxLineLength bytes ---
  // Lines end at CR, LF or any run of them, so empty lines are never returned; a line longer
  // than MaxLineLength comes in pieces.

  // Bytes copied from the file; the unread ones start at BuffPos (0-based).
  std::string Buff;
  size_t BuffPos = 0;
  // File offset of the line last read.
  int64_t LineOffset = 0;
  // File offset up to which the file has been copied into Buff.
  int64_t LastAddress = 0;
  int64_t MaxLineLength = 2097152;

  // True once no unread byte is left.
  bool Eof() const { return FEof; }
  // Back to the start of the file.
  void FirstLine();
  // Reading goes on at Offset.
  void GoToOffset(int64_t Offset);
  // The next line (8-bit text) without its line break. Raises the assertion "Trying to read
  // beyond EOF!" when nothing is left.
  std::string ReadLine();
  // One line, then the following ones joined to it (without line breaks) up to a line that
  // begins with StopChar or the end of the file.
  std::string ReadLines(char StopChar);
  // Rewinds and counts the lines of the whole file.
  int64_t CountLines();
  // Rewinds and counts the bytes of the whole file equal to Value.
  int64_t CountAppearance(uint8_t Value);

protected:
  int CreateHandle() override;
  // Tops the line buffer up when fewer than MaxLineLength unread bytes are left.
  void FillBuffer();
  // Scans the next line from BuffPos; copies it into Line when given.
  void ScanLine(std::string* Line);
  bool FEof = false;
  // Lenient: the bytes present, the rest zero.
  void ReadLenient(void* buffer, size_t count);
  friend class TWriteCachedStream;

  bool FUseAlignedCache = false;
  int64_t FViewStart = 0;
  int64_t FViewLength = 0;
  int FDisableStreamReadCacheRefCount = 0;
};

class TWriteCachedStream : public TBaseCachedFileStream {
public:
  // Creates the file anew (raises EStreamError "Cannot create <file>.  System error:<code>").
  // The reader settings serve reads from the written file.
  explicit TWriteCachedStream(const std::filesystem::path& fileName, int cacheSize = 0,
                              int readStreamCacheSize = 0, bool readStreamUseAlignedCache = false);
  ~TWriteCachedStream() override;

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  void SetSize(int64_t newSize) override;
  int64_t GetFileSize() override { return FFileSize; }

  // Writes the cache out (raises EStreamError "FileWrite failed for <file>.").
  void Flush();
  // Flushes and puts the file in place of an older one of its name (raises EStreamError). The
  // destructor does the same unless an exception is unwinding; then the old file stays.
  void Close();
  // Drops what was written: the temporary file goes, an older file of the name stays as it was.
  void Discard() noexcept;

  void DisableCache();
  void EnableCache();

  void WriteInteger(int32_t value);
  void WriteCardinal(uint32_t value);
  void WriteBye(uint8_t value);
  // 0x01 for true, 0x00 for false.
  void WriteBoolean(bool value);
  // The bytes, no length; an empty magic raises std::out_of_range.
  void WriteMagicNo(std::string_view magicNo);
  // 32-bit length, then the bytes.
  void WriteStringA(std::string_view bytes);
  // 32-bit byte count of the UTF-8 text, then the bytes.
  void WriteStringU(std::string_view utf8);
  // WriteStringU of the lines, each followed by CR LF.
  void WriteStrings(const std::vector<std::string>& lines);
  // The bytes without a length; true when all were written (true for none).
  bool WriteChars(std::string_view bytes);
  // A 32-bit unsigned count, then the bytes.
  void WriteBytes(const std::vector<uint8_t>& bytes);
  void WritePadding(int64_t bytes);

protected:
  int CreateHandle() override;
  void FlushCache();
  TReadCachedStream& Reader();

  int64_t FFileSize = 0;
  std::unique_ptr<TReadCachedStream> FReadStream;
  int FReadStreamCacheSize = 0;
  bool FReadStreamUseAlignedCache = false;

private:
  void Commit();

  std::unique_ptr<platform::AtomicFileWriter> FOutput; // set while the file is not in place
  int FUncaughtAtOpen = 0;
};

} // namespace legacy
