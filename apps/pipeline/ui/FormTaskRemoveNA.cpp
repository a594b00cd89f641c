/*
 * Edits the input column of an N/A filter task through a single line edit. The constructor builds
 * the controls and hands their panel to the base form. Binding a task fills the edit through
 * Obj2Gui, and later text changes travel back through ToObject and Gui2Obj.
 */
#include "apps/pipeline/ui/FormTaskRemoveNA.h"

#include "apps/pipeline/TaskRemoveNA.h"
#include "platform/Assert.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace pipeline {

TfrmRemoveNA::TfrmRemoveNA() : TTaskSettingsForm("Task settings") {
  setObjectName("frmRemoveNA");
  pnlSettings = new QWidget(this);
  pnlSettings->setObjectName("pnlSettings");
  auto* outer = new QVBoxLayout(pnlSettings);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* group = new QGroupBox("Clean up filter", pnlSettings);
  group->setMinimumWidth(300);
  auto* box = new QVBoxLayout(group);
  lblTaskDescr = NewDescriptionLabel(group);
  box->addWidget(lblTaskDescr);
  auto* form = new QFormLayout;
  edtColIn = new QLineEdit(group);
  edtColIn->setObjectName("edtColIn");
  form->addRow("Look on column", edtColIn);
  box->addLayout(form);
  outer->addWidget(group);
  SetSettingsGroup(pnlSettings);
  // AddPresetButton makes its button a child of the registered settings group, so SetSettingsGroup
  // has to come first. The preset's setText emits textChanged, which carries the value into the
  // task.
  AddPresetButton(box, [this] { edtColIn->setText("assembly_ID"); });
  connect(edtColIn, &QLineEdit::textChanged, this, [this] { ToObject(); });
}

bool TfrmRemoveNA::Accepts(const TTask& Task) const {
  return dynamic_cast<const TTaskRemoveNA*>(&Task) != nullptr;
}

void TfrmRemoveNA::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  edtColIn->setText(QString::fromStdString(FTask->ColInput));
}

void TfrmRemoveNA::Gui2Obj() { FTask->ColInput = edtColIn->text().toStdString(); }

} // namespace pipeline
