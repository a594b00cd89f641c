/*
 * Tests the one shared log window and the free routines that write to it. The window has to be
 * created before any routine is used, and the routines raise an assertion otherwise. Errors can
 * bring the window up, while the verbosity decides which messages get a line.
 */
#include "foundation/ui/FormLog.h"

#include "foundation/ccAppData.h"

#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "platform/Assert.h"
#include "platform/RtfReader.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

namespace foundation {
namespace {

// Each test gets a fresh window, since the window is global and lines or settings would otherwise
// carry over. window() dereferences the pointer, so call it only between creation and release.
class LogWindowTest : public ::testing::Test {
protected:
  void SetUp() override { CreateLogWindow(); }
  void TearDown() override { FreeLogWindow(); }
  TfrmLog& window() { return *LogWindow(); }
};

TEST_F(LogWindowTest, HasItsControls) {
  EXPECT_EQ(window().windowTitle(), "Log");
  EXPECT_EQ(window().size(), QSize(722, 515));
  EXPECT_EQ(window().Log->Lines(), std::vector<std::string>{"Log"});
  EXPECT_TRUE(window().chkAutoOpen->isChecked());
  EXPECT_EQ(window().chkAutoOpen->text(), "Show the log on error");
  EXPECT_EQ(window().btnClear->text(), "Clear");
  EXPECT_EQ(window().trkLogVerb->Log(), window().Log);
  EXPECT_EQ(window().Log->Verbosity(), lvInfos);
  EXPECT_EQ(window().findChild<QCheckBox*>("chkAutoOpen"), window().chkAutoOpen);
}

TEST_F(LogWindowTest, AnEmptyErrorOpensTheWindowAWarningDoesNot) {
  LogWarn("careful");
  EXPECT_FALSE(window().isVisible());
  // The empty text opens the window but leaves no line, as the final list shows.
  LogError("");
  EXPECT_TRUE(window().isVisible());
  window().hide();
  window().Log->AddError("direct");
  EXPECT_TRUE(window().isVisible()); // through the control's error event
  window().hide();
  window().chkAutoOpen->setChecked(false);
  LogError("quiet");
  EXPECT_FALSE(window().isVisible());
  EXPECT_EQ(window().Log->Lines(), (std::vector<std::string>{"Log", "careful", "direct", "quiet"}));
}

TEST_F(LogWindowTest, RoutinesWriteToTheWindowsLog) {
  window().btnClear->click();
  EXPECT_EQ(window().Log->LineCount(), 0);
  // The starting verbosity is lvInfos, so the two lower levels add nothing.
  LogVerb("hidden");
  LogHint("hidden");
  LogInfo("info");
  LogImpo("important");
  LogMsg("plain");
  LogBold("bold");
  LogEmptyRow();
  // Both blank-line routines add a line holding one space, which makes six lines in total.
  LogBlankLine();
  EXPECT_EQ(window().Log->Lines(),
            (std::vector<std::string>{"info", "important", "plain", "bold", " ", " "}));
  const auto path = testing_support::TestHome() / "log.rtf";
  LogSaveAsRtf(path);
  std::vector<platform::RtfLine> lines;
  ASSERT_TRUE(platform::ReadRtf(testing_support::ReadFileBytes(path), lines));
  EXPECT_EQ(lines.size(), 6u);
  EXPECT_TRUE(lines[3][0].bold);
  ShowLogWindow(true);
  EXPECT_TRUE(window().isVisible());
}

TEST_F(LogWindowTest, SavesItsPositionWhenItGoesAway) {
  int saves = 0;
  window().OnSavePosition = [&](TfrmLog&) { ++saves; };
  // While this flag is set the position is not saved. It is global, so it has to be cleared again
  // for later tests.
  AppInitializing = true;
  FreeLogWindow();
  EXPECT_EQ(saves, 0);
  AppInitializing = false;
  CreateLogWindow();
  // The handler went away with the first window, so the new one needs its own.
  window().OnSavePosition = [&](TfrmLog&) { ++saves; };
  FreeLogWindow();
  EXPECT_EQ(saves, 1);
  EXPECT_EQ(LogWindow(), nullptr);
}

TEST(LogWindowMissing, RoutinesRefuseBeforeTheWindowExists) {
  // Removes a window if there is one; calling it with none is allowed.
  FreeLogWindow();
  // Catches by hand because the message text is checked too, which EXPECT_THROW cannot do.
  try {
    LogInfo("x");
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "The log window is not ready yet!");
  }
  EXPECT_THROW(ShowLogWindow(false), platform::EAssertionFailed);
  EXPECT_THROW(LogSaveAsRtf("x.rtf"), platform::EAssertionFailed);
}

} // namespace
} // namespace foundation
