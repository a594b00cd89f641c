/*
 * Unpacks an archive with two runs of the 7za program. The first run's listing is collected in
 * memory, parsed into entries and checked; only when no entry is objected to does the second run
 * write files, with its output going to the log. The flat and the tree variant share this path and
 * differ in the command letter alone. A result of Extracted means that the second run was started
 * and not aborted, so the caller still has to pass the same log to ExtractorSucceeded.
 */
#include "download/SevenZip.h"

#include "foundation/ccCore.h"
#include "platform/ConsoleRunner.h"
#include "platform/Folders.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace download {
namespace {

std::string ValueOf(const std::string& line, const char* key) {
  const std::string prefix = std::string(key) + " = ";
  return line.starts_with(prefix) ? line.substr(prefix.size()) : std::string();
}

// Compares whole components and takes both slashes as separators: "a/../b" splits into "a", ".."
// and "b" and is caught, while "a..b" is a single component and passes.
bool HasParentStep(const std::string& path) {
  size_t from = 0;
  while (from <= path.size()) {
    size_t end = path.find_first_of("/\\", from);
    if (end == std::string::npos) end = path.size();
    if (path.compare(from, end - from, "..") == 0 && end - from == 2) return true;
    from = end + 1;
  }
  return false;
}

} // namespace

std::string FindSevenZip() {
  const fs::path own = platform::SystemFolder() / "7za";
  std::error_code ec;
  // The error_code form does not throw, so a path that cannot be examined counts as no extractor
  // and the PATH is tried next.
  if (fs::is_regular_file(own, ec)) return own.string();
  return platform::FindProgramOnPath("7za").string();
}

std::vector<TArchiveEntry> ParseSevenZipListing(const std::string& Text) {
  std::vector<TArchiveEntry> entries;
  // The archive's own block comes before the "----------" line; the entries follow it.
  size_t from = Text.find("\n----------");
  if (from == std::string::npos) return entries;
  from = Text.find('\n', from + 1);
  bool open = false;
  // Here from stands on the line break before the line to read; npos, set after the last line,
  // ends the loop.
  while (from != std::string::npos && from < Text.size()) {
    size_t end = Text.find('\n', from + 1);
    std::string line =
        Text.substr(from + 1, end == std::string::npos ? std::string::npos : end - from - 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    from = end;
    if (line.starts_with("Path = ")) {
      entries.push_back({ValueOf(line, "Path"), false, false});
      open = true;
    } else if (!open) {
      // Properties ahead of the first Path belong to no entry, and entries.back() on an empty
      // vector would be undefined behaviour.
      continue;
    } else if (line.starts_with("Folder = ")) {
      entries.back().IsFolder = ValueOf(line, "Folder") == "+";
    } else if (line.starts_with("Mode = ")) {
      const std::string mode = ValueOf(line, "Mode");
      if (!mode.empty() && (mode[0] == 'l' || mode[0] == 'h')) entries.back().IsLink = true;
    } else if (line.starts_with("Symbolic Link = ") || line.starts_with("Hard Link = ")) {
      // A key with nothing after it does not make the entry a link. ValueOf gives an empty string
      // for the key this line does not start with, so asking for both is enough.
      if (!ValueOf(line, "Symbolic Link").empty() || !ValueOf(line, "Hard Link").empty())
        entries.back().IsLink = true;
    }
  }
  return entries;
}

std::string UnsafeArchiveEntry(const std::vector<TArchiveEntry>& Entries) {
  for (const TArchiveEntry& entry : Entries) {
    if (entry.Path.starts_with('/') || entry.Path.starts_with('\\'))
      return "absolute path in the archive: " + entry.Path;
    if (HasParentStep(entry.Path)) return "\"..\" in an archive path: " + entry.Path;
    if (entry.IsLink) return "link in the archive: " + entry.Path;
  }
  return "";
}

namespace {

// Lists and checks Archive, then runs the extractor with Command ("e" flat, "x" with folders).
TExtractStatus Extract(const std::string& SevenZip, const char* Command, const std::string& Archive,
                       const std::string& Folder, const std::string& LogFile,
                       const std::function<bool()>& Stop, std::string& Reason) {
  // Cleared first, so that a Stopped result comes back with an empty Reason and not with one from
  // an earlier call.
  Reason.clear();
  std::string listing;
  platform::ConsoleRunner lister({SevenZip, "l", "-slt", "--", Archive});
  lister.SetOnOutput([&](std::string_view chunk) { listing.append(chunk); });
  if (Stop) lister.SetAbortCheck(Stop);
  const auto listed = lister.Run();
  if (listed == platform::ConsoleRunner::Status::StartFailed) {
    Reason = lister.ErrorText();
    return TExtractStatus::NotStarted;
  }
  if (listed == platform::ConsoleRunner::Status::Aborted) return TExtractStatus::Stopped;
  const std::vector<TArchiveEntry> entries = ParseSevenZipListing(listing);
  // An empty list is refused too: output in a form the parser does not recognise would otherwise
  // pass the check for lack of entries to object to.
  if (lister.ExitCode() != 0 || entries.empty()) {
    Reason = "the archive cannot be read";
    return TExtractStatus::Refused;
  }
  Reason = UnsafeArchiveEntry(entries);
  if (!Reason.empty()) return TExtractStatus::Refused;

  // Opened only after the check has passed, so a refused archive leaves an earlier log as it was.
  std::ofstream log(LogFile, std::ios::binary | std::ios::trunc);
  if (!log) {
    Reason = "cannot write " + LogFile;
    return TExtractStatus::NotStarted;
  }
  // -y answers the extractor's questions in advance, as nobody is there to reply. -- ends the
  // switches, so an archive name that begins with a dash is still taken as a file.
  platform::ConsoleRunner extractor({SevenZip, Command, "-y", "-o" + Folder, "--", Archive});
  extractor.SetOnOutput([&](std::string_view chunk) { log.write(chunk.data(), chunk.size()); });
  if (Stop) extractor.SetAbortCheck(Stop);
  const auto status = extractor.Run();
  if (status == platform::ConsoleRunner::Status::StartFailed) {
    Reason = extractor.ErrorText();
    return TExtractStatus::NotStarted;
  }
  return status == platform::ConsoleRunner::Status::Aborted ? TExtractStatus::Stopped
                                                            : TExtractStatus::Extracted;
}

} // namespace

TExtractStatus ExtractFlat(const std::string& SevenZip, const std::string& Archive,
                           const std::string& Folder, const std::string& LogFile,
                           const std::function<bool()>& Stop, std::string& Reason) {
  return Extract(SevenZip, "e", Archive, Folder, LogFile, Stop, Reason);
}

TExtractStatus ExtractTree(const std::string& SevenZip, const std::string& Archive,
                           const std::string& Folder, const std::string& LogFile,
                           const std::function<bool()>& Stop, std::string& Reason) {
  return Extract(SevenZip, "x", Archive, Folder, LogFile, Stop, Reason);
}

bool ExtractorSucceeded(const std::string& LogFile) {
  std::ifstream in(LogFile, std::ios::binary);
  // A log that cannot be opened gives empty text here and therefore counts as a failed extraction.
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The extractor's report starts with its banner, so the line never opens the log.
  return foundation::PosInsensitive("Everything is Ok", text) > 1;
}

} // namespace download
