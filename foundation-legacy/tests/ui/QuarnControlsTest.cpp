/*
 * Exercises the older controls by driving them as a user would, with clicks, keys, wheel events
 * and pauses, and reading back their text, values and callbacks. Several controls act late,
 * through timers or the event loop, so those tests shorten the delay and wait for the effect
 * instead of checking at once. The path edit completes names from the disk and works on a small
 * folder tree made for each test. The last test imports CSV text into a grid.
 */
#include "foundation-legacy/ui/QuarnControls.h"
#include "foundation-legacy/ui/EnhStrGridCsv.h"
#include "foundation-legacy/ui/PathEdit.h"
#include "foundation/ui/cvStringGridUi.h"

#include "foundation/tests/ui/KeyAndWait.h"
#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace legacy;
using test_ui::KeyClick;
using test_ui::KeyClicks;
using test_ui::WaitFor;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

std::string Text(const QLineEdit& edit) { return edit.text().toStdString(); }

} // namespace

// --- Decimal spin box ---

TEST(QuarnDecSpin, StepsStopAtTheLimits) {
  TQuarnDecSpin spin;
  EXPECT_EQ(spin.size(), QSize(65, 21));
  EXPECT_EQ(Text(*spin.EdtBox), "0");
  EXPECT_EQ(spin.Increment(), 0.1);
  EXPECT_EQ(spin.MaxValue(), 1000);
  spin.SetMaxValue(1);
  spin.SetValue(0.95);
  // 0.95 + 0.1 would be 1.05; the step is cut back to the maximum of 1. Below, 0.05 - 0.1 stops at
  // 0 in the same way.
  spin.Increase();
  EXPECT_EQ(Text(*spin.EdtBox), "1");
  spin.Increase();
  EXPECT_EQ(Text(*spin.EdtBox), "1");
  spin.SetValue(0.05);
  spin.BtnSpin->ButtonDown->click();
  EXPECT_EQ(Text(*spin.EdtBox), "0");
  spin.BtnSpin->ButtonUp->click();
  EXPECT_EQ(spin.Value(), 0.1);

  spin.SetMinValue(5);
  // A maximum below the minimum is not taken over: with a minimum of 5, asking for 2 gives 6, one
  // above the minimum.
  spin.SetMaxValue(2);
  EXPECT_EQ(spin.MaxValue(), 6);
  spin.EdtBox->setText("abc");
  // Value reads the box as it stands and applies no limits: text that is no number gives 0 and
  // "+2.5" gives 2.5, though the minimum is 5.
  EXPECT_EQ(spin.Value(), 0);
  spin.EdtBox->setText("+2.5");
  EXPECT_EQ(spin.Value(), 2.5);
}

TEST(QuarnDecSpin, StartsOutShowingTheMinimumItIsGiven) {
  TQuarnDecSpin spin;
  spin.SetMinValue(0.001);
  EXPECT_EQ(Text(*spin.EdtBox), "0.001");
  spin.SetValue(2);
  spin.SetMinValue(1); // a value of the window's own stays
  EXPECT_EQ(Text(*spin.EdtBox), "2");

  TQuarnDecSpin shown;
  // The order matters: the minimum has to be set after show for the box to be left alone.
  shown.show();
  shown.SetMinValue(3); // once on screen the box is the user's
  EXPECT_EQ(Text(*shown.EdtBox), "0");
}

TEST(QuarnDecSpin, EmptyBoxGetsTheMinimumBackButTypedValuesStay) {
  TQuarnDecSpin spin;
  spin.SetMinValue(0.5);
  spin.SetMaxValue(1);
  EXPECT_EQ(spin.BoxTimer->interval(), 2000);
  spin.BoxTimer->setInterval(20); // the test does not wait two seconds
  // An empty box is refilled when the timer runs out, not at once.
  spin.EdtBox->setText("");
  EXPECT_TRUE(WaitFor([&] { return !Text(*spin.EdtBox).empty(); }, 2000));
  EXPECT_EQ(Text(*spin.EdtBox), "0.5");
  // 7 is above the maximum of 1, yet it survives a wait of three timer intervals: the timer
  // replaces an empty text and does not enforce the limits.
  spin.EdtBox->setText("7");
  test_ui::Wait(60);
  EXPECT_EQ(Text(*spin.EdtBox), "7");
}

TEST(QuarnDecSpin, TheEditRefusesWhatIsNoNumber) {
  // Has to be in place before the keys are sent, since it is what counts the beeps.
  platform::ScopedRecordingUI ui;
  TMyEdit edit;
  KeyClicks(&edit, "+1x.5.-");
  EXPECT_EQ(Text(edit), "+1.5");
  EXPECT_EQ(ui.Beeps().size(), 3u); // x, the second '.', the '-' after a leading '+'
  edit.setText("");
  KeyClicks(&edit, "-3");
  EXPECT_EQ(Text(edit), "-3");
  // Backspace passes the filter even though it leaves a lone sign, which is no number yet.
  KeyClick(&edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
  EXPECT_EQ(Text(edit), "-");
}

// --- Delayed spin edit ---

TEST(QuarnSpinEdit, OnChangedComesOnceAfterThePause) {
  TQuarnSpinEdit spin;
  EXPECT_EQ(spin.Delay(), 1500);
  EXPECT_FALSE(spin.Waiting());
  int changes = 0, changed = 0;
  spin.OnChange = [&](QObject*) { ++changes; };
  spin.OnChanged = [&](QObject*) { ++changed; };
  spin.SetDelay(50);
  // The three values arrive well within one pause of 50 ms. OnChange reports each at once;
  // OnChanged waits until the value has settled.
  spin.SetValue(1);
  spin.SetValue(2);
  spin.SetValue(3);
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(changed, 0);
  EXPECT_TRUE(WaitFor([&] { return changed > 0; }, 2000));
  // Waits two more pauses, so that a second, unwanted OnChanged would show up.
  test_ui::Wait(120);
  EXPECT_EQ(changed, 1);

  // A delay of 0: OnChanged never comes.
  spin.SetDelay(0);
  spin.SetValue(4);
  test_ui::Wait(100);
  EXPECT_EQ(changed, 1);
}

TEST(QuarnSpinEdit, LimitsApplyAfterThePauseUnlessZero) {
  TQuarnSpinEdit spin;
  spin.SetDelay(20);
  spin.SetMaxValue(10);
  // The box may hold 50 for the time being; when the pause ends, the value is cut to the maximum
  // of 10.
  spin.SetText("50");
  EXPECT_TRUE(WaitFor([&] { return !spin.Waiting(); }, 2000));
  EXPECT_EQ(spin.Value(), 10);
  // A maximum of 0 means no limit, so the same 50 now stays.
  spin.SetMaxValue(0);
  spin.SetText("50");
  EXPECT_TRUE(WaitFor([&] { return !spin.Waiting(); }, 2000));
  EXPECT_EQ(spin.Value(), 50);
}

// --- Combo box ---

TEST(QuarnComboBox, DualItemsShowTheDisplayTextAndGiveTheName) {
  TQuarnComboBox combo;
  // An empty list is no error: the search gives -1 and even the forced item is an empty text.
  EXPECT_EQ(combo.SelectItem("x"), -1);
  EXPECT_EQ(combo.SelectedItemForce(), "");
  combo.SetIsDualItem(true);
  combo.SetItems({"nuccore|Nucleotide", "protein|Protein"});
  EXPECT_EQ(combo.itemText(0), "Nucleotide");
  EXPECT_EQ(combo.SelectItem("PROTEIN"), 1);
  EXPECT_EQ(combo.SelectedItem(), "protein");
  EXPECT_EQ(combo.SelectedDualItem(), "Protein");
  EXPECT_EQ(combo.currentText(), "Protein");
  EXPECT_EQ(combo.SelectDualItem("nucleotide"), 0);
  EXPECT_EQ(combo.SelectedItem(), "nuccore");
  EXPECT_EQ(combo.SelectItem("Nucleotide"), -1); // names, not display texts
  // A failed search also clears the selection made before it.
  EXPECT_EQ(combo.currentIndex(), -1);
  EXPECT_EQ(combo.SelectedItem(), "");
  EXPECT_EQ(combo.SelectedDualItem(), "");
  // With nothing selected, the forced variant falls back to the name of the first item.
  EXPECT_EQ(combo.SelectedItemForce(), "nuccore");
}

TEST(QuarnComboBox, PlainItemsAreFoundWithoutCase) {
  TQuarnComboBox combo;
  combo.SetItems({"blastn", "blastp", "nuccore|Nucleotide"});
  // Outside dual mode the bar is ordinary text and is shown as it is.
  EXPECT_EQ(combo.itemText(2), "nuccore|Nucleotide");
  EXPECT_EQ(combo.SelectItem("BLASTP"), 1);
  EXPECT_EQ(combo.SelectedItem(), "blastp");
  // The calls for display texts are refused outside dual mode instead of answering with the plain
  // item.
  EXPECT_THROW(combo.SelectedDualItem(), platform::EAssertionFailed);
  EXPECT_THROW(combo.SelectDualItem("x"), platform::EAssertionFailed);
  // Turning dual mode on shows the display texts of the items already there.
  combo.SetIsDualItem(true);
  EXPECT_EQ(combo.itemText(2), "Nucleotide");
  // An item without a bar is shown whole in dual mode.
  EXPECT_EQ(combo.itemText(0), "blastn");
  // Items given through the combo box's own calls work the same.
  combo.addItems({"pubmed|PubMed", "taxonomy|Taxonomy"});
  EXPECT_EQ(combo.itemText(3), "PubMed");
  // The lookup is still by name and without case: it finds "taxonomy", the fifth item. The three
  // old items keep their places in front of the added ones.
  EXPECT_EQ(combo.SelectItem("Taxonomy"), 4);
  EXPECT_EQ(combo.SelectedItem(), "taxonomy");
  EXPECT_EQ(combo.SelectedDualItem(), "Taxonomy");
}

// --- Scroll box ---

TEST(QuarnScrollBox, ReportsScrollingAndScrollsByTheWheel) {
  TQuarnScrollBox box;
  box.resize(200, 200);
  auto* content = new QLabel("content");
  // Larger than the box both ways, so that both bars have a range to scroll. The height of 5000
  // also keeps each position within the int16_t that the callback carries.
  content->setFixedSize(1000, 5000);
  box.setWidget(content);
  box.show();
  std::vector<std::pair<int, int>> vertical, horizontal;
  box.OnVerticalScroll = [&](QObject*, int16_t pos, TVScrollEventType type) {
    vertical.emplace_back(pos, type);
  };
  box.OnHorizontalScroll = [&](QObject*, int16_t pos, THScrollEventType type) {
    horizontal.emplace_back(pos, type);
  };
  QScrollBar* bar = box.verticalScrollBar();
  bar->setSingleStep(20);
  bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  bar->triggerAction(QAbstractSlider::SliderToMaximum);
  box.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
  // The reports are waited for through the event loop. The two counts also make sure that each
  // action was reported exactly once.
  EXPECT_TRUE(WaitFor([&] { return vertical.size() == 2 && horizontal.size() == 1; }, 2000));
  EXPECT_EQ(vertical[0], std::make_pair(20, int(vsLineDown)));
  EXPECT_EQ(vertical[1], std::make_pair(bar->maximum(), int(vsBottom)));
  EXPECT_EQ(horizontal[0], std::make_pair(box.horizontalScrollBar()->pageStep(), int(hsPageRight)));

  // A fixed starting point for the wheel, well away from both ends so that neither move is cut
  // off.
  bar->setValue(1000);
  QWheelEvent wheel(QPointF(50, 50), box.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box.viewport(), &wheel);
  // The wheel's angle is used as the distance: -120 moves down from 1000 to 1120, and +240 then
  // moves up to 880. The single step of 20 plays no part.
  EXPECT_EQ(bar->value(), 1120);
  QWheelEvent up(QPointF(50, 50), box.mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, 240),
                 Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(box.viewport(), &up);
  EXPECT_EQ(bar->value(), 880);
}

// --- Tray icon ---

TEST(QuarnTrayIcon, TakesTheMainWindowsPlace) {
  QWidget main;
  main.show();
  TQuarnTrayIcon icon(&main);
  QPixmap picture(16, 16);
  // A new pixmap has undefined contents until it is filled.
  picture.fill(Qt::darkGreen);
  icon.setIcon(QIcon(picture));
  icon.BalloonTitle = "TorvaneFlowrigline";
  icon.BalloonHint = "Still running";
  icon.PutIconOnlyInTrayBallon();
  EXPECT_FALSE(main.isVisible());
  // The window is both hidden and minimized, so coming back from the tray has to undo both.
  EXPECT_TRUE(main.windowState() & Qt::WindowMinimized);
  icon.PutIconOnlyInTask();
  EXPECT_TRUE(main.isVisible());
  EXPECT_FALSE(main.windowState() & Qt::WindowMinimized);
  EXPECT_FALSE(icon.isVisible());
}

// --- Path edit ---

namespace {

// Gives each test a fresh edit and a folder with a single entry on each level, "reads" and in it
// "sample_A01.ab1", so there is just one name that can be offered.
class PathEditTest : public testing::Test {
protected:
  void SetUp() override {
    WriteTestFile("data/reads/sample_A01.ab1", "x");
    root = (TestHome() / "data").string();
  }
  // Types one character with its key code.
  void Type(char c) {
    // Qt's key codes for letters are those of the capitals, so 'a' is sent with the code of 'A'
    // while the text keeps its own case.
    const int key = c == '.'   ? Qt::Key_Period
                    : c == '/' ? Qt::Key_Slash
                               : int(QChar(c).toUpper().unicode());
    KeyClick(&edit, key, Qt::NoModifier, QString(QChar(c)));
  }
  void TypeText(const std::string& text) {
    for (char c : text)
      Type(c);
  }

  std::string root;
  TPathEdit edit;
};

} // namespace

TEST_F(PathEditTest, OffersTheRestOfTheFirstMatchingName) {
  std::vector<std::string> seen;
  edit.OnChange = [&](QObject*) { seen.push_back(Text(edit)); };
  // Text set by the program is not completed; the offer comes with the next typed key.
  edit.setText(QString::fromStdString(root + "/re"));
  TypeText("a");
  EXPECT_EQ(Text(edit), root + "/reads");
  // The offered part is selected and the cursor stays behind the typed "/rea", so the next key
  // overwrites the offer.
  EXPECT_EQ(edit.selectedText(), "ds");
  EXPECT_EQ(edit.cursorPosition(), int(QString::fromStdString(root + "/rea").size()));
  // OnChange saw the typed text before the completion was added.
  ASSERT_GE(seen.size(), 2u);
  // The last entry is the completed text, so the typed one is the entry before it.
  EXPECT_EQ(seen[seen.size() - 2], root + "/rea");

  // Typing on replaces the offer; End takes it.
  KeyClick(&edit, Qt::Key_End);
  TypeText("/s");
  EXPECT_EQ(Text(edit), root + "/reads/sample_A01.ab1");
  EXPECT_EQ(edit.selectedText(), "ample_A01.ab1");

  // Backspace and "." never complete.
  KeyClick(&edit, Qt::Key_Backspace, Qt::NoModifier, "\b");
  // Backspace removes just the selected offer; the typed "s" stays and no new offer is made.
  EXPECT_EQ(Text(edit), root + "/reads/s");
  edit.setText(QString::fromStdString(root + "/reads/sample_A01"));
  KeyClick(&edit, Qt::Key_End);
  Type('.');
  EXPECT_EQ(Text(edit), root + "/reads/sample_A01.");
  EXPECT_FALSE(edit.hasSelectedText());
}

TEST_F(PathEditTest, CompletesOnlyTheKindsAskedFor) {
  edit.SetCompleteOnly({peaDirectory});
  edit.setText(QString::fromStdString(root + "/reads/sampl"));
  Type('e');
  // The one match is a file, so with folders alone asked for there is nothing to offer. With
  // peaArchive the same typing brings up the .ab1 file.
  EXPECT_EQ(Text(edit), root + "/reads/sample");
  edit.SetCompleteOnly({peaArchive});
  edit.setText(QString::fromStdString(root + "/reads/sampl"));
  Type('e');
  EXPECT_EQ(Text(edit), root + "/reads/sample_A01.ab1");
  edit.SetAutoComplete(false);
  edit.setText(QString::fromStdString(root + "/r"));
  Type('e');
  // "reads" would match, but completion is switched off.
  EXPECT_EQ(Text(edit), root + "/re");
}

TEST_F(PathEditTest, EnterLeavesAFolder) {
  edit.setText(QString::fromStdString(root + "/reads/sample_A01.ab1"));
  KeyClick(&edit, Qt::Key_Return);
  // A path to a file is cut back to its folder, and a path to a folder gets a closing slash. A
  // path that does not exist is left as typed.
  EXPECT_EQ(Text(edit), root + "/reads/");
  EXPECT_FALSE(edit.hasSelectedText());
  EXPECT_EQ(edit.cursorPosition(), int(edit.text().size()));
  edit.setText(QString::fromStdString(root));
  KeyClick(&edit, Qt::Key_Enter);
  EXPECT_EQ(Text(edit), root + "/");
  edit.setText("/no/such/place");
  KeyClick(&edit, Qt::Key_Return);
  EXPECT_EQ(Text(edit), "/no/such/place");
  EXPECT_EQ(edit.LastKey(), Qt::Key_Return);
}

TEST(EnhStrGridCsv, ImportsEveryRecordIntoItsRow) {
  foundation::TEnhStrGrid grid;
  // The line end after the last record does not open a fourth row.
  legacy::ImportCSV(grid, "size;seqs;clusters\r\n1;2;2\r\n3;3;1\r\n", ';');
  ASSERT_EQ(grid.RowCount(), 3);
  ASSERT_EQ(grid.ColCount(), 3);
  EXPECT_EQ(grid.Cells(0, 0), "size");
  // Cells takes the column first, then the row: (2, 1) is "clusters" in the first data record.
  EXPECT_EQ(grid.Cells(2, 1), "2");
  EXPECT_EQ(grid.Cells(1, 2), "3");
  legacy::ImportCSV(grid, "only,one", ',');
  // A second import replaces the grid's contents and shrinks it from three rows to one.
  EXPECT_EQ(grid.RowCount(), 1);
  EXPECT_EQ(grid.Cells(1, 0), "one");
  EXPECT_THROW(legacy::ImportCSV(grid, "", ','), platform::EAssertionFailed);
}
