/*
 * Starts a program with its output on a pipe and alternates between reading that pipe, checking
 * for a stop and looking for the program's exit. Callbacks run on the thread that called Run. The
 * run ends at end of output, or when the program has exited and the pipe has gone quiet; a program
 * that outlives its output is waited for separately. Settings are read during Run, so they are
 * made before it.
 */
#include "platform/ConsoleRunner.h"

#include "platform/ProcessSpawn.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The steady clock keeps time-outs right when the system time is changed.
long long NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class Pipe {
public:
  bool Open() { return pipe2(fds_, O_CLOEXEC) == 0; }
  ~Pipe() {
    CloseRead();
    CloseWrite();
  }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  void CloseRead() { Close(fds_[0]); }
  void CloseWrite() { Close(fds_[1]); }

private:
  static void Close(int& fd) {
    if (fd >= 0) close(fd);
    // Marks the end as closed, so the destructor does not close a descriptor number that may since
    // have been reused.
    fd = -1;
  }
  int fds_[2] = {-1, -1};
};

} // namespace

ConsoleRunner::ConsoleRunner(std::vector<std::string> argv) : argv_(std::move(argv)) {}

bool ConsoleRunner::ShouldStop(Status& why) const {
  // An abort is tested before the time-out, so it is the reason reported when both apply.
  if (abortRequested_ || (abortCheck_ && abortCheck_())) {
    why = Status::Aborted;
    return true;
  }
  if (timeoutMs_ > 0 && NowMs() - startMs_ >= timeoutMs_) {
    why = Status::TimedOut;
    return true;
  }
  return false;
}

ConsoleRunner::Status ConsoleRunner::Run() {
  exitCode_ = -1;
  error_.clear();
  Pipe pipe;
  if (!pipe.Open()) {
    error_ = "Cannot create a pipe";
    return status_ = Status::StartFailed;
  }
  SpawnOptions options;
  options.workingFolder = workingFolder_;
  options.stdoutFd = pipe.WriteEnd();
  options.stderrFd = pipe.WriteEnd();
  options.newProcessGroup = true;
  pid_t pid = -1;
  if (!SpawnProcess(argv_, options, pid, error_)) return status_ = Status::StartFailed;
  pipe.CloseWrite(); // the read end sees end-of-file once the child and its children are done

  startMs_ = NowMs();
  // The size is at least 1, since a read of zero bytes would return 0 and look like end of output.
  std::string buffer(chunkSize_, '\0');
  Status stopReason = Status::Finished;
  bool exited = false;
  int code = -1;
  for (;;) {
    if (ShouldStop(stopReason)) {
      // Once waitpid has collected the program its pid may belong to another process, so the saved
      // code is used and nothing is killed.
      exitCode_ = exited ? code : KillProcess(pid, true);
      return status_ = stopReason;
    }
    pollfd pfd{pipe.ReadEnd(), POLLIN, 0};
    const int ready = poll(&pfd, 1, 50);
    if (ready < 0 && errno != EINTR) break;
    if (ready > 0) {
      const ssize_t n = read(pipe.ReadEnd(), buffer.data(), buffer.size());
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) break; // end of output
      if (onOutput_) onOutput_(std::string_view(buffer.data(), static_cast<size_t>(n)));
      continue;
    }
    // A quiet pipe after the program has ended means its output is drained, even when a
    // background child of it still holds the pipe open.
    if (exited) break;
    int status = 0;
    // Checked only after 50 ms without output. The loop then goes round once more, so that text
    // written just before the exit is still read.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      exited = true;
      code = ExitCodeOfStatus(status);
    }
  }

  if (!exited) {
    // Output ended; the program may still be exiting (or may have closed its output early).
    const WaitResult r = WaitForProcess(
        pid, code, 0, [&] { return ShouldStop(stopReason); }, 10);
    if (r != WaitResult::Exited) {
      exitCode_ = KillProcess(pid, true);
      return status_ = (r == WaitResult::Failed ? Status::Finished : stopReason);
    }
  }
  exitCode_ = code;
  return status_ = Status::Finished;
}

std::string ConsoleRunner::RunAndCapture(const std::vector<std::string>& argv, int& exitCode,
                                         int timeoutMs) {
  std::string output;
  ConsoleRunner runner(argv);
  runner.SetTimeoutMs(timeoutMs);
  runner.SetOnOutput([&](std::string_view chunk) { output.append(chunk); });
  // The status is dropped: after a time-out the caller gets the output collected so far.
  runner.Run();
  exitCode = runner.ExitCode();
  return output;
}

} // namespace platform
