#pragma once
// The oldest sample with its import and export: built from the oldest SCF and ABI readers, from
// a plain sequence or from a GenBank record, written back as SCF, FASTA, SEQ or TXT.
#include "apps/converters/SmplCubAbstract.h"
#include "oldlib/OldRamLog.h"

#include <memory>
#include <string>

namespace oldlib {
class TSimpleSeqObj;
}
namespace sequence {
class TGbkObj;
}

namespace converters {

class TAbiObj;
class TScfObj;

// The kind of file a sample came from.
enum TSampleKind : int {
  skTXT = 0,
  skSEQ = 1,
  skFASTA = 2,
  skSCF = 3,
  skABI = 4,
  skGBK = 5,
  skNone = 6
};

class TCubImport : public TCubAbstract {
public:
  TCubImport() { ClearImport(); }

  std::string Version; // the SCF version text of the source
  TSampleKind Kind = skNone;
  int ImportedBases = 0;
  bool TrimOnSave = false;
  bool IsMultiPart = false;
  oldlib::TRamLog Log;

  void Clear() override;
  bool IsChromatogram() const { return Kind == skSCF || Kind == skABI; }

  // BaseSet: 1 or 2.
  void AssignAbi(const TAbiObj& Abi, int BaseSet);
  void AssignScf(const TScfObj& Scf);
  void AssignSeq(const oldlib::TSimpleSeqObj& Seq);
  void AssignGbk(sequence::TGbkObj& Gbk);

  // ".scf" -> SCF; a FASTA extension, ".seq" or ".txt" -> text; any other gives false.
  bool SaveByExtension(const std::string& aFileName);
  bool SaveAsScf(const std::string& aFileName);
  bool SaveAsText(const std::string& aFileName);
  // The good region as a new sample with its part of the traces; none without qualities.
  std::unique_ptr<TCubImport> TrimmedCopy();

protected:
  void FinishImport();

private:
  void ClearImport();
};

} // namespace converters
