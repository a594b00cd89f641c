#pragma once
// The second version of the cached file streams, on which the PHAST job file is written: the same
// cache and messages, with dates and two-byte line ends instead of Booleans, string lists and
// magic numbers, and every typed write strict.
#include "foundation-legacy/CachedFileStream.h"

namespace legacy::cStreamBuff {

class TReadCachedStream : public legacy::TReadCachedStream {
public:
  using legacy::TReadCachedStream::TReadCachedStream;

  // 8 bytes, strict: a date-time as an IEEE double (days since 30 December 1899).
  double ReadDate();
  // 2 bytes, lenient, returned as they are (a line end written by WriteEnter reads 0x0D0A).
  uint16_t ReadEnter();

  bool ReadBoolean() = delete;
  std::vector<std::string> ReadStrings() = delete;
  bool ReadMagicNo(std::string_view) = delete;
};

class TWriteCachedStream : public legacy::TWriteCachedStream {
public:
  using legacy::TWriteCachedStream::TWriteCachedStream;

  void WriteInteger(int32_t value);
  void WriteCardinal(uint32_t value);
  void WriteBye(uint8_t value);
  void WriteStringA(std::string_view bytes);
  // The bytes without a length; an empty text fails an assertion.
  void WriteChars(std::string_view bytes);
  void WriteDate(double value);
  // The bytes 0x0A, 0x0D in this order (LF before CR).
  void WriteEnter();

  void WriteBoolean(bool) = delete;
  void WriteStrings(const std::vector<std::string>&) = delete;
  void WriteMagicNo(std::string_view) = delete;
};

} // namespace legacy::cStreamBuff
