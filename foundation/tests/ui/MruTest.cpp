/*
 * Exercises a most-recently-used file list that puts its entries as actions into a QMenu and keeps
 * them in an INI file or under a registry key. The fixture supplies a menu with two fixed actions,
 * seven real files and an INI path, and its helper wires a list to them. The tests add files or
 * trigger actions, then compare the menu captions with the stored list. A list saves itself when
 * it is destroyed, so the storage tests end one list's scope before they read what it wrote.
 */
#include "foundation/ui/MruUi.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/Registry.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace foundation;
namespace fs = std::filesystem;

namespace {

class MruTest : public ::testing::Test {
protected:
  void SetUp() override {
    open = menu.addAction(QStringLiteral("&Open"));
    exitItem = menu.addAction(QStringLiteral("E&xit"));
    for (int i = 1; i <= 7; ++i)
      files.push_back(
          testing_support::WriteTestFile("Samples/read" + std::to_string(i) + ".ab1", "x")
              .string());
    ini = (testing_support::TestHome() / "Program.ini").string();
  }
  // Turns each separator into "-", so that one comparison checks order, numbering and the place of
  // the separators together.
  QStringList Captions() const {
    QStringList captions;
    for (QAction* action : menu.actions())
      captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
  }
  // The ampersand makes the digit the menu shortcut, and two spaces follow it: number 1 with path
  // /a gives "&1  /a".
  static QString Entry(int number, const std::string& path) {
    return QStringLiteral("&%1  %2").arg(number).arg(QString::fromStdString(path));
  }
  // Handed out as a pointer so that a test can choose when the list dies and saves. A list held in
  // a test body goes before the fixture's menu does.
  std::unique_ptr<TMostRecentFiles> Make() {
    auto mru = std::make_unique<TMostRecentFiles>();
    mru->SetIniFile(ini);
    mru->SetOwnerMenuItem(&menu);
    return mru;
  }

  QMenu menu;
  QAction* open;
  QAction* exitItem;
  std::vector<std::string> files;
  std::string ini;
  platform::ScopedRecordingUI ui;
};

TEST_F(MruTest, EntriesAreNumberedBetweenSeparatorsNewestFirst) {
  auto mru = Make();
  // Position 1 is behind "&Open", so the entries have fixed actions on both sides and need a
  // separator on each.
  mru->SetMenuPosition(1);
  int changes = 0;
  mru->OnChange = [&](QObject*) { ++changes; };
  EXPECT_TRUE(mru->AddItem(files[0]));
  EXPECT_TRUE(mru->AddItem(files[1]));
  EXPECT_EQ(Captions(),
            (QStringList{"&Open", "-", Entry(1, files[1]), Entry(2, files[0]), "-", "E&xit"}));
  EXPECT_EQ(changes, 2);
  const std::vector<QAction*> before = mru->MenuItems();
  // Adding the file that is already first returns false and leaves the very same QAction pointers
  // in the menu.
  EXPECT_FALSE(mru->AddItem(files[1])); // already first
  EXPECT_EQ(mru->MenuItems(), before);
  EXPECT_TRUE(mru->AddItem(files[0])); // moves to the top
  EXPECT_EQ(mru->RecentFiles(), (std::vector<std::string>{files[0], files[1]}));
  mru->SetShowFullPath(false);
  // Index 2, because "&Open" and the leading separator come first. The full path shrinks to the
  // file name.
  EXPECT_EQ(Captions()[2], QStringLiteral("&1  read1.ab1"));
}

TEST_F(MruTest, AtPositionZeroOnlyATrailingSeparator) {
  auto mru = Make();
  mru->AddItem(files[0]);
  EXPECT_EQ(Captions(), (QStringList{Entry(1, files[0]), "-", "&Open", "E&xit"}));
  // Without an owner menu the list takes no items: AddItem returns false and nothing is kept, even
  // with an INI file set.
  TMostRecentFiles unowned;
  unowned.SetIniFile(ini);
  EXPECT_FALSE(unowned.AddItem(files[0]));
  EXPECT_TRUE(unowned.RecentFiles().empty());
}

TEST_F(MruTest, TheListNeverGrowsPastItsCap) {
  auto mru = Make();
  for (const std::string& file : files)
    mru->AddItem(file);
  // Seven files go into a list that holds six by default, so files[0] drops out and files[1]
  // becomes the last.
  ASSERT_EQ(mru->RecentFiles().size(), 6u);
  EXPECT_EQ(mru->RecentFiles().front(), files[6]);
  EXPECT_EQ(mru->RecentFiles().back(), files[1]); // the oldest went
  // The cap is clamped to the range 1 to 8: 100 becomes 8 and 0 becomes 1. The cap of 1 then
  // applies to the AddItem below.
  mru->SetMaxFiles(100);
  EXPECT_EQ(mru->MaxFiles(), 8);
  mru->SetMaxFiles(0);
  EXPECT_EQ(mru->MaxFiles(), 1);
  EXPECT_EQ(mru->RecentFiles().size(), 6u); // trimmed only by the next AddItem
  mru->AddItem(files[0]);
  EXPECT_EQ(mru->RecentFiles(), std::vector<std::string>{files[0]});
}

TEST_F(MruTest, ChoosingAnEntryMovesItToTheTopAndReportsIt) {
  auto mru = Make();
  mru->AddItem(files[0]);
  mru->AddItem(files[1]);
  std::vector<std::string> chosen;
  mru->OnMenuClick = [&](QObject* sender, const std::string& name) {
    EXPECT_NE(qobject_cast<QAction*>(sender), nullptr);
    chosen.push_back(name);
  };
  // The entries start at index 0 here, so index 1 is the older file, files[0].
  menu.actions()[1]->trigger(); // "&2  read1"
  EXPECT_EQ(chosen, std::vector<std::string>{files[0]});
  EXPECT_EQ(mru->RecentFiles().front(), files[0]);
  EXPECT_EQ(Captions()[0], Entry(1, files[0]));
}

TEST_F(MruTest, AGoneFileIsReportedAndRemoved) {
  auto mru = Make();
  // FAIL() returns from the function around it, which works here because the lambda returns void.
  mru->OnMenuClick = [](QObject*, const std::string&) { FAIL() << "not for a gone file"; };
  mru->AddItem(files[0]);
  mru->AddItem(files[1]);
  fs::remove(files[1]);
  menu.actions()[0]->trigger();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The file/folder \"" + files[1] + "\"\nno longer exists.");
  EXPECT_EQ(mru->RecentFiles(), std::vector<std::string>{files[0]});
  EXPECT_EQ(Captions(), (QStringList{Entry(1, files[0]), "-", "&Open", "E&xit"}));

  // With a handler the handler is told instead of the box.
  std::vector<std::string> gone;
  mru->OnFileNotExist = [&](QObject*, const std::string& name) { gone.push_back(name); };
  fs::remove(files[0]);
  menu.actions()[0]->trigger();
  EXPECT_EQ(gone, std::vector<std::string>{files[0]});
  EXPECT_EQ(ui.Boxes().size(), 1u);
  EXPECT_TRUE(mru->RecentFiles().empty());
  // With the last entry gone its separator goes too, and the menu is back to its two fixed
  // actions.
  EXPECT_EQ(Captions(), (QStringList{"&Open", "E&xit"}));
}

TEST_F(MruTest, TheIniFileKeepsEveryPositionAndLoadsBack) {
  {
    auto mru = Make();
    mru->AddItem(files[0]);
    mru->AddItem(files[1]);
  } // saved when it goes
  {
    platform::IniFile file(ini);
    // All six positions are written although only two files were added. The default "x" below
    // differs from the expected value, so an absent key would be noticed.
    EXPECT_EQ(file.ReadSection("MRU List"),
              (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(file.ReadString("MRU List", "1", ""), files[1]);
    EXPECT_EQ(file.ReadString("MRU List", "3", "x"), "");
  }
  auto again = Make();
  EXPECT_EQ(again->RecentFiles(), (std::vector<std::string>{files[1], files[0]}));
  // Two entries, one separator and the two fixed actions.
  EXPECT_EQ(Captions().size(), 5);
  fs::remove(files[0]);
  // Drops entries whose file is gone without anyone choosing them in the menu.
  again->ClearDeadPath();
  EXPECT_EQ(again->RecentFiles(), std::vector<std::string>{files[1]});
}

TEST_F(MruTest, TheKeyStoreServesWhenARegistryPathIsSet) {
  const std::string key = "Software\\QuarnDesign\\Test\\MRU";
  {
    TMostRecentFiles mru;
    mru.SetRegPath(key);
    mru.SetOwnerMenuItem(&menu);
    mru.AddItem(files[2]);
  }
  platform::Registry registry;
  ASSERT_TRUE(registry.OpenKeyReadOnly(key));
  EXPECT_EQ(registry.ReadString("MRU1"), files[2]);
  // The default "missing" would come back if the value had not been written, so this proves that
  // position 6 exists too.
  EXPECT_EQ(registry.ReadString("MRU6", "missing"), "");
  EXPECT_FALSE(fs::exists(ini));
  TMostRecentFiles again;
  again.SetIniFile(ini); // loads nothing while a registry path is set
  again.SetRegPath(key);
  EXPECT_EQ(again.RecentFiles(), std::vector<std::string>{files[2]});
}

TEST(MruList, IniNamesResolveAgainstTheProgramFolder) {
  // An absolute path is kept as it is, while a bare name is joined to the program folder.
  EXPECT_EQ(TMruList::IniPath("/data/x.ini"), fs::path("/data/x.ini"));
  EXPECT_EQ(TMruList::IniPath("x.ini"), platform::ProgramFolder() / "x.ini");
  EXPECT_EQ(TMruList::IniPath("").extension(), ".ini");
}

} // namespace
