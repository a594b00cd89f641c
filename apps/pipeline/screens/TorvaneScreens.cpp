// The pipeline's main window after a search -> link -> summary run against the fake
// E-utilities, for people to look at.
#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/eLink.h"
#include "apps/pipeline/eSummary.h"
#include "apps/pipeline/tests/EUtilsTestSupport.h"
#include "apps/pipeline/tests/ui/MainWindowFixture.h"
#include "apps/pipeline/ui/FormEBlast2.h"
#include "apps/pipeline/ui/FormMerge.h"
#include "apps/pipeline/ui/FormSkins.h"
#include "apps/pipeline/ui/TaskSettingsPanel.h"
#include "apps/pipeline/ui/TorvaneGrid.h"
#include "apps/pipeline/ui/wndTaskName.h"
#include "foundation/ui/Skins.h"
#include "platform/testing/Screens.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

using namespace pipeline_test;

namespace {

// Each picture is checked only for having been saved. Nothing compares it with a reference, so a
// change in looks does not fail a test.
class TorvaneScreens : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    // The path has to be in answers before ProjSaveAs runs.
    answers.push_back(Project("Listeria/Listeria.tsk"));
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no picture is taken of a
    // window without a project.
    ASSERT_TRUE(form->ProjSaveAs());
    ui.Clear();
  }

  // Three tasks run against the fake server; the table holds their columns.
  void RunPipeline() {
    fake.Serve("esearch.fcgi", "<eSearchResult><Count>4</Count><IdList><Id>11</Id><Id>22</Id>"
                               "<Id>33</Id><Id>44</Id></IdList></eSearchResult>");
    // The answer tied to ID 11 holds two links and the general one below holds one, so the table
    // shows both a repeated and a single value.
    fake.Serve("elink.fcgi", LinkAnswer("genome_assembly", {"79781", "79782"}), {{"id", "11"}});
    fake.Serve("elink.fcgi", LinkAnswer("genome_assembly", {"79781"}));
    fake.ServeFile("esummary.fcgi",
                   QUARN_SOURCE_DIR "/apps/pipeline/tests/data/esummary_assembly.xml");
    // Set before the tasks run, so that their requests go to the fake server and not to NCBI.
    form->Services().EUtilitiesUrl = fake.BaseUrl();
    form->snpTaskDelay->setValue(20);
    AddPrimary("Search for IDs in NCBI databases");
    AddPrimary("Get linked IDs in NCBI databases");
    // The cast is unchecked, so this task name must be the one that creates a TESummary.
    auto& summary = static_cast<pipeline::TESummary&>(AddPrimary("NCBI Summary"));
    // Counts the columns passed so far. Those at 0 to 7 are ticked and the rest are explicitly
    // unticked, which keeps the table narrow enough for the picture.
    int shown = 0;
    for (pipeline::RColumn& column : summary.Columns())
      column.Show = shown++ < 8;
    form->spnStartFrom->setValue(1);
    form->ExecuteAll();
  }

  // GoogleTest builds a new fixture object for each test, so answers served in one test do not
  // reach another.
  FakeEUtilsServer fake;
};

TEST_F(TorvaneScreens, ResultsTable) {
  RunPipeline();
  form->pgMain->setCurrentWidget(form->tabResults);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_results", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, TaskBuilderWithThePlainPanel) {
  RunPipeline();
  form->pgMain->setCurrentWidget(form->tabBuilder);
  // Rows count from 0, so row 2 is the summary task, after search and link.
  form->lstCurrTasks->setCurrentRow(2);
  form->ShowTaskParams();
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, TaskBuilderWithTheGenomePanel) {
  // Adding the task is enough to show its panel, so no run and no server answers are needed here.
  AddPrimary("NCBI Get genome/assembly folder");
  form->pgMain->setCurrentWidget(form->tabBuilder);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder_genome", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, TaskBuilderWithTheBlastPanel) {
  AddPrimary("NCBI Blast");
  form->pgMain->setCurrentWidget(form->tabBuilder);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder_blast", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, TaskBuilderWithTheSearchAndLinkPanels) {
  form->pgMain->setCurrentWidget(form->tabBuilder);
  AddPrimary("Search for IDs in NCBI databases");
  // Taken before the link task is added, while the search panel is still the one on view.
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder_search", 1200, 560).isEmpty());
  auto& link = static_cast<pipeline::TELink&>(AddPrimary("Get linked IDs in NCBI databases"));
  link.DBFrom = "genome";
  link.DBTo = "nuccore";
  link.Term = "srcdb+refseq[prop]";
  // The three fields were set on the task itself and not through the widgets, so the panel must be
  // filled again before the picture.
  form->ShowTaskParams();
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder_link", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, TaskBuilderWithTheFetchAndSummaryPanels) {
  form->pgMain->setCurrentWidget(form->tabBuilder);
  AddPrimary("NCBI Fetch Nucleotide");
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder_fetch", 1200, 560).isEmpty());
  // The fetch task stays in the list, so the second picture shows two tasks with the summary
  // selected last.
  AddPrimary("NCBI Summary");
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_builder_summary", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, TaskBuilderWithThePhastAndImgPanels) {
  form->pgMain->setCurrentWidget(form->tabBuilder);
  // Show receives a bare pointer, so the vector keeps every task alive while the form goes on to
  // the next one.
  std::vector<std::unique_ptr<pipeline::TTask>> tasks;
  for (const char* task :
       {"Phast Job Builder", "Phast Send Jobs", "Phast Summary", "IMG Genome Importer"}) {
    // Shown straight: the job list refuses a task after one whose settings are incomplete.
    tasks.push_back(form->Factory().CreateTaskByName(task, nullptr));
    tasks.back()->ProjectPath = Project("Listeria/");
    form->Panels().Show(form->pnlTaskParam, tasks.back().get());
    // Spaces become underscores and letters lower case: "Phast Job Builder" gives
    // "torvane_panel_phast_job_builder".
    QString name = QString("torvane_panel_") + task;
    EXPECT_FALSE(
        testing_support::SaveScreen(*form, name.replace(' ', '_').toLower(), 1200, 560).isEmpty());
  }
}

TEST_F(TorvaneScreens, MergeWindow) {
  pipeline::TfrmMerge merge;
  merge.edtOutput->setText(QString::fromStdString(Project("queries/merged.fasta")));
  // Enabled by hand, since no input files are loaded in this window.
  merge.btnBuildFasta->setEnabled(true);
  EXPECT_FALSE(testing_support::SaveScreen(merge, "torvane_merge").isEmpty());
}

TEST_F(TorvaneScreens, BlastParameterTabs) {
  pipeline::TfrmBlastParam& params = *form->frmBlastParam;
  // The order must follow the values of TBlastType, because the same number picks both the tab and
  // the picture's name. Tab 1, for example, is saved as blastp.
  const char* names[] = {"blastn", "blastp", "blastx", "tblastn", "tblastx"};
  for (int tab = 0; tab < 5; ++tab) {
    params.ShowProgramTab(static_cast<pipeline::TBlastType>(tab));
    EXPECT_FALSE(
        testing_support::SaveScreen(params, QString("torvane_blast_params_") + names[tab], 990, 409)
            .isEmpty());
  }
}

TEST_F(TorvaneScreens, SettingsAndAbout) {
  form->pgMain->setCurrentWidget(form->tabSettings);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_settings", 1200, 560).isEmpty());
  form->pgMain->setCurrentWidget(form->tabAbout);
  EXPECT_FALSE(testing_support::SaveScreen(*form, "torvane_about", 1200, 560).isEmpty());
}

TEST_F(TorvaneScreens, SkinSelectorInEachSkin) {
  const std::string folder = QUARN_SOURCE_DIR "/apps/dnawelto/system/skins";
  form->pgMain->setCurrentWidget(form->tabSettings);
  for (const char* skin : {"Welto Light.qss", "Welto Dark.qss"}) {
    // The skin is loaded before the pictures of this round, so the main window and the selector
    // appear in the same one.
    foundation::LoadSkin(skin, folder);
    // Takes the part before the first dot, so "Welto Light.qss" gives "welto_light".
    const QString name = QString(skin).section('.', 0, 0).replace(' ', '_').toLower();
    EXPECT_FALSE(
        testing_support::SaveScreen(*form, "torvane_settings_" + name, 1200, 560).isEmpty());
    pipeline::TfrmSkins selector(form.get(), folder);
    EXPECT_FALSE(testing_support::SaveScreen(selector, "torvane_skins_" + name).isEmpty());
  }
  // The selector must also open when its folder does not exist.
  pipeline::TfrmSkins missing(form.get(), "/nonexistent/skins");
  EXPECT_FALSE(testing_support::SaveScreen(missing, "torvane_skins_missing").isEmpty());
  // Goes back to the default, so that the dark skin loaded last does not carry over into later
  // tests.
  foundation::SwitchToDefaultSkin();
}

// The dialog stands alone and is filled directly, so the texts need not belong to a saved project.
TEST_F(TorvaneScreens, TaskDetails) {
  pipeline::TfrmTaskName dialog;
  dialog.edtName->setText("Listeria assemblies");
  dialog.edtDesc->setText("Search, link to assemblies and summarise them");
  EXPECT_FALSE(testing_support::SaveScreen(dialog, "torvane_task_details").isEmpty());
}

} // namespace
