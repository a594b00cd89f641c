#pragma once
// The PHAST send task: works through the job files that the builder left in the jobs folder. It
// keeps at most MaxJobs jobs running at the service, posts new ones, resumes jobs an earlier run
// left running, asks the service every JobInterval ticks how each running job is doing, fetches
// the results of finished jobs and moves finished job files out of the jobs folder. Every job
// keeps its state in its job file, so an aborted run is resumed by the next one.
//
// A job that cannot be posted, or that fails at the service, is set aside for this run only: its
// file stays in the jobs folder and the next run posts it again. Only files that are no job files
// are moved out (into "Failed jobs"), so that runs do not read them again. The pipeline's abort
// also ends a post, progress check or result download under way.
//
// Block level after TTask's: JobInterval, ClosedJobs, MaxJobs (int32), JobsFolder (StringU),
// ResendJobs (0xFF/0x00), 1024 zero bytes.
#include "apps/pipeline/PhastJob.h"
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace pipeline {

// A job shorter than this is filled up with blanks before it is posted.
inline constexpr size_t kPhastMinPostLength = 100000;
// A longer job adds " This may take a while" to the log.
inline constexpr size_t kPhastLongPost = 0x100000;
inline constexpr const char* kNoPhastServerText =
    "No Phast server is set. Please enter the address of the Phast service in the program's "
    "settings.";

class TPhastSend : public TTask {
public:
  TPhastSend(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  // Sets Aborted, forgets the running jobs and the files still to do, ClosedJobs and
  // SetAsideJobs 0.
  void Clear() override;
  std::string ValidateUserInput() override;
  // True when every job file was done; false (with the count) when jobs were set aside.
  bool Start() override;

  // Moves job files from FileList into Jobs until MaxJobs run: new and failed jobs are posted,
  // running ones resumed, ready ones posted again (ResendJobs) or moved to their finished
  // folder. A file that is no job file goes to "Failed jobs", with a warning; a job that cannot
  // be posted (or gets no identifier) stays in the jobs folder for the next run. Every file
  // leaves FileList, so the queue never reads one file twice in a run. True when a job was added.
  bool FillJobQueue();
  bool AllJobsDone() const { return Jobs.empty() && FileList.empty(); }
  // One pass of progress checks over the running jobs, finishing, failing and refilling.
  void CheckJobs();
  // Posts the job as the form field "fasta_seq"; true when the service answered with a usable
  // identifier, which the job then keeps (queued, saved).
  bool PostJob(TJob& Job);

  std::deque<std::string> FileList; // job files still to handle
  std::vector<std::unique_ptr<TJob>> Jobs;
  int32_t ColOutputPos = 0;
  int32_t ClosedJobs = 0;
  int32_t SetAsideJobs = 0; // jobs of this run that could not be posted or failed at the service
  int32_t JobInterval = 60; // ticks between two checks
  int32_t MaxJobs = 10;
  std::string JobsFolder;
  bool ResendJobs = true; // "Finished jobs are done again"
  // The service's address from the program's settings (not stored in the block); empty: no
  // server, the task refuses to run.
  std::string PhastUrl;
  // The pace of a run: the pause after the first posts and the tick.
  int FirstPauseMs = 3000;
  int TickMs = 1000;

protected:
  void ReadFields() override;
  void WriteFields() override;

private:
  std::string FailedJobsFolder() const;
  // Result, or false with an error line when jobs were set aside.
  bool ReportSetAside(bool Result);
  void RemoveJob(size_t Index);
};

} // namespace pipeline
