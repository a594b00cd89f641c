#pragma once
// Loads one sample file (SCF, ABI, FASTA/SEQ/TXT with one or more records, GenBank with one or
// more records) into oldest samples that it owns.
#include "apps/converters/SmplCub.h"
#include "oldlib/OldRamLog.h"
#include "oldlib/SimpleSeqObj.h"

#include <memory>
#include <string>
#include <vector>

namespace converters {

// Every record of a FASTA, SEQ or TXT file as a simple sequence object.
class TMultiFasta {
public:
  std::vector<std::unique_ptr<oldlib::TSimpleSeqObj>> Records;
  oldlib::TRamLog Log;
  // False when the file is missing, not a plain sequence file or holds no bases.
  bool LoadFromFile(const std::string& FileName);
};

class TSmplImporter {
public:
  int GoodBasesNr = 75;
  int WindLength = 18;
  int GoodQVTresh = 25;
  bool Multi = false;
  oldlib::TRamLog Log;

  bool Load(const std::string& FileName);
  int Count() const { return static_cast<int>(FSamples.size()); }
  TCubObj& Sample(int Index);
  void Clear();
  // Names each sample folder + name + "_Multi_" + index + extension and marks it as a part.
  void MarkMultiRecords();

private:
  std::vector<std::unique_ptr<TCubObj>> FSamples;
  TCubObj& NewSample();
};

} // namespace converters
