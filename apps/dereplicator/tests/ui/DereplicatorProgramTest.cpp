// Dereplicator itself on a virtual display with a window manager, started from a fresh home and
// closed as a user closes it. Skips when no X server can start.
#include "apps/dereplicator/DereplicatorSettings.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/testing/XSession.h"

#include <QProcess>

#include <gtest/gtest.h>

TEST(DereplicatorProgram, EndsWhenItsMainWindowClosesAndWritesItsIni) {
  testing_support::XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  // A file name on the command line (as Quillon passes one) is not opened.
  testing_support::TProgramOnDisplay program(x, QUARN_BIN_DIR "/Dereplicator",
                                             {"/nonexistent/reads.fa"});
  QProcess& process = program.Process();
  ASSERT_TRUE(process.waitForStarted(10000));
  const QString window = x.WaitForWindow("^Murrel Sequence Dereplicator v");
  ASSERT_FALSE(window.isEmpty()) << program.Log();
  // The viewer is open too: the main window's close still ends the program. On a loaded
  // machine a key can reach the window before the window manager hands it over: press again.
  QString viewer;
  for (int attempt = 0; attempt < 3 && viewer.isEmpty(); ++attempt) {
    ASSERT_TRUE(x.Keys(window, "alt+l"));
    ASSERT_TRUE(x.Keys(window, "alt+v"));
    viewer = x.WaitForWindow("^Cluster viewer$", 5000);
  }
  ASSERT_FALSE(viewer.isEmpty()) << program.Log();
  ASSERT_TRUE(x.CloseAndWaitForEnd(window, process)) << program.Log();
  EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(process.exitCode(), 0) << program.Log();

  platform::IniFile ini(platform::ConfigHomeFolder() / dereplicator::kAppName /
                        (std::string(dereplicator::kAppName) + ".ini"));
  EXPECT_TRUE(ini.ValueExists("Form", "Top"));
  EXPECT_EQ(ini.ReadInteger("Dereplicate", "spnC", 0), 90);
  EXPECT_EQ(ini.ReadString("Input", "edtClusterInp", ""), "Input.fasta");
  EXPECT_TRUE(ini.ValueExists("frmViewer", "Top"));
}
