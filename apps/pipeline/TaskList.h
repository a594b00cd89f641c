#pragma once
// The ordered list of the current project's tasks: it owns them, numbers them, hands them the
// main window's log, progress event and project folder, checks that no two write the same output
// column, and saves and loads the pipeline project file:
//
//   "FlowrigTasks.v002" (raw) | task count (uint32) | LastTask | StartFrom | 1024 zero bytes
//   | per task: TaskType (counted 8-bit) and its block (Task.h)
//
// A project without tasks is 1053 bytes.
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pipeline {

class TTaskFactory;

inline constexpr const char* kProjectMagic = "FlowrigTasks.v002";

class TTaskList {
public:
  TTaskList(TTaskFactory* aFactory, TTaskLog* aLog) : Log(aLog), Factory(aFactory) {}
  ~TTaskList();
  TTaskList(const TTaskList&) = delete;
  TTaskList& operator=(const TTaskList&) = delete;

  int Count() const { return static_cast<int>(FItems.size()); }
  // Bounds-checked (assertion).
  TTask& operator[](int Index) const;

  // Hands the task the list's progress event and log and, when the list has a file, the file's
  // folder; the list then owns it. Does not renumber.
  TTask& Add(std::unique_ptr<TTask> Task);
  // Order of every task = its index.
  void RenumberTasks();
  // Removes and frees the task, then renumbers.
  void FreeItem(int ItemIndex);
  // Exchanges the task with the one above (Index > 0) or below (Index < Count - 1), then
  // renumbers.
  void MoveUp(int Index);
  void MoveDown(int Index);
  // Frees every task; LastTask -1, StartFrom 0, no file.
  void Clear();
  // Gives up the tasks to the caller (the list is left empty).
  std::vector<std::unique_ptr<TTask>> TakeAll();

  // False when two tasks write the same output column (exact text; empty and "Meaningless here"
  // excepted).
  bool CheckOutputCol() const;

  // Appends the tasks of a predefined pipeline file; an empty name or an unreadable file shows
  // why and adds nothing. The caller renumbers.
  void AddPredefinedTask(const std::string& FileName);
  // Saves the list as PredefTasksFolder / (TaskName made safe as a file name) + ".tsk"; false
  // when the folder cannot be made or the file not written (the reason was shown).
  bool SaveAsPredefined(const std::string& PredefTasksFolder, const std::string& TaskName,
                        const std::string& TaskDescr);

  // Loads a ".tsk" project. False with a message for another extension or a file that cannot
  // be read; false silently for a file that is no project. A task block that does not load is
  // logged ("Cannot load task i: type") and left out; the others load. After a false result the
  // list has no file name, so that Save cannot write over the file that failed to load.
  bool LoadFromFile(const std::string& aFileName);
  // Writes the project (through a temporary file); false with a message when the file is locked
  // or cannot be written (the old file stays).
  bool SaveToFile(const std::string& aFileName);
  bool Save() { return SaveToFile(FileName); }

  // The project stream from its magic on. False when the magic is not a project's; raises the
  // stream errors, the block-size assertion and eTaskClassNotRecognised for a damaged file (the
  // tasks read so far stay in the list).
  bool LoadFromStream(legacy::TReadCachedStream& DiskStream);
  void saveToStream(legacy::TWriteCachedStream& DiskStream);

  TTaskLog* Log = nullptr;
  int32_t LastTask = -1;
  std::string FileName;
  TTaskFactory* Factory = nullptr;
  int32_t StartFrom = 0;
  TProgressEvent OnProgress;

private:
  std::string ProjectFolder() const;

  std::vector<std::unique_ptr<TTask>> FItems;
};

} // namespace pipeline
