/*
 * Filters the results table by one column, leaving the row removal to RemoveNAs and deciding here
 * only whether a missing column matters.
 */
#include "apps/pipeline/TaskRemoveNA.h"

#include "apps/pipeline/TorvaneTable.h"
#include "platform/Assert.h"

namespace pipeline {

TTaskRemoveNA::TTaskRemoveNA(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  SetMagicNumber("TTaskRemoveNA");
}

const TTaskClass& TTaskRemoveNA::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TTaskRemoveNA>(
      "Filter: Remove N/A rows", "TTaskRemoveNA", "Remove rows that contain no data (N/A).");
  return c;
}

std::string TTaskRemoveNA::ValidateUserInput() {
  return ColInput.empty() ? "\"Input column\" field is empty!" : "";
}

bool TTaskRemoveNA::Start() {
  TTask::Start();
  platform::Assert(TrvTable != nullptr, "The task has no results table!");
  // Negative when the column is missing. RowCount includes the heading row: at 1 there is nothing
  // to filter and the task still succeeds, at 2 it fails.
  const int column = TrvTable->FindColumn(ColInput);
  if (column >= 0) {
    TrvTable->RemoveNAs(column);
  } else if (TrvTable->RowCount() > 1) {
    // Rows to filter but no such column: the run stops with a clear reason.
    Log->AddError("Column not found: " + ColInput);
    return false;
  }
  return true;
}

} // namespace pipeline
