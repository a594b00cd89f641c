#pragma once
// The file dereplicator without its window: finds the files of a folder that hold the same
// sequence and copies or moves the first file of each distinct sequence into an output folder,
// listing the others under it in the report. Messages go through the user-interaction layer,
// the report into the log.
#include <functional>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace dnawelto {

inline constexpr const char* kGroupingReportName = "Sequence grouping.rtf";
inline constexpr const char* kOutputFolderNotEmpty =
    "Output folder is not empty!\r\nDelete all existing files in this folder?";
inline constexpr const char* kOutputHoldsInput =
    "The output folder cannot be the input folder or a folder that contains it!\r\n"
    "Please choose another output folder.";
inline constexpr const char* kOutputIsLink =
    "The output folder is a link to another folder, so it is not emptied:\r\n";
inline constexpr const char* kDereplicationCancelled =
    "Dereplication cancelled. No file was copied or moved.";

struct TDereplicatorSettings {
  std::string InputFolder;
  std::string OutputFolder;
  std::string Masks = "*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta"; // ';'-separated
  std::string FilterText = "FASTA files";                          // named in messages
  bool Move = false;                                               // else copy
};

// Indices of the files, grouped by identical text: each group starts with its first file and
// holds the files equal to it in list order; groups come in the order of their first files.
std::vector<std::vector<size_t>> GroupIdenticalSequences(const std::vector<std::string>& Sequences);

// True when Output is Input or one of the folders that contain it (links resolved), so that
// emptying it or moving files into it would touch the input files themselves.
bool OutputFolderHoldsInput(const std::string& Input, const std::string& Output);

// Removes everything inside Folder; links are removed as links, never followed. False (and
// nothing removed) when Folder itself is a link.
bool EmptyFolderContent(const std::string& Folder);

enum class TDereplicationResult { Done, Stopped, Cancelled };

class TDereplicator {
public:
  explicit TDereplicator(foundation::TRamLog& Log) : FLog(Log) {}

  // Called once the checks have passed and the comparison starts (the window's busy state).
  std::function<void()> OnStarted;
  // Asked once per file read; true stops the run before anything is copied or moved.
  std::function<bool()> Cancelled;

  // The whole run: checks (with their messages), reading, grouping, copying or moving, the
  // report and its RTF file in the input folder.
  TDereplicationResult Run(const TDereplicatorSettings& Settings);

  // What the last run read: the files in list order and their cleaned sequences.
  const std::vector<std::string>& Files() const { return FFiles; }

private:
  foundation::TRamLog& FLog;
  std::vector<std::string> FFiles;

  bool PrepareOutputFolder(const TDereplicatorSettings& Settings);
  bool ReadSequences(std::vector<std::string>& Sequences);
  void PlaceGroups(const TDereplicatorSettings& Settings,
                   const std::vector<std::vector<size_t>>& Groups);
};

} // namespace dnawelto
