/*
 * Moves data between a file and one memory block with positioned reads and writes, so FPosition,
 * not the descriptor's own offset, decides where bytes go. The block holds either read-ahead or
 * pending output, and FBufferDirty tells which. Read() and WriteBuffer() manage the block and
 * flush pending bytes before it changes its role or place. A written file must pass through
 * Close(), which flushes first and then commits; a stream destroyed by an exception discards its
 * output instead.
 */
#include "foundation/ccStreamBuff.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {
namespace {

void WriteAllAt(int handle, const uint8_t* bytes, size_t count, int64_t offset) {
  // pwrite may take fewer bytes than asked, so the loop moves on by what was written: with 10
  // bytes at offset 100 and 4 written, 6 remain at 104. A result of 0 counts as an error,
  // otherwise the loop could spin forever.
  while (count > 0) {
    const ssize_t n = ::pwrite(handle, bytes, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError();
    bytes += n;
    count -= static_cast<size_t>(n);
    offset += n;
  }
}

// Up to Count bytes at Offset; fewer only at the end of the file.
size_t ReadAt(int handle, uint8_t* bytes, size_t count, int64_t offset) {
  size_t done = 0;
  while (done < count) {
    const ssize_t n = ::pread(handle, bytes + done, count - done, offset + done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw EReadError();
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

} // namespace

TQuarnBuffStream::TQuarnBuffStream(int handle, size_t bufferSize,
                                   std::unique_ptr<platform::AtomicFileWriter> output)
    : FHandle(handle), FOutput(std::move(output)), FBuffer(bufferSize),
      FUncaughtAtOpen(std::uncaught_exceptions()) {
  struct stat st {};
  // Taken once at opening; after that only WriteBuffer() changes FSize, and only upwards.
  if (::fstat(FHandle, &st) == 0) FSize = st.st_size;
}

std::unique_ptr<TQuarnBuffStream>
TQuarnBuffStream::CreateRead(const std::filesystem::path& fileName) {
  const int handle = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (handle < 0) throw EFOpenError(fileName, errno);
  struct stat st {};
  // Opening a directory with O_RDONLY succeeds on Linux, so the type has to be tested separately.
  if (::fstat(handle, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(handle);
    throw EFOpenError(fileName, EISDIR);
  }
  return std::unique_ptr<TQuarnBuffStream>(new TQuarnBuffStream(handle, kReadBufferSize, nullptr));
}

std::unique_ptr<TQuarnBuffStream>
TQuarnBuffStream::CreateWrite(const std::filesystem::path& fileName) {
  std::error_code ec;
  if (std::filesystem::is_directory(fileName, ec)) throw EFCreateError(fileName, EISDIR);
  auto output = std::make_unique<platform::AtomicFileWriter>();
  if (!output->Open(fileName)) throw EFCreateError(fileName, output->ErrorCode());
  // Fetched before the move below: the order in which arguments are evaluated is not fixed, so
  // asking output for its handle inside the call could meet an already emptied pointer.
  const int handle = output->Handle();
  return std::unique_ptr<TQuarnBuffStream>(
      new TQuarnBuffStream(handle, kWriteBufferSize, std::move(output)));
}

TQuarnBuffStream::~TQuarnBuffStream() {
  // A stream left by an exception keeps the old file; a normal end puts the new one in place.
  if (FOutput && std::uncaught_exceptions() > FUncaughtAtOpen) {
    FOutput->Discard();
  } else {
    try {
      Close();
    } catch (const std::exception&) {
    }
  }
  // Does nothing after a successful Close(), which leaves no output and a handle of -1. After a
  // failed flush it discards the unfinished file.
  ReleaseHandle();
}

void TQuarnBuffStream::ReleaseHandle() noexcept {
  if (FOutput) {
    FOutput->Discard(); // owns the handle
    FOutput.reset();
  } else if (FHandle >= 0) {
    ::close(FHandle);
  }
  FHandle = -1;
}

void TQuarnBuffStream::Close() {
  // Makes a second Close() harmless, including the one from the destructor.
  if (FHandle < 0) return;
  // If this throws, the buffer stays dirty and FOutput stays set, so a later Close() starts again
  // with the same bytes.
  Flush();
  if (FOutput) {
    const bool committed = FOutput->Commit(); // closes the handle either way
    // Cleared before the throw below, so that a failed commit leaves nothing for the destructor to
    // close or commit again.
    FOutput.reset();
    FHandle = -1;
    if (!committed) throw EWriteError();
  } else {
    ::close(FHandle);
  }
  FHandle = -1;
}

void TQuarnBuffStream::SetPosition(int64_t position) {
  if (position < 0) throw EStreamError("Invalid stream position");
  // The buffer is left alone here; the next Read() or WriteBuffer() compares the new position with
  // the buffered range.
  FPosition = position;
}

void TQuarnBuffStream::Flush() {
  if (!FBufferDirty) return;
  if (FHandle < 0) throw EWriteError();
  WriteAllAt(FHandle, FBuffer.data(), FBufferLength, FBufferStart);
  // Reached only when all bytes were written. The zero length also keeps Read() from taking the
  // old contents for read-ahead.
  FBufferDirty = false;
  FBufferLength = 0;
}

size_t TQuarnBuffStream::Read(void* buffer, size_t count) {
  if (FHandle < 0) throw EReadError();
  // Pending bytes must be in the file before it is read, or the read would miss them.
  Flush();
  auto* out = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < count) {
    const int64_t bufferEnd = FBufferStart + static_cast<int64_t>(FBufferLength);
    // Serves what the buffer covers, then loops for the rest: with 50 bytes buffered from offset
    // 1000, a read of 30 at 1040 copies 10 and continues at 1050.
    if (FPosition >= FBufferStart && FPosition < bufferEnd) {
      const size_t n = std::min<size_t>(count - done, static_cast<size_t>(bufferEnd - FPosition));
      std::memcpy(out + done, FBuffer.data() + (FPosition - FBufferStart), n);
      done += n;
      FPosition += static_cast<int64_t>(n);
      continue;
    }
    if (count - done >= FBuffer.size()) { // large reads bypass the buffer
      const size_t n = ReadAt(FHandle, out + done, count - done, FPosition);
      done += n;
      FPosition += static_cast<int64_t>(n);
      // ReadAt() comes back short only at the end of the file, so there is nothing left to loop
      // for.
      break;
    }
    FBufferStart = FPosition;
    FBufferLength = ReadAt(FHandle, FBuffer.data(), FBuffer.size(), FPosition);
    if (FBufferLength == 0) break;
  }
  return done;
}

void TQuarnBuffStream::ReadBuffer(void* buffer, size_t count) {
  // Tested first so that an oversized count fails before the position moves.
  if (count > static_cast<uint64_t>(Remaining())) throw EReadError();
  if (Read(buffer, count) != count) throw EReadError();
}

void TQuarnBuffStream::WriteBuffer(const void* buffer, size_t count) {
  if (FHandle < 0 || !FOutput) throw EWriteError(); // closed, or opened for reading
  if (count == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  // Read-ahead can't be extended by a write, hence the test for a dirty buffer as well as for an
  // adjoining position.
  const bool continues =
      FBufferDirty && FPosition == FBufferStart + static_cast<int64_t>(FBufferLength);
  // With 32000 bytes pending in a 32768-byte buffer, a write of 1000 would need 33000, so the old
  // bytes go out first and the buffer restarts at FPosition.
  if (!continues || FBufferLength + count > FBuffer.size()) {
    Flush();
    FBufferLength = 0; // drops read-ahead bytes that this write makes stale
    FBufferStart = FPosition;
  }
  // A write this large has already forced the flush above, so no pending bytes are overtaken by
  // writing directly.
  if (count >= FBuffer.size()) {
    WriteAllAt(FHandle, bytes, count, FPosition);
  } else {
    std::memcpy(FBuffer.data() + FBufferLength, bytes, count);
    FBufferLength += count;
    FBufferDirty = true;
  }
  FPosition += static_cast<int64_t>(count);
  // Overwriting earlier bytes must not shrink the size.
  FSize = std::max(FSize, FPosition);
}

void TQuarnBuffStream::WriteBytes(const std::vector<uint8_t>& bytes) {
  platform::Assert(bytes.size() <= UINT32_MAX, "Byte array too long for a 32-bit count");
  WriteCardinal(static_cast<uint32_t>(bytes.size()));
  if (!bytes.empty()) WriteBuffer(bytes.data(), bytes.size());
}

std::vector<uint8_t> TQuarnBuffStream::ReadBytes() {
  const uint32_t count = ReadCardinal();
  RequireRemaining(count);
  std::vector<uint8_t> bytes(count);
  if (count > 0) ReadBuffer(bytes.data(), count);
  return bytes;
}

std::string TQuarnBuffStream::ReadStringA() {
  const uint32_t count = ReadCardinal();
  platform::Assert(count <= Remaining(), "TReadCachedStream: String lenght > string size!");
  return ReadStringA(static_cast<int64_t>(count));
}

std::string TQuarnBuffStream::ReadStringA(int64_t n) {
  if (n <= 0) return {};
  // The allocation is capped by what is left: asking for 100 bytes with 30 remaining sets aside
  // 30.
  std::string bytes(static_cast<size_t>(std::min(n, Remaining())), '\0');
  bytes.resize(Read(bytes.data(), bytes.size()));
  return bytes;
}

std::string TQuarnBuffStream::ReadStringAR(int64_t n) {
  platform::Assert(n >= 0, "TQuarnBuffStream-String size is: " + std::to_string(n));
  if (n > Remaining()) throw EStreamError("TQuarnBuffStream-Invalid string size!");
  return ReadExact(n);
}

void TQuarnBuffStream::WriteStringANoLen(std::string_view bytes) {
  platform::Assert(!bytes.empty(), "WriteStringA - The string is empty");
  WriteBytesRaw(bytes);
}

std::string TQuarnBuffStream::ReadStringUNoLen(int64_t n) {
  if (n < 1) return {};
  return ReadExact(n);
}

std::string TQuarnBuffStream::ReadChars(int64_t n) {
  if (n == 0) throw EStreamError("Count is zero!");
  return ReadExact(n);
}

void TQuarnBuffStream::WriteChars(std::string_view bytes) {
  platform::Assert(!bytes.empty());
  WriteBytesRaw(bytes);
}

void TQuarnBuffStream::WriteHeader(std::string_view signature, uint16_t version) {
  platform::Assert(!signature.empty(), "Signature is empty!");
  platform::Assert(version > 0, "Version must be higher than 0!");
  WriteStringA(signature);
  WriteWord(version);
}

bool TQuarnBuffStream::ReadHeader(std::string_view signature, uint16_t version) {
  platform::Assert(!signature.empty(), "Signature is empty!");
  platform::Assert(version > 0, "Version must be > 0");
  // After a mismatch the position is already past the string, so a caller who wants to try another
  // format has to seek back.
  if (ReadStringA() != signature) return false;
  return ReadWord() == version;
}

uint16_t TQuarnBuffStream::ReadHeader(std::string_view signature) {
  platform::Assert(!signature.empty(), "Signature is empty!");
  // 0 can stand for "no match" because WriteHeader() asserts a version above 0.
  if (ReadStringA() != signature) return 0;
  return ReadWord();
}

void TQuarnBuffStream::WriteMagicVer(uint16_t version) {
  platform::Assert(!MagicNo.empty(), "Magic number is empty!");
  if (version == 0) throw EStreamError("MagicVersion must be higher than 0!");
  WriteBytesRaw(MagicNo);
  WriteWord(version);
}

uint16_t TQuarnBuffStream::ReadMagicVer() {
  platform::Assert(!MagicNo.empty(), "MagicNo is empty!");
  // The tolerant read makes a file shorter than MagicNo give 0 instead of an exception.
  if (ReadStringA(static_cast<int64_t>(MagicNo.size())) != MagicNo) return 0;
  return ReadWord();
}

void TQuarnBuffStream::WriteEnter() { WriteBytesRaw("\r\n"); }

bool TQuarnBuffStream::ReadEnter() {
  uint8_t bytes[2];
  // Both bytes are consumed even when they turn out not to be CR LF.
  ReadBuffer(bytes, 2);
  return bytes[0] == 0x0D && bytes[1] == 0x0A;
}

int64_t TQuarnBuffStream::CountAppearance(char character) {
  SetPosition(0);
  // As large as the read buffer, so a full chunk bypasses that buffer and saves a copy, unless the
  // buffer already covers the position.
  std::vector<char> chunk(kCountChunkSize);
  int64_t count = 0;
  for (;;) {
    const size_t n = Read(chunk.data(), chunk.size());
    if (n == 0) break;
    count += std::count(chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(n), character);
  }
  return count;
}

} // namespace foundation
