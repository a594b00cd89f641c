#pragma once
// The older generation's sample: the sequence library's assembly-level sample with the
// operations only this generation has: SNP originals per cell, copying and probability setters,
// re-calling one N, putting SNP bases back, importing a chromatogram through this generation's
// readers, a plain-sequence copy, a trimmed copy, and recomputing the colours.
#include "foundation-legacy/ReadFasta.h"
#include "sequence/Cube.h"

#include <memory>
#include <string>

namespace legacy {

class TCubeObj : public sequence::TCubeObj {
public:
  using sequence::TCubeObj::TCubeObj;

  // ---- SNP originals (index 1..number of bases; assertions otherwise) ----
  // The cell must not carry an original yet.
  void setSnpOrig(int Index, char16_t Value);
  char16_t getSnpOrig(int Index) const;
  // The cell carries an original.
  bool getCellIsSNP(int Index) const;
  // True keeps the current base as the original (a gap cell is an internal error); False
  // clears it.
  void setCellIsSNP(int Index, bool Value);
  // Every SNP cell gets its original base back and loses the mark.
  void RestoreSnpBases();

  // ---- Cells ----
  // Copies everything of NewValue but EdtOrig, EditPtr and CtgMutation into the cell.
  void CellSetP(int Index, const sequence::RCell5& NewValue);
  // Stores the four probabilities, each above 100 lowered to 100.
  void SetProbility(int BasePos, sequence::RBaseProb ProbRec);
  // The letter the traces show at the base (needs traces). "N" is returned as it is; otherwise
  // the cell's probabilities become 1 for that letter and 0 for the others.
  char16_t RecallNBase(int BasePos);

  // ---- Import and copies ----
  // Clears the log and imports an SCF or ABI file through this generation's readers; a failed
  // load's messages go to the sample's log. False for other files.
  bool ImportChromatogram(const std::string& FileName);
  // A plain sequence of the good bases without vectors (Clean) or of all bases, gaps removed,
  // with the sample's comment, named FileName (or the sample's own name).
  std::unique_ptr<TFastaObj> MakeSecv(const std::string& FileName, bool Clean);
  std::unique_ptr<TFastaObj> MakeSecv(bool Clean);
  // A new sample of the good range (CleanFromTo) with its part of the traces, named after the
  // sample + "_Trimmed.scf" and trimmed again; the sample must have quality values.
  std::unique_ptr<TCubeObj> CloneAndTrim();
  // Not available in this generation: always fails its assertion.
  void Assign(const TCubeObj& Source);

  // ---- Colours ----
  // The derived colours (solved-error grey, a contig's own background), then every base's
  // background and text colour.
  void ComputeColor();
};

} // namespace legacy
