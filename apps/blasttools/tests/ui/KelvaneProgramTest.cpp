// The program itself on a virtual display with a window manager, driven with xdotool as a user
// would drive it. Skips when no X server can start.
#include "KelvaneWindowFixture.h"

#include "apps/blasttools/uBlastKelvane.h"
#include "platform/testing/XSession.h"

#include <QProcess>
#include <QThread>

using namespace kelvane_test;

namespace {

// Kelvane started on the session's display.
struct TKelvaneProcess : testing_support::TProgramOnDisplay {
  explicit TKelvaneProcess(const testing_support::XSession& x)
      : TProgramOnDisplay(x, QUARN_BIN_DIR "/Kelvane") {}
  QProcess& process = Process();
};

} // namespace

TEST_F(KelvaneWindowFixture, ProgramStartsListsAndEndsWhenItsWindowCloses) {
  testing_support::XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  WriteFile(server.Root() / "blast/db/nt.00.tar.gz", "abc");
  {
    // The first start: the warning box, then closing the window ends the program.
    TKelvaneProcess program(x);
    ASSERT_TRUE(program.process.waitForStarted(10000));
    const QString box = x.WaitForWindow("^Kelvane$");
    ASSERT_FALSE(box.isEmpty()) << program.Log();
    ASSERT_TRUE(x.Keys(box, "Return"));
    const QString window = x.WaitForWindow("^Kelvane [0-9]");
    ASSERT_FALSE(window.isEmpty()) << program.Log();
    ASSERT_TRUE(x.CloseAndWaitForEnd(window, program.process)) << program.Log();
    EXPECT_EQ(program.process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.process.exitCode(), 0) << program.Log();
  }
  ASSERT_TRUE(fs::exists(IniFile()));
  {
    platform::IniFile ini(IniFile());
    EXPECT_TRUE(ini.ValueExists(blasttools::kIniSection, "frmDownloader-ClWidth"));
    EXPECT_EQ(ini.ReadString(blasttools::kIniSection, "edtNcbiFtp", ""),
              blasttools::kDefaultNcbiFtpAddress);
    // The first start left the About page open; the user turns to the main page.
    EXPECT_EQ(ini.ReadInteger(blasttools::kIniSection, "pgCrtl", -1), 2);
    ini.WriteInteger(blasttools::kIniSection, "pgCrtl", 0);
    ini.WriteString(blasttools::kIniSection, "edtNcbiFtp", server.Address());
    ini.Save();
  }
  {
    // The second start: "Show databases" has the focus; the list comes from the server.
    TKelvaneProcess program(x);
    ASSERT_TRUE(program.process.waitForStarted(10000));
    const QString window = x.WaitForWindow("^Kelvane [0-9]");
    ASSERT_FALSE(window.isEmpty()) << program.Log();
    ASSERT_TRUE(x.Keys(window, "space"));
    // The listing is done once the program has said goodbye to the server.
    const auto quit = [&] {
      for (const std::string& line : server.Commands())
        if (line == "QUIT") return true;
      return false;
    };
    for (int i = 0; i < 200 && !quit(); ++i)
      QThread::msleep(50);
    ASSERT_TRUE(quit()) << program.Log();
    QThread::msleep(300);
    ASSERT_TRUE(x.CloseAndWaitForEnd(window, program.process)) << program.Log();
    EXPECT_EQ(program.process.exitCode(), 0) << program.Log();
  }
  blasttools::TBlastKelvane catalogue;
  catalogue.LoadFromFile(blasttools::TfrmDownloader::GetResumeFileName());
  ASSERT_EQ(catalogue.Count(), blasttools::kDatabaseCount);
  ASSERT_NE(catalogue.Find("nt"), nullptr);
  EXPECT_EQ(catalogue.Find("nt")->Count(), 1);
}
