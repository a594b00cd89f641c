#pragma once
// The link of the sample chain that turns chromatogram and sequence files into samples and
// samples back into files: the import of ABI, SCF, FASTA/SEQ/TXT and GenBank sources, the
// finishing steps every import shares (quality values, N re-calling, end trimming), the export
// as SCF 3.00, FASTA, SEQ or TXT, the texts shown to the user and a synthetic chromatogram for
// plain sequences.
#include "sequence/CubeBaseSNP.h"

#include <memory>
#include <string>

namespace sequence {

class TAbiObj;
class TScfObj;
class TFastaObj;
class TGbkObj;

class TCubeImport : public TCubeAbstractSnp {
public:
  explicit TCubeImport(foundation::TRamLog* aLog);

  // The longest FASTA, SEQ, TXT or GenBank sequence that becomes a sample. A sample costs about
  // 43 bytes a base; a million bases is some thousand capillary reads end to end, more than any
  // amplicon, gene, BAC or plasmid a read set is assembled against (about 43 MB as a sample),
  // while chromosomes and genomes are refused with a message instead of exhausting the machine.
  static constexpr int MaxPlainBases = 1000000;
  // The error logged for a longer one.
  static std::string TooLongText(size_t Bases);

  // The SCF version text ("3.00") of the file the sample came from; empty otherwise.
  const std::string& Version() const { return FVersion; }
  void SetVersion(const std::string& Value) { FVersion = Value; }
  // Compute QVs from the traces even when the file brought its own.
  bool RecomputeQVs() const { return FRecomputeQVs; }
  void SetRecomputeQVs(bool Value) { FRecomputeQVs = Value; }
  // Re-call the N bases from the traces on import.
  bool RecallNPeaks() const { return FRecallNPeaks; }
  void SetRecallNPeaks(bool Value) { FRecallNPeaks = Value; }

  std::string CommentOrig;       // the SCF comment block or the ABI header text
  int OrigLength = 0;            // the number of bases right after import
  void* ChromaDisplay = nullptr; // the view showing the sample; set by the user interface

  void Clear() override;

  // ---- Import: failures log and return false, never raise ----
  bool Import(const std::string& FileName);
  bool AssignAbi(const TAbiObj& ABI, bool EditedField);
  bool AssignScf(const TScfObj& SCF);
  bool AssignSecv(const TFastaObj& SECV);
  bool AssignGBK(const TGbkObj& Gbk);
  // Fills an empty sample from a base string (asserts that it has no bases yet).
  void BuildFromScratch(const std::string& sBases, const std::string& sFullName,
                        const std::string& sComments);

  // ---- Export: Clean keeps only the good range without vector ends; file errors raise ----
  // No export ever writes over the file the sample came from: the writers below raise
  // foundation::EFileError (SourceOverwriteText), ExportAs and ExportBack log it and give false.
  // A sample without traces is written as SCF with synthetic ones (FakeChroma), so that the file
  // reads back.
  void ExportToSCF(const std::string& aFileName, bool Clean);
  // Beside the source, with the extension ".scf"; returns that name.
  std::string ExportToSCF(bool Clean);
  std::unique_ptr<TFastaObj> AsFasta(const std::string& aFileName, bool Clean);
  std::unique_ptr<TFastaObj> AsFasta(bool Clean);
  void ExportAsSecv(const std::string& NewName, bool Clean, int& BasesLeft);
  void ExportAsFASTA(const std::string& FileName, bool Clean, int& BasesLeft);
  void ExportAsFASTA(bool Clean, int& BasesLeft);
  bool ExportAs(const std::string& aFileName, bool Clean, int& BasesLeft);
  // Writes the sample back in the format it came from (SCF, FASTA, SEQ, TXT); false for others.
  bool ExportBack(bool Clean, int& BasesLeft);
  // True when Target names the file this sample was imported from (also through another path).
  bool IsOwnSource(const std::string& Target) const;
  static std::string SourceOverwriteText(const std::string& Target);

  // ---- Texts for the user ----
  std::string ShowBases() const;
  std::string ShowGoodBases() const;
  std::string ShowQVExist() const;
  std::string ShowBasesAfterTrim() const;
  double TrustedBasesPercent() const;
  std::string ShowEstimatedQuality() const;
  std::string Properties();
  std::string PropertiesWithName();
  // The label of an average QV: " (very poor)" .. " (incredibly good)".
  static std::string QualityLabel(int AverageQV);

  // ---- Other ----
  // Synthetic traces for a sample that has only bases: 12 points per base, base i peaking at
  // point 12 x i.
  void FakeChroma(int PeakHeight, bool Randomiz);
  void DebugToTxt(const std::string& Path);

protected:
  // The steps every import ends with; false for a sample of fewer than 10 bases.
  bool FinishImport();
  bool HasTraces() const { return FSamples > 0; }

private:
  std::string FVersion;
  bool FRecomputeQVs = true;
  bool FRecallNPeaks = true;

  bool AssignPlain(const TBasicSample& Source, const std::string& SourceBases);
  std::unique_ptr<TCubeImport> TrimmedCopy();
  // The bases without gaps, with the traces and quality values FakeChroma makes.
  std::unique_ptr<TCubeImport> SyntheticTraceCopy() const;
  void RefuseOwnSource(const std::string& Target) const;
  std::string OwnNameWithExt(const std::string& Ext) const;
};

} // namespace sequence
