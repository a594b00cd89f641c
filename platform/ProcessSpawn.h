#pragma once
// Starting programs without a shell: an argv vector goes straight to posix_spawn, so nothing in an
// argument can change what is run.
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

struct SpawnOptions {
  // Empty: the caller's current folder.
  std::filesystem::path workingFolder;
  // -1 keeps the caller's descriptor; standard input defaults to /dev/null.
  int stdinFd = -1;
  int stdoutFd = -1;
  int stderrFd = -1;
  bool stdinFromNull = true;
  // Puts the child into a process group of its own so that a time-out can end all its children.
  bool newProcessGroup = false;
};

// Starts argv[0] (searched on PATH when it holds no '/') with the caller's environment. Returns
// false and an error text when the program cannot be started; errno then holds the reason.
bool SpawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options, pid_t& pid,
                  std::string& error);

// Starts the program and does not wait; a background thread reaps it so that it leaves no zombie.
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error,
                   const std::filesystem::path& workingFolder = {});

enum class WaitResult { Exited, TimedOut, Aborted, Failed };

// Waits for the child; `idle` is called about every `pollMs` milliseconds while it runs (for the
// event pump) and ends the wait when it returns true. timeoutMs <= 0 waits without a limit. The
// child is not killed here.
WaitResult WaitForProcess(pid_t pid, int& exitCode, int timeoutMs = 0,
                          const std::function<bool()>& idle = {}, int pollMs = 20);

// Ends a child (its process group when it has one): SIGTERM, then SIGKILL after the grace
// time, then reaps it. Returns its exit code (128 + signal when a signal ended it).
int KillProcess(pid_t pid, bool processGroup, int graceMs = 1000);

// The exit code of a wait status: the code of a normal exit, 128 + signal number otherwise.
int ExitCodeOfStatus(int status);

// Joins the argv for messages (arguments with spaces quoted); never run as a command.
std::string ArgvToText(const std::vector<std::string>& argv);

} // namespace platform
