// The settings panels: which window shows a task, what filling and editing do to the task.
#include "MainWindowFixture.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/ui/FormEFetch.h"
#include "apps/pipeline/ui/FormEGenome.h"
#include "apps/pipeline/ui/FormESummary.h"
#include "apps/pipeline/ui/FormTaskRemoveNA.h"
#include "apps/pipeline/ui/TaskSettingsPanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>

using namespace pipeline_test;

namespace {

class TaskPanels : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    ui.Clear();
  }
};

TEST_F(TaskPanels, EachTaskGetsItsWindowOrThePlainOne) {
  auto& search = AddPrimary("NCBI Summary");
  pipeline::TTaskSettingsForm* shown = form->Panels().Shown();
  ASSERT_NE(shown, nullptr);
  EXPECT_NE(dynamic_cast<pipeline::TfrmSummary*>(shown), nullptr);
  EXPECT_EQ(shown->SettingsGroup()->parentWidget(), form->pnlTaskParam);
  EXPECT_EQ(shown->lblTaskDescr->text().toStdString(), search.TaskDesc());
  // E-utilities tasks got the NCBI identity before their panel was shown.
  EXPECT_EQ(static_cast<pipeline::TeUtilsTask&>(search).ReportName, "Quenby");
  for (const char* fetch : {"NCBI Fetch Nucleotide", "NCBI Fetch Protein", "NCBI Fetch Taxonomy",
                            "NCBI Fetch PubMed"}) {
    AddPrimary(fetch);
    EXPECT_NE(dynamic_cast<pipeline::TfrmFetch*>(form->Panels().Shown()), nullptr) << fetch;
    form->RemoveTask();
  }
  // Every primary task has its own window.
  for (int i = 0; i < form->lstAvailTasks->count(); ++i) {
    const std::string name = form->lstAvailTasks->item(i)->text().toStdString();
    AddPrimary(name);
    EXPECT_NE(form->Panels().Shown(), &form->Panels().Generic()) << name;
    form->RemoveTask();
  }

  auto& genome = AddPrimary("NCBI Get genome/assembly folder");
  ASSERT_NE(dynamic_cast<pipeline::TfrmGenome*>(form->Panels().Shown()), nullptr);
  // Only one panel at a time.
  EXPECT_FALSE(form->Panels().Generic().IsParented());
  AddFilter();
  ASSERT_NE(dynamic_cast<pipeline::TfrmRemoveNA*>(form->Panels().Shown()), nullptr);
  (void)genome;

  // Removing every task leaves no panel.
  for (int i = 0; i < 3; ++i)
    form->RemoveTask();
  EXPECT_EQ(form->Panels().Shown(), nullptr);
  EXPECT_EQ(form->spnStartFrom->value(), 0);
}

TEST_F(TaskPanels, FillingChangesNothingAndEditsReachTheTaskAtOnce) {
  auto& genome = static_cast<pipeline::TGenome&>(AddPrimary("NCBI Get genome/assembly folder"));
  auto* panel = dynamic_cast<pipeline::TfrmGenome*>(form->Panels().Shown());
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(genome.DirPrefix, "Genome_");
  EXPECT_FALSE(genome.UpdateMode);
  EXPECT_FALSE(panel->chkUpdateMode->isChecked());
  panel->edtFolderPref->setText("a|b?c:d\\e");
  EXPECT_EQ(genome.DirPrefix, "a b c:d\\e");
  panel->chkUpdateMode->click();
  EXPECT_TRUE(genome.UpdateMode);
  EXPECT_FALSE(panel->btnPreset != nullptr && panel->btnPreset->isVisible());

  // The plain window still edits any task it is given.
  auto& phast = AddPrimary("Phast Summary");
  auto& generic = form->Panels().Generic();
  form->Panels().UnparentAll();
  generic.ParentIt(form->pnlTaskParam, &phast);
  const std::string output = phast.ColOutput;
  EXPECT_EQ(generic.edtColOut->text().toStdString(), output);
  generic.edtColOut->setText("IDs");
  EXPECT_EQ(phast.ColOutput, "IDs");

  // One window serves every task of its kind: the genome panel now shows the other genome task.
  auto& other = static_cast<pipeline::TGenome&>(AddPrimary("NCBI Get genome/assembly folder"));
  EXPECT_EQ(panel->Task(), &other);
  EXPECT_EQ(panel->edtFolderPref->text(), "Genome_");
  EXPECT_EQ(genome.DirPrefix, "a b c:d\\e");
}

} // namespace
