#pragma once
// File, folder and text routines of the older library: paths and the program's folders, whole
// text files, merging and listing files, copying and renaming folders, short text surgery,
// byte order, base letters and durations. Folders returned end with '/'.
#include "foundation-legacy/FoundationServices.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace legacy {

// The library-wide program name, set once by the program at start-up. It names the program's
// application-data folder and INI file, so it must be a valid file name.
extern std::string AppName;

// --- Paths and folders ---

// False when a file of that name exists; else whether the folder exists (links followed).
bool IsFolder(const std::filesystem::path& Path);
// The folder part with a trailing delimiter; "" for a bare file name. Raises EFileError "The path
// cannot be empty!" for an empty path.
std::string ExtractFolder(const std::string& Path);
// A text without "." unchanged; else the file name without its folder and last extension.
std::string ExtractNameNoExt(const std::string& Text);
// Control characters and " * < > ? | become ReplaceChar; the path delimiter '/', colons and
// backslashes stay, so a full path stays a path.
std::string CorrectPath(const std::string& Text, char ReplaceChar);
// $XDG_CONFIG_HOME/<Name>/, created with ForceFolder. An invalid file name fails the assertion
// "Invalid chars in AppName2: " + Name.
std::filesystem::path GetAppDataFolder(const std::string& Name, bool ForceFolder);
// GetAppDataFolder(AppName) + AppName + ".ini".
std::filesystem::path GetAppIniFileName(bool ForceFolder);
// The "system" folder beside the program file.
std::filesystem::path GetAppSystemFolder();

// --- Files ---

// The size of an existing file. A missing file shows FileExistsMsg's box and raises EFileError
// "GetFileSize - File does not exist!"; a file that cannot be read shows the error and gives 0.
int64_t GetFileSize(const std::filesystem::path& FileName);
// False for a missing file; else true when the file cannot be opened for reading and writing
// or another process holds a lock on it.
bool IsFileInUse(const std::filesystem::path& FileName);
// Writes a text file. ForceFolder creates the file's folder first (ForceDirectoriesMsg; nothing is
// written when that fails). Overwrite replaces the file (through a temporary file) with the text
// as UTF-8 without a byte-order mark. Otherwise the text is appended: a missing file is created;
// a file with a UTF-8 byte-order mark gets UTF-8; a file without one is 8-bit text, which gets an
// ASCII text byte for byte, while any other text first turns the whole file into UTF-8 behind a
// byte-order mark. Raises EFileError when the file cannot be written.
void StringToFile(const std::filesystem::path& FileName, const std::string& Text, bool Overwrite,
                  bool ForceFolder);
// The same for 8-bit text, whose bytes are written unchanged (written anew or appended).
void StringToFileA(const std::filesystem::path& FileName, const std::string& AnsiText,
                   bool Overwrite, bool ForceFolder);
// Appends Separator (when not empty) and then the whole SourceFile to the existing TargetFile.
// Raises EFileError when a file cannot be opened, read or written.
void AppendFileTo(const std::filesystem::path& SourceFile, const std::filesystem::path& TargetFile,
                  const std::string& Separator);
// Appends every file of Folder (and of its sub-folders with Recursive) that matches Masks to
// OutFile, each preceded by Separator; OutFile itself is never one of them. The number of files
// merged; 0 for a missing folder, which writes nothing.
int MergeFiles(const std::filesystem::path& Folder, const std::string& Masks,
               const std::filesystem::path& OutFile, bool Recursive, const std::string& Separator);
// The files of Folder matching one of the ';'-separated masks (case-insensitive), then with
// Recursive those of every sub-folder at any depth; full paths or names only. nullopt when the
// folder does not exist.
std::optional<std::vector<std::string>> ListFilesOf(const std::filesystem::path& Folder,
                                                    const std::string& Masks, bool FullPath,
                                                    bool Recursive);
// Copies every file and sub-folder of Source into Target (created); existing files are replaced
// only with Overwrite. The number of files that could not be copied; -1 when Source cannot be
// listed.
int CopyFolderContent(const std::filesystem::path& Source, const std::filesystem::path& Target,
                      bool Overwrite);
// Moves Folder to NewName beside it (merging into an existing folder of that name, whose files
// are replaced only with Replace) and sets NewPath. NewName must be one name: a ':', a '/' or
// "..", raises EFileError "The input folder cannot be a full path!" CRLF NewName.
void RenameFolder(const std::filesystem::path& Folder, const std::string& NewName, bool Replace,
                  std::filesystem::path& NewPath);

// --- Texts ---

// The first line of Text that contains SubStr (case-sensitive); "" when none.
std::string FindLineWith(const std::string& Text, const std::string& SubStr);
// The text between the first StartMark and the first EndMark after it; "" when either is missing.
std::string CopyBetween(const std::string& S, const std::string& StartMark,
                        const std::string& EndMark);
// 1-based position of the last occurrence of SubStr in S; 0 when absent.
int LastPos(const std::string& SubStr, const std::string& S);
// A CR LF after every Count characters, also after the last group when the length is a
// multiple of Count.
std::string WrapText(const std::string& S, int Count);
std::string WrapTextA(const std::string& S, int Count);
// Inserts Insert before the characters at positions Every, 2 * Every + len(Insert), ... while
// they lie inside S: the first group holds Every - 1 characters, the later ones Every.
void InsertEvery(const std::string& Insert, std::string& S, int Every);
// Text without the line break at its end (CR LF, a lone CR or LF, or two of them).
std::string RemoveLastEnter(const std::string& Text);
std::string RemoveDigitsA(const std::string& AnsiText);

// --- Numbers and bytes ---

int Min3(int A, int B, int C);
uint32_t Max3(uint32_t A, uint32_t B, uint32_t C);
void SwapBytes16(uint16_t& Value);
uint32_t ByteSwap32(uint32_t Value);
uint64_t ByteSwap64(uint64_t Value);
// Byte 1 is the most significant, 4 the least; other positions fail an assertion.
uint8_t GetByteOf(int Position, uint32_t Value);

// --- Base letters ---

// The complementary nucleotide letter, case kept (A-T, C-G, B-V, D-H, K-M, R-Y; U gives A);
// any other character unchanged.
char ComplementBase(char Base);
// Equal letters, ignoring the case of a to z.
bool SameBase(char A, char B);
// For a two-base code (K, M, R, S, W, Y) and one of its bases, the other base. Upper case only
// (assertions "Low case base in ExtractBase! Base1: " / "... Base2: "); Known must belong to the
// code.
char ExtractBase(char Ambiguous, char Known);

// --- Durations ---

// "0m  59s", "1h 2m  5s", "1 days 1h 1m ", "8 days 2h ".
std::string FormatDuration(int64_t Secs);

} // namespace legacy
