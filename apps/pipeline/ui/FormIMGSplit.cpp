/*
 * Edits the settings of a TTaskIMG in a group of path edits and check boxes. Obj2Gui copies the
 * task into the controls and Gui2Obj copies them back. The edits have no change signal connected,
 * so filling them does not write back to the task; instead a click on a check box or on the group
 * calls ToObject.
 */
#include "apps/pipeline/ui/FormIMGSplit.h"

#include "apps/pipeline/TaskImgSplit.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

QLineEdit* Edit(QWidget* Parent, const char* Name) {
  auto* e = new QLineEdit(Parent);
  e->setObjectName(Name);
  return e;
}

} // namespace

TfrmIMGSplit::TfrmIMGSplit() : TTaskSettingsForm("Task settings") {
  setObjectName("frmIMGSplit");
  // The group gets its title in ParentIt, from the task's name.
  auto* box = NewSettingsGroup(grpSettings, QString(), 380);
  auto* form = new QFormLayout;
  edtCSV1 = Edit(grpSettings, "edtCSV1");
  edtCSV2 = Edit(grpSettings, "edtCSV2");
  edtOutDir = Edit(grpSettings, "edtOutDir");
  edtFasSplits = Edit(grpSettings, "edtFasSplits");
  form->addRow("Genome table CSV file", edtCSV1);
  form->addRow("Scaffold table CSV file", edtCSV2);
  form->addRow("Output folder", edtOutDir);
  form->addRow("Fasta splits folder", edtFasSplits);
  chkSplitHuge = new QCheckBox("Split a large Fasta files in scaffolds", grpSettings);
  chkSplitHuge->setObjectName("chkSplitHuge");
  form->addRow(chkSplitHuge);
  edtHuge = Edit(grpSettings, "edtHuge");
  form->addRow("Fasta file to split", edtHuge);
  box->addLayout(form);
  chkUpdateMode = new QCheckBox("Update ", grpSettings);
  chkUpdateMode->setObjectName("chkUpdateMode");
  chkUpdateMode->setEnabled(false);
  chkSaveXML = new QCheckBox(grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  chkSaveXML->setEnabled(false);
  chkSaveXML->hide();
  box->addWidget(chkUpdateMode);
  box->addWidget(chkSaveXML);
  SetSettingsGroup(grpSettings);
  for (QCheckBox* c : {chkSplitHuge, chkUpdateMode, chkSaveXML})
    connect(c, &QCheckBox::clicked, this, [this] { ToObject(); });
  grpSettings->installEventFilter(this);
}

bool TfrmIMGSplit::eventFilter(QObject* Watched, QEvent* Event) {
  // The press is noticed but not consumed: the event still goes to the base class.
  if (Watched == grpSettings && Event->type() == QEvent::MouseButtonPress) ToObject();
  return TTaskSettingsForm::eventFilter(Watched, Event);
}

bool TfrmIMGSplit::Accepts(const TTask& Task) const {
  return dynamic_cast<const TTaskIMG*>(&Task) != nullptr;
}

void TfrmIMGSplit::ParentIt(QWidget* ParentPnl, TTask* aTask) {
  // A null task keeps the previous title.
  if (aTask) grpSettings->setTitle(ToQ(aTask->TaskName()));
  TTaskSettingsForm::ParentIt(ParentPnl, aTask);
}

void TfrmIMGSplit::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TTaskIMG&>(*FTask);
  edtCSV1->setText(ToQ(task.CSV1));
  edtCSV2->setText(ToQ(task.CSV2));
  edtOutDir->setText(ToQ(task.OutputDir));
  edtFasSplits->setText(ToQ(task.FastaSplits));
  chkSplitHuge->setChecked(task.SplitHuge);
  edtHuge->setText(ToQ(task.HugeFastaFile));
  // Read after setChecked above, so the edit follows this task's value and not the previous one's.
  edtHuge->setEnabled(chkSplitHuge->isChecked());
}

void TfrmIMGSplit::Gui2Obj() {
  auto& task = static_cast<TTaskIMG&>(*FTask);
  task.CSV1 = edtCSV1->text().toStdString();
  task.CSV2 = edtCSV2->text().toStdString();
  std::string out = edtOutDir->text().toStdString();
  // A missing final slash is added: "out" becomes "out/" and "out/" stays. An empty folder stays
  // empty, as a lone slash would mean the file system root.
  if (!out.empty() && out.back() != '/') out += '/';
  task.OutputDir = out;
  task.FastaSplits = edtFasSplits->text().toStdString();
  task.HugeFastaFile = edtHuge->text().toStdString();
  task.SplitHuge = chkSplitHuge->isChecked();
  // Ticking chkSplitHuge reaches this line through ToObject, so the edit is enabled at once. A
  // disabled edit keeps its text, which is stored above all the same.
  edtHuge->setEnabled(chkSplitHuge->isChecked());
}

} // namespace pipeline
