// Project files in the main window: the round trip, backups, and names asked before writing.
#include "MainWindowFixture.h"

#include "apps/pipeline/ProjectFiles.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/ui/PredefListBox.h"
#include "apps/pipeline/ui/TorvaneGrid.h"

#include <QCheckBox>
#include <QSpinBox>

#include <regex>

namespace fs = std::filesystem;
using namespace pipeline_test;
using testing_support::ReadFileBytes;

namespace {

class ProjectFiles : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    ui.Clear();
  }
  // Two tasks, a table with a wide cell and set column widths.
  void FillProject() {
    AddPrimary("Search for IDs in NCBI databases");
    AddFilter().ColInput = "Genome_ID";
    // The second line ends in a comma, so the round trip also covers an empty cell.
    form->Table().ImportCSV(std::vector<std::string>{"Genome_ID,Name", "11,alpha beta", "22,"},
                            ",");
    // Numbering adds a column to the two imported ones, which is why three widths are set below.
    form->Table().NumberRows();
    form->Grid->RefreshData();
    form->Grid->SetColumnWidths({40, 95, 130});
    form->spnStartFrom->setValue(2); // selects the second line
    // Must follow the spin box, which moves the selection to row 1. Going back to row 0 makes the
    // start position and the selection differ, so a reload has to restore each of them.
    form->lstCurrTasks->setCurrentRow(0);
  }
};

TEST_F(ProjectFiles, SaveReloadSaveIsByteIdentical) {
  FillProject();
  // Queued before the call because ProjSaveAs takes its file name from here instead of from a
  // user.
  answers.push_back(Project("a/First.tsk"));
  ASSERT_TRUE(form->ProjSaveAs());
  for (const char* ext : {".tsk", ".trv", ".trv.hdr", ".rtf"})
    EXPECT_TRUE(fs::exists(Project("a/First") + ext)) << ext;

  // A new window holds nothing of the old one, so whatever is checked next must have come from the
  // files.
  CloseWindow();
  OpenWindow();
  ASSERT_TRUE(form->LoadProject(Project("a/First.tsk")));
  EXPECT_EQ(form->Tasks().Count(), 2);
  EXPECT_EQ(form->spnStartFrom->value(), 2);
  EXPECT_EQ(form->lstCurrTasks->currentRow(), 0);
  EXPECT_EQ(form->Grid->ColumnWidths(), (std::vector<int>{40, 95, 130}));
  ASSERT_TRUE(form->SaveProjectAs(Project("a/Second.tsk")));
  // Saving the reloaded project under a second name must give the same bytes, so any value lost or
  // rewritten on loading shows up here. The .rtf file is not part of this comparison.
  for (const char* ext : {".tsk", ".trv", ".trv.hdr"})
    EXPECT_EQ(ReadFileBytes(Project("a/First") + ext), ReadFileBytes(Project("a/Second") + ext))
        << ext;
}

TEST_F(ProjectFiles, BackupsGetUniqueNamesAndTheProjectKeepsItsName) {
  FillProject();
  answers.push_back(Project());
  ASSERT_TRUE(form->ProjSaveAs());
  const std::string first = form->ProjBackup(true);
  const std::string second = form->ProjBackup(true);
  // Three pairs of digits joined by hyphens, three joined by dots, then an optional number in
  // brackets. That number tells apart two backups whose stamps are equal because they fall within
  // one second.
  const std::regex stamp(".*/proj/Backups/\\d\\d-\\d\\d-\\d\\d \\d\\d\\.\\d\\d\\.\\d\\d"
                         "( \\(\\d+\\))?\\.tsk");
  EXPECT_TRUE(std::regex_match(first, stamp)) << first;
  EXPECT_TRUE(std::regex_match(second, stamp)) << second;
  EXPECT_NE(first, second);
  EXPECT_TRUE(fs::exists(first));
  EXPECT_TRUE(fs::exists(second));
  EXPECT_TRUE(fs::exists(pipeline::GetTableFileName(second)));
  EXPECT_EQ(ReadFileBytes(first), ReadFileBytes(Project()));
  // A backup is written under another name, but the project must go on saving to its own file.
  EXPECT_EQ(form->Tasks().FileName, Project());

  // Taken at the same moment, a third backup still finds a free name.
  const auto now = std::chrono::system_clock::now();
  // Passing the same moment twice takes the clock out of the test. The function just proposes a
  // name, so the folder and the file that occupies it are created here.
  const std::string a = pipeline::UniqueBackupFileName(Project("proj/"), now);
  fs::create_directories(fs::path(a).parent_path());
  // WriteTestFile takes a path below the test home, hence the conversion from the absolute name.
  testing_support::WriteTestFile(fs::relative(a, testing_support::TestHome()).string(), "x");
  EXPECT_NE(pipeline::UniqueBackupFileName(Project("proj/"), now), a);
}

TEST_F(ProjectFiles, SaveAfterEachTaskSavesInPlaceAndBacksUp) {
  AddFilter().ColInput = "A";
  answers.push_back(Project());
  ASSERT_TRUE(form->ProjSaveAs());
  form->chkSaveEndTsk->setChecked(true);
  // Imported after the save, so the run works on a table that the saved files do not hold yet.
  form->Table().ImportCSV(std::vector<std::string>{"A", "N/A", "1"}, ",");
  form->ExecuteCurrent();
  EXPECT_TRUE(ui.Boxes().empty()); // no box waits for the user in the middle of a run
  EXPECT_EQ(form->Tasks().FileName, Project());
  const auto backups = legacy::ListFilesOf(Project("proj/Backups"), "*.tsk", true, false);
  ASSERT_TRUE(backups.has_value());
  // One executed task leaves one backup.
  EXPECT_EQ(backups->size(), 1u);
}

TEST_F(ProjectFiles, ANeverSavedProjectAsksForANameBeforeWritingBesideIt) {
  const fs::path current = fs::current_path();
  fs::create_directories(testing_support::TestHome() / "cwd");
  // A project without a name has no folder of its own, so a file written anyway could land in the
  // current directory. An empty one makes such a stray file visible.
  fs::current_path(testing_support::TestHome() / "cwd");
  form->SaveTrvFile();
  // No answer is queued, so the name request counts as cancelled and the backup reports an empty
  // name.
  EXPECT_EQ(form->ProjBackup(), "");
  // Restored before the first ASSERT, which would leave the test and keep the changed directory
  // for the tests after it.
  fs::current_path(current);
  // SaveTrvFile and ProjBackup each asked once.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Title, "Save project as...");
  EXPECT_TRUE(fs::is_empty(testing_support::TestHome() / "cwd"));

  answers.push_back(Project());
  form->SaveTrvFile();
  EXPECT_TRUE(fs::exists(Project("proj/Project.trv")));
  EXPECT_TRUE(fs::exists(Project("proj/Project.trv.hdr")));
}

TEST_F(ProjectFiles, AMissingTableKeepsTheCurrentOneAndAProjectWithoutTasksLoads) {
  AddFilter().ColInput = "A";
  answers.push_back(Project());
  ASSERT_TRUE(form->ProjSaveAs());
  fs::remove(Project("proj/Project.trv"));
  // The table in memory now differs from the one that was saved, so finding "Kept" after the load
  // proves that it was left alone while the tasks were read.
  form->Table().ImportCSV(std::vector<std::string>{"Kept", "1"}, ",");
  ASSERT_TRUE(form->LoadProject(Project()));
  EXPECT_EQ(form->Table().getCell(0, 0), "Kept");
  EXPECT_EQ(form->Tasks().Count(), 1);

  testing_support::WriteTestFile("proj/Broken.tsk", "not a project");
  EXPECT_FALSE(form->LoadProject(Project("proj/Broken.tsk")));
  EXPECT_EQ(BoxTexts().back(), "Cannot load " + Project("proj/Broken.tsk"));
}

TEST_F(ProjectFiles, PredefinedPipelines) {
  const std::string folder = pipeline::TfrmMain::GetPredefTasksFolder();
  fs::create_directories(folder);
  form->lstPredef->RegisterFolder(folder);
  // The folder is still empty, so these eight entries, from the separator at 0 to item 7, are
  // there without any saved pipeline.
  ASSERT_EQ(form->lstPredef->count(), 8);
  EXPECT_EQ(form->lstPredef->item(0)->text(), "-----------------");
  EXPECT_EQ(form->lstPredef->item(7)->text(), "Sequence annotation");

  // A placeholder is not available.
  form->pgTasks->setCurrentWidget(form->lstPredef);
  form->lstPredef->setCurrentRow(3);
  form->AddTask();
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{"This task is not available."});

  AddPrimary("Search for IDs in NCBI databases");
  // Stands in for the dialog: it fills in both texts, and true means the user accepted.
  form->AskTaskDetails = [](std::string& name, std::string& desc) {
    name = "My chain";
    desc = "Searches genomes";
    return true;
  };
  form->SavePredef();
  ASSERT_EQ(form->lstPredef->count(), 9);
  // The saved pipeline goes above the separator and moves the other entries down by one.
  EXPECT_EQ(form->lstPredef->item(0)->text(), "My chain");
  EXPECT_EQ(form->lstPredef->item(1)->text(), "-----------------");
  // AddTask takes its choice from the list on the current page, so the page is selected before the
  // row.
  form->pgTasks->setCurrentWidget(form->lstPredef);
  form->lstPredef->setCurrentRow(0);
  form->AddTask();
  // One task came from AddPrimary and the second from the saved chain, which is appended at index
  // 1.
  EXPECT_EQ(form->Tasks().Count(), 2);
  EXPECT_EQ(form->Tasks()[1].TaskName(), "Search for IDs in NCBI databases");
}

} // namespace

namespace {

TEST_F(ProjectFiles, NewProjectAsksOnlyForATableWorthSaving) {
  AddFilter().ColInput = "A";
  form->Table().ImportCSV(std::vector<std::string>{"A", "1"}, ","); // one column: nothing to ask
  form->ProjNew();
  EXPECT_TRUE(ui.Boxes().empty());
  EXPECT_EQ(form->Tasks().Count(), 0);
  // An emptied table still has its header row, so the count is 1 and not 0.
  EXPECT_EQ(form->Table().RowCount(), 1);
  EXPECT_EQ(requests.back().Title, "Save project as...");

  AddFilter().ColInput = "A";
  form->Table().ImportCSV(std::vector<std::string>{"A,B", "1,2"}, ",");
  // The box is answered from this queue, so the answer must be there before ProjNew runs.
  ui.QueueAnswer(platform::IDCANCEL);
  form->ProjNew();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Save current project?");
  // Cancelling leaves the project as it was: the one filter added since the last ProjNew, and a
  // header with one data row.
  EXPECT_EQ(form->Tasks().Count(), 1);
  EXPECT_EQ(form->Table().RowCount(), 2);
}

} // namespace
