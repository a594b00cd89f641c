/*
 * Checks the files through which a Linux desktop learns of the program: a MIME package and a
 * desktop entry for a file type, and desktop entries as shortcuts. The tests write below the
 * test's own home and data folders and compare the files found there. A recorder in place of the
 * launcher catches the commands that refresh the desktop's caches, and recorded boxes show
 * refusals meant for the user.
 */
#include "foundation/csShell.h"
#include "foundation/ccAppData.h"
#include "foundation/csExecuteShell.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace foundation;
using testing_support::ReadFileBytes;

namespace {

class ShellTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Reports success each time, so a false result in a test can't come from the launcher.
    SetProgramLauncher([this](const std::vector<std::string>& argv, const fs::path&, int&) {
      calls.push_back(argv);
      return true;
    });
  }
  void TearDown() override { SetProgramLauncher(nullptr); }
  // Needs XDG_DATA_HOME to be set: getenv gives null otherwise, and no path can be made from null.
  fs::path DataHome() const { return std::getenv("XDG_DATA_HOME"); }

  std::vector<std::vector<std::string>> calls;
  platform::ScopedRecordingUI ui;
};

} // namespace

TEST_F(ShellTest, AssociationWritesMimePackageAndDesktopEntryForTheUser) {
  // The dot is dropped and "_file" added to form the type name, ab1_file, which both file names
  // share. The description holds <, > and &, which must be escaped to keep the XML well formed.
  ASSERT_TRUE(AssociateWith(".ab1", "ABI <chromatogram> & trace", true, true, true));
  const fs::path xml = DataHome() / "mime/packages/ab1_file.xml";
  EXPECT_EQ(AssociationMimeFile(".ab1"), xml);
  EXPECT_EQ(ReadFileBytes(xml),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <mime-type type=\"application/x-ab1_file\">\n"
            "    <comment>ABI &lt;chromatogram&gt; &amp; trace</comment>\n"
            "    <glob pattern=\"*.ab1\"/>\n"
            "  </mime-type>\n"
            "</mime-info>\n");
  const fs::path desktop = DataHome() / "applications/foundation_core_tests-ab1_file.desktop";
  EXPECT_EQ(AssociationDesktopFile(".ab1"), desktop);
  const std::string entry = ReadFileBytes(desktop);
  EXPECT_EQ(entry.rfind("[Desktop Entry]\nType=Application\n", 0), 0u) << entry;
  EXPECT_NE(entry.find("MimeType=application/x-ab1_file;\n"), std::string::npos);
  EXPECT_NE(
      entry.find("Exec=" + (fs::path(TAppData::CurFolder()) / "foundation_core_tests").string() +
                 " %f\n"),
      std::string::npos)
      << entry;
  // Notify refreshes the user's caches only.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0],
            (std::vector<std::string>{"update-mime-database", (DataHome() / "mime").string()}));
  EXPECT_EQ(calls[1][0], "update-desktop-database");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(ShellTest, RemoveAssociationRemovesOnlyTheExtension) {
  // With the first two flags off the files are written but no cache is refreshed; the two calls
  // counted further down come from RemoveAssociation.
  ASSERT_TRUE(AssociateWith(".scf", "SCF trace", false, false, true));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(RemoveAssociation(".scf", false));
  EXPECT_FALSE(fs::exists(AssociationMimeFile(".scf")));
  // The desktop entry stays, as only the MIME package ties the extension to the type.
  EXPECT_TRUE(fs::exists(AssociationDesktopFile(".scf")));
  EXPECT_EQ(calls.size(), 2u);
  // Nothing is left to remove, and that is reported as false, not as an exception.
  EXPECT_FALSE(RemoveAssociation(".scf", false));
}

TEST_F(ShellTest, ExtensionChecks) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "FileExtension is empty!"},
      {"ab1", "FileExtension should start with dot!"},
      {".a*", "Invalid file extension in AssociateWith!"},
  };
  for (const auto& [ext, message] : cases) {
    try {
      AssociateWith(ext, "x", false, false, false);
      // Reached only if the assertion did not come; without it a missing exception would pass
      // unnoticed.
      ADD_FAILURE() << ext;
    } catch (const platform::EAssertionFailed& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_THROW(RemoveAssociation("ab1", false), platform::EAssertionFailed);
  // An extension that would leave the MIME folder is refused with the warning.
  EXPECT_FALSE(AssociateWith("./../../x", "x", false, false, true));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot associate application with ./../../x");
  // Put behind mime/packages, the two steps up would have ended at x_file.xml in the data folder
  // itself.
  EXPECT_FALSE(fs::exists(DataHome() / "x_file.xml"));
}

TEST_F(ShellTest, ShortcutsGoToTheDesktopOrTheApplicationsMenu) {
  ASSERT_TRUE(CreateShortcut("My Tool", "/opt/tool/run tool", true));
  const fs::path onDesktop = testing_support::TestHome() / "Desktop/My Tool.desktop";
  const std::string entry = ReadFileBytes(onDesktop);
  EXPECT_NE(entry.find("Name=My Tool\n"), std::string::npos);
  // The path holds a blank, so Exec must quote it or the desktop would take "tool" for an
  // argument.
  EXPECT_NE(entry.find("Exec=\"/opt/tool/run tool\"\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("Path=" + TAppData::CurFolder() + "\n"), std::string::npos);
  EXPECT_TRUE((fs::status(onDesktop).permissions() & fs::perms::owner_exec) != fs::perms::none);

  // The last argument picks the applications menu instead of the desktop. Slashes in the name
  // become underscores, so the entry can't land in another folder.
  ASSERT_TRUE(CreateAppShortcut("Welto/../x", false));
  EXPECT_TRUE(fs::exists(DataHome() / "applications/Welto_.._x.desktop"));
  // The name ".." is refused, not repaired.
  EXPECT_FALSE(CreateShortcut("..", "/bin/true", false));
}
