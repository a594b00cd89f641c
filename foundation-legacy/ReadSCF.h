#pragma once
// The older generation's SCF object: the newer library's reader, its own trace reading from a
// memory stream, and the writing of single values and of the bases section of an SCF 3.00 file
// to an output stream. It logs to a log of its own.
#include "foundation-legacy/ReadABI.h"
#include "sequence/ScfRead.h"

#include <cstdint>
#include <ostream>
#include <string>

namespace foundation {
class TQuarnMemStream;
}

namespace legacy {

class TScfObj : private detail::TOwnLog, public sequence::TScfRead {
public:
  TScfObj();

  foundation::TRamLog& ReaderLog() { return OwnLog; }

  // Reads the four traces A, C, G, T from the header's samples offset and decodes them; the
  // header must have been read. A block beyond the end of the stream raises EReadError.
  void ReadTraces(foundation::TQuarnMemStream& Stream);

  // Where the Write... operations write; not owned.
  std::ostream* Output = nullptr;
  // The bytes of the 8-bit string; an empty one is a caller's fault, reported as a bug.
  void WriteString(const std::string& s);
  // One trace value: its low byte for one-byte samples, else two bytes, most significant first.
  void WriteTraceValue(uint16_t v);
  // Peak positions (4 bytes, big-endian), the probabilities of A, C, G and T, the letters and
  // the three spare bytes, each as one run over the bases.
  void WriteBasesSection();

private:
  std::ostream& Out();
};

} // namespace legacy
