#pragma once
// The text of the workbench's HTML report: the page template held in the program and the values
// that fill its placeholders. Every text that comes from a file or its reads is HTML-escaped, and
// the page is filled in one pass, so that a value that looks like a placeholder stays as it is.
#include <cstdint>
#include <ctime>
#include <string>

namespace foundation {
class TEnhCellTable;
}

namespace quillon {

struct RReportTexts {
  std::string FileName; // the loaded file's name without folder
  std::string Version;  // "major.minor.release"
  // The program's page and the two footer links; an empty address shows the text without a link.
  std::string Url;
  std::string SendToFriendUrl;
  std::string CiteUrl;
  std::string Details;  // the file-details memo
  std::string Details2; // the SFF details memo (empty for other files)
  uint32_t ProcessingTimeMs = 0;
  // The overrepresented grid (header row included) and its width on screen, in pixels.
  const foundation::TEnhCellTable* OverrepTable = nullptr;
  int OverrepTableWidth = 0;
};

// The template as stored: placeholders "#FileName#", "#URL#", "#VER#", "#FileDetails#",
// "#OverRepTable#", "#Date#" and the footer links' "#FriendURL#" and "#CiteURL#".
const std::string& ReportTemplate();

// "Friday 18 of December 2026 - 9:05".
std::string ReportDateText(const std::tm& When);

// The memos' texts escaped, joined by a line break, every line break as "<br>" CR LF, then
// "Parsed in <ms> ms".
std::string FileDetailsHtml(const std::string& Details, const std::string& Details2,
                            uint32_t ProcessingTimeMs);

// The grid as an HTML table, cells longer than 52 characters broken by spaces, texts escaped.
std::string OverrepTableHtml(const foundation::TEnhCellTable& Table, int Width);

// The filled page.
std::string ReportPage(const RReportTexts& Texts, const std::tm& When);

// The report's proposed file name: the loaded file's name without folder and extension + ".htm".
std::string ReportFileNameFor(const std::string& LoadedFile);

// The chart pictures beside the page, "1.png" to "6.png".
std::string ReportPictureName(int Number);

inline constexpr const char* kReportDialogTitle = "Save report as...";
inline constexpr const char* kReportDialogFilter = "HTM|*.htm";
inline constexpr const char* kReportDefaultExt = "htm";

} // namespace quillon
