/*
 * Runs small real programs and checks what the runner reports about them: merged output, status
 * and exit code, also when a time limit or an abort check cuts the run short. Limits and callbacks
 * are set before Run, which returns once the run is over. The ProcessSpawn tests use the
 * lower-level functions, where the caller carries the pid from the spawn to the wait or the kill.
 */
#include "platform/ConsoleRunner.h"
#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using platform::ConsoleRunner;
namespace fs = std::filesystem;

TEST(ConsoleRunner, MergesStdoutAndStderrInOrderAndKeepsExitCode) {
  int code = -1;
  const std::string out = ConsoleRunner::RunAndCapture(
      {"/bin/sh", "-c", "echo one; echo two >&2; echo three; exit 7"}, code);
  EXPECT_EQ(out, "one\ntwo\nthree\n");
  EXPECT_EQ(code, 7);
}

TEST(ConsoleRunner, HandsOutputOverInChunksOfTheGivenSize) {
  // Ten characters at no more than 3 each need at least four chunks. How they are split can vary,
  // so only the upper limit and the joined text are checked.
  ConsoleRunner runner({"/usr/bin/printf", "%s", "abcdefghij"});
  runner.SetChunkSize(3);
  std::vector<std::string> chunks;
  runner.SetOnOutput([&](std::string_view c) { chunks.emplace_back(c); });
  EXPECT_EQ(runner.Run(), ConsoleRunner::Status::Finished);
  std::string joined;
  for (const auto& c : chunks) {
    EXPECT_LE(c.size(), 3u);
    joined += c;
  }
  EXPECT_EQ(joined, "abcdefghij");
  EXPECT_EQ(runner.ExitCode(), 0);
}

TEST(ConsoleRunner, ArgumentsAreNeverInterpretedByAShell) {
  const fs::path marker = testing_support::TestHome() / "pwned";
  int code = -1;
  // The semicolon is part of a single argument. With a shell in between, touch would run and make
  // the marker file.
  const std::string out =
      ConsoleRunner::RunAndCapture({"/bin/echo", "a; touch " + marker.string()}, code);
  EXPECT_EQ(out, "a; touch " + marker.string() + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST(ConsoleRunner, MissingProgramFailsToStart) {
  ConsoleRunner runner({"/nonexistent/program"});
  EXPECT_EQ(runner.Run(), ConsoleRunner::Status::StartFailed);
  EXPECT_EQ(runner.ExitCode(), -1);
  EXPECT_FALSE(runner.ErrorText().empty());
}

TEST(ConsoleRunner, TimeOutEndsTheProgramAndItsChildren) {
  // One sleep runs in the background and the shell waits for the other, so ending the shell alone
  // would leave children behind. The limit of 5 seconds below is far under their 30.
  ConsoleRunner runner({"/bin/sh", "-c", "sleep 30 & sleep 30; echo never"});
  runner.SetTimeoutMs(200);
  std::string out;
  runner.SetOnOutput([&](std::string_view c) { out.append(c); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(runner.Run(), ConsoleRunner::Status::TimedOut);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  // 128 plus the signal number, as shells report it: SIGTERM is 15, which gives 143.
  EXPECT_EQ(runner.ExitCode(), 128 + 15);
  EXPECT_EQ(out, "");
}

TEST(ConsoleRunner, EndsWhenTheProgramEndsEvenIfABackgroundChildKeepsTheOutputOpen) {
  int code = -1;
  const auto start = std::chrono::steady_clock::now();
  // The background sleep inherits the output, so end of file comes only after 5 seconds. The run
  // has to end with the shell itself, hence the limit of 3 seconds.
  EXPECT_EQ(ConsoleRunner::RunAndCapture({"/bin/sh", "-c", "sleep 5 & echo done; exit 4"}, code),
            "done\n");
  EXPECT_EQ(code, 4);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(ConsoleRunner, AbortCheckStopsTheRun) {
  ConsoleRunner runner({"/bin/sleep", "30"});
  int polls = 0;
  // False for the first three calls and true from the fourth, so the check must be polled
  // repeatedly although sleep writes nothing.
  runner.SetAbortCheck([&] { return ++polls > 3; });
  EXPECT_EQ(runner.Run(), ConsoleRunner::Status::Aborted);
  EXPECT_GT(polls, 3);
}

TEST(ConsoleRunner, RunsInTheGivenWorkingFolder) {
  ConsoleRunner runner({"/bin/pwd"});
  runner.SetWorkingFolder(testing_support::TestHome());
  std::string out;
  runner.SetOnOutput([&](std::string_view c) { out.append(c); });
  runner.Run();
  // Cuts off the newline that pwd prints. The expected path is canonical because pwd may show the
  // folder with links resolved.
  EXPECT_EQ(fs::path(out.substr(0, out.size() - 1)), fs::canonical(testing_support::TestHome()));
}

TEST(ProcessSpawn, SpawnsFromArgvAndWaits) {
  const fs::path made = testing_support::TestHome() / "made by touch";
  pid_t pid = -1;
  std::string error;
  ASSERT_TRUE(platform::SpawnProcess({"/usr/bin/touch", made.string()}, {}, pid, error)) << error;
  int code = -1;
  EXPECT_EQ(platform::WaitForProcess(pid, code, 5000), platform::WaitResult::Exited);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(fs::exists(made));
}

TEST(ProcessSpawn, WaitCallsIdleAndReportsTimeOut) {
  pid_t pid = -1;
  std::string error;
  ASSERT_TRUE(platform::SpawnProcess({"sleep", "30"}, {}, pid, error)) << error;
  int idles = 0;
  int code = -1;
  // The callback only counts: a number going up from 0 is never below 0, so it returns false each
  // time and the 100 ms limit decides.
  EXPECT_EQ(platform::WaitForProcess(
                pid, code, 100, [&] { return ++idles < 0; }, 5),
            platform::WaitResult::TimedOut);
  EXPECT_GT(idles, 0);
  // The time-out leaves the program running, so the test has to end it.
  EXPECT_EQ(platform::KillProcess(pid, false), 128 + 15);
}

TEST(ProcessSpawn, ArgvToTextQuotesArgumentsWithSpaces) {
  EXPECT_EQ(platform::ArgvToText({"/usr/bin/touch", "a b", ""}), "/usr/bin/touch \"a b\" \"\"");
}
