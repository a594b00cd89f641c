#pragma once
// The fourteen task classes of the pipeline program, registered in the order in which its lists
// show them.
namespace pipeline {

class TTaskFactory;

void RegisterPipelineTasks(TTaskFactory& Factory);

} // namespace pipeline
