#pragma once
// FASTA files read record by record into one reused record, cut out of large blocks of the file
// by position; a sequence may span any number of lines.
#include "foundation-legacy/NgsParser.h"

#include <memory>

namespace legacy {

class TFasParser : public TParserR {
public:
  TFasParser();
  ~TFasParser() override;

  std::unique_ptr<TFastaRead> PermaSample; // its ParentParser stays null

  // The first block of the buffer (a longer record makes the buffer grow); setting it also
  // raises ReadBufSize to it.
  uint32_t MaxSeqLen() const { return FMaxSeqLen; }
  void SetMaxSeqLen(uint32_t Value);

  void Clear() override;
  bool OpenFile(const std::string& aFileName) override;
  TSample* ReadNextSample() override;
  // Count = every ">" of the file (also one inside a title line); the reader is rewound.
  void CountSequences();

private:
  // Moves to the next line that begins with ">" (or the end of the file).
  void SkipRecord();

  uint32_t FMaxSeqLen = 0x100000;
  std::string FSeqJoin;
};

} // namespace legacy
