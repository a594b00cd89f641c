/*
 * Builds the settings panel of an E-utilities summary task and moves values between its controls
 * and the bound TESummary. Obj2Gui fills the controls from the task, and user edits go the other
 * way through ToObject and Gui2Obj. The chosen database steers the rest: it suggests the input
 * column and decides whether the update controls are enabled, as they apply to the assembly
 * database alone. Update mode in turn forces one output column to be ticked.
 */
#include "apps/pipeline/ui/FormESummary.h"

#include "apps/pipeline/NcbiDatabases.h"
#include "apps/pipeline/eSummary.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "platform/Assert.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

TfrmSummary::TfrmSummary() : TTaskSettingsForm("Task settings") {
  setObjectName("frmSummary");
  auto* box = NewSettingsGroup(grpSettings, "Summary", 360);

  auto* form = new QFormLayout;
  cmbDB = new legacy::TQuarnComboBox(grpSettings);
  cmbDB->setObjectName("cmbDB");
  cmbDB->SetIsDualItem(true);
  cmbDB->SetItems(NcbiDatabaseItems());
  // Filling an empty combo box selects its first item, so the selection is cleared again and no
  // database looks chosen.
  cmbDB->setCurrentIndex(-1);
  edtColInp = new QLineEdit(grpSettings);
  edtColInp->setObjectName("edtColInp");
  form->addRow("Database to search", cmbDB);
  form->addRow("Input column", edtColInp);
  box->addLayout(form);
  box->addWidget(new QLabel("Output columns:", grpSettings));
  chklstLstBox = NewColumnList(grpSettings);
  box->addWidget(chklstLstBox);
  chkUpdateMode = new QCheckBox("Update based on Asm Update Date", grpSettings);
  chkUpdateMode->setObjectName("chkUpdateMode");
  box->addWidget(chkUpdateMode);
  auto* row = new QHBoxLayout;
  lblUpdateMode = new QLabel("Update starting from row", grpSettings);
  lblUpdateMode->setObjectName("lblUpdateMode");
  spnUpdFrom = new QSpinBox(grpSettings);
  spnUpdFrom->setObjectName("spnUpdFrom");
  spnUpdFrom->setRange(1, 2147000000);
  spnUpdFrom->setValue(1);
  spnUpdFrom->setToolTip("Inclusive");
  row->addWidget(lblUpdateMode);
  row->addWidget(spnUpdFrom);
  row->addStretch();
  box->addLayout(row);
  chkSaveXML = new QCheckBox("Save temporary data to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  chkSaveXML->setEnabled(false);
  box->addWidget(chkSaveXML);
  SetSettingsGroup(grpSettings);
  AddPresetButton(box, [this] {
    // Selecting by code does not emit activated, so cmbDBChange is called by hand. The column text
    // comes last because cmbDBChange puts its own suggestion there.
    cmbDB->SelectItem("assembly");
    cmbDBChange();
    edtColInp->setText("assembly_ID");
  });

  connect(cmbDB, qOverload<int>(&QComboBox::activated), this, [this] { cmbDBChange(); });
  connect(edtColInp, &QLineEdit::textChanged, this, [this] { ToObject(); });
  connect(chkUpdateMode, &QCheckBox::clicked, this, [this] { ToObject(); });
  connect(spnUpdFrom, &QSpinBox::valueChanged, this, [this] { ToObject(); });
  connect(chkSaveXML, &QCheckBox::clicked, this, [this] { ToObject(); });
  EnableUpdateControls();
}

// The static_casts in Obj2Gui and Gui2Obj rely on this type test.
bool TfrmSummary::Accepts(const TTask& Task) const {
  return dynamic_cast<const TESummary*>(&Task) != nullptr;
}

void TfrmSummary::EnableUpdateControls() {
  const bool assembly = platform::SameTextAscii(cmbDB->SelectedItem(), "assembly");
  for (QWidget* w : std::initializer_list<QWidget*>{chkUpdateMode, lblUpdateMode, spnUpdFrom})
    w->setEnabled(assembly);
}

void TfrmSummary::cmbDBChange() {
  if (!FTask) return;
  edtColInp->setText(ToQ(NcbiIdColumn(cmbDB->SelectedItem())));
  EnableUpdateControls();
  // setText emits textChanged only when the text differs, so the new database is stored explicitly
  // for the case where the column stays the same.
  ToObject();
}

void TfrmSummary::CheckColumn(const std::string& Caption) {
  for (int i = 0; i < chklstLstBox->count(); ++i)
    if (platform::SameTextAscii(chklstLstBox->item(i)->text().toStdString(), Caption))
      chklstLstBox->item(i)->setCheckState(Qt::Checked);
}

void TfrmSummary::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TESummary&>(*FTask);
  if (!task.DBFrom.empty()) {
    cmbDB->SelectItem(task.DBFrom);
    // Showing a task can change it: an empty output column gets a default, so the name "assembly"
    // gives "assembly_summ_ID". A name already set is kept.
    if (task.ColOutput.empty()) task.ColOutput = NcbiDatabaseName(task.DBFrom) + "_summ_ID";
  } else {
    cmbDB->setCurrentIndex(-1);
  }
  EnableUpdateControls();
  FillColumnList(chklstLstBox, FTask);
  edtColInp->setText(ToQ(task.ColInput));
  chkUpdateMode->setChecked(task.UpdateMode);
  spnUpdFrom->setValue(task.UpdateFrom);
  chkSaveXML->setChecked(task.SaveTempData);
}

void TfrmSummary::Gui2Obj() {
  auto& task = static_cast<TESummary&>(*FTask);
  // Update mode compares that column: it must be written.
  if (chkUpdateMode->isChecked()) {
    // Ticking an item emits itemChanged; it is blocked so that no handler starts while the task is
    // half stored. The tick must precede StoreColumnList below, or the column would be missing
    // from the task.
    const QSignalBlocker quiet(chklstLstBox);
    CheckColumn("Asm Update Date");
  }
  task.DBFrom = cmbDB->SelectedItem();
  task.ColInput = edtColInp->text().toStdString();
  task.SaveTempData = chkSaveXML->isChecked();
  task.UpdateMode = chkUpdateMode->isChecked();
  task.UpdateFrom = spnUpdFrom->value();
  StoreColumnList(chklstLstBox, FTask);
}

} // namespace pipeline
