#pragma once
// Knows every task class of the program: creates tasks by display name (the user adds one) or by
// type key (a project is loaded), and lists the names for the main window's task and filter lists.
#include "apps/pipeline/Task.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pipeline {

// No registered class matches a name or a type.
class eTaskClassNotRecognised : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class TTaskFactory {
public:
  // An empty registry; aFile is handed to every task created (not owned).
  explicit TTaskFactory(TTorvaneTable* aFile) : TrvFile(aFile) {}

  // Appends the class (no duplicate test); the descriptor must outlive the factory.
  void RegisterTaskClass(const TTaskClass& TaskClass) { FClassList.push_back(&TaskClass); }
  const std::vector<const TTaskClass*>& ClassList() const { return FClassList; }

  // Names of the tasks (every class whose type names neither "PredefinedTask" nor
  // "TTaskRemoveNA", case ignored), in registration order; the list is replaced.
  void RegisteredTasks(std::vector<std::string>& Strings) const;
  // Names of the filters (types containing "TTaskRemoveNA", case ignored).
  void RegisteredFilters(std::vector<std::string>& Strings) const;

  // The first class whose name equals TaskName (ASCII case ignored). A class whose Status is not
  // empty is not created: its status is shown as information and null is returned. Raises
  // eTaskClassNotRecognised when no class has that name.
  std::unique_ptr<TTask> CreateTaskByName(const std::string& TaskName, TTaskLog* Log) const;
  // The first class whose type equals TaskType (ASCII case ignored), whatever its Status. Raises
  // eTaskClassNotRecognised when none has.
  std::unique_ptr<TTask> CreateTaskByType(const std::string& TaskType, TTaskLog* Log) const;
  // TaskDesc of the class with that name; empty when none has it.
  std::string GetTaskDescription(const std::string& TaskName) const;

  TTorvaneTable* TrvFile = nullptr;

private:
  std::unique_ptr<TTask> Create(const TTaskClass& TaskClass, TTaskLog* Log) const;

  std::vector<const TTaskClass*> FClassList;
};

} // namespace pipeline
