// The results table's commands: rows, columns, N/A rows, CSV import, append and export, sorting,
// copying a column and clearing.
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/ui/FormMain.h"
#include "apps/pipeline/ui/TorvaneGrid.h"
#include "foundation-legacy/FileRoutines.h"
#include "platform/UserInteraction.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

namespace pipeline {

void TfrmMain::DelCol() {
  const int col = Grid->CurrentCol();
  // Columns count from 0, so ColCount() itself is already outside, and a grid without a current
  // column gives no deletion.
  if (Running() || col < 0 || col >= FTable->ColCount()) return;
  FTable->RemoveCol(col);
  RefreshGrid();
}

void TfrmMain::DelRow() {
  const int row = Grid->CurrentTableRow();
  // Row 0 is never deleted here; the smallest row accepted is 1.
  if (Running() || row < 1 || row >= FTable->RowCount()) return;
  FTable->RemoveRow(row);
  // Removing a row leaves a gap in the numbering, so the rows are numbered again before the grid
  // is redrawn.
  FTable->NumberRows();
  RefreshGrid();
}

void TfrmMain::DelNA() {
  const int col = Grid->CurrentCol();
  if (Running() || col < 0 || col >= FTable->ColCount()) return;
  FTable->RemoveNAs(col);
  RefreshGrid();
}

void TfrmMain::ImportCSV(bool Append) {
  if (Running()) return;
  const std::string file = AskFile({false, Append ? "Append CSV file..." : "Import CSV file...",
                                    "CSV file (*.csv)", "csv", DialogFolder()});
  if (file.empty()) return;
  try {
    // The whole file is read before the table is touched, so a failure while reading leaves the
    // table as it was.
    const std::vector<std::string> lines = legacy::FileToTSL(file);
    if (Append)
      FTable->AppendCSV(lines, ",");
    else
      FTable->ImportCSV(lines, ",");
    FTable->NumberRows();
  } catch (const std::exception& e) {
    legacy::ShowError("Cannot read " + file + "\r\n" + e.what());
  }
  // Reached after a failure too, so the grid shows whatever the table holds at that point.
  RefreshGrid();
}

void TfrmMain::ExportCSV() {
  const std::string file =
      AskFile({true, "Export as CSV", "CSV file (*.csv)", "csv", DialogFolder()});
  if (file.empty()) return;
  try {
    FTable->SaveAsCsv(file, ',');
    StatusText("Saved as: " + file);
  } catch (const std::exception& e) {
    legacy::ShowError("Cannot write " + file + "\r\n" + e.what());
  }
}

void TfrmMain::NewRow() {
  if (Running()) return;
  FTable->AddRow();
  FTable->NumberRows();
  RefreshGrid();
}

void TfrmMain::AddNewColumn() {
  if (Running()) return;
  const std::string name = edtNewCol->text().toStdString();
  // An empty name adds no column, yet the panel still closes.
  if (!name.empty()) FTable->AddColumn(name);
  RefreshGrid();
  pnlNewCol->hide();
}

void TfrmMain::SortByCurrentColumn() {
  const int col = Grid->CurrentCol();
  if (Running() || col < 0 || col >= FTable->ColCount()) return;
  platform::UI().SetBusyCursor(true);
  FTable->Sort(col);
  // Sorting moves whole rows along with their old numbers, so numbering has to come after it.
  FTable->NumberRows();
  RefreshGrid();
  platform::UI().SetBusyCursor(false);
}

void TfrmMain::ClearTable() {
  if (Running()) return;
  FTable->Clear();
  RefreshGrid();
}

void TfrmMain::CopyColumn() {
  const int col = Grid->CurrentCol();
  if (col < 0 || col >= FTable->ColCount()) return;
  std::string text;
  // Each cell ends with a line break, the last one included: the cells A and B give "A\r\nB\r\n".
  // The table is only read, so this command also works during a run.
  for (const std::string& cell : FTable->getColumn(col))
    text += cell + "\r\n";
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

} // namespace pipeline
