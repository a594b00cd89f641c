/*
 * Checks where the program's own, per-user and temporary folders are found. The tests change
 * environment variables and files in the test home between calls, and each following call must
 * give the new answer, so a folder remembered from an earlier call would fail them. Folders are
 * expected with a slash at the end.
 */
#include "platform/Folders.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;

namespace {
bool EndsWithSlash(const fs::path& p) { return !p.empty() && p.string().back() == '/'; }
} // namespace

TEST(Folders, ProgramAndSystemFolderAreBesideTheExecutable) {
  const fs::path program = ProgramFolder();
  EXPECT_TRUE(EndsWithSlash(program));
  // The running test binary serves as the file to find, so the test depends on the binary keeping
  // this name.
  EXPECT_TRUE(fs::exists(program / "platform_core_tests"));
  EXPECT_EQ(SystemFolder(), program / "system/");
  EXPECT_EQ(ProgramName(), "platform_core_tests");
}

TEST(Folders, PerUserFoldersFollowXdg) {
  const fs::path home = TestHome();
  EXPECT_EQ(AppDataFolder("DNA Welto").string(), (home / ".config/DNA Welto/").string());
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(AppDataFolder("X").string(), home.string() + "/.config/X/");
  // XDG paths must be absolute; a relative one counts as not set, and the default below the home
  // folder is used.
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  EXPECT_EQ(ConfigHomeFolder().string(), home.string() + "/.config/");
}

TEST(Folders, DocumentsAndDesktopFromUserDirs) {
  const std::string home = TestHome().string();
  // No user-dirs.dirs exists yet, so the default names apply.
  EXPECT_EQ(DocumentsFolder().string(), home + "/Documents/");
  EXPECT_EQ(DesktopFolder().string(), home + "/Desktop/");
  WriteTestFile(".config/user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                          "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                          "XDG_DOCUMENTS_DIR=\"/srv/docs\"\n");
  EXPECT_EQ(DocumentsFolder().string(), "/srv/docs/");
  EXPECT_EQ(DesktopFolder().string(), home + "/Schreibtisch/");
}

TEST(Folders, TempFilesAreUniqueInAPrivateFolder) {
  const fs::path folder = TempFolder();
  EXPECT_TRUE(EndsWithSlash(folder));
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  const fs::path a = CreateTempFile("sc", ".tmp"), b = CreateTempFile("sc", ".tmp");
  EXPECT_NE(a, b);
  EXPECT_TRUE(fs::is_regular_file(a));
  // The folder ends with a slash, so its parent_path is the same folder without the slash, the
  // form a.parent_path() has.
  EXPECT_EQ(a.parent_path(), folder.parent_path());
  EXPECT_EQ(a.extension(), ".tmp");
}

TEST(Folders, TempFolderOfSomeoneElseIsNotUsed) {
  // A world-writable folder of that name (planted by another user) must not be used.
  const fs::path planted = TestHome() / "tmp" / ("quarn-" + std::to_string(getuid()));
  fs::create_directories(planted);
  // The umask reduces the mode that create_directories gives; chmod is not subject to it, so the
  // folder really is writable for everyone.
  chmod(planted.c_str(), 0777);
  const fs::path folder = TempFolder();
  EXPECT_NE(folder.string(), planted.string() + "/");
  struct stat st {};
  ASSERT_EQ(lstat(folder.c_str(), &st), 0);
  // The folder used instead must be as private as the usual one.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}
