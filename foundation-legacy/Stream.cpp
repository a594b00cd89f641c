/*
 * Builds the all-or-nothing transfers and the size query of the stream base class on its virtual
 * Read, Write and Seek, and adapts a memory stream to that interface. The adapter keeps no
 * position of its own, so moves made through it and directly on the memory stream affect each
 * other.
 */
#include "foundation-legacy/Stream.h"

#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"

namespace legacy {

int64_t TStream::Size() {
  // The position is saved first because finding the end moves it.
  const int64_t position = Seek(0, soCurrent);
  const int64_t size = Seek(0, soEnd);
  Seek(position, soBeginning);
  return size;
}

void TStream::ReadBuffer(void* buffer, size_t count) {
  // A zero count returns without touching the stream or the buffer pointer.
  if (count != 0 && Read(buffer, count) != count) throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, size_t count) {
  if (count != 0 && Write(buffer, count) != count) throw EWriteError();
}

size_t TMemStreamRef::Read(void* buffer, size_t count) { return FStream.Read(buffer, count); }

size_t TMemStreamRef::Write(const void* buffer, size_t count) {
  FStream.WriteBuffer(buffer, count);
  return count;
}

int64_t TMemStreamRef::Seek(int64_t offset, TSeekOrigin origin) {
  int64_t base = 0;
  if (origin == soCurrent)
    base = FStream.Position();
  else if (origin == soEnd)
    base = FStream.Size();
  else
    platform::Assert(origin == soBeginning, "Failed");
  FStream.SetPosition(base + offset);
  // Read back from the stream, so the caller gets the position it really holds.
  return FStream.Position();
}

void TMemStreamRef::SetSize(int64_t newSize) {
  FStream.SetSize(newSize);
  FStream.SetPosition(newSize);
}

} // namespace legacy
