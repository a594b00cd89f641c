#pragma once
// The list of predefined pipelines: one line per valid pipeline file of the folder, then a
// separator and the pipelines that are announced but not available yet.
#include <QListWidget>

#include <string>
#include <vector>

namespace pipeline {

class TTaskFactory;

inline constexpr const char* kPredefSeparator = "-----------------";

struct TTaskInfo {
  std::string TaskDesc;
  std::string TaskName;
  std::string FileName; // empty for the entries without a file
};

class TPredefTasks : public QListWidget {
  Q_OBJECT
public:
  explicit TPredefTasks(QWidget* parent = nullptr);

  TTaskFactory* FFactory = nullptr;

  // Lists the pipelines of the folder; a missing folder leaves the list as it was.
  void RegisterFolder(const std::string& Folder);
  // The lines again from the entries.
  void Populate();
  void AddPlaceholder(const std::string& Name);

  // Raises "No predefined task selected!" without a selection.
  std::string GetTaskFileName() const;
  // Empty without a selection.
  std::string GetTaskDescr() const;
  std::string GetTaskName() const;
  // The line of the separator; -1 when there is none.
  int SeparatorLine() const;

  const std::vector<TTaskInfo>& Entries() const { return FList; }

private:
  std::vector<TTaskInfo> FList;
};

} // namespace pipeline
