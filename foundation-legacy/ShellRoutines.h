#pragma once
// Running other programs and documents, waiting without freezing the window, the key store and
// the program's own installation. Programs are started from an argv vector, never through a
// shell: a command line is split into arguments at blanks, double quotes grouping blanks into one
// argument (foundation::SplitParams), and nothing else in it is interpreted.
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Registry.h"

namespace legacy {

// A program that cannot be started (the system's reason in the message).
class EOSError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Gets the program's output in chunks as read (not split at line ends).
using TConsoleSink = std::function<void(const std::string& Chunk)>;

// Chunks of the console runner's output: at most this many bytes each.
inline constexpr size_t kConsoleChunkSize = 1023;

// Runs the command line with standard output and standard error joined, hands the output to the
// sink (when given) in chunks, and returns the program's exit code when it has ended (128 +
// signal number when a signal ended it). ProcessMessages keeps the window alive between chunks;
// NoWindow and WaitMs are kept for the callers (a console program has no window here, and the
// pipe is polled every few milliseconds). A chunk's text is cut at a zero byte; 8-bit output that
// is not UTF-8 is read as Windows-1252. Abort is asked about every 50 ms while the program runs:
// true ends the program and its children (its process group) and returns at once. Raises
// EOSError when the program cannot be started.
int CaptureConsoleOutput(const std::string& CommandLine, const TConsoleSink& Sink,
                         bool ProcessMessages, bool NoWindow, int WaitMs,
                         const std::function<bool()>& Abort = {});
// The same for a program and its arguments, passed as they are.
int CaptureConsoleOutput(const std::vector<std::string>& Argv, const TConsoleSink& Sink,
                         bool ProcessMessages, bool NoWindow, int WaitMs,
                         const std::function<bool()>& Abort = {});

// Window show modes that callers pass along.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOW = 5;

// Opens a document, folder or web address with the desktop's default program, or starts one of
// our programs with Params; true when it started.
bool ShellExecuteOpen(const std::string& FileName, const std::string& Params, int ShowCmd);
// ShellExecuteOpen when FileExistsMsg accepts the file (a bare name is looked for beside the
// program file too); false otherwise.
bool ShellOpenFile(const std::string& FileName);
// Opens the folder in the file manager when FolderExistsMsg accepts it.
void ShellExplore(const std::string& Folder);
// Starts the program with Params and waits for its end while the window stays responsive.
// A start failure shows the reason (ShowInfo) and gives false; true otherwise, whatever the
// program's own result.
bool ShellExecuteWait(const std::string& FileName, const std::string& Params, bool Hidden);
// Waits at least Ms milliseconds, processing window messages every 5 ms.
void Delay(int Ms);
void EmptyDummy();

// Names of the sub-keys of the key (read-only); empty when it cannot be opened.
std::vector<std::string> RegGetSubkeys(platform::RootKey Root, const std::string& Key);

// "major.minor.release" of the suite's version.
std::string GetAppVersion();
// " v" + GetAppVersion().
std::string GetAppVersionLabel();
// The number of processors the system reports (at least 1).
int GetCPUCoreCount();
// True when the INI file of that name does not exist in its application-data folder (the folder
// is not created).
bool IsFirstRun(const std::string& Name);
// True when the marker file "vododuzido" lies beside the program file.
bool IsTester();

} // namespace legacy
