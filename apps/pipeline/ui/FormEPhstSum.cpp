/*
 * Offers a single input column for the PHAST summary task: Obj2Gui shows it, and each text change
 * asks through the inherited ToObject() for it to be stored.
 */
#include "apps/pipeline/ui/FormEPhstSum.h"

#include "apps/pipeline/PhastSum.h"
#include "platform/Assert.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace pipeline {

TfrmPhastSum::TfrmPhastSum() : TTaskSettingsForm("Task settings") {
  setObjectName("frmPhastSum");
  auto* box = NewSettingsGroup(grpSettings, "Phast summary", 340);
  auto* form = new QFormLayout;
  edtColInp = new QLineEdit(grpSettings);
  edtColInp->setObjectName("edtColInp");
  form->addRow("Input column", edtColInp);
  box->addLayout(form);
  SetSettingsGroup(grpSettings);
  connect(edtColInp, &QLineEdit::textChanged, this, [this] { ToObject(); });
}

bool TfrmPhastSum::Accepts(const TTask& Task) const {
  return dynamic_cast<const TPhastSum*>(&Task) != nullptr;
}

void TfrmPhastSum::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  edtColInp->setText(QString::fromStdString(FTask->ColInput));
}

// ColInput belongs to TTask itself, so no cast to TPhastSum is needed. FTask must be bound, as
// nothing here checks it.
void TfrmPhastSum::Gui2Obj() { FTask->ColInput = edtColInp->text().toStdString(); }

} // namespace pipeline
