#pragma once
// The abstract byte stream of the older library: the cached file streams, the CSV reader and the
// read formats work through it. Read and Write move what they can and say how much; ReadBuffer
// and WriteBuffer want everything and raise the stream errors of foundation/StreamErrors.h.
#include "foundation/StreamErrors.h"

#include <cstddef>
#include <cstdint>

namespace foundation {
class TQuarnMemStream;
}

namespace legacy {

using foundation::EReadError;
using foundation::EStreamError;
using foundation::EWriteError;

enum TSeekOrigin : int { soBeginning = 0, soCurrent = 1, soEnd = 2 };

class TStream {
public:
  virtual ~TStream() = default;

  // Up to count bytes; the number moved.
  virtual size_t Read(void* buffer, size_t count) = 0;
  virtual size_t Write(const void* buffer, size_t count) = 0;
  // The new position.
  virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
  // Moves the position to newSize and ends the stream there.
  virtual void SetSize(int64_t newSize) = 0;

  int64_t Position() { return Seek(0, soCurrent); }
  void SetPosition(int64_t position) { Seek(position, soBeginning); }
  // Through a seek to the end and back.
  int64_t Size();

  // Exactly count bytes, else EReadError / EWriteError.
  void ReadBuffer(void* buffer, size_t count);
  void WriteBuffer(const void* buffer, size_t count);
};

// A TStream over a memory stream of the newer library (not owned), so that code of this library
// reads and writes the same bytes.
class TMemStreamRef : public TStream {
public:
  explicit TMemStreamRef(foundation::TQuarnMemStream& stream) : FStream(stream) {}

  size_t Read(void* buffer, size_t count) override;
  size_t Write(const void* buffer, size_t count) override;
  int64_t Seek(int64_t offset, TSeekOrigin origin) override;
  void SetSize(int64_t newSize) override;

  foundation::TQuarnMemStream& Stream() { return FStream; }

private:
  foundation::TQuarnMemStream& FStream;
};

} // namespace legacy
