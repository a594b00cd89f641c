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
  ASSERT_TRUE(x.CloseAndWaitForEnd(window, process)) << program.Log();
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
