#pragma once
// What the main window's commands do apart from the window itself: the open dialogs' titles and
// filters, starting the suite's other programs (all of them live in
// the one program folder), the web pages of the help links, and the handling of dropped files.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dnawelto {

// ---- Open dialogs ----
enum TOpenKind { okProject, okAbi, okScf, okFasta, okSeq, okSample };
struct ROpenCommand {
  const char* Title;
  const char* Filter; // "Description|mask;mask|..."
};
const ROpenCommand& OpenCommandOf(TOpenKind Kind);
// The hint after an open dialog is shown while the counter is below this.
inline constexpr int kOpenHintShows = 3;
inline constexpr const char* kOpenHintText =
    "It is much easier to open a file by double clicking it in 'Project Manager' or 'Windows "
    "Explorer'.";

// ---- Other programs ----
// The folder all programs of the suite live in: the folder of this executable.
std::filesystem::path ProgramsFolder();
// The suite's sibling folder ("Torvane Brevik\" beside the program's folder) is the same folder.
std::filesystem::path SiblingSuiteFolder(const std::filesystem::path& Folder);
// The program file for a name such as "Varnex.exe": the name without ".exe" in Folder.
std::filesystem::path SuiteProgramPath(const std::string& ExeName,
                                       const std::filesystem::path& Folder);
// Starts the program by its absolute path, without arguments; a missing or failing program gets
// the error "Cannot execute file \r\n" and its path.
bool StartSuiteProgram(const std::string& ExeName,
                       const std::filesystem::path& Folder = ProgramsFolder());
// The order commands: Tarifex when present, else a warning and the order page.
bool StartTarifex(const std::filesystem::path& Folder = ProgramsFolder());
// "DNA Welto command line": where the command-line assembler lies.
void ShowCommandLineTool(const std::filesystem::path& Folder = ProgramsFolder());
inline constexpr const char* kCommandLineToolName = "DNAWeltoConsole.exe";

// ---- Web pages ----
// The maker's pages are settings (section "Web pages" of the program's INI file), empty by
// default; an empty one tells the user where to set it.
inline constexpr const char* kWebPagesSection = "Web pages";
std::string WebPageAddress(const std::string& Key);
bool OpenWebPage(const std::string& Key);

// ---- Dropped files ----
// What a drop may do to the program; unset members do nothing.
struct RDropActions {
  std::function<void(const std::string& Folder)> MoveFolderList; // Sample Explorer goes there
  std::function<void(const std::string& File)> AppendToJobList;
  std::function<void()> CheckJobList;
  std::function<void()> RebuildFolderList;
  std::function<void(const std::string& File)> OpenInViewerMode;
  std::function<void(const std::string& Path)> AddToRecent;
  std::function<void()> ProcessMessages;
};
// Each asserts "Dropping files. Invalid number of files." for an empty drop.
void DropOnJobList(const std::vector<std::string>& Entries, const RDropActions& Actions);
void DropOnFolderList(const std::vector<std::string>& Entries, const RDropActions& Actions);
void DropOnMainWindow(const std::vector<std::string>& Entries, const RDropActions& Actions);
// The reference edit takes the first file; Assemble receives whether that file exists.
void DropOnReferenceEdit(const std::vector<std::string>& Entries, std::string& EditText,
                         bool& Assemble, const RDropActions& Actions);

} // namespace dnawelto
