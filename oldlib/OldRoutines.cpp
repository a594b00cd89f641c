/*
 * Holds the basic message, text and file routines that the rest of this library builds on. Most
 * messages go through Box, which drops empty texts and expands the line-break markers. Text is
 * converted between UTF-8 and the 8-bit code page at the file border, in FileToString and
 * StringToFile, while SaveBytesToFile writes its bytes unchanged. Saving text runs from a write
 * check through the conversion to either a full write or an append.
 */
#include "oldlib/OldRoutines.h"

#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace oldlib {

namespace {

const char* const CrLf = "\r\n";

// The search resumes behind the inserted text, so a replacement that contains the searched text is
// not replaced again. The searched text must not be empty, or the loop would never end.
void ReplaceAll(std::string& text, const std::string& find, const std::string& by) {
  for (size_t pos = text.find(find); pos != std::string::npos;
       pos = text.find(find, pos + by.size()))
    text.replace(pos, find.size(), by);
}

void Box(const std::string& Text, const std::string& Caption, unsigned Flags) {
  if (Text.empty()) return;
  platform::UI().MessageBox(UnescapeEnters(Text), Caption, Flags);
}

} // namespace

// ---------------------------------------------------------------- messages

std::string UnescapeEnters(std::string Text) {
  ReplaceAll(Text, "CRLF ", "CRLF");
  ReplaceAll(Text, " CRLF ", "CRLF");
  ReplaceAll(Text, "CRLF", CrLf);
  return Text;
}

void ShowMsg(const std::string& Text) { Box(Text, platform::ApplicationTitle(), platform::MB_OK); }

void ShowError(const std::string& Text) {
  Box(Text, platform::ProgramName() + " - Error", platform::MB_OK | platform::MB_ICONERROR);
}

void ShowWarning(const std::string& Text) {
  Box(Text, platform::ProgramName() + " - Warning", platform::MB_OK | platform::MB_ICONWARNING);
}

void ShowInfo(const std::string& Text) {
  Box(Text, "Information", platform::MB_OK | platform::MB_ICONINFORMATION);
}

void MsgBugReport(const std::string& Where, const std::string& Text) {
  // Tested here because the report text is added below; the message passed on is never empty.
  if (Text.empty()) return;
  platform::UI().MessageBox(
      UnescapeEnters(Text) + CrLf + CrLf +
          "Please report this error to us and the exact steps to reproduce it and we will fix "
          "it." +
          CrLf + "Hint: press Control+C to copy this message to clipboard.",
      "Error in " + Where, platform::MB_OK | platform::MB_ICONERROR);
}

std::string WriteAccessMsg(const std::string& Path) {
  return "Cannot write to \"" + Path +
         "\" because you don't have necessary privileges or the drive is not ready!" + CrLf + CrLf +
         "You can try to:" + CrLf + " * change the privileges of this folder/file" + CrLf +
         " * contact your system administrator to change the permissions" + CrLf +
         " * move your files to a different folder" + CrLf +
         " * run the program with elevated rights (as administrator)";
}

// ---------------------------------------------------------------- text

std::string RemoveSpaces(std::string Text) {
  std::erase(Text, ' ');
  return Text;
}

std::string RemoveEnters(std::string Text) {
  std::erase(Text, '\n');
  std::erase(Text, '\r');
  return Text;
}

std::string RemoveControlChars(const std::string& Text) {
  std::string result;
  result.reserve(Text.size());
  // The unsigned cast keeps bytes from 128 up, which are negative where char is signed and would
  // otherwise be dropped from UTF-8 text.
  for (char c : Text)
    if (static_cast<unsigned char>(c) >= 32 || c == '\t' || c == '\n' || c == '\r') result += c;
  return result;
}

std::string WrapString(const std::string& Text, int N) {
  // Also guards the loop below, which would not advance with a step of 0.
  if (N < 1) return Text;
  std::string result;
  // Reserves two bytes for each possible line break, so the appends need no further allocation.
  result.reserve(Text.size() + 2 * (Text.size() / size_t(N) + 1));
  for (size_t i = 0; i < Text.size(); i += size_t(N)) {
    const size_t piece = std::min(size_t(N), Text.size() - i);
    result.append(Text, i, piece);
    // Only a full group gets a break: "abcdef" with N = 4 gives "abcd", a break and "ef"; with N =
    // 3 a break also follows "def".
    if (piece == size_t(N)) result += CrLf;
  }
  return result;
}

// ---------------------------------------------------------------- files and folders

std::string GetAppFolder() { return platform::ProgramFolder().string(); }

std::string TrailPathDelimiter(const std::string& Path) {
  // An empty path stays empty; adding the delimiter would turn it into the root folder.
  if (Path.empty() || Path.back() == '/') return Path;
  return Path + '/';
}

std::string ExtractOnlyName(const std::string& FileName) {
  const size_t slash = FileName.find_last_of('/');
  std::string name = slash == std::string::npos ? FileName : FileName.substr(slash + 1);
  // The folder is cut off first, so a dot in a folder name is not taken for the extension. Only
  // the last extension goes: "/x/a.tar.gz" gives "a.tar".
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

bool FolderExists(const std::string& Path) {
  if (Path.size() > 1 && Path.back() == ' ') return false;
  std::error_code ec;
  return !Path.empty() && fs::is_directory(Path, ec);
}

bool IsFolder(const std::string& Path) { return FolderExists(Path); }

bool CanWriteToFolder(const std::string& Path) { return foundation::CanWriteToFolder(Path); }

// Works from the deepest folder upwards: for "/data/a/b" it calls itself for "/data/a", and so on
// until a parent exists, then creates each level on the way back. A failure at any level stops the
// levels below it.
bool CreateFolder(const std::string& Path) {
  if (Path.empty()) return false;
  std::string path = Path;
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  if (path.size() < 3 && path.starts_with('/')) return true;
  if (FolderExists(path)) return true;
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return false;
  // A slash at index 0 means the parent is the root, which needs no creating.
  if (slash > 0 && !CreateFolder(path.substr(0, slash))) return false;
  std::error_code ec;
  // create_directory returns false when the folder already exists, for instance because another
  // process has just made it; the second test turns that into success.
  return fs::create_directory(path, ec) || FolderExists(path);
}

int ForceDirectories(const std::string& Path) {
  if (FolderExists(Path)) return 0;
  if (CreateFolder(Path)) return 1;
  ShowError(std::string("Cannot create directory!") + CrLf + Path);
  return -1;
}

std::string FileToString(const std::string& FileName) {
  std::error_code ec;
  if (FileName.empty() || !fs::is_regular_file(FileName, ec)) {
    ShowMsg(FileName.empty() ? "No file specified!" : "File \"" + FileName + "\" does not exist");
    return "";
  }
  // Binary mode keeps the bytes as they are, CR LF included, before they are converted to UTF-8.
  std::ifstream in(FileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return platform::AnsiToUtf8(bytes);
}

// O_EXCL lets the system test and create in one step, so there is no gap between asking whether
// the file exists and opening it. Only the "already exists" error leads to the atomic replacement;
// any other failure to open returns false.
bool SaveBytesToFile(const std::string& FileName, std::string_view Bytes) {
  const int fd =
      ::open(FileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EEXIST && platform::WriteFileAtomicInExistingFolder(FileName, Bytes);
  bool ok = true;
  // write may take only part of the bytes, so the rest is offered again. A call interrupted by a
  // signal is repeated, and a result of 0 counts as failure, which keeps the loop from running
  // forever.
  while (ok && !Bytes.empty()) {
    const ssize_t n = ::write(fd, Bytes.data(), Bytes.size());
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) Bytes.remove_prefix(size_t(n));
  }
  // close stands first in the condition so that it runs even after a failed write; it can also
  // report a late write error.
  ok = ::close(fd) == 0 && ok;
  // Removes the half-written file. Only a file created by this call gets here, so no earlier
  // content is lost.
  if (!ok) ::unlink(FileName.c_str());
  return ok;
}

bool StringToFile(const std::string& FileName, const std::string& Text, bool Overwrite,
                  bool ShowErrors) {
  // Checked before anything is opened; ShowErrors governs only this message, not the warning
  // further down.
  if (!CanWriteToFolder(FileName)) {
    if (ShowErrors) ShowMsg(WriteAccessMsg(FileName));
    return false;
  }
  const std::string bytes = platform::Utf8ToAnsi(Text);
  std::error_code ec;
  // Three cases: Overwrite set or no file yet writes the whole file, otherwise the bytes go to the
  // end of the existing one.
  const bool written = Overwrite || !fs::exists(FileName, ec)
                           ? SaveBytesToFile(FileName, bytes)
                           : foundation::AppendBytesToFile(FileName, bytes, false);
  if (!written) {
    ShowWarning("Cannot write to " + FileName + CrLf + "File may be read-only, hidden or locked.");
    return false;
  }
  return true;
}

bool ShellOpen(const std::string& Target) {
  return foundation::ShellExecuteWithMessages(Target, "", false, 1);
}

} // namespace oldlib
