/*
 * Tests a list box and a memo through their public methods, key and mouse events, the clipboard
 * and files. Both widgets are shown by their fixtures, and a recording interaction object collects
 * the beeps that stand for a refused action. The list box tests follow selection, order and
 * attached objects through edits. The memo tests rest on one rule: positions count a line break as
 * two characters, and text from outside is converted to that form.
 */
#include "foundation/ui/cvListBoxUi.h"
#include "foundation/ui/cvMemoUi.h"

#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace foundation;
using Lines = std::vector<std::string>;

namespace {

// Sends a press with no release, and the text the key would type. Without the text a letter key
// inserts nothing.
void Key(QWidget& target, int key, const QString& text = {}) {
  QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(&target, &event);
}

class ListBoxTest : public ::testing::Test {
protected:
  ListBoxTest() {
    box.resize(200, 300);
    box.show();
  }
  // Declared before the box, so recording starts before the box is built and ends after it is
  // gone.
  platform::ScopedRecordingUI ui;
  TQuarnListBox box;
};

TEST_F(ListBoxTest, ReportsAdditionsInsertionsAndDeletions) {
  std::vector<TLBNotifications> told;
  box.OnChange = [&](QObject*, TLBNotifications what) { told.push_back(what); };
  box.AddItem("a");
  box.AddItem("b");
  box.InsertItem(0, "first");
  box.DeleteItem(1);
  box.InsertItem(box.Count(), "last"); // an insertion, also at the end
  EXPECT_EQ(told,
            (std::vector<TLBNotifications>{lbAdded, lbAdded, lbInserted, lbDeleted, lbInserted}));
  EXPECT_EQ(box.Items(), (Lines{"first", "b", "last"}));
  EXPECT_TRUE(box.MultiSelect());
  EXPECT_EQ(box.ItemHeight(), 16);
  EXPECT_EQ(box.visualItemRect(box.item(0)).height(), 16);
}

TEST_F(ListBoxTest, DeletingTheSelectionSelectsTheNewLastItem) {
  box.SetItems({"1", "2", "3", "4", "5"});
  box.SetSelected(3, true);
  box.SetSelected(4, true);
  // Items 3 and 4 go, so the selection lands on index 2, the last one left.
  Key(box, Qt::Key_Delete);
  EXPECT_EQ(box.Items(), (Lines{"1", "2", "3"}));
  EXPECT_EQ(box.SelectedItem(), "3");
  EXPECT_EQ(box.ItemIndex(), 2);
  box.DeSelectAll();
  box.DeleteSelected();
  EXPECT_FALSE(ui.Beeps().empty()); // nothing selected: the error beep
  box.SetRespond2DeleteKey(false);
  box.SetSelected(0, true);
  Key(box, Qt::Key_Delete);
  EXPECT_EQ(box.Count(), 3);
}

TEST_F(ListBoxTest, CleanUpsCountWhatTheyRemove) {
  box.SetItems({"A", "b", " ", "a", "  ", "", "B", "c", "long line"});
  EXPECT_EQ(box.RemoveEmptyLines(), 2); // one space and empty; two spaces stay
  // "a" repeats "A" and "B" repeats "b" when case is ignored. The first of each pair stays, with
  // its spelling.
  EXPECT_EQ(box.RemoveDuplicates(), 2);
  EXPECT_EQ(box.Items(), (Lines{"A", "b", "  ", "c", "long line"}));
  // The limit is 4 characters, so only "long line" goes. Trim then turns the two spaces into an
  // empty item but does not remove it.
  EXPECT_EQ(box.RemoveLongLines(4), 1);
  box.Trim();
  EXPECT_EQ(box.Items(), (Lines{"A", "b", "", "c"}));
  EXPECT_EQ(box.FindItem("C"), 3);
}

TEST_F(ListBoxTest, AddLimitKeepsWhatIsVisible) {
  // 176 pixels hold eleven rows of 16, while VisibleItems gives 10. AddLimit builds on that
  // number, so the frame is added on top to make the row count exact.
  box.resize(200, 176 + 2 * box.frameWidth());
  ASSERT_EQ(box.VisibleItems(), 10);
  for (int i = 0; i < 15; ++i)
    box.AddItem(std::to_string(i));
  // Of the 15 items the last 10 stay, "5" to "14", and then the new one is added, which gives 11.
  box.AddLimit("new");
  EXPECT_EQ(box.Count(), 11);
  EXPECT_EQ(box.Item(0), "5");
  EXPECT_EQ(box.Item(10), "new");
}

TEST_F(ListBoxTest, SelectionHelpersAndMoves) {
  int object = 7;
  box.AddItem("one", &object);
  box.AddItem("two");
  box.AddItem("three");
  EXPECT_EQ(box.SelectedItem(), "");
  // With nothing selected this selects the first item, where SelectedItem just returns an empty
  // text. The steps below start from there.
  EXPECT_EQ(box.SelectedItemForce(), "one");
  EXPECT_EQ(box.SelectedObject(), &object);
  box.SelectNext();
  box.SelectNext();
  EXPECT_EQ(box.ItemIndex(), 2);
  EXPECT_TRUE(ui.Beeps().empty());
  box.SelectNext(); // at the end
  EXPECT_FALSE(ui.Beeps().empty());
  // SelectNext adds to the selection instead of moving it, so all three items are listed, each
  // closed by a line break.
  EXPECT_EQ(box.SelectedItems(), "one\r\ntwo\r\nthree\r\n");
  // Moves the current item, "three", one place up, and the current index goes with it from 2 to 1.
  box.MoveUp();
  EXPECT_EQ(box.Items(), (Lines{"one", "three", "two"}));
  EXPECT_EQ(box.ItemIndex(), 1);
  // Only the texts change places: "one" leaves index 0, but its object remains there and now
  // belongs to "two".
  box.SwapItems(0, 2);
  EXPECT_EQ(box.Item(0), "two");
  EXPECT_EQ(box.Object(0), &object); // objects stay where they were
  // An index past the end is brought back to the last item instead of raising an error.
  box.SelectItemSafe(99);
  EXPECT_EQ(box.ItemIndex(), 2);
  TQuarnListBox other;
  other.AddItem("x");
  // Takes the first two items, not the selected ones, and appends them to the other list in the
  // same order.
  box.MoveTo(other, 2);
  EXPECT_EQ(other.Items(), (Lines{"x", "two", "three"}));
  EXPECT_EQ(box.Items(), Lines{"one"});
}

TEST_F(ListBoxTest, RightClickTogglesTheItemAndHintsFollowTheMouse) {
  box.SetItems({"alpha", "beta"});
  box.SetHintPrefix("File: ");
  // Item rectangles are in viewport coordinates, which is why the mouse events go to the viewport
  // and not to the box.
  const QPoint second = box.visualItemRect(box.item(1)).center();
  QMouseEvent right(QEvent::MouseButtonPress, QPointF(second),
                    box.viewport()->mapToGlobal(QPointF(second)), Qt::RightButton, Qt::RightButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(box.viewport(), &right);
  EXPECT_TRUE(box.Selected(1));
  EXPECT_EQ(box.ItemIndex(), 1);
  QCoreApplication::sendEvent(box.viewport(), &right);
  EXPECT_FALSE(box.Selected(1));
  QMouseEvent move(QEvent::MouseMove, QPointF(second), box.viewport()->mapToGlobal(QPointF(second)),
                   Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QCoreApplication::sendEvent(box.viewport(), &move);
  EXPECT_EQ(box.toolTip(), "File: beta");
}

TEST_F(ListBoxTest, FilesHoldOneItemPerLine) {
  box.SetItems({"a", "ü"});
  const auto file = testing_support::TestHome() / "items.txt";
  box.SaveToFile(file);
  // The file is UTF-8 without a byte order mark, and the last item also ends in a line break.
  // Loading must not turn that final break into an empty item.
  EXPECT_EQ(testing_support::ReadFileBytes(file), "a\r\n\xC3\xBC\r\n");
  TQuarnListBox loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.Items(), (Lines{"a", "ü"}));
  // A missing file leaves the items already loaded as they are.
  loaded.LoadFromFile(testing_support::TestHome() / "missing.txt");
  EXPECT_EQ(loaded.Count(), 2);
}

class MemoTest : public ::testing::Test {
protected:
  MemoTest() {
    memo.resize(300, 200);
    memo.show();
  }
  platform::ScopedRecordingUI ui;
  TQuarnMemo memo;
};

TEST_F(MemoTest, LinesAndCharacterIndicesCountLineBreaksAsTwo) {
  memo.AddString("first");
  memo.AddString("second");
  EXPECT_EQ(memo.Text(), "first\r\nsecond\r\n");
  EXPECT_EQ(memo.Lines(), (Lines{"first", "second"}));
  // "first" has 5 characters and its break counts 2, so the second line starts at 7, and character
  // 8 lies in it.
  EXPECT_EQ(memo.LineToCharNo(1), 7);
  // A line past the end gives -1, whereas a negative line is a caller's mistake and throws.
  EXPECT_EQ(memo.LineToCharNo(9), -1);
  EXPECT_EQ(memo.CharToLine(8), 1);
  EXPECT_THROW(memo.LineToCharNo(-1), std::out_of_range);
  EXPECT_THROW(memo.CharToLine(-1), std::out_of_range);
  EXPECT_THROW(memo.CursorToChar({70000, 1}), std::out_of_range);
  // Negative coordinates are clamped to the start of the text, while one that is too large throws.
  EXPECT_EQ(memo.CursorToChar({-5, -5}), 0);
  memo.SetSel(7, 6);
  EXPECT_EQ(memo.SelText(), "second");
  memo.AddEntry("Count: ", 5);
  memo.AddSeparator();
  EXPECT_EQ(memo.Lines(), (Lines{"first", "second", "Count: 5", "", "____________________", ""}));
}

TEST_F(MemoTest, KeepFirstLinesOnlyShortens) {
  memo.SetText("a\r\nb\r\nc");
  // There are exactly three lines here, so the text must come back unchanged, with no break added
  // at the end.
  memo.KeepFirstLines(3);
  EXPECT_EQ(memo.Text(), "a\r\nb\r\nc");
  memo.SetText("a\nb\nc\nd\ne");
  memo.KeepFirstLines(3);
  EXPECT_EQ(memo.Lines(), (Lines{"a", "b", "c"}));
}

TEST_F(MemoTest, SearchWrapsToFindTextBeforeTheCaret) {
  memo.SetText("needle here\r\nand more text");
  // The second line starts at 13, so position 20 lies inside "more", far behind the needle. Only a
  // search that wraps can find it.
  memo.MoveCaretToChar(20);
  EXPECT_TRUE(memo.Search("NEEDLE"));
  EXPECT_EQ(memo.SelStart(), 0);
  EXPECT_EQ(memo.SelLength(), 6);
  memo.SearchOptions = 0; // case counts, no wrap
  memo.MoveCaretToChar(20);
  EXPECT_FALSE(memo.Search("needle"));
  // Starts at the top whatever the caret position; from 20 a forward search would miss "more",
  // which begins at 17.
  memo.SearchOptions = soFromStart;
  memo.SetCursorAfterSearch(true);
  EXPECT_TRUE(memo.Search("more"));
  EXPECT_EQ(memo.SelStart(), 21); // right after "more", on the second line
  EXPECT_EQ(memo.SelLength(), 0);
}

TEST_F(MemoTest, PastedLineBreaksBecomeTheMemosOwn) {
  // A lone line feed and a lone carriage return each become the two-character break.
  QGuiApplication::clipboard()->setText(QStringLiteral("x\ny\rz"));
  memo.SetText("ab");
  memo.MoveCaretToChar(1);
  memo.paste();
  EXPECT_EQ(memo.Text(), "ax\r\ny\r\nzb");
}

TEST_F(MemoTest, CaretPlacesAndWords) {
  memo.SetText("alpha beta\r\ngamma");
  // The caret ends up at 1, not 0.
  memo.ScrollAtTop();
  EXPECT_EQ(memo.SelStart(), 1);
  memo.MoveCaretToChar(8);
  EXPECT_EQ(memo.GetWordUnderCaret(), "beta");
  EXPECT_EQ(memo.SelectWordUnderCaret(), "beta");
  EXPECT_EQ(memo.SelText(), "beta");
  memo.MoveCaretToChar(14);
  EXPECT_EQ(memo.CurrentLine(), 1);
  memo.MoveCursorAtEOL();
  EXPECT_EQ(memo.SelStart(), 12);
  // Swaps the current line with the one above, and the caret stays with the moved line, so the
  // current line becomes 0.
  memo.LineUp();
  EXPECT_EQ(memo.Lines(), (Lines{"gamma", "alpha beta"}));
  EXPECT_EQ(memo.CurrentLine(), 0);
  memo.SelectLine("ALPHA BETA");
  EXPECT_EQ(memo.SelText(), "alpha beta");
}

TEST_F(MemoTest, InsertKeyTogglesOverwriteTyping) {
  memo.SetText("abc");
  memo.MoveCaretToChar(0);
  Key(memo, Qt::Key_Insert);
  EXPECT_EQ(memo.TypeMode(), tmOverwrite);
  // Overwrites "a" and leaves the caret at 1, where the "Y" typed later in insert mode goes in.
  Key(memo, Qt::Key_X, QStringLiteral("X"));
  EXPECT_EQ(memo.Text(), "Xbc");
  Key(memo, Qt::Key_Insert);
  EXPECT_EQ(memo.TypeMode(), tmInsert);
  Key(memo, Qt::Key_Y, QStringLiteral("Y"));
  EXPECT_EQ(memo.Text(), "XYbc");
}

TEST_F(MemoTest, LineCleanUps) {
  memo.SetText(" b \r\n\r\nA\r\na\r\nkeep x\r\n");
  EXPECT_EQ(memo.CountNonEmptyLines(), 4);
  // Counts b, A, a, keep and x; the line without text adds nothing to either count.
  EXPECT_EQ(memo.CountWords(), 5);
  EXPECT_EQ(memo.RemoveDuplicates(), 1);
  memo.RemoveEmptyLinesEx();
  EXPECT_EQ(memo.Lines(), (Lines{"b", "A", "keep x"}));
  memo.SortLines();
  EXPECT_EQ(memo.Lines(), (Lines{"A", "b", "keep x"}));
  // A line goes if it contains the text anywhere, in either case, and the result is the number of
  // lines removed.
  EXPECT_EQ(memo.RemoveLines("KEEP"), 1);
  EXPECT_EQ(memo.KeepLines("a"), 1);
  EXPECT_EQ(memo.Text(), "A\r\n");
  memo.RemoveLastEmptyLine();
  EXPECT_EQ(memo.Text(), "A");
  // A failed load returns false and must not clear the memo.
  EXPECT_FALSE(memo.LoadFromFile(testing_support::TestHome() / "missing.txt"));
  EXPECT_EQ(memo.Text(), "A");
  EXPECT_TRUE(memo.LoadFromFile(testing_support::WriteTestFile("m.txt", "x\ny")));
  EXPECT_EQ(memo.Text(), "x\r\ny");
}

} // namespace
