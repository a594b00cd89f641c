// Screenshots of the Project Manager: the project builder with the Sample Explorer on the
// sample reads, a Job List and the preview, then every option page (build/screens/*.png).
#include "apps/dnawelto/ui/FrmManager.h"

#include "apps/dnawelto/tests/ui/AppDataFixture.h"

#include "foundation/ccAppData.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/cvFileListBox.h"
#include "platform/testing/Screens.h"
#include "platform/testing/TestEnvironment.h"

#include <QTabWidget>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace dnawelto {
namespace {

using testing_support::SaveScreen;

class ProjManagerScreens : public ::testing::Test {
protected:
  // As a fixture member it is built before the test body and destroyed after it, so it outlives
  // the manager window each test makes.
  dnawelto_testing::ScopedAppData app;
};

TEST_F(ProjManagerScreens, PagesOfASequenceAssembly) {
  TFrmManager manager;
  manager.LoadIni();
  manager.SetTaskID(1);
  const std::string pairs = (testing_support::TestDataDir() / "sanger-pairs").string() + "/";
  manager.ExplorerGoTo(pairs);
  manager.SetOutputFolder(pairs);
  manager.AddAllFiles();
  manager.pnlPreview->Expand();
  // Row 0 can only be selected once the folder has been read, so this follows the navigation and
  // the adding of files.
  manager.FileList->setCurrentRow(0);
  SaveScreen(manager, "projman-builder", 1000, 680);
  manager.PreviewChromatogram(manager.FileList);
  SaveScreen(manager, "projman-builder-preview", 1000, 680);
  for (QWidget* page : {manager.tabProjOpt, manager.tabTrim, manager.tabVectors}) {
    manager.PageControl->setCurrentWidget(page);
    // The page's object name goes into the file name, which keeps the pictures of the three pages
    // apart.
    SaveScreen(manager, "projman-" + page->objectName(), 1000, 680);
  }
}

TEST_F(ProjManagerScreens, LayoutsOfOtherTasks) {
  TFrmManager manager;
  manager.LoadIni();
  const std::string pairs = (testing_support::TestDataDir() / "sanger-pairs").string() + "/";
  manager.ExplorerGoTo(pairs);
  // One manager goes through all four tasks, so each picture also depends on the layout being
  // rebuilt from the task before it.
  for (int task : {3, 8, 9, 12}) {
    manager.SetTaskID(task);
    SaveScreen(manager, QString("projman-task%1").arg(task), 1000, 680);
  }
  // The loop ended on task 12, so task 3 is set again before its mutations page is brought to the
  // front.
  manager.SetTaskID(3);
  manager.PageControl->setCurrentWidget(manager.tabMutations);
  SaveScreen(manager, "projman-tabMutations", 1000, 680);
  manager.SetTaskID(12);
  manager.PageControl->setCurrentWidget(manager.tabBatchProjOpt);
  SaveScreen(manager, "projman-tabBatchProjOpt", 1000, 680);
}

} // namespace
} // namespace dnawelto
