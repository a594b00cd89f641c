/*
 * Stands in for a task class that cannot run here while preserving its saved settings.
 */
#include "apps/pipeline/TaskPending.h"

namespace pipeline {

TTaskPending::TTaskPending(const TTaskClass& aClass, std::string Magic, TTorvaneTable* Table,
                           TTaskLog* aLog)
    : TTask(Table, aLog), FClass(&aClass) {
  SetMagicNumber(std::move(Magic));
}

std::string TTaskPending::NotBuiltText(const std::string& TaskName) {
  return TaskName + " is not available in this version yet.";
}

std::string TTaskPending::ValidateUserInput() { return NotBuiltText(TaskName()); }

bool TTaskPending::Start() {
  TTask::Start();
  Log->AddError(NotBuiltText(TaskName()));
  return false;
}

void TTaskPending::ReadFields() {
  TTask::ReadFields();
  // TTask::ReadFields must run first: what remains is then exactly the later levels' bytes, which
  // WriteFields puts back behind the same base fields.
  FLaterLevels = MemStream->ReadCharactersA(MemStream->Remaining());
}

void TTaskPending::WriteFields() {
  TTask::WriteFields();
  MemStream->WriteCharactersU(FLaterLevels);
}

} // namespace pipeline
