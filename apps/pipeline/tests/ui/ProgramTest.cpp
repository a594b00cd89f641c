// The program itself on a virtual display with a window manager, driven with xdotool as a user
// would drive it. Skips when no X server can start.
#include "MainWindowFixture.h"

#include "platform/testing/XSession.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// The program started on the session's display; ended if the test leaves early.
struct TTorvaneProcess {
  explicit TTorvaneProcess(const testing_support::XSession& x) {
    process.setProcessEnvironment(x.Environment());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QUARN_BIN_DIR "/TorvaneFlowrigline", {});
  }
  ~TTorvaneProcess() {
    if (process.state() == QProcess::NotRunning) return;
    process.kill();
    process.waitForFinished(3000);
  }
  std::string Log() { return process.readAll().toStdString(); }
  QProcess process;
};

} // namespace

TEST(TorvaneProgram, FirstStartARunWithoutAProjectNameAndClosingEndsTheProgramAndWritesItsIni) {
  testing_support::XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  legacy::AppName = pipeline::kProgramTitle;
  const fs::path ini = legacy::GetAppIniFileName(false);
  ASSERT_FALSE(fs::exists(ini));
  TTorvaneProcess program(x);
  ASSERT_TRUE(program.process.waitForStarted(10000));

  // The introduction of the first start comes over the main window.
  const QString box = x.WaitForWindow("^TorvaneFlowrigline$");
  ASSERT_FALSE(box.isEmpty()) << program.Log();
  ASSERT_TRUE(x.Keys(box, "Return"));
  const QString window = x.WaitForWindow("^Torvane Visual Flowrigline v");
  ASSERT_FALSE(window.isEmpty()) << program.Log();
  // F9 runs: a project without a name asks for one first; cancelling it ends the run.
  ASSERT_TRUE(x.Keys(window, "F9"));
  const QString saveAs = x.WaitForWindow("^Save project as\\.\\.\\.$");
  ASSERT_FALSE(saveAs.isEmpty()) << program.Log();
  ASSERT_TRUE(x.Keys(saveAs, "Escape"));
  ASSERT_FALSE(x.WaitForWindow("^Torvane Visual Flowrigline v[0-9.]+$").isEmpty()) << program.Log();

  // Closing the main window (Alt+F4 through the window manager) ends the program.
  ASSERT_TRUE(x.CloseAndWaitForEnd(window, program.process)) << program.Log();
  EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(program.process.exitCode(), 0) << program.Log();

  ASSERT_TRUE(fs::exists(ini));
  platform::IniFile file(ini);
  EXPECT_EQ(file.ReadString("NCBI", "snpTaskDelay", ""), "300");
  EXPECT_EQ(file.ReadString("System", "chkRunWithWin", ""), "0");
  EXPECT_EQ(file.ReadString("Log", "pnlLog", ""), "300");
  EXPECT_EQ(file.ReadString("Project", "LastProject", "?"), "");
}
