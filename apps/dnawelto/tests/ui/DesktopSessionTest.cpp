// DnaWelto on a desktop: a virtual X display with a window manager, driven with keys and clicks
// as a user would. Skipped, with the reason, where no X server or window manager can start.
#include "apps/dnawelto/ui/FormWelto.h"

#include "AskingUI.h"
#include "EventPump.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/WeltoMain.h"
#include "foundation/ccAppData.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <QApplication>
#include <QMdiSubWindow>
#include <QProcess>
#include <QToolButton>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using dnawelto_testing::PumpUntil;
using testing_support::XSession;

// The program's INI file below the test's HOME (empty when there is none).
std::string IniText() {
  for (const auto& entry : fs::recursive_directory_iterator(testing_support::TestHome()))
    if (entry.path().filename() == "DNA Welto Assembler.ini")
      return testing_support::ReadFileBytes(entry.path());
  return {};
}

// Starts the program on the display and waits for its main window.
QString StartProgram(const XSession& X, QProcess& Program) {
  Program.setProcessEnvironment(X.Environment());
  Program.setProcessChannelMode(QProcess::ForwardedChannels);
  Program.start(QUARN_BIN_DIR "/DnaWelto");
  return X.WaitForWindow("^DNA Welto Assembler v");
}

bool Ends(QProcess& Program) {
  if (Program.waitForFinished(20000)) return true;
  Program.kill();
  Program.waitForFinished(5000);
  return false;
}

// Closing the main window through the window manager ends the program and writes every section
// of its INI file, also after the first run's question and with the settings window opened (and
// closed, which only minimises it).
TEST(DesktopSessionTest, ClosingTheMainWindowEndsTheProgramWithEverySectionSaved) {
  XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  for (bool firstRun : {true, false}) {
    QProcess program;
    const QString main = StartProgram(x, program);
    ASSERT_FALSE(main.isEmpty()) << firstRun;
    if (firstRun) {
      const QString question = x.WaitForWindow("Fully automatic sequence assembler$");
      ASSERT_FALSE(question.isEmpty());
      ASSERT_TRUE(x.Keys(question, "alt+n"));
    }
    ASSERT_TRUE(x.Keys(main, "ctrl+t"));
    const QString settings = x.WaitForWindow("^Settings$");
    ASSERT_FALSE(settings.isEmpty()) << firstRun;
    if (!firstRun) {
      ASSERT_TRUE(x.Keys(settings, "alt+F4"));
    }
    ASSERT_TRUE(x.Keys(main, "alt+F4"));
    ASSERT_TRUE(Ends(program)) << "the program outlived its main window, first run: " << firstRun;
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string ini = IniText();
    for (const char* section :
         {"[FrmWelto]", "[frmTasks]", "[Tasks]", "[FrmManager]", "[FrmSettings]", "[SettingsForm]"})
      EXPECT_NE(ini.find(section), std::string::npos) << section << " first run: " << firstRun;
  }
}

// The windows of the program itself on the desktop: the test below runs in a second copy of
// this binary that puts its widgets on the display.
TEST(DesktopSessionTest, FirstRunPlacementAndRaisingTheProjectManager) {
  XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  QString output;
  EXPECT_EQ(
      x.RunOnDisplay("DesktopSessionTest.DISABLED_OnDisplay_FirstRunAndProjectManager", output), 0)
      << output.toStdString();
}

// First run: the window manager maximises the main window after the start asked for it; the
// chooser and the Project Manager are centred in the maximised window. Then, with an assembly
// window over the Project Manager, F8, F10, F11, F12, View > Project Manager and the tool-bar
// button each bring it to the front as the active window.
TEST(DesktopSessionTest, DISABLED_OnDisplay_FirstRunAndProjectManager) {
  if (!XSession::OnDisplay()) GTEST_SKIP() << "runs on the display of its desktop test";
  XSession x{XSession::Attach{}};
  ASSERT_TRUE(x.Available()) << x.Problem().toStdString();
  dnawelto_testing::TAskingUI ui;
  foundation::testing_hooks::ForgetAppDataConstructed();
  auto app = std::make_unique<foundation::TAppData>(kWeltoAppName, kWeltoWindowClass);
  ASSERT_TRUE(app->RunningFirstTime());
  TFrmSettings settings;
  TFrmWelto main;
  main.Settings = &settings;
  // The maximising arrives while the user reads the first run's question, as it does for people.
  bool maximised = false;
  ui.Question = "Do you want to associate the sequence files";
  ui.WhileAsked = [&] {
    maximised = PumpUntil([&] { return main.MdiArea->viewport()->width() > 1200; }, 30000);
  };
  main.show();
  ASSERT_TRUE(PumpUntil([&] { return main.LateInitialized(); }, 40000));
  ASSERT_TRUE(maximised);
  PumpUntil([] { return false; }, 500); // the window manager's last word

  const QSize area = main.MdiArea->viewport()->size();
  QWidget* chooser = main.Tasks()->Frame();
  EXPECT_NEAR(chooser->x(), (area.width() - chooser->width()) / 2, 1);
  EXPECT_NEAR(chooser->y(), std::min(200, (area.height() - chooser->height()) / 3), 1);
  TFrmManager& manager = *main.ProjMan();
  auto* managerFrame = qobject_cast<QMdiSubWindow*>(manager.parentWidget());
  ASSERT_NE(managerFrame, nullptr);
  EXPECT_TRUE(managerFrame->isMinimized());
  manager.ShowProjManager();
  EXPECT_EQ(managerFrame->pos(), QPoint((area.width() - managerFrame->width()) / 2,
                                        (area.height() - managerFrame->height()) / 2));

  const fs::path read =
      testing_support::TestDataDir() / "sanger-pairs" / "Dmel_BBDCN941-10_1_F.ab1";
  main.OpenFileInViewerMode(read.string());
  auto* grid = qobject_cast<TFrmGrid*>(main.FindChildWindowByClass("TFrmGrid"));
  ASSERT_NE(grid, nullptr);
  auto* gridFrame = qobject_cast<QMdiSubWindow*>(grid->parentWidget());
  ASSERT_TRUE(gridFrame->geometry().intersects(managerFrame->geometry()));

  const QString window = QString::number(main.winId());
  const auto inFront = [&] {
    return main.MdiArea->activeSubWindow() == managerFrame &&
           main.MdiArea->subWindowList(QMdiArea::StackingOrder).last() == managerFrame;
  };
  const QPoint button = main.btnShowProjMan->mapToGlobal(main.btnShowProjMan->rect().center());
  const std::pair<const char*, std::function<bool()>> entries[] = {
      {"F8", [&] { return x.Keys(window, "F8"); }},
      {"F10", [&] { return x.Keys(window, "F10"); }},
      {"F11", [&] { return x.Keys(window, "F11"); }},
      {"F12", [&] { return x.Keys(window, "F12"); }},
      {"View menu",
       [&] {
         if (!x.Keys(window, "alt+v")) return false;
         PumpUntil([] { return false; }, 300);
         return x.Keys(window, "Down Return");
       }},
      {"tool bar", [&] {
         return x.XDoTool({"mousemove", "--sync", QString::number(button.x()),
                           QString::number(button.y()), "click", "1"});
       }}};
  for (const auto& [name, press] : entries) {
    main.MdiArea->setActiveSubWindow(gridFrame);
    ASSERT_TRUE(PumpUntil([&] { return main.MdiArea->activeSubWindow() == gridFrame; })) << name;
    ASSERT_FALSE(inFront()) << name;
    ASSERT_TRUE(press()) << name;
    EXPECT_TRUE(PumpUntil(inFront, 5000)) << name;
  }
}

} // namespace
} // namespace dnawelto
