/*
 * Moves a settings group between its own hidden window and a host panel, and keeps its controls
 * and the bound task in step. TTaskPanels::Show takes all groups back, picks a form by the task's
 * class and calls ParentIt, which binds the task, moves the group and fills the controls. From
 * then on control signals reach ToObject, which calls the form's Gui2Obj. FTask and FInitializing
 * decide whether a signal may write to the task.
 */
#include "apps/pipeline/ui/TaskSettingsPanel.h"

#include "apps/pipeline/Task.h"
#include "apps/pipeline/eUtilsTask.h"
#include "foundation/ccAppData.h"
#include "platform/Assert.h"

#include <QAction>
#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

// The panel that receives a group lays it out centred.
QGridLayout* HostLayout(QWidget* Panel) {
  auto* grid = qobject_cast<QGridLayout*>(Panel->layout());
  if (!grid) {
    // A widget holds only one layout, so one of another kind has to go before the grid can be
    // installed. Deleting a layout leaves the widgets it managed alive.
    delete Panel->layout();
    grid = new QGridLayout(Panel);
    grid->setContentsMargins(4, 4, 4, 4);
  }
  return grid;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared window

TTaskSettingsForm::TTaskSettingsForm(const QString& Caption) {
  setWindowTitle(Caption);
  setLayout(new QVBoxLayout(this));
}

void TTaskSettingsForm::SetSettingsGroup(QWidget* Group) {
  FSettings = Group;
  layout()->addWidget(Group);
}

QVBoxLayout* TTaskSettingsForm::NewSettingsGroup(QGroupBox*& Group, const QString& Title,
                                                 int MinWidth) {
  // The group is created but not registered: the caller still has to pass it to SetSettingsGroup,
  // or ParentIt has no group to move.
  Group = new QGroupBox(Title, this);
  Group->setObjectName("grpSettings");
  Group->setMinimumWidth(MinWidth);
  auto* box = new QVBoxLayout(Group);
  lblTaskDescr = NewDescriptionLabel(Group);
  box->addWidget(lblTaskDescr);
  return box;
}

QLabel* TTaskSettingsForm::NewDescriptionLabel(QWidget* Group) {
  auto* label = new QLabel("Task description", Group);
  label->setObjectName("lblTaskDescr");
  label->setAlignment(Qt::AlignCenter);
  label->setWordWrap(true);
  label->setAutoFillBackground(true);
  label->setStyleSheet("QLabel { background: #dfe8f4; color: #000000; padding: 4px; }");
  return label;
}

QListWidget* TTaskSettingsForm::NewColumnList(QWidget* Group, const char* Name) {
  auto* list = new QListWidget(Group);
  list->setObjectName(Name);
  list->setMinimumHeight(160);
  list->setContextMenuPolicy(Qt::ActionsContextMenu);
  auto addAction = [this, list](const char* Caption, const char* ObjectName,
                                std::function<bool(bool)> Tick) {
    auto* action = new QAction(Caption, list);
    action->setObjectName(ObjectName);
    list->addAction(action);
    QObject::connect(action, &QAction::triggered, this, [this, list, Tick] {
      {
        // Each setCheckState would emit itemChanged and copy the whole form into the task. The
        // blocker ends with the inner braces, so a list of 12 columns causes one ToObject, after
        // all ticks are final.
        const QSignalBlocker quiet(list);
        for (int i = 0; i < list->count(); ++i) {
          QListWidgetItem* item = list->item(i);
          item->setCheckState(Tick(item->checkState() == Qt::Checked) ? Qt::Checked
                                                                      : Qt::Unchecked);
        }
      }
      ToObject();
    });
  };
  addAction("Select &all", "mnuSelectAll", [](bool) { return true; });
  addAction("Select &none", "mnuSelNone", [](bool) { return false; });
  addAction("&Invert selection", "mnuSelInvert", [](bool ticked) { return !ticked; });
  QObject::connect(list, &QListWidget::itemChanged, this, [this] { ToObject(); });
  return list;
}

void TTaskSettingsForm::FillColumnList(QListWidget* List, const TTask* Task) {
  // Being static, this method cannot consult FInitializing, so it silences the list itself. A
  // handler running halfway would store an incomplete set of ticks.
  const QSignalBlocker quiet(List);
  // Clearing comes before the class test, so a task without columns also loses the entries of the
  // task shown before it.
  List->clear();
  auto* eutils = dynamic_cast<const TeUtilsTask*>(Task);
  if (!eutils) return;
  for (const RColumn& column : eutils->Columns()) {
    auto* item = new QListWidgetItem(ToQ(column.Descr), List);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(column.Show ? Qt::Checked : Qt::Unchecked);
  }
}

void TTaskSettingsForm::StoreColumnList(const QListWidget* List, TTask* Task) {
  auto* eutils = dynamic_cast<TeUtilsTask*>(Task);
  if (!eutils) return;
  TColumns& columns = eutils->Columns();
  // Row i stands for column i, so the list must keep the order FillColumnList gave it. The shorter
  // side sets the limit: with 5 rows and 7 columns, columns 5 and 6 keep their Show flags.
  for (int i = 0; i < List->count() && i < static_cast<int>(columns.size()); ++i)
    columns[static_cast<size_t>(i)].Show = List->item(i)->checkState() == Qt::Checked;
}

void TTaskSettingsForm::AddPresetButton(QLayout* Layout, std::function<void()> Fill) {
  btnPreset = new QPushButton("Preset", FSettings);
  btnPreset->setObjectName("btnPreset");
  btnPreset->setVisible(foundation::TAppData::RunningHome());
  // A click can also be triggered from code while the button is hidden, so visibility is tested
  // again before the preset is applied.
  QObject::connect(btnPreset, &QPushButton::clicked, this, [this, Fill = std::move(Fill)] {
    if (btnPreset->isVisible()) Fill();
  });
  Layout->addWidget(btnPreset);
}

void TTaskSettingsForm::ParentIt(QWidget* ParentPnl, TTask* aTask) {
  FTask = aTask;
  if (lblTaskDescr && aTask) lblTaskDescr->setText(ToQ(aTask->TaskDesc()));
  HostLayout(ParentPnl)->addWidget(FSettings, 0, 0, Qt::AlignCenter);
  // Changing a widget's parent hides it, so the group has to be shown again after the move.
  FSettings->show();
  // Filling a control emits the same signals as typing. Without the flag, TfrmGeneric's first
  // setText would run Gui2Obj while edtColOut still held the previous task's text, say "Out1", and
  // overwrite the new task's "Out2" before Obj2Gui had read it.
  FInitializing = true;
  Obj2Gui();
  FInitializing = false;
}

void TTaskSettingsForm::UnparentIt() {
  // UnparentAll calls this on all forms, so a group that is already at home is left alone. FTask
  // stays bound to the last task.
  if (!IsParented()) return;
  FSettings->setParent(this);
  layout()->addWidget(FSettings);
}

bool TTaskSettingsForm::IsParented() const {
  return FSettings && FSettings->parentWidget() != this;
}

void TTaskSettingsForm::ToObject() {
  // Gui2Obj uses FTask without a test of its own, so control signals must come through here.
  if (FTask && !FInitializing) Gui2Obj();
}

// ---------------------------------------------------------------------------------------------
// The plain window

TfrmGeneric::TfrmGeneric() : TTaskSettingsForm("Task settings") {
  setObjectName("frmGeneric");
  grpSettings = new QGroupBox(this);
  grpSettings->setObjectName("grpSettings");
  grpSettings->setMinimumWidth(340);
  auto* box = new QVBoxLayout(grpSettings);
  lblTaskDescr = NewDescriptionLabel(grpSettings);
  box->addWidget(lblTaskDescr);

  auto* form = new QFormLayout;
  edtColIn = new QLineEdit(grpSettings);
  edtColIn->setObjectName("edtColIn");
  edtColOut = new QLineEdit(grpSettings);
  edtColOut->setObjectName("edtColOut");
  form->addRow("Input column", edtColIn);
  form->addRow("Output column", edtColOut);
  box->addLayout(form);
  chkUpdateMode = new QCheckBox("Update mode", grpSettings);
  chkUpdateMode->setObjectName("chkUpdateMode");
  chkSaveXML = new QCheckBox("Save temporary data to disk", grpSettings);
  chkSaveXML->setObjectName("chkSaveXML");
  box->addWidget(chkUpdateMode);
  box->addWidget(chkSaveXML);
  lblColumns = new QLabel("Output columns:", grpSettings);
  chkColumns = NewColumnList(grpSettings, "chkColumns");
  box->addWidget(lblColumns);
  box->addWidget(chkColumns);
  SetSettingsGroup(grpSettings);

  connect(edtColIn, &QLineEdit::textChanged, this, [this] { ToObject(); });
  connect(edtColOut, &QLineEdit::textChanged, this, [this] { ToObject(); });
  // The check boxes use clicked, which setChecked does not emit, so filling them from the task
  // causes no callback.
  connect(chkUpdateMode, &QCheckBox::clicked, this, [this] { ToObject(); });
  connect(chkSaveXML, &QCheckBox::clicked, this, [this] { ToObject(); });
}

void TfrmGeneric::ParentIt(QWidget* ParentPnl, TTask* aTask) {
  if (aTask) grpSettings->setTitle(ToQ(aTask->TaskName()));
  TTaskSettingsForm::ParentIt(ParentPnl, aTask);
}

void TfrmGeneric::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  edtColIn->setText(ToQ(FTask->ColInput));
  edtColOut->setText(ToQ(FTask->ColOutput));
  chkUpdateMode->setChecked(FTask->UpdateMode);
  chkSaveXML->setChecked(FTask->SaveTempData);
  FillColumnList(chkColumns, FTask);
  // The visibility follows the count, so it is set after FillColumnList; tasks without output
  // columns show neither label nor list.
  lblColumns->setVisible(chkColumns->count() > 0);
  chkColumns->setVisible(chkColumns->count() > 0);
}

void TfrmGeneric::Gui2Obj() {
  FTask->ColInput = edtColIn->text().toStdString();
  FTask->ColOutput = edtColOut->text().toStdString();
  FTask->UpdateMode = chkUpdateMode->isChecked();
  FTask->SaveTempData = chkSaveXML->isChecked();
  StoreColumnList(chkColumns, FTask);
}

// ---------------------------------------------------------------------------------------------
// The host

TTaskPanels::TTaskPanels() : FGeneric(std::make_unique<TfrmGeneric>()) {}

// Brings the groups home so that they are destroyed with their forms. The host panel must still
// exist at this point, because a panel that is destroyed deletes its child widgets, a borrowed
// group included.
TTaskPanels::~TTaskPanels() { UnparentAll(); }

void TTaskPanels::Register(std::unique_ptr<TTaskSettingsForm> Form) {
  FForms.push_back(std::move(Form));
}

TTaskSettingsForm& TTaskPanels::FormFor(const TTask& Task) const {
  // The first match wins, so a form for a narrower class must be registered before one that
  // accepts its base class. The plain form accepts everything and is therefore kept out of FForms,
  // where it would hide later entries.
  for (const auto& form : FForms)
    if (form->Accepts(Task)) return *form;
  return *FGeneric;
}

TTaskSettingsForm& TTaskPanels::Show(QWidget* ParentPnl, TTask* Task) {
  // ParentIt puts a group into cell 0,0 of the host grid, so the previous group must leave first
  // or the two would overlap. Task must not be null, as it is dereferenced to choose the form.
  UnparentAll();
  TTaskSettingsForm& form = FormFor(*Task);
  form.ParentIt(ParentPnl, Task);
  return form;
}

void TTaskPanels::UnparentAll() {
  for (const auto& form : FForms)
    form->UnparentIt();
  FGeneric->UnparentIt();
}

TTaskSettingsForm* TTaskPanels::Shown() const {
  for (const auto& form : FForms)
    if (form->IsParented()) return form.get();
  return FGeneric->IsParented() ? FGeneric.get() : nullptr;
}

} // namespace pipeline
