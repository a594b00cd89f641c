#pragma once
// File-system routines of the library: existence tests that tell the user what is wrong, folder
// creation with a three-way result, path and name surgery, the write-access test, whole-file reads
// and writes, copying, moving, deleting (to the trash on request), listing by masks and the state
// of the mount that holds a path. Folders returned end with '/'. Sizes and counters are 64-bit.
#include "platform/RegularFile.h"

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

// Raised by the routines below that raise (missing files and folders, invalid paths).
class EFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// --- Command line and existence tests ---

// The first command-line parameter of the process, trimmed; empty when there is none.
std::string GetFirstParam();
// False for a path ending in a space; FollowLink = false does not count a link to a folder.
bool FolderExists(const std::filesystem::path& folder, bool followLink = true);
// True when the folder exists, else shows why (error box) and returns false.
bool DirectoryExistMsg(const std::filesystem::path& folder);
bool FileExistsMsg(const std::filesystem::path& fileName);
// True when the file cannot be opened for reading or another process holds a lock on it; a
// missing file raises EFileError.
bool FileIsLocked(const std::filesystem::path& fileName);
// Not empty and none of " * < > ? | ('/' is the path delimiter here, so it is allowed).
bool HasValidPathChars(std::string_view path);
// True for an empty or blank path and when no ':' follows the optional "\\?\" / "\\?\UNC\"
// prefix and the optional drive ("C:").
bool HasNoStrayColon(std::string_view path);
bool IsExecutableFile(const std::filesystem::path& fileName);

// --- Folder creation ---

// 0 when the folder existed, 1 when it (with all missing parents) was created, -1 on failure.
int ForceDirectories(const std::filesystem::path& folder);
bool ForceDirectoriesMsg(const std::filesystem::path& folder);
bool CreateFolder(const std::filesystem::path& folder);
// Deletes the folder's content by recreating it (raises EFileError when that fails).
void EmptyDirectory(const std::filesystem::path& folder);

// --- Path and name surgery ---

std::string TrailPathDelimiter(const std::string& path);
// The folder part with a trailing '/'; an empty or invalid path gives "" when Silent, else
// raises EFileError("The path is invalid!\r\n" + path).
std::string ExtractFolder(const std::string& path, bool silent);
std::string ExtractOnlyName(const std::string& path);
std::string ExtractFileExtUp(const std::string& path);
std::string PrefixFileName(const std::string& path, const std::string& prefix);
std::string AppendToFileName(const std::string& path, const std::string& text);
// Every character refused in file names (" * / : < > ? \ | and controls) becomes ReplaceWith;
// then leading and trailing blanks are removed.
std::string CorrectFilename(const std::string& name, const std::string& replaceWith);
std::string ShortenFileName(const std::string& path, int64_t maxLength);
std::string ExtractLastFolder(const std::string& path);
std::string ExtractParentFolder(const std::string& folder);

// A file name built from outside data (a record title, a server listing, a table cell) made
// safe as one component: CorrectFilename with '_', no "." or "..", never empty, at most 255
// bytes (cut on a character boundary).
std::string SanitizeFileName(std::string_view name);
// Folder / SanitizeFileName(name): always a direct child of Folder.
std::filesystem::path SafeChildPath(const std::filesystem::path& folder, std::string_view name);

// --- Special folders (with a trailing '/') ---

// Shell folder identifiers, with the Linux places that stand for them (GetSpecialFolder).
inline constexpr int CSIDL_DESKTOP = 0x0000;              // the desktop folder
inline constexpr int CSIDL_PERSONAL = 0x0005;             // Documents
inline constexpr int CSIDL_STARTMENU = 0x000B;            // $XDG_DATA_HOME/applications/
inline constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;     // the desktop folder
inline constexpr int CSIDL_APPDATA = 0x001A;              // $XDG_CONFIG_HOME/
inline constexpr int CSIDL_LOCAL_APPDATA = 0x001C;        // $XDG_DATA_HOME/
inline constexpr int CSIDL_COMMON_APPDATA = 0x0023;       // /var/lib/
inline constexpr int CSIDL_WINDOWS = 0x0024;              // /usr/
inline constexpr int CSIDL_SYSTEM = 0x0025;               // /usr/bin/
inline constexpr int CSIDL_PROGRAM_FILES = 0x0026;        // /opt/
inline constexpr int CSIDL_PROGRAM_FILES_COMMON = 0x002B; // /usr/share/
inline constexpr int CSIDL_COMMON_DOCUMENTS = 0x002E;     // /usr/share/doc/

// The folder of a shell folder identifier (created first when Create and it is missing); empty
// for an identifier that has no place here.
std::filesystem::path GetSpecialFolder(int csidl, bool create);

std::filesystem::path GetMyDocumentsFolder();
std::filesystem::path GetDesktopFolder();
// Where the user's menu entries live: $XDG_DATA_HOME/applications/.
std::filesystem::path GetStartMenuFolder();
// The user's private temporary folder.
std::filesystem::path GetTempFolder();
// What stands for the Windows folder: /usr/.
std::filesystem::path GetWindowsFolder();

// --- File content ---

// Writes UTF-8 text. Overwrite = false appends to an existing file (no byte-order mark in the
// middle); otherwise the file is replaced atomically, with EF BB BF first when WriteBOM. The
// file's folder is created. Raises EFileError on failure.
void StringToFile(const std::filesystem::path& fileName, std::string_view text, bool overwrite,
                  bool writeBOM = false);
// The same with the text stored as 8-bit (the code-page rule) and no byte-order mark.
void StringToFileA(const std::filesystem::path& fileName, std::string_view text, bool overwrite);
// Appends the bytes (or replaces the file when Overwrite); true when all were written.
bool AppendBytesToFile(const std::filesystem::path& fileName, std::string_view bytes,
                       bool overwrite);
// The whole text file as UTF-8: encoding from the byte-order mark (UTF-8, UTF-16 LE/BE), else
// the 8-bit text rule. Raises EFileError when the file cannot be read.
std::string FileToString(const std::filesystem::path& fileName);
std::vector<std::string> FileToTSL(const std::filesystem::path& fileName);
// The raw bytes of a file; false when it cannot be read.
bool ReadWholeFile(const std::filesystem::path& fileName, std::string& bytes);
// Why a user's input file cannot be read, without reading it and without ever opening a pipe:
// "" for a regular file that opens for reading, else kNoSuchFile, kFolderNotFile,
// kNotRegularFile or kUnreadableFile.
std::string InputFileProblem(const std::filesystem::path& fileName);
inline constexpr const char* kNoSuchFile = "The file does not exist";
inline constexpr const char* kFolderNotFile = platform::kFolderNotFile;
inline constexpr const char* kNotRegularFile = platform::kNotRegularFile;
inline constexpr const char* kUnreadableFile = "The file cannot be opened for reading";
// The first Count bytes of a file (fewer when it is shorter); false when it cannot be read.
bool ReadFileHead(const std::filesystem::path& fileName, std::size_t count, std::string& bytes);
// A file whose bytes hold a NUL is not a text file (chromatograms, programs, archives).
bool HoldsNulBytes(std::string_view bytes);
inline constexpr const char* kBinaryNotText = "This is not a text file (it holds binary data)";
// The raw bytes; a file of 2 GB or more shows an error and gives "" (as does a failed read).
std::string ReadFileToString(const std::filesystem::path& fileName);
// -1 when the size cannot be read.
int64_t FileSizeOf(const std::filesystem::path& fileName);
// FormatBytes(2, size), or "0 (file does not exist)".
std::string FileSizeAsText(const std::filesystem::path& fileName);
// Last-write time as a local date-time value (days since 30 December 1899); -1 on failure.
double FileDateTime(const std::filesystem::path& fileName);

// --- Write access ---

// False when the folder of Path does not exist. For a folder, creates a probe file with a unique
// name inside it and removes it; for a file, opens it for writing (keeping it) or creates and
// removes it.
bool CanWriteToFolder(const std::filesystem::path& path);
bool CanWriteToFolderMsg(const std::filesystem::path& path);
std::string CannotWriteToText(const std::string& path);

// --- Copying, moving and deleting ---

bool CopyFileAs(const std::filesystem::path& source, const std::filesystem::path& dest,
                bool overwrite);
bool CopyFileToFolder(const std::filesystem::path& fileName, const std::filesystem::path& folder,
                      bool overwrite);
bool MoveFileReplace(const std::filesystem::path& source, const std::filesystem::path& dest);
bool MoveFileToFolder(const std::filesystem::path& fileName, const std::filesystem::path& folder,
                      bool overwrite);
// Copies every file ListFilesOf finds (recursive) into ToFolder, flattened; returns the number
// of files that failed.
int64_t CopyFilesToFolder(const std::filesystem::path& fromFolder,
                          const std::filesystem::path& toFolder, bool overwrite,
                          const std::string& masks = "*");
// Deletes a file or folder; AllowUndo moves it to the trash. Confirm asks first (unless Silent);
// Silent shows no boxes.
bool ShellDeleteFile(const std::filesystem::path& path, bool allowUndo, bool confirm, bool silent);
// Moves a file or folder to the user's trash (the freedesktop layout: files/ and info/).
bool MoveToTrash(const std::filesystem::path& path);

// --- Listing ---

inline constexpr size_t kMaxListedPath = 248;

// Files of Folder whose names match one of the ';'-separated masks (wildcards * and ?, case-
// insensitive), in the order found; sub-folders at every depth when Recursive (links to folders
// are not followed). Full paths or names only. A folder path of 248 characters or more shows an
// error and gives nothing; a missing folder raises EFileError.
std::vector<std::string> ListFilesOf(const std::filesystem::path& folder, const std::string& masks,
                                     bool fullPath, bool recursive);
// Sub-folders with a trailing '/', or their names only; a missing folder raises EFileError.
std::vector<std::string> ListSubFolders(const std::filesystem::path& folder, bool fullPath,
                                        bool recursive);
// Wildcard match of one name against one mask, case-insensitive; "*.*" matches every name.
bool MatchesMask(std::string_view name, std::string_view mask);

// --- The mount that holds a path (there are no drive letters) ---

enum TDriveType : int {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};
TDriveType GetDriveTypeOf(const std::filesystem::path& path);
// False for an unknown type or a missing path; true for a network mount; otherwise true when
// the mount's size can be read.
bool DriveIsReady(const std::filesystem::path& path);
// Bytes free for the user on the mount that holds Path; -1 when it cannot be read.
int64_t DriveFreeSpace(const std::filesystem::path& path);
// FormatBytes(1, free bytes), or "0 Bytes" when the mount cannot be read.
std::string DriveFreeSpaceText(const std::filesystem::path& path);
// A or a = 1, B = 2 and so on.
int DriveLetterToNumber(char letter);

} // namespace foundation
