#pragma once
// The 7-Zip command-line extractor ("7za"), started with an argv vector, never through a shell.
// Before anything is written, an archive's entries are listed and checked: an entry with an
// absolute path, a ".." component or a symbolic or hard link refuses the whole archive, so that
// no archive from a server can write outside the chosen folder or plant a link there.
#include <functional>
#include <string>
#include <vector>

namespace download {

// "7za" of the program's "system" folder, else the one on the PATH; empty when neither.
std::string FindSevenZip();

struct TArchiveEntry {
  std::string Path;
  bool IsFolder = false;
  bool IsLink = false;
};

// The entries of the extractor's technical listing ("7za l -slt").
std::vector<TArchiveEntry> ParseSevenZipListing(const std::string& Text);

// Empty when every entry may be extracted; else the reason for the first one that may not.
std::string UnsafeArchiveEntry(const std::vector<TArchiveEntry>& Entries);

enum class TExtractStatus { Extracted, NotStarted, Refused, Stopped };

// Lists Archive, checks its entries, then runs "7za e -y Archive -oFolder" (every file straight
// into Folder, without the archive's folders) with all its output written to LogFile. Stop is
// asked while the extractor runs and ends it. Reason tells why on NotStarted and Refused. Whether
// the extraction went well is for the caller to read in the log ("Everything is Ok").
TExtractStatus ExtractFlat(const std::string& SevenZip, const std::string& Archive,
                           const std::string& Folder, const std::string& LogFile,
                           const std::function<bool()>& Stop, std::string& Reason);

// As ExtractFlat, but keeps the archive's folders below Folder ("7za x").
TExtractStatus ExtractTree(const std::string& SevenZip, const std::string& Archive,
                           const std::string& Folder, const std::string& LogFile,
                           const std::function<bool()>& Stop, std::string& Reason);

// True when the extractor's log says that every entry was written: "Everything is Ok" after the
// log's first character, letter case ignored.
bool ExtractorSucceeded(const std::string& LogFile);

} // namespace download
