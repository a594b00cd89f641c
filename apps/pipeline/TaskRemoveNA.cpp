#include "apps/pipeline/TaskRemoveNA.h"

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
  Log->AddError("The results table is not built yet.");
  return false;
}

} // namespace pipeline
