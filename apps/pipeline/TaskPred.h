#pragma once
// A predefined pipeline: a named, described chain of configured tasks that the user saved once
// and can append to any project. Its file (".tsk" like a project) has a header of its own:
//
//   15 (uint32) | "PredefTask002" CR LF | TaskName, TaskDesc (counted UTF-8) | 1024 zero bytes
//   | a complete project stream (TaskList.h)
#include <memory>
#include <string>

namespace pipeline {

class TTaskFactory;
class TTaskList;

inline constexpr const char* kPredefMagic = "PredefTask002\r\n";

class TTaskPred {
public:
  explicit TTaskPred(TTaskFactory* aFactory) : Factory(aFactory) {}

  // The file's tasks in a list without a log (a block that does not load is left out silently);
  // null after showing why when the file is no predefined pipeline or cannot be read.
  std::unique_ptr<TTaskList> LoadFromFile(const std::string& FileName);
  // Reads only the header: true with TaskName and TaskDesc set when the file is a predefined
  // pipeline; false without a message (fields unchanged) otherwise.
  bool LoadDescription(const std::string& FileName);
  // Writes the file (TaskList must hold a task); false when the file is locked or cannot be
  // written, after showing why (an old file stays as it was).
  bool SaveToFile(const std::string& FileName, TTaskList& TaskList);

  std::string TaskDesc;
  std::string TaskName;

protected:
  TTaskFactory* Factory = nullptr;
};

} // namespace pipeline
