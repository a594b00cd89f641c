#include "platform/testing/XSession.h"

#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
  return int(
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

XSession::XSession(int width, int height) {
  if (const char* d = std::getenv("DISPLAY")) {
    hadDisplay_ = true;
    oldDisplay_ = d;
  }
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) {
    error_ = "no pipe for Xvfb";
    return;
  }
  platform::SpawnOptions options;
  options.stdoutFd = fds[1];
  options.newProcessGroup = true;
  // Its complaints about display numbers in use are no news.
  const int quiet = open("/dev/null", O_WRONLY | O_CLOEXEC);
  options.stderrFd = quiet;
  std::string spawnError;
  const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
  const bool started = platform::SpawnProcess(
      {"Xvfb", "-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"}, options,
      xvfb_, spawnError);
  close(fds[1]);
  if (quiet >= 0) close(quiet);
  if (!started) {
    close(fds[0]);
    xvfb_ = -1;
    error_ = "Xvfb cannot start: " + spawnError;
    return;
  }
  // Xvfb writes its display number once it accepts clients.
  std::string number;
  const auto deadline = Clock::now() + std::chrono::seconds(15);
  while (number.find('\n') == std::string::npos && MsLeft(deadline) > 0) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, MsLeft(deadline)) <= 0) break;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, size_t(n));
  }
  close(fds[0]);
  number = Trimmed(number);
  if (number.empty()) {
    error_ = "Xvfb gave no display number";
    return;
  }
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);

  platform::SpawnOptions wmOptions;
  wmOptions.newProcessGroup = true;
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  wmOptions.stdoutFd = devNull;
  wmOptions.stderrFd = devNull;
  const bool wmStarted = platform::SpawnProcess({"openbox"}, wmOptions, wm_, spawnError);
  if (devNull >= 0) close(devNull);
  if (!wmStarted) {
    wm_ = -1;
    error_ = "openbox cannot start: " + spawnError;
    return;
  }
  // The window manager is ready once it has announced itself on the root window.
  const std::string check =
      WaitForOutput({"xprop", "-root", "-notype", "_NET_SUPPORTING_WM_CHECK"}, 15000, "window id");
  if (check.empty()) error_ = "openbox did not come up on " + display_;
}

XSession::~XSession() {
  if (wm_ > 0) platform::KillProcess(wm_, true);
  if (xvfb_ > 0) platform::KillProcess(xvfb_, true);
  if (hadDisplay_)
    setenv("DISPLAY", oldDisplay_.c_str(), 1);
  else
    unsetenv("DISPLAY");
}

int XSession::Run(const std::vector<std::string>& argv, std::string* output, int timeoutMs) const {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return -1;
  platform::SpawnOptions options;
  options.stdoutFd = fds[1];
  const int devNull = open("/dev/null", O_WRONLY | O_CLOEXEC);
  options.stderrFd = devNull;
  pid_t pid = -1;
  std::string error;
  const bool started = platform::SpawnProcess(argv, options, pid, error);
  close(fds[1]);
  if (devNull >= 0) close(devNull);
  if (!started) {
    close(fds[0]);
    return -1;
  }
  std::string text;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Read until the helper closes its output, so that a full pipe never stalls it.
  while (MsLeft(deadline) > 0) {
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, MsLeft(deadline)) <= 0) break;
    char buffer[4096];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, size_t(n));
  }
  close(fds[0]);
  int exitCode = -1;
  const int left = std::max(MsLeft(deadline), 1);
  if (platform::WaitForProcess(pid, exitCode, left) != platform::WaitResult::Exited) {
    platform::KillProcess(pid, false);
    exitCode = -1;
  }
  if (output != nullptr) *output = text;
  return exitCode;
}

bool XSession::Screenshot(const std::filesystem::path& pngFile) const {
  return Run({"import", "-window", "root", pngFile.string()}, nullptr, 20000) == 0;
}

std::string XSession::WaitForOutput(const std::vector<std::string>& argv, int timeoutMs,
                                    const std::string& mustContain) const {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (true) {
    std::string output;
    if (Run(argv, &output, std::max(MsLeft(deadline), 1)) == 0 && !Trimmed(output).empty() &&
        output.find(mustContain) != std::string::npos)
      return Trimmed(output);
    if (MsLeft(deadline) <= 0) return {};
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

} // namespace testing_support

namespace testing_support {

XProgram::XProgram(const std::vector<std::string>& argv, const std::filesystem::path& logFile)
    : log_(logFile) {
  setenv("QT_QPA_PLATFORM", "xcb", 1);
  const int logFd = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  platform::SpawnOptions options;
  options.stdoutFd = logFd;
  options.stderrFd = logFd;
  std::string error;
  if (!platform::SpawnProcess(argv, options, pid_, error)) pid_ = -1;
  if (logFd >= 0) close(logFd);
}

XProgram::~XProgram() {
  if (pid_ > 0) platform::KillProcess(pid_, false);
}

bool XProgram::WaitForExit(int timeoutMs, int& exitCode) {
  if (pid_ <= 0) return false;
  if (platform::WaitForProcess(pid_, exitCode, timeoutMs) != platform::WaitResult::Exited)
    return false;
  pid_ = -1;
  return true;
}

std::string XProgram::Log() const { return ReadFileBytes(log_); }

} // namespace testing_support
