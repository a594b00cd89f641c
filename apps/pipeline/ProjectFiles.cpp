/*
 * Names, copies and checks the files that belong to a project. Table, width and log names are all
 * derived from the task file's name, so a backup needs just one new name and the same functions
 * give the rest. The width functions write and read back a small text file, and the path checks
 * refuse folders that lead out of the project folder. No state is kept between calls.
 */
#include "apps/pipeline/ProjectFiles.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "platform/AtomicFile.h"
#include "platform/TextLines.h"

#include <ctime>
#include <fstream>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// The empty name is handled first because replace_extension would turn it into a bare ".trv". Only
// the last extension is replaced: "a.b.tsk" gives "a.b.trv".
std::string WithExtension(const std::string& ProjectFile, const char* Extension) {
  if (ProjectFile.empty()) return {};
  return fs::path(ProjectFile).replace_extension(Extension).string();
}

// Looks for all four files, so a table or log left without its task list also blocks the name.
bool AnyExists(const std::string& TaskFile) {
  std::error_code ec;
  const std::string table = GetTableFileName(TaskFile);
  for (const std::string& file :
       {TaskFile, table, GetHeaderFileName(table), GetLogFileName(TaskFile)})
    if (fs::exists(file, ec)) return true;
  return false;
}

// At most nine digits keep the value below 1,000,000,000, so the int cannot overflow. Signs and
// blanks are refused. Value counts only when the result is true: "12x" returns false but leaves 12
// in it.
bool ParseWidth(const std::string& Text, int& Value) {
  if (Text.empty() || Text.size() > 9) return false;
  Value = 0;
  for (char c : Text) {
    if (c < '0' || c > '9') return false;
    Value = Value * 10 + (c - '0');
  }
  return true;
}

} // namespace

std::string GetTableFileName(const std::string& ProjectFile) {
  return WithExtension(ProjectFile, ".trv");
}

std::string GetLogFileName(const std::string& ProjectFile) {
  return WithExtension(ProjectFile, ".rtf");
}

std::string GetHeaderFileName(const std::string& TableFile) {
  return TableFile.empty() ? std::string() : TableFile + ".hdr";
}

std::string DateTimeStamp(std::chrono::system_clock::time_point Time) {
  const std::time_t t = std::chrono::system_clock::to_time_t(Time);
  std::tm local{};
  // localtime_r fills the caller's struct instead of a shared static one, so calls from several
  // threads do not disturb each other.
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%y-%m-%d %H.%M.%S", &local);
  return text;
}

std::string UniqueBackupFileName(const std::string& ProjectFolder,
                                 std::chrono::system_clock::time_point Time) {
  const std::string stem = (fs::path(ProjectFolder) / "Backups" / DateTimeStamp(Time)).string();
  // The extension is added as text because the stamp itself contains dots: replace_extension would
  // take the seconds of "10.11.12" for an extension and drop them.
  std::string name = stem + ".tsk";
  for (int n = 2; AnyExists(name); ++n)
    name = stem + " (" + std::to_string(n) + ").tsk";
  return name;
}

bool CopyProjectFiles(const std::string& ProjectFile, const std::string& BackupTaskFile) {
  std::error_code ec;
  // An error here needs no test of its own: without the folder the task list cannot be copied
  // below, and the result is false.
  fs::create_directories(fs::path(BackupTaskFile).parent_path(), ec);
  const std::string table = GetTableFileName(ProjectFile);
  const std::string backupTable = GetTableFileName(BackupTaskFile);
  const std::pair<std::string, std::string> files[] = {
      {ProjectFile, BackupTaskFile},
      {table, backupTable},
      {GetHeaderFileName(table), GetHeaderFileName(backupTable)},
      {GetLogFileName(ProjectFile), GetLogFileName(BackupTaskFile)}};
  bool copied = false;
  for (const auto& [from, to] : files) {
    // A missing task list leaves copied false, though the other files are still copied.
    if (!fs::exists(from, ec)) continue;
    const bool ok = fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
    if (from == ProjectFile) copied = ok;
  }
  return copied;
}

bool SaveColumnWidths(const fs::path& FileName, const std::vector<int>& Widths) {
  std::string text = "Column widths\r\n" + std::to_string(Widths.size()) + "\r\n";
  for (int width : Widths)
    text += std::to_string(width) + "\r\n";
  return platform::WriteFileAtomic(FileName, text);
}

std::optional<std::vector<int>> LoadColumnWidths(const fs::path& FileName, int ColCount) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return std::nullopt;
  // A width file is a few bytes a column; anything far larger is not one.
  std::string bytes;
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  // The 64 bytes leave room for the title and count lines, and 12 a column for nine digits with CR
  // LF (11 bytes). Three columns allow 64 + 36 = 100 bytes.
  if (bytes.size() > 64 + 12 * static_cast<size_t>(ColCount)) return std::nullopt;
  const std::vector<std::string> lines = platform::SplitLines(bytes);
  int count = 0;
  if (lines.size() < 2 || !ParseWidth(lines[1], count) || count != ColCount) return std::nullopt;
  // Three columns need at least five lines: title, count and three widths. Further lines are
  // ignored.
  if (lines.size() < 2 + static_cast<size_t>(count)) return std::nullopt;
  // A width line that is not a plain number keeps 80, so it costs only its own column.
  std::vector<int> widths(static_cast<size_t>(count), 80);
  for (int c = 0; c < count; ++c) {
    int width = 0;
    if (ParseWidth(lines[2 + static_cast<size_t>(c)], width))
      widths[static_cast<size_t>(c)] = width;
  }
  return widths;
}

bool IsProjectRelativePath(const std::string& Path, bool OneComponent) {
  if (Path.empty()) return false;
  // The first character is tested as well because is_absolute depends on the platform: POSIX does
  // not count "\x" as absolute, nor Windows "/x" without a drive.
  if (fs::path(Path).is_absolute() || Path.front() == '/' || Path.front() == '\\') return false;
  if (OneComponent && (Path.find('/') != std::string::npos || Path.find('\\') != std::string::npos))
    return false;
  // A Windows-made file may separate its folders with '\'.
  size_t from = 0;
  while (from <= Path.size()) {
    size_t end = Path.find_first_of("/\\", from);
    if (end == std::string::npos) end = Path.size();
    // Only a whole component counts: "a/../b" yields "a", then ".." from position 2 to 4, and is
    // refused, while "a..b" passes.
    if (Path.compare(from, end - from, "..") == 0 && end - from == 2) return false;
    from = end + 1;
  }
  return true;
}

std::string CheckProjectPaths(const TTask& Task) {
  if (const auto* genome = dynamic_cast<const TGenome*>(&Task)) {
    // An empty field is let through before the path test, which would refuse it.
    if (!genome->DirPrefix.empty() && !IsProjectRelativePath(genome->DirPrefix, true))
      return "\"Output folder\" must be a name of a folder inside the project folder (no path): " +
             genome->DirPrefix;
  }
  if (const auto* img = dynamic_cast<const TTaskIMG*>(&Task)) {
    for (const std::string* folder : {&img->OutputDir, &img->FastaSplits})
      if (!folder->empty() && !IsProjectRelativePath(*folder, false))
        return "Output folders must lie inside the project folder: " + *folder;
  }
  return {};
}

} // namespace pipeline
