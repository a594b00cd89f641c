/*
 * Fills a list widget with the pipelines read from a folder and returns the details of the
 * selected one. FList holds the entries and Populate mirrors them into the widget, so list row i
 * belongs to FList[i]; the getters rely on this when they look up the current row. Code that adds
 * entries must call Populate afterwards to show them.
 */
#include "apps/pipeline/ui/PredefListBox.h"

#include "apps/pipeline/TaskPred.h"
#include "foundation-legacy/FileRoutines.h"
#include "platform/Assert.h"

#include <stdexcept>

namespace pipeline {

TPredefTasks::TPredefTasks(QWidget* parent) : QListWidget(parent) { setObjectName("lstPredef"); }

void TPredefTasks::RegisterFolder(const std::string& Folder) {
  if (Folder.empty() || !legacy::FolderExists(Folder)) return;
  FList.clear();
  const auto files = legacy::ListFilesOf(Folder, "*.tsk", true, false);
  platform::Assert(files.has_value(), "Cannot get predefined tasks (PredefListBox)");
  for (const std::string& file : *files) {
    TTaskPred pred(FFactory);
    // A file whose description does not load gets no entry, so the rows stay without gaps.
    if (pred.LoadDescription(file)) FList.push_back({pred.TaskDesc, pred.TaskName, file});
  }
  for (const char* name :
       {kPredefSeparator, "Download corresponding sequence from NCBI",
        "Download corresponding TaxID from NCBI", "Download corresponding protein from NCBI",
        "Get corresponding Geographic Location from NCBI", "Get corresponding publications",
        "Extract protein ID corresponding to gene ID", "Sequence annotation"})
    AddPlaceholder(name);
  Populate();
}

void TPredefTasks::Populate() {
  clear();
  for (const TTaskInfo& info : FList)
    addItem(QString::fromStdString(info.TaskName));
}

void TPredefTasks::AddPlaceholder(const std::string& Name) { FList.push_back({"", Name, ""}); }

// Placeholders pass the range check and give an empty name: with 3 valid files the separator is
// row 3, and selecting row 5 returns "" instead of raising, so callers must test for empty.
std::string TPredefTasks::GetTaskFileName() const {
  const int row = currentRow();
  if (row < 0 || row >= static_cast<int>(FList.size()))
    throw std::runtime_error("No predefined task selected!");
  return FList[static_cast<size_t>(row)].FileName;
}

std::string TPredefTasks::GetTaskDescr() const {
  const int row = currentRow();
  return row < 0 || row >= static_cast<int>(FList.size())
             ? std::string()
             : FList[static_cast<size_t>(row)].TaskDesc;
}

std::string TPredefTasks::GetTaskName() const {
  const int row = currentRow();
  return row < 0 || row >= static_cast<int>(FList.size())
             ? std::string()
             : FList[static_cast<size_t>(row)].TaskName;
}

int TPredefTasks::SeparatorLine() const {
  // Both tests are needed: a pipeline could bear the same dashes as its name, but it would have a
  // file name.
  for (int i = 0; i < static_cast<int>(FList.size()); ++i)
    if (FList[static_cast<size_t>(i)].TaskName == kPredefSeparator &&
        FList[static_cast<size_t>(i)].FileName.empty())
      return i;
  return -1;
}

} // namespace pipeline
