#pragma once
// The PHAST job builder: for every row whose input cell names a genome FASTA file it joins the
// file's sequences into one, each followed by 55 "N", records where each begins (the restore
// table) and writes one job file into the jobs folder, which the sending task posts later.
// Nothing is sent by this task.
//
// Block level after TTask's: JobsDone (0xFF/0x00), MinSeqLength (int32), JobsFolder (StringU),
// 1024 zero bytes.
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <string>

namespace pipeline {

// Appended after every sequence of a job.
inline constexpr int kJobSeparatorLength = 55;
// The FASTA reader's first buffer.
inline constexpr uint32_t kBuildMaxSeqLen = 0x600000;
// A sequence of this many bases or more is left out; a joined job longer than this is more than
// the service accepts (it is still written, with a warning).
inline constexpr int64_t kPhastMaxBases = 0xC00000;

class TPhastBuild : public TTask {
public:
  TPhastBuild(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  void Clear() override { JobsDone = false; }
  std::string ValidateUserInput() override;
  bool Start() override;

  // Set by a run that went through every row.
  bool JobsDone = false;
  // Kept and validated (not 0); the run does not use it.
  int32_t MinSeqLength = 500;
  // The job files go here (a trailing '/' is added when missing).
  std::string JobsFolder = "Jobs";

protected:
  void ReadFields() override;
  void WriteFields() override;

private:
  // Builds and saves the job of one genome file; false when the file cannot be read as FASTA.
  bool BuildJob(const std::string& GenomeFile, int32_t JobID, int32_t& SequenceCount);
};

} // namespace pipeline
