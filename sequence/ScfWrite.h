#pragma once
// Writer of SCF trace files (version as the caller sets it; the importers set 3.00).
#include "sequence/ScfBase.h"

namespace sequence {

class TScfWriter : public TScfObj {
public:
  using TScfObj::TScfObj;

  // Writes the holder as one SCF file; file errors raise.
  bool SaveToFile(const std::string& FullFileName);

  // Two passes of differences in place, modulo 2^16 as the format defines them.
  static void EncodeSampleDeltas(std::vector<uint16_t>& Trace);

protected:
  void WriteHeader();
  void WriteSamples();
  void WriteBases();

private:
  void WriteBE32(uint32_t Value);
  void WriteBE16(uint16_t Value);
  std::string FAnsiComments;
};

} // namespace sequence
