/*
 * Drives the check list with real files in the test home, while a recorder captures the message
 * boxes and beeps for checking. Results are read from the rows, from the detector behind them or
 * from the saved file. Apply walks the rows from the bottom up, so right after it an entry's row
 * and its detector index run in opposite directions. A load or Cancel fills the rows in detector
 * order again, unless the list is sorted.
 */
#include "sequence/ui/VectorProcessingUi.h"

#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace sequence;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

namespace {

// Folds tick, name and value into one string per row, so a single comparison covers row count,
// order and check state.
std::vector<std::string> Rows(const QListWidget& list) {
  std::vector<std::string> rows;
  for (int i = 0; i < list.count(); ++i)
    rows.push_back((list.item(i)->checkState() == Qt::Checked ? "[x] " : "[ ] ") +
                   list.item(i)->text().toStdString());
  return rows;
}

class VectorListTest : public ::testing::Test {
protected:
  // Members are built in this order and destroyed in reverse, so the recorder is in place for the
  // list's whole life.
  platform::ScopedRecordingUI ui;
  TQuarnVectorList list;
  std::filesystem::path file = TestHome() / VectorDatabaseName;
};

TEST_F(VectorListTest, FirstRunContentIsAppliedInReverseRowOrderAndSaved) {
  EXPECT_TRUE(list.Respond2DeleteKey());
  EXPECT_TRUE(list.MultiSelect());
  // Each sample goes in at the top, so the degenerated one, added first, ends at the bottom; Apply
  // then reads upwards and gives it detector index 0.
  list.BuildSampleVectors(file);
  EXPECT_EQ(Rows(list),
            (std::vector<std::string>{"[x] Sample recognition seq (reverse)=CAGCGATGACGTGGGCAGAGA",
                                      "[x] Sample recognition seq=AGACGAAGTAA",
                                      "[ ] Degenerated recognition seq=TCAGAATTACW"}));
  const TVectorDetector& detector = list.VectorProcessor();
  ASSERT_EQ(detector.Count(), 3);
  EXPECT_EQ(detector.GetName(0), "Degenerated recognition seq");
  EXPECT_FALSE(detector.ItemIsActive(0));
  // Unticked entries stay out of VectorNames, so it holds two names while Count is 3.
  EXPECT_EQ(detector.VectorNames, (std::vector<std::string>{"Sample recognition seq",
                                                            "Sample recognition seq (reverse)"}));
  EXPECT_EQ(ReadFileBytes(file).size(), 3 * VectorRecordSize);
}

TEST_F(VectorListTest, ShowsTicksAndSavesTheDatabase) {
  {
    // A separate detector writes the file, so loading is tested without relying on the control's
    // own Apply and save.
    TVectorDetector detector;
    detector.BuildSampleVectors(file);
  }
  // Sorting compares the whole row text: after the shared "Sample recognition seq", a space comes
  // before "=", which puts the reverse entry above the forward one.
  list.SetSorted(true);
  list.LoadFromFile(file);
  EXPECT_EQ(Rows(list),
            (std::vector<std::string>{"[ ] Degenerated recognition seq=TCAGAATTACW",
                                      "[x] Sample recognition seq (reverse)=CAGCGATGACGTGGGCAGAGA",
                                      "[x] Sample recognition seq=AGACGAAGTAA"}));
  EXPECT_EQ(list.currentRow(), 0);
  EXPECT_EQ(list.GetSelVectorName(), "Degenerated recognition seq");
  EXPECT_EQ(list.GetSelVectorSeq(), "TCAGAATTACW");

  list.SetRowChecked(0, true);                              // tick the degenerated one
  list.SetRowChecked(2, false);                             // untick the forward one
  EXPECT_EQ(list.VectorProcessor().VectorNames.size(), 2u); // not applied yet
  list.Apply();
  list.SaveToFile(file);

  TQuarnVectorList again;
  again.LoadFromFile(file);
  again.LoadFromFile(file); // a second load does not double the rows
  ASSERT_EQ(again.count(), 3);
  const TVectorDetector& detector = again.VectorProcessor();
  // Entries are checked by name because Apply reversed the sorted rows before saving: the forward
  // sample now comes first.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(detector.ItemIsActive(i), detector.GetName(i) != "Sample recognition seq")
        << detector.GetName(i);
  // The degenerated entry is active now: its two variants are searched.
  EXPECT_EQ(detector.VectorSequences.size(), 3u);

  // Cancel drops edits that were not applied.
  again.SetRowChecked(0, !again.RowChecked(0));
  const bool ticked = again.RowChecked(0);
  again.Cancel();
  EXPECT_NE(again.RowChecked(0), ticked);
}

TEST_F(VectorListTest, RefusedEntriesAreExplained) {
  ASSERT_TRUE(list.AddVector("  Primer A ", "acgt", true));
  EXPECT_EQ(list.RowName(0), "Primer A");
  EXPECT_EQ(list.RowValue(0), "ACGT");
  EXPECT_FALSE(list.AddVector("primer a", "ACGT", true));
  EXPECT_FALSE(list.AddVector("   ", "ACGT", true));
  EXPECT_FALSE(list.AddVector("Other", "ACGTU", true));
  EXPECT_FALSE(list.AddVector("Empty", "", true));
  ASSERT_EQ(ui.Boxes().size(), 4u);
  EXPECT_EQ(ui.Boxes()[0].text, "A recognition sequence with the same name already exists in "
                                "database.");
  EXPECT_EQ(ui.Boxes()[1].text, "Name cannot be empty!");
  // Positions count from 1: U is the fifth letter of "ACGTU".
  EXPECT_EQ(ui.Boxes()[2].text, "The sequence contains the invalid character 'U' at position 5");
  EXPECT_EQ(list.count(), 1);
  // New rows go to the top, also in a sorted list; an "=" in a name stays in the name.
  list.SetSorted(true);
  // By name this row belongs below "Primer A", so finding it at row 0 shows that no sort follows
  // the insertion.
  ASSERT_TRUE(list.AddVector("Zeta=1", "GG", false));
  EXPECT_EQ(list.RowName(0), "Zeta=1");
  list.Apply();
  EXPECT_EQ(list.VectorProcessor().GetName(1), "Zeta=1");
  EXPECT_EQ(list.VectorProcessor().GetValue(1), "GG");
}

TEST_F(VectorListTest, DeletingTheLastRowSelectsTheNewLastRow) {
  // Each name is inserted above the previous one, so rows 0 to 4 read a, b, c, d, e.
  for (const char* name : {"e", "d", "c", "b", "a"})
    list.AddVector(name, "ACGT", true);
  list.clearSelection();
  list.item(4)->setSelected(true);
  // The control deletes on key release, so no press is needed; sendEvent returns only after the
  // handler has run.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(&list, &release);
  ASSERT_EQ(list.count(), 4);
  EXPECT_EQ(list.currentRow(), 3);
  EXPECT_TRUE(list.item(3)->isSelected());
  list.clearSelection();
  // Row 3 is still current here, but deletion goes by the selection, so nothing is removed.
  list.DeleteSelected();
  ASSERT_EQ(ui.Beeps().size(), 1u);
  EXPECT_EQ(ui.Beeps()[0], (platform::RecordedBeep{300, 30}));
  EXPECT_EQ(list.count(), 4);
}

TEST_F(VectorListTest, AMissingFileFailsTheAssertionAfterTheMessage) {
  EXPECT_THROW(list.LoadFromFile(TestHome() / "missing.pDB"), platform::EAssertionFailed);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text.rfind("File does not exist!", 0), 0u);
}

} // namespace
