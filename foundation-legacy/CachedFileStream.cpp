/*
 * Provides file streams that keep one window of the file in memory: the reader fills it with
 * pread, and the writer gathers bytes in it and sends them out with pwrite. FCacheStart and
 * FCacheEnd bound the valid bytes, and equal values mean an empty window. Offsets come from
 * FPosition and not from the handle, so a writer and the reader it creates can share one handle.
 * Written bytes go to a temporary file until Commit, which Close calls after the last flush. The
 * line methods use a second buffer, Buff, whose end lies at file offset LastAddress.
 */
#include "foundation-legacy/CachedFileStream.h"

#include "foundation/TypedStream.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace legacy {
namespace {

// Putting the value together byte by byte makes it independent of the machine's byte order: the
// hex bytes 10 27 00 00 give 10000.
uint32_t LoadLe32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

void StoreLe32(uint8_t* bytes, uint32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

// --- TBaseCachedFileStream ---

TBaseCachedFileStream::TBaseCachedFileStream(const std::filesystem::path& fileName, int cacheSize)
    : FCacheSize(cacheSize > 0 ? cacheSize : kDefaultCacheSize), FFileName(fileName) {}

TBaseCachedFileStream::~TBaseCachedFileStream() {
  // A borrowed handle, such as the atomic writer's, is left open here.
  if (FOwnsHandle && FHandle >= 0) ::close(FHandle);
}

// Also allocates the cache, so a derived constructor must call it before anything is read or
// written.
void TBaseCachedFileStream::Attach(int handle, bool ownsHandle) {
  FHandle = handle;
  FOwnsHandle = ownsHandle;
  FCache.resize(static_cast<size_t>(FCacheSize));
}

// The format must hold exactly one %s, which takes the file name. Text beyond 4095 bytes is cut
// off.
void TBaseCachedFileStream::RaiseSystemError(const char* format, int code) const {
  char text[4096];
  std::snprintf(text, sizeof text, format, FFileName.c_str());
  RaiseStreamError(text, code);
}

void TBaseCachedFileStream::RaiseStreamError(std::string message, int code) {
  const auto first = message.find_first_not_of(" \t\r\n");
  const auto last = message.find_last_not_of(" \t\r\n");
  message = first == std::string::npos ? "" : message.substr(first, last - first + 1);
  throw EStreamError(message + "  System error:" + std::to_string(code));
}

void TBaseCachedFileStream::CheckLastError(const std::string& message) const {
  if (FLastError != 0) RaiseStreamError(message, static_cast<int>(FLastError));
}

int64_t TBaseCachedFileStream::SystemFileSize() const {
  struct stat st {};
  if (::fstat(FHandle, &st) != 0) RaiseSystemError("GetFileSizeEx failed for %s.", errno);
  return static_cast<int64_t>(st.st_size);
}

int64_t TBaseCachedFileStream::GetFileSize() { return SystemFileSize(); }

size_t TBaseCachedFileStream::Read(void*, size_t) { throw platform::EAssertionFailed("Failed"); }

size_t TBaseCachedFileStream::Write(const void*, size_t) {
  throw platform::EAssertionFailed("Failed");
}

// Moves FPosition only, without checking it against the file; a position outside shows up at the
// next Read. The window is kept, so seeking within it costs no system call.
int64_t TBaseCachedFileStream::Seek(int64_t offset, TSeekOrigin origin) {
  switch (origin) {
  case soBeginning:
    FPosition = offset;
    break;
  case soCurrent:
    FPosition += offset;
    break;
  case soEnd:
    FPosition = GetFileSize() + offset;
    break;
  default:
    throw platform::EAssertionFailed("Failed");
  }
  return FPosition;
}

void TBaseCachedFileStream::SetSize(int64_t newSize) {
  FPosition = newSize;
  if (::ftruncate(FHandle, newSize) != 0) RaiseSystemError("SetEndOfFile for %s.", errno);
  // The window may hold bytes beyond the new end, so it is dropped.
  FCacheStart = FCacheEnd = 0;
}

// --- TReadCachedStream ---

TReadCachedStream::TReadCachedStream(const std::filesystem::path& fileName, int cacheSize,
                                     int handle)
    : TBaseCachedFileStream(fileName, cacheSize) {
  // A handle passed in is borrowed; without one the stream opens the file and closes it itself.
  if (handle >= 0)
    Attach(handle, false);
  else
    Attach(CreateHandle(), true);
  FViewStart = 0;
  // The length is taken once, so Read does not go into bytes added to the file later unless the
  // view is changed.
  FViewLength = SystemFileSize();
}

int TReadCachedStream::CreateHandle() {
  // A pipe would block the open until a writer comes: it is refused by its kind.
  std::string reason;
  const int fd = platform::OpenRegularFileForReading(FFileName, &reason);
  // A reason means the file was refused for what it is; without one errno tells why the open
  // failed.
  if (fd < 0 && !reason.empty())
    throw EStreamError("Cannot open " + FFileName.string() + ". " + reason);
  if (fd < 0) RaiseSystemError("Cannot open %s.", errno);
  return fd;
}

void TReadCachedStream::SetViewWindow(int64_t viewStart, int64_t viewLength) {
  platform::Assert(viewStart >= 0 && viewLength >= 0 && viewStart + viewLength <= SystemFileSize(),
                   "Failed");
  // From here on positions count from viewStart: with viewStart 100, position 5 is byte 105 of the
  // file. Cached bytes were numbered by the old view, so the window is emptied.
  FViewStart = viewStart;
  FViewLength = viewLength;
  FPosition = 0;
  FCacheStart = FCacheEnd = 0;
}

size_t TReadCachedStream::Read(void* buffer, size_t count) {
  auto* target = static_cast<uint8_t*>(buffer);
  if (FDisableStreamReadCacheRefCount > 0) {
    // Limited to what the view still holds. At or behind its end this is 0, so a request for bytes
    // ends as ERROR_HANDLE_EOF.
    const size_t wanted = static_cast<size_t>(
        std::clamp<int64_t>(FViewLength - FPosition, 0, static_cast<int64_t>(count)));
    ssize_t n;
    do
      n = ::pread(FHandle, target, wanted, FViewStart + FPosition);
    while (n < 0 && errno == EINTR);
    ++FSystemReads;
    if (n < 0) {
      FLastError = static_cast<uint32_t>(errno);
      return 0;
    }
    // Asking for zero bytes is not an end of file.
    FLastError = n == 0 && count > 0 ? ERROR_HANDLE_EOF : 0;
    FPosition += n;
    return static_cast<size_t>(n);
  }
  size_t delivered = 0;
  // Copies out of the window and refills it until count bytes are delivered. A smaller result
  // means the end of the view or a failed read, and FLastError tells which.
  while (delivered < count) {
    if (FPosition < FCacheStart || FPosition >= FCacheEnd) {
      FCacheStart = FPosition;
      // Starts the window at a multiple of the cache size: with a size of 4096, position 5000
      // loads from 4096.
      if (FUseAlignedCache) FCacheStart -= FCacheStart % FCacheSize;
      // The view ends the stream: bytes of the file after it are not the stream's.
      const int64_t wanted =
          std::clamp<int64_t>(FViewLength - FCacheStart, 0, static_cast<int64_t>(FCacheSize));
      ssize_t n = 0;
      // With nothing left in the view, or a position before its start, n stays 0 and the call ends
      // as end of file without touching the disk.
      if (wanted > 0 && FCacheStart >= 0) {
        do
          n = ::pread(FHandle, FCache.data(), static_cast<size_t>(wanted),
                      FViewStart + FCacheStart);
        while (n < 0 && errno == EINTR);
        ++FSystemReads;
      }
      if (n < 0) {
        FLastError = static_cast<uint32_t>(errno);
        // Leaves the window empty, so the next Read tries the disk again.
        FCacheEnd = FCacheStart;
        return delivered;
      }
      FLastError = 0;
      FCacheEnd = FCacheStart + n;
      if (n == 0) {
        FLastError = ERROR_HANDLE_EOF;
        return delivered;
      }
      // An aligned window may end before the position (a view that ends inside the window).
      if (FPosition >= FCacheEnd) {
        FLastError = ERROR_HANDLE_EOF;
        return delivered;
      }
    }
    // At least 1 here, because the position lies inside the window, so the loop moves forward.
    const size_t moved = std::min(static_cast<size_t>(FCacheEnd - FPosition), count - delivered);
    std::memcpy(target + delivered, FCache.data() + (FPosition - FCacheStart), moved);
    FPosition += static_cast<int64_t>(moved);
    delivered += moved;
  }
  return delivered;
}

// Missing bytes become zeros instead of an error: if only the bytes 01 02 are left, ReadCardinal
// gives 513. A caller that must notice the end has to look at FLastError.
void TReadCachedStream::ReadLenient(void* buffer, size_t count) {
  const size_t moved = Read(buffer, count);
  if (moved < count) std::memset(static_cast<uint8_t*>(buffer) + moved, 0, count - moved);
}

int32_t TReadCachedStream::ReadInteger() { return static_cast<int32_t>(ReadCardinal()); }

uint32_t TReadCachedStream::ReadCardinal() {
  uint8_t bytes[4];
  ReadLenient(bytes, sizeof bytes);
  return LoadLe32(bytes);
}

uint8_t TReadCachedStream::ReadByte() {
  uint8_t value = 0;
  ReadLenient(&value, 1);
  return value;
}

// High byte first, unlike ReadCardinal: the bytes 01 02 give 258.
uint16_t TReadCachedStream::ReadWordSwap() {
  uint8_t bytes[2];
  ReadLenient(bytes, sizeof bytes);
  return static_cast<uint16_t>(bytes[0] << 8 | bytes[1]);
}

std::string TReadCachedStream::ReadStringA(int64_t length) {
  if (length <= 0) return {};
  // Never more than the stream still holds, whatever the length says.
  const int64_t available = std::max<int64_t>(0, GetFileSize() - FPosition);
  std::string text(static_cast<size_t>(std::min(length, available)), '\0');
  if (text.empty()) {
    // Read is not called on this path, so the end is noted here.
    FLastError = ERROR_HANDLE_EOF;
    return text;
  }
  text.resize(Read(text.data(), text.size()));
  return text;
}

std::string TReadCachedStream::ReadStringA() {
  const int32_t length = ReadInteger();
  // Compares with the whole stream, not with what is left, so a length between the two gives a
  // shorter text. A negative length passes and gives an empty one.
  platform::Assert(length <= GetFileSize(), "ReadStringA - String size (" + std::to_string(length) +
                                                ") is larger than the stream!");
  return ReadStringA(length);
}

std::vector<uint8_t> TReadCachedStream::ReadBytes() {
  const uint32_t count = ReadCardinal();
  platform::Assert(count <= GetFileSize(), "ReadBytes - Byte count (" + std::to_string(count) +
                                               ") is larger than the stream!");
  const std::string bytes = ReadStringA(count);
  return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

// True when all count bytes were there; a negative count is treated as 0 and succeeds. On a short
// read text keeps what was found.
bool TReadCachedStream::ReadChars(std::string& text, int64_t count) {
  text = ReadStringA(count);
  return static_cast<int64_t>(text.size()) == std::max<int64_t>(count, 0);
}

// The bytes are consumed whether or not they match, so a caller that wants to try another format
// must seek back.
bool TReadCachedStream::ReadMagicNo(std::string_view magicNo) {
  return ReadStringA(static_cast<int64_t>(magicNo.size())) == magicNo;
}

bool TReadCachedStream::ReadBoolean() {
  uint8_t value;
  ReadBuffer(&value, 1);
  return value != 0;
}

std::string TReadCachedStream::ReadStringU() {
  uint8_t bytes[4];
  ReadBuffer(bytes, sizeof bytes);
  // Unlike ReadStringA, a count larger than the rest of the stream is an error here and not a
  // shorter text.
  const uint32_t count = LoadLe32(bytes);
  // Refused before anything is allocated for it.
  if (count > static_cast<uint64_t>(std::max<int64_t>(0, GetFileSize() - FPosition)))
    throw EReadError();
  std::string text(count, '\0');
  ReadBuffer(text.data(), text.size());
  return text;
}

std::vector<std::string> TReadCachedStream::ReadStrings() {
  return foundation::SplitLines(ReadStringU());
}

void TReadCachedStream::ReadPadding(int64_t bytes) {
  if (bytes <= 0) return;
  // Checked for the whole amount first, so a refused skip leaves the position where it was.
  if (bytes > GetFileSize() - FPosition) throw EReadError();
  uint8_t skip[4096];
  while (bytes > 0) {
    const size_t step = static_cast<size_t>(std::min<int64_t>(bytes, sizeof skip));
    ReadBuffer(skip, step);
    bytes -= static_cast<int64_t>(step);
  }
}

// --- Lines ---

void TReadCachedStream::FirstLine() { GoToOffset(0); }

// Restarts the line methods at Offset, limited to the stream. FEof becomes false even at the very
// end, where ReadLine then runs into its assertion.
void TReadCachedStream::GoToOffset(int64_t Offset) {
  Buff.clear();
  BuffPos = 0;
  LastAddress = std::clamp<int64_t>(Offset, 0, GetFileSize());
  LineOffset = LastAddress;
  FPosition = LastAddress;
  FEof = false;
}

void TReadCachedStream::FillBuffer() {
  const int64_t unread = static_cast<int64_t>(Buff.size() - BuffPos);
  // Refills when fewer than MaxLineLength unread bytes remain, so a line up to that length is
  // whole in Buff. A longer one may come back in pieces, split where the buffer ends.
  if (unread >= MaxLineLength || LastAddress >= GetFileSize()) return;
  Buff.erase(0, BuffPos);
  BuffPos = 0;
  const size_t old = Buff.size();
  const auto wanted = static_cast<size_t>(
      std::min<int64_t>(std::max<int64_t>(MaxLineLength, 1), GetFileSize() - LastAddress));
  Buff.resize(old + wanted);
  // Buffering continues from LastAddress, so other reads in between do not disturb the lines. In
  // turn, FPosition ends up behind the buffered bytes and not behind the last line returned.
  FPosition = LastAddress;
  const size_t moved = Read(Buff.data() + old, wanted);
  Buff.resize(old + moved);
  LastAddress += static_cast<int64_t>(moved);
  if (moved == 0) LastAddress = GetFileSize(); // the file shrank under us: nothing more to read
}

void TReadCachedStream::ScanLine(std::string* Line) {
  // The line starts at the first unread byte: with LastAddress 1000 and 300 bytes unread that is
  // offset 700.
  LineOffset = LastAddress - static_cast<int64_t>(Buff.size() - BuffPos);
  // Without a line break the search gives npos, and the minimum ends the line at the end of the
  // buffer.
  const size_t end = std::min(Buff.find_first_of("\r\n", BuffPos), Buff.size());
  if (Line) Line->assign(Buff, BuffPos, end - BuffPos);
  BuffPos = end;
  // The line break may run on into bytes not yet buffered.
  for (;;) {
    while (BuffPos < Buff.size() && (Buff[BuffPos] == '\r' || Buff[BuffPos] == '\n'))
      ++BuffPos;
    if (BuffPos < Buff.size() || LastAddress >= GetFileSize()) break;
    FillBuffer();
  }
  // Trailing line breaks were consumed above, so this is already true once the last line is taken.
  FEof = BuffPos >= Buff.size() && LastAddress >= GetFileSize();
}

std::string TReadCachedStream::ReadLine() {
  FillBuffer();
  platform::Assert(BuffPos < Buff.size(), "Trying to read beyond EOF!");
  std::string line;
  ScanLine(&line);
  return line;
}

// Joins lines without any break between them until one begins with StopChar, which stays unread.
// The first line is taken whatever it begins with: with '>' as StopChar, the lines >a, AC, GT and
// >b give >aACGT.
std::string TReadCachedStream::ReadLines(char StopChar) {
  std::string text = ReadLine();
  while (!FEof) {
    FillBuffer();
    if (BuffPos >= Buff.size() || Buff[BuffPos] == StopChar) break;
    std::string line;
    ScanLine(&line);
    text += line;
  }
  return text;
}

// Counts what ReadLine would return from the start, and leaves the line methods at the end.
int64_t TReadCachedStream::CountLines() {
  FirstLine();
  int64_t count = 0;
  for (;;) {
    FillBuffer();
    if (BuffPos >= Buff.size()) break;
    ScanLine(nullptr);
    ++count;
  }
  return count;
}

int64_t TReadCachedStream::CountAppearance(uint8_t Value) {
  // Besides going to the start, this clears the line buffer, so a ReadLine after the count begins
  // with the first line, although FPosition is then at the end.
  FirstLine();
  std::vector<uint8_t> block(1048576);
  int64_t count = 0;
  for (;;) {
    const size_t moved = Read(block.data(), block.size());
    if (moved == 0) break;
    count += std::count(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(moved), Value);
  }
  return count;
}

// --- TWriteCachedStream ---

TWriteCachedStream::TWriteCachedStream(const std::filesystem::path& fileName, int cacheSize,
                                       int readStreamCacheSize, bool readStreamUseAlignedCache)
    : TBaseCachedFileStream(fileName, cacheSize), FReadStreamCacheSize(readStreamCacheSize),
      FReadStreamUseAlignedCache(readStreamUseAlignedCache),
      FUncaughtAtOpen(std::uncaught_exceptions()) {
  Attach(CreateHandle(), false); // the atomic writer owns the temporary file's handle
}

TWriteCachedStream::~TWriteCachedStream() {
  if (!FOutput) return;
  // More exceptions in flight than at opening mean that this stream is being unwound with its
  // content incomplete. Comparing with the count at opening, not with zero, still lets a stream
  // commit that was opened and finished during another unwinding.
  if (std::uncaught_exceptions() > FUncaughtAtOpen) return; // the old file stays
  try {
    Close();
  } catch (const std::exception&) {
    // A destructor cannot report; callers that care call Close() themselves.
  }
}

int TWriteCachedStream::CreateHandle() {
  auto output = std::make_unique<platform::AtomicFileWriter>();
  if (!output->Open(FFileName)) RaiseSystemError("Cannot create %s.", output->ErrorCode());
  // Stored only after a successful open, so a set FOutput means there is something to commit.
  FOutput = std::move(output);
  FFileSize = 0;
  return FOutput->Handle();
}

void TWriteCachedStream::FlushCache() {
  const int64_t pending = FCacheEnd - FCacheStart;
  if (pending > 0) {
    ssize_t n;
    do
      n = ::pwrite(FHandle, FCache.data(), static_cast<size_t>(pending), FCacheStart);
    while (n < 0 && errno == EINTR);
    ++FSystemWrites;
    // A short write is treated as a full disk, since it leaves no errno of its own.
    if (n != pending) {
      FLastError = static_cast<uint32_t>(n < 0 ? errno : ENOSPC);
      RaiseSystemError("FileWrite failed for %s.", static_cast<int>(FLastError));
    }
    FLastError = 0;
    // The reader's window may hold older bytes of the range just written.
    if (FReadStream) FReadStream->ResetCache();
  }
  // Done even when nothing was pending: Write relies on an empty window that starts at FPosition.
  FCacheStart = FCacheEnd = FPosition;
}

void TWriteCachedStream::Flush() { FlushCache(); }

void TWriteCachedStream::Commit() {
  if (!FOutput) return;
  // Taken out of the member first, so after a failed commit a further Close or the destructor does
  // not try again. Buffered bytes are not flushed here; Close does that beforehand.
  auto output = std::move(FOutput);
  if (!output->Commit()) RaiseSystemError("FileWrite failed for %s.", output->ErrorCode());
  FHandle = -1;
}

void TWriteCachedStream::Discard() noexcept {
  FOutput.reset(); // the atomic writer removes its temporary file
  // With no handle a later Write or Read fails its assertion, while Close simply returns.
  FHandle = -1;
}

void TWriteCachedStream::Close() {
  if (!FOutput) return;
  try {
    FlushCache();
  } catch (...) {
    FOutput.reset(); // discards the temporary file; the old file stays
    FHandle = -1;
    throw;
  }
  Commit();
}

size_t TWriteCachedStream::Write(const void* buffer, size_t count) {
  platform::Assert(FHandle >= 0, "Failed");
  const auto* source = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    // The window must stay one unbroken run. If it covers 100 to 150 and has room, position 120
    // overwrites and 150 appends, but 151 would leave a gap, so the window is flushed and
    // restarted there.
    if (FPosition < FCacheStart || FPosition > FCacheEnd || FPosition - FCacheStart == FCacheSize) {
      FlushCache();
      platform::Assert(FCacheStart == FPosition && FCacheEnd == FPosition, "Failed");
    }
    const size_t offset = static_cast<size_t>(FPosition - FCacheStart);
    const size_t moved = std::min(static_cast<size_t>(FCacheSize) - offset, count - done);
    std::memcpy(FCache.data() + offset, source + done, moved);
    FPosition += static_cast<int64_t>(moved);
    // Overwriting in the middle must not cut off the bytes behind it: ten bytes written at 120
    // leave an end of 150 as it is.
    FCacheEnd = std::max(FCacheEnd, FPosition);
    done += moved;
  }
  // Counts bytes still in the cache, so the size is right before a flush.
  FFileSize = std::max(FFileSize, FPosition);
  return count;
}

// Created on the first use and kept. Because it gets the handle, it reads the temporary file's
// bytes; the name is not opened again and serves for messages.
TReadCachedStream& TWriteCachedStream::Reader() {
  if (!FReadStream) {
    FReadStream = std::make_unique<TReadCachedStream>(FFileName, FReadStreamCacheSize, FHandle);
    FReadStream->SetUseAlignedCache(FReadStreamUseAlignedCache);
  }
  return *FReadStream;
}

size_t TWriteCachedStream::Read(void* buffer, size_t count) {
  platform::Assert(FHandle >= 0, "Failed");
  // The reader sees only what is in the file, so pending bytes have to go out first.
  FlushCache();
  TReadCachedStream& reader = Reader();
  platform::Assert(reader.FViewStart == 0, "Failed");
  // The reader took its length when it was created, and the file may have grown since.
  if (reader.FViewLength != FFileSize) reader.FViewLength = FFileSize;
  reader.FPosition = FPosition;
  const size_t moved = reader.Read(buffer, count);
  FLastError = reader.FLastError;
  FPosition += static_cast<int64_t>(moved);
  return moved;
}

void TWriteCachedStream::SetSize(int64_t newSize) {
  // Pending bytes flushed after the cut could lengthen the file again.
  FlushCache();
  TBaseCachedFileStream::SetSize(newSize);
  FFileSize = newSize;
  if (FReadStream) FReadStream->ResetCache();
}

// Acts on the reader alone; writes are still gathered in the window.
void TWriteCachedStream::DisableCache() { Reader().DisableCache(); }
void TWriteCachedStream::EnableCache() { Reader().EnableCache(); }

void TWriteCachedStream::WriteInteger(int32_t value) {
  WriteCardinal(static_cast<uint32_t>(value));
}

void TWriteCachedStream::WriteCardinal(uint32_t value) {
  uint8_t bytes[4];
  StoreLe32(bytes, value);
  Write(bytes, sizeof bytes);
}

void TWriteCachedStream::WriteBye(uint8_t value) { Write(&value, 1); }

void TWriteCachedStream::WriteBoolean(bool value) { WriteBye(value ? 0x01 : 0x00); }

void TWriteCachedStream::WriteMagicNo(std::string_view magicNo) {
  if (magicNo.empty()) throw std::out_of_range("Range check error");
  Write(magicNo.data(), magicNo.size());
}

// Writes the form ReadStringA() expects, a 32-bit length and then the bytes: abc becomes 03 00 00
// 00 61 62 63.
void TWriteCachedStream::WriteStringA(std::string_view bytes) {
  platform::Assert(bytes.size() <= INT32_MAX, "String too long for a 32-bit length");
  WriteInteger(static_cast<int32_t>(bytes.size()));
  if (!bytes.empty()) Write(bytes.data(), bytes.size());
}

// The count is in bytes and not in characters, so a letter that takes two bytes in UTF-8 counts as
// 2.
void TWriteCachedStream::WriteStringU(std::string_view utf8) {
  platform::Assert(utf8.size() <= UINT32_MAX, "String too long for a 32-bit count");
  uint8_t bytes[4];
  StoreLe32(bytes, static_cast<uint32_t>(utf8.size()));
  WriteBuffer(bytes, sizeof bytes);
  WriteBuffer(utf8.data(), utf8.size());
}

void TWriteCachedStream::WriteStrings(const std::vector<std::string>& lines) {
  WriteStringU(foundation::JoinLinesCrLf(lines));
}

bool TWriteCachedStream::WriteChars(std::string_view bytes) {
  return bytes.empty() || Write(bytes.data(), bytes.size()) == bytes.size();
}

void TWriteCachedStream::WriteBytes(const std::vector<uint8_t>& bytes) {
  WriteCardinal(static_cast<uint32_t>(bytes.size()));
  WriteChars(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// Writes zeros in blocks of at most 4096: 10000 bytes go out as 4096, 4096 and 1808. Zero or a
// negative number writes nothing.
void TWriteCachedStream::WritePadding(int64_t bytes) {
  static constexpr uint8_t kZeros[4096] = {};
  while (bytes > 0) {
    const size_t step = static_cast<size_t>(std::min<int64_t>(bytes, sizeof kZeros));
    WriteBuffer(kZeros, step);
    bytes -= static_cast<int64_t>(step);
  }
}

} // namespace legacy
