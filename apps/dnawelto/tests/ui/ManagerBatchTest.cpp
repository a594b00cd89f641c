// Batch work started from the Project Manager: the panel on its page, a batch by file-name
// pattern through the dispatch, batch conversion through its action.
#include "apps/dnawelto/ui/ManagerBatch.h"

#include "AppDataFixture.h"
#include "EventPump.h"
#include "apps/dnawelto/ui/FormWelto.h"
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"
#include "apps/dnawelto/ui/FrmBatchSettings.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvMemoUi.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing_support::TestDataDir;
using testing_support::TestHome;

// Crosses two set names with two endings, e.g. "Dmel_BBDCN941-10" + "_1_F.ab1", so Folder ends up
// with two complete forward/reverse pairs. copy_file without options throws when the target
// exists, so call this once per folder.
void CopySangerPairs(const fs::path& Folder) {
  fs::create_directories(Folder);
  for (const char* pair : {"Dmel_BBDCN941-10", "Dmel_TDWGB557-10"})
    for (const char* end : {"_1_F.ab1", "_2_R.ab1"})
      fs::copy_file(TestDataDir() / "sanger-pairs" / (std::string(pair) + end),
                    Folder / (std::string(pair) + end));
}

// Runs a batch by file-name pattern over Folder: the sets are the names before "_1_F"/"_2_R".
void RunPatternBatch(TFrmManager& Manager, const fs::path& Folder) {
  // The order matters: the folder has to be listed and the batch page shown before the selection
  // is made, because the selection works on the file name the page has put in edtTestBox1.
  // GuiChanged comes after both the pattern mode and the selection are set.
  TfrmBatchSettings* panel = BatchSettingsOf(Manager);
  Manager.SetTaskID(7);
  Manager.ExplorerGoTo(Folder.string() + "/");
  Manager.SetOutputFolder(Folder.string() + "/");
  panel->chkShowHelp->setChecked(false);
  Manager.PageControl->setCurrentWidget(Manager.tabBatch);
  panel->radPatternFixed->setChecked(true);
  // The set name "Dmel_BBDCN941-10" is 4 + 1 + 8 + 1 + 2 = 16 characters long. On a box still
  // empty this would select nothing, and on another file name it would cut at the wrong place.
  panel->edtTestBox1->setSelection(0, 16);
  panel->GuiChanged();
  panel->radCloseAllWnd->setChecked(true);
  Manager.DispatchTask(0);
}

// The log window lives from SetUp to TearDown, so it is created after the recording UI and the
// application data exist and is freed before either of them goes.
class ManagerBatchTest : public ::testing::Test {
protected:
  void SetUp() override { foundation::CreateLogWindow(); }
  void TearDown() override { foundation::FreeLogWindow(); }
  // Stands in for the user: Boxes() lists the message boxes shown, and QueueAnswer gives the reply
  // to a question in advance. Declared first, so it outlives app.
  platform::ScopedRecordingUI ui;
  dnawelto_testing::ScopedAppData app;
};

// Takes the same steps as RunPatternBatch, but one by one, so that the panel can be checked
// between them.
TEST_F(ManagerBatchTest, PatternBatchFromTheBatchOptionsPage) {
  const fs::path reads = TestHome() / "reads";
  CopySangerPairs(reads);

  TFrmManager manager;
  TfrmBatchSettings* panel = BatchSettingsOf(manager);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(manager.tabBatch->isAncestorOf(panel));
  manager.SetTaskID(7);
  manager.ExplorerGoTo(reads.string() + "/");
  manager.SetOutputFolder(reads.string() + "/");
  panel->chkShowHelp->setChecked(false);
  manager.PageControl->setCurrentWidget(manager.tabBatch);
  EXPECT_TRUE(panel->radPairPattern->isChecked());
  // The first of the four copied names in alphabetical order. The selection of 16 characters below
  // counts on exactly this text.
  EXPECT_EQ(panel->edtTestBox1->text(), "Dmel_BBDCN941-10_1_F.ab1");
  panel->radPatternFixed->setChecked(true);
  panel->edtTestBox1->setSelection(0, 16); // the set name before "_1_F"
  panel->GuiChanged();
  // Four files make two sets, since both ends of a pair share the selected part of the name.
  EXPECT_EQ(panel->BatchSets().TotalSets, 2);
  panel->radCloseAllWnd->setChecked(true);

  // The batch has ended when DispatchTask returns: the files are looked for right away, without
  // pumping events.
  manager.DispatchTask(0);
  // Each contig is named after its set number and the forward read of the set. The multi-FASTA
  // goes beside the reads instead and takes the name of their folder, "reads".
  const fs::path out = reads / "Assembled contigs";
  EXPECT_TRUE(fs::exists(out / "Contig - Set 01 Dmel_BBDCN941-10_1_F.FASTA"));
  EXPECT_TRUE(fs::exists(out / "Contig - Set 02 Dmel_TDWGB557-10_1_F.FASTA"));
  EXPECT_TRUE(fs::exists(reads / "reads - Multi.fasta"));
  // The batch must leave the manager unlocked, or it could not be used for the next job.
  EXPECT_FALSE(manager.Locked());
}

TEST_F(ManagerBatchTest, OpeningTheBatchPageShowsNoBoxWithoutAHelpServer) {
  TFrmManager manager;
  TfrmBatchSettings* panel = BatchSettingsOf(manager);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->chkShowHelp->isChecked()); // the first visit of the page
  manager.PageControl->setCurrentWidget(manager.tabBatch);
  EXPECT_TRUE(ui.Boxes().empty());
  // The visit itself unticks the box, so a later visit does not ask for the help again.
  EXPECT_FALSE(panel->chkShowHelp->isChecked());
  // The Help button still says why no page opens.
  panel->btnHelp->click();
  // Exactly one box, so it comes from the button and not from opening the page. An ASSERT, because
  // the next line reads element 0.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("online help is not set up"), std::string::npos);
}

TEST_F(ManagerBatchTest, BatchConversionActionWritesTheMultiFasta) {
  const fs::path a = testing_support::WriteTestFile("seqs/a.fasta", ">a\r\nACGTACGTACGT\r\n");
  const fs::path b = testing_support::WriteTestFile("seqs/b.fasta", ">b\r\nTTTTGGGGCCCC\r\n");
  TFrmManager manager;
  manager.SetTaskID(12);
  manager.SetOutputFolder(a.parent_path().string() + "/");
  // The job list is filled directly with full paths, so this run does not depend on the folder
  // shown in the explorer.
  manager.SetJobListEntries({a.string(), b.string()});
  manager.actBatchConvert->trigger();
  EXPECT_TRUE(ui.Boxes().empty());
  // The first record takes 20 bytes: 4 for ">a" and its line end, 12 bases, 2 for their line end
  // and 2 for the empty line that parts it from the next record.
  EXPECT_EQ(testing_support::ReadFileBytes(a.parent_path() / "Output" / "Output (multiFASTA).FASTA")
                .substr(0, 20),
            ">a\r\nACGTACGTACGT\r\n\r\n");
  // With no main window the batch leaves its window as a top-level one that nobody here owns, so
  // the test deletes it. topLevelWidgets returns a list of its own, which the deletion does not
  // change.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "frmBatchSeqProc") delete window;
}

// The Project Manager of the program reads the program's settings: both batch runs save their log
// with "Automatically save the Log to disk" (ticked by default) and batch cleaning drops a file
// with more records than the settings allow.
TEST_F(ManagerBatchTest, BatchRunsOfTheProgramFollowItsSettings) {
  // Declared before main, which keeps a pointer to it, so that the settings are destroyed last.
  TFrmSettings settings;
  TFrmWelto main;
  main.Settings = &settings;
  // Queued before show(), because the question comes up while the window starts.
  ui.QueueAnswer(platform::IDNO); // the first run's file-association question
  main.show();
  // Part of the start runs from the event loop; the manager is used only once that is done.
  ASSERT_TRUE(dnawelto_testing::PumpUntil([&] { return main.LateInitialized(); }));
  TFrmManager& manager = *main.ProjMan();
  ASSERT_TRUE(settings.chkAutoSaveGlobLog->isChecked());

  const fs::path reads = TestHome() / "reads";
  CopySangerPairs(reads);
  RunPatternBatch(manager, reads);
  ASSERT_TRUE(fs::exists(reads / "reads - Multi.fasta"));
  // The assembly log is named after the folder of the reads.
  EXPECT_TRUE(fs::is_regular_file(reads / "Batch assembly log - reads.RTF"));

  const fs::path two =
      testing_support::WriteTestFile("seqs/two.fasta", ">a\nACGTACGTAC\n>b\nTTGGCCAATT\n");
  const fs::path three = testing_support::WriteTestFile(
      "seqs/three.fasta", ">c\nACGTACGTAC\n>d\nTTGGCCAATT\n>e\nGGGGCCCCAA\n");
  const fs::path seqs = two.parent_path();
  // With a limit of 2, two.fasta (2 records) stays and three.fasta (3 records) is dropped.
  settings.spnDropLarge->setValue(2);
  // Sets up and runs the same cleaning each time, so the two runs below differ only in the
  // auto-save setting.
  const auto clean = [&] {
    manager.SetTaskID(11);
    manager.SetOutputFolder(seqs.string() + "/");
    manager.chkTrimEnds->setChecked(true);
    manager.radMultiFasta->setChecked(true);
    manager.SetJobListEntries({two.string(), three.string()});
    manager.actBatchClean->trigger();
  };
  clean();
  const std::string output =
      testing_support::ReadFileBytes(seqs / "Output" / "Output (multiFASTA).FASTA");
  EXPECT_NE(output.find(">"), std::string::npos);
  // These bases occur only in three.fasta, so finding them would mean the file had got through.
  // The check for ">" before it makes sure that the output is not simply empty.
  EXPECT_EQ(output.find("GGGGCCCCAA"), std::string::npos) << output;
  const fs::path log = seqs / ("Log - " + manager.ProjectOnlyName() + ".RTF");
  EXPECT_TRUE(fs::is_regular_file(log)) << log;

  // The log of the first run has to go, or it would be taken for one written by the second.
  fs::remove(log);
  settings.chkAutoSaveGlobLog->setChecked(false);
  clean();
  EXPECT_FALSE(fs::exists(log));
  // Under the main window the batch windows are MDI children, so they are closed through it rather
  // than deleted as top-level windows.
  for (QWidget* window : main.MdiChildren())
    if (window->objectName() == "frmBatchSeqProc") window->close();
}

} // namespace
} // namespace dnawelto
