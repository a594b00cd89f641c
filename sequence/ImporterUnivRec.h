#pragma once
// Turns one file of any supported type (ABI, SCF, single or multi-record FASTA/SEQ/TXT and
// GenBank) into assembly-ready samples, plain text records, or both, by build mode. A limit on
// the number of records protects the program from huge files.
//
// Ownership: the importer owns the samples it holds. A caller that keeps a sample takes it out
// with TakeCub (and owns it from then on); whatever is still held is freed by Clear and by the
// destructor.
#include "sequence/CubeStream.h"
#include "sequence/QuarnDNA.h"

#include <memory>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace sequence {

class TMultiFasta;

enum TBuildType : uint8_t {
  btNone,       // everything becomes text records
  btOnlyChroma, // chromatograms become samples, sequence files text records
  btAll         // everything becomes samples
};

class TUniversalImporter {
public:
  explicit TUniversalImporter(foundation::TRamLog* aLog);
  TUniversalImporter(const TUniversalImporter&) = delete;
  TUniversalImporter& operator=(const TUniversalImporter&) = delete;
  ~TUniversalImporter();

  int LastItem = 0;            // index of the next text record to fill
  std::string FileName;        // the last file imported
  bool AddComments = true;     // GetAsMultiFasta: title lines
  bool ExtraSeparator = true;  // GetAsMultiFasta: an empty line after each item
  RVectorData Vectors;         // the detector used by RemoveVectors; set by the caller
  foundation::TRamLog* RamLog; // not owned; handed to every sample and reader
  TBuildType BuildCubes = btAll;
  int WrapAfter = 2147483647; // bases per line in GetAsMultiFasta
  bool UseNameAsComment = false;
  int MaximImport = 400; // the most records a multi-record file may hold
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;
  REngTrim TrimEng; // trimming parameters of chromatogram samples

  void Clear();
  int ImportSamples(const std::string& sFileName, bool CleanSeq);
  // 1: imported; 0: dropped for holding more than MaximImport records; -1: not readable.
  int AppendSamples(const std::string& sFileName, bool CleanSeq);

  int Cubes() const { return static_cast<int>(FCubes.size()); }
  int Records() const { return static_cast<int>(FRecords.size()); }
  int Count() const { return Cubes() + Records(); }
  bool IsMulti() const { return Count() > 1; }

  // The sample at an index, still held by the importer.
  TCubeStream& getCub(int Index);
  // Hands the sample at an index over to the caller and removes it from the list.
  std::unique_ptr<TCubeStream> TakeCub(int Index);
  // Frees the sample at an index and removes it from the list.
  void FreeCub(int Index);
  // Frees every sample, last first.
  void FreeAllCubs();

  TFastaRec GetRecord(int Index) const;
  // A new sample built from a text record; the caller owns it. Nullptr (with the error logged)
  // for a sequence longer than a sample may be (TCubeImport::MaxPlainBases).
  std::unique_ptr<TCubeObj> GetRecordAsCube(int Index) const;
  // The last record takes the place of the removed one.
  void RemoveRecord(int Index);

  void RemoveVectors();
  std::string GetAsMultiFasta();
  std::unique_ptr<TMultiFasta> GetAsMultiFastaObj();
  std::string Properties();

  // The warning of a file that holds too many records.
  static std::string TooManyRecordsText(int Maximum);

private:
  std::vector<TFastaRec> FRecords;
  std::vector<std::unique_ptr<TCubeStream>> FCubes;

  bool BuildsSamples() const { return BuildCubes != btNone; }
  int AppendSequenceFile(const std::string& sFileName, bool CleanSeq);
  int AppendChromatogram(const std::string& sFileName);
  int AppendGenBank(const std::string& sFileName);
  bool TooManyRecords(int Records);
  std::unique_ptr<TCubeStream> NewCube() const;
  void ReserveRecords(int n);
  void FillRecord(const std::string& Bases, const std::string& Comment);
};

} // namespace sequence
