/*
 * Drives the number, text, check box and radio button controls with key presses, button clicks,
 * focus events and direct calls, then checks their value, text, colour, size and the handlers they
 * fire. Each test builds its own controls, so no state passes from one to the next. Most effects
 * are read right after the call that causes them. The delayed spin edit reports from a timer
 * instead, so its tests have to wait in real time.
 */
#include "foundation/ui/cGraphUtilUi.h"
#include "foundation/ui/cvCheckBox.h"
#include "foundation/ui/cvEdit.h"
#include "foundation/ui/cvFloatSpinEdit.h"
#include "foundation/ui/cvRadioButton.h"
#include "foundation/ui/cvSpinEdit.h"
#include "foundation/ui/cvSpinEditDelayed.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include "KeyAndWait.h"
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace foundation;

namespace {

// The key goes to exactly the widget given, so the tests of the float control pass its inner
// EditBox.
void PressKey(QWidget* widget, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  test_ui::KeyClick(widget, key, modifiers);
}

// Reads the palette, where the controls show their state as a background colour; nothing has to be
// painted.
QColor BaseColor(const QWidget& widget) { return widget.palette().color(QPalette::Base); }

} // namespace

// Later tests build on these defaults, above all the range of -10 to 10 and the step of 0.1.
TEST(TFloatSpinEdit, StartsAtZeroWithItsDefaults) {
  TFloatSpinEdit spin;
  EXPECT_EQ(spin.Value(), 0);
  EXPECT_EQ(spin.MinValue(), -10);
  EXPECT_EQ(spin.MaxValue(), 10);
  EXPECT_EQ(spin.Increment(), 0.1);
  EXPECT_EQ(spin.Decimals(), 2);
  EXPECT_EQ(spin.size(), QSize(75, 21));
}

// One step from 9.95 would give 10.05, so the value is cut to 10. It is then set back, so that the
// button has to cross the same limit.
TEST(TFloatSpinEdit, UpKeyAndUpButtonStopAtTheMaximum) {
  TFloatSpinEdit spin;
  spin.SetValue(9.95);
  PressKey(spin.EditBox, Qt::Key_Up);
  EXPECT_EQ(spin.Value(), 10);
  EXPECT_EQ(spin.EditBox->text(), "10");

  spin.SetValue(9.95);
  spin.UpDown->ButtonUp->click();
  EXPECT_EQ(spin.Value(), 10);
}

TEST(TFloatSpinEdit, KeysMoveTheValueAsDocumented) {
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    double expected;
  };
  // Page Up lowers and Home gives the maximum: the windows' users rely on that.
  const Case cases[] = {
      {Qt::Key_Up, Qt::NoModifier, 1.1},    {Qt::Key_Down, Qt::NoModifier, 0.9},
      {Qt::Key_Up, Qt::ControlModifier, 2}, {Qt::Key_Down, Qt::ShiftModifier, 0},
      {Qt::Key_PageUp, Qt::NoModifier, 0},  {Qt::Key_PageDown, Qt::NoModifier, 2},
      {Qt::Key_Home, Qt::NoModifier, 10},   {Qt::Key_End, Qt::NoModifier, -10},
  };
  // Each case starts from 1 in a new control. A plain arrow key moves by 0.1; with the modifiers
  // tried here it moves by 1, as the page keys do. The tolerance is there because 0.1 has no exact
  // binary form.
  for (const Case& c : cases) {
    TFloatSpinEdit spin;
    spin.SetValue(1);
    PressKey(spin.EditBox, c.key, c.modifiers);
    EXPECT_NEAR(spin.Value(), c.expected, 1e-9) << "key " << c.key;
  }
}

TEST(TFloatSpinEdit, TypedValueLeavesTheRangeUntilTheControlIsLeft) {
  TFloatSpinEdit spin;
  // Emptied first, so that the typed digits alone make up the text.
  spin.EditBox->clear();
  test_ui::KeyClicks(spin.EditBox, "25");
  EXPECT_EQ(spin.Value(), 25);
  EXPECT_EQ(spin.EditBox->text(), "25");
  // Sent directly to the edit box, so the test does not depend on a window having the focus. This
  // is the moment when 25 is limited to 10.
  QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(spin.EditBox, &leave);
  EXPECT_EQ(spin.Value(), 10);
  EXPECT_EQ(spin.EditBox->text(), "10");
}

TEST(TFloatSpinEdit, RefusesOtherCharactersWithABeep) {
  platform::ScopedRecordingUI ui;
  TFloatSpinEdit spin;
  spin.EditBox->clear();
  test_ui::KeyClicks(spin.EditBox, "1a");
  EXPECT_EQ(spin.EditBox->text(), "1");
  EXPECT_FALSE(ui.Beeps().empty());
}

// Three calls give two changes: 0 to 3 counts, 3 again does not, and 50 counts once as the step
// from 3 to 10.
TEST(TFloatSpinEdit, FiresOnChangeForEveryShownValue) {
  TFloatSpinEdit spin;
  int changes = 0;
  spin.OnChange = [&](QObject*) { ++changes; };
  spin.SetValue(3);
  spin.SetValue(3);
  spin.SetValue(50); // limited to 10
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(spin.Value(), 10);
}

TEST(TFloatSpinEdit, FormatsValues) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  // Without decimals a half goes to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. With two
  // decimals -0.125 gives -0.13, not the even -0.12. Zeros at the end of the fraction are dropped,
  // but those of 100 stay.
  const Case cases[] = {{2.5, 0, "2"},  {3.5, 0, "4"},     {2.50, 2, "2.5"},
                        {3.00, 2, "3"}, {100.0, 2, "100"}, {-0.125, 2, "-0.13"}};
  for (const Case& c : cases)
    EXPECT_EQ(TFloatSpinEdit::FormatValue(c.value, c.decimals), c.text) << c.value;
  EXPECT_THROW(TFloatSpinEdit::FormatValue(std::nan(""), 2), platform::EAssertionFailed);
}

TEST(TQuarnSpinEdit, OutOfRangeTurnsRedAndStaysSilent) {
  TQuarnSpinEdit spin;
  spin.SetMinValue(0);
  spin.SetMaxValue(10);
  int changes = 0;
  spin.OnChange = [&](QObject*) { ++changes; };
  spin.SetValue(5);
  EXPECT_EQ(changes, 1);
  // Text above the maximum is still taken as the value, but it turns the background red and fires
  // no OnChange. Going back to 7 fires it again and restores the normal colour.
  spin.SetText("11");
  EXPECT_EQ(spin.Value(), 11);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(BaseColor(spin), QColor(Qt::red));
  spin.SetText("7");
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(BaseColor(spin), QApplication::palette().color(QPalette::Base));
}

TEST(TQuarnSpinEditSplit, LaysItsPartsOutInARow) {
  TQuarnSpinEditSplit split;
  split.SetCaption1("Minimum length");
  split.SetCaption2("bases");
  EXPECT_EQ(split.Spin()->objectName(), "Spin");
  EXPECT_EQ(split.Spin()->MaxValue(), 10);
  auto* front = split.findChild<QLabel*>("LabelFront");
  auto* end = split.findChild<QLabel*>("LabelEnd");
  // Stops the test here if a label is not found, because both pointers are used below.
  ASSERT_TRUE(front && end);
  EXPECT_EQ(front->x(), 0);
  // Qt's right() is the last pixel inside a rectangle, so adding 1 makes the parts touch without a
  // gap. The 2 in the total width leaves one spare pixel after the last label.
  EXPECT_EQ(split.Spin()->x(), front->geometry().right() + 1);
  EXPECT_EQ(end->x(), split.Spin()->geometry().right() + 1);
  EXPECT_EQ(split.width(), end->geometry().right() + 2);
  split.SetValue(4);
  EXPECT_EQ(split.Value(), 4);
}

TEST(TQuarnSpinEditD, ReportsOnceAfterThePause) {
  TQuarnSpinEditD spin;
  spin.SetDelay(60);
  spin.StopTimer(); // the report that follows creation
  int changes = 0;
  int changed = 0;
  spin.OnChange = [&](QObject*) { ++changes; };
  spin.OnChanged = [&](QObject*) { ++changed; };
  // Each change restarts the 60 ms pause. The values are set at about 0, 20 and 40 ms, so the
  // report is due near 100 ms and has not come when the loop ends. OnChange, in contrast, fires at
  // once for each value.
  for (int value : {1, 2, 3}) {
    spin.setValue(value);
    test_ui::Wait(20);
  }
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(test_ui::WaitFor([&] { return changed > 0; }, 2000));
  // Longer than the pause, so a second report would have arrived by now.
  test_ui::Wait(100);
  EXPECT_EQ(changed, 1);
  EXPECT_THROW(spin.SetDelay(-1), std::out_of_range);
}

TEST(TQuarnSpinEditD, StopTimerCancelsThePendingReport) {
  TQuarnSpinEditD spin;
  spin.SetDelay(30);
  int changed = 0;
  spin.OnChanged = [&](QObject*) { ++changed; };
  spin.setValue(4);
  spin.StopTimer();
  // Well past the 30 ms delay, so a report that was still pending would show.
  test_ui::Wait(80);
  EXPECT_EQ(changed, 0);
}

TEST(TQuarnEdit, ColoursByExistenceFolderTestDeciding) {
  const auto file = testing_support::WriteTestFile("a.txt", "x");
  TQuarnEdit edit;
  edit.SetCheckFileExistence(true);
  edit.setText(QString::fromStdString(file.string()));
  EXPECT_EQ(BaseColor(edit), QApplication::palette().color(QPalette::Base));
  // With both checks on, the folder check decides: the path exists but is a file, so the
  // background turns light red.
  edit.SetCheckDirExistence(true);
  edit.setText(QString::fromStdString(file.string()) + "");
  // The text is the same as before, so the colour is refreshed by an explicit call rather than
  // left to a text change.
  edit.UpdateBkgColor();
  EXPECT_EQ(BaseColor(edit), ToQColor(kLightRed));
}

TEST(TQuarnEdit, SetsTextSilentlyAndReportsEnter) {
  TQuarnEdit edit;
  int changes = 0;
  int enters = 0;
  edit.OnChange = [&](QObject*) { ++changes; };
  edit.OnPressEnter = [&](QObject*) { ++enters; };
  edit.SetTextNoEvent("quiet");
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(edit.text(), "quiet");
  edit.setText("loud");
  EXPECT_EQ(changes, 1);
  // Return fires OnPressEnter and is not counted as a change of the text.
  test_ui::KeyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(enters, 1);
}

TEST(AutoSizedControls, WidthFollowsTheCaption) {
  TQuarnCheckBox check;
  TQuarnRadioButton radio;
  const QString caption = "Sample caption";
  // Measured once with the check box's font and used for both controls, so the test needs them to
  // have the same font.
  const int textWidth = QFontMetrics(check.font()).horizontalAdvance(caption);
  check.SetAutoSize(true);
  radio.SetAutoSize(true);
  check.SetCaption(caption);
  radio.SetCaption(caption);
  EXPECT_EQ(check.width(), textWidth + 25);
  EXPECT_EQ(radio.width(), textWidth + 24);
}

TEST(AutoSizedControls, ACaptionChangeTurnsAutoSizeOn) {
  TQuarnCheckBox check;
  check.resize(300, 20);
  check.SetCaption("x");
  EXPECT_EQ(check.width(), 300); // no sizing on this pass
  EXPECT_TRUE(check.AutoSize());
  // The first caption only switched the automatic sizing on; this second one is the first to
  // change the width.
  check.SetCaption("xy");
  EXPECT_NE(check.width(), 300);
}
