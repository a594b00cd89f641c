#pragma once
// The check-list control on which the recognition-sequence database is shown and edited: one
// row "name=value" per entry, its check box the entry's Active flag. The control owns the
// detector that the assembly job and the samples then use by reference; edits reach the
// detector only through Apply.
#include "sequence/VectorProcessing.h"

#include <QListWidget>

#include <filesystem>
#include <memory>
#include <string>

namespace foundation {
class TRamLog;
}

namespace sequence {

class TQuarnVectorList : public QListWidget {
  Q_OBJECT
public:
  explicit TQuarnVectorList(QWidget* parent = nullptr);
  ~TQuarnVectorList() override;

  bool Respond2DeleteKey() const { return FDeleteKey; }
  void SetRespond2DeleteKey(bool value) { FDeleteKey = value; }
  bool MultiSelect() const { return selectionMode() != QAbstractItemView::SingleSelection; }
  void SetMultiSelect(bool value);
  // A sorted list shows the detector's entries in alphabetical order (rows added by AddVector
  // still go to the top).
  bool Sorted() const { return FSorted; }
  void SetSorted(bool value);
  foundation::TRamLog* Log() const { return FLog; }
  void SetLog(foundation::TRamLog* value);
  TVectorDetector& VectorProcessor() { return *FVectorProcessor; }

  // The detector is emptied and loads the file (a missing file shows "File does not exist!" and
  // fails an assertion); then the rows show it. False when the file could not be read to its end.
  bool LoadFromFile(const std::filesystem::path& FileName);
  // The detector saves the file (the rows are not read: Apply first).
  void SaveToFile(const std::filesystem::path& FileName) const;
  // Rebuilds the detector from the rows, taking them from the last to the first.
  void Apply();
  // Discards edits: the rows show the detector again; the first row is selected.
  void Cancel();
  // Inserts a checked (or not) row at the top, unless the name is empty or taken (letter case
  // ignored) or the sequence is not made of "CGATMRWSYKVHDBN" (upper-cased first); a refusal is
  // shown in a message box.
  bool AddVector(const std::string& VectorName, const std::string& VectorSeq, bool Active);
  // Deletes the selected rows and selects the row at the smallest deleted index (or the last);
  // with nothing selected, a short beep.
  void DeleteSelected();
  std::string GetSelVectorName() const;
  std::string GetSelVectorSeq() const;
  // The first-run content, applied and saved.
  void BuildSampleVectors(const std::filesystem::path& FileName);

  // A row's name, value and tick.
  std::string RowName(int row) const;
  std::string RowValue(int row) const;
  bool RowChecked(int row) const;
  void SetRowChecked(int row, bool checked);

protected:
  void keyReleaseEvent(QKeyEvent* event) override;

private:
  void AddRow(const std::string& name, const std::string& value, bool checked, bool atTop);

  bool FDeleteKey = true;
  bool FSorted = false;
  foundation::TRamLog* FLog = nullptr;
  std::unique_ptr<TVectorDetector> FVectorProcessor;
};

} // namespace sequence
