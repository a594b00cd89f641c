/*
 * Checks how the windows change at run time: their texts through a language file, their look
 * through a style sheet from a skin folder. The tests write small files into the test home or read
 * the shipped ones from the source tree, then drive real forms and look at captions, message boxes
 * and the stored choice. The translator, the current skin and the application's style sheet are
 * shared by the whole process, so a test's changes to them must be undone before the next one
 * starts.
 */
#include "apps/dnawelto/ui/FrmSettings.h"

#include "AppDataFixture.h"
#include "apps/dnawelto/ui/QuickSettings.h"
#include "apps/dnawelto/ui/Skins.h"
#include "apps/dnawelto/ui/Translator.h"

#include "foundation/ccAppData.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::TestHome;
using testing_support::WriteTestFile;

const fs::path kSource = QUARN_SOURCE_DIR;

class AppTest : public ::testing::Test {
protected:
  // Runs while ui and app still exist. The style sheet and CurrentSkin are reset separately, or
  // the next test would start with this one's skin.
  void TearDown() override {
    SwitchToDefaultSkin();
    CurrentSkin.clear();
  }
  platform::ScopedRecordingUI ui;
  dnawelto_testing::ScopedAppData app;
};

using TranslatorTest = AppTest;

TEST_F(TranslatorTest, LanguageFileChangesCaptionsHintsAndLineBreaks) {
  // The section names the form, and a key is an object's name plus Caption or Hint. CRLF in a
  // value stands for a line break and takes the blanks around it along, so the caption becomes two
  // lines without stray spaces.
  WriteTestFile("Lang/Deutsch.ini", "[FrmSettings]\r\n"
                                    "FrmSettings.Caption=Einstellungen\r\n"
                                    "chkSounds.Caption=Töne CRLF benutzen\r\n"
                                    "chkSounds.Hint=Spielt Töne\r\n"
                                    "tabGeneral.Caption=Allgemein\r\n"
                                    "chkShowRAM.Caption=\r\n"
                                    "btnOk.Caption=Gut\r\n"
                                    "btnAction.Caption=Aktion\r\n");
  TFrmSettings form;
  form.btnApply->setProperty("Tag", KeepTextTag);
  auto* action = new QAction("Act", &form);
  auto* actionButton = new QToolButton(&form);
  actionButton->setObjectName("btnAction");
  // From here on the button shows its action's text, "Act". A translated caption for the button
  // would compete with it, which TranslateActionClients decides.
  actionButton->setDefaultAction(action);

  TTranslator translator;
  translator.Folder = (TestHome() / "Lang").string();
  translator.CurrentLanguage = "Deutsch.ini";
  EXPECT_GT(TranslateForm(translator, &form, false), 0);
  EXPECT_EQ(form.windowTitle(), "Einstellungen");
  EXPECT_EQ(form.chkSounds->text(), "Töne\nbenutzen");
  EXPECT_EQ(form.chkSounds->toolTip(), "Spielt Töne");
  EXPECT_EQ(form.Master->tabText(0), "Allgemein");
  EXPECT_EQ(form.chkShowRAM->text(), "Show memory usage"); // empty value: kept
  EXPECT_EQ(form.findChild<QPushButton*>("btnOk")->text(), "Gut");
  EXPECT_EQ(actionButton->text(), "Act"); // the action's text wins

  translator.TranslateActionClients = true;
  TranslateForm(translator, &form, false);
  EXPECT_EQ(actionButton->text(), "Aktion");
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(TranslatorTest, TaggedControlsBuiltInLanguageAndMissingFiles) {
  // Both controls have a translation here, but btnApply is tagged to keep its text. The forced
  // call below therefore counts 1, for chkSounds alone.
  WriteTestFile("Lang/Deutsch.ini", "[FrmSettings]\r\nbtnApply.Caption=Anwenden\r\n"
                                    "chkSounds.Caption=Töne\r\n");
  TFrmSettings form;
  form.btnApply->setProperty("Tag", KeepTextTag);
  TTranslator translator;
  translator.Folder = (TestHome() / "Lang").string();
  // With both names equal, the windows are taken to be in the wanted language already, and nothing
  // is done unless the last argument forces it.
  translator.BuiltInLanguage = translator.CurrentLanguage = "Deutsch.ini";
  EXPECT_EQ(TranslateForm(translator, &form, false), 0); // already in that language
  EXPECT_EQ(form.chkSounds->text(), "Use sounds");
  EXPECT_EQ(TranslateForm(translator, &form, true), 1);
  EXPECT_EQ(form.btnApply->text(), "Apply");

  translator.CurrentLanguage = "Missing.ini";
  EXPECT_EQ(TranslateForm(translator, &form, true), 0);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("Missing.ini"), std::string::npos);
}

// The shipped English file carries exactly the texts the windows are built with, so forcing
// it changes nothing.
TEST_F(TranslatorTest, BuiltInEnglishFileMatchesTheWindows) {
  const fs::path shipped = kSource / "apps/dnawelto/Lang" / BuiltInLanguageFile;
  const fs::path fresh = TestHome() / "English.ini";
  {
    // Both windows write into the same file, and the files are compared byte by byte, so the order
    // of the two calls matters.
    TFrmSettings settings;
    WriteFormTexts(&settings, fresh.string());
    TfrmSkinDisk selector(nullptr, (TestHome() / "skins").string());
    WriteFormTexts(&selector, fresh.string());
  }
  // With this variable set, the shipped file in the source tree is overwritten before the
  // comparison, which then compares equal files.
  if (std::getenv("QUARN_WRITE_LANGUAGE_FILE"))
    fs::copy_file(fresh, shipped, fs::copy_options::overwrite_existing);
  EXPECT_EQ(testing_support::ReadFileBytes(shipped), testing_support::ReadFileBytes(fresh))
      << "regenerate with QUARN_WRITE_LANGUAGE_FILE=1";

  TFrmSettings settings;
  TTranslator english;
  english.Folder = shipped.parent_path().string();
  TranslateForm(english, &settings, true);
  EXPECT_EQ(settings.chkSounds->text(), "Use sounds");
  EXPECT_EQ(settings.Master->tabText(1), "File association");
}

using SkinsTest = AppTest;

fs::path ShippedSkins() { return kSource / "apps/dnawelto/system/skins"; }

TEST_F(SkinsTest, ShippedSkinsLoadAndTheChoiceIsRemembered) {
  {
    TfrmSkinDisk selector(nullptr, ShippedSkins().string());
    // The default look comes first, then the two skin files in alphabetical order. The row numbers
    // used below depend on this.
    ASSERT_EQ(selector.lBox->count(), 3);
    EXPECT_EQ(selector.lBox->item(0)->text(), DefaultSkinName);
    EXPECT_EQ(selector.lBox->item(1)->text(), "Welto Dark.qss");
    EXPECT_EQ(selector.lBox->item(2)->text(), "Welto Light.qss");
    selector.lBox->setCurrentRow(1);
    selector.ItemClicked();
    EXPECT_EQ(CurrentSkin, "Welto Dark.qss");
    EXPECT_EQ(ActiveSkinName(), "Welto Dark.qss");
    EXPECT_TRUE(qApp->styleSheet().contains("#2b2d31"));
    // Choosing it again only keeps it.
    EXPECT_FALSE(LoadSkin("Welto Dark.qss", ShippedSkins().string()));
  }
  EXPECT_EQ(QuickReadStr("LastSkin", ""), "Welto Dark.qss");

  // Imitates a new start: the style and CurrentSkin are gone, while the stored LastSkin still
  // names the dark skin for RestoreLastSkin to find.
  SwitchToDefaultSkin();
  CurrentSkin.clear();
  RestoreLastSkin("", ShippedSkins().string());
  EXPECT_EQ(CurrentSkin, "Welto Dark.qss");
  EXPECT_EQ(ActiveSkinName(), "Welto Dark.qss");
  {
    TfrmSkinDisk selector(nullptr, ShippedSkins().string());
    EXPECT_EQ(selector.lBox->currentRow(), 1);
    int notified = 0;
    selector.OnDefaultSkin = [&] { ++notified; };
    selector.lBox->setCurrentRow(0);
    selector.ItemClicked();
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
  }
  // Going back to the default is stored under its display name, not as an empty string.
  EXPECT_EQ(QuickReadStr("LastSkin", ""), DefaultSkinName);
}

TEST_F(SkinsTest, MissingInvalidAndAbsentFolders) {
  // The closing brace is left out on purpose, to make the style sheet invalid.
  WriteTestFile("skins/Broken.qss", "QWidget { color: red;");
  const std::string folder = (TestHome() / "skins").string();
  EXPECT_FALSE(LoadSkin("Nothing.qss", folder));
  EXPECT_TRUE(ui.Boxes().empty());
  // True here means that the file was read, not that the skin is in use: the broken one is
  // reported and the default stays active. A file that does not exist gives false without a box.
  EXPECT_TRUE(LoadSkin("Broken.qss", folder));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Style is not valid: " + folder + "/Broken.qss");
  EXPECT_EQ(ActiveSkinName(), DefaultSkinName);

  TfrmSkinDisk selector(nullptr, (TestHome() / "no such folder").string());
  EXPECT_EQ(selector.lBox->count(), 1);
  EXPECT_TRUE(selector.lblTop->text().startsWith("The skin directory could not be located! "));
}

// A skin loaded earlier in the run is switched to as it was, without reading its file again.
TEST_F(SkinsTest, ASkinLoadedBeforeIsSwitchedToWithoutReadingIt) {
  WriteTestFile("cached/One.qss", "QWidget { color: #010101; }");
  WriteTestFile("cached/Two.qss", "QWidget { color: #020202; }");
  const std::string folder = (TestHome() / "cached").string();
  EXPECT_TRUE(LoadSkin("One.qss", folder));
  EXPECT_TRUE(LoadSkin("Two.qss", folder));
  // The file changes on disk after its first use. The old colour #010101 must come back, so an
  // edited skin does not show when it is chosen again in the same run.
  WriteTestFile("cached/One.qss", "QWidget { color: #0f0f0f; }");
  EXPECT_FALSE(LoadSkin("One.qss", folder));
  EXPECT_EQ(ActiveSkinName(), "One.qss");
  EXPECT_TRUE(qApp->styleSheet().contains("#010101"));
}

// The selector takes the program's language when a translator exists.
TEST_F(SkinsTest, SelectorIsTranslatedWhenATranslatorExists) {
  WriteTestFile("Lang/Deutsch.ini", "[frmSkinDisk]\r\nfrmSkinDisk.Caption=Skin-Auswahl\r\n");
  {
    TfrmSkinDisk untranslated(nullptr, ShippedSkins().string());
    EXPECT_EQ(untranslated.windowTitle(), "Skin selector");
  }
  // The selector looks at this global while it is built, so it must be set before the window is
  // created. It is reset at the end so that later tests get untranslated windows.
  Translator = std::make_unique<TTranslator>();
  Translator->Folder = (TestHome() / "Lang").string();
  Translator->CurrentLanguage = "Deutsch.ini";
  {
    TfrmSkinDisk selector(nullptr, ShippedSkins().string());
    EXPECT_EQ(selector.windowTitle(), "Skin-Auswahl");
  }
  Translator.reset();
}

} // namespace
} // namespace dnawelto
