/*
 * Builds the settings panel for the search task and keeps it in step with the bound TESearch. The
 * chosen database drives the rest: it sets the list of searchable fields, the proposed output
 * column and whether the warning about unfetchable IDs appears. cmbDBChange does this for a choice
 * by the user or the preset, and Obj2Gui does it when a stored task is shown. In both, the field
 * list must be rebuilt before a field is selected. Gui2Obj copies the widgets back when an edit is
 * reported through ToObject().
 */
#include "apps/pipeline/ui/FormESearch.h"

#include "apps/pipeline/NcbiDatabases.h"
#include "apps/pipeline/eSearch.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

// The first seven databases give IDs that the fetch tasks take.
constexpr int kFetchableDatabases = 7;

} // namespace

TfrmSearch::TfrmSearch() : TTaskSettingsForm("Task settings") {
  setObjectName("frmSearch");
  auto* box = NewSettingsGroup(grpSettings, "Search", 380);

  auto* form = new QFormLayout;
  cmbDB = new legacy::TQuarnComboBox(grpSettings);
  cmbDB->setObjectName("cmbDB");
  cmbDB->SetIsDualItem(true);
  cmbDB->SetItems(NcbiDatabaseItems());
  cmbDB->setPlaceholderText("Select database...");
  cmbDB->setCurrentIndex(-1);
  form->addRow("Database to search:", cmbDB);
  edtTerm = new QLineEdit(grpSettings);
  edtTerm->setObjectName("edtTerm");
  form->addRow("Search for:", edtTerm);
  cmbField = new legacy::TQuarnComboBox(grpSettings);
  cmbField->setObjectName("cmbField");
  form->addRow("Field to search:", cmbField);
  // One term per query: the operator and the add/delete buttons wait for more.
  auto* terms = new QHBoxLayout;
  cmbOperator = new QComboBox(grpSettings);
  cmbOperator->setObjectName("cmbOperator");
  cmbOperator->addItems({"AND", "OR", "NOT"});
  cmbOperator->setEnabled(false);
  cmbOperator->hide();
  btnAdd = new QPushButton("+", grpSettings);
  btnAdd->setObjectName("btnAdd");
  btnAdd->setToolTip("Add another search term");
  btnDel = new QPushButton("-", grpSettings);
  btnDel->setObjectName("btnDel");
  btnDel->setToolTip("Delete this search term/box");
  for (QPushButton* b : {btnAdd, btnDel}) {
    b->setEnabled(false);
    b->setFixedWidth(28);
  }
  terms->addWidget(cmbOperator);
  terms->addStretch();
  terms->addWidget(btnAdd);
  terms->addWidget(btnDel);
  form->addRow(terms);
  edtColOut = new QLineEdit(grpSettings);
  edtColOut->setObjectName("edtColOut");
  form->addRow("Output column name:", edtColOut);
  spnMaxResults = new QSpinBox(grpSettings);
  spnMaxResults->setObjectName("spnMaxResults");
  spnMaxResults->setRange(1, 100000);
  spnMaxResults->setSingleStep(10);
  form->addRow("Max results", spnMaxResults);
  box->addLayout(form);
  chkUpdMode = new QCheckBox("Update mode (get only new IDs)", grpSettings);
  chkUpdMode->setObjectName("chkUpdMode");
  chkSaveXML = new QCheckBox("Save temporary data to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  box->addWidget(chkUpdMode);
  box->addWidget(chkSaveXML);
  lblWarn = new QLabel("Warning! This function is still under construction. \nThe program will "
                       "get the IDs for this DB but they cannot be used with eFetch module.",
                       grpSettings);
  lblWarn->setObjectName("lblWarn");
  lblWarn->setAlignment(Qt::AlignCenter);
  lblWarn->setWordWrap(true);
  lblWarn->setStyleSheet("QLabel { background: #ffe4b5; color: #000000; padding: 4px; }");
  lblWarn->hide();
  box->addWidget(lblWarn);
  SetSettingsGroup(grpSettings);
  AddPresetButton(box, [this] { btnPresetClick(); });

  // activated is emitted for user choices alone, so selecting the stored database in Obj2Gui does
  // not run cmbDBChange and overwrite the task's output column.
  connect(cmbDB, qOverload<int>(&QComboBox::activated), this, [this] { cmbDBChange(); });
  connect(edtTerm, &QLineEdit::textChanged, this, [this] { ToObject(); });
  // Unlike activated, this signal also follows changes made in code, such as those in
  // FillFieldList.
  connect(cmbField, &QComboBox::currentIndexChanged, this, [this] { ToObject(); });
  connect(edtColOut, &QLineEdit::textChanged, this, [this] { ToObject(); });
  connect(spnMaxResults, &QSpinBox::valueChanged, this, [this] { ToObject(); });
  connect(chkUpdMode, &QCheckBox::clicked, this, [this] { ToObject(); });
  connect(chkSaveXML, &QCheckBox::clicked, this, [this] { ToObject(); });
}

bool TfrmSearch::Accepts(const TTask& Task) const {
  return dynamic_cast<const TESearch*>(&Task) != nullptr;
}

// Replaces the field list with the one for the given database and selects its first entry. Without
// known fields the box becomes editable and has no selection; Gui2Obj reads that editable state as
// "no field".
void TfrmSearch::FillFieldList(const std::string& Code) {
  const std::vector<std::string>& fields = NcbiSearchFields(Code);
  cmbField->clear();
  cmbField->SetItems(fields);
  cmbField->setEditable(fields.empty());
  cmbField->setCurrentIndex(fields.empty() ? -1 : 0);
}

void TfrmSearch::cmbDBChange() {
  // The user can pick a database while no task is bound; there is nothing to update then.
  if (!FTask) return;
  auto& task = static_cast<TESearch&>(*FTask);
  const std::string code = cmbDB->SelectedItem();
  // Stored ahead of the widget changes below, since setting the output column can already trigger
  // ToObject().
  task.Database = code;
  edtColOut->setText(ToQ(NcbiIdColumn(code)));
  FillFieldList(code);
  // Relies on the order of NcbiDatabaseItems(): index 6 is the last without a warning, index 7 the
  // first with one. No selection (-1) shows none.
  lblWarn->setVisible(cmbDB->currentIndex() >= kFetchableDatabases);
  chkUpdMode->setChecked(task.UpdateMode);
  // Reports the final state once more, because the signals above may not fire when texts and
  // selections stay the same.
  ToObject();
}

void TfrmSearch::btnPresetClick() {
  cmbDB->SelectItem("genome");
  // Has to run before the field is selected: it rebuilds the field list and would reset "Organism"
  // to the first entry.
  cmbDBChange();
  cmbField->SelectItem("Organism");
  edtTerm->setText("rhodobacterales");
  spnMaxResults->setValue(10);
  chkSaveXML->setChecked(true);
  // Checking a box in code emits no clicked signal, so the save option is reported here.
  ToObject();
}

void TfrmSearch::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TESearch&>(*FTask);
  if (!task.Database.empty()) {
    cmbDB->SelectItem(task.Database);
    // Takes over the code as the list spells it. If the list returns none, the task keeps its own
    // code.
    task.Database = cmbDB->SelectedItem().empty() ? task.Database : cmbDB->SelectedItem();
    FillFieldList(task.Database);
    lblWarn->setVisible(cmbDB->currentIndex() >= kFetchableDatabases);
    // An empty Field leaves the first entry selected by FillFieldList.
    if (!task.Field.empty()) cmbField->SelectItem(task.Field);
    // Completes the task itself with the default ID column. An existing name is kept, unlike in
    // cmbDBChange, which always proposes a new one.
    if (task.ColOutput.empty()) task.ColOutput = NcbiIdColumn(task.Database);
  } else {
    cmbDB->setCurrentIndex(-1);
    FillFieldList("");
    lblWarn->hide();
  }
  chkUpdMode->setChecked(task.UpdateMode);
  edtTerm->setText(ToQ(task.Term));
  edtColOut->setText(ToQ(task.ColOutput));
  chkSaveXML->setChecked(task.SaveTempData);
  // The range starts at 1, so a stored 0 shows as 1.
  spnMaxResults->setValue(task.MaxResults);
}

// Copies every setting at once, whichever widget changed. FTask must be bound to a TESearch,
// because the cast is unchecked.
void TfrmSearch::Gui2Obj() {
  auto& task = static_cast<TESearch&>(*FTask);
  task.Database = cmbDB->SelectedItem();
  task.Term = edtTerm->text().toStdString();
  // A field typed into the empty list of a database without fields is not one.
  task.Field = cmbField->isEditable() ? std::string() : cmbField->SelectedItem();
  task.UpdateMode = chkUpdMode->isChecked();
  task.ColOutput = edtColOut->text().toStdString();
  task.SaveTempData = chkSaveXML->isChecked();
  task.MaxResults = spnMaxResults->value();
}

} // namespace pipeline
