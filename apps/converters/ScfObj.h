#pragma once
// The oldest SCF object of the converters: reads SCF files of version 3.00 and later and writes
// SCF 3.00, reporting every problem in its own log. Traces are delta coded modulo 2^16 as the
// format defines (the sequence library's coding).
#include "oldlib/OldRamLog.h"
#include "sequence/ScfBase.h"

#include <cstdint>
#include <string>
#include <vector>

namespace converters {

class TScfObj {
public:
  TScfObj() { Clear(); }

  sequence::RHeaderSCF H{};
  // Channels A, C, G, T: NrOfSamples points each, kept as the file's 16-bit patterns.
  std::vector<uint16_t> TraceA, TraceC, TraceG, TraceT;
  // Element 0 unused; bases 1..NrOfBases.
  std::vector<sequence::TBase_v30> BaseArray;
  std::string Comments;    // 8-bit text as UTF-8
  std::string PrivateData; // raw bytes
  std::string FileName;
  // When not empty, the writer takes base letters from it where it reaches.
  std::string OverrideBases;
  // Appended to the comments, after one blank, when writing.
  std::string ExtraComment;
  oldlib::TRamLog Log;

  uint32_t NrOfBases() const { return H.NoOfBases; }
  void SetNrOfBases(uint32_t Value);
  uint32_t NrOfSamples() const { return H.NoOfSamples; }
  void SetNrOfSamples(uint32_t Value);
  std::string Version() const { return std::string(H.Version, 4); }
  void SetVersion(const std::string& Value);

  // Header zeroed, arrays and texts emptied, log emptied.
  void Clear();
  bool LoadFromFile(const std::string& aFileName);
  // Writes the file (an existing one is replaced through a temporary file); false on a write
  // error.
  bool SaveToFile(const std::string& aFileName);

private:
  bool ReadFile(const std::string& Bytes);
};

} // namespace converters
