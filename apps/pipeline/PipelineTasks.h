#pragma once
// The fourteen task classes of the pipeline program, registered in the order in which its lists
// show them. Classes that are not built in this version are registered by name, type and magic
// (TaskPending.h), so that projects naming them still load.
namespace pipeline {

class TTaskFactory;

void RegisterPipelineTasks(TTaskFactory& Factory);

} // namespace pipeline
