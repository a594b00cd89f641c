/*
 * Builds the settings panel for the PHAST job builder and carries its values to and from the bound
 * TPhastBuild. ParentIt first points the task at the Jobs folder of its project and then hands
 * over to the base class. Edits are reported through the inherited ToObject(), and Gui2Obj stores
 * them along with a fixed minimum sequence length. The two folder functions are shared with the
 * panel that sends the jobs, so both treat paths alike.
 */
#include "apps/pipeline/ui/FormEPhstBld.h"

#include "apps/pipeline/PhastBuild.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation/ui/cvEdit.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

// The builder cuts genomes into pieces of at least this length for the service.
constexpr int32_t kPhastMinSeqLength = 8000;

} // namespace

std::string JobsFolderText(const QString& Text) {
  return legacy::CorrectPath(Text.toStdString(), ' ');
}

// ProjectPath must already end with a delimiter, since "Jobs" is appended directly: "/data/p1/"
// gives "/data/p1/Jobs/", but "/data/p1" would give "/data/p1Jobs/".
std::string ProjectJobsFolder(const TTask& Task) {
  return legacy::TrailPathDelimiter(Task.ProjectPath + "Jobs");
}

TfrmPhastBld::TfrmPhastBld() : TTaskSettingsForm("Task settings") {
  setObjectName("frmPhastBld");
  auto* box = NewSettingsGroup(grpSettings, "Build Phast jobs", 380);
  auto* form = new QFormLayout;
  auto* folder = new QHBoxLayout;
  edtJobsOutDir = new foundation::TQuarnEdit(grpSettings);
  edtJobsOutDir->setObjectName("edtJobsOutDir");
  edtJobsOutDir->SetCheckDirExistence(true);
  btnCreate = new QPushButton("Create", grpSettings);
  btnCreate->setObjectName("btnCreate");
  folder->addWidget(edtJobsOutDir, 1);
  folder->addWidget(btnCreate);
  form->addRow("Jobs folder", folder);
  edtColInp = new QLineEdit(grpSettings);
  edtColInp->setObjectName("edtColInp");
  edtColOut = new QLineEdit(grpSettings);
  edtColOut->setObjectName("edtColOut");
  form->addRow("Input column", edtColInp);
  form->addRow("Output column", edtColOut);
  box->addLayout(form);
  chkSaveXML = new QCheckBox("Save temporary data to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  box->addWidget(chkSaveXML);
  lblDone = new QLabel("Done", grpSettings);
  lblDone->setObjectName("lblDone");
  lblDone->hide();
  box->addWidget(lblDone);
  SetSettingsGroup(grpSettings);

  // The cast gives the list elements one common type, which the braced list in a range-for needs.
  for (QLineEdit* e : {static_cast<QLineEdit*>(edtJobsOutDir), edtColInp, edtColOut})
    connect(e, &QLineEdit::textChanged, this, [this] { ToObject(); });
  connect(chkSaveXML, &QCheckBox::clicked, this, [this] { ToObject(); });
  connect(btnCreate, &QPushButton::clicked, this, [this] { btnCreateClick(); });
}

bool TfrmPhastBld::Accepts(const TTask& Task) const {
  return dynamic_cast<const TPhastBuild*>(&Task) != nullptr;
}

void TfrmPhastBld::ParentIt(QWidget* ParentPnl, TTask* aTask) {
  // Always the Jobs folder of the project that holds the task now.
  if (auto* task = dynamic_cast<TPhastBuild*>(aTask)) task->JobsFolder = ProjectJobsFolder(*task);
  // Called after the folder is set, so the base class already works with the new path. A folder
  // typed earlier is thus replaced each time the task is handed to the panel.
  TTaskSettingsForm::ParentIt(ParentPnl, aTask);
}

void TfrmPhastBld::btnCreateClick() {
  // Uses the same cleaned text that Gui2Obj stores, so the folder created and the folder in the
  // task agree.
  legacy::ForceDirectoriesMsg(JobsFolderText(edtJobsOutDir->text()));
  // Creating the folder does not alter the text, so the edit has to be told to check its color
  // again.
  edtJobsOutDir->UpdateBkgColor();
  ToObject();
}

void TfrmPhastBld::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TPhastBuild&>(*FTask);
  // Shown but not written back: Gui2Obj leaves JobsDone alone.
  lblDone->setVisible(task.JobsDone);
  edtJobsOutDir->setText(ToQ(task.JobsFolder));
  edtJobsOutDir->UpdateBkgColor();
  edtColInp->setText(ToQ(task.ColInput));
  edtColOut->setText(ToQ(task.ColOutput));
  chkSaveXML->setChecked(task.SaveTempData);
}

void TfrmPhastBld::Gui2Obj() {
  auto& task = static_cast<TPhastBuild&>(*FTask);
  task.JobsFolder = JobsFolderText(edtJobsOutDir->text());
  // No widget stands behind this value; every write-back sets it to the constant.
  task.MinSeqLength = kPhastMinSeqLength;
  task.SaveTempData = chkSaveXML->isChecked();
  task.ColInput = edtColInp->text().toStdString();
  task.ColOutput = edtColOut->text().toStdString();
}

} // namespace pipeline
