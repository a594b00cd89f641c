/*
 * Builds the settings panel for the fetch tasks and copies values both ways between its widgets
 * and the bound task. ParentIt adapts the panel to the kind of task, Obj2Gui fills the widgets
 * from FTask, and Gui2Obj writes them back. User edits ask for the write-back through the
 * inherited ToObject(). The differences between nucleotide, taxonomy and other fetch tasks are
 * settled by dynamic_cast at run time, so one form serves every TEFetch.
 */
#include "apps/pipeline/ui/FormEFetch.h"

#include "apps/pipeline/eFetch.h"
#include "apps/pipeline/eFetchNuc.h"
#include "apps/pipeline/eFetchTax.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

TfrmFetch::TfrmFetch() : TTaskSettingsForm("Task settings") {
  setObjectName("frmFetch");
  auto* box = NewSettingsGroup(grpSettings, QString(), 360);

  auto* form = new QFormLayout;
  edtDB = new QLineEdit(grpSettings);
  edtDB->setObjectName("edtDB");
  // Display only: Obj2Gui shows the task's DBFrom here, and Gui2Obj does not write it back.
  edtDB->setReadOnly(true);
  edtDB->setEnabled(false);
  edtColInp = new QLineEdit(grpSettings);
  edtColInp->setObjectName("edtColInp");
  edtStart = new QLineEdit(grpSettings);
  edtStart->setObjectName("edtStart");
  edtEnd = new QLineEdit(grpSettings);
  edtEnd->setObjectName("edtEnd");
  lblStart = new QLabel("'Sequence start' column:", grpSettings);
  lblEnd = new QLabel("'Sequence Stop' column:", grpSettings);
  form->addRow("Database to search:", edtDB);
  form->addRow("Input column", edtColInp);
  form->addRow(lblStart, edtStart);
  form->addRow(lblEnd, edtEnd);
  box->addLayout(form);
  box->addWidget(new QLabel("Output columns:", grpSettings));
  chklstLstBox = NewColumnList(grpSettings);
  box->addWidget(chklstLstBox);

  // Not offered yet: shown, but nothing in it can be changed.
  grpFeatTable = new QGroupBox("Feature table", grpSettings);
  grpFeatTable->setObjectName("grpFeatTable");
  auto* ft = new QHBoxLayout(grpFeatTable);
  ft->addWidget(new QLabel("Download as GFF if it has more than", grpFeatTable));
  spnFeatTable = new QSpinBox(grpFeatTable);
  spnFeatTable->setObjectName("spnFeatTable");
  spnFeatTable->setRange(0, 500);
  spnFeatTable->setValue(10);
  ft->addWidget(spnFeatTable);
  ft->addWidget(new QLabel("items", grpFeatTable));
  ft->addStretch();
  grpFeatTable->setEnabled(false);
  box->addWidget(grpFeatTable);
  chkSaveXML = new QCheckBox("Save temporary data to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  box->addWidget(chkSaveXML);
  SetSettingsGroup(grpSettings);
  // Changing the text emits textChanged, which calls ToObject(), so the preset needs no call of
  // its own.
  AddPresetButton(box, [this] { edtColInp->setText("nucleotide_ID"); });

  connect(edtColInp, &QLineEdit::textChanged, this, [this] { ToObject(); });
  // Qt emits clicked for user actions but not for setChecked(), so forcing the box on inside
  // Gui2Obj does not start another ToObject().
  connect(chkSaveXML, &QCheckBox::clicked, this, [this] { ToObject(); });
  // The range columns are taken when the user clicks into one of them again.
  edtStart->installEventFilter(this);
  edtEnd->installEventFilter(this);
}

// Typing in the range edits calls nothing; a mouse press in either one does. Their text is also
// taken whenever Gui2Obj runs for another reason, since it copies both edits.
bool TfrmFetch::eventFilter(QObject* Watched, QEvent* Event) {
  if ((Watched == edtStart || Watched == edtEnd) && Event->type() == QEvent::MouseButtonPress)
    ToObject();
  return TTaskSettingsForm::eventFilter(Watched, Event);
}

bool TfrmFetch::Accepts(const TTask& Task) const {
  return dynamic_cast<const TEFetch*>(&Task) != nullptr;
}

void TfrmFetch::ParentIt(QWidget* ParentPnl, TTask* aTask) {
  // A null aTask makes this cast null as well, which hides the widgets below and leaves the group
  // title as it was.
  const bool sequences = dynamic_cast<TEFetchNuc*>(aTask) != nullptr;
  for (QWidget* w :
       std::initializer_list<QWidget*>{edtStart, edtEnd, lblStart, lblEnd, grpFeatTable})
    w->setVisible(sequences);
  if (aTask) grpSettings->setTitle(ToQ(aTask->TaskName()));
  TTaskSettingsForm::ParentIt(ParentPnl, aTask);
}

void TfrmFetch::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  // The cast is unchecked, so FTask must be a task that Accepts() approves.
  auto& task = static_cast<TEFetch&>(*FTask);
  edtStart->setText(ToQ(task.SeqStartCol));
  edtEnd->setText(ToQ(task.SeqStopCol));
  edtDB->setText(ToQ(task.DBFrom));
  FillColumnList(chklstLstBox, FTask);
  // The spin box clamps to its range of 0 to 500, so a stored 600 would show as 500.
  if (auto* nuc = dynamic_cast<TEFetchNuc*>(FTask)) spnFeatTable->setValue(nuc->MaxFeatTable);
  edtColInp->setText(ToQ(task.ColInput));
  chkSaveXML->setChecked(task.SaveTempData);
}

void TfrmFetch::Gui2Obj() {
  auto& task = static_cast<TEFetch&>(*FTask);
  // The taxonomy task reads its downloaded files afterwards.
  if (dynamic_cast<TEFetchTax*>(FTask) && !chkSaveXML->isChecked()) {
    legacy::ShowInfo("Save XML must be active for this task!");
    // Must come before SaveTempData is read below, so that the forced check mark is what the task
    // stores.
    chkSaveXML->setChecked(true);
  }
  if (auto* nuc = dynamic_cast<TEFetchNuc*>(FTask)) nuc->MaxFeatTable = spnFeatTable->value();
  task.ColInput = edtColInp->text().toStdString();
  task.SeqStartCol = edtStart->text().toStdString();
  task.SeqStopCol = edtEnd->text().toStdString();
  task.SaveTempData = chkSaveXML->isChecked();
  StoreColumnList(chklstLstBox, FTask);
}

} // namespace pipeline
