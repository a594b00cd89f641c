// Batch work started from the Project Manager: the panel on its page, a batch by file-name
// pattern through the dispatch, batch conversion through its action.
#include "apps/dnawelto/ui/ManagerBatch.h"

#include "AppDataFixture.h"
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"
#include "apps/dnawelto/ui/FrmBatchSettings.h"
#include "apps/dnawelto/ui/FrmManager.h"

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

class ManagerBatchTest : public ::testing::Test {
protected:
  void SetUp() override { foundation::CreateLogWindow(); }
  void TearDown() override { foundation::FreeLogWindow(); }
  platform::ScopedRecordingUI ui;
  dnawelto_testing::ScopedAppData app;
};

TEST_F(ManagerBatchTest, PatternBatchFromTheBatchOptionsPage) {
  const fs::path reads = TestHome() / "reads";
  fs::create_directories(reads);
  for (const char* pair : {"Dmel_BBDCN941-10", "Dmel_TDWGB557-10"})
    for (const char* end : {"_1_F.ab1", "_2_R.ab1"})
      fs::copy_file(TestDataDir() / "sanger-pairs" / (std::string(pair) + end),
                    reads / (std::string(pair) + end));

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
  EXPECT_EQ(panel->edtTestBox1->text(), "Dmel_BBDCN941-10_1_F.ab1");
  panel->radPatternFixed->setChecked(true);
  panel->edtTestBox1->setSelection(0, 16); // the set name before "_1_F"
  panel->GuiChanged();
  EXPECT_EQ(panel->BatchSets().TotalSets, 2);
  panel->radCloseAllWnd->setChecked(true);

  manager.DispatchTask(0);
  const fs::path out = reads / "Assembled contigs";
  EXPECT_TRUE(fs::exists(out / "Contig - Set 01 Dmel_BBDCN941-10_1_F.FASTA"));
  EXPECT_TRUE(fs::exists(out / "Contig - Set 02 Dmel_TDWGB557-10_1_F.FASTA"));
  EXPECT_TRUE(fs::exists(reads / "reads - Multi.fasta"));
  EXPECT_FALSE(manager.Locked());
}

TEST_F(ManagerBatchTest, OpeningTheBatchPageShowsNoBoxWithoutAHelpServer) {
  TFrmManager manager;
  TfrmBatchSettings* panel = BatchSettingsOf(manager);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->chkShowHelp->isChecked()); // the first visit of the page
  manager.PageControl->setCurrentWidget(manager.tabBatch);
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_FALSE(panel->chkShowHelp->isChecked());
  // The Help button still says why no page opens.
  panel->btnHelp->click();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_NE(ui.Boxes()[0].text.find("online help is not set up"), std::string::npos);
}

TEST_F(ManagerBatchTest, BatchConversionActionWritesTheMultiFasta) {
  const fs::path a = testing_support::WriteTestFile("seqs/a.fasta", ">a\r\nACGTACGTACGT\r\n");
  const fs::path b = testing_support::WriteTestFile("seqs/b.fasta", ">b\r\nTTTTGGGGCCCC\r\n");
  TFrmManager manager;
  manager.SetTaskID(12);
  manager.SetOutputFolder(a.parent_path().string() + "/");
  manager.SetJobListEntries({a.string(), b.string()});
  manager.actBatchConvert->trigger();
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(testing_support::ReadFileBytes(a.parent_path() / "Output" / "Output (multiFASTA).FASTA")
                .substr(0, 20),
            ">a\r\nACGTACGTACGT\r\n\r\n");
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "frmBatchSeqProc") delete window;
}

} // namespace
} // namespace dnawelto
