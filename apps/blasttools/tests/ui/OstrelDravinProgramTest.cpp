// Ostrel and Dravin themselves on a virtual display with a window manager, started from a fresh
// home, closed as a user closes them. Skip when no X server can start.
#include "foundation-legacy/FileRoutines.h"
#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/testing/XSession.h"

#include <QProcess>

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// Starts Program, waits for its main window, closes it and expects a clean end.
void StartAndClose(const char* Program, const QString& Title) {
  testing_support::XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  testing_support::TProgramOnDisplay program(x, QString(QUARN_BIN_DIR "/") + Program);
  QProcess& process = program.Process();
  ASSERT_TRUE(process.waitForStarted(10000));
  const QString window = x.WaitForWindow(Title);
  ASSERT_FALSE(window.isEmpty()) << program.Log();
  // On a loaded machine the first Alt+F4 can reach the window before the window manager takes it
  // (the program then never sees a close): press it again while the program runs.
  ASSERT_TRUE(x.Keys(window, "alt+F4"));
  bool finished = process.waitForFinished(5000);
  // A window already gone takes no more keys: the program is on its way out.
  for (int press = 1; press < 3 && !finished && x.Keys(window, "alt+F4"); ++press)
    finished = process.waitForFinished(5000);
  ASSERT_TRUE(finished || process.waitForFinished(10000)) << program.Log();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << program.Log();
}

} // namespace

TEST(OstrelProgram, EndsWhenItsWindowClosesAndWritesItsIni) {
  StartAndClose("Ostrel", "^Ostrel$");
  if (HasFatalFailure() || IsSkipped()) return;
  platform::IniFile ini(platform::ConfigHomeFolder() / "Ostrel/Ostrel.ini");
  EXPECT_TRUE(ini.ValueExists("frmMain", "Top"));
  EXPECT_EQ(ini.ReadString("frmMain", "edtNcbiFtp", ""), "ftp://ftp.ncbi.nlm.nih.gov");
}

TEST(DravinProgram, EndsWhenItsWindowClosesAndWritesItsIni) {
  StartAndClose("Dravin", "^Database builder$");
  if (HasFatalFailure() || IsSkipped()) return;
  platform::IniFile ini(platform::ConfigHomeFolder() / "Database builder/Database builder.ini");
  EXPECT_TRUE(ini.ValueExists("frmMain", "Top"));
  // The first start showed the About page.
  EXPECT_EQ(ini.ReadInteger("Config", "ActivePageIndex", -1), 3);
  EXPECT_EQ(ini.ReadInteger("Output", "spnMaxSize", 0), 1024);
}
