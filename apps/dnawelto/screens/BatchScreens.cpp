// Screenshots of the batch work: the "Batch options" page with sets found by a separator and by
// an invariable part, and the batch processing window after a conversion (build/screens/*.png).
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"

#include "apps/dnawelto/tests/ui/AppDataFixture.h"
#include "apps/dnawelto/ui/FrmBatchSettings.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/ManagerBatch.h"

#include "foundation/ccAppData.h"
#include "foundation/clRamLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <memory>

namespace dnawelto {
namespace {

using testing_support::SaveScreen;

// Each test gets a fresh fixture. The members are built in this order and destroyed in reverse, so
// ui is in place before app is set up and until app is gone.
class BatchScreens : public ::testing::Test {
protected:
  platform::ScopedRecordingUI ui;
  dnawelto_testing::ScopedAppData app;
};

// Takes three pictures of one manager window, changing the task or the pattern between them.
TEST_F(BatchScreens, BatchOptionsPage) {
  TFrmManager manager;
  manager.LoadIni();
  const std::string pairs = (testing_support::TestDataDir() / "sanger-pairs").string() + "/";
  manager.ExplorerGoTo(pairs);
  manager.SetOutputFolder(pairs);
  manager.SetTaskID(8);
  // The reference is kept across the later SetTaskID(7), so the manager must go on using the same
  // settings panel.
  TfrmBatchSettings& panel = *BatchSettingsOf(manager);
  panel.chkShowHelp->setChecked(false);
  manager.PageControl->setCurrentWidget(manager.tabBatch);
  SaveScreen(manager, "batch-options-folders", 1000, 680);

  manager.SetTaskID(7);
  manager.PageControl->setCurrentWidget(manager.tabBatch);
  // Positions count from 0: characters 13 and 14 are selected, leaving the 13 characters 0 to 12
  // as the name.
  panel.edtTestBox1->setSelection(13, 2); // "-1": the pair's name comes before it
  panel.GuiChanged();
  SaveScreen(manager, "batch-options-separator", 1000, 680);
  panel.radPatternFixed->setChecked(true);
  // The first 16 characters, so the 13 of the name, the two of "-1" and one more. GuiChanged comes
  // after the selection so that the picture shows its result.
  panel.edtTestBox1->setSelection(0, 16);
  panel.GuiChanged();
  SaveScreen(manager, "batch-options-fixed", 1000, 680);
}

TEST_F(BatchScreens, BatchProcessingWindow) {
  RBatchSeqOptions options;
  options.ProjectFolder = testing_support::TestHome().string() + "/";
  options.ProjectName = "seqs";
  options.InputFolder = options.ProjectFolder;
  // Two one-sequence FASTA files and a third file that holds no sequence, so the batch also meets
  // an input of another kind.
  options.Files = {
      testing_support::WriteTestFile("a.fasta", ">first\r\nACGTACGTACGTAC\r\n").string(),
      testing_support::WriteTestFile("b.fasta", ">second\r\nGGGGCCCCAAAATTTT\r\n").string(),
      testing_support::WriteTestFile("notes.doc", "x").string()};
  // Declared before the window, which receives it by reference, so the log is destroyed after the
  // window.
  foundation::TRamLog managerLog;
  TfrmBatchSeqProc window;
  // The picture is taken as soon as this returns, with no wait in between.
  window.StartProcessing(options, managerLog);
  SaveScreen(window, "batch-seq-processing", 640, 480);
}

} // namespace
} // namespace dnawelto
