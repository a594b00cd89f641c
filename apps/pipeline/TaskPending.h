#pragma once
// A task whose class is known by name, type and magic but not built in this version. A project
// that holds one loads it like any task: its block is kept byte for byte and saved again, and
// running it (or adding it by name) says that it is not available yet.
#include "apps/pipeline/Task.h"

#include <string>

namespace pipeline {

class TTaskPending : public TTask {
public:
  TTaskPending(const TTaskClass& aClass, std::string Magic, TTorvaneTable* Table, TTaskLog* aLog);

  const TTaskClass& Class() const override { return *FClass; }
  void Clear() override {}
  std::string ValidateUserInput() override;
  // The common start, then an error line; false.
  bool Start() override;

  // "<name> is not available in this version yet."
  static std::string NotBuiltText(const std::string& TaskName);

protected:
  void ReadFields() override;
  void WriteFields() override;

private:
  const TTaskClass* FClass;
  // The block's bytes after the TTask level: the fields of the levels not built here.
  std::string FLaterLevels;
};

} // namespace pipeline
