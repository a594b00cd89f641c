// Screenshots of DnaWelto's main window: with the task chooser as a later start shows it
// (dnawelto_main_window.png) and with an assembly window open on a real forward/reverse pair
// (dnawelto_main_window_assembly.png).
#include "apps/dnawelto/ui/FormWelto.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/WeltoMain.h"

#include "ScreenJobs.h"

#include "assembly/AsmJobEx.h"
#include "foundation/ccAppData.h"
#include "foundation/clRamLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

using dnawelto_screens::SetDefaultColours;
using testing_support::SaveScreen;
using testing_support::TestDataDir;
using testing_support::TestHome;

// The program as a user meets it on a later start: the INI file exists.
std::unique_ptr<foundation::TAppData> LaterStart() {
  // Building a TAppData leaves a mark that this hook clears, so it is called before each of the
  // two constructions here.
  foundation::testing_hooks::ForgetAppDataConstructed();
  {
    // The probe only supplies the INI path; the braces end it before the real object is built, so
    // the two never coexist.
    foundation::TAppData probe(kWeltoAppName, kWeltoWindowClass);
    std::filesystem::create_directories(std::filesystem::path(probe.IniFile()).parent_path());
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // next TAppData is built. Older content is replaced by the bare section header.
    std::ofstream(probe.IniFile()) << "[frmTasks]\n";
  }
  foundation::testing_hooks::ForgetAppDataConstructed();
  return std::make_unique<foundation::TAppData>(kWeltoAppName, kWeltoWindowClass);
}

TEST(FormWeltoScreens, MainWindowWithTheTaskChooser) {
  platform::ScopedRecordingUI ui;
  // Declared before the window, so the program object is destroyed after it.
  auto app = LaterStart();
  TFrmWelto main;
  main.resize(1100, 760);
  main.showNormal();
  main.LateInitialize();
  main.resize(1100, 760);
  main.ProjMan()->showMinimized();
  ShowTasksWindow();
  QApplication::processEvents();
  EXPECT_FALSE(SaveScreen(main, QStringLiteral("dnawelto_main_window"), 1100, 760).isEmpty());
}

TEST(FormWeltoScreens, MainWindowWithAnAssemblyWindow) {
  platform::ScopedRecordingUI ui;
  auto app = LaterStart();

  foundation::TRamLog log;
  assembly::TAsmJob job(&log);
  SetDefaultColours(job);
  std::vector<std::string> files = {
      (TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_1_F.ab1").string(),
      (TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_2_R.ab1").string()};
  // The job gets a pointer to the local vector, which must stay alive through StartAssembly.
  job.InputSamples = &files;
  job.ProjName = (TestHome() / "Dmel_BBDCN941-10.WeltoProj").string();
  ASSERT_TRUE(job.StartAssembly(false));
  // The window below opens the project by file name, so the job has to be on disk by then.
  ASSERT_TRUE(job.SaveToFile(job.ProjName));

  TFrmWelto main;
  main.resize(1100, 760);
  main.LateInitialize();
  main.showNormal();
  main.resize(1100, 760);
  main.Tasks()->CloseTasks_Click();
  main.ProjMan()->showMinimized();
  main.OpenFileInViewerMode(job.ProjName);
  QWidget* grid = main.FindChildWindowByClass("TFrmGrid");
  ASSERT_NE(grid, nullptr);
  // The frame around the grid is placed, not the grid itself: it ends at 30 + 900 = 930 across and
  // 20 + 560 = 580 down, inside the 1100 by 760 window.
  grid->parentWidget()->setGeometry(30, 20, 900, 560);
  main.stsBar->showMessage(QString::fromStdString(job.ProjName));
  QApplication::processEvents();
  EXPECT_FALSE(
      SaveScreen(main, QStringLiteral("dnawelto_main_window_assembly"), 1100, 760).isEmpty());
}

} // namespace
} // namespace dnawelto
