// The program itself on a virtual display with a window manager, driven with xdotool as a user
// would drive it. Skips when no X server can start.
#include "apps/tallyon/TallyonSettings.h"
#include "platform/IniFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::string IniValue(const std::string& file, const char* section, const char* key) {
  platform::IniFile ini(file);
  return ini.ReadString(section, key, "(missing)");
}

// Tallyon started on the session's display; ended if the test leaves early.
struct TTallyonProcess {
  explicit TTallyonProcess(const testing_support::XSession& x) {
    process.setProcessEnvironment(x.Environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QUARN_BIN_DIR "/Tallyon", {});
  }
  ~TTallyonProcess() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(3000);
  }
  std::string Log() { return process.readAll().toStdString(); }
  QProcess process;
};

bool OverlayShown(const testing_support::XSession& x) {
  QString found;
  return x.XDoTool({"search", "--onlyvisible", "--name", "desktop grid"}, &found) &&
         !found.isEmpty();
}

} // namespace

TEST(TallyonProgram, FirstStartAgreeingPaintingAndClosingEndsTheProgramAndWritesItsIni) {
  testing_support::XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  TTallyonProcess program(x);
  ASSERT_TRUE(program.process.waitForStarted(10000));

  const QString window = x.WaitForWindow("^Grid Tallyon$");
  ASSERT_FALSE(window.isEmpty()) << program.Log();
  // The first start shows the license; "I agree" has the focus.
  ASSERT_TRUE(x.Keys(window, "Return"));
  // Ctrl+P lays the grid over the screen, Ctrl+R takes it away.
  ASSERT_TRUE(x.Keys(window, "ctrl+p"));
  bool shown = false;
  for (int i = 0; i < 50 && !shown; ++i, QThread::msleep(100))
    shown = OverlayShown(x);
  EXPECT_TRUE(shown) << "no grid on the desktop";
  ASSERT_TRUE(x.Keys(window, "ctrl+r"));
  for (int i = 0; i < 50 && shown; ++i, QThread::msleep(100))
    shown = OverlayShown(x);
  EXPECT_FALSE(shown) << "the desktop grid is still shown";

  // Closing the main window (Alt+F4 through the window manager) ends the program.
  ASSERT_TRUE(x.CloseAndWaitForEnd(window, program.process)) << program.Log();
  EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process.exitCode(), 0) << program.Log();

  const std::string ini = tallyon::TallyonIniFileName();
  ASSERT_TRUE(std::filesystem::exists(ini));
  EXPECT_EQ(IniValue(ini, "WindowState", "Last_used_tab"), "0"); // the grid, after agreeing
  EXPECT_EQ(IniValue(ini, "WindowState", "Maximized"), "0");
  EXPECT_EQ(IniValue(ini, "WindowState", "Width"), "610");
  EXPECT_EQ(IniValue(ini, "Settings", "spnDistX"), "90");
  EXPECT_EQ(IniValue(ini, "Settings", "spnOpacity"), "245");
}
