// The file-association box: what it writes under the user's data folder, what it tells the
// user, and the all-users case with and without administrator rights.
#include "apps/quillon/widgets/AssociateExt.h"
#include "foundation/ccAppData.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csShell.h"
#include "foundation/csSystem.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;
using namespace quillon;
using testing_support::ReadFileBytes;

namespace {

// Clicks the buttons of a real association box and checks the files written under the data folder,
// the messages shown and the programs launched. The fixture replaces the program launcher with a
// recorder and captures the message boxes, so a test runs without starting a program or waiting
// for an answer. Each test starts from the .FQ extension and a set description, changes what it
// needs, clicks, and then reads the files and messages back.
class AssociateTest : public ::testing::Test {
protected:
  void SetUp() override {
    foundation::SetProgramLauncher(
        [this](const std::vector<std::string>& argv, const fs::path&, int&) {
          // Only the program name is kept, not its arguments; returning true reports the launch as
          // a success.
          launched.push_back(argv.front());
          return true;
        });
    box.SetFileType(".FQ");
    box.SetAssocName("Brevik Workbench");
  }
  void TearDown() override {
    // The launcher holds a pointer to this fixture, so it must be removed before the fixture is
    // destroyed.
    foundation::SetProgramLauncher(nullptr);
    // Drops the forced answer about administrator rights, which would otherwise carry over into
    // later tests.
    foundation::testing_hooks::SetAdminRights(std::nullopt);
  }
  // The variable must be set, since a null pointer cannot be turned into a path.
  static fs::path DataHome() { return std::getenv("XDG_DATA_HOME"); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& b : ui.Boxes())
      texts.push_back(b.text);
    return texts;
  }

  platform::ScopedRecordingUI ui;
  std::vector<std::string> launched;
  TAssociateFileExt box;
};

} // namespace

TEST_F(AssociateTest, AssociatesTheExtensionForTheUserUnderTheDataFolder) {
  EXPECT_EQ(box.title(), "Associate with...");
  box.btnAssociate->click();
  const fs::path mime = DataHome() / "mime/packages/FQ_file.xml";
  // The dot is dropped and _file is added, so .FQ gives FQ_file.xml; the MIME type checked below
  // has the same name in lower case.
  EXPECT_EQ(foundation::AssociationMimeFile(".FQ"), mime);
  const std::string xml = ReadFileBytes(mime);
  EXPECT_NE(xml.find("<glob pattern=\"*.FQ\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<comment>Brevik Workbench</comment>"), std::string::npos) << xml;
  const fs::path entry = foundation::AssociationDesktopFile(".FQ");
  EXPECT_TRUE(entry.string().starts_with(DataHome().string())) << entry;
  const std::string desktop = ReadFileBytes(entry);
  EXPECT_NE(desktop.find("MimeType=application/x-fq_file;"), std::string::npos) << desktop;
  EXPECT_NE(desktop.find(" %f"), std::string::npos) << desktop;
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "The program will now automatically start when you double click a "
                         ".FQ file."});
  // The desktop's caches are refreshed.
  EXPECT_EQ(launched,
            (std::vector<std::string>{"update-mime-database", "update-desktop-database"}));

  // Messages pile up in the recorder, so it is emptied to let the next check see only what the
  // removal reports.
  ui.Clear();
  box.btnAssociateDel->click();
  EXPECT_FALSE(fs::exists(mime));
  EXPECT_EQ(Texts(), std::vector<std::string>{"Association removed."});
  ui.Clear();
  // The first removal deleted the file, so a second one has nothing to remove and must say so.
  box.btnAssociateDel->click();
  EXPECT_EQ(Texts(), std::vector<std::string>{"Cannot delete file association."});
}

TEST_F(AssociateTest, AnEmptyDescriptionBecomesTheProgramsFileName) {
  // An empty description falls back to the program's path in the comment that names the file type.
  box.SetAssocName("");
  box.btnAssociate->click();
  const std::string xml = ReadFileBytes(DataHome() / "mime/packages/FQ_file.xml");
  EXPECT_NE(xml.find("<comment>" + foundation::TAppData::ExePath() + "</comment>"),
            std::string::npos)
      << xml;
}

TEST_F(AssociateTest, AllUsersNeedsAdministratorRights) {
  box.chkAllUsers->setChecked(true);
  EXPECT_FALSE(box.btnAssociate->icon().isNull()); // the elevation mark
  EXPECT_FALSE(box.btnAssociateDel->icon().isNull());

  // The rights are forced, so the result does not depend on the account that runs the test.
  // Without them two messages appear and no file is written.
  foundation::testing_hooks::SetAdminRights(false);
  box.btnAssociate->click();
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "Cannot associate application with .FQ",
                "On Windows Vista/7 you need to run the program with administrator rights in "
                "order to set file association for ALL users in the system!"}));
  EXPECT_FALSE(fs::exists(DataHome() / "mime/packages/FQ_file.xml"));

  // With the rights, the association is made (for this user: nothing is written system-wide).
  ui.Clear();
  foundation::testing_hooks::SetAdminRights(true);
  box.btnAssociate->click();
  EXPECT_TRUE(fs::exists(DataHome() / "mime/packages/FQ_file.xml"));
  EXPECT_EQ(ui.Boxes().size(), 1u);

  // Unticking the box must take the elevation mark off both buttons again.
  box.chkAllUsers->setChecked(false);
  EXPECT_TRUE(box.btnAssociate->icon().isNull());
  EXPECT_TRUE(box.btnAssociateDel->icon().isNull());
}

TEST_F(AssociateTest, AnExtensionWithoutItsDotIsReported) {
  box.SetFileType("FQ");
  box.btnAssociate->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "FileExtension should start with dot!");
  box.btnAssociateDel->click();
  // The recorder was not emptied, so back() picks the removal's message, which follows the one
  // about the dot.
  EXPECT_EQ(ui.Boxes().back().text, "Cannot delete file association.");
}
