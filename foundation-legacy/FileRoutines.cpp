/*
 * Free functions for paths, files, texts, bytes, base letters and durations, many of them thin
 * layers over the foundation and platform helpers. Text writers replace a file whole through an
 * atomic write or add to its end, and a merge lists the matching files first and then appends them
 * one by one under a file lock. Failures reach the caller in different ways: an EFileError, an
 * error message with a neutral result, or a count, so each call needs its own check. The state
 * they share is the application name, which must be set before the ini file path is asked for.
 */
#include "foundation-legacy/FileRoutines.h"

#include "foundation/cmWrapString.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace legacy {

// Serves as both the data folder's name and the ini file's stem. While it is empty,
// GetAppIniFileName fails the name assertion in GetAppDataFolder.
std::string AppName;

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// True for regular files, also through a symbolic link. A folder, a missing path and a path that
// cannot be examined all give false, since the error code overload does not throw for them.
bool FileExists(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// Writes all bytes to the descriptor; false on failure.
bool WriteAll(int fd, std::string_view bytes) {
  // One write may take fewer bytes than offered, so the loop goes on with the rest. A call
  // interrupted by a signal is repeated, and empty input succeeds without a write.
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void AppendOrThrow(const fs::path& fileName, std::string_view bytes) {
  if (!AppendBytesToFile(fileName, bytes, false))
    throw EFileError("Cannot write to file: " + fileName.string());
}

// A file that replaces the old one whole, in a folder that must exist.
void ReplaceOrThrow(const fs::path& fileName, std::string_view bytes) {
  std::string error;
  if (!platform::WriteFileAtomicInExistingFolder(fileName, bytes, &error)) throw EFileError(error);
}

// Creates the file's folder; false (after the error box) when that fails.
bool ForceFolderOf(const fs::path& fileName) {
  const std::string folder = ExtractFolder(fileName.string());
  // A bare file name has no folder to create and counts as success. An empty file name does not
  // get this far: ExtractFolder throws.
  return folder.empty() || ForceDirectoriesMsg(folder);
}

// A name is valid when correcting it would change nothing. The limit of 255 counts bytes, so a
// name with multi-byte characters reaches it with fewer letters.
bool IsValidFileName(const std::string& name) {
  return !name.empty() && name.size() <= 255 && name != "." && name != ".." &&
         CorrectFilename(name, "_") == name;
}

} // namespace

// --- Paths and folders ---

bool IsFolder(const fs::path& Path) { return !FileExists(Path) && FolderExists(Path, true); }

std::string ExtractFolder(const std::string& Path) {
  if (Path.empty()) throw EFileError("The path cannot be empty!");
  return foundation::ExtractFolder(Path, false);
}

std::string ExtractNameNoExt(const std::string& Text) {
  // Text without a dot comes back untouched, with any folder part still in front.
  if (Text.find('.') == std::string::npos) return Text;
  return ExtractOnlyName(Text);
}

// Replaces control characters and the six listed signs one for one, so the length stays the same.
// Slashes and colons are kept because the text is a whole path. The unsigned cast keeps bytes of
// 128 and above, as in UTF-8 letters, from counting as control characters.
std::string CorrectPath(const std::string& Text, char ReplaceChar) {
  std::string out = Text;
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("\"*<>?|").find(c) != std::string_view::npos)
      c = ReplaceChar;
  return out;
}

fs::path GetAppDataFolder(const std::string& Name, bool ForceFolder) {
  platform::Assert(IsValidFileName(Name), "Invalid chars in AppName2: " + Name);
  const fs::path folder = platform::AppDataFolder(Name);
  if (ForceFolder && !FolderExists(folder)) ForceDirectories(folder);
  return folder;
}

fs::path GetAppIniFileName(bool ForceFolder) {
  return GetAppDataFolder(AppName, ForceFolder) / (AppName + ".ini");
}

fs::path GetAppSystemFolder() { return platform::SystemFolder(); }

// --- Files ---

int64_t GetFileSize(const fs::path& FileName) {
  // A missing file throws, while one that cannot be opened or examined shows an error and gives 0.
  // A result of 0 can therefore mean an empty file or a failed read.
  if (!FileExistsMsg(FileName)) throw EFileError("GetFileSize - File does not exist!");
  const int fd = ::open(FileName.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st {};
  if (fd < 0 || ::fstat(fd, &st) != 0) {
    ShowError("Cannot read the size of " + FileName.string() + "\r\n" + std::strerror(errno));
    if (fd >= 0) ::close(fd);
    return 0;
  }
  ::close(fd);
  return static_cast<int64_t>(st.st_size);
}

bool IsFileInUse(const fs::path& FileName) {
  if (!FileExists(FileName)) return false;
  const int fd = ::open(FileName.c_str(), O_RDWR | O_CLOEXEC);
  // Any failure to open for reading and writing counts as in use, so a file without write
  // permission does too.
  if (fd < 0) return true;
  // The lock is advisory: it detects only holders that also use flock. Closing the descriptor
  // releases it, so the answer holds just for this moment.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

void StringToFile(const fs::path& FileName, const std::string& Text, bool Overwrite,
                  bool ForceFolder) {
  // When the folder cannot be created the function returns without throwing, and nothing is
  // written.
  if (ForceFolder && !ForceFolderOf(FileName)) return;
  if (Overwrite || !FileExists(FileName)) {
    ReplaceOrThrow(FileName, Text);
    return;
  }
  std::string old;
  if (!foundation::ReadWholeFile(FileName, old))
    throw EFileError("Cannot read file: " + FileName.string());
  // Plain ASCII has the same bytes in 8-bit text and in UTF-8, and a file with the UTF-8 mark
  // already takes any character. In both cases the text can go to the end without touching the old
  // content.
  if (old.starts_with(kUtf8Bom) || platform::IsAscii(Text)) {
    AppendOrThrow(FileName, Text);
    return;
  }
  // 8-bit text cannot take these characters: the whole file becomes UTF-8.
  ReplaceOrThrow(FileName, std::string(kUtf8Bom) + platform::AnsiToUtf8(old) + Text);
}

void StringToFileA(const fs::path& FileName, const std::string& AnsiText, bool Overwrite,
                   bool ForceFolder) {
  // Unlike StringToFile, this one adds the bytes as they are and never looks at the encoding of
  // the old content.
  if (ForceFolder && !ForceFolderOf(FileName)) return;
  if (Overwrite || !FileExists(FileName))
    ReplaceOrThrow(FileName, AnsiText);
  else
    AppendOrThrow(FileName, AnsiText);
}

void AppendFileTo(const fs::path& SourceFile, const fs::path& TargetFile,
                  const std::string& Separator) {
  if (!FileExists(TargetFile)) throw EFileError("File does not exist!\r\n" + TargetFile.string());
  const int out = ::open(TargetFile.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (out < 0) throw EFileError("Cannot open file: " + TargetFile.string());
  const int in = ::open(SourceFile.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat source {};
  // The order matters: the separator is written only once the source is open and measured and the
  // target is locked, so a failure in those steps leaves the target unchanged. The lock does not
  // wait; a target locked elsewhere fails at once.
  bool ok = in >= 0 && ::fstat(in, &source) == 0 && ::flock(out, LOCK_EX | LOCK_NB) == 0 &&
            WriteAll(out, Separator);
  // The source as it was when opened: a file appended to itself grows as it is read.
  off_t left = source.st_size;
  char chunk[65536];
  while (ok && left > 0) {
    const ssize_t n = ::read(in, chunk, static_cast<size_t>(std::min<off_t>(left, sizeof chunk)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Zero bytes before the expected size means the source became shorter meanwhile; what was
      // read is kept and counts as success.
      ok = n == 0;
      break;
    }
    ok = WriteAll(out, std::string_view(chunk, static_cast<size_t>(n)));
    left -= n;
  }
  if (in >= 0) ::close(in);
  // Closing also releases the lock, and it can report a write error that came late, so its result
  // counts.
  if (::close(out) != 0) ok = false;
  if (!ok) throw EFileError("Cannot append " + SourceFile.string() + " to " + TargetFile.string());
}

// Returns the number of files appended. The list is made before the output is created, and the
// separator goes in front of each file, the first included. An exception from one file ends the
// merge, with the earlier files already in the output.
int MergeFiles(const fs::path& Folder, const std::string& Masks, const fs::path& OutFile,
               bool Recursive, const std::string& Separator) {
  const auto files = ListFilesOf(Folder, Masks, true, Recursive);
  if (!files) return 0;
  if (!FileExists(OutFile)) StringToFile(OutFile, "", true, true);
  std::error_code ec;
  int merged = 0;
  for (const std::string& file : *files) {
    // The output may lie in the folder and match the masks: it never takes itself in.
    if (fs::equivalent(file, OutFile, ec)) continue;
    AppendFileTo(file, OutFile, Separator);
    ++merged;
  }
  return merged;
}

std::optional<std::vector<std::string>>
ListFilesOf(const fs::path& Folder, const std::string& Masks, bool FullPath, bool Recursive) {
  // No value means the folder does not exist; an empty list means nothing matched.
  if (!FolderExists(Folder)) return std::nullopt;
  const std::vector<std::string> masks = SplitToStringList(Masks, ";");
  std::vector<std::string> files;
  ListFiles(Folder, masks, files);
  if (Recursive) {
    std::error_code ec;
    for (fs::recursive_directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
      // The directory test follows links, so the second test is needed to keep the files of linked
      // folders out.
      if (it->is_directory(ec) && !it->is_symlink(ec)) ListFiles(it->path(), masks, files);
    }
  }
  // Names from different subfolders may repeat once their paths are cut off.
  if (!FullPath)
    for (std::string& file : files)
      file = fs::path(file).filename().string();
  return files;
}

// Returns the number of files that could not be copied, or -1 when the source itself cannot be
// listed. The target folder is created first, even in that case.
int CopyFolderContent(const fs::path& Source, const fs::path& Target, bool Overwrite) {
  CreateFolder(Target);
  std::error_code ec;
  fs::directory_iterator it(Source, ec);
  if (ec) return -1;
  int failures = 0;
  for (fs::directory_iterator end; !ec && it != end; it.increment(ec)) {
    const fs::path name = it->path().filename();
    if (it->is_directory(ec) && !it->is_symlink(ec)) {
      const int inner = CopyFolderContent(it->path(), Target / name, Overwrite);
      // Without the lower bound, a -1 from a subfolder would cancel a real failure: 2 failures
      // would become 1.
      failures += std::max(inner, 0);
    } else if (!CopyFileAs(it->path(), Target / name, Overwrite)) {
      ++failures;
    }
  }
  return failures;
}

void RenameFolder(const fs::path& Folder, const std::string& NewName, bool Replace,
                  fs::path& NewPath) {
  // One name beside the folder: no drive, no delimiter, no way up.
  if (NewName.find_first_of(":/") != std::string::npos || NewName == "." || NewName == ".." ||
      NewName.empty())
    throw EFileError("The input folder cannot be a full path!\r\n" + NewName);
  const fs::path source = Folder; // NewPath may be the caller's Folder
  // The caller's path is set before the move, so it already holds the new name if the move throws.
  NewPath = fs::path(ExtractParentFolder(TrailPathDelimiter(source.string()))) / NewName;
  MoveFolderMerge(source, NewPath, Replace);
}

// --- Texts ---

std::string FindLineWith(const std::string& Text, const std::string& SubStr) {
  for (const std::string& line : TextToStringList(Text))
    if (line.find(SubStr) != std::string::npos) return line;
  return {};
}

std::string CopyBetween(const std::string& S, const std::string& StartMark,
                        const std::string& EndMark) {
  const size_t start = S.find(StartMark);
  if (start == std::string::npos) return {};
  const size_t from = start + StartMark.size();
  // The search begins after the start mark, so both marks may be the same text. "a|b|c" with "|"
  // twice gives "b".
  const size_t end = S.find(EndMark, from);
  if (end == std::string::npos) return {};
  return S.substr(from, end - from);
}

int LastPos(const std::string& SubStr, const std::string& S) {
  if (SubStr.empty() || SubStr.size() > S.size()) return 0;
  const size_t at = S.rfind(SubStr);
  if (at == std::string::npos) return 0;
  // The position counts characters from 1, while the search works in bytes. In "éaa" the last "a"
  // is at byte offset 3, after two characters, so the result is 3; 0 means not found.
  return static_cast<int>(platform::CharCount(std::string_view(S).substr(0, at))) + 1;
}

std::string WrapText(const std::string& S, int Count) { return foundation::WrapString(S, Count); }

std::string WrapTextA(const std::string& S, int Count) { return foundation::WrapString(S, Count); }

void InsertEvery(const std::string& Insert, std::string& S, int Every) {
  platform::Assert(Every >= 1, "InsertEvery - Every must be at least 1!");
  std::u32string text = platform::Utf8ToU32(S);
  const std::u32string insert = platform::Utf8ToU32(Insert);
  // Works on whole code points so that no character is split. The first group is one shorter than
  // the others, and each step also passes over the inserted text: "ABCDEFGH" with "-" and 3
  // becomes "AB-CDE-FGH".
  for (size_t p = static_cast<size_t>(Every); p < text.size(); p += Every + insert.size())
    text.insert(p - 1, insert);
  S = platform::U32ToUtf8(text);
}

std::string RemoveLastEnter(const std::string& Text) { return foundation::RemoveLastEnter(Text); }

std::string RemoveDigitsA(const std::string& AnsiText) {
  return foundation::RemoveDigits(AnsiText);
}

// --- Numbers and bytes ---

int Min3(int A, int B, int C) { return std::min({A, B, C}); }
uint32_t Max3(uint32_t A, uint32_t B, uint32_t C) { return std::max({A, B, C}); }

void SwapBytes16(uint16_t& Value) { Value = static_cast<uint16_t>(Value << 8 | Value >> 8); }

uint32_t ByteSwap32(uint32_t Value) { return __builtin_bswap32(Value); }
uint64_t ByteSwap64(uint64_t Value) { return __builtin_bswap64(Value); }

uint8_t GetByteOf(int Position, uint32_t Value) {
  platform::Assert(Position >= 1 && Position <= 4,
                   "GetByteOf - Invalid position: " + std::to_string(Position));
  // Position 1 is the highest byte. For 0x11223344 and position 2 the shift is 16 bits, which
  // leaves 0x1122, and the cast keeps 0x22.
  return static_cast<uint8_t>(Value >> (8 * (4 - Position)));
}

// --- Base letters ---

char ComplementBase(char Base) {
  // The two strings are read in parallel, so a letter added to one needs its partner at the same
  // index in the other. Case is kept, and letters not listed, such as N, S and W, come back
  // unchanged. U gives A but A gives T, so complementing twice turns U into T.
  static constexpr std::string_view kFrom = "ATCGBVDHKMRYUatcgbvdhkmryu";
  static constexpr std::string_view kTo = "TAGCVBHDMKYRAtagcvbhdmkyra";
  const size_t at = kFrom.find(Base);
  return at == std::string_view::npos ? Base : kTo[at];
}

bool SameBase(char A, char B) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  return lower(A) == lower(B);
}

// Gives the other base of a two-base code: R with A known gives G. Both letters must be upper
// case, and the known base must belong to the code.
char ExtractBase(char Ambiguous, char Known) {
  platform::Assert(!(Ambiguous >= 'a' && Ambiguous <= 'z'),
                   std::string("Low case base in ExtractBase! Base1: ") + Ambiguous);
  platform::Assert(!(Known >= 'a' && Known <= 'z'),
                   std::string("Low case base in ExtractBase! Base2: ") + Known);
  struct Pair {
    char code, first, second;
  };
  static constexpr Pair kPairs[] = {{'K', 'G', 'T'}, {'M', 'A', 'C'}, {'R', 'A', 'G'},
                                    {'S', 'C', 'G'}, {'W', 'A', 'T'}, {'Y', 'C', 'T'}};
  for (const Pair& pair : kPairs) {
    if (pair.code != Ambiguous) continue;
    platform::Assert(Known == pair.first || Known == pair.second,
                     std::string("ExtractBase - ") + Known + " does not belong to " + Ambiguous);
    return Known == pair.first ? pair.second : pair.first;
  }
  throw platform::EAssertionFailed(std::string("ExtractBase - Not a two-base code: ") + Ambiguous);
}

// --- Durations ---

std::string FormatDuration(int64_t Secs) {
  const int64_t days = Secs / 86400;
  const int64_t hours = Secs / 3600 % 24;
  std::string result;
  if (days > 0) result += std::to_string(days) + " days ";
  if (hours > 0) result += std::to_string(hours) + "h ";
  // Longer durations drop the finer units: from 8 days on only days and hours remain, from 1 day
  // on the seconds are left out.
  if (days > 7) return result;
  // For 93784 seconds, 1563 minutes modulo 1440 is 123, less 60 for each of the 2 hours leaves 3,
  // giving "1 days 2h 3m ".
  const int64_t minutes = Secs / 60 % 1440 - 60 * hours;
  result += std::to_string(minutes) + "m ";
  if (days > 0) return result;
  const int64_t seconds = Secs % 86400 - 3600 * hours - 60 * minutes;
  return result + " " + std::to_string(seconds) + "s";
}

} // namespace legacy
