#pragma once
// What the downloader's grid shows for a database: the text of each column and its background
// colour (0x00BBGGRR, kNoColor for the grid's own).
#include <cstdint>
#include <string>

namespace blasttools {

class TBlastFile;

inline constexpr uint32_t kNoColor = 0xFFFFFFFF;
inline constexpr uint32_t kClMarked = 0xCCFFFF;
inline constexpr uint32_t kClDownloadComplete = 0xBBEEBB;
inline constexpr uint32_t kClDownloadPartial = 0xDFFF88;
inline constexpr uint32_t kClServerError = 0x0078FF;
inline constexpr uint32_t kClInProgress = 0xCA62FC;
inline constexpr uint32_t kClDownloadIsOld = 0x4040FF;

enum TGridColumn : int {
  colGetIt,
  colName,
  colNcbiDate,
  colStatus,
  colDownloadDate,
  colVolumes,
  colTotalSize,
  kGridColumns
};

// The header texts, in column order.
const char* GridHeader(int Col);

struct TGridCell {
  std::string Text;
  uint32_t Color = kNoColor;
};

// The cell of a column for a database; InProgress: it is the one being downloaded.
TGridCell GridCell(const TBlastFile& File, int Col, bool InProgress);

// "" for 0, "N bytes" below 1024, then "x.y KB" below 1048576, else "x.y MB".
std::string FormatDbSize(int64_t Size);

// A date-time as a local date ("2024-01-31").
std::string LocalDateText(double DateTime);

} // namespace blasttools
