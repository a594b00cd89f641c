#pragma once
// The oldest generation of the in-house routines: messages with the "CRLF" marker, 8-bit text
// routines, files and folders. Text is 8-bit in the system code page, held as UTF-8 by the one
// code-page rule. Paths use '/' as delimiter; folders returned end with '/'.
#include <string>
#include <string_view>

namespace oldlib {

// ---- Messages (an empty text shows nothing; "CRLF" markers become line breaks) ----

// "CRLF " and " CRLF " lose their blanks, then every "CRLF" becomes a line break (exact case).
std::string UnescapeEnters(std::string Text);
void ShowMsg(const std::string& Text);
// Captioned with the program file's name + " - Error" / " - Warning".
void ShowError(const std::string& Text);
void ShowWarning(const std::string& Text);
void ShowInfo(const std::string& Text);
// An error box captioned "Error in " + Where, asking the user to report the fault.
void MsgBugReport(const std::string& Where, const std::string& Text);
// Why Path cannot be written, with what the user can do about it.
std::string WriteAccessMsg(const std::string& Path);

// ---- Text ----

std::string RemoveSpaces(std::string Text);
// Every LF, then every CR removed.
std::string RemoveEnters(std::string Text);
// Every character below 32 except TAB, LF and CR removed.
std::string RemoveControlChars(const std::string& Text);
// A CR LF after every N characters, also after the last group when the length is a multiple of N.
std::string WrapString(const std::string& Text, int N);

// ---- Files and folders ----

// The folder of the program file.
std::string GetAppFolder();
std::string TrailPathDelimiter(const std::string& Path);
// The file name without folder and without the part from its last "." on ("/x/.FASTA" gives "").
std::string ExtractOnlyName(const std::string& FileName);
// False when Path is longer than one character and ends with a blank, else the folder test.
bool FolderExists(const std::string& Path);
// A folder and not a file.
bool IsFolder(const std::string& Path);
// Whether Path (a file, or a folder through a probe file inside it) can be written; the folder
// part must exist. Nothing is left behind and an existing file is not changed.
bool CanWriteToFolder(const std::string& Path);
// Creates Path with all missing parents; false for an empty or relative single-name path.
bool CreateFolder(const std::string& Path);
// 0 when the folder exists, 1 when it was created, -1 (after an error box) when it cannot be.
int ForceDirectories(const std::string& Path);
// The file's bytes as 8-bit text; empty (after a message) when the file is missing.
std::string FileToString(const std::string& FileName);
// Writes a whole file: a new file is written in place (nothing can be lost); an existing one is
// replaced through a temporary file, fsync and rename, so a failed write leaves it intact.
bool SaveBytesToFile(const std::string& FileName, std::string_view Bytes);
// Writes the text's 8-bit bytes: Overwrite (or a missing file) replaces the file through a
// temporary file; otherwise they are appended. False when the file cannot be written; with
// ShowErrors the write-access message is shown.
bool StringToFile(const std::string& FileName, const std::string& Text, bool Overwrite,
                  bool ShowErrors = false);
// Opens a file, folder or web address (http, https, ftp, mailto) with the desktop's program.
bool ShellOpen(const std::string& Target);

} // namespace oldlib
