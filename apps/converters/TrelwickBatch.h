#pragma once
// Trelwick's conversion without its window: one chromatogram (ABI or SCF) to a FASTA file with
// the sample classes of the older library, and a batch of a folder's files into its "Converted
// files" folder. A batch counts every file that does not convert, never writes two inputs to one
// output, reports its progress and stops when asked.
#include "sequence/QuarnDNA.h"

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace foundation {
class TLogDisplay;
class TRamLog;
} // namespace foundation

namespace converters {

inline constexpr const char* kTrelwickName = "Trelwick";
inline constexpr const char* kConvertedFolder = "Converted files";

struct TTrelwickSettings {
  bool TrimEnabled = true;
  sequence::REngTrim Trim{75, 18, 25};
  bool RecallNs = false;
  bool RecomputeQV = false;
};

struct TBatchResult {
  int Converted = 0;
  int Errors = 0;
  bool Stopped = false;
};

class TTrelwickBatch {
public:
  // Log: the window's log (messages also reach its display); not owned.
  explicit TTrelwickBatch(foundation::TRamLog& Log) : FLog(Log) {}

  TTrelwickSettings Settings;
  // Before each file of a batch: its index (from 0) and its list entry.
  std::function<void(int Index, const std::string& Entry)> OnFile;
  // Asked after each file; true stops the batch.
  std::function<bool()> StopRequested;

  // Browsed folder (with or without a trailing '/') + "Converted files/".
  static std::string OutputFolderOf(const std::string& Folder);
  // The output of one file converted on its own: OutputFolderOf(Folder) + name + ".FASTA".
  static std::string SingleOutputFile(const std::string& Folder, const std::string& Entry);
  // Creates OutputFolderOf(Folder) with its parents; false (after the folder message) when it
  // cannot be created.
  static bool CreateOutputFolder(const std::string& Folder);
  // Opens the output folder in the file manager (the folder message when it does not exist).
  static void ViewResults(const std::string& Folder);
  // The older library's program name (its INI file "Trelwick/Trelwick.ini") and that file.
  static void UseProgramName();
  static std::string IniFileName();

  // Imports the chromatogram and writes it as FASTA; false when it does not import.
  bool ConvertTrelwick(const std::string& InputFile, const std::string& OutputFile);

  // Converts Entries (names inside Folder) into OutputFolderOf(Folder), which must exist. Two
  // entries of one name (a.ab1, a.scf) get a numbered second output ("a (2).FASTA") and a
  // warning. Failed imports and raised errors are counted; "Done. " + errors + " errors." ends
  // the log.
  TBatchResult Run(const std::string& Folder, const std::vector<std::string>& Entries);

private:
  foundation::TRamLog& FLog;
  std::set<std::string> FWritten;
  std::string OutputFileFor(const std::string& OutputFolder, const std::string& Entry);
};

} // namespace converters
