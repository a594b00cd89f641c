/*
 * Guards the reads from a project stream: each reader passes through RequireBytes, which holds the
 * wanted count against the bytes left and raises before anything is read. The counted readers
 * build on the plain ones.
 */
#include "apps/pipeline/ProjectStream.h"

#include "foundation-legacy/CachedFileStream.h"
#include "platform/CodePage.h"

namespace pipeline {

int64_t RemainingBytes(legacy::TReadCachedStream& Stream) {
  const int64_t left = Stream.GetFileSize() - Stream.Position();
  return left > 0 ? left : 0;
}

void RequireBytes(legacy::TReadCachedStream& Stream, int64_t Count) {
  if (Count < 0 || Count > RemainingBytes(Stream)) throw foundation::EReadError();
}

uint32_t ReadCardinalChecked(legacy::TReadCachedStream& Stream) {
  RequireBytes(Stream, 4);
  return Stream.ReadCardinal();
}

int32_t ReadIntegerChecked(legacy::TReadCachedStream& Stream) {
  RequireBytes(Stream, 4);
  return Stream.ReadInteger();
}

std::string ReadCountedBytes(legacy::TReadCachedStream& Stream) {
  const uint32_t count = ReadCardinalChecked(Stream);
  // The unsigned count is widened to 64 bits, so 4294967295 is compared as that number and not as
  // -1.
  RequireBytes(Stream, count);
  return Stream.ReadStringA(static_cast<int64_t>(count));
}

std::string ReadCountedUtf8(legacy::TReadCachedStream& Stream) {
  return platform::AnsiToUtf8(ReadCountedBytes(Stream));
}

} // namespace pipeline
