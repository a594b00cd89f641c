#pragma once
// Decides the contig cell of one alignment column from the read cells of that column. It is a
// rule table, not a vote: the column falls into one named case (by gaps, ambiguity codes, kinds of
// base and how many inputs reach the gap threshold) and the case gives, per job mode, the contig
// base, its mismatch status and its mutation mark.
#include "assembly/AsmJobTypes.h"
#include "sequence/Buckets.h"
#include "sequence/CubeBase.h"

#include <filesystem>
#include <string>
#include <vector>

namespace assembly {

class TConsensor {
public:
  TConsensor();

  std::vector<sequence::RCell5> InputStorage; // copies of the column's read cells, in order
  sequence::TBucket Compacted{};              // A, C, G, T, other codes, gaps of the inputs
  std::string ResultCase;                     // label of the case that decided the last column
  TMutationType MutationType = mtNone;
  int GapThreshold = 22; // the QV from which an input counts as good
  int Column = -777;     // the column being decided, set by the job
  // Set by the job (after adding the inputs; Clear resets it) when no input of the column comes
  // from a read with quality values. Their QVs are then stand-ins that say nothing about one input
  // against another, so in assembly mode a column of letters and gaps is decided by counting: a gap
  // wins only where most inputs have one.
  bool InputsWithoutQV = false;

  void Clear();
  void AddBase(const sequence::RCell5& Cell);
  void Consens(sequence::RCell5& Result);

  int TotalDifBases() const;
  int TotalDifBasesG() const;
  // The last of A, C, G, T, other (in this order) that occurs; '+' for other, '?' for none.
  char16_t GlobalBase() const;
  int Score();

  // Checks the rules against "TestMatrix.txt" in the current folder; the first failure raises.
  void SelfTest();
  void SelfTest(const std::filesystem::path& MatrixFile);

private:
  int InputCount() const { return static_cast<int>(InputStorage.size()); }
  void CountInputs();
  void AdjustIUPACQVs();
  std::string ChooseCase() const;
  std::string ChooseCaseAssembly() const;
  std::string ChooseCaseMutation() const;
  void ApplyCase(const std::string& Label, sequence::RCell5& Result) const;

  // Predicates over the inputs.
  bool HasGap() const;
  bool HasIUPAC() const;
  bool HasACGT() const;
  bool IupacOnly() const { return HasIUPAC() && !HasACGT(); }
  int NonGapCount() const;
  int GoodQVCount() const;
  int LowQVBaseCount() const;
  bool GoodKindsDiffer() const;
  bool IupacAgree() const;
  bool SameQV() const;

  // Base choosers.
  int MaxQVIndex() const;
  char16_t BestQVBaseOrGap() const;
  char16_t FirstNonGapBase() const;
  char16_t BestBase() const;
  char16_t SingleOrBestBase() const;
  // The IUPAC code of the good bases; false when they hold no A, C, G or T.
  bool GoodBasesIUPAC(char16_t& Code) const;
  // The letter most inputs hold, gaps left out (ties A, C, G, T, then the ambiguity codes);
  // agreeing ambiguity codes keep their own letter.
  char16_t MajorityLetter() const;
};

} // namespace assembly
