/*
 * Crashes child processes on purpose and checks the report left behind. Each test forks a child
 * that installs the handler for its own folder and crashes; the parent waits for it, then checks
 * the signal that ended it and the text of the only report. The handler is installed in the child
 * alone, so the test process keeps its own signal handling.
 */
#include "platform/CrashHandler.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs `crash` in a child process with the handler installed; returns the child's wait status.
template <class F> int RunCrashingChild(const fs::path& folder, F crash) {
  const pid_t pid = fork();
  if (pid == 0) {
    platform::InstallCrashHandler(folder, "CrashProbe");
    crash();
    // Reached only when crash() returns. _exit skips the exit handlers and buffers copied from the
    // parent, and a normal exit then fails the WIFSIGNALED check.
    _exit(0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::string OnlyReport(const fs::path& folder) {
  std::vector<fs::path> reports;
  for (const auto& e : fs::directory_iterator(folder))
    reports.push_back(e.path());
  // The count is returned in place of the report, so the text checks of the caller fail and can
  // print it, as in "reports: 0".
  if (reports.size() != 1) return "reports: " + std::to_string(reports.size());
  EXPECT_EQ(reports[0].filename().string().rfind("crash-", 0), 0u);
  return testing_support::ReadFileBytes(reports[0]);
}

[[gnu::noinline]] void Explode() { raise(SIGSEGV); }

} // namespace

TEST(CrashHandler, FatalSignalWritesReportWithBacktraceAndStillDies) {
  const fs::path folder = testing_support::TestHome() / "data" / "crashes";
  const int status = RunCrashingChild(folder, [] { Explode(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  const std::string report = OnlyReport(folder);
  EXPECT_NE(report.find("Crash report of CrashProbe"), std::string::npos) << report;
  EXPECT_NE(report.find("SIGSEGV"), std::string::npos);
  EXPECT_NE(report.find("Backtrace:"), std::string::npos);
}

TEST(CrashHandler, UncaughtExceptionWritesOneReportWithItsMessage) {
  const fs::path folder = testing_support::TestHome() / "crashes";
  const int status =
      // An exception leaving a thread's function is never caught by the test framework.
      RunCrashingChild(
          folder, [] { std::thread([] { throw std::runtime_error("disk on fire"); }).join(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  // std::terminate ends in abort, which raises SIGABRT, itself a fatal signal; the two steps
  // together may still leave only one report.
  EXPECT_EQ(WTERMSIG(status), SIGABRT);
  const std::string report = OnlyReport(folder);
  EXPECT_NE(report.find("uncaught exception"), std::string::npos) << report;
  EXPECT_NE(report.find("disk on fire"), std::string::npos);
}
