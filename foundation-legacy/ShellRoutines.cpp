/*
 * Starts other programs, captures or awaits their output and end, and answers small questions
 * about the machine and the installation. Both CaptureConsoleOutput overloads end in the argv one,
 * where ConsoleRunner calls back with raw chunks that are mended at their edges, converted to
 * UTF-8 and handed to the sink. ShellOpenFile settles on a path and passes it to ShellExecuteOpen.
 * The routines that wait do so on the calling thread and pump window messages from inside the
 * wait, so a message handler may run before they return.
 */
#include "foundation-legacy/ShellRoutines.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation/csExecuteShell.h"
#include "platform/CodePage.h"
#include "platform/ConsoleRunner.h"
#include "platform/ProcessSpawn.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"
#include "platform/Version.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace fs = std::filesystem;

namespace legacy {
namespace {

// Length of the bytes at the end of chunk that begin a UTF-8 character not yet complete.
size_t IncompleteUtf8Tail(std::string_view chunk) {
  // Three steps back are enough, since a UTF-8 character has at most four bytes. For a chunk
  // ending in E2 82, the first step meets the continuation byte 82, the second meets E2, whose
  // length 3 exceeds 2, so 2 is returned. With E2 82 AC the lead byte is found at step 3 and
  // nothing is held back.
  for (size_t back = 1; back <= 3 && back <= chunk.size(); ++back) {
    const auto c = static_cast<unsigned char>(chunk[chunk.size() - back]);
    if ((c & 0xC0) == 0x80) continue; // a continuation byte: look further back
    const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

} // namespace

int CaptureConsoleOutput(const std::string& CommandLine, const TConsoleSink& Sink,
                         bool ProcessMessages, bool NoWindow, int WaitMs,
                         const std::function<bool()>& Abort) {
  return CaptureConsoleOutput(foundation::SplitParams(CommandLine), Sink, ProcessMessages, NoWindow,
                              WaitMs, Abort);
}

int CaptureConsoleOutput(const std::vector<std::string>& Argv, const TConsoleSink& Sink,
                         bool ProcessMessages, bool /*NoWindow*/, int /*WaitMs*/,
                         const std::function<bool()>& Abort) {
  platform::ConsoleRunner runner(Argv);
  runner.SetChunkSize(kConsoleChunkSize);
  std::string carried; // the start of a character that the next chunk completes
  runner.SetOnOutput([&](std::string_view chunk) {
    if (ProcessMessages) platform::UI().ProcessMessages();
    if (!Sink) return;
    // The bytes held back last time go in front, so a character split between two chunks is
    // converted in one piece.
    std::string bytes = carried + std::string(chunk.substr(0, chunk.find('\0')));
    // After a cut at a zero byte nothing is held back: the bytes that follow the cut are dropped,
    // so the next chunk could not complete the character.
    const size_t tail = chunk.find('\0') == std::string_view::npos ? IncompleteUtf8Tail(bytes) : 0;
    carried = bytes.substr(bytes.size() - tail);
    bytes.resize(bytes.size() - tail);
    if (!bytes.empty()) Sink(platform::AnsiToUtf8(bytes));
  });
  // Needed for ProcessMessages alone as well, because a program that prints nothing never triggers
  // the output callback and the window would freeze.
  if (ProcessMessages || Abort)
    runner.SetAbortCheck([&] {
      if (ProcessMessages) platform::UI().ProcessMessages();
      return Abort && Abort();
    });
  if (runner.Run() == platform::ConsoleRunner::Status::StartFailed)
    throw EOSError(runner.ErrorText());
  // Output that ends in the middle of a character still reaches the sink, as the bytes held back
  // have no later chunk to join.
  if (Sink && !carried.empty()) Sink(platform::AnsiToUtf8(carried));
  return runner.ExitCode();
}

bool ShellExecuteOpen(const std::string& FileName, const std::string& Params, int ShowCmd) {
  return foundation::ShellExecuteWithMessages(FileName, Params, false, ShowCmd);
}

bool ShellOpenFile(const std::string& FileName) {
  std::string file = FileName;
  // The error_code form of exists gives false instead of throwing, so an unreadable path counts as
  // not found. A file found relative to the current directory wins over one of the same name in
  // the application folder.
  std::error_code ec;
  // Our programs are started by bare name: they lie beside this one.
  if (!file.empty() && fs::path(file).is_relative() && !fs::exists(file, ec) &&
      fs::exists(GetAppFolder() / file, ec))
    file = (GetAppFolder() / file).string();
  if (!FileExistsMsg(file)) return false;
  return ShellExecuteOpen(file, "", SW_SHOWNORMAL);
}

void ShellExplore(const std::string& Folder) {
  if (FolderExistsMsg(Folder)) foundation::ShellExplore(Folder);
}

bool ShellExecuteWait(const std::string& FileName, const std::string& Params, bool /*Hidden*/) {
  std::vector<std::string> argv = {FileName};
  for (std::string& param : foundation::SplitParams(Params))
    argv.push_back(std::move(param));
  pid_t pid = -1;
  std::string error;
  if (!platform::SpawnProcess(argv, platform::SpawnOptions{}, pid, error)) {
    ShowInfo(error);
    return false;
  }
  int exitCode = 0;
  // The exit code is collected but not passed on; the caller learns only that the program was
  // started.
  platform::WaitForProcess(pid, exitCode, 0, [] {
    platform::UI().ProcessMessages();
    return false;
  });
  return true;
}

void Delay(int Ms) {
  // The steady clock keeps the wait right when the system time is changed meanwhile.
  const auto start = std::chrono::steady_clock::now();
  // The test comes last, so even a zero or negative Ms sleeps once and processes messages once.
  do {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    platform::UI().ProcessMessages();
  } while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(Ms));
}

void EmptyDummy() {}

std::vector<std::string> RegGetSubkeys(platform::RootKey Root, const std::string& Key) {
  platform::Registry registry(Root);
  if (!registry.OpenKeyReadOnly(Key)) return {};
  return registry.GetKeyNames();
}

std::string GetAppVersion() {
  return std::to_string(platform::kVersionMajor) + "." + std::to_string(platform::kVersionMinor) +
         "." + std::to_string(platform::kVersionPatch);
}

std::string GetAppVersionLabel() { return " v" + GetAppVersion(); }

// hardware_concurrency may return 0 when the number is unknown, hence the lower bound.
int GetCPUCoreCount() { return std::max(1u, std::thread::hardware_concurrency()); }

bool IsFirstRun(const std::string& Name) {
  std::error_code ec;
  // A file system error also makes exists return false, so it counts as a first run.
  return !fs::exists(GetAppDataFolder(Name, false) / (Name + ".ini"), ec);
}

bool IsTester() {
  std::error_code ec;
  return fs::exists(GetAppFolder() / "vododuzido", ec);
}

} // namespace legacy
