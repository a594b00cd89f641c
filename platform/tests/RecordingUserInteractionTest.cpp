/*
 * Checks the recording user interface that takes the place of the real one: while a
 * ScopedRecordingUI lives, UI() returns it, so message boxes are answered without a user and calls
 * can be read back.
 */
#include "platform/RecordingUserInteraction.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(RecordingUserInteraction, RecordsBoxesAndAnswersWithTheDefaultOrQueuedButton) {
  ScopedRecordingUI ui;
  EXPECT_EQ(&UI(), &ui);
  // Nothing is queued, so the default button answers: the second of Yes, No and Cancel is No.
  EXPECT_EQ(UI().MessageBox("Save?", "Cap", MB_YESNOCANCEL | MB_DEFBUTTON2), IDNO);
  ui.QueueAnswer(IDCANCEL);
  EXPECT_EQ(UI().MessageBox("Again?", "Cap", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
  // The queued answer served one box only; this one gets its default again.
  EXPECT_EQ(UI().MessageBox("Info", "", MB_OK), IDOK);
  ASSERT_EQ(ui.Boxes().size(), 3u);
  EXPECT_EQ(ui.Boxes()[1].text, "Again?");
  EXPECT_EQ(ui.Boxes()[1].caption, "Cap");
  EXPECT_EQ(ui.Boxes()[1].flags, unsigned(MB_YESNOCANCEL | MB_ICONQUESTION));
  EXPECT_EQ(ui.Boxes()[1].answer, IDCANCEL);
}

TEST(RecordingUserInteraction, RecordsSignalsAndCursor) {
  ScopedRecordingUI ui;
  UI().Beep(800, 50);
  UI().PlaySound("/x/Done.wav");
  UI().SetBusyCursor(true);
  EXPECT_TRUE(ui.Busy());
  UI().SetBusyCursor(false);
  UI().ProcessMessages();
  EXPECT_EQ(ui.Beeps(), (std::vector<RecordedBeep>{RecordedBeep{800, 50}}));
  EXPECT_EQ(ui.Sounds(), std::vector<std::filesystem::path>{"/x/Done.wav"});
  EXPECT_EQ(ui.CursorCalls(), (std::vector<bool>{true, false}));
  EXPECT_FALSE(ui.Busy());
  EXPECT_EQ(ui.ProcessMessagesCalls(), 1);
}

TEST(RecordingUserInteraction, ScopesNestAndRestore) {
  UserInteraction* before = &UI();
  {
    ScopedRecordingUI outer;
    {
      ScopedRecordingUI inner;
      UI().Beep(1, 1);
      // Calls reach the innermost scope alone. Its end brings back the one around it, so scopes
      // have to end in reverse order.
      EXPECT_TRUE(outer.Beeps().empty());
    }
    EXPECT_EQ(&UI(), &outer);
  }
  EXPECT_EQ(&UI(), before);
}
