#pragma once
// Batch cleaning and conversion: every Job List file imported, optionally cleaned of vectors and
// low-quality ends, and written as FASTA (one multi-FASTA file or one file per sequence), with a
// line per sample in the window's log. Needs no window: the options come in as values.
#include "sequence/QuarnDNA.h"

#include <functional>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}
namespace sequence {
class IVectorDetector;
}

namespace dnawelto {

struct RBatchSeqOptions {
  std::vector<std::string> Files; // the Job List
  std::string ProjectFolder;      // with a trailing '/'
  std::string ProjectName;
  std::string InputFolder; // the Sample Explorer's folder, for the log
  bool SubFolder = true;   // "Place output file(s) in a new folder"
  int MaximImport = 400;   // the settings' largest number of records per file
  sequence::REngTrim Trim;
  int WrapAfter = 80;
  bool FileNameAsComment = false;               // "File name as comment"
  bool KeepOrigComments = true;                 // "Keep original comments"
  bool NoComments = false;                      // "No comments"
  bool UseFileNameIfNone = true;                // "Use filename if no comment found"
  sequence::IVectorDetector* Vectors = nullptr; // not owned
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;
  bool RemoveVectors = true; // "Remove vectors"
  bool TrimEnds = true;      // "Trim low quality ends"
  // Naming of separate files.
  bool NameIncrement = true;
  bool NameOrigName = true;
  bool NameComments = false;
  std::string CustomName; // "This string:" (empty: not chosen)
  bool ExtraSeparator = true;
  bool SingleMultiFasta = true; // "Put all input files in a single multiFASTA file"
  bool AutoSaveLog = false;     // the settings' "Automatically save the Log to disk"
};

struct RBatchSeqResult {
  bool Ran = false; // false when the output folder could not be made
  bool Aborted = false;
  int Converted = 0;
  std::string OutputFolder;
};

// The comment written for a converted sequence.
std::string OutputComment(const RBatchSeqOptions& Options, const std::string& FileName,
                          const std::string& Original);

class TBatchSeqProcessor {
public:
  TBatchSeqProcessor(foundation::TRamLog& Log, foundation::TRamLog& ManagerLog);
  // Polled before each file: true ends the loop (the results so far are still written).
  std::function<bool()> EscapeHeld;
  RBatchSeqResult Run(const RBatchSeqOptions& Options);

private:
  foundation::TRamLog& FLog;
  foundation::TRamLog& FManagerLog;
};

} // namespace dnawelto
