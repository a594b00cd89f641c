// Mixora on a desktop: a virtual X display with a window manager, driven with keys as a user
// would. Skipped, with the reason, where no X server or window manager can start.
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <QProcess>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::XSession;

// A fresh HOME: the first start asks about the shortcut once the window shows, makes the demo
// project with its five sub-folders, and closing the main window through the window manager
// ends the program with its settings written.
TEST(MixoraDesktopSession, FirstStartAndClosingTheMainWindow) {
  XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  QProcess program;
  program.setProcessEnvironment(x.Environment());
  program.setProcessChannelMode(QProcess::ForwardedChannels);
  program.start(QUARN_BIN_DIR "/Mixora");
  const QString main = x.WaitForWindow("^Mixora - Polynucleotide Probe Design$");
  ASSERT_FALSE(main.isEmpty());
  // The question is captioned with the application title.
  const QString question = x.WaitForWindow("^Polynucleotide Probe Design$");
  ASSERT_FALSE(question.isEmpty());
  ASSERT_TRUE(x.Keys(question, "alt+n"));
  const fs::path data = TestHome() / ".config/Mixora";
  for (const char* sub : {"GBK Samples", "Targets", "Probes", "Taxonomy", "Converted Fasta"})
    EXPECT_TRUE(fs::is_directory(data / "Demo project" / sub)) << sub;
  EXPECT_FALSE(fs::exists(TestHome() / "Desktop/Mixora.desktop"));
  ASSERT_TRUE(x.Keys(main, "alt+F4"));
  const bool ended = program.waitForFinished(20000);
  if (!ended) program.kill();
  ASSERT_TRUE(ended) << "the program outlived its main window";
  EXPECT_EQ(program.exitCode(), 0);
  const std::string ini = ReadFileBytes(data / "Mixora.INI");
  EXPECT_NE(ini.find("[MainForm]"), std::string::npos);
  EXPECT_NE(ini.find("CurrentProject=" + (data / "Demo project/").string()), std::string::npos);
}

} // namespace
