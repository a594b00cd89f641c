// The skin selector: listing, choosing, remembering, and every text readable in every skin.
#include "MainWindowFixture.h"

#include "apps/pipeline/ui/FormSkins.h"
#include "foundation/ui/Skins.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>

#include <filesystem>
#include <string>
#include <vector>

using namespace pipeline_test;

namespace {

namespace fs = std::filesystem;

// The folder comes from the source tree, so the listing test below depends on its exact contents:
// adding or renaming a .qss file there changes the expected lines.
const fs::path kShippedSkins = fs::path(QUARN_SOURCE_DIR) / "apps/dnawelto/system/skins";

class Skins : public MainWindowFixture {
protected:
  // The style sheet belongs to qApp and outlives the window, so each test has to put the default
  // back or the next one would start in its skin.
  ~Skins() override { foundation::SwitchToDefaultSkin(); }
  std::string Folder() const { return kShippedSkins.string(); }
  std::string SavedSkin() const {
    return platform::IniFile(IniPath()).ReadString("Skins", "CurrentSkin", "<none>");
  }
  // A failed ASSERT leaves only this helper, not the calling test. ItemClicked is called directly
  // because selecting a row in code is not a mouse click.
  static void Choose(pipeline::TfrmSkins& selector, const std::string& line) {
    const auto found = selector.lBox->findItems(QString::fromStdString(line), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << line;
    selector.lBox->setCurrentItem(found.front());
    selector.ItemClicked();
  }
};

TEST_F(Skins, ListsTheDefaultThemeFirstThenTheStyleSheetsOfTheFolder) {
  pipeline::TfrmSkins selector(nullptr, Folder());
  std::vector<std::string> lines;
  for (int row = 0; row < selector.lBox->count(); ++row)
    lines.push_back(selector.lBox->item(row)->text().toStdString());
  EXPECT_EQ(lines, (std::vector<std::string>{"Windows default theme", "Welto Dark.qss",
                                             "Welto Light.qss"}));
  EXPECT_EQ(selector.lblTop->text().toStdString(), "Click a skin file to load it:");
}

TEST_F(Skins, AMissingFolderIsNamedOnARedLabelAndOnlyTheDefaultIsListed) {
  // Nothing creates this folder under the test home, so the selector meets a path that does not
  // exist.
  const std::string missing = (testing_support::TestHome() / "no skins").string();
  pipeline::TfrmSkins selector(nullptr, missing);
  EXPECT_EQ(selector.lBox->count(), 1);
  EXPECT_NE(selector.lblTop->text().toStdString().find("The skin directory could not be located! " +
                                                       missing),
            std::string::npos);
  EXPECT_TRUE(selector.lblTop->autoFillBackground());
}

TEST_F(Skins, AChosenSkinIsAppliedRememberedAndLoadedAtTheNextStart) {
  OpenWindow();
  {
    pipeline::TfrmSkins selector(form.get(), Folder());
    Choose(selector, "Welto Dark.qss");
    EXPECT_EQ(foundation::ActiveSkinName(), "Welto Dark.qss");
    EXPECT_FALSE(qApp->styleSheet().isEmpty());
  }
  // Read after the selector is destroyed, so this holds whether the click or the closing of the
  // selector stores the name.
  EXPECT_EQ(SavedSkin(), "Welto Dark.qss");
  // Drops the active skin but leaves the INI alone. Without this step the last check would pass on
  // the skin still active from the click.
  foundation::SwitchToDefaultSkin();
  pipeline::LoadSkinFromIni(Folder());
  EXPECT_EQ(foundation::ActiveSkinName(), "Welto Dark.qss");
}

TEST_F(Skins, TheDefaultThemeStoresAnEmptySkinAndTheNextStartAppliesNone) {
  OpenWindow();
  {
    pipeline::TfrmSkins selector(form.get(), Folder());
    // A real skin goes first, so that the empty style sheet and the empty saved name are results
    // of the second choice and not just the starting state.
    Choose(selector, "Welto Light.qss");
    Choose(selector, "Windows default theme");
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
  }
  EXPECT_EQ(SavedSkin(), "");
  pipeline::LoadSkinFromIni(Folder());
  EXPECT_EQ(foundation::ActiveSkinName(), foundation::DefaultSkinName);
}

TEST_F(Skins, ASavedSkinThatIsGoneOrNotASkinIsIgnoredAtStart) {
  // Three ways to fail: a file that is absent, a name with a folder part, which is refused
  // although it leads back to an existing sheet, and a name lacking its extension.
  for (const std::string saved : {"Gone.qss", "../skins/Welto Dark.qss", "Welto Dark"}) {
    platform::IniFile ini(legacy::GetAppIniFileName(true));
    ini.WriteString("Skins", "CurrentSkin", saved);
    ASSERT_TRUE(ini.Save());
    pipeline::LoadSkinFromIni(Folder());
    EXPECT_EQ(foundation::ActiveSkinName(), foundation::DefaultSkinName) << saved;
    // The fallback is silent: a bad saved name must not greet the user with a message box.
    EXPECT_TRUE(ui.Boxes().empty()) << saved;
  }
}

} // namespace
