// Quillon on a desktop: a virtual X display with a window manager, driven as a user would.
// Skipped, with the reason, where no X server or window manager can start.
#include "apps/quillon/workbench/tests/ui/WorkbenchFixture.h"
#include "platform/testing/XSession.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace quillon {
namespace {

using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::TProgramOnDisplay;
using testing_support::XSession;

// Started with a FASTQ file, the window shows it in its caption; F2 applies the filters again
// (the caption then reads "Done"); closing the main window through the window manager ends the
// program with its settings written, the file remembered.
TEST(QuillonDesktopSession, OpensTheFileAndQuitsWithItsWindow) {
  XSession x;
  if (!x.Available()) GTEST_SKIP() << x.Problem().toStdString();
  const std::string reads = testing::SampleCopy("fastq/longreads_original_sanger.fastq");
  TProgramOnDisplay program(x, QUARN_BIN_DIR "/Quillon", {QString::fromStdString(reads)});
  const QString main = x.WaitForWindow("^Quillon v.* - longreads_original_sanger\\.fastq");
  ASSERT_FALSE(main.isEmpty()) << program.Log();
  ASSERT_TRUE(x.WaitUntilActive(main));
  ASSERT_TRUE(x.Keys(main, "F2"));
  EXPECT_FALSE(x.WaitForWindow("^Quillon v.* - Done", 10000).isEmpty());
  EXPECT_TRUE(std::filesystem::exists(
      TestHome() / ".config/Quillon/Overrep seq-longreads_original_sanger.fastq.txt"));
  ASSERT_TRUE(x.Keys(main, "alt+F4"));
  const bool ended = program.Process().waitForFinished(20000);
  ASSERT_TRUE(ended) << "the program outlived its main window";
  EXPECT_EQ(program.Process().exitCode(), 0) << program.Log();
  const std::string ini = ReadFileBytes(testing::IniFile());
  EXPECT_NE(ini.find("LastFile=" + reads + "\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("[GraphChk]"), std::string::npos);
}

} // namespace
} // namespace quillon
