/*
 * Holds the fixed table of tasks and answers questions about a task from its number alone.
 * FindTask reads the table by position, while the yes/no tests compare the ID with constants of
 * their own, so a task that is added or renumbered needs both changed.
 */
#include "apps/dnawelto/ui/TaskIDs.h"

namespace dnawelto {

const std::vector<RTaskInfo>& TaskTable() {
  using enum TTaskKind;
  // The row order is part of the lookup: ID n must stand at index n - 1, without gaps. The doubled
  // && in a caption is how Qt shows one plain & instead of marking a shortcut key.
  static const std::vector<RTaskInfo> table = {
      {1, "Single contig assembly", Assembly,
       "Assemble the reads of one gene or region into one contig."},
      {2, "Multiploid, with cloning", Mutation,
       "Mutations in one organism, samples cloned before sequencing."},
      {3, "Diploid, without cloning", Mutation,
       "Heterozygous positions in one organism, sequenced directly."},
      {4, "Haploids", Mutation, "Differences between haploid organisms."},
      {5, "Multiploids, with cloning", Mutation,
       "Differences between organisms, samples cloned before sequencing."},
      {6, "Diploids, without cloning", Mutation,
       "Differences between diploid organisms, sequenced directly."},
      {7, "Batch assembly (by filename pattern)", Assembly,
       "Many contigs at once; the reads of a contig share a file name pattern."},
      {8, "Batch assembly (by folder)", Assembly,
       "Many contigs at once; the reads of each contig lie in one sub-folder."},
      {9, "Single sequence editing && cleaning", Viewer,
       "View, edit and trim one chromatogram or sequence."},
      {10, "In single chromatogram", Viewer, "Find double peaks in one chromatogram."},
      {11, "Batch sequence cleaning", BatchProcessing,
       "Trim the low quality ends and vectors of many files."},
      {12, "Conversion/Batch conversion", BatchProcessing,
       "Convert chromatograms and sequences between formats."},
      {13, "GBK to FASTA conversion", Tool, "Turn GenBank files into FASTA files."},
      {14, "Reverse complement", Tool, "Reverse complement a sequence."},
      {15, "File dereplicator", Tool, "Remove duplicate sequences from a file."},
  };
  return table;
}

const RTaskInfo* FindTask(int TaskID) {
  const auto& table = TaskTable();
  // The range check comes first because ID 0 would otherwise turn into a huge unsigned index; ID
  // 15 gives index 14, the last row.
  if (TaskID < 1 || TaskID > static_cast<int>(table.size())) return nullptr;
  return &table[static_cast<size_t>(TaskID - 1)];
}

bool IsMutationTask(int TaskID) { return TaskID >= 2 && TaskID <= 6; }

bool IsAssemblyTask(int TaskID) { return TaskID == 1 || TaskID == 7 || TaskID == 8; }

bool IsToolTask(int TaskID) { return TaskID >= 13 && TaskID <= 15; }

bool TaskHasJob(int TaskID) {
  return IsAssemblyTask(TaskID) || IsMutationTask(TaskID) || TaskID == 11 || TaskID == 12;
}

// Tag 1 gives task 2 and tag 5 gives task 6, exactly the range IsMutationTask accepts; 0 is no
// task's ID.
int MutationTaskOfTag(int Tag) { return Tag >= 1 && Tag <= 5 ? Tag + 1 : 0; }

} // namespace dnawelto
