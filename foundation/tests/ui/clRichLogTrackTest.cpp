/*
 * Checks the slider that sets a log's verbosity. Moving it, by code or through the inner Qt
 * slider, updates the label, passes the level to the assigned log and fires the change event. The
 * log is optional: without one the user gets a message, and the rest still happens.
 */
#include "foundation/ui/clRichLogTrack.h"

#include "foundation/ui/clRichLog.h"
#include "platform/RecordingUserInteraction.h"

#include <QLabel>
#include <QSlider>
#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(RichLogTrackBar, StartsAtInfoWithItsTextsAndRange) {
  TRichLogTrckbr bar;
  EXPECT_EQ(bar.Verbosity(), lvInfos);
  EXPECT_EQ(bar.TrackBar()->minimum(), 0);
  EXPECT_EQ(bar.TrackBar()->maximum(), 5);
  EXPECT_EQ(bar.TrackBar()->objectName(), "VerbosityTrackbar");
  EXPECT_EQ(bar.TrackBar()->toolTip(), "Hide all messages below this level");
  EXPECT_EQ(bar.Label()->text(), "Log verbosity: Info");
  EXPECT_EQ(bar.Label()->toolTip(), "Log verbosity\r\nHide all messages below this level.");
  EXPECT_EQ(bar.size(), QSize(260, 27));
}

TEST(RichLogTrackBar, MovingTheBarSetsTheLogVerbosity) {
  platform::ScopedRecordingUI ui;
  TRichLog log;
  // Starts the log at a level other than the bar's, so that the check after SetLog shows which
  // side gives way.
  log.SetVerbosity(lvErrors);
  TRichLogTrckbr bar;
  int changes = 0;
  bar.OnVerbChanged = [&](QObject* sender) {
    EXPECT_EQ(sender, &bar);
    ++changes;
  };
  bar.SetLog(&log);
  EXPECT_EQ(log.Verbosity(), lvInfos); // the log takes the bar's position
  bar.SetVerbosity(lvWarnings);
  EXPECT_EQ(log.Verbosity(), lvWarnings);
  EXPECT_EQ(bar.Label()->text(), "Log verbosity: Warnings");
  bar.TrackBar()->setValue(0);
  EXPECT_EQ(log.Verbosity(), lvVerbose);
  // One change came from SetVerbosity and one from the inner slider; assigning the log fired no
  // event.
  EXPECT_EQ(changes, 2);
  EXPECT_TRUE(ui.Boxes().empty());

  // Detaching leaves the log at the level it last received.
  bar.SetLog(nullptr);
  EXPECT_EQ(log.Verbosity(), lvVerbose);
}

TEST(RichLogTrackBar, WithoutALogTellsTheUserAndStillUpdatesTheLabel) {
  platform::ScopedRecordingUI ui;
  TRichLogTrckbr bar;
  int changes = 0;
  bar.OnVerbChanged = [&](QObject*) { ++changes; };
  bar.SetVerbosity(lvErrors);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "No log assigned!");
  EXPECT_EQ(bar.Label()->text(), "Log verbosity: Errors");
  EXPECT_EQ(changes, 1);
}

} // namespace
} // namespace foundation
