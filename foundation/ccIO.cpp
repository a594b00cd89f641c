/*
 * Gives the library its file-system layer on Linux: tests for files and folders, path text
 * handling, whole-file reading and writing, copying, moving, trashing, listing and mount queries.
 * Path routines work on plain text and split it through NameStart and ExtensionStart, without
 * touching the disk. Whole-file writes and copies build a replacement that takes the target's
 * place when complete, while appending changes the file where it is. Failures are reported in
 * different ways: some routines return false or -1, some throw EFileError, and the ones ending in
 * Msg show a box, so check which kind you call.
 */
#include "foundation/ccIO.h"

#include "foundation/StreamErrors.h"
#include "foundation/TypedStream.h"
#include "foundation/ccCore.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace foundation {
namespace {

std::string UpperAscii(std::string text) {
  // The cast matters: toupper is undefined for negative values, which bytes above 127 are where
  // char is signed.
  for (auto& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

char LowerAscii(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Positions after the last '/' (0 when there is none).
size_t NameStart(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// Position of the extension's dot within the name, or npos.
size_t ExtensionStart(const std::string& path) {
  const size_t start = NameStart(path);
  const auto dot = path.find_last_of('.');
  // A dot before the name belongs to a folder, so "/a.b/file" has no extension. A leading dot does
  // count: ".profile" is all extension and has an empty name.
  return dot == std::string::npos || dot < start ? std::string::npos : dot;
}

// Looks at the entry itself, not at a link's target, so a dangling link still counts as taking up
// the name.
bool Exists(const fs::path& path) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(path, ec));
}

// Copies Source into a replacement of Dest that takes the place of Dest when complete.
bool CopyContentAtomically(const fs::path& source, const fs::path& dest) {
  const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return false;
  struct stat st {};
  platform::AtomicFileWriter out;
  // The check is made on the open descriptor, so it concerns the very file that is read. Folders
  // can be opened read-only too and are turned away here.
  bool ok = ::fstat(in, &st) == 0 && S_ISREG(st.st_mode) && out.Open(dest);
  // Carries over the read, write and execute bits; set-id and sticky bits are masked off.
  if (ok) ::fchmod(out.Handle(), st.st_mode & 0777);
  std::vector<char> chunk(ok ? 1 << 20 : 0);
  while (ok) {
    const ssize_t n = ::read(in, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Commit is reached at end of file alone. After a read or write error the loop ends without
      // it, and the result is false.
      ok = n == 0 && out.Commit();
      break;
    }
    ok = out.Write(std::string_view(chunk.data(), static_cast<size_t>(n)));
  }
  ::close(in);
  return ok;
}

std::vector<std::string> SplitMasks(const std::string& masks) {
  std::vector<std::string> result;
  size_t start = 0;
  for (;;) {
    const auto end = masks.find(';', start);
    // When no ';' is left, end is npos and the length is huge; substr clips it to the rest.
    // "*.txt; ;*.md" gives two masks, as blank pieces are dropped.
    std::string mask(TrimBlanks(std::string_view(masks).substr(start, end - start)));
    if (!mask.empty()) result.push_back(std::move(mask));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // No usable mask means every file, so callers may pass an empty text.
  if (result.empty()) result.emplace_back("*");
  return result;
}

bool MatchesAny(const std::string& name, const std::vector<std::string>& masks) {
  return std::any_of(masks.begin(), masks.end(),
                     [&](const std::string& mask) { return MatchesMask(name, mask); });
}

std::string TrashInfoDate() {
  return platform::LocalTimeText(platform::Now(), "%Y-%m-%dT%H:%M:%S");
}

// Percent-encoding of a path for the trash's info file (RFC 2396, '/' kept).
std::string EncodeTrashPath(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Bytes are taken as unsigned so that c >> 4 stays within 0..15. A space becomes "%20" and the
  // UTF-8 letter é becomes "%C3%A9".
  for (unsigned char c : path) {
    if (std::isalnum(c) ||
        std::string_view("/-_.!~*'()").find(static_cast<char>(c)) != std::string_view::npos) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

fs::path DataHome() {
  const char* xdg = std::getenv("XDG_DATA_HOME");
  // A relative XDG_DATA_HOME is ignored, as the result must not depend on the current folder.
  if (xdg && *xdg == '/') return xdg;
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "/") / ".local/share";
}

// The top folder of the mount that holds Path (walks up while the device stays the same).
fs::path MountTopOf(const fs::path& path) {
  struct stat st {};
  fs::path current = fs::absolute(path);
  // lstat judges a link by where the link itself lives, since that is what gets moved. A path that
  // doesn't exist gives an empty result.
  if (::lstat(current.c_str(), &st) != 0) return {};
  const dev_t device = st.st_dev;
  while (current.has_relative_path()) {
    const fs::path parent = current.parent_path();
    // For /mnt/usb/a/b.txt on its own device the walk accepts /mnt/usb/a and /mnt/usb, sees
    // another device at /mnt and returns /mnt/usb. On the root file system it ends at "/", which
    // has no relative part.
    if (::stat(parent.c_str(), &st) != 0 || st.st_dev != device) break;
    current = parent;
  }
  return current;
}

// Moves Path into the trash folder Trash (files/ + info/), keeping a unique name.
bool MoveIntoTrash(const fs::path& path, const fs::path& trash, const std::string& originalPath) {
  std::error_code ec;
  fs::create_directories(trash / "files", ec);
  fs::create_directories(trash / "info", ec);
  // Trashed files may be private, so other users are kept out of the trash folder.
  fs::permissions(trash, fs::perms::owner_all, fs::perm_options::replace, ec);
  const std::string base = path.filename().string();
  for (int attempt = 1; attempt < 10000; ++attempt) {
    // Tries "a.txt", then "a.txt 2", "a.txt 3" and so on, up to 9999.
    const std::string name = attempt == 1 ? base : base + " " + std::to_string(attempt);
    const fs::path info = trash / "info" / (name + ".trashinfo");
    // The info file reserves the name (created exclusively).
    const int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return false;
    }
    const std::string text = "[Trash Info]\nPath=" + EncodeTrashPath(originalPath) +
                             "\nDeletionDate=" + TrashInfoDate() + "\n";
    const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    ::close(fd);
    const fs::path target = trash / "files" / name;
    // rename would silently replace a file left in files/ without its info file, hence the Exists
    // test. If the move fails, the reservation is removed again, so no info file stays behind
    // without its content.
    if (written && !Exists(target) && ::rename(path.c_str(), target.c_str()) == 0) return true;
    ::unlink(info.c_str());
    if (!written || !Exists(target)) return false; // a taken name tries the next one
  }
  return false;
}

// UTF-16 text (after its byte-order mark) as UTF-8; unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(std::string_view bytes, bool littleEndian) {
  std::u16string units;
  // Takes two bytes at a time; an odd last byte is dropped.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto lo = static_cast<unsigned char>(bytes[littleEndian ? i : i + 1]);
    const auto hi = static_cast<unsigned char>(bytes[littleEndian ? i + 1 : i]);
    units += static_cast<char16_t>(lo | (hi << 8));
  }
  std::string out;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t cp = units[i];
    const bool high = cp >= 0xD800 && cp < 0xDC00;
    // A high unit followed by a low one makes a single character, and ++i consumes the second:
    // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
    else if (cp >= 0xD800 && cp < 0xE000)
      cp = 0xFFFD;
    platform::AppendUtf8(out, cp);
  }
  return out;
}

// Removes a folder with its content, but of a link just the link. A path that doesn't exist counts
// as deleted.
bool DeletePath(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  return !ec && !Exists(path);
}

} // namespace

// --- Command line and existence tests ---

std::string GetFirstParam() {
  // Linux lists the arguments here, each ended by a NUL byte. The first is the program, so the
  // second is wanted; without one the result is empty.
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  std::string program, first;
  if (!std::getline(in, program, '\0') || !std::getline(in, first, '\0')) return {};
  return std::string(TrimBlanks(first));
}

bool FolderExists(const fs::path& folder, bool followLink) {
  const std::string text = folder.string();
  // A name ending in a space is refused even where the file system has such a folder.
  if (text.empty() || text.back() == ' ') return false;
  std::error_code ec;
  return followLink ? fs::is_directory(folder, ec)
                    : fs::is_directory(fs::symlink_status(folder, ec));
}

bool DirectoryExistMsg(const fs::path& folder) {
  if (FolderExists(folder)) return true;
  if (folder.empty())
    ShowError("DirectoryExistMsg: No folder specified!");
  else if (folder.is_absolute())
    ShowError("Folder does not exist:\r\n" + folder.string());
  else
    ShowError("A relative path was provided instead of a full path!\r\n" + folder.string());
  return false;
}

bool FileExistsMsg(const fs::path& fileName) {
  std::error_code ec;
  if (!fileName.empty() && fs::is_regular_file(fileName, ec)) return true;
  ShowError(fileName.empty() ? "No file specified!"
                             : "File does not exist!\r\n" + fileName.string());
  return false;
}

// Reports flock locks, which are advisory: a program that writes without taking one goes
// unnoticed. A file that can't be opened for reading also counts as locked, and a missing one
// throws.
bool FileIsLocked(const fs::path& fileName) {
  std::error_code ec;
  if (!fs::exists(fileName, ec)) throw EFileError("File does not exist!\r\n" + fileName.string());
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return true;
  // LOCK_NB makes the call return at once instead of waiting for the holder.
  const bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd); // closing drops our lock
  return locked;
}

bool HasValidPathChars(std::string_view path) {
  // The colon is left out on purpose of this set; HasNoStrayColon deals with it.
  return !path.empty() && path.find_first_of("\"*<>?|") == std::string_view::npos;
}

bool HasNoStrayColon(std::string_view path) {
  if (TrimBlanks(path).empty()) return true;
  // The longer prefix has to come first, because the shorter one is its beginning and would leave
  // "UNC\" in the path.
  for (std::string_view prefix : {"\\\\?\\UNC\\", "\\\\?\\"}) {
    if (path.substr(0, prefix.size()) == prefix) {
      path.remove_prefix(prefix.size());
      break;
    }
  }
  // One drive colon is allowed: "C:\a" leaves "\a" and passes, while "C:\a:b" leaves "\a:b" and
  // fails.
  if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':')
    path.remove_prefix(2);
  return path.find(':') == std::string_view::npos;
}

bool IsExecutableFile(const fs::path& fileName) {
  static const std::vector<std::string> kExtensions = {
      ".BAT", ".CMD", ".COM", ".CPL", ".DLL", ".EXE", ".JAR", ".MSI", ".MSP", ".PIF",
      ".PS1", ".PS2", ".SCR", ".VBE", ".WS",  ".WSF", ".WSC", ".WSH", ".VBS"};
  // Goes by the extension, in capitals to fit the list, and not by the file's execute permission.
  const std::string ext = ExtractFileExtUp(fileName.string());
  return std::find(kExtensions.begin(), kExtensions.end(), ext) != kExtensions.end();
}

// --- Folder creation ---

int ForceDirectories(const fs::path& folder) {
  // Returns 0 when the folder was there, 1 when it exists after the attempt and -1 when it
  // doesn't. The second look decides rather than ec, so a folder that another process made
  // meanwhile counts as success.
  platform::Assert(!folder.empty(), "ForceDirectories - Parameter is empty!");
  if (FolderExists(folder)) return 0;
  std::error_code ec;
  fs::create_directories(folder, ec);
  return FolderExists(folder) ? 1 : -1;
}

bool ForceDirectoriesMsg(const fs::path& folder) {
  if (ForceDirectories(folder) != -1) return true;
  ShowError("Cannot create folder: " + folder.string() + "\r\n" +
            "Probably you are trying to write to a folder to which you don't have write "
            "permissions, or, the folder you want to create is invalid.");
  return false;
}

// Unlike ForceDirectories it accepts an empty path, for which it returns false.
bool CreateFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return FolderExists(folder);
}

// The folder itself goes and is made anew, so it gets the mode and owner of a fresh folder. A
// missing folder is left missing.
void EmptyDirectory(const fs::path& folder) {
  if (!FolderExists(folder)) return;
  std::error_code ec;
  fs::remove_all(folder, ec);
  // Give file managers and indexers watching the folder a moment before it comes back.
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
  fs::create_directories(folder, ec);
  if (!FolderExists(folder)) throw EFileError("EmptyDirectory - Cannot reconstruct directory!");
}

// --- Path and name surgery ---

std::string TrailPathDelimiter(const std::string& path) {
  if (path.empty() || path.back() == '/') return path;
  return path + '/';
}

// The result keeps its final '/': "/a/b.txt" gives "/a/", and a bare "b.txt" gives an empty text.
std::string ExtractFolder(const std::string& path, bool silent) {
  if (path.empty() || !HasValidPathChars(path)) {
    if (silent) return {};
    throw EFileError("The path is invalid!\r\n" + path);
  }
  return path.substr(0, NameStart(path));
}

// Cuts at the last dot, so "/a/b.tar.gz" gives "b.tar".
std::string ExtractOnlyName(const std::string& path) {
  const size_t start = NameStart(path);
  const size_t dot = ExtensionStart(path);
  return path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

std::string ExtractFileExtUp(const std::string& path) {
  const size_t dot = ExtensionStart(path);
  return dot == std::string::npos ? std::string() : UpperAscii(path.substr(dot));
}

std::string PrefixFileName(const std::string& path, const std::string& prefix) {
  const size_t start = NameStart(path);
  return path.substr(0, start) + prefix + path.substr(start);
}

// "/a/b.txt" with "_1" becomes "/a/b_1.txt"; without an extension the text goes to the end.
std::string AppendToFileName(const std::string& path, const std::string& text) {
  const size_t dot = ExtensionStart(path);
  if (dot == std::string::npos) return path + text;
  return path.substr(0, dot) + text + path.substr(dot);
}

std::string CorrectFilename(const std::string& name, const std::string& replaceWith) {
  std::string out;
  // Working by bytes is fine for UTF-8, as the bytes of multi-byte characters are all above 127
  // and match none of these. Trimming comes last, so blanks brought in by replaceWith go from the
  // ends too.
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 32 ||
        std::string_view("\"*/:<>?\\|").find(c) != std::string_view::npos)
      out += replaceWith;
    else
      out += c;
  }
  return std::string(TrimBlanks(out));
}

std::string ShortenFileName(const std::string& path, int64_t maxLength) {
  // Lengths count characters, so a cut never splits one.
  const auto length = [](const std::string& text) {
    return static_cast<int64_t>(platform::CharCount(text));
  };
  if (length(path) <= maxLength) return path;
  const size_t start = NameStart(path);
  const size_t dot = ExtensionStart(path);
  const std::string folder = path.substr(0, start);
  const std::string ext = dot == std::string::npos ? std::string() : path.substr(dot);
  const std::u32string name =
      platform::Utf8ToU32(std::string_view(path).substr(start, path.size() - start - ext.size()));
  // Just the name is shortened: "/a/longname.txt" with a limit of 10 has 3 for the folder and 4
  // for the extension, keeps 3 and gives "/a/lon.txt". If folder and extension alone exceed the
  // limit, the result does too.
  const int64_t keep = std::max<int64_t>(0, maxLength - length(folder) - length(ext));
  return folder +
         platform::U32ToUtf8(std::u32string_view(name).substr(0, static_cast<size_t>(keep))) + ext;
}

std::string ExtractLastFolder(const std::string& path) {
  const std::string folder = path.substr(0, NameStart(path)); // ends with '/' or is empty
  // A lone "/" has no name, so "/c.txt" gives an empty text, whereas "/a/b/c.txt" gives "b".
  if (folder.size() < 2) return {};
  const std::string withoutDelimiter = folder.substr(0, folder.size() - 1);
  return withoutDelimiter.substr(NameStart(withoutDelimiter));
}

std::string ExtractParentFolder(const std::string& folder) {
  std::string path = folder;
  // Dropping one final '/' makes "/a/b/" and "/a/b" both give "/a/". The root has no parent and
  // gives an empty text.
  if (!path.empty() && path.back() == '/') path.pop_back();
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return {};
  return path.substr(0, slash + 1);
}

std::string SanitizeFileName(std::string_view name) {
  std::string safe = CorrectFilename(std::string(name), "_");
  // These three can't name a file of their own: the last two mean the folder itself and its
  // parent.
  if (safe.empty() || safe == "." || safe == "..") safe = "_" + safe;
  if (safe.size() > 255) {
    size_t cut = 255;
    // The limit is in bytes, and safe[cut] is the first byte to go. While it is a continuation
    // byte (10xxxxxx) the cut moves back to the character's lead byte, so no half character
    // remains.
    while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80)
      --cut;
    safe.resize(cut);
  }
  return safe;
}

fs::path SafeChildPath(const fs::path& folder, std::string_view name) {
  // With '/' replaced and "." and ".." prefixed, the result names an entry directly in folder:
  // "../x" becomes ".._x".
  return folder / SanitizeFileName(name);
}

// --- Special folders ---

fs::path GetMyDocumentsFolder() { return platform::DocumentsFolder(); }
fs::path GetDesktopFolder() { return platform::DesktopFolder(); }
fs::path GetStartMenuFolder() {
  return platform::WithTrailingDelimiter(DataHome() / "applications");
}
fs::path GetTempFolder() { return platform::TempFolder(); }
fs::path GetWindowsFolder() { return GetSpecialFolder(CSIDL_WINDOWS, false); }

// Maps the Windows folder numbers to their nearest Linux places. An unknown number gives an empty
// path, so callers have to test for that.
fs::path GetSpecialFolder(int csidl, bool create) {
  fs::path folder;
  switch (csidl) {
  case CSIDL_DESKTOP:
  case CSIDL_DESKTOPDIRECTORY:
    folder = GetDesktopFolder();
    break;
  case CSIDL_PERSONAL:
    folder = GetMyDocumentsFolder();
    break;
  case CSIDL_STARTMENU:
    folder = GetStartMenuFolder();
    break;
  case CSIDL_APPDATA:
    folder = platform::ConfigHomeFolder();
    break;
  case CSIDL_LOCAL_APPDATA:
    folder = DataHome();
    break;
  case CSIDL_COMMON_APPDATA:
    folder = "/var/lib";
    break;
  case CSIDL_WINDOWS:
    folder = "/usr";
    break;
  case CSIDL_SYSTEM:
    folder = "/usr/bin";
    break;
  case CSIDL_PROGRAM_FILES:
    folder = "/opt";
    break;
  case CSIDL_PROGRAM_FILES_COMMON:
    folder = "/usr/share";
    break;
  case CSIDL_COMMON_DOCUMENTS:
    folder = "/usr/share/doc";
    break;
  default:
    return {};
  }
  // The outcome isn't checked; the path is returned even when the folder couldn't be made.
  if (create && !FolderExists(folder)) ForceDirectories(folder);
  return platform::WithTrailingDelimiter(folder);
}

// --- File content ---

void StringToFile(const fs::path& fileName, std::string_view text, bool overwrite, bool writeBOM) {
  std::error_code ec;
  // An error here is left to the write below, which fails and reports it.
  if (fileName.has_parent_path()) fs::create_directories(fileName.parent_path(), ec);
  // Appending ignores writeBOM, since a mark belongs at the start of a file. If the file doesn't
  // exist yet, the call goes on and creates it, with the mark if wanted.
  if (!overwrite && Exists(fileName)) {
    if (!AppendBytesToFile(fileName, text, false))
      throw EFileError("Cannot write to file: " + fileName.string());
    return;
  }
  std::string bytes = writeBOM ? "\xEF\xBB\xBF" : "";
  bytes += text;
  std::string error;
  if (!platform::WriteFileAtomic(fileName, bytes, &error)) throw EFileError(error);
}

void StringToFileA(const fs::path& fileName, std::string_view text, bool overwrite) {
  // No mark is written, because it would declare the ANSI bytes to be UTF-8.
  StringToFile(fileName, platform::Utf8ToAnsi(text), overwrite, false);
}

bool AppendBytesToFile(const fs::path& fileName, std::string_view bytes, bool overwrite) {
  if (overwrite || !Exists(fileName)) return platform::WriteFileAtomic(fileName, bytes);
  const int fd = ::open(fileName.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = true;
  while (ok && !bytes.empty()) {
    // write may take fewer bytes than asked, so the loop goes on with the rest. Zero counts as
    // failure, or the loop might not end.
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) bytes.remove_prefix(static_cast<size_t>(n));
  }
  // close comes first in the expression so that it runs even after a failed write; it can itself
  // report a write error that was held back.
  return ::close(fd) == 0 && ok;
}

std::string FileToString(const fs::path& fileName) {
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes))
    throw EFileError("File does not exist!\r\n" + fileName.string());
  // Big files are decoded without a second copy where the bytes already are the text.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) {
    bytes.erase(0, 3);
    return bytes;
  }
  if (bytes.rfind("\xFF\xFE", 0) == 0) return Utf16ToUtf8(std::string_view(bytes).substr(2), true);
  if (bytes.rfind("\xFE\xFF", 0) == 0) return Utf16ToUtf8(std::string_view(bytes).substr(2), false);
  platform::AnsiToUtf8InPlace(bytes);
  return bytes;
}

std::vector<std::string> FileToTSL(const fs::path& fileName) {
  return SplitLines(FileToString(fileName));
}

// Gives the raw bytes without decoding, and an empty text on failure where FileToString throws. A
// missing file has size -1, passes the limit and fails in ReadWholeFile.
std::string ReadFileToString(const fs::path& fileName) {
  const int64_t size = FileSizeOf(fileName);
  if (size >= 2147483647) {
    ShowError("File is larger than 2GB! Only files below 2GB are supported.\r\n" +
              fileName.string());
    return {};
  }
  std::string bytes;
  if (!ReadWholeFile(fileName, bytes)) return {};
  return bytes;
}

bool ReadWholeFile(const fs::path& fileName, std::string& bytes) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  std::error_code ec;
  const auto size = fs::file_size(fileName, ec);
  if (ec) return false;
  bytes.assign(static_cast<std::size_t>(size), '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  // The file may have shrunk since its size was taken, so the text is cut to what was read.
  // Anything added meanwhile is not included.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

// An empty result means the file can be read. The type is tested before opening, because opening a
// pipe or device can block or have side effects.
std::string InputFileProblem(const fs::path& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return errno == EACCES ? kUnreadableFile : kNoSuchFile;
  if (S_ISDIR(st.st_mode)) return kFolderNotFile;
  if (!S_ISREG(st.st_mode)) return kNotRegularFile;
  // Non-blocking, in case a pipe took the file's place since the test above.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return kUnreadableFile;
  ::close(fd);
  return {};
}

bool ReadFileHead(const fs::path& fileName, std::size_t count, std::string& bytes) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return false;
  bytes.assign(count, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(count));
  // A file shorter than count gives fewer bytes and still succeeds.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return !in.bad();
}

bool HoldsNulBytes(std::string_view bytes) { return bytes.find('\0') != std::string_view::npos; }

// Returns -1 when the size can't be found, which sets a missing file apart from an empty one;
// links are followed.
int64_t FileSizeOf(const fs::path& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_size);
}

std::string FileSizeAsText(const fs::path& fileName) {
  const int64_t size = FileSizeOf(fileName);
  return size < 0 ? "0 (file does not exist)" : FormatBytes(2, size);
}

double FileDateTime(const fs::path& fileName) {
  struct stat st {};
  if (::stat(fileName.c_str(), &st) != 0) return -1;
  const auto time = std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::seconds(st.st_mtim.tv_sec) + std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
  return platform::ToDateTime(time);
}

// --- Write access ---

bool CanWriteToFolder(const fs::path& path) {
  std::error_code ec;
  // Three cases: a folder is probed with a temporary file, an existing file is opened for writing,
  // and a missing file is created in its parent and removed again.
  if (FolderExists(path)) {
    // A probe with a name nobody else uses, never following a link planted under that name.
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const fs::path probe = fs::path(path) / ("WriteAccessTest.DeleteMe." +
                                               std::to_string(random()) + std::to_string(attempt));
      const int fd =
          ::open(probe.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd >= 0) {
        ::close(fd);
        ::unlink(probe.c_str());
        return true;
      }
      // Only a name clash is worth another try; any other error would come back the same way.
      if (errno != EEXIST) return false;
    }
    return false;
  }
  // A bare file name has no parent in its text, which means the current folder.
  const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
  if (!FolderExists(parent)) return false;
  if (Exists(path)) {
    // Opening without O_TRUNC or O_CREAT leaves the content as it is.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    return true;
  }
  // O_EXCL makes sure that the file unlinked below is the one created here and not someone else's.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  ::close(fd);
  ::unlink(path.c_str());
  return true;
}

bool CanWriteToFolderMsg(const fs::path& path) {
  if (CanWriteToFolder(path)) return true;
  ShowWarning(CannotWriteToText(path.string()));
  return false;
}

std::string CannotWriteToText(const std::string& path) {
  return "Cannot write to \"" + path + "\"\r\n" + "\r\n" + "Possilbe cause:\r\n" +
         " * the file/folder is read-only\r\n" +
         " * the file/folder is locked by other program\r\n" +
         " * you don't have necessary privileges to write there\r\n" +
         " * the drive is not ready\r\n" + "\r\n" + "You can try to:\r\n" +
         " * use a different folder\r\n" +
         " * change the privileges (or contact the admin to do it)\r\n" +
         " * run the program with elevated rights (as administrator)";
}

// --- Copying, moving and deleting ---

bool CopyFileAs(const fs::path& source, const fs::path& dest, bool overwrite) {
  if (!overwrite && Exists(dest)) return false;
  return CopyContentAtomically(source, dest);
}

bool CopyFileToFolder(const fs::path& fileName, const fs::path& folder, bool overwrite) {
  return CopyFileAs(fileName, folder / fileName.filename(), overwrite);
}

bool MoveFileReplace(const fs::path& source, const fs::path& dest) {
  // On one file system rename swaps in the file in a single step, replacing dest.
  if (::rename(source.c_str(), dest.c_str()) == 0) return true;
  // Other errors, such as missing rights, are final. After a copy, a failed unlink returns false
  // although dest is already complete, and both files remain.
  if (errno != EXDEV) return false;
  // Another file system: copy into place, then remove the original.
  return CopyContentAtomically(source, dest) && ::unlink(source.c_str()) == 0;
}

bool MoveFileToFolder(const fs::path& fileName, const fs::path& folder, bool overwrite) {
  if (!CreateFolder(folder)) return false;
  const fs::path dest = folder / fileName.filename();
  if (!overwrite && Exists(dest)) return false;
  return MoveFileReplace(fileName, dest);
}

int64_t CopyFilesToFolder(const fs::path& fromFolder, const fs::path& toFolder, bool overwrite,
                          const std::string& masks) {
  CreateFolder(toFolder);
  int64_t failed = 0;
  // Files from subfolders all land directly in toFolder. With equal names the later one replaces
  // the earlier, or counts as failed when overwrite is off. A missing fromFolder throws from
  // ListFilesOf.
  for (const auto& file : ListFilesOf(fromFolder, masks, true, true))
    if (!CopyFileToFolder(file, toFolder, overwrite)) ++failed;
  return failed;
}

// silent also suppresses the question, so confirm has no effect with it. A refusal and a failure
// both return false, but a refusal shows no error.
bool ShellDeleteFile(const fs::path& path, bool allowUndo, bool confirm, bool silent) {
  if (confirm && !silent) {
    const std::string question =
        (allowUndo ? "Move to the trash?\r\n" : "Delete permanently?\r\n") + path.string();
    if (platform::UI().MessageBox(question, platform::ApplicationTitle(),
                                  platform::MB_YESNO | platform::MB_ICONQUESTION) !=
        platform::IDYES)
      return false;
  }
  const bool done = allowUndo ? MoveToTrash(path) : DeletePath(path);
  if (!done && !silent) ShowError("Cannot delete " + path.string());
  return done;
}

bool MoveToTrash(const fs::path& path) {
  if (!Exists(path)) return false;
  std::error_code ec;
  const fs::path absolute = fs::absolute(path, ec).lexically_normal();
  const fs::path homeTrash = DataHome() / "Trash";
  // Created up front, as MountTopOf below can judge only a path that exists.
  fs::create_directories(homeTrash, ec);
  if (MoveIntoTrash(absolute, homeTrash, absolute.string())) return true;
  // Another mount: its own trash folder, with the path stored relative to the mount's top.
  const fs::path top = MountTopOf(absolute);
  // On the same mount the first attempt failed for some other reason than the file system, so a
  // second trash wouldn't help.
  if (top.empty() || top == MountTopOf(homeTrash)) return false;
  const fs::path topTrash = top / (".Trash-" + std::to_string(::getuid()));
  // For /mnt/usb/a/b.txt the stored path is "a/b.txt", which stays valid if the drive is mounted
  // elsewhere later.
  return MoveIntoTrash(absolute, topTrash, absolute.lexically_relative(top).string());
}

// --- Listing ---

bool MatchesMask(std::string_view name, std::string_view mask) {
  // "*.*" also accepts names without a dot, as Windows does; the loop below would demand one.
  if (mask == "*.*" || mask == "*") return true;
  // Iterative wildcard match with backtracking to the last '*'.
  size_t n = 0, m = 0, starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (starMask != std::string_view::npos) {
      // After a mismatch the last '*' swallows one more character and the rest of the mask starts
      // over. For "abcb" with "*b" the first b matches but leaves "cb", so the star grows to "abc"
      // and the last b fits.
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  // Stars left at the end match nothing, so "a*" accepts "a".
  while (m < mask.size() && mask[m] == '*')
    ++m;
  return m == mask.size();
}

std::vector<std::string> ListFilesOf(const fs::path& folder, const std::string& masks,
                                     bool fullPath, bool recursive) {
  if (folder.string().size() >= kMaxListedPath) {
    ShowError("Path is longer than " + std::to_string(kMaxListedPath) + " characters!");
    return {};
  }
  if (!FolderExists(folder)) throw EFileError("Folder does not exist! \r\n" + folder.string());
  const auto maskList = SplitMasks(masks);
  std::vector<std::string> found;
  const auto listFolder = [&](const fs::path& dir) {
    std::error_code ec;
    // An error ends the listing of this folder quietly, and what was found so far is kept.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      // Kept apart from ec, so that one entry whose type can't be read is skipped and doesn't end
      // the loop.
      std::error_code typeError;
      if (!it->is_regular_file(typeError)) continue;
      const std::string name = it->path().filename().string();
      if (MatchesAny(name, maskList)) found.push_back(fullPath ? it->path().string() : name);
    }
  };
  listFolder(folder);
  // ListSubFolders leaves links out, so a link back to a parent can't make this go round in
  // circles.
  if (recursive)
    for (const auto& sub : ListSubFolders(folder, true, true))
      if (sub.size() <= kMaxListedPath) listFolder(sub);
  return found;
}

std::vector<std::string> ListSubFolders(const fs::path& folder, bool fullPath, bool recursive) {
  if (!FolderExists(folder)) throw EFileError("Folder does not exist! \r\n" + folder.string());
  std::vector<std::string> found;
  std::error_code ec;
  const auto add = [&](const fs::directory_entry& entry) {
    std::error_code typeError;
    // A link to a folder is not listed. Without fullPath, nested folders give their bare names, so
    // the same name can appear more than once.
    if (entry.is_directory(typeError) && !entry.is_symlink(typeError))
      found.push_back(fullPath ? TrailPathDelimiter(entry.path().string())
                               : entry.path().filename().string());
  };
  if (recursive) {
    for (fs::recursive_directory_iterator
             it(folder, fs::directory_options::skip_permission_denied, ec),
         end;
         !ec && it != end; it.increment(ec))
      add(*it);
  } else {
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
      add(*it);
  }
  return found;
}

// --- The mount that holds a path ---

TDriveType GetDriveTypeOf(const fs::path& path) {
  if (path.empty()) return DRIVE_NO_ROOT_DIR;
  struct statfs st {};
  if (::statfs(path.c_str(), &st) != 0) return DRIVE_NO_ROOT_DIR;
  // f_type tells the file system, not the device, so a USB stick with an ordinary disk format
  // counts as DRIVE_FIXED. The unsigned cast lets values with the top bit set match where the
  // field is 32 bits wide.
  switch (static_cast<unsigned long>(st.f_type)) {
  case 0x6969:     // NFS
  case 0xFF534D42: // CIFS
  case 0xFE534D42: // SMB2
  case 0x517B:     // SMB
  case 0x65735546: // FUSE (sshfs and the like)
    return DRIVE_REMOTE;
  case 0x01021994: // tmpfs
  case 0x858458F6: // ramfs
    return DRIVE_RAMDISK;
  case 0x9660:     // ISO 9660
  case 0x15013346: // UDF
    return DRIVE_CDROM;
  default:
    return DRIVE_FIXED;
  }
}

bool DriveIsReady(const fs::path& path) {
  const TDriveType type = GetDriveTypeOf(path);
  if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) return false;
  // For a network mount the answer of statfs above is enough, and no second query is sent.
  if (type == DRIVE_REMOTE) return true;
  struct statvfs st {};
  return ::statvfs(path.c_str(), &st) == 0;
}

int64_t DriveFreeSpace(const fs::path& path) {
  struct statvfs st {};
  if (::statvfs(path.c_str(), &st) != 0) return -1;
  // f_bavail counts the blocks open to ordinary users, without the reserve for root, in units of
  // f_frsize: 1000 blocks of 4096 give 4096000 bytes.
  return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

std::string DriveFreeSpaceText(const fs::path& path) {
  const int64_t free = DriveFreeSpace(path);
  return free < 0 ? "0 Bytes" : FormatBytes(1, free);
}

int DriveLetterToNumber(char letter) {
  // 'A' and 'a' give 1 and 'C' gives 3. Other characters aren't refused and fall outside 1..26:
  // '1' gives -15.
  return std::toupper(static_cast<unsigned char>(letter)) - 'A' + 1;
}

} // namespace foundation
