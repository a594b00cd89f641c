// The first start, the settings file and the start-at-login entry.
#include "MainWindowFixture.h"

#include "foundation/ccAppData.h"

#include <QCheckBox>
#include <QSpinBox>

namespace fs = std::filesystem;
using namespace pipeline_test;

namespace {

class StartUp : public MainWindowFixture {};

TEST_F(StartUp, FirstRunShowsTheIntroductionAndWritesTheDefaults) {
  OpenWindow();
  // An ASSERT, because the next lines index the first box and must not run on an empty list.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_TRUE(ui.Boxes()[0].text.starts_with("About Torvane Visual Flowrigline\r\n\r\nTorvane "
                                             "Visual Flowrigline is a versatile data mining tool"));
  EXPECT_TRUE(ui.Boxes()[0].text.ends_with("Many other tasks will be available soon also."));
  EXPECT_EQ(form->snpTaskDelay->value(), 300);
  EXPECT_TRUE(fs::is_directory(testing_support::TestHome() / "Documents" /
                               "Torvane Visual Flowrigline" / "My Project") ||
              fs::is_directory(fs::path(pipeline::TfrmMain::GetDefaultProjectPath())));
  // The settings checked below are read from the file, so the window has to close and write them
  // first.
  CloseWindow();

  // The INI lives in the XDG configuration folder, named after the program title.
  const fs::path ini = IniPath();
  EXPECT_EQ(ini.parent_path().filename(), "Torvane Visual Flowrigline");
  ASSERT_TRUE(fs::exists(ini));
  EXPECT_TRUE(ini.string().starts_with((testing_support::TestHome() / ".config").string()));
  platform::IniFile file(ini);
  // The fallback 0 differs from the expected 300, so a missing key fails here instead of passing
  // by accident.
  EXPECT_EQ(file.ReadInteger("NCBI", "snpTaskDelay", 0), 300);
  EXPECT_EQ(file.ReadString("NCBI", "edtToolName", ""), "Quenby");
  EXPECT_EQ(file.ReadString("MainForm", "Left", ""), "60");
  EXPECT_EQ(file.ReadString("MainForm", "Top", ""), "230");
  EXPECT_EQ(file.ReadString("MainForm", "Width", ""), "1200");
  EXPECT_EQ(file.ReadString("MainForm", "Height", ""), "560");
  const std::pair<const char*, const char*> boxes[] = {
      {"Log", "chkAutoSwitch"},   {"Project", "chkSaveEndTsk"}, {"Project", "chkAutoSave"},
      {"Project", "chkDelEmpty"}, {"System", "chkRunWithWin"},  {"System", "chkBipLongOp"},
      {"System", "chkTrayMinim"}};
  // Runs parallel to boxes by index: entry 3, "1", belongs to chkDelEmpty. A new pair needs its
  // value at the same place. The "?" fallback below exposes a key that was not written.
  const char* expected[] = {"1", "0", "0", "1", "0", "1", "1"};
  for (size_t i = 0; i < std::size(boxes); ++i)
    EXPECT_EQ(file.ReadString(boxes[i].first, boxes[i].second, "?"), expected[i])
        << boxes[i].second;
  // Never saved: no last project.
  EXPECT_EQ(file.ReadString("Project", "LastProject", "?"), "");
  // Start at login stays off and nothing was entered for it.
  EXPECT_FALSE(fs::exists(foundation::TAppData::AutostartFile("TorvaneFlowrigline")));

  // The second start shows no introduction.
  ui.Clear();
  OpenWindow();
  EXPECT_TRUE(ui.Boxes().empty());
}

TEST_F(StartUp, StartAtLoginChangesOnlyOnTheUsersClick) {
  // The entry's path is derived from the running program's own path, here the test binary.
  const std::string entry = foundation::TAppData::AutostartFile(foundation::TAppData::ExePath());
  {
    // The inner block ends the INI object before the window reads its settings. The first-run test
    // shows this box is off by default, so finding it checked proves the value was loaded.
    platform::IniFile ini(legacy::GetAppIniFileName(true));
    ini.WriteBool("System", "chkRunWithWin", true);
  }
  OpenWindow();
  EXPECT_TRUE(form->chkRunWithWin->isChecked());
  // Filling the check box from the settings must not act like a click: the box is on, yet no entry
  // appears.
  EXPECT_FALSE(fs::exists(entry));
  // The box starts checked, so this click switches it off while there is no entry to remove, which
  // has to pass quietly.
  form->chkRunWithWin->click(); // off
  EXPECT_FALSE(fs::exists(entry));
  form->chkRunWithWin->click(); // on
  EXPECT_TRUE(fs::exists(entry));
  form->chkRunWithWin->click();
  EXPECT_FALSE(fs::exists(entry));
}

TEST_F(StartUp, CleanupSavesOnceAndTheLastProjectReopens) {
  OpenWindow();
  // Queued before the call, because ProjSaveAs asks for the file name while it runs.
  answers.push_back(Project());
  ASSERT_TRUE(form->ProjSaveAs());
  form->Cleanup();
  // Deleting the INI makes a second write visible: if the next Cleanup saved again, the file would
  // be back.
  fs::remove(IniPath());
  form->Cleanup(); // a second clean-up writes nothing
  EXPECT_FALSE(fs::exists(IniPath()));
  form.reset();

  {
    platform::IniFile ini(legacy::GetAppIniFileName(true));
    // The INI was deleted above, so the last project is entered by hand for the next start to
    // find.
    ini.WriteString("Project", "LastProject", Project());
  }
  OpenWindow();
  EXPECT_EQ(form->Tasks().FileName, Project());
}

} // namespace

namespace {

TEST_F(StartUp, AMissingCommandLineFileFallsBackToTheLastProject) {
  OpenWindow();
  answers.push_back(Project());
  ASSERT_TRUE(form->ProjSaveAs());
  CloseWindow();

  // Built by hand because CommandLineFile must be set after construction and before InitializeApp,
  // which decides what to open.
  form = std::make_unique<pipeline::TfrmMain>();
  form->CommandLineFile = (testing_support::TestHome() / "missing.tsk").string();
  form->InitializeApp();
  EXPECT_EQ(form->Tasks().FileName, Project());
}

TEST_F(StartUp, SavingAtShutDownNeedsTasks) {
  OpenWindow();
  answers.push_back(Project());
  ASSERT_TRUE(form->ProjSaveAs());
  form->chkAutoSave->setChecked(true);
  // With the file gone, its presence after closing can only come from a save at shut-down.
  std::filesystem::remove(Project());
  CloseWindow(); // no tasks: nothing saved
  EXPECT_FALSE(std::filesystem::exists(Project()));

  OpenWindow();
  // Set again so that this half does not depend on the choice being carried over from the first
  // window.
  form->chkAutoSave->setChecked(true);
  AddFilter().ColInput = "A";
  // The queue is filled before closing, since the question comes up inside CloseWindow.
  answers.push_back(Project()); // the project file is gone: its name is asked again
  CloseWindow();
  EXPECT_TRUE(std::filesystem::exists(Project()));
}

} // namespace
