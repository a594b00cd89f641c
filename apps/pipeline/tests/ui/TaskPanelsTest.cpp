// The settings panels: which window shows a task, what filling and editing do to the task.
#include "MainWindowFixture.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/eSearch.h"
#include "apps/pipeline/ui/FormEGenome.h"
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
  EXPECT_EQ(shown, &form->Panels().Generic());
  EXPECT_EQ(shown->SettingsGroup()->parentWidget(), form->pnlTaskParam);
  EXPECT_EQ(shown->lblTaskDescr->text().toStdString(), search.TaskDesc());
  // E-utilities tasks got the NCBI identity before their panel was shown.
  EXPECT_EQ(static_cast<pipeline::TeUtilsTask&>(search).ReportName, "Quenby");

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

  auto& search = AddPrimary("NCBI Fetch Nucleotide");
  auto& generic = form->Panels().Generic();
  const std::string output = search.ColOutput;
  EXPECT_EQ(generic.edtColOut->text().toStdString(), output);
  generic.edtColOut->setText("IDs");
  EXPECT_EQ(search.ColOutput, "IDs");
  // The output columns of an E-utilities task are ticked in its list.
  auto& summary = static_cast<pipeline::TeUtilsTask&>(AddPrimary("NCBI Summary"));
  ASSERT_GT(generic.chkColumns->count(), 0);
  const bool shown = summary.Columns()[0].Show;
  generic.chkColumns->item(0)->setCheckState(shown ? Qt::Unchecked : Qt::Checked);
  EXPECT_EQ(summary.Columns()[0].Show, !shown);

  // One window serves every task of its kind: the genome panel now shows the other genome task.
  auto& other = static_cast<pipeline::TGenome&>(AddPrimary("NCBI Get genome/assembly folder"));
  EXPECT_EQ(panel->Task(), &other);
  EXPECT_EQ(panel->edtFolderPref->text(), "Genome_");
  EXPECT_EQ(genome.DirPrefix, "a b c:d\\e");
}

} // namespace
