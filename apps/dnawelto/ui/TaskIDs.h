#pragma once
// The numbering of the assembler's tasks (1 to 15), shared by the task chooser, the main menu and
// the Project Manager.
#include <string>
#include <vector>

namespace dnawelto {

enum class TTaskKind { Assembly, Mutation, Viewer, BatchProcessing, Tool };

struct RTaskInfo {
  int ID;
  const char* Caption; // the chooser's label
  TTaskKind Kind;
  const char* Description;
};

// Every task, in ID order (1 to 15).
const std::vector<RTaskInfo>& TaskTable();
// nullptr for an ID outside 1..15.
const RTaskInfo* FindTask(int TaskID);

// True for the IDs 2 to 6.
bool IsMutationTask(int TaskID);
// True for 1, 7 and 8.
bool IsAssemblyTask(int TaskID);
// True for 13, 14 and 15: choosing them opens a tool window.
bool IsToolTask(int TaskID);
// Whether the Project Manager has a job to start for the task (1-8, 11, 12). The start action
// (F9) is disabled for every other ID, which has nothing to run.
bool TaskHasJob(int TaskID);

// The mutation labels and menu entries carry the tags 1 to 5; the task is the tag plus one.
// 0 for any other tag.
int MutationTaskOfTag(int Tag);

} // namespace dnawelto
