/*
 * Works through a folder of job files in one loop of sleeps and polls. Start sorts the file names
 * into FileList, FillJobQueue turns them into posted or resumed entries of Jobs, and CheckJobs
 * polls those entries, takes out the finished and failed ones and refills the free places. The run
 * ends when both lists are empty. Aborted is shared by the loops and by the callbacks given to the
 * downloads, so setting it stops the work at the next test.
 */
#include "apps/pipeline/PhastSend.h"

#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation/ccCore.h"
#include "foundation/cvStringGrid.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace pipeline {
namespace {

constexpr int64_t kSendPadding = 1024;

std::string TimeText() { return platform::LocalTimeText(platform::Now(), "%H:%M:%S"); }

void SleepMs(int Ms) { std::this_thread::sleep_for(std::chrono::milliseconds(std::max(Ms, 0))); }

} // namespace

TPhastSend::TPhastSend(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  ColInput = "Meaningless here";
  ColOutput = "Phast summary";
  SetMagicNumber("TPhastSend.v002");
}

const TTaskClass& TPhastSend::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TPhastSend>(
      "Phast Send Jobs", "PhastSend", "Sends jobs to Phast server.", "Sends jobs to Phast server.");
  return c;
}

// Setting Aborted makes a run that is still in its loop give up at its next test; Start sets it
// back to false.
void TPhastSend::Clear() {
  Aborted = true;
  ClosedJobs = 0;
  SetAsideJobs = 0;
  Jobs.clear();
  FileList.clear();
}

// Each failing test overwrites the message of the one before, so the last one wins: with both
// PhastUrl and JobsFolder empty, the user is told about the jobs folder.
std::string TPhastSend::ValidateUserInput() {
  std::string msg;
  if (PhastUrl.empty()) msg = kNoPhastServerText;
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (MaxJobs == 0) msg = "\"Max jobs\" field is empty!";
  if (JobsFolder.empty()) msg = "\"Jobs Folder\" field is empty!";
  return msg;
}

// Must read the same fields in the same order as WriteFields, after those of the base class.
void TPhastSend::ReadFields() {
  TTask::ReadFields();
  JobInterval = MemStream->ReadInteger();
  ClosedJobs = MemStream->ReadInteger();
  MaxJobs = MemStream->ReadInteger();
  JobsFolder = ReadPathU();
  ResendJobs = MemStream->ReadBoolean();
  MemStream->ReadPadding(kSendPadding);
}

void TPhastSend::WriteFields() {
  TTask::WriteFields();
  MemStream->WriteInteger(JobInterval);
  MemStream->WriteInteger(ClosedJobs);
  MemStream->WriteInteger(MaxJobs);
  MemStream->WriteStringU(JobsFolder);
  MemStream->WriteBoolean(ResendJobs);
  MemStream->WritePadding(kSendPadding);
}

bool TPhastSend::Start() {
  TTask::Start();
  Aborted = false;
  ColOutputPos = TrvTable->FindColumnCreate(ColOutput);
  if (PhastUrl.empty()) {
    Log->AddError(kNoPhastServerText);
    return false;
  }
  if (!legacy::FolderExistsMsg(JobsFolder)) return false;

  const auto files = legacy::ListFilesOf(JobsFolder, "*.job", true, false);
  if (!files || files->empty()) {
    legacy::ShowError("No job files found in \r\n" + JobsFolder + "\r\n" +
                      "Plese make sure you run \"Build Jobs\" first.");
    return false;
  }
  // In the order the builder numbered them: x_2.job before x_10.job.
  FileList.assign(files->begin(), files->end());
  std::sort(FileList.begin(), FileList.end(), [](const std::string& a, const std::string& b) {
    return foundation::gridutil::CompareLogical(a, b) < 0;
  });
  Log->AddInfo(std::to_string(FileList.size()) + " jobs to submit to server.");
  platform::UI().ProcessMessages();

  // False means that no file became a running job, so there is nothing to poll. The result is
  // false either way; the call is made for its error line about jobs set aside.
  if (!FillJobQueue()) return ReportSetAside(false);
  SleepMs(FirstPauseMs);
  int ticks = 0;
  for (;;) {
    SleepMs(TickMs);
    platform::UI().ProcessMessages();
    // The lists can be dropped because PostJob has already saved each identifier in its job file,
    // where the next run finds it.
    if (Aborted) {
      foundation::ShowInfo(" " + TimeText() + " - Task aborted. " + std::to_string(Jobs.size()) +
                           " jobs were still running. The program will resume current running "
                           "jobs next time you start it. However, the Phast server will keep "
                           "these jobs for only 4 days.");
      Jobs.clear();
      FileList.clear();
      return false;
    }
    // With the defaults of 60 ticks of 1000 ms, a pass starts about a minute after the previous
    // one ended, as the count restarts only after CheckJobs returns. An interval of 0 or less
    // checks at every tick.
    if (++ticks >= JobInterval) {
      CheckJobs();
      ticks = 0;
    }
    if (AllJobsDone()) break;
  }
  Jobs.clear();
  FileList.clear();
  return ReportSetAside(true);
}

bool TPhastSend::ReportSetAside(bool Result) {
  if (SetAsideJobs == 0) return Result;
  Log->AddError(std::to_string(SetAsideJobs) + (SetAsideJobs == 1 ? " job was" : " jobs were") +
                " set aside in this run; the next run posts them again.");
  return false;
}

bool TPhastSend::FillJobQueue() {
  bool added = false;
  // Only jobs that end up in Jobs take a place: with MaxJobs 10 and 8 running, files are taken
  // until two have been added, however many are skipped or set aside on the way.
  while (!FileList.empty() && static_cast<int64_t>(Jobs.size()) < MaxJobs && !Aborted) {
    const std::string file = FileList.front();
    FileList.pop_front();
    auto job = std::make_unique<TJob>();
    job->Log = Log;
    job->SaveTempData = SaveTempData;
    job->PhastUrl = PhastUrl;
    // The callback holds a pointer to this task, so a job must not outlive it; Jobs owns the jobs
    // and keeps to that.
    job->AbortCheck = [this] { return Aborted; };
    // This text serves when LoadFromFile returns false, which carries no reason; an exception
    // replaces it with its own.
    std::string why = "not a job file";
    bool loaded = false;
    try {
      loaded = job->LoadFromFile(file);
    } catch (const std::exception& e) {
      why = e.what();
    }
    if (!loaded) {
      // It would be read again by every run.
      const std::string failed = FailedJobsFolder();
      const bool moved = legacy::MoveFileToFolder(file, failed, true);
      Log->AddWarn(" Skipped " + file + ": " + why +
                   (moved ? ". Moved to " + failed : ". Cannot move it to " + failed));
      continue;
    }

    bool post = false;
    switch (job->Status) {
    case jsNotSubmited:
    case jsFailed:
      post = true;
      break;
    case jsQueue:
    case jsRunning:
      // A job without an identifier is not at the service: it is posted.
      post = job->Server.ID.empty();
      break;
    case jsReady:
      if (!ResendJobs) {
        const std::string finished = job->ResFinishedJobs();
        if (!legacy::MoveFileToFolder(job->FileName, finished, true))
          Log->AddWarn(" Cannot move " + job->FileName + " to " + finished);
        Log->AddPath(" Job " + job->FileName +
                     " was already done in a previous session. Moved to " + finished);
        continue;
      }
      post = true; // "Finished jobs are done again"
      break;
    }
    // A job to be resumed skips PostJob and goes straight into Jobs. A post ended by the abort is
    // neither reported nor counted as set aside.
    if (post && !PostJob(*job)) {
      // Set aside for this run only: the file stays, and the next run posts it again.
      if (!Aborted) {
        Log->AddError(" Job could not be posted to the Phast server: " + job->JobName());
        ++SetAsideJobs;
      }
      continue;
    }
    Jobs.push_back(std::move(job));
    added = true;
  }
  return added;
}

void TPhastSend::CheckJobs() {
  Log->AddVerb(" > " + TimeText() + " Checking Phast server for finished jobs...");
  // The list changes during the pass: a job added by a refill is asked about in the same pass,
  // and the job that followed a removed one waits for the next pass.
  for (size_t i = 0; i < Jobs.size() && !Aborted; ++i) {
    // The reference is to the job itself, not to its place in the vector, so it survives a refill
    // that makes Jobs grow. RemoveJob destroys the job, which is why saving and logging come
    // before it.
    TJob& job = *Jobs[i];
    if (job.Server.ID.empty()) {
      Log->AddWarn(" Job has not server ID yet. " + job.JobName());
      continue;
    }
    job.CheckProgress();
    if (job.Status == jsReady) {
      // A job whose results did not arrive stays in Jobs, and the next pass asks about it and
      // tries to finish it again.
      if (!job.FinishIt()) continue;
      ++ClosedJobs;
      // With A, B and C running and A removed at index 0, B moves to 0 while the loop goes on to
      // 1: C is asked next, then the job D that the refill appended, and B in the next pass.
      RemoveJob(i);
      FillJobQueue();
      ReportProgress(ClosedJobs, static_cast<int32_t>(FileList.size()));
    } else if (job.Status == jsFailed) {
      // Saved as failed in the jobs folder: out of this run, posted again by the next one.
      job.SaveToFile();
      Log->AddError(" Killing failed job: " + job.JobName());
      ++SetAsideJobs;
      RemoveJob(i);
      FillJobQueue();
    }
  }
}

bool TPhastSend::PostJob(TJob& Job) {
  // The 4-day limit applied on loading counts from this date. If the post fails the new date is
  // not saved, because only a job with an identifier is written below.
  Job.StartDate = platform::NowAsDateTime();
  std::string sequence = Job.Bases;
  // Only the copy is filled up: 30000 bases get 70000 blanks for the post, while Job.Bases, which
  // goes into the job file, keeps its length.
  if (sequence.size() < kPhastMinPostLength) sequence.resize(kPhastMinPostLength, ' ');
  Log->AddVerb(" Submiting new job to server: " + Job.JobName());
  if (sequence.size() > kPhastLongPost) Log->AddVerb(" This may take a while");

  legacy::TWinInetObj post;
  try {
    post.SetURL(Job.CommandUrl());
  } catch (const legacy::EInvalidUrl& e) {
    Log->AddWarn(" " + std::string(e.what()));
    foundation::BeepError();
    return false;
  }
  post.FormFields = {{"fasta_seq", std::move(sequence)}};
  legacy::RunDownload(post, false, [this] { return Aborted; });
  if (!post.DownloadComplete()) {
    // Tested before the warning, so that a post the user stopped ends without a message or a beep.
    if (Aborted) return false;
    Log->AddWarn(" " + post.Error());
    foundation::BeepError();
    return false;
  }
  const std::string text = platform::AnsiToUtf8(post.Data());
  // The search below works on lines, so it needs the page with its breaks replaced; the unchanged
  // text is what goes into the answer file.
  const std::string page = ReplaceBreaks(text);
  Job.Server.Rspns = page;
  // The answer decides the identifier: one left from an earlier post is no longer the job's.
  const std::string id = legacy::ExtractUrlFolder(legacy::FindLineWith(page, "summary.txt"));
  // An identifier that fails the test is dropped, as ResultsIDFolder() uses it as a folder name.
  Job.Server.ID = IsValidServerID(id) ? id : std::string();
  if (!Job.Server.ID.empty()) {
    // Set before saving: a file that says queued and has an identifier is resumed by the next run,
    // not posted again.
    Job.Status = jsQueue;
    Job.SaveToFile();
    Log->AddVerb("Phast ID for job[" + std::to_string(Job.ID) + "]: " + Job.Server.ID);
  } else {
    Log->AddError(" The Phast server gave no job ID for " + Job.JobName());
  }
  // Written after the identifier is decided, because JobName() ends with it, and also when there
  // is none, so that the service's answer can be read afterwards.
  legacy::StringToFile(Job.ResultsFolder() + Job.JobName() + " Post.txt", text, true, true);
  return !Job.Server.ID.empty();
}

std::string TPhastSend::FailedJobsFolder() const {
  return legacy::TrailPathDelimiter(JobsFolder) + "Failed jobs/";
}

void TPhastSend::RemoveJob(size_t Index) {
  Jobs.erase(Jobs.begin() + static_cast<std::ptrdiff_t>(Index));
}

} // namespace pipeline
