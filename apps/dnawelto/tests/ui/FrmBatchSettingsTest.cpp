// The batch settings panel: the sets follow the choices and the selection in the example name.
#include "apps/dnawelto/ui/FrmBatchSettings.h"

#include "AppDataFixture.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

// The panel reads its data through the callbacks built by Sources, and these refer back to the
// fixture. A panel is a local of the test body, so it is gone before the fixture members it reads.
class FrmBatchSettingsTest : public ::testing::Test {
protected:
  TBatchPanelSources Sources() {
    TBatchPanelSources sources;
    // The list is read at call time, so a test can change files after building the panel and the
    // panel sees the change.
    sources.ExplorerFiles = [this] { return files; };
    sources.SelectedExplorerFile = [this] { return files.empty() ? "" : files.front(); };
    sources.SetTaskID = [this](int id) { tasks.push_back(id); };
    return sources;
  }
  platform::ScopedRecordingUI ui;
  std::vector<std::string> files = {"/r/A1_1.ab1", "/r/B2_1.ab1", "/r/A1_2.ab1", "/r/B2_2.ab1"};
  std::vector<int> tasks;
  dnawelto_testing::ScopedAppData app;
};

TEST_F(FrmBatchSettingsTest, SelectedSeparatorGroupsTheExplorerFiles) {
  TfrmBatchSettings panel(Sources());
  EXPECT_TRUE(tasks.empty()); // building the panel picks no task
  EXPECT_TRUE(panel.grpPatternType->isHidden());
  EXPECT_EQ(panel.Pairs->toPlainText().toStdString(), "No paires detected.");

  panel.radPairPattern->setChecked(true);
  EXPECT_EQ(tasks, std::vector<int>{7});
  EXPECT_FALSE(panel.grpPatternType->isHidden());
  panel.ImportFileName();
  EXPECT_EQ(panel.edtTestBox1->text(), "A1_1.ab1");
  // Positions count from 0: in "A1_1.ab1" index 2 is the underscore, so one selected character is
  // the separator.
  panel.edtTestBox1->setSelection(2, 1); // "_"
  panel.GuiChanged();
  // The names before the separator are A1, B2, A1, B2, so the interleaved list is regrouped into
  // two sets of two.
  EXPECT_EQ(panel.Pairs->toPlainText().toStdString(),
            "    A1_1\n    A1_2\n ---\n    B2_1\n    B2_2");
  // Selection 2 to 3 in the edit box becomes 3 to 4 here: the sets count characters from 1, with
  // the stop one past the end.
  EXPECT_EQ(panel.BatchSets().SelStart, 3);
  EXPECT_EQ(panel.BatchSets().SelStop, 4);

  // Invariable part: the first two characters.
  panel.radPatternFixed->setChecked(true);
  EXPECT_TRUE(panel.grpSeparFileName->isHidden());
  panel.edtTestBox1->setSelection(0, 2);
  panel.GuiChanged();
  // The first two characters are A1 or B2, so the four files again make two sets.
  EXPECT_EQ(panel.BatchSets().TotalSets, 2);

  panel.ShowTask(8);
  EXPECT_TRUE(panel.radPairFolders->isChecked());
  EXPECT_EQ(tasks.back(), 7); // showing a task does not set it again
  panel.radCloseSuccessWnd->setChecked(true);
  EXPECT_EQ(panel.WindowChoice(), bwCloseSuccess);

  // With no files, SelectedExplorerFile returns an empty name and the box shows the hint instead.
  files.clear();
  panel.ImportFileName();
  EXPECT_EQ(panel.edtTestBox1->text(), "The JOB LIST is empty! Please add the files you want to "
                                       "assemble into the JOB LIST.");
}

TEST_F(FrmBatchSettingsTest, ThePatternOutlivesTheExampleBoxLosingFocus) {
  TfrmBatchSettings panel(Sources());
  panel.radPairPattern->setChecked(true);
  panel.ImportFileName();
  panel.edtTestBox1->setSelection(2, 1); // "_"
  panel.GuiChanged();
  ASSERT_EQ(panel.BatchSets().TotalSets, 2);
  // A click on another control (or the start button, or another page) takes the focus away;
  // the separator picked in the box is still the pattern afterwards.
  QFocusEvent focusOut(QEvent::FocusOut, Qt::MouseFocusReason);
  // The event is delivered directly, so the handler runs at once and the panel need not be shown
  // or hold the focus.
  QCoreApplication::sendEvent(panel.edtTestBox1, &focusOut);
  panel.radFixedPart2->setChecked(true);
  panel.radFixedPart1->setChecked(true);
  EXPECT_EQ(panel.edtTestBox1->selectedText(), "_");
  EXPECT_EQ(panel.BatchSets().TotalSets, 2);
}

TEST_F(FrmBatchSettingsTest, ChoicesComeBackInTheNextRun) {
  {
    // The inner scope destroys this panel before the next one is built, so the choices must be
    // kept outside the panel.
    TfrmBatchSettings panel(Sources());
    panel.radPairPattern->setChecked(true);
    panel.radPatternFixed->setChecked(true);
    panel.radCloseAllWnd->setChecked(true);
    panel.chkShowHelp->setChecked(false);
  }
  // Drops the 7 recorded by the first panel, so the last check covers only the restoring.
  tasks.clear();
  TfrmBatchSettings panel(Sources());
  EXPECT_TRUE(panel.radPairPattern->isChecked());
  EXPECT_TRUE(panel.radPatternFixed->isChecked());
  EXPECT_EQ(panel.WindowChoice(), bwCloseAll);
  EXPECT_FALSE(panel.chkShowHelp->isChecked()); // the help page opened once
  EXPECT_FALSE(panel.grpPatternType->isHidden());
  EXPECT_TRUE(tasks.empty());
}

} // namespace
} // namespace dnawelto
