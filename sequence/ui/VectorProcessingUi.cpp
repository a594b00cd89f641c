/*
 * Keeps two copies of the database: the rows being edited and the detector holding the applied
 * state. LoadFromFile and Cancel copy detector to rows, Apply copies rows to detector, and
 * SaveToFile writes the detector alone, so edits must be applied before they are saved. User rows
 * enter at the top and Apply reads from the bottom, which puts the newest entry last in the
 * detector.
 */
#include "sequence/ui/VectorProcessingUi.h"

#include "foundation/ccCore.h"
#include "foundation/cvListBox.h"

#include <QKeyEvent>

#include <algorithm>

namespace sequence {

namespace {

// The row keeps its name and value apart, so a name holding "=" is never split wrongly.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kValueRole = Qt::UserRole + 2;

// For display and sorting only; the name and value are read back from the item's data roles.
QString RowText(const std::string& name, const std::string& value) {
  return QString::fromStdString(name + "=" + value);
}

} // namespace

TQuarnVectorList::TQuarnVectorList(QWidget* parent)
    : QListWidget(parent), FVectorProcessor(std::make_unique<TVectorDetector>()) {
  SetMultiSelect(true);
}

TQuarnVectorList::~TQuarnVectorList() = default;

void TQuarnVectorList::SetMultiSelect(bool value) {
  setSelectionMode(value ? QAbstractItemView::ExtendedSelection
                         : QAbstractItemView::SingleSelection);
}

// sortItems sorts once and does not keep the list sorted, which lets later insertions stay at the
// top. Passing false leaves the present order.
void TQuarnVectorList::SetSorted(bool value) {
  FSorted = value;
  if (value) sortItems();
}

void TQuarnVectorList::SetLog(foundation::TRamLog* value) {
  FLog = value;
  FVectorProcessor->Log = value;
}

// item() gives null for a row outside the list, so a bad index, including the -1 of "no current
// row", yields an empty string.
std::string TQuarnVectorList::RowName(int row) const {
  const QListWidgetItem* entry = item(row);
  return entry ? entry->data(kNameRole).toString().toStdString() : std::string();
}

std::string TQuarnVectorList::RowValue(int row) const {
  const QListWidgetItem* entry = item(row);
  return entry ? entry->data(kValueRole).toString().toStdString() : std::string();
}

bool TQuarnVectorList::RowChecked(int row) const {
  const QListWidgetItem* entry = item(row);
  return entry && entry->checkState() == Qt::Checked;
}

void TQuarnVectorList::SetRowChecked(int row, bool checked) {
  if (QListWidgetItem* entry = item(row))
    entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TQuarnVectorList::AddRow(const std::string& name, const std::string& value, bool checked,
                              bool atTop) {
  // Created without a parent; insertItem below hands ownership to the list.
  auto* entry = new QListWidgetItem(RowText(name, value));
  entry->setData(kNameRole, QString::fromStdString(name));
  entry->setData(kValueRole, QString::fromStdString(value));
  entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
  entry->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  insertItem(atTop ? 0 : count(), entry);
  // Rows added by the user go to the top even in a sorted list (as an insertion does).
  if (FSorted && !atTop) sortItems();
}

bool TQuarnVectorList::LoadFromFile(const std::filesystem::path& FileName) {
  // Loading twice must not double the entries.
  FVectorProcessor->Clear();
  const bool complete = FVectorProcessor->LoadFromFile(FileName);
  // Runs even when the load was incomplete, so the rows show whatever the detector then holds.
  Cancel();
  return complete;
}

void TQuarnVectorList::SaveToFile(const std::filesystem::path& FileName) const {
  FVectorProcessor->SaveToFile(FileName);
}

// With rows "Zeta=1" above "Primer A", the detector gets "Primer A" at index 0 and "Zeta=1" at 1.
// The active lists are built last, once all rows have been added.
void TQuarnVectorList::Apply() {
  FVectorProcessor->Clear();
  for (int row = count() - 1; row >= 0; --row)
    FVectorProcessor->Add(std::string(foundation::TrimBlanks(RowName(row))), RowValue(row),
                          RowChecked(row));
  FVectorProcessor->BuildActiveLists();
}

void TQuarnVectorList::Cancel() {
  clear();
  for (int i = 0; i < FVectorProcessor->Count(); ++i)
    AddRow(FVectorProcessor->GetName(i), FVectorProcessor->GetValue(i),
           FVectorProcessor->ItemIsActive(i), false);
  if (count() > 0) {
    // NoUpdate moves only the current row, so the selection is set separately; GetSelVectorName
    // reads the former and DeleteSelected the latter.
    setCurrentRow(0, QItemSelectionModel::NoUpdate);
    item(0)->setSelected(true);
  }
}

bool TQuarnVectorList::AddVector(const std::string& VectorName, const std::string& VectorSeq,
                                 bool Active) {
  // The name is compared with the rows, not the detector, so a row not yet applied already blocks
  // its name and a deleted row frees it at once.
  const std::string name(foundation::TrimBlanks(VectorName));
  for (int row = 0; row < count(); ++row)
    if (foundation::SameTextAZ(std::string(foundation::TrimBlanks(RowName(row))), name)) {
      foundation::ShowWarning("A recognition sequence with the same name already exists in "
                              "database.");
      return false;
    }
  if (name.empty()) {
    foundation::ShowError("Name cannot be empty!");
    return false;
  }
  // A copy, because the check changes it in place: "acgt" is stored as "ACGT". On refusal message
  // holds the reason.
  std::string sequence = VectorSeq;
  std::string message;
  if (!CheckVectorSequence(sequence, message)) {
    foundation::ShowError(message);
    return false;
  }
  AddRow(name, sequence, Active, true);
  return true;
}

void TQuarnVectorList::DeleteSelected() {
  // Found before anything is removed, since it decides which row is selected afterwards.
  int lowest = -1;
  for (int row = 0; row < count() && lowest < 0; ++row)
    if (item(row)->isSelected()) lowest = row;
  if (lowest < 0) {
    foundation::PlayBeep(300, 30);
    return;
  }
  // Going upwards keeps the indices of rows still to be visited unchanged. takeItem gives up the
  // list's ownership, so the item must be deleted here.
  for (int row = count() - 1; row >= 0; --row)
    if (item(row)->isSelected()) delete takeItem(row);
  if (count() == 0) return;
  // Deleting rows 1 and 3 of five selects row 1, formerly row 2; deleting row 4 of five gives
  // min(4, 3) = 3.
  const int select = std::min(lowest, count() - 1);
  setCurrentRow(select, QItemSelectionModel::NoUpdate);
  item(select)->setSelected(true);
}

std::string TQuarnVectorList::GetSelVectorName() const {
  return std::string(foundation::TrimBlanks(RowName(currentRow())));
}

std::string TQuarnVectorList::GetSelVectorSeq() const { return RowValue(currentRow()); }

// Adds to the rows already present, so a second call is refused name by name with a warning each.
// Apply must come before the save, which does not read the rows.
void TQuarnVectorList::BuildSampleVectors(const std::filesystem::path& FileName) {
  AddVector("Degenerated recognition seq", "TCAGAATTACW", false);
  AddVector("Sample recognition seq", "AGACGAAGTAA", true);
  AddVector("Sample recognition seq (reverse)", "CAGCGATGACGTGGGCAGAGA", true);
  Apply();
  SaveToFile(FileName);
}

void TQuarnVectorList::keyReleaseEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Delete && FDeleteKey) DeleteSelected();
  // The base class gets the event in either case, also after a deletion.
  QListWidget::keyReleaseEvent(event);
}

} // namespace sequence
