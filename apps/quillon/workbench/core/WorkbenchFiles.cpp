/*
 * Sorts reads files by type, builds and stores the overrepresented-sequence table, and formats
 * byte sizes. For a table, OverrepTableText makes the content, and SaveOverrepTable derives the
 * path from the reads file and replaces the file atomically.
 */
#include "apps/quillon/workbench/core/WorkbenchFiles.h"

#include "foundation-legacy/NgsParser.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "platform/AtomicFile.h"
#include "sequence/QuarnDNA.h"

namespace quillon {

TReadsFileType ReadsFileTypeOf(const std::string& Path) {
  if (legacy::IsFastqFile(Path)) return rfFastq;
  if (legacy::IsSffFile(Path)) return rfSff;
  if (sequence::IsFastaFile(Path)) return rfFasta;
  return rfNone;
}

// "/data/a.fastq" gives "Overrep seq-a.fastq.txt". As the folder is left out, reads files of the
// same name share one table.
std::string OverrepTableName(const std::string& ReadsFile) {
  return "Overrep seq-" + std::filesystem::path(ReadsFile).filename().string() + ".txt";
}

std::string OverrepTableText(const std::vector<std::pair<std::string, std::string>>& Rows) {
  std::string text;
  for (const auto& [sequence, percentAfter] : Rows)
    text += sequence + "," + percentAfter + "\r\n";
  return text;
}

bool SaveOverrepTable(const std::filesystem::path& Folder, const std::string& ReadsFile,
                      const std::string& Text, std::filesystem::path& Written, std::string& Error) {
  // Written is set before the attempt, so it names the intended path even when the write fails.
  Written = Folder / OverrepTableName(ReadsFile);
  return platform::WriteFileAtomic(Written, Text, &Error);
}

std::string FormatBytesCut(int Decimals, int64_t Size) {
  if (Size == 0) return "0 Bytes";
  if (Size < 1024) return std::to_string(Size) + " bytes";
  struct RUnit {
    int64_t Limit;
    double Divisor;
    const char* Name;
  };
  static constexpr RUnit kUnits[] = {{1048576LL, 1024.0, " KB"},
                                     {1073741824LL, 1048576.0, " MB"},
                                     {1099511627776LL, 1073741824.0, " GB"},
                                     {INT64_MAX, 1099511627776.0, " TB"}};
  // The first limit above Size picks the unit: 1536 gives 1.5 in KB, while 1048576 is no longer
  // below the KB limit and counts as 1 in MB. The INT64_MAX test makes the last row take whatever
  // is left, including INT64_MAX itself.
  for (const RUnit& unit : kUnits)
    if (Size < unit.Limit || unit.Limit == INT64_MAX)
      return legacy::FloatToTextCut(Decimals, static_cast<double>(Size) / unit.Divisor) + unit.Name;
  return {};
}

} // namespace quillon
