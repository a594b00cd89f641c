/*
 * Puts checks, folder moves, file listing and text splitting on top of std::filesystem and the
 * newer library's routines, keeping no state between calls. The checks that show a box also return
 * false, so a caller only has to stop. MoveFolderMerge either merges, through CopyFolderContent
 * and DeleteFolder, or renames, and only the rename raises EFileError here. The text helpers count
 * positions in characters where the search itself works in bytes.
 */
#include "foundation-legacy/FoundationServices.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/Folders.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace legacy {

bool FolderExistsMsg(const fs::path& Folder) {
  if (FolderExists(Folder)) return true;
  if (Folder.empty())
    ShowInfo("No folder specified!");
  else if (Folder.is_absolute()) // a drive colon marks a full path where paths have drives
    ShowError("Folder does not exist:\r\n" + Folder.string());
  else
    ShowError("A relative path was provided instead of a full path!\r\n" + Folder.string());
  return false;
}

bool FileExistsMsg(const fs::path& FileName) {
  std::error_code ec;
  if (!FileName.empty() && fs::is_regular_file(FileName, ec)) return true;
  ShowInfo(FileName.empty() ? "No file specified!"
                            : "File \"" + FileName.string() + "\" does not exist");
  return false;
}

fs::path GetAppFolder() { return platform::ProgramFolder(); }

bool CanWriteToFolderMsg(const fs::path& Path) {
  if (foundation::CanWriteToFolder(Path)) return true;
  ShowInfo(foundation::CannotWriteToText(Path.string()));
  return false;
}

std::vector<std::string> FileToTSL(const fs::path& FileName) {
  return foundation::FileToTSL(FileName);
}

void DeleteFolder(const fs::path& Folder) {
  if (!FolderExists(Folder)) return;
  std::error_code ec;
  fs::remove_all(Folder, ec);
}

void MoveFolderMerge(const fs::path& Source, const fs::path& Target, bool Overwrite) {
  // With the error code overload a Target that does not exist gives false instead of an exception,
  // so the code goes on to the rename.
  std::error_code same;
  // Merging a folder into itself would copy nothing and then delete it with all its content.
  if (fs::equivalent(Source, Target, same)) return;
  if (FolderExists(Target)) {
    CopyFolderContent(Source, Target, Overwrite);
    DeleteFolder(Source);
    return;
  }
  std::error_code ec;
  // A rename cannot cross file systems; that failure, like others, arrives in ec and becomes an
  // EFileError naming both folders.
  fs::rename(Source, Target, ec);
  if (ec) throw EFileError("Cannot move folder " + Source.string() + " to " + Target.string());
}

void ListFiles(const fs::path& Folder, const std::vector<std::string>& Masks,
               std::vector<std::string>& List) {
  std::error_code ec;
  // A folder that cannot be opened sets ec, so the loop is skipped and List keeps what it had.
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec)) continue;
    const std::string name = it->path().filename().string();
    if (name.empty()) continue;
    for (const std::string& mask : Masks) {
      if (MatchesMask(name, mask)) {
        List.push_back(it->path().string());
        // One match is enough: without the break "a.txt" would be listed twice for the masks
        // "*.txt" and "a.*".
        break;
      }
    }
  }
}

std::string CopyTo(const std::string& S, int From, const std::string& SubStr) {
  const size_t at = SubStr.empty() ? std::string::npos : S.find(SubStr);
  if (at == std::string::npos) return {};
  // The byte offset becomes a count of the characters before SubStr, which is also the 1-based
  // position of the last character wanted. With "name=value", From 1 and "=", at and end are both
  // 4 and the result is "name".
  const int end = static_cast<int>(platform::CharCount(std::string_view(S).substr(0, at)));
  return CopyFromTo(S, From, end);
}

// Each separator is replaced by a line feed and the line splitter does the rest: "a;;b" becomes
// three lines, the middle one empty. The search resumes behind the whole separator, so matches do
// not overlap: "a,,,b" split at ",," gives "a" and ",b".
std::vector<std::string> SplitToStringList(const std::string& Text, const std::string& Separator) {
  if (Separator.empty()) return platform::SplitLines(Text);
  std::string lines;
  size_t start = 0;
  for (size_t at = Text.find(Separator); at != std::string::npos;
       at = Text.find(Separator, start)) {
    lines.append(Text, start, at - start);
    lines += '\n';
    start = at + Separator.size();
  }
  lines.append(Text, start);
  return platform::SplitLines(lines);
}

std::string FormatBigNumber(int Decimals, int64_t Value) {
  if (Value == 0) return "0";
  // Negative values of any size also leave here as plain numbers.
  if (Value < 1000) return std::to_string(Value);
  static constexpr const char* kUnits[] = {" K", " M", " G", " T"};
  long double divisor = 1000.0L;
  int unit = 0;
  // The divisor grows until the scaled value is below 1000 or the unit is T. For 1500000 it takes
  // one step to 1000000 and " M"; with Decimals 0 the 1.5 is rounded to "2 M".
  while (unit < 3 && static_cast<long double>(Value) >= divisor * 1000.0L) {
    divisor *= 1000.0L;
    ++unit;
  }
  const long double scaled = static_cast<long double>(Value) / divisor;
  if (Decimals <= 0) return std::to_string(std::llround(scaled)) + kUnits[unit];
  return foundation::FormatRealDigits(static_cast<uint8_t>(std::min(Decimals, 255)), false,
                                      scaled) +
         kUnits[unit];
}

} // namespace legacy
