#include "platform/CrashHandler.h"

#include "platform/Version.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace platform {
namespace {

// Everything the signal handler needs is prepared at installation: it may not allocate.
constexpr size_t kPathMax = 4096;
char g_folder[kPathMax] = {};
char g_program[256] = {};
std::filesystem::path g_folderPath;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
volatile sig_atomic_t g_reporting = 0;

void Copy(char* dest, size_t size, const char* src) {
  size_t i = 0;
  for (; src[i] && i + 1 < size; ++i)
    dest[i] = src[i];
  dest[i] = '\0';
}

// Signal-safe text building into a fixed buffer.
struct Text {
  char data[kPathMax + 128];
  size_t len = 0;
  Text& operator<<(const char* s) {
    while (*s && len + 1 < sizeof(data))
      data[len++] = *s++;
    data[len] = '\0';
    return *this;
  }
  Text& Number(unsigned long long v, int width = 0) {
    char digits[24];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && n < 24);
    while (n < width && n < 24)
      digits[n++] = '0';
    while (n > 0 && len + 1 < sizeof(data))
      data[len++] = digits[--n];
    data[len] = '\0';
    return *this;
  }
};

void WriteAll(int fd, const char* s, size_t len) {
  while (len > 0) {
    const ssize_t n = write(fd, s, len);
    if (n <= 0) return;
    s += n;
    len -= static_cast<size_t>(n);
  }
}

void WriteText(int fd, const char* s) { WriteAll(fd, s, strlen(s)); }

const char* SignalName(int sig) {
  switch (sig) {
  case SIGSEGV:
    return "SIGSEGV (invalid memory access)";
  case SIGBUS:
    return "SIGBUS (bus error)";
  case SIGFPE:
    return "SIGFPE (arithmetic error)";
  case SIGILL:
    return "SIGILL (illegal instruction)";
  case SIGABRT:
    return "SIGABRT (abort)";
  default:
    return "fatal signal";
  }
}

// Opens a new report file; -1 when none can be made.
int OpenReport() {
  if (!g_folder[0]) return -1;
  const time_t now = time(nullptr);
  struct tm tmv;
  gmtime_r(&now, &tmv); // gmtime_r is not formally signal-safe but does not allocate in glibc
  Text name;
  name << g_folder << "/crash-";
  name.Number(static_cast<unsigned>(tmv.tm_year + 1900), 4)
      .Number(static_cast<unsigned>(tmv.tm_mon + 1), 2)
      .Number(static_cast<unsigned>(tmv.tm_mday), 2);
  name << "-";
  name.Number(static_cast<unsigned>(tmv.tm_hour), 2)
      .Number(static_cast<unsigned>(tmv.tm_min), 2)
      .Number(static_cast<unsigned>(tmv.tm_sec), 2);
  name << "-";
  name.Number(static_cast<unsigned long long>(getpid()));
  name << ".txt";
  return open(name.data, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

void WriteReport(const char* reason, const char* detail) {
  const int fd = OpenReport();
  Text head;
  head << "Crash report of " << g_program << " " << kVersionText << "\n";
  head << "Process id: ";
  head.Number(static_cast<unsigned long long>(getpid()));
  head << "\nReason: " << reason << "\n";
  if (detail) head << "Detail: " << detail << "\n";
  head << "\nBacktrace:\n";
  void* frames[64];
  const int count = backtrace(frames, 64);
  // A copy goes to stderr, so that a crash is visible on the console too.
  for (int out : {fd, static_cast<int>(STDERR_FILENO)}) {
    if (out < 0) continue;
    WriteAll(out, head.data, head.len);
    backtrace_symbols_fd(frames, count, out);
    WriteText(out, "\n");
  }
  if (fd >= 0) {
    fsync(fd);
    close(fd);
  }
}

void OnFatalSignal(int sig) {
  if (!g_reporting) {
    g_reporting = 1;
    WriteReport(SignalName(sig), nullptr);
  }
  // Die of the same signal, as the program would have without us.
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnTerminate() {
  if (!g_reporting) {
    g_reporting = 1;
    const char* detail = "no active exception";
    std::string message;
    if (const auto current = std::current_exception()) {
      try {
        std::rethrow_exception(current);
      } catch (const std::exception& e) {
        message = e.what();
        detail = message.c_str();
      } catch (...) {
        detail = "unknown exception type";
      }
    }
    WriteReport("uncaught exception", detail);
  }
  signal(SIGABRT, SIG_DFL);
  std::abort();
}

void InstallAltStack() {
  // Stack overflows need a stack of their own to report on.
  static char* altStack = nullptr;
  if (altStack) return;
  const size_t size = 64 * 1024;
  altStack = static_cast<char*>(std::malloc(size));
  if (!altStack) return;
  stack_t ss{};
  ss.ss_sp = altStack;
  ss.ss_size = size;
  sigaltstack(&ss, nullptr);
}

} // namespace

void InstallCrashHandler(const std::filesystem::path& reportFolder,
                         const std::string& programName) {
  std::error_code ec;
  std::filesystem::create_directories(reportFolder, ec);
  g_folderPath = reportFolder;
  Copy(g_folder, sizeof(g_folder), reportFolder.c_str());
  Copy(g_program, sizeof(g_program), programName.c_str());
  // backtrace() loads its unwinder on first use, which allocates; do that now, not in a crash.
  void* warmUp[1];
  backtrace(warmUp, 1);
  InstallAltStack();
  struct sigaction sa {};
  sa.sa_handler = OnFatalSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
  for (int sig : kSignals)
    sigaction(sig, &sa, nullptr);
  std::set_terminate(OnTerminate);
}

std::filesystem::path CrashReportFolder() { return g_folderPath; }

} // namespace platform
