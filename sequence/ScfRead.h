#pragma once
// Reader of SCF trace files of version 3.00 and later.
#include "sequence/ScfBase.h"

namespace sequence {

class TScfRead : public TScfObj {
public:
  using TScfObj::TScfObj;

  // True when the file was read and holds more than 2 bases and at least 2 trace points.
  bool LoadFromFile(const std::string& FullFileName);

  // Undoes the two passes of delta coding of one trace in place; sums wrap modulo 2^16 for
  // 2-byte points and modulo 2^8 for 1-byte points.
  static void DecodeSampleDeltas(std::vector<uint16_t>& Trace, uint32_t SampleSize);

protected:
  enum class THeaderRead { Ok, BadSignature, BadLayout };
  THeaderRead ReadHeader();
  void ReadSamples();
  void ReadBases();

private:
  bool ReadFile();
  // Logs why a file that does not begin with ".scf" is refused; false.
  bool BadSignature(const std::string& Magic);
};

} // namespace sequence
