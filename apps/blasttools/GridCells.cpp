/*
 * Turns the state of one TBlastFile into the text and background colour of a grid cell. GridCell
 * picks both by column and calls LocalDateText and FormatDbSize for dates and sizes. Nothing is
 * stored between calls, so a cell shows the state at the time it is asked for.
 */
#include "apps/blasttools/GridCells.h"

#include "apps/blasttools/uBlastFile.h"
#include "platform/Clock.h"

#include <cstdio>

namespace blasttools {

const char* GridHeader(int Col) {
  static const char* headers[kGridColumns] = {
      "Get it",        "Database name",      "NCBI date",    "Download status",
      "Download date", "Downloaded volumes", "Total DB size"};
  // An index outside the columns gives an empty text, never null.
  return Col >= 0 && Col < kGridColumns ? headers[Col] : "";
}

std::string FormatDbSize(int64_t Size) {
  if (Size == 0) return "";
  if (Size < 1024) return std::to_string(Size) + " bytes";
  char text[64];
  // The unit is chosen before rounding: 1536 gives "1.5 KB", 1048575 still gives "1024.0 KB", and
  // 1048576 gives "1.0 MB".
  if (Size < 1048576)
    std::snprintf(text, sizeof text, "%.1f KB", static_cast<double>(Size) / 1024.0);
  else
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(Size) / 1048576.0);
  return text;
}

std::string LocalDateText(double DateTime) {
  return platform::LocalTimeText(platform::FromDateTime(DateTime), "%Y-%m-%d");
}

TGridCell GridCell(const TBlastFile& File, int Col, bool InProgress) {
  TGridCell cell;
  switch (Col) {
  case colGetIt:
    cell.Text = File.GetIt ? "Yes" : "No";
    if (File.GetIt) cell.Color = kClMarked;
    break;
  case colName:
    cell.Text = File.Name;
    break;
  case colNcbiDate:
    cell.Text = File.DateOnFTP == 0 ? "Not found!" : LocalDateText(File.DateOnFTP);
    if (File.UpdateAvailable) cell.Color = kClServerError;
    break;
  case colStatus:
    cell.Text = File.DownloadStatus();
    if (File.Partial()) cell.Color = kClDownloadPartial;
    // Tested after Partial, so the complete colour wins if both hold.
    if (File.DownloadComplete()) cell.Color = kClDownloadComplete;
    break;
  case colDownloadDate:
    if (InProgress) {
      cell.Text = "In progress";
      cell.Color = kClInProgress;
    } else {
      cell.Text = File.DateDownloaded == 0 || File.Count() == 0
                      ? "Never"
                      : LocalDateText(File.DateDownloaded);
    }
    break;
  case colVolumes:
    cell.Text = File.Count() == 0
                    ? "File not found on server!"
                    : std::to_string(File.DownloadedVolumes()) + "/" + std::to_string(File.Count());
    break;
  case colTotalSize:
    cell.Text = FormatDbSize(File.TotalSize());
    break;
  default:
    break;
  }
  // Stands after the switch so that an outdated download colours its whole row, replacing any
  // colour set above.
  if (File.DownloadIsOld()) cell.Color = kClDownloadIsOld;
  return cell;
}

} // namespace blasttools
