/*
 * Runs real child programs through the console runner and the shell helpers, and checks exit
 * codes, chunk sizes, start failures and abort timing. Where message boxes or message pumping
 * matter, a ScopedRecordingUI is created before the calls whose effects it counts. The last test
 * creates registry keys and a settings file and reads their effect back through the helpers. The
 * tests need python3, sh, sleep, echo and true on the machine.
 */
#include "foundation-legacy/ShellRoutines.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/Folders.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/Registry.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>

using namespace legacy;
using testing_support::MessageOf;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(ConsoleRunner, CapturesOutputInChunksWithTheExitCode) {
  std::vector<std::string> chunks;
  const int code = CaptureConsoleOutput(
      "python3 -c \"import sys; sys.stdout.write('x' * 5000); sys.stdout.flush(); sys.exit(3)\"",
      [&](const std::string& chunk) { chunks.push_back(chunk); }, false, false, 100);
  EXPECT_EQ(code, 3);
  std::vector<size_t> sizes;
  for (const std::string& chunk : chunks)
    sizes.push_back(chunk.size());
  // 5000 bytes arrive as four full chunks of 1023, which make 4092, and a rest of 908.
  EXPECT_EQ(sizes, (std::vector<size_t>{1023, 1023, 1023, 1023, 908}));

  // Nothing printed: the sink is never called. The arguments are never seen by a shell.
  chunks.clear();
  EXPECT_EQ(CaptureConsoleOutput(
                "true", [&](const std::string& c) { chunks.push_back(c); }, true, true, 100),
            0);
  EXPECT_TRUE(chunks.empty());
  std::string echoed;
  CaptureConsoleOutput(
      "echo \"a  b\" ';' $HOME `id` 2>&1", [&](const std::string& c) { echoed += c; }, false, false,
      100);
  // The quotes only group: they vanish, and the double space between a and b survives. Everything
  // a shell would act on, down to 2>&1, comes back as plain text.
  EXPECT_EQ(echoed, "a  b ';' $HOME `id` 2>&1\n");
}

TEST(ConsoleRunner, StandardErrorJoinsAndTextIsKeptWhole) {
  std::string output;
  // 1500 two-byte letters: chunk edges fall inside letters, which must still arrive whole.
  CaptureConsoleOutput(
      "python3 -c \"import sys; sys.stdout.write('\\u00e9' * 1500); "
      "sys.stdout.flush(); sys.stderr.write('E')\"",
      [&](const std::string& c) { output += c; }, false, false, 100);
  std::string expected;
  for (int i = 0; i < 1500; ++i)
    expected += "\xC3\xA9";
  // The E can be expected last because the script flushes standard output before it writes to
  // standard error.
  EXPECT_EQ(output, expected + "E");
}

TEST(ConsoleRunner, AMissingProgramRaisesAndCallsNoSink) {
  bool called = false;
  EXPECT_THROW(
      CaptureConsoleOutput(
          "/no/such/program --x", [&](const std::string&) { called = true; }, false, false, 100),
      EOSError);
  EXPECT_FALSE(called);
}

TEST(ConsoleRunner, AbortEndsTheProgramAndItsChildren) {
  platform::ScopedRecordingUI ui;
  // A child that would outlive its parent, and a parent that waits for it.
  const std::string marker = "31." + std::to_string(::getpid());
  const auto start = std::chrono::steady_clock::now();
  int asked = 0;
  CaptureConsoleOutput("sh -c \"sleep " + marker + " & wait\"", {}, true, false, 100, [&] {
    ++asked;
    return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300);
  });
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_GE(asked, 3);
  EXPECT_GE(ui.ProcessMessagesCalls(), 3);
  // Ending only sh would leave the sleep running, with the marker still among its arguments.
  EXPECT_TRUE(testing_support::NoProcessWithin(marker, 1000));
}

TEST(ShellRoutines, WaitsForProgramsAndReportsStartFailures) {
  platform::ScopedRecordingUI ui;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ShellExecuteWait("sleep", "0.2", true));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  EXPECT_GT(ui.ProcessMessagesCalls(), 0);
  EXPECT_FALSE(ShellExecuteWait("/no/such/program", "", false));
  // One box in all: the successful sleep showed none, the failed start exactly one.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("/no/such/program"), std::string::npos);

  EXPECT_FALSE(ShellOpenFile(""));
  EXPECT_EQ(ui.Boxes().back().text, "No file specified!");

  const auto before = std::chrono::steady_clock::now();
  Delay(30);
  EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(30));
}

TEST(ShellRoutines, RegistryAndProgramEnvironment) {
  {
    platform::Registry registry;
    ASSERT_TRUE(registry.OpenKey("Software\\NCBI\\blast-2.9.0+", true));
    // A leading backslash makes no difference: both keys must end up under the same parent.
    ASSERT_TRUE(registry.OpenKey("\\Software\\NCBI\\blast-2.10.1+", true));
  }
  std::vector<std::string> keys = RegGetSubkeys(platform::HKEY_CURRENT_USER, "Software\\NCBI");
  // Sorted as text, so 2.10.1 stands before 2.9.0; the order in which the keys are listed is left
  // open.
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"blast-2.10.1+", "blast-2.9.0+"}));
  EXPECT_TRUE(RegGetSubkeys(platform::HKEY_CURRENT_USER, "Software\\None").empty());
  EXPECT_TRUE(RegGetSubkeys(platform::HKEY_LOCAL_MACHINE, "Software\\NCBI").empty());

  const std::string version = GetAppVersion();
  EXPECT_EQ(std::count(version.begin(), version.end(), '.'), 2) << version;
  EXPECT_TRUE(IsFirstRun("Tester"));
  // Creating this file is what turns the answer of IsFirstRun, so the two checks must stay on
  // either side of it.
  StringToFile(GetAppDataFolder("Tester", false) / "Tester.ini", "", true, true);
  EXPECT_FALSE(IsFirstRun("Tester"));
  EXPECT_FALSE(IsTester());
}
