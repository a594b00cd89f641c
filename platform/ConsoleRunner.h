#pragma once
// Runs a console program to its end and hands its output to a callback as it comes: stdout and
// stderr share one pipe, so the lines keep the order the program wrote them in. The program is
// started from an argv vector, never through a shell.
#include <atomic>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class ConsoleRunner {
public:
  enum class Status { NotRun, Finished, StartFailed, TimedOut, Aborted };

  // Gets each chunk of output as read (not split at line ends).
  using OutputHandler = std::function<void(std::string_view chunk)>;
  // Polled while the program runs (about every 50 ms, also between chunks); true aborts the run.
  // Callers may pump the event loop in it.
  using AbortCheck = std::function<bool()>;

  explicit ConsoleRunner(std::vector<std::string> argv);

  void SetWorkingFolder(const std::filesystem::path& folder) { workingFolder_ = folder; }
  // 0 = no limit.
  void SetTimeoutMs(int ms) { timeoutMs_ = ms; }
  void SetOnOutput(OutputHandler handler) { onOutput_ = std::move(handler); }
  void SetAbortCheck(AbortCheck check) { abortCheck_ = std::move(check); }
  void SetChunkSize(size_t bytes) { chunkSize_ = bytes ? bytes : 1; }

  // Runs the program and returns when it has ended (or was ended after a time-out or abort).
  Status Run();
  // Asks a running Run() to end the program; safe from any thread.
  void Abort() { abortRequested_ = true; }

  Status LastStatus() const { return status_; }
  // The program's exit code; 128 + signal when a signal ended it; -1 when it never ran.
  int ExitCode() const { return exitCode_; }
  // Why the start failed, empty otherwise.
  const std::string& ErrorText() const { return error_; }

  // Runs argv and returns all its output; exitCode receives the exit code (-1 when not started).
  static std::string RunAndCapture(const std::vector<std::string>& argv, int& exitCode,
                                   int timeoutMs = 0);

private:
  bool ShouldStop(Status& why) const;

  std::vector<std::string> argv_;
  std::filesystem::path workingFolder_;
  int timeoutMs_ = 0;
  size_t chunkSize_ = 4096;
  OutputHandler onOutput_;
  AbortCheck abortCheck_;
  std::atomic<bool> abortRequested_{false};
  Status status_ = Status::NotRun;
  int exitCode_ = -1;
  std::string error_;
  long long startMs_ = 0;
};

} // namespace platform
