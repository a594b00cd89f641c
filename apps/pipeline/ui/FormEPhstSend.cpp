/*
 * Builds the settings panel for the PHAST job sender and moves values between its widgets and the
 * bound TPhastSend. ParentIt resets the jobs folder to that of the task's project before the base
 * class takes over, using the same helper as the job builder's panel. For tasks of one project
 * both panels therefore start from the same folder. Text, number and check box edits are reported
 * through the inherited ToObject(), and Gui2Obj then copies the whole set of fields.
 */
#include "apps/pipeline/ui/FormEPhstSend.h"

#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/ui/FormEPhstBld.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation/ui/cvEdit.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pipeline {

TfrmPhastSend::TfrmPhastSend() : TTaskSettingsForm("Task settings") {
  setObjectName("frmPhastSend");
  auto* box = NewSettingsGroup(grpSettings, "Send jobs to Phast", 380);
  auto* form = new QFormLayout;
  edtJobsOutDir = new foundation::TQuarnEdit(grpSettings);
  edtJobsOutDir->setObjectName("edtJobsOutDir");
  edtJobsOutDir->SetCheckDirExistence(true);
  spnMaxJobs = new QSpinBox(grpSettings);
  spnMaxJobs->setObjectName("spnMaxJobs");
  spnMaxJobs->setRange(1, 100);
  spnMaxJobs->setValue(10);
  spnCheckServer = new QSpinBox(grpSettings);
  spnCheckServer->setObjectName("spnCheckServer");
  // The value is in seconds. The suffix set below is display text and not part of value().
  spnCheckServer->setRange(10, 10000);
  spnCheckServer->setValue(38);
  spnCheckServer->setSuffix(" s");
  spnCheckServer->setToolTip("Check the server every x seconds to see if jobs are done.\n"
                             "Recommended value: 200 seconds.");
  edtColOut = new QLineEdit(grpSettings);
  edtColOut->setObjectName("edtColOut");
  form->addRow("Input folder", edtJobsOutDir);
  form->addRow("Max jobs", spnMaxJobs);
  form->addRow("Check server every", spnCheckServer);
  form->addRow("Output column", edtColOut);
  box->addLayout(form);
  chkResendJobs = new QCheckBox("Finished jobs are done again", grpSettings);
  chkResendJobs->setObjectName("chkResendJobs");
  chkSaveXML = new QCheckBox("Save server response to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  box->addWidget(chkResendJobs);
  box->addWidget(chkSaveXML);
  SetSettingsGroup(grpSettings);

  for (QLineEdit* e : {static_cast<QLineEdit*>(edtJobsOutDir), edtColOut})
    connect(e, &QLineEdit::textChanged, this, [this] { ToObject(); });
  // By default a spin box reports while the user types, so entering 25 for the job limit can
  // report 2 first and then 25. The initial values were set before this connection and report
  // nothing.
  for (QSpinBox* s : {spnMaxJobs, spnCheckServer})
    connect(s, &QSpinBox::valueChanged, this, [this] { ToObject(); });
  // clicked ignores setChecked(), so filling the boxes from a task reports nothing.
  for (QCheckBox* c : {chkResendJobs, chkSaveXML})
    connect(c, &QCheckBox::clicked, this, [this] { ToObject(); });
}

bool TfrmPhastSend::Accepts(const TTask& Task) const {
  return dynamic_cast<const TPhastSend*>(&Task) != nullptr;
}

void TfrmPhastSend::ParentIt(QWidget* ParentPnl, TTask* aTask) {
  // The cast yields null for a null or different task, which is then passed on unchanged.
  if (auto* task = dynamic_cast<TPhastSend*>(aTask)) task->JobsFolder = ProjectJobsFolder(*task);
  TTaskSettingsForm::ParentIt(ParentPnl, aTask);
}

void TfrmPhastSend::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TPhastSend&>(*FTask);
  edtJobsOutDir->setText(QString::fromStdString(task.JobsFolder));
  // Refreshed explicitly because the folder may have appeared or vanished on disk while its text
  // stayed the same.
  edtJobsOutDir->UpdateBkgColor();
  edtColOut->setText(QString::fromStdString(task.ColOutput));
  // Values outside the range are clamped: a stored limit of 0 shows as 1, and an interval of 5
  // shows as 10. The next Gui2Obj stores the clamped number.
  spnMaxJobs->setValue(task.MaxJobs);
  spnCheckServer->setValue(task.JobInterval);
  chkResendJobs->setChecked(task.ResendJobs);
  chkSaveXML->setChecked(task.SaveTempData);
}

void TfrmPhastSend::Gui2Obj() {
  auto& task = static_cast<TPhastSend&>(*FTask);
  task.JobsFolder = JobsFolderText(edtJobsOutDir->text());
  task.MaxJobs = spnMaxJobs->value();
  task.ColOutput = edtColOut->text().toStdString();
  task.JobInterval = spnCheckServer->value();
  task.ResendJobs = chkResendJobs->isChecked();
  task.SaveTempData = chkSaveXML->isChecked();
}

} // namespace pipeline
