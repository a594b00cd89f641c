/*
 * Builds the settings panel for the link task and keeps it in step with the bound TELink. Choosing
 * a database proposes the matching ID column, and the pair of databases decides whether the filter
 * is picked from a list or typed freely. Radio buttons and filter entries are matched to
 * LinkCommands() and LinkFilters() by index, so both tables must keep their order while the panel
 * exists. Obj2Gui and Gui2Obj rely on UpdateFilterControls having run first, because the visible
 * filter control is the one that counts.
 */
#include "apps/pipeline/ui/FormELink.h"

#include "apps/pipeline/NcbiDatabases.h"
#include "apps/pipeline/eLink.h"
#include "foundation-legacy/ui/QuarnControls.h"
#include "platform/Assert.h"
#include "platform/IniFile.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

constexpr const char* kFiltersHelp = "https://www.ncbi.nlm.nih.gov/books/NBK25499/";

legacy::TQuarnComboBox* DatabaseList(QWidget* Parent, const char* Name) {
  auto* c = new legacy::TQuarnComboBox(Parent);
  c->setObjectName(Name);
  c->SetIsDualItem(true);
  c->SetItems(NcbiDatabaseItems());
  // Index -1 means no database is chosen until a task or the user supplies one.
  c->setCurrentIndex(-1);
  return c;
}

} // namespace

TfrmELink::TfrmELink() : TTaskSettingsForm("Task settings") {
  setObjectName("frmELink");
  auto* box = NewSettingsGroup(grpSettings, "Link", 400);

  auto* form = new QFormLayout;
  cmbDBFrom = DatabaseList(grpSettings, "cmbDBFrom");
  cmbDBTo = DatabaseList(grpSettings, "cmbDBTo");
  edtColIn = new QLineEdit(grpSettings);
  edtColIn->setObjectName("edtColIn");
  edtColOut = new QLineEdit(grpSettings);
  edtColOut->setObjectName("edtColOut");
  form->addRow("From database", cmbDBFrom);
  form->addRow("To database", cmbDBTo);
  form->addRow("Input column", edtColIn);
  form->addRow("Output column", edtColOut);
  box->addLayout(form);

  auto* grpCommand = new QGroupBox("Command", grpSettings);
  auto* cg = new QGridLayout(grpCommand);
  int i = 0;
  for (const TLinkChoice& c : LinkCommands()) {
    auto* r = new QRadioButton(c.Caption, grpCommand);
    r->setObjectName(c.Name);
    // Fills the grid column by column with three rows: the fifth command has i = 4 and lands in
    // row 1, column 1.
    cg->addWidget(r, i % 3, i / 3);
    // The position in this vector is the index into LinkCommands() that Obj2Gui and Gui2Obj use.
    radCommands.push_back(r);
    connect(r, &QRadioButton::clicked, this, [this] { ToObject(); });
    ++i;
  }
  box->addWidget(grpCommand);

  auto* filter = new QFormLayout;
  lblShowOnly = new QLabel("Show only", grpSettings);
  lblShowOnly->setObjectName("lblShowOnly");
  cmbFilter = new QComboBox(grpSettings);
  cmbFilter->setObjectName("cmbFilter");
  // Entry positions equal the indexes in LinkFilters(). Entry 0 stands for no filter and is stored
  // as an empty term.
  for (const TLinkChoice& f : LinkFilters())
    cmbFilter->addItem(f.Caption);
  edtFilter = new QLineEdit(grpSettings);
  edtFilter->setObjectName("edtFilter");
  edtFilter->setPlaceholderText("Show only");
  filter->addRow(lblShowOnly, cmbFilter);
  filter->addRow(edtFilter);
  lnkFilters =
      new QLabel(QString("<a href=\"%1\">More about filters</a>").arg(kFiltersHelp), grpSettings);
  lnkFilters->setObjectName("lnkFilters");
  lnkFilters->setOpenExternalLinks(true);
  filter->addRow(lnkFilters);
  box->addLayout(filter);
  chkUpdateMode = new QCheckBox("Update mode (get only new IDs)", grpSettings);
  chkUpdateMode->setObjectName("chkUpdateMode");
  chkSaveXML = new QCheckBox("Save temporary data to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  box->addWidget(chkUpdateMode);
  box->addWidget(chkSaveXML);
  SetSettingsGroup(grpSettings);
  AddPresetButton(box, [this] { btnPresetClick(); });
  btnPreset->setText("Preset nuccore");

  // Qt emits activated for a choice made by the user, not for setCurrentIndex(). Filling the panel
  // from a task therefore does not replace its column names with the proposed ones.
  connect(cmbDBFrom, qOverload<int>(&QComboBox::activated), this, [this] { cmbDBFromChange(); });
  connect(cmbDBTo, qOverload<int>(&QComboBox::activated), this, [this] { cmbDBToChange(); });
  for (QLineEdit* e : {edtColIn, edtColOut, edtFilter})
    connect(e, &QLineEdit::textChanged, this, [this] { ToObject(); });
  connect(cmbFilter, &QComboBox::currentIndexChanged, this, [this] { ToObject(); });
  connect(chkUpdateMode, &QCheckBox::clicked, this, [this] { ToObject(); });
  connect(chkSaveXML, &QCheckBox::clicked, this, [this] { ToObject(); });
  UpdateFilterControls();
}

bool TfrmELink::Accepts(const TTask& Task) const {
  return dynamic_cast<const TELink*>(&Task) != nullptr;
}

// Shows exactly one of the two filter controls: the list for genome to nuccore, the free text for
// any other pair. It reads both database boxes, so they must be set before the call.
void TfrmELink::UpdateFilterControls() {
  const bool genomeToNuccore = platform::SameTextAscii(cmbDBFrom->SelectedItem(), "genome") &&
                               platform::SameTextAscii(cmbDBTo->SelectedItem(), "nuccore");
  cmbFilter->setVisible(genomeToNuccore);
  lblShowOnly->setVisible(genomeToNuccore);
  edtFilter->setVisible(!genomeToNuccore);
}

void TfrmELink::cmbDBFromChange() {
  edtColIn->setText(ToQ(NcbiIdColumn(cmbDBFrom->SelectedItem())));
  // Needed although setText() can already trigger ToObject(): if the proposed column equals the
  // current text, textChanged is not emitted and the new database would go unreported.
  ToObject();
}

void TfrmELink::cmbDBToChange() {
  edtColOut->setText(ToQ(NcbiIdColumn(cmbDBTo->SelectedItem())));
  ToObject();
}

void TfrmELink::btnPresetClick() {
  cmbDBFrom->SelectItem("genome");
  // Called by hand because selecting an item in code does not count as a user choice.
  cmbDBFromChange();
  cmbDBTo->SelectItem("nuccore");
  cmbDBToChange();
  chkSaveXML->setChecked(true);
  // setChecked() emits no clicked signal, so the check mark set above needs this call to be
  // reported.
  ToObject();
}

void TfrmELink::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TELink&>(*FTask);
  if (task.DBFrom.empty())
    cmbDBFrom->setCurrentIndex(-1);
  else
    cmbDBFrom->SelectItem(task.DBFrom);
  if (task.DBTo.empty())
    cmbDBTo->setCurrentIndex(-1);
  else
    cmbDBTo->SelectItem(task.DBTo);
  // This fills in the task itself, not just the panel: a task with a target database but no output
  // column gets the default ID column. A name already given is kept.
  if (!task.DBTo.empty() && task.ColOutput.empty()) task.ColOutput = NcbiIdColumn(task.DBTo);
  edtColIn->setText(ToQ(task.ColInput));
  edtColOut->setText(ToQ(task.ColOutput));
  chkSaveXML->setChecked(task.SaveTempData);
  chkUpdateMode->setChecked(task.UpdateMode);
  // The first command is the fallback when task.Cmd matches none of the values. A match in the
  // loop takes over, since the buttons exclude each other.
  radCommands.front()->setChecked(true);
  for (size_t i = 0; i < radCommands.size(); ++i)
    if (task.Cmd == LinkCommands()[i].Value) radCommands[i]->setChecked(true);
  // Must follow the selection of both databases and precede the term handling, which asks whether
  // the list is visible.
  UpdateFilterControls();
  // Clears what a previously shown task left in either filter control.
  cmbFilter->setCurrentIndex(0);
  edtFilter->clear();
  if (!task.Term.empty()) {
    bool listed = false;
    // Starts at 1 because entry 0 is "no filter". For genome to nuccore, a term equal to the value
    // of entry 2 selects index 2 and leaves the text edit empty.
    for (size_t i = 1; i < LinkFilters().size(); ++i)
      if (cmbFilter->isVisibleTo(grpSettings) &&
          platform::SameTextAscii(task.Term, LinkFilters()[i].Value)) {
        cmbFilter->setCurrentIndex(static_cast<int>(i));
        listed = true;
      }
    if (!listed) edtFilter->setText(ToQ(task.Term));
  }
}

void TfrmELink::Gui2Obj() {
  auto& task = static_cast<TELink&>(*FTask);
  // Comes first because the source of Term below depends on which filter control is showing.
  UpdateFilterControls();
  task.DBTo = cmbDBTo->SelectedItem();
  task.DBFrom = cmbDBFrom->SelectedItem();
  task.ColInput = edtColIn->text().toStdString();
  task.ColOutput = edtColOut->text().toStdString();
  task.SaveTempData = chkSaveXML->isChecked();
  task.UpdateMode = chkUpdateMode->isChecked();
  std::string cmd;
  for (size_t i = 0; i < radCommands.size(); ++i)
    if (radCommands[i]->isChecked()) cmd = LinkCommands()[i].Value;
  // Thrown when no button is checked or the checked command has an empty value. The databases,
  // columns and flags above are already stored by then, while Cmd and Term keep their old values.
  if (cmd.empty()) throw std::runtime_error("Invalid GUI state for CMD");
  task.Cmd = cmd;
  // isVisibleTo() asks whether the list would show if the group did. isVisible() would be false
  // whenever the panel itself is hidden, and the wrong control would be read.
  if (!cmbFilter->isVisibleTo(grpSettings))
    task.Term = edtFilter->text().toStdString();
  else
    task.Term = cmbFilter->currentIndex() > 0 ? LinkFilters()[cmbFilter->currentIndex()].Value
                                              : std::string();
}

} // namespace pipeline
