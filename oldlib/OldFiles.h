#pragma once
// File, folder and system routines of the oldest routine library that the older header lacks:
// the program's folders, special folders, name cutting, messages on missing files, copies,
// the file finder's short form and the short and long beeps.
#include <string>
#include <vector>

namespace oldlib {

// GetAppFolder + "system/".
std::string GetAppSystemFolder();
// The program folder when running with administrator rights and it can be written, else the
// per-user application-data folder + AppName; created when missing; ends with '/'.
std::string GetAppDataFolder(const std::string& AppName);
// Shell folder identifiers the routines know: 5 documents, 16 desktop, 26 application data.
// Empty for any other.
std::string GetSpecialFolder(int CSIDL);
// The last component of Path after removing a trailing delimiter.
std::string ExtractLastFolder(const std::string& Path);
// Every '"', '*', '/', ':', '<', '>', '?', '\', '|' and character below 32 becomes Ch.
std::string CorrectFilename(const std::string& Name, char Ch);
// The file test; on failure a plain message naming the problem.
bool FileExistsMsg(const std::string& FileName);
// The folder test; on failure a message (none given, missing, or relative).
bool FolderExistsMsg(const std::string& Folder);
// Fails when Dest exists and Overwrite is false.
bool CopyFileTo(const std::string& Source, const std::string& Dest, bool Overwrite);
// The files under Folder that match Mask (see TFindFile), appended to List.
void FindFiles(const std::string& Folder, const std::string& Mask, std::vector<std::string>& List,
               bool SubFolders, bool FullPath);
// 800 Hz for 5 ms; 800 Hz for 300 ms.
void BeepShort();
void BeepLong();
// Plays a WAV file without waiting; nothing when it is missing.
void PlayWavFile(const std::string& FileName);
void EmptyDummy();
// A desktop entry Name + ".desktop" that starts Target, on the desktop or in the applications
// menu.
bool CreateShortcut(const std::string& Name, const std::string& Target, bool OnDesktop);
bool CreateShortcutToSelf(const std::string& Name, bool OnDesktop);
// Opens the folder in the file manager; no check.
void ShellExplore(const std::string& Folder);

// ---- Version and rights ----

// "major.minor.release.build" of the program.
std::string GetAppVersionFull();
// GetAppVersionFull up to its last "." (major, minor, release).
std::string GetAppVersion();
// Administrator rights: running as root.
bool IsAdmin();

} // namespace oldlib
