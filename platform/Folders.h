#pragma once
// Where the programs find their own files and the user's: every folder returned ends with '/'.
#include <filesystem>
#include <string>

namespace platform {

// $HOME (else the password database's home folder).
std::filesystem::path HomeFolder();

// The folder of the running executable (/proc/self/exe).
std::filesystem::path ProgramFolder();

// The executable's file name without folder and extension ("Mixora"); empty when unknown.
std::string ProgramName();

// "system" beside the executable, in the build tree and in an installed tree alike.
std::filesystem::path SystemFolder();

// $XDG_CONFIG_HOME/, default ~/.config/.
std::filesystem::path ConfigHomeFolder();

// The per-user application-data folder of a program: $XDG_CONFIG_HOME/<name>/. Not created.
std::filesystem::path AppDataFolder(const std::string& name);

// The user's temporary folder: <$TMPDIR or /tmp>/quarn-<uid>/, created private (0700). A folder
// of that name that is not ours and private is never used; a fresh private one is made instead.
std::filesystem::path TempFolder();

// Creates a new empty file with a unique name in TempFolder() (mkstemp) and returns its path,
// or an empty path on failure. The caller removes it.
std::filesystem::path CreateTempFile(const std::string& prefix = "tmp",
                                     const std::string& extension = "");

// The user's Documents and Desktop folders from the XDG user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs), else ~/Documents/ and ~/Desktop/.
std::filesystem::path DocumentsFolder();
std::filesystem::path DesktopFolder();

// The folder with a trailing '/'.
std::filesystem::path WithTrailingDelimiter(const std::filesystem::path& folder);

// The first executable file of that name in an absolute folder of PATH; empty when there is
// none (relative PATH entries are skipped: they would depend on the current folder).
std::filesystem::path FindProgramOnPath(const std::string& program);

} // namespace platform
