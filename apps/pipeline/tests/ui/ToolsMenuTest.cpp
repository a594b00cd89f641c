// The Tools menu: merge windows and the suite's other programs.
#include "MainWindowFixture.h"

#include "apps/pipeline/ui/FormMerge.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation/csShell.h"
#include "platform/qt/SignalColour.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <string>

using namespace pipeline_test;

namespace {

class ToolsMenu : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    // Drops messages recorded while the window opened, such as the first-run introduction, so that
    // tests can count boxes from zero.
    ui.Clear();
  }
  // Looks up by object name and returns null for an unknown one, so a renamed action shows up as a
  // null pointer.
  QAction* Action(const char* name) const { return form->findChild<QAction*>(name); }
};

TEST_F(ToolsMenu, EveryClickOpensItsOwnMergeWindow) {
  ASSERT_NE(Action("mnuMergefiles"), nullptr);
  Action("mnuMergefiles")->trigger();
  Action("mnuMergefiles")->trigger();
  // The merge windows are children of the form, which is how they are counted; reusing one window
  // would give 1.
  EXPECT_EQ(form->findChildren<pipeline::TfrmMerge*>().size(), 2);
}

TEST_F(ToolsMenu, AMissingSiblingProgramIsNamedAndNothingStarts) {
  // The test binary's folder holds no "Kelvane".
  Action("mnuKelvane")->trigger();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("Kelvane"), std::string::npos);
  // These are only checked for existence and not triggered.
  for (const char* name : {"actQuillon", "mnuDereplicator", "mnuInstallBlast1", "mnuInstallBlast2"})
    EXPECT_NE(Action(name), nullptr) << name;
}

} // namespace

namespace {

TEST_F(ToolsMenu, MinimisingWithoutTrayChoiceKeepsTheWindowOnTheTaskBar) {
  form->show();
  form->chkTrayMinim->setChecked(false);
  form->setWindowState(Qt::WindowMinimized);
  // Lets Qt deliver pending events, including a window state change, before the result is
  // examined.
  QCoreApplication::processEvents();
  // Qt counts a minimised window as visible; isVisible would be false only if the form had been
  // hidden, as for a move to the tray.
  EXPECT_TRUE(form->isVisible());
  EXPECT_FALSE(form->TrayIcon->isVisible());
}

} // namespace

namespace {

TEST_F(ToolsMenu, BlastFolderIsEditedAndMarkedWhileItNamesNoFolder) {
  QLineEdit* edit = form->edtBlastPath;
  EXPECT_FALSE(edit->isReadOnly());
  EXPECT_NE(form->findChild<QPushButton*>("btnBlastBin"), nullptr);
  edit->setText(QString::fromStdString((testing_support::TestHome() / "no-such").string()));
  // The mark follows the text at once; no button or focus change is needed.
  EXPECT_TRUE(platform::HasSignalColour(edit));
  // The trailing slash is deliberate: a folder written that way still counts as existing.
  edit->setText(QString::fromStdString(testing_support::TestHome().string() + "/"));
  EXPECT_FALSE(platform::HasSignalColour(edit));
  EXPECT_NE(Action("actQuillon")->toolTip().indexOf("Quillon"), -1);
}

std::string ReadText(const std::filesystem::path& path) {
  return testing_support::ReadFileBytes(path);
}

TEST_F(ToolsMenu, DesktopShortcutIsWrittenForTheUserOnlyOnClick) {
  const auto entry = testing_support::TestHome() / "Desktop/Torvane Visual Flowrigline.desktop";
  EXPECT_FALSE(std::filesystem::exists(entry)); // opening the window writes nothing
  auto* button = form->findChild<QPushButton*>("btnDeskSh");
  // Stops the test here when the button is missing, before it is dereferenced.
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Create desktop shortcut");
  button->click();
  const std::string text = ReadText(entry);
  EXPECT_NE(text.find("Name=Torvane Visual Flowrigline"), std::string::npos) << text;
  EXPECT_NE(text.find("Exec="), std::string::npos) << text;
}

TEST_F(ToolsMenu, AssociatingTskFilesWritesThePerUserMimePackageAndEntry) {
  const auto mime = foundation::AssociationMimeFile(".tsk");
  const auto desktop = foundation::AssociationDesktopFile(".tsk");
  // Checked before the click, so the file read later must come from the button.
  EXPECT_FALSE(std::filesystem::exists(mime));
  auto* button = form->findChild<QPushButton*>("Button1");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->text(), "Associate with TSK files");
  button->click();
  // Under the user's data folder, never system-wide.
  const auto home = foundation::DataHomeFolder().string();
  // Searching backwards from position 0 can match only at the very start, so a result of 0 means
  // the path begins with the data folder.
  EXPECT_EQ(mime.string().rfind(home, 0), 0u) << mime;
  EXPECT_EQ(desktop.string().rfind(home, 0), 0u) << desktop;
  const std::string xml = ReadText(mime);
  EXPECT_NE(xml.find("*.tsk"), std::string::npos) << xml;
  EXPECT_NE(xml.find("Torvane Visual Flowrigline project"), std::string::npos) << xml;
  const std::string entry = ReadText(desktop);
  EXPECT_NE(entry.find("MimeType=application/x-tsk_file;"), std::string::npos) << entry;
  // In a desktop entry %f stands for the file being opened; without it the program would start
  // with no project path.
  EXPECT_NE(entry.find("%f"), std::string::npos) << entry;
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("TSK files"), std::string::npos);
}

} // namespace
