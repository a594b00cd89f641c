/*
 * Gives the older callers one set of routines for program folders, file checks with messages,
 * copying, searching, sounds, shortcuts and version text. Most are thin layers over the platform
 * and foundation libraries or over TFindFile. The "Msg" variants run a test and show a box only
 * when it fails, so callers can simply stop on false.
 */
#include "oldlib/OldFiles.h"

#include "foundation/csExecuteShell.h"
#include "foundation/csShell.h"
#include "oldlib/FindFile.h"
#include "oldlib/OldRoutines.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"
#include "platform/Version.h"

#include <unistd.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace oldlib {

std::string GetAppSystemFolder() { return TrailPathDelimiter(GetAppFolder()) + "system/"; }

std::string GetAppDataFolder(const std::string& AppName) {
  std::string folder;
  const std::string program = TrailPathDelimiter(GetAppFolder());
  // The rights are tested first, so the write probe in the program folder runs only for root.
  if (IsAdmin() && CanWriteToFolder(program + "WriteAccessTestFile.$$$"))
    folder = program;
  else
    folder = GetSpecialFolder(26) + AppName;
  folder = TrailPathDelimiter(folder);
  if (!FolderExists(folder)) CreateFolder(folder);
  return folder;
}

std::string GetSpecialFolder(int CSIDL) {
  switch (CSIDL) {
  case 5:
    return platform::WithTrailingDelimiter(platform::DocumentsFolder()).string();
  case 16:
    return platform::WithTrailingDelimiter(platform::DesktopFolder()).string();
  case 26:
    return platform::WithTrailingDelimiter(platform::ConfigHomeFolder()).string();
  default:
    return "";
  }
}

std::string ExtractLastFolder(const std::string& Path) {
  std::string path = Path;
  // Only one trailing delimiter is removed: "/a/b/" gives "b", while "/" gives an empty string.
  if (!path.empty() && path.back() == '/') path.pop_back();
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string CorrectFilename(const std::string& Name, char Ch) {
  static constexpr std::string_view bad = "\"*/:<>?\\|";
  std::string result = Name;
  for (size_t i = result.size(); i-- > 0;) {
    // The unsigned cast keeps bytes from 128 up, and with them UTF-8 letters, from counting as
    // below 32. As '/' is replaced too, pass a bare file name and not a path.
    const unsigned char c = static_cast<unsigned char>(result[i]);
    if (c < 32 || bad.find(char(c)) != std::string_view::npos) result[i] = Ch;
  }
  return result;
}

bool FileExistsMsg(const std::string& FileName) {
  std::error_code ec;
  // A folder of that name does not count as a file and brings the same message as a missing one.
  if (!FileName.empty() && fs::is_regular_file(FileName, ec)) return true;
  ShowMsg(FileName.empty() ? "No file specified!" : "File \"" + FileName + "\" does not exist");
  return false;
}

bool FolderExistsMsg(const std::string& Folder) {
  if (FolderExists(Folder)) return true;
  if (Folder.empty())
    ShowMsg("No folder specified!");
  else if (Folder.starts_with('/'))
    ShowError("Folder does not exist:\r\n" + Folder);
  else
    ShowError("A relative path was provided instead of a full path!\r\n" + Folder);
  return false;
}

// With the error code passed in, a failed copy returns false instead of throwing a filesystem
// exception.
bool CopyFileTo(const std::string& Source, const std::string& Dest, bool Overwrite) {
  std::error_code ec;
  return fs::copy_file(Source, Dest,
                       Overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none,
                       ec) &&
         !ec;
}

// Folders themselves are not listed, because the finder's ShowFolders stays off. What List already
// held is kept, so only the appended part is sorted and free of duplicates. A missing folder is
// reported by SetPath and then adds nothing; an empty one brings a second message from Execute.
void FindFiles(const std::string& Folder, const std::string& Mask, std::vector<std::string>& List,
               bool SubFolders, bool FullPath) {
  TFindFile finder;
  finder.SetPath(Folder);
  finder.FileMask = Mask;
  finder.SearchSubFolders = SubFolders;
  finder.FullPath = FullPath;
  finder.Execute();
  List.insert(List.end(), finder.Files().begin(), finder.Files().end());
}

void BeepShort() { platform::UI().Beep(800, 5); }

void BeepLong() { platform::UI().Beep(800, 300); }

void PlayWavFile(const std::string& FileName) {
  std::error_code ec;
  if (fs::is_regular_file(FileName, ec)) platform::UI().PlaySound(FileName);
}

void EmptyDummy() {}

bool CreateShortcut(const std::string& Name, const std::string& Target, bool OnDesktop) {
  return foundation::CreateShortcut(Name, Target, OnDesktop);
}

bool CreateShortcutToSelf(const std::string& Name, bool OnDesktop) {
  return foundation::CreateAppShortcut(Name, OnDesktop);
}

void ShellExplore(const std::string& Folder) { foundation::ShellExplore(Folder); }

std::string GetAppVersionFull() {
  return std::to_string(platform::kVersionMajor) + "." + std::to_string(platform::kVersionMinor) +
         "." + std::to_string(platform::kVersionPatch) + ".0";
}

std::string GetAppVersion() {
  const std::string full = GetAppVersionFull();
  return full.substr(0, full.find_last_of('.'));
}

// Uses the effective user, so a program started through sudo counts as administrator.
bool IsAdmin() { return ::geteuid() == 0; }

} // namespace oldlib
