/*
 * Builds the settings panel for the genome download task and moves values between its widgets and
 * the bound TGenome. Obj2Gui fills the panel from the task. The two text fields report each change
 * through the inherited ToObject(), and Gui2Obj copies them back together with the choice of
 * assembly. The update mode takes a separate path: its click handler writes straight to the task.
 */
#include "apps/pipeline/ui/FormEGenome.h"

#include "apps/pipeline/Genome.h"
#include "foundation-legacy/FileRoutines.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace pipeline {

TfrmGenome::TfrmGenome() : TTaskSettingsForm("Task settings") {
  setObjectName("frmGenome");
  auto* box = NewSettingsGroup(grpSettings, "Download NCBI genome data", 340);

  chkUpdateMode = new QCheckBox("Update mode", grpSettings);
  chkUpdateMode->setObjectName("chkUpdateMode");
  chkUpdateMode->setChecked(true);
  box->addWidget(chkUpdateMode);

  auto* grpInput = new QGroupBox("Input", grpSettings);
  auto* input = new QVBoxLayout(grpInput);
  radLatest = new QRadioButton("Latest", grpInput);
  radLatest->setObjectName("radLatest");
  radLatest->setChecked(true);
  radUserSpec = new QRadioButton("As user specified", grpInput);
  radUserSpec->setObjectName("radUserSpec");
  // With this button disabled the user cannot leave "Latest", because clicking a checked radio
  // button does not clear it.
  radUserSpec->setEnabled(false);
  input->addWidget(radLatest);
  input->addWidget(radUserSpec);
  auto* kinds = new QHBoxLayout;
  kinds->addWidget(new QLabel("Get assembly folder for:", grpInput));
  chkRefSeq = new QCheckBox("RefSeq", grpInput);
  chkRefSeq->setObjectName("chkRefSeq");
  chkRefSeq->setEnabled(false);
  chkGenBank = new QCheckBox("GenBank", grpInput);
  chkGenBank->setObjectName("chkGenBank");
  chkGenBank->setEnabled(false);
  kinds->addWidget(chkRefSeq);
  kinds->addWidget(chkGenBank);
  kinds->addStretch();
  input->addLayout(kinds);
  box->addWidget(grpInput);

  auto* grpOutput = new QGroupBox("Output", grpSettings);
  auto* output = new QFormLayout(grpOutput);
  edtColOut = new QLineEdit(grpOutput);
  edtColOut->setObjectName("edtColOut");
  edtFolderPref = new QLineEdit("Genome_", grpOutput);
  edtFolderPref->setObjectName("edtFolderPref");
  output->addRow("Output column", edtColOut);
  output->addRow("Output folder", edtFolderPref);
  CheckBox1 = new QCheckBox("Get assembly statistics", grpOutput);
  CheckBox1->setObjectName("CheckBox1");
  CheckBox1->setChecked(true);
  CheckBox1->setEnabled(false);
  output->addRow(CheckBox1);
  box->addWidget(grpOutput);
  SetSettingsGroup(grpSettings);

  // The box reaches the task at once, also while the panel is being filled.
  connect(chkUpdateMode, &QCheckBox::clicked, this, [this] {
    // Gui2Obj leaves UpdateMode out, so this handler is what carries a click to the task. FTask is
    // null while no task is bound, hence the test.
    if (FTask) FTask->UpdateMode = chkUpdateMode->isChecked();
  });
  // Connected after the initial texts are set, so building the panel does not call ToObject().
  connect(edtColOut, &QLineEdit::textChanged, this, [this] { ToObject(); });
  connect(edtFolderPref, &QLineEdit::textChanged, this, [this] { ToObject(); });
}

bool TfrmGenome::Accepts(const TTask& Task) const {
  return dynamic_cast<const TGenome*>(&Task) != nullptr;
}

void TfrmGenome::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TGenome&>(*FTask);
  edtColOut->setText(QString::fromStdString(task.ColOutput));
  edtFolderPref->setText(QString::fromStdString(task.DirPrefix));
  radLatest->setChecked(task.LatestAssembly);
  // setChecked() emits no clicked signal, so showing the stored mode does not run the handler that
  // writes it.
  chkUpdateMode->setChecked(task.UpdateMode);
}

void TfrmGenome::Gui2Obj() {
  auto& task = static_cast<TGenome&>(*FTask);
  task.LatestAssembly = radLatest->isChecked();
  task.ColOutput = edtColOut->text().toStdString();
  // Characters that cannot stand in a path become blanks. The cleaned text goes to the task alone;
  // the edit keeps what was typed until Obj2Gui fills it again.
  task.DirPrefix = legacy::CorrectPath(edtFolderPref->text().toStdString(), ' ');
}

} // namespace pipeline
