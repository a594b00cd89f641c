/*
 * Searches the registered task classes from front to back, so of two classes with the same name or
 * type the one registered first is used. Two methods list display names to choose from, and two
 * others turn a name or a stored type into a task; both of these end in Create, which supplies the
 * shared table.
 */
#include "apps/pipeline/TaskFactory.h"

#include "foundation-legacy/MessageBoxes.h"
#include "platform/IniFile.h"
#include "platform/Utf8.h"

namespace pipeline {
namespace {

bool ContainsText(const std::string& text, const std::string& part) {
  return platform::FindIgnoringCase(text, part) != std::string::npos;
}

bool IsFilterType(const std::string& TaskType) { return ContainsText(TaskType, "TTaskRemoveNA"); }

} // namespace

void TTaskFactory::RegisteredTasks(std::vector<std::string>& Strings) const {
  Strings.clear();
  // A type with "PredefinedTask" in it is left out here, yet a task of that class can still be
  // created by name or by type.
  for (const TTaskClass* c : FClassList)
    if (!ContainsText(c->TaskType, "PredefinedTask") && !IsFilterType(c->TaskType))
      Strings.push_back(c->TaskName);
}

void TTaskFactory::RegisteredFilters(std::vector<std::string>& Strings) const {
  Strings.clear();
  for (const TTaskClass* c : FClassList)
    if (IsFilterType(c->TaskType)) Strings.push_back(c->TaskName);
}

// Callers have to tell two failures apart: null means the user has already been shown the reason,
// while an exception means that nothing has been shown here.
std::unique_ptr<TTask> TTaskFactory::CreateTaskByName(const std::string& TaskName,
                                                      TTaskLog* Log) const {
  for (const TTaskClass* c : FClassList) {
    if (!platform::SameTextAscii(c->TaskName, TaskName)) continue;
    if (const std::string status = c->GetStatus(); !status.empty()) {
      legacy::ShowInfo(status);
      return nullptr;
    }
    return Create(*c, Log);
  }
  throw eTaskClassNotRecognised("No task class named " + TaskName + " has been registered!");
}

std::unique_ptr<TTask> TTaskFactory::CreateTaskByType(const std::string& TaskType,
                                                      TTaskLog* Log) const {
  for (const TTaskClass* c : FClassList)
    if (platform::SameTextAscii(c->TaskType, TaskType)) return Create(*c, Log);
  throw eTaskClassNotRecognised("No task " + TaskType + " class has been registered!");
}

std::string TTaskFactory::GetTaskDescription(const std::string& TaskName) const {
  for (const TTaskClass* c : FClassList)
    if (platform::SameTextAscii(c->TaskName, TaskName)) return c->TaskDesc;
  return "";
}

std::unique_ptr<TTask> TTaskFactory::Create(const TTaskClass& TaskClass, TTaskLog* Log) const {
  return TaskClass.Create(TrvFile, Log);
}

} // namespace pipeline
