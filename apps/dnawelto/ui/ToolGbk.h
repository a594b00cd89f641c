#pragma once
// The GenBank-to-FASTA conversion without its window: every record of the chosen GenBank files
// becomes a FASTA file in "Converted GBK/" below their folder, named from the record's fields.
#include "sequence/ParseGenBankW.h"

#include <functional>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace dnawelto {

inline constexpr const char* kConvertedGbkFolder = "Converted GBK/";

// Which record fields make up the output names (all by default).
using TGbkNaming = sequence::TGbkNameFields;

class TGbkConverter {
public:
  explicit TGbkConverter(foundation::TRamLog& Log) : FLog(Log) {}

  TGbkNaming Naming;
  bool ShowDuplicates = true; // warn about every FASTA file written over

  // Progress of the current file's records, and the end of each file (the window's progress
  // bars and its message pump).
  std::function<void(int Records)> OnFileStarted;
  std::function<void(int Done)> OnRecordDone;
  std::function<void()> OnFileDone;

  // Converts the selected files (names inside Folder, in list order): the output folder is
  // created and tested first; an empty selection logs "No files selected.". False when nothing
  // was converted for one of those reasons.
  bool Convert(const std::string& Folder, const std::vector<std::string>& Selected);
  // One GenBank file, every record into OutputFolder.
  void ProcessFile(const std::string& FullName, const std::string& OutputFolder);

  static std::string OutputFolderOf(const std::string& Folder);
  // Counters of the last Convert.
  int Written() const { return FWritten; }
  int Overwritten() const { return FOverwritten; }

private:
  foundation::TRamLog& FLog;
  int FWritten = 0;
  int FOverwritten = 0;
};

} // namespace dnawelto
