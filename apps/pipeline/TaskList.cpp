/*
 * Holds a pipeline's tasks in order and carries them to and from project files. Tasks come in
 * through Add, which hooks them up to the list's log, progress event and folder, whether they were
 * read from a stream or taken from a predefined pipeline. FreeItem, MoveUp and MoveDown renumber
 * by themselves; after Add or a load, Order is stale until RenumberTasks runs. The stream methods
 * know nothing of file names, so TTaskPred can place the same project stream behind a header of
 * its own.
 */
#include "apps/pipeline/TaskList.h"

#include "apps/pipeline/ProjectStream.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TaskPred.h"
#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/IniFile.h"

#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// Written and skipped with the same length; a change here would shift every task in files already
// saved.
constexpr int64_t kHeaderPadding = 1024;
// An output column text that several tasks may share: CheckOutputCol passes over it.
constexpr const char* kMeaningless = "Meaningless here";
// The least a task takes in a project: its type's count and the smallest block with its prefix.
constexpr int64_t kMinTaskBytes = 4 + 4 + 1025;

} // namespace

TTaskList::~TTaskList() = default;

// The check comes before the cast, which would turn -1 into a huge index.
TTask& TTaskList::operator[](int Index) const {
  platform::Assert(Index >= 0 && Index < Count(),
                   "Task index out of range: " + std::to_string(Index));
  return *FItems[static_cast<size_t>(Index)];
}

std::string TTaskList::ProjectFolder() const { return legacy::ExtractFolder(FileName); }

// Overwrites the log and progress event the task had, so a task moved from another list reports to
// this one. Without a file name, its ProjectPath stays as it was.
TTask& TTaskList::Add(std::unique_ptr<TTask> Task) {
  platform::Assert(Task != nullptr, "No task to add!");
  Task->SetOnProgress(OnProgress);
  Task->Log = Log;
  if (!FileName.empty()) Task->ProjectPath = ProjectFolder();
  FItems.push_back(std::move(Task));
  return *FItems.back();
}

void TTaskList::RenumberTasks() {
  for (size_t i = 0; i < FItems.size(); ++i)
    FItems[i]->Order = static_cast<int32_t>(i);
}

void TTaskList::FreeItem(int ItemIndex) {
  platform::Assert(ItemIndex >= 0 && ItemIndex < Count(),
                   "Task index out of range: " + std::to_string(ItemIndex));
  FItems.erase(FItems.begin() + ItemIndex);
  RenumberTasks();
}

void TTaskList::MoveUp(int Index) {
  platform::Assert(Index > 0 && Index < Count(),
                   "Cannot move task " + std::to_string(Index) + " up");
  // Only the pointers change places; references to either task stay valid.
  std::swap(FItems[static_cast<size_t>(Index)], FItems[static_cast<size_t>(Index - 1)]);
  RenumberTasks();
}

void TTaskList::MoveDown(int Index) {
  platform::Assert(Index >= 0 && Index < Count() - 1,
                   "Cannot move task " + std::to_string(Index) + " down");
  std::swap(FItems[static_cast<size_t>(Index)], FItems[static_cast<size_t>(Index + 1)]);
  RenumberTasks();
}

// Log, Factory and OnProgress survive, so the list can be filled again at once.
void TTaskList::Clear() {
  FItems.clear();
  LastTask = -1;
  StartFrom = 0;
  FileName.clear();
}

std::vector<std::unique_ptr<TTask>> TTaskList::TakeAll() { return std::exchange(FItems, {}); }

// Compares each task with the later ones only. With outputs "A", "", "A", the first skips the
// second and meets the third, giving false.
bool TTaskList::CheckOutputCol() const {
  for (size_t i = 0; i < FItems.size(); ++i) {
    const std::string& name = FItems[i]->ColOutput;
    if (name.empty() || name == kMeaningless) continue;
    for (size_t j = i + 1; j < FItems.size(); ++j)
      if (FItems[j]->ColOutput == name) return false;
  }
  return true;
}

// ---------------------------------------------------------------- predefined pipelines

void TTaskList::AddPredefinedTask(const std::string& FileName) {
  if (FileName.empty()) {
    legacy::ShowInfo("This predefined task is not available yet.");
    return;
  }
  // The file is read into a separate list, so a failure part way adds nothing to this one. A null
  // result has already been reported by LoadFromFile.
  TTaskPred pred(Factory);
  std::unique_ptr<TTaskList> loaded = pred.LoadFromFile(FileName);
  if (!loaded) return;
  if (loaded->Count() == 0) {
    legacy::ShowError("The predefined pipeline holds no tasks: " + FileName);
    return;
  }
  for (std::unique_ptr<TTask>& task : loaded->TakeAll())
    Add(std::move(task));
}

bool TTaskList::SaveAsPredefined(const std::string& PredefTasksFolder, const std::string& TaskName,
                                 const std::string& TaskDescr) {
  if (!legacy::ForceDirectoriesMsg(PredefTasksFolder)) return false;
  // Only the file name is made safe; the name stored inside the file keeps its exact text.
  const std::string file = legacy::TrailPathDelimiter(PredefTasksFolder) +
                           legacy::CorrectFilename(TaskName, " ") + ".tsk";
  TTaskPred pred(Factory);
  pred.TaskName = TaskName;
  pred.TaskDesc = TaskDescr;
  // An empty list fails an assertion there, so callers must have at least one task.
  return pred.SaveToFile(file, *this);
}

// ---------------------------------------------------------------- project file

bool TTaskList::LoadFromFile(const std::string& aFileName) {
  // The previous tasks go before the file is even opened, so a failed load does not bring them
  // back.
  Clear();
  // Set before reading because Add derives each task's ProjectPath from it.
  FileName = aFileName;
  bool loaded = false;
  const std::string ext = fs::path(aFileName).extension().string();
  if (!platform::SameTextAscii(ext, ".tsk")) {
    legacy::ShowError("Unsupported file type: " + ext);
  } else {
    try {
      legacy::TReadCachedStream stream(aFileName);
      loaded = LoadFromStream(stream);
    } catch (const std::exception& e) {
      // A damaged file: what loaded stays, and the user learns why the rest did not.
      legacy::ShowError("Cannot load the project " + aFileName + "\r\n" + e.what());
    }
  }
  if (!loaded) FileName.clear();
  return loaded;
}

bool TTaskList::LoadFromStream(legacy::TReadCachedStream& DiskStream) {
  platform::Assert(Factory != nullptr, "Factory is NIL");
  if (!DiskStream.ReadMagicNo(kProjectMagic)) return false;
  // Checked below against the bytes left after the padding. At 4 + 4 + 1025 = 1033 bytes a task,
  // 10330 bytes allow a count of 10, while 11 throws before any task is created.
  const uint32_t count = ReadCardinalChecked(DiskStream);
  LastTask = ReadIntegerChecked(DiskStream);
  StartFrom = ReadIntegerChecked(DiskStream);
  DiskStream.ReadPadding(kHeaderPadding);
  // More tasks than the file could hold is a damaged count.
  if (count > RemainingBytes(DiskStream) / kMinTaskBytes) throw foundation::EReadError();
  for (uint32_t i = 1; i <= count; ++i) {
    const std::string taskType = ReadCountedUtf8(DiskStream);
    std::unique_ptr<TTask> task = Factory->CreateTaskByType(taskType, Log);
    // A false result drops this task alone, and the loop goes straight on to the next type name,
    // so ReadFrom must leave the stream at the end of the block. An exception ends the whole load
    // instead.
    if (task->ReadFrom(DiskStream))
      Add(std::move(task));
    else if (Log)
      Log->AddError("Cannot load task " + std::to_string(i) + ": " + taskType);
  }
  return true;
}

bool TTaskList::SaveToFile(const std::string& aFileName) {
  platform::Assert(!aFileName.empty(), "No file name for the project!");
  if (legacy::IsFileInUse(aFileName)) {
    legacy::ShowError("File is locked! " + aFileName);
    return false;
  }
  FileName = aFileName;
  // Saving under another name can change the folder, so tasks added earlier must follow it.
  for (const std::unique_ptr<TTask>& task : FItems)
    task->ProjectPath = ProjectFolder();
  try {
    legacy::TWriteCachedStream stream(aFileName);
    saveToStream(stream);
    // Closed inside the try so that an error in finishing the file is shown too.
    stream.Close();
  } catch (const foundation::EStreamError& e) {
    legacy::ShowError(std::string("Cannot save the project: ") + e.what());
    return false;
  }
  return true;
}

// The order must mirror LoadFromStream field by field.
void TTaskList::saveToStream(legacy::TWriteCachedStream& DiskStream) {
  DiskStream.WriteMagicNo(kProjectMagic);
  DiskStream.WriteCardinal(static_cast<uint32_t>(FItems.size()));
  DiskStream.WriteInteger(LastTask);
  DiskStream.WriteInteger(StartFrom);
  DiskStream.WritePadding(kHeaderPadding);
  for (const std::unique_ptr<TTask>& task : FItems) {
    // The type goes ahead of the block because the reader needs it to create the right object
    // first.
    DiskStream.WriteStringA(platform::Utf8ToAnsi(task->TaskType()));
    task->WriteTo(DiskStream);
  }
}

} // namespace pipeline
