/*
 * Starts child processes through posix_spawn, waits for them and ends them. SpawnProcess() turns
 * SpawnOptions into file actions and attributes and hands back a pid that the caller must have
 * reaped once, through WaitForProcess() or KillProcess(). SpawnDetached() keeps the pid to itself
 * and leaves the reaping to a thread. Both ways of waiting turn the raw status into a code with
 * ExitCodeOfStatus().
 */
#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// POSIX leaves this declaration to the program. Both spawn calls pass it on, which gives the child
// the caller's environment.
extern char** environ;

namespace platform {
namespace {

// Ties the init and destroy calls to a scope, so that each return from SpawnProcess() releases the
// list. Copying is off because two copies would destroy the same contents.
class FileActions {
public:
  FileActions() { posix_spawn_file_actions_init(&actions_); }
  ~FileActions() { posix_spawn_file_actions_destroy(&actions_); }
  FileActions(const FileActions&) = delete;
  FileActions& operator=(const FileActions&) = delete;
  posix_spawn_file_actions_t* get() { return &actions_; }

private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
public:
  SpawnAttributes() { posix_spawnattr_init(&attr_); }
  ~SpawnAttributes() { posix_spawnattr_destroy(&attr_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* get() { return &attr_; }

private:
  posix_spawnattr_t attr_;
};

// The child carries out the actions in the order they are added. Closing the higher descriptors
// must come last, since the dup2 steps still need the caller's. A stdinFd of 0 or more takes
// precedence over stdinFromNull. Returns 0 or the first error number.
int AddRedirections(FileActions& actions, const SpawnOptions& options) {
  int rc = 0;
  if (options.stdinFd >= 0)
    rc = posix_spawn_file_actions_adddup2(actions.get(), options.stdinFd, STDIN_FILENO);
  else if (options.stdinFromNull)
    rc = posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  if (rc == 0 && options.stdoutFd >= 0)
    rc = posix_spawn_file_actions_adddup2(actions.get(), options.stdoutFd, STDOUT_FILENO);
  if (rc == 0 && options.stderrFd >= 0)
    rc = posix_spawn_file_actions_adddup2(actions.get(), options.stderrFd, STDERR_FILENO);
  if (rc == 0 && !options.workingFolder.empty())
    rc = posix_spawn_file_actions_addchdir_np(actions.get(), options.workingFolder.c_str());
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
  // Descriptors the caller opened without close-on-exec must not leak into the child.
  if (rc == 0) rc = posix_spawn_file_actions_addclosefrom_np(actions.get(), STDERR_FILENO + 1);
#endif
  return rc;
}

} // namespace

bool SpawnProcess(const std::vector<std::string>& argv, const SpawnOptions& options, pid_t& pid,
                  std::string& error) {
  pid = -1;
  if (argv.empty() || argv.front().empty()) {
    error = "No program given";
    errno = EINVAL;
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  // The array must end with a null pointer. The other pointers lead into argv, whose strings must
  // stay unchanged until the spawn call returns.
  args.push_back(nullptr);

  FileActions actions;
  int rc = AddRedirections(actions, options);
  SpawnAttributes attr;
  // Blocked and ignored signals are inherited by a new program. The empty mask and the default
  // handlers keep the caller's settings out of the child, which might otherwise never react to
  // SIGTERM.
  short flags = POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF;
  if (options.newProcessGroup) flags |= POSIX_SPAWN_SETPGROUP;
  sigset_t noSignals, allSignals;
  sigemptyset(&noSignals);
  sigfillset(&allSignals);
  if (rc == 0) rc = posix_spawnattr_setflags(attr.get(), flags);
  if (rc == 0) rc = posix_spawnattr_setsigmask(attr.get(), &noSignals);
  if (rc == 0) rc = posix_spawnattr_setsigdefault(attr.get(), &allSignals);
  // Group 0 means a new group numbered like the child's pid, which is what lets KillProcess()
  // address it as -pid.
  if (rc == 0 && options.newProcessGroup) rc = posix_spawnattr_setpgroup(attr.get(), 0);
  if (rc == 0) {
    rc = argv.front().find('/') == std::string::npos
             ? posix_spawnp(&pid, args[0], actions.get(), attr.get(), args.data(), environ)
             : posix_spawn(&pid, args[0], actions.get(), attr.get(), args.data(), environ);
  }
  if (rc != 0) {
    pid = -1;
    error = "Cannot start " + argv.front() + ": " + std::strerror(rc);
    // The spawn functions return the error number instead of setting errno. It is stored last
    // because building the message may change errno.
    errno = rc;
    return false;
  }
  return true;
}

bool SpawnDetached(const std::vector<std::string>& argv, std::string& error,
                   const std::filesystem::path& workingFolder) {
  SpawnOptions options;
  options.workingFolder = workingFolder;
  pid_t pid = -1;
  if (!SpawnProcess(argv, options, pid, error)) return false;
  // The pid is captured by value, as this function returns long before the thread ends.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

int ExitCodeOfStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A child ended by SIGKILL (9) gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Polls without blocking, so idle gets its turn between checks. The child is checked first, so one
// that has already ended counts as Exited even when the time is up. exitCode is set only for
// Exited; the pid is then reaped and must not be waited for again.
WaitResult WaitForProcess(pid_t pid, int& exitCode, int timeoutMs,
                          const std::function<bool()>& idle, int pollMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (;;) {
    int status = 0;
    const pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) {
      exitCode = ExitCodeOfStatus(status);
      return WaitResult::Exited;
    }
    if (r < 0 && errno != EINTR) return WaitResult::Failed;
    if (idle && idle()) return WaitResult::Aborted;
    if (timeoutMs > 0 && Clock::now() - start >= std::chrono::milliseconds(timeoutMs))
      return WaitResult::TimedOut;
    std::this_thread::sleep_for(std::chrono::milliseconds(pollMs));
  }
}

int KillProcess(pid_t pid, bool processGroup, int graceMs) {
  // kill() takes 0 as the caller's own group and -1 as every process it may signal, so such values
  // must not get through. SpawnProcess() leaves -1 after a failure.
  if (pid <= 0) return -1;
  const pid_t target = processGroup ? -pid : pid;
  kill(target, SIGTERM);
  int exitCode = 0;
  if (WaitForProcess(pid, exitCode, graceMs, {}, 10) == WaitResult::Exited) {
    if (processGroup) kill(target, SIGKILL); // children left behind in the group
    return exitCode;
  }
  kill(target, SIGKILL);
  int status = 0;
  // SIGKILL cannot be caught or ignored, so this wait may block without a time limit.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return ExitCodeOfStatus(status);
}

std::string ArgvToText(const std::vector<std::string>& argv) {
  std::string text;
  for (const auto& a : argv) {
    if (!text.empty()) text += ' ';
    // Empty arguments are quoted to stay visible: cp, "a b" and an empty one give cp "a b" "".
    // Quotes inside an argument are not escaped.
    if (a.empty() || a.find_first_of(" \t\"") != std::string::npos)
      text += '"' + a + '"';
    else
      text += a;
  }
  return text;
}

} // namespace platform
