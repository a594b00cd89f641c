/*
 * Checks how addresses, documents and programs are started and how failures reach the user. The
 * LauncherTest cases put a recorder in place of the real launcher, so the argument list and the
 * folder can be compared while nothing starts; recorded message boxes show what the user would
 * have read. The ExecuteProc cases at the end start real programs, to see that arguments arrive
 * whole and that waiting, time limit and exit code work.
 */
#include "foundation/csExecuteProc.h"
#include "foundation/csExecuteShell.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace foundation;

namespace {

// Records what would be started instead of starting it.
class LauncherTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetProgramLauncher(
        [this](const std::vector<std::string>& argv, const fs::path& folder, int& errorCode) {
          calls.push_back(argv);
          folders.push_back(folder);
          errorCode = failWith;
          return failWith == 0;
        });
  }
  // The recorder holds a pointer to this fixture, which is destroyed after the test, so it must be
  // taken out here.
  void TearDown() override { SetProgramLauncher(nullptr); }

  std::vector<std::vector<std::string>> calls;
  std::vector<fs::path> folders;
  // 0 lets the recorder report success; another value is handed back as the error code with a
  // failed start.
  int failWith = 0;
  platform::ScopedRecordingUI ui;
};

} // namespace

TEST_F(LauncherTest, WebAddressesOfAllowedSchemesGoToTheOpenerAsOneArgument) {
  for (const char* url :
       {"https://www.ncbi.nlm.nih.gov/x?a=1&b=2", "http://a.b/",
        "ftp://ftp.ncbi.nlm.nih.gov/blast/", "mailto:x@y.org", "HTTPS://Example.org/"}) {
    // Cleared for each address, so that the count of 1 below belongs to this one. The address goes
    // on unchanged, capitals and '&' included.
    calls.clear();
    EXPECT_TRUE(OpenUrl(url)) << url;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", url}));
  }
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(LauncherTest, OtherSchemesAreRefusedWithoutStartingAnything) {
  // A scheme test alone would let two of these through: "http:/etc/passwd" has a single slash, and
  // "mailto:" has nothing behind it.
  for (const char* url : {"file:///bin/sh", "javascript:alert(1)", "http:/etc/passwd",
                          "smb://host/share", "mailto:"}) {
    EXPECT_FALSE(OpenUrl(url)) << url;
  }
  EXPECT_TRUE(calls.empty());
  ASSERT_EQ(ui.Boxes().size(), 5u);
  EXPECT_EQ(ui.Boxes()[0].text, std::string(kAddressRefused) + "file:///bin/sh");
  EXPECT_EQ(ui.Boxes()[0].caption, platform::ApplicationTitle() + " - Error");
}

TEST_F(LauncherTest, OpenUrlReplacesDoubleQuotes) {
  OpenUrl("https://x.org/?q=\"a b\"");
  ASSERT_EQ(calls.size(), 1u);
  // Only the quotes become %22; the blank stays as it is.
  EXPECT_EQ(calls[0][1], "https://x.org/?q=%22a b%22");
}

TEST_F(LauncherTest, DocumentsOpenByAbsolutePathInTheirFolder) {
  const fs::path doc = testing_support::WriteTestFile("docs/-rf report.txt", "x");
  // The document is then named relative to the current folder. Its name starts with a dash, which
  // the opener could take for an option; the absolute path prevents that.
  fs::current_path(doc.parent_path());
  EXPECT_TRUE(ShellExecuteWithMessages("-rf report.txt", "", true, SW_SHOWNORMAL));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", doc.string()}));
  EXPECT_EQ(folders[0], doc.parent_path());
}

TEST_F(LauncherTest, OwnProgramsStartWithTheirParamsSplitAtBlanks) {
  // This test program lies beside "our executable" (itself); the launcher only records.
  const fs::path prog = fs::read_symlink("/proc/self/exe");
  EXPECT_TRUE(ShellExecuteWithMessages(prog.string(), "-in \"my file.fa\" ;rm", true, 1));
  ASSERT_EQ(calls.size(), 1u);
  // The program runs directly, not through xdg-open. Quotes group "my file.fa" into one argument,
  // and ";rm" is plain text because no shell reads it.
  EXPECT_EQ(calls[0], (std::vector<std::string>{prog.string(), "-in", "my file.fa", ";rm"}));
  EXPECT_EQ(folders[0], prog.parent_path());
}

TEST_F(LauncherTest, ExecutableFilesOfTheUserAreOpenedNeverRun) {
  const fs::path doc = testing_support::WriteTestFile("stick/reads.fasta", "#!/bin/sh\nexit 1\n");
  // The file is now an executable script, yet it goes to the opener and "-x" is dropped.
  fs::permissions(doc, fs::perms::owner_all);
  EXPECT_TRUE(ShellExecuteWithMessages(doc.string(), "-x", true, 1));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", doc.string()}));
}

TEST_F(LauncherTest, FailuresShowTheShellErrorTexts) {
  const std::string missing = (testing_support::TestHome() / "nothing.exe").string();
  // failWith is still 0, so the recorder would report success: these three refusals must come from
  // checks made before the launch.
  EXPECT_FALSE(ShellExecuteWithMessages(missing, "", true, 1));
  EXPECT_FALSE(ShellExecuteWithMessages("/no/such/folder/x.txt", "", true, 1));
  EXPECT_FALSE(ShellExecuteWithMessages(missing, "", false, 1));
  const fs::path doc = testing_support::WriteTestFile("a.txt", "x");
  failWith = ENOENT; // no opener installed
  EXPECT_FALSE(ShellExecuteWithMessages(doc.string(), "", true, 1));
  // Four failures give three boxes, as the call with false as its third argument stays silent.
  ASSERT_EQ(ui.Boxes().size(), 3u);
  EXPECT_EQ(ui.Boxes()[0].text, "Exe file not found!" + missing);
  EXPECT_EQ(ui.Boxes()[1].text, "Path not found!");
  EXPECT_EQ(ui.Boxes()[2].text,
            "There is no application associated with the given file name extension!");
  // A code without a text of its own gets the general one with its number.
  EXPECT_EQ(ShellErrorText(99, "x"), "ShellExecute error 99");
  EXPECT_EQ(ShellErrorText(26, "x"), "A sharing violation occurred!");
}

TEST_F(LauncherTest, ExploreAndSelectOpenTheFolder) {
  const fs::path doc = testing_support::WriteTestFile("sel/file.ab1", "x");
  EXPECT_TRUE(SelectInExplorer(doc.string()));
  ShellExplore(doc.parent_path().string());
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], (std::vector<std::string>{"xdg-open", doc.parent_path().string()}));
  EXPECT_EQ(calls[1][0], "xdg-open");
  // A missing file and an empty folder name start nothing, so the count stays at 2.
  EXPECT_FALSE(SelectInExplorer(doc.string() + ".missing"));
  ShellExplore("");
  EXPECT_EQ(calls.size(), 2u);
}

TEST(SplitParams, QuotesGroupAndNothingElseIsInterpreted) {
  // Quotes may open inside a word (d"e f" gives "de f"), and an empty pair is an empty parameter.
  // Blanks at the ends add none.
  EXPECT_EQ(SplitParams("  a  \"b c\" d\"e f\" '$(x)' \"\" "),
            (std::vector<std::string>{"a", "b c", "de f", "'$(x)'", ""}));
  EXPECT_TRUE(SplitParams("").empty());
}

TEST(ExecuteProc, TouchStartedFromArgvCreatesTheFile) {
  // Blank and semicolon would make a shell see two commands; the file gets this whole name only if
  // it arrives as one argument.
  const fs::path made = testing_support::TestHome() / "new file;echo x";
  EXPECT_TRUE(ExecuteProcess({"/usr/bin/touch", made.string()}));
  // ExecuteProcess doesn't wait for the program, so the test looks for the file for up to 200 * 10
  // ms = 2 s.
  for (int i = 0; i < 200 && !fs::exists(made); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(fs::exists(made));
}

TEST(ExecuteProc, RunProgramShowsAnErrorWhenTheProgramIsMissing) {
  platform::ScopedRecordingUI ui;
  EXPECT_FALSE(RunProgram({"/no/such/program", "a b"}));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  // In the message only the argument with a blank is quoted.
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot execute file \r\n/no/such/program \"a b\"");
}

TEST(ExecuteProc, ExecuteAndWaitPumpsEventsAndKeepsTheExitCode) {
  platform::ScopedRecordingUI ui;
  int code = -1;
  EXPECT_TRUE(ExecuteAndWait({"/bin/sh", "-c", "sleep 0.1; exit 3"}, code));
  EXPECT_EQ(code, 3);
  EXPECT_GT(ui.ProcessMessagesCalls(), 0);
  // The 100 ms limit ends a sleep of 10 s. The code is then 128 plus the signal number, 15 being
  // SIGTERM: 143.
  EXPECT_FALSE(ExecuteAndWait({"/bin/sleep", "10"}, code, 100));
  EXPECT_EQ(code, 128 + 15);
}
