// The BLAST task panel and the shared "Blast Programs" window.
#include "MainWindowFixture.h"

#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/ui/FormEBlast.h"
#include "apps/pipeline/ui/FormEBlast2.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

using namespace pipeline_test;

namespace {

// Gives each test an open window with one BLAST task, the panel shown for it and the parameter
// window that the main form owns.
class BlastPanel : public MainWindowFixture {
protected:
  void SetUp() override {
    OpenWindow();
    // Drops boxes recorded during start-up, so that a test counts only its own.
    ui.Clear();
    // Set before the task is added, because the commands expected below begin with this folder.
    form->edtBlastPath->setText("/usr/bin/");
    task = static_cast<pipeline::TEBlastTask*>(&AddPrimary("NCBI Blast"));
    panel = dynamic_cast<pipeline::TfrmBlast*>(form->Panels().Shown());
    // The cast gives null if another panel is shown; a fatal failure here keeps the test body from
    // running.
    ASSERT_NE(panel, nullptr);
    params = form->frmBlastParam;
  }

  pipeline::TEBlastTask* task = nullptr;
  pipeline::TfrmBlast* panel = nullptr;
  pipeline::TfrmBlastParam* params = nullptr;
};

TEST_F(BlastPanel, ANewTaskTakesTheFirstRunCommandAtTheNextWriteBack) {
  EXPECT_TRUE(panel->radBlastN->isChecked());
  EXPECT_TRUE(panel->radBlastLocal->isChecked());
  EXPECT_TRUE(task->CmdLine.empty());
  // A program change alone writes nothing; the next edit takes every control's state.
  panel->radBlastX->click();
  EXPECT_EQ(task->BlastType, pipeline::TBlastType::BlastN);
  panel->radBlastN->click();
  panel->edtInput->setText("/data/reads.fasta");
  EXPECT_EQ(task->InputFile, "/data/reads.fasta");
  EXPECT_EQ(task->CmdLine,
            "\"/usr/bin/blastn\" -db nr -task megablast -max_target_seqs 100 -evalue 10 "
            "-word_size 28 -reward 1 -penalty -2 -gapopen 0 -gapextend 0 -dust no ");
  // The command text puts the program in quotes, while the argument list holds the bare path.
  EXPECT_EQ(task->CmdArgs.front(), "/usr/bin/blastn");
  EXPECT_EQ(task->CheckProgram(), "");

  // Expect 0 leaves the threshold out, 0.005 is written with a point.
  params->spedtExpectThrNt->setValue(0);
  panel->edtColOut->setText("hits");
  // Setting the spin box does not rebuild the command by itself; the edit of the output column
  // does.
  EXPECT_EQ(task->CmdLine.find("-evalue"), std::string::npos);
  params->spedtExpectThrNt->setValue(0.005);
  // The text has to differ from "hits", since QLineEdit signals no change when it is given the
  // text it already holds.
  panel->edtColOut->setText("hits2");
  EXPECT_NE(task->CmdLine.find(" -evalue 0.005 "), std::string::npos);

  // DELTA-BLAST runs its own program.
  params->radDELTABlast->click();
  panel->radBlastP->click();
  panel->edtColInp->setText("seq");
  EXPECT_EQ(task->BlastType, pipeline::TBlastType::BlastP);
  // Searching backwards from position 0 can match only at the start, so this is a test for a
  // prefix.
  EXPECT_EQ(task->CmdLine.rfind("\"/usr/bin/deltablast\" -db nr", 0), 0u);
  EXPECT_EQ(panel->GetBlastProgPath(), "/usr/bin/deltablast");
}

TEST_F(BlastPanel, ParameterListsFollowTheOptimisationAndTheMatrix) {
  params->radOptimizeDisimilar->click();
  EXPECT_EQ(params->cmbWordSizeNt->currentText(), "11");
  EXPECT_EQ(params->cmbgapCostsNt->currentText(), "Existence:  5 Extension: 2");
  EXPECT_EQ(params->cmbMismScoresNt->currentText(), "2,-3");
  EXPECT_TRUE(params->chkLowComplRegNt->isChecked());
  params->radOptimizeHigh->click();
  // Switching back must restore the first values, so the lists are set at each change and not just
  // once.
  EXPECT_EQ(params->cmbWordSizeNt->currentText(), "28");
  EXPECT_EQ(params->cmbgapCostsNt->currentText(), "Linear");

  // Indexed by the matrix's place in its list: entry 0 expects 9 and 1, entry 4 expects 15 and 2.
  // Entries 1 and 2 share the same costs.
  const std::vector<std::string> presets = {
      "Existence:  9 Extension: 1", "Existence: 10 Extension: 1", "Existence: 10 Extension: 1",
      "Existence: 11 Extension: 1", "Existence: 15 Extension: 2"};
  for (QComboBox* matrix : {params->cmbMatrixProt, params->cmbMatrixX, params->cmbMatrixTrNt}) {
    // Pairs each matrix box with the gap list of its own tab, so a change that reached the wrong
    // tab would show.
    QComboBox* gaps = matrix == params->cmbMatrixProt ? params->cmbgapCostsProt
                      : matrix == params->cmbMatrixX  ? params->cmbgapCostsX
                                                      : params->cmbgapCostsTrNt;
    for (int m = 0; m < 5; ++m) {
      matrix->setCurrentIndex(m);
      // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
      // sends it.
      emit matrix->activated(m);
      EXPECT_EQ(gaps->currentText().toStdString(), presets[m])
          << matrix->objectName().toStdString();
    }
  }
  // The loop left this box at entry 4 with costs 15 and 2. Going back to entry 0 must bring 9 and
  // 1 into the command.
  params->cmbMatrixX->setCurrentIndex(0);
  emit params->cmbMatrixX->activated(0);
  const std::string blastx = params->Command(pipeline::TBlastType::BlastX, "/b/").Text;
  EXPECT_NE(blastx.find(" -gapopen 9 -gapextend 1"), std::string::npos);

  // The program buttons set their defaults; PHI-BLAST is not offered.
  params->radDELTABlast->click();
  EXPECT_EQ(params->cmbCompAdjProt->count(), 2);
  EXPECT_EQ(params->cmbCompAdjProt->currentIndex(), 1);
  EXPECT_EQ(params->cmbtgNoProt->currentText(), "500");
  params->radBlastP->click();
  // The list had shrunk to two entries for DELTA-BLAST; plain BLASTP gets all four back.
  EXPECT_EQ(params->cmbCompAdjProt->count(), 4);
  EXPECT_FALSE(params->radPHIBlast->isEnabled());

  // The translated tabs share one search set, shown on the active one.
  params->ShowProgramTab(pipeline::TBlastType::TBlastX);
  // A widget has one parent at a time, so a shared group has to move to the tab being shown; the
  // ancestor check proves that it did.
  EXPECT_TRUE(params->tabTBlastX->isAncestorOf(params->grpSearchSetTr));
  params->ShowProgramTab(pipeline::TBlastType::TBlastN);
  EXPECT_TRUE(params->tabTBlastN->isAncestorOf(params->grpGenParamTrNt));
}

TEST_F(BlastPanel, ParametersAreSavedAtEveryClose) {
  params->show();
  params->spedtExpectThrProt->setValue(0.5);
  params->close();
  EXPECT_EQ(platform::IniFile(IniPath()).ReadFloat("BlastP", "Expect threshold", 0), 0.5);
  // The second round shows that a reopened window saves again, and not only at its first close.
  params->show();
  params->spedtExpectThrProt->setValue(2.5);
  params->cmbDBNt->setCurrentIndex(15);
  params->close();
  platform::IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadFloat("BlastP", "Expect threshold", 0), 2.5);
  EXPECT_EQ(ini.ReadInteger("BlastN", "Database", 0), 15);
  // The next start reads them back.
  pipeline::TfrmBlastParam again(IniPath().string());
  EXPECT_EQ(again.spedtExpectThrProt->value(), 2.5);
  EXPECT_EQ(again.cmbDBNt->currentIndex(), 15);
}

} // namespace

namespace {

// "NGS workbench" starts Quillon from beside the program; the test binary's folder has none, so
// the missing program is named and nothing starts.
TEST_F(BlastPanel, WorkbenchButtonStartsQuillonBesideTheProgram) {
  panel->radInpFile->click();
  panel->edtInput->setText("/data/reads.fastq");
  panel->btnWorkbench->click();
  // Stops the test here if there is no box, because the next line reads the first one.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  // The quote after the name shows that the path ends there, without an extension.
  EXPECT_NE(ui.Boxes()[0].text.find("/Quillon\""), std::string::npos) << ui.Boxes()[0].text;
}

} // namespace
