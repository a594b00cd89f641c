/*
 * Holds a stream of bytes in a vector, with one position shared by reading and writing, so data
 * just written can be read back only after the position is moved to its start. Reads and writes
 * both advance that position, and writing past the end enlarges the vector. Files are loaded and
 * saved whole: loading replaces the content and rewinds, saving leaves content and position alone.
 * Failures are reported by exceptions.
 */
#include "foundation/cmStreamMem.h"

#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace foundation {

void TQuarnMemStream::SetPosition(int64_t position) {
  if (position < 0) throw EStreamError("Invalid stream position");
  FPosition = position;
}

void TQuarnMemStream::SetSize(int64_t size) {
  if (size < 0) throw EStreamError("Invalid stream size");
  FData.resize(static_cast<size_t>(size));
  // Shrinking below the position pulls it back to the new end; growing leaves it where it was.
  FPosition = std::min(FPosition, size);
}

void TQuarnMemStream::Clear() {
  FData.clear();
  // clear() alone keeps the capacity; this asks the vector to give the memory back.
  FData.shrink_to_fit();
  FPosition = 0;
}

size_t TQuarnMemStream::Read(void* buffer, size_t count) {
  // A request for more than remains is cut short, and the return value tells how much was copied.
  // Callers that need the full count use ReadBuffer.
  const size_t moved = std::min<size_t>(count, static_cast<size_t>(Remaining()));
  if (moved > 0) std::memcpy(buffer, FData.data() + FPosition, moved);
  FPosition += static_cast<int64_t>(moved);
  return moved;
}

void TQuarnMemStream::ReadBuffer(void* buffer, size_t count) {
  // Tested before anything is copied, so a failed read leaves the buffer and the position
  // unchanged.
  if (count > static_cast<uint64_t>(Remaining())) throw EReadError();
  Read(buffer, count);
}

void TQuarnMemStream::WriteBuffer(const void* buffer, size_t count) {
  if (count == 0) return;
  const size_t end = static_cast<size_t>(FPosition) + count;
  // SetPosition accepts places beyond the end, and the gap is filled with zeros here: size 4,
  // position 10 and 2 bytes written give size 12 with bytes 4 to 9 zero.
  if (end > FData.size()) FData.resize(end);
  std::memcpy(FData.data() + FPosition, buffer, count);
  FPosition = static_cast<int64_t>(end);
}

void TQuarnMemStream::LoadFromFile(const std::filesystem::path& fileName) {
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw EFOpenError(fileName, errno);
  // Filled apart from FData, so a read error leaves the stream's old content and position in
  // place. The size from fstat only serves to reserve memory; the loop reads until the end of the
  // file whatever size was reported.
  std::vector<uint8_t> data;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && st.st_size > 0) data.reserve(static_cast<size_t>(st.st_size));
  uint8_t chunk[65536];
  for (;;) {
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    // A signal can interrupt the read before any data arrives; that is no failure, so it is tried
    // again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      throw EReadError();
    }
    if (n == 0) break;
    data.insert(data.end(), chunk, chunk + n);
  }
  ::close(fd);
  FData = std::move(data);
  FPosition = 0;
}

void TQuarnMemStream::SaveToFile(const std::filesystem::path& fileName) const {
  std::string error;
  if (!platform::WriteFileAtomic(
          fileName, std::string_view(reinterpret_cast<const char*>(FData.data()), FData.size()),
          &error))
    throw EWriteError(error);
}

std::string TQuarnMemStream::ReadStringA() { return ReadStringA(ReadInteger()); }

std::string TQuarnMemStream::ReadStringA(int64_t n) {
  platform::Assert(n >= 0, "TQuarnMemStream.ReadStringA-String size is: " + std::to_string(n));
  // The length may come from damaged data, so it is compared with what remains before ReadExact is
  // asked for that many bytes.
  if (n > Remaining())
    throw EStreamError("TQuarnMemStream-Invalid string size: " + std::to_string(n));
  return ReadExact(n);
}

std::string TQuarnMemStream::ReadCharactersA(int64_t n) {
  // Zero or a negative count gives an empty string here, whereas ReadStringA fails an assertion
  // for a negative one.
  if (n <= 0) return {};
  return ReadExact(n);
}

void TQuarnMemStream::WriteCharacters(std::string_view bytes) {
  platform::Assert(!bytes.empty(), "TQuarnMemStream.WriteCharacters - The string is empty");
  WriteBytesRaw(bytes);
}

std::vector<uint8_t> TQuarnMemStream::AsBytes() {
  // Returns a copy of the whole content wherever the position was, and leaves the position at the
  // end as if everything had been read.
  FPosition = Size();
  return FData;
}

void TQuarnMemStream::PushData(std::string_view bytes) {
  Clear();
  WriteBytesRaw(bytes);
}

// Replaces the content and leaves the position behind the last byte, so it must be set back to 0
// before reading.
void TQuarnMemStream::PushData(const std::vector<uint8_t>& bytes) {
  Clear();
  if (!bytes.empty()) WriteBuffer(bytes.data(), bytes.size());
}

} // namespace foundation
