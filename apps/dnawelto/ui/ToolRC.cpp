/*
 * Reverse complements typed text or a single-sequence file, and loads a file's bases for the input
 * memo. The two functions that load a file do it in the same way but differ on several records:
 * ReverseComplementFile refuses such a file, LoadSequenceForRc takes the first record and sets a
 * flag.
 */
#include "apps/dnawelto/ui/ToolRC.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "sequence/QuarnDNA.h"
#include "sequence/ReadFasta.h"

namespace dnawelto {

TRcText ReverseComplementText(const std::string& Input) {
  TRcText result;
  result.Input = foundation::RemoveEnters(Input);
  result.Output = sequence::ReverseComplement(result.Input);
  return result;
}

std::string RcFileName(const std::string& FileName) {
  return foundation::AppendToFileName(FileName, " RC");
}

TRcFileResult ReverseComplementFile(const std::string& FileName, foundation::TRamLog& Log) {
  sequence::TFastaObj fasta(&Log);
  if (!fasta.LoadFromFile(FileName, true)) return TRcFileResult::LoadFailed;
  if (fasta.IsPart) return TRcFileResult::MultiFasta;
  fasta.SetBases(sequence::ReverseComplement(fasta.Bases()));
  fasta.SaveAsFasta(RcFileName(FileName), true);
  return TRcFileResult::Written;
}

bool LoadSequenceForRc(const std::string& FileName, foundation::TRamLog& Log, std::string& Bases,
                       bool& MultiFasta) {
  sequence::TFastaObj fasta(&Log);
  // Cleared before loading, so a failed load leaves the flag false and Bases as the caller had it.
  MultiFasta = false;
  if (!fasta.LoadFromFile(FileName, true)) return false;
  MultiFasta = fasta.IsPart;
  Bases = fasta.Bases();
  return true;
}

} // namespace dnawelto
