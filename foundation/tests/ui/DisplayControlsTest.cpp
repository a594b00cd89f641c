// The message strip, the animation, the menu hints and the link label.
#include "foundation/csExecuteShell.h"
#include "foundation/ui/AniImg.h"
#include "foundation/ui/ImageList.h"
#include "foundation/ui/InternetLabel.h"
#include "foundation/ui/MenuPopupHintsUi.h"
#include "foundation/ui/cvMsgDispatcherUi.h"
#include "platform/Clock.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using namespace foundation;
using namespace std::chrono_literals;

namespace {

// The program clock pinned for one test and moved by hand.
class PinnedClock {
public:
  // Starts at a fixed moment, 500000 hours after the clock's epoch, so no result depends on when
  // the test runs.
  PinnedClock() : now_(std::chrono::system_clock::time_point(std::chrono::hours(500000))) {
    platform::PinClock(now_);
  }
  ~PinnedClock() { platform::UnpinClock(); }
  // Moves only the program clock. No widget hears of it, so a control that measures time by this
  // clock still has to be made to look at it, as Pass does with CheckTimer.
  void Advance(std::chrono::milliseconds by) {
    now_ += by;
    platform::PinClock(now_);
  }

private:
  std::chrono::system_clock::time_point now_;
};

// Delivers a left press and release straight to the widget. sendEvent returns after the handlers
// have run, so a test can check the effect on the next line without running the event loop.
void ClickOn(QWidget& widget) {
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget.mapToGlobal(at), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  // The first button is the one that caused the event, the second the set still held down, which
  // is empty once the button is up.
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget.mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &press);
  QCoreApplication::sendEvent(&widget, &release);
}

// The order of the members matters: the clock is pinned and the recording interface in place
// before the strip is built, so the strip's creation row is timed from the pinned moment.
// Destruction runs the other way, and the strip goes first.
class MsgStripTest : public ::testing::Test {
protected:
  MsgStripTest() { strip.show(); }
  // Passes time on the program clock and lets the strip's timer tick.
  void Pass(std::chrono::milliseconds time) {
    // The clock has to move before the check, or the strip would still see the old time and keep
    // its row.
    clock.Advance(time);
    strip.CheckTimer();
  }
  PinnedClock clock;
  platform::ScopedRecordingUI ui;
  TMsgDispatcher strip;
};

// The strip is created with one queued row that lasts 1000 ms: at 999 ms it is still there, and
// one more millisecond removes it and stops the timer. The text stays "Welcome" throughout; what
// the tick changes is the font, from 11 to 8 points.
TEST_F(MsgStripTest, TheFirstRowGoesUnshownAtTheFirstTick) {
  EXPECT_EQ(strip.size(), QSize(544, 46));
  EXPECT_EQ(strip.Text(), "Welcome");
  EXPECT_EQ(strip.MainText()->font().pointSize(), 11);
  ASSERT_EQ(strip.Messages().size(), 1u);
  EXPECT_TRUE(strip.TimerRunning());
  Pass(999ms);
  EXPECT_EQ(strip.Messages().size(), 1u);
  Pass(1ms);
  EXPECT_TRUE(strip.Messages().empty());
  EXPECT_FALSE(strip.TimerRunning());
  EXPECT_EQ(strip.Text(), "Welcome");
  EXPECT_EQ(strip.MainText()->font().pointSize(), 8);
}

TEST_F(MsgStripTest, MessagesShowInTurnEachForItsTime) {
  Pass(1000ms); // the creation row goes
  strip.AddMessage("one two three four five six seven eight nine ten");
  EXPECT_EQ(strip.Text(), "one two three four five six seven eight nine ten");
  // The time grows with the word count: ten words at 320 ms each plus 1500 ms give 4700.
  EXPECT_EQ(strip.Interval(), 4700);
  strip.AddMessage("Next one");
  EXPECT_EQ(strip.Text(), "one two three four five six seven eight nine ten"); // only queued
  strip.AddBlank();
  Pass(4699ms);
  // A message stays in the queue while it is on show, so the count is three: the long one, "Next
  // one" and the blank.
  EXPECT_EQ(strip.Messages().size(), 3u);
  Pass(1ms);
  EXPECT_EQ(strip.Text(), "Next one");
  EXPECT_EQ(strip.Interval(), 2 * 320 + 1500);
  Pass(2140ms);
  EXPECT_EQ(strip.Text(), " ");
  // A blank shows as a single space and has a time of its own, not one worked out from words.
  EXPECT_EQ(strip.Interval(), 3500);
  Pass(3500ms);
  EXPECT_FALSE(strip.TimerRunning());
  EXPECT_TRUE(strip.Messages().empty());
}

TEST_F(MsgStripTest, ClearingStopsAndClickingSkips) {
  Pass(1000ms);
  strip.AddMessage("first");
  strip.AddMessage("second");
  // The click goes to the text label inside the strip, and "second" appears although no time has
  // passed.
  ClickOn(*strip.MainText());
  EXPECT_EQ(strip.Text(), "second");
  strip.ClearMessages();
  EXPECT_FALSE(strip.TimerRunning());
  // Clearing empties the queue and stops the timer but leaves the shown text alone, so even a
  // minute later "second" is still there.
  Pass(60000ms);
  EXPECT_EQ(strip.Text(), "second");
  strip.hide();
  strip.AddBlank(); // only while visible
  EXPECT_TRUE(strip.Messages().empty());
}

TEST_F(MsgStripTest, SoundPlaysUnlessMutedAndCloseHides) {
  Pass(1000ms);
  // The recording interface counts the sounds asked for, so the file needs no playable content.
  strip.SetdSoundFile(testing_support::WriteTestFile("Sounds/Hint.wav", "RIFF"));
  strip.AddMessage("with sound");
  EXPECT_EQ(ui.Sounds().size(), 1u);
  strip.MuteButton()->click();
  EXPECT_TRUE(strip.Mute());
  strip.AddMessage("queued");
  // "with sound" has two words, so 2 * 320 + 1500 = 2140 ms bring up the next message. It is shown
  // while muted, and the sound count stays at one.
  Pass(2140ms);
  EXPECT_EQ(strip.Text(), "queued");
  EXPECT_EQ(ui.Sounds().size(), 1u);
  int closed = 0;
  strip.OnClose = [&](QObject* sender) {
    EXPECT_EQ(sender, &strip);
    ++closed;
  };
  strip.CloseButton()->click();
  EXPECT_TRUE(strip.isHidden());
  EXPECT_EQ(closed, 1);
  // A value that is too small brings up a message but is still stored.
  strip.SetdTimePerWord(3);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Interval is too small.");
  EXPECT_EQ(strip.dTimePerWord(), 3);
}

TEST_F(MsgStripTest, EachShownMessageRestartsTheAnimation) {
  TImageList frames(16, 16);
  for (int i = 0; i < 4; ++i)
    frames.Add(QImage(16, 16, QImage::Format_ARGB32));
  strip.SetImageList(&frames);
  // The text starts one pixel to the right of the 16 pixel wide frame.
  EXPECT_EQ(strip.MainText()->x(), strip.Animation()->x() + 16 + 1);
  Pass(1000ms);
  // The queue is empty by now, so the message is shown at once, and showing it starts the
  // animation at frame 0.
  strip.AddMessage("animated");
  EXPECT_TRUE(strip.Animation()->Active());
  EXPECT_EQ(strip.Animation()->FrameIndex(), 0);
}

// Six frames have the indexes 0 to 5. Five ticks lead from 0 to 5 with one frame event each. The
// sixth wraps, which completes the single loop: OnWrap fires, the timer stops, and the index stays
// at 5 without another frame event. Tick is called by hand and no event loop runs, so the real
// timer adds no steps.
TEST(AnimateImage, OneLoopEndsOnTheLastFrameAfterOneWrap) {
  TImageList frames(8, 8);
  for (int i = 0; i < 6; ++i)
    frames.Add(QImage(8, 8, QImage::Format_ARGB32));
  TAnimateImage animation;
  EXPECT_EQ(animation.size(), QSize(100, 100));
  EXPECT_EQ(animation.Interval(), 150);
  animation.SetImages(&frames);
  EXPECT_EQ(animation.StopFrame(), 5);
  animation.SetNumLoops(1);
  int wraps = 0, frameEvents = 0;
  animation.OnWrap = [&](QObject*) { ++wraps; };
  animation.OnFrame = [&](QObject*) { ++frameEvents; };
  animation.SetActive(true);
  EXPECT_TRUE(animation.TimerRunning());
  EXPECT_EQ(animation.LoopCount(), 0);
  for (int i = 0; i < 5; ++i)
    animation.Tick();
  EXPECT_EQ(animation.FrameIndex(), 5);
  animation.Tick();
  EXPECT_EQ(wraps, 1);
  EXPECT_FALSE(animation.Active());
  EXPECT_FALSE(animation.TimerRunning());
  EXPECT_EQ(animation.FrameIndex(), 5);
  EXPECT_EQ(frameEvents, 5);
}

TEST(AnimateImage, FrameRangeAndReversePlay) {
  TImageList frames(8, 8);
  for (int i = 0; i < 6; ++i)
    frames.Add(QImage(8, 8, QImage::Format_ARGB32));
  TAnimateImage animation;
  animation.SetImages(&frames);
  animation.SetStartFrame(2);
  EXPECT_EQ(animation.FrameIndex(), 2); // moved into the range
  animation.SetStopFrame(9);            // past the list: refused
  EXPECT_EQ(animation.StopFrame(), 5);
  animation.SetStopFrame(4);
  animation.SetFrameIndex(5); // outside the range: refused
  EXPECT_EQ(animation.FrameIndex(), 2);
  // Unlike 5, which is refused, a negative index is accepted and becomes -1 whatever its size.
  animation.SetFrameIndex(-7);
  EXPECT_EQ(animation.FrameIndex(), -1);
  animation.SetReverse(true);
  // Starting in reverse takes the index from -1 to the stop frame, 4. The range 2 to 4 holds three
  // frames, so three ticks make one full loop.
  animation.SetActive(true);
  EXPECT_EQ(animation.FrameIndex(), 4);
  animation.Tick();
  animation.Tick();
  animation.Tick();
  EXPECT_EQ(animation.FrameIndex(), 4); // 3, 2, then round to the stop frame
  EXPECT_EQ(animation.LoopCount(), 1);
  EXPECT_TRUE(animation.Active()); // endless
}

// Replaces the program launcher for the whole process, so a click records its command line instead
// of starting anything. The launcher captures this fixture, so the destructor has to remove it
// before the members are gone.
class LinkLabelTest : public ::testing::Test {
protected:
  LinkLabelTest() {
    SetProgramLauncher(
        [this](const std::vector<std::string>& argv, const std::filesystem::path&, int& error) {
          // Recorded before the outcome is chosen, so launched counts attempts, failed ones
          // included.
          launched.push_back(argv);
          error = launchFails ? 2 : 0;
          return !launchFails;
        });
  }
  ~LinkLabelTest() override { SetProgramLauncher(nullptr); }
  std::vector<std::vector<std::string>> launched;
  bool launchFails = false;
  platform::ScopedRecordingUI ui;
  TInternetLabel label;
};

TEST_F(LinkLabelTest, OpensWebAddressesThroughTheOpenerAndTurnsPurple) {
  EXPECT_EQ(label.FontColor(), clBlue);
  EXPECT_EQ(label.cursor().shape(), Qt::PointingHandCursor);
  for (const char* link : {"https://example.org/a b", "http://x.org", "ftp://ftp.x.org/pub",
                           "mailto:someone@example.org"}) {
    launched.clear();
    // The same label serves all four links, so the mark and the record of the previous pass have
    // to be reset first.
    label.SetVisited(false);
    label.SetLink(link);
    ClickOn(label);
    ASSERT_EQ(launched.size(), 1u) << link;
    // The link is passed as one argument, so the space in "a b" does not split it.
    EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", link}));
    EXPECT_TRUE(label.Visited());
    EXPECT_EQ(label.FontColor(), clPurple);
  }
  EXPECT_TRUE(ui.Boxes().empty());
  // A failed start shows nothing and leaves the link unvisited.
  launchFails = true;
  // The last pass left the label visited, so this also shows that a failed start takes the mark
  // away.
  label.Visit();
  EXPECT_FALSE(label.Visited());
  EXPECT_TRUE(ui.Boxes().empty());
}

// Local paths, other schemes, "http:" with a single slash and text that looks like an option each
// give one message that ends with the refused link. Nothing reaches the launcher in any pass.
TEST_F(LinkLabelTest, AnythingElseIsRefusedWithTheWebPageMessage) {
  for (const char* link : {"file:///etc/passwd", "/usr/bin/xterm", "javascript:alert(1)",
                           "http:/etc/passwd", "-e something"}) {
    ui.Clear();
    label.SetLink(link);
    label.Click();
    ASSERT_EQ(ui.Boxes().size(), 1u) << link;
    EXPECT_EQ(ui.Boxes()[0].text, std::string(kAddressRefused) + link);
    EXPECT_FALSE(label.Visited());
  }
  EXPECT_TRUE(launched.empty());
}

TEST_F(LinkLabelTest, AnEmptyLinkOnlyClicksUnlessAHandlerAllowsIt) {
  int clicks = 0;
  label.OnClick = [&](QObject*) { ++clicks; };
  label.Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(launched.empty());
  label.SetLink("https://example.org");
  // The handler gets its answer by reference; setting it to false stops the launch even for a
  // valid address.
  label.OnLinkActivating = [](QObject*, bool& can) { can = false; };
  label.Click();
  EXPECT_TRUE(launched.empty());
  // With the link hint on, a newly set link also becomes the tooltip.
  label.SetLinkHint(true);
  label.SetLink("https://example.org/hint");
  EXPECT_EQ(label.toolTip(), "https://example.org/hint");
}

TEST_F(LinkLabelTest, MouseOverTurnsRedAndUnderlines) {
  QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
  QCoreApplication::sendEvent(&label, &enter);
  EXPECT_EQ(label.FontColor(), clRed);
  EXPECT_TRUE(label.font().underline());
  // While the mouse is over the label the new colour is only stored. It shows once the leave event
  // ends the red.
  label.SetNotVisitedColor(clGreen); // not the colour in use
  EXPECT_EQ(label.FontColor(), clRed);
  QEvent leave(QEvent::Leave);
  QCoreApplication::sendEvent(&label, &leave);
  EXPECT_EQ(label.FontColor(), clGreen);
  EXPECT_FALSE(label.font().underline());
  label.SetAbout(true);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Internet Label 2.0");
}

// Runs the event loop in turns of at most 10 ms until the condition holds or 2 seconds of real
// time are over. The condition is asked once more at the end, so a change made in the last turn
// still counts.
bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < 2000)
    QApplication::processEvents(QEventLoop::AllEvents, 10);
  return done();
}

TEST(MenuItemHint, ShowsTheHintLinesOfTheItemTheMouseReaches) {
  QMenu menu;
  QAction* withHint = menu.addAction(QStringLiteral("Open"));
  // The empty line between the two line breaks is dropped, and the remaining lines are joined by a
  // single newline.
  withHint->setStatusTip(QStringLiteral("Opens a file\r\n\r\nof any kind"));
  QAction* plain = menu.addAction(QStringLiteral("Close"));
  TMenuItemHint hint;
  hint.Attach(&menu);
  // No pause before showing keeps the test short, and a minute before hiding keeps the hint up
  // during the checks.
  hint.SetPauses(0, 60000);
  // The signal is emitted by hand, so the menu never has to be opened.
  emit menu.hovered(withHint);
  EXPECT_EQ(hint.ActiveMenuItem(), withHint);
  EXPECT_TRUE(hint.HidePending());
  ASSERT_TRUE(WaitFor([&] { return !hint.ShownText().isEmpty(); }));
  EXPECT_EQ(hint.ShownText(), QStringLiteral("Opens a file\nof any kind"));
  // An item without a status tip clears the active item and the shown text at once, with no wait
  // for the event loop.
  emit menu.hovered(plain);
  EXPECT_EQ(hint.ActiveMenuItem(), nullptr);
  EXPECT_TRUE(hint.ShownText().isEmpty());
  EXPECT_FALSE(hint.ShowPending());
}

} // namespace
