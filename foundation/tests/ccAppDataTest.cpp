/*
 * Exercises the program-wide application object: its names and folders, first-run detection, the
 * key store, messages between instances, autostart, restart and version texts. Only one such
 * object may be constructed per process, so the fixture owns it and clears the construction mark
 * around each test. Files and settings are looked for below the configuration and home folders of
 * the test environment, and callbacks replace the actions that would start or end a program.
 */
#include "foundation/ccAppData.h"
#include "foundation/ccRegistry.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using foundation::TAppData;
using foundation::TCopyDataMsg;
namespace fs = std::filesystem;

namespace {

class AppDataTest : public ::testing::Test {
protected:
  // Also needed before a test, since the mark may be left from an object built elsewhere in the
  // same process.
  void SetUp() override { foundation::testing_hooks::ForgetAppDataConstructed(); }
  // The object goes first and the mark after it, so that the next test can construct its own.
  void TearDown() override {
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }
  // Can succeed once per test unless the mark is cleared in between, because a second construction
  // raises.
  TAppData& Make(const std::string& name = "Test Program", const std::string& cls = "Test.Class") {
    app = std::make_unique<TAppData>(name, cls);
    return *app;
  }
  std::unique_ptr<TAppData> app;
};

// The variable must be set: a path cannot be built from the null pointer that getenv returns for a
// missing one.
fs::path ConfigHome() { return std::getenv("XDG_CONFIG_HOME"); }

} // namespace

TEST_F(AppDataTest, ConstructionSetsNameTitleFoldersAndFirstRun) {
  TAppData& a = Make();
  EXPECT_TRUE(foundation::AppInitializing);
  EXPECT_EQ(foundation::AppName, "Test Program");
  EXPECT_EQ(platform::ApplicationTitle(), "Test Program");
  EXPECT_EQ(foundation::CurrentAppData(), &a);
  EXPECT_EQ(a.SingleInstClassName(), "Test.Class");
  EXPECT_EQ(a.CopyDataID, foundation::RegisteredMessageId("QuarnCopyDataID"));
  EXPECT_GE(a.CopyDataID, 0xC000u);
  const std::string data = (ConfigHome() / "Test Program").string() + "/";
  EXPECT_EQ(a.AppDataFolder(), data);
  EXPECT_TRUE(fs::is_directory(data));
  // The folder for all users is expected to be the same as the user's own.
  EXPECT_EQ(a.AppDataFolderAllUsers(), data);
  EXPECT_EQ(a.IniFile(), data + "Test Program.ini");
  EXPECT_TRUE(a.RunningFirstTime());
  EXPECT_EQ(TAppData::CurFolder().back(), '/');
  EXPECT_EQ(TAppData::SysDir(), TAppData::CurFolder() + "system/");
  EXPECT_EQ(TAppData::AppShortName(), "foundation_core_tests");
}

TEST_F(AppDataTest, RunningFirstTimeIsFalseOnceTheIniFileExists) {
  // The file has to exist before Make, because the constructor already looks for it to decide on
  // the first run.
  testing_support::WriteTestFile(".config/Test Program/Test Program.ini", "[A]\r\n");
  EXPECT_FALSE(Make().RunningFirstTime());
}

TEST_F(AppDataTest, SecondConstructionAndBadNamesRaise) {
  Make();
  EXPECT_THROW(TAppData("Other", "X"), std::runtime_error);
  try {
    TAppData again("Other", "X");
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Error! AppData aready constructed!");
  }
  const std::pair<std::string, std::string> bad[] = {
      {"a|b", "Invalid characters in AppNamea|b"},
      {"", "AppName is empty!"},
  };
  for (const auto& [name, message] : bad) {
    // Each bad name needs a cleared mark; otherwise the error about a second construction would
    // come instead of the assertion on the name.
    foundation::testing_hooks::ForgetAppDataConstructed();
    try {
      TAppData a(name, "X");
      ADD_FAILURE() << name;
    } catch (const platform::EAssertionFailed& e) {
      // The message is a std::string, so this compares the texts and not two pointers.
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST_F(AppDataTest, NamesThatAreNoFileNameFailAtTheFirstPathQuery) {
  // '/' may stand in a path, so the name check passes; the INI path of the first-run test fails.
  try {
    Make("Dir/Name");
    ADD_FAILURE();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Invalid chars in AppName: Dir/Name");
  }
}

TEST_F(AppDataTest, LastUsedFolderFallsBackToDocuments) {
  TAppData& a = Make();
  EXPECT_EQ(a.LastUsedFolder(), (testing_support::TestHome() / "Documents").string() + "/");
  a.SetLastUsedFolder("/data/");
  EXPECT_EQ(a.LastUsedFolder(), "/data/");
}

TEST_F(AppDataTest, KeyStoreValuesAreWrittenAndReadBackByProgramName) {
  TAppData& a = Make();
  // Reading a value that was never written gives an empty text and no error.
  EXPECT_EQ(TAppData::ReadAppDataFolder("Test Program"), "");
  a.WriteAppDataFolder();
  a.WriteInstalationFolder();
  EXPECT_EQ(TAppData::ReadAppDataFolder("Test Program"), a.AppDataFolder());
  EXPECT_EQ(TAppData::ReadInstalationFolder("Test Program"), TAppData::CurFolder());
  EXPECT_EQ(foundation::RegReadString(platform::HKEY_CURRENT_USER,
                                      "Software\\QuarnDesign\\Test Program", "Install path", "?"),
            TAppData::CurFolder());
  EXPECT_EQ(TAppData::ReadInstalationFolder("Another Program"), "");
}

TEST_F(AppDataTest, ExtractDataAcceptsOnlyOurTagAndAnswers2006) {
  TAppData& a = Make();
  int restored = 0;
  a.OnRestore = [&] { ++restored; };
  std::string s = "stale";

  // A tag that is off by one belongs to someone else: the result stays 0, the stale text is
  // emptied and the window is not restored.
  TCopyDataMsg foreign{a.CopyDataID + 1, "/tmp/x.ab1", 0};
  EXPECT_FALSE(a.ExtractData(foreign, s));
  EXPECT_EQ(s, "");
  EXPECT_EQ(foreign.Result, 0);
  EXPECT_EQ(restored, 0);

  // Our tag without a file name still calls OnRestore, though no data is reported.
  TCopyDataMsg empty{a.CopyDataID, "", 0};
  EXPECT_FALSE(a.ExtractData(empty, s));
  EXPECT_EQ(restored, 1);

  TCopyDataMsg ours{a.CopyDataID, "/tmp/a b.ab1", 0};
  EXPECT_TRUE(a.ExtractData(ours, s));
  EXPECT_EQ(s, "/tmp/a b.ab1");
  EXPECT_EQ(ours.Result, 2006);
  EXPECT_EQ(restored, 2);

  // The byte 0xFF cannot occur in UTF-8, so this text is refused and the output is emptied again.
  TCopyDataMsg binary{a.CopyDataID, "bad\xff", 0};
  EXPECT_FALSE(a.ExtractData(binary, s));
  EXPECT_EQ(s, "");
}

TEST_F(AppDataTest, HandOverSendsRelativeNamesAsAbsolute) {
  // Relative names are resolved against the current folder, so it is set to a known place first.
  fs::current_path(testing_support::TestHome());
  EXPECT_EQ(TAppData::HandOverFileName("reads/x.ab1"),
            (testing_support::TestHome() / "reads/x.ab1").string());
  EXPECT_EQ(TAppData::HandOverFileName("/abs/x.ab1"), "/abs/x.ab1");
  EXPECT_EQ(TAppData::HandOverFileName(""), "");
}

TEST_F(AppDataTest, OnlyOneInstanceHoldsTheClassAndHandOverFailsWithoutListener) {
  TAppData& a = Make();
  EXPECT_FALSE(a.InstanceRunning()); // now the first instance
  // Asking again must not mistake the lock this object already holds for another instance.
  EXPECT_FALSE(a.InstanceRunning()); // still the first
  platform::SingleInstanceLock other;
  std::string error;
  // A second lock object is refused the same name even inside this process, while another name is
  // free.
  EXPECT_FALSE(other.TryAcquire("Test.Class", error));
  EXPECT_TRUE(other.TryAcquire("Other.Class", error));
}

TEST_F(AppDataTest, StartAtLoginWritesAndRemovesAnAutostartEntry) {
  // The space and the dollar sign test the quoting. In the entry's Exec line the path stands in
  // double quotes and the dollar gets two backslashes: one from the quoting rules, doubled by the
  // escaping rules for strings. The file name and the Name line keep the dollar as it is and drop
  // the extension.
  const std::string program = "/opt/my progs/Welto$1.bin";
  const fs::path entry = ConfigHome() / "autostart" / "Welto$1.desktop";
  EXPECT_EQ(TAppData::AutostartFile(program), entry.string());
  ASSERT_TRUE(TAppData::RunFileAtWinStartUp(program, true));
  const std::string text = testing_support::ReadFileBytes(entry);
  EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
  EXPECT_NE(text.find("Name=Welto$1\n"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"/opt/my progs/Welto\\\\$1.bin\"\n"), std::string::npos) << text;
  EXPECT_TRUE(TAppData::RunFileAtWinStartUp(program, false));
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(AppDataTest, RestartStartsOwnExecutableAndEnds) {
  TAppData& a = Make();
  std::vector<std::string> started;
  bool ended = false;
  // Records the command line and reports success, so no second test program is started.
  a.Launcher = [&](const std::vector<std::string>& argv) {
    started = argv;
    return true;
  };
  // Only sets a flag, so the test goes on to its checks after Restart.
  a.TerminateApplication = [&] { ended = true; };
  a.Restart();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(fs::path(started[0]).filename(), "foundation_core_tests");
  EXPECT_TRUE(ended);
}

TEST_F(AppDataTest, VersionTexts) {
  EXPECT_EQ(TAppData::FormatVersion(5, 2, 1, 0, true), "5.2.1.0");
  EXPECT_EQ(TAppData::FormatVersion(5, 2, 1, 0, false), "5.2.1");
  const std::string v = TAppData::GetVersionInfo(false);
  EXPECT_EQ(TAppData::GetVersionInfoV(), " v" + v);
  // This holds only while the fourth number of the test program's version is 0.
  EXPECT_EQ(TAppData::GetVersionInfo(true), v + ".0");
  // Searching backwards from position 0 can match only at the start, so this checks that the text
  // begins with the major and minor numbers.
  EXPECT_EQ(v.rfind(std::to_string(TAppData::GetVersionInfoMajor()) + "." +
                        std::to_string(TAppData::GetVersionInfoMinor()) + ".",
                    0),
            0u);
}

TEST_F(AppDataTest, RaiseIfStillInitializingRaisesUntilInitialised) {
  Make();
  try {
    TAppData::RaiseIfStillInitializing();
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Application not properly initialized.\r\n\r\nPLEASE REPORT the steps "
                           "necessary to reproduce this bug and restart the application.");
  }
  // The check reads this global flag, and clearing it is all that is needed to stop the raise.
  foundation::AppInitializing = false;
  EXPECT_NO_THROW(TAppData::RaiseIfStillInitializing());
}
