#pragma once
// One PHAST search: the joined sequences of one genome file, its state at the PHAST service, the
// service's identifier for it and the addresses of its three result files. Every job lives in
// its own job file, so that the sending task can work through a folder of them, survive a
// restart and pick up jobs that are still running at the service (which keeps a job 4 days).
//
// Job file (little-endian; StringA = 32-bit count + 8-bit bytes, StringU = 32-bit count + UTF-8):
//   StringA "PhaJob001" | ParentFile, FileName (StringU) | StartDate (double, days since
//   30 December 1899) | Status (int32) | ID (int32) | Server.ID (StringA) | URL1, URL2, URL3,
//   Rspns (StringU) | 0x0A 0x0D | Comment, Bases (StringA) | 1000 zero bytes | restore table
//
// The service answers a GET of <address>/cgi-bin/phage_command_line.cgi?acc=<ID> with a page
// whose lines ("<br>" separated) hold one of a few state phrases and, once ready, the address of
// each result file.
#include "apps/pipeline/PhastRestoreTable.h"
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pipeline {

enum TJobStatus : int32_t { jsNotSubmited, jsQueue, jsRunning, jsReady, jsFailed };

// What the service told about the job.
struct RServer {
  std::string ID;    // the service's identifier; empty while the job is not posted
  std::string URL1;  // the answer line with the address of "summary.txt"
  std::string URL2;  // ... of "detail.txt"
  std::string URL3;  // ... of "image.png"
  std::string Rspns; // the last answer page, its "<br>" and "<br/>" turned into CR LF
};

inline constexpr const char* kJobMagic = "PhaJob001";
// The service's command-line endpoint, behind its address (a setting).
inline constexpr const char* kPhastCommandPath = "/cgi-bin/phage_command_line.cgi";
// The service forgets a job after this many days; an older job must be posted again.
inline constexpr double kPhastKeepDays = 4.0;

// An identifier of the service can name a folder: only A-Z a-z 0-9 . _ - and not dots alone.
bool IsValidServerID(const std::string& ID);
// The folder name under "<jobs folder>/Results/" that holds the results of the jobs built from
// GenomeFile: its file name without the last extension, made safe as one component.
std::string PhastResultsName(const std::string& GenomeFile);
// "<br>", then "<br/>" (case ignored) replaced by CR LF.
std::string ReplaceBreaks(const std::string& Page);
// The address of an answer line when it is one ("http://" or "https://", blanks around it
// ignored); empty otherwise.
std::string ResultUrlOf(const std::string& Line);

class TJob {
public:
  TTaskLog* Log = nullptr; // the owning task's log (needed by the service calls); not owned
  bool SaveTempData = false;
  RServer Server;
  TRestoreTable RestoreTbl;
  // The genome file the job was built from: a name to show (and to name the results folder by),
  // never a place to write to.
  std::string ParentFile;
  std::string Bases;    // the joined bases that are posted (8-bit)
  std::string Comment;  // 8-bit
  std::string FileName; // the job's own file, in the project's jobs folder
  double StartDate = 0; // when the job was posted
  TJobStatus Status = jsNotSubmited;
  int32_t ID = 0; // the builder's job number
  // The service's address (scheme, host and port), without a trailing '/'.
  std::string PhastUrl;
  // The owning task's abort: asked while a download waits (with window messages processed);
  // true cancels it. Empty: the downloads wait with plain sleeps, as nothing can abort them.
  std::function<bool()> AbortCheck;

  // Empties everything but Log, SaveTempData and PhastUrl; ID becomes -1.
  void Clear();

  // "Job[" + ID + "] " + Server.ID.
  std::string JobName() const;
  // Folder of FileName (the jobs folder) + "Results/" + PhastResultsName(ParentFile) + "/": the
  // results stay inside the project whatever a job file says its genome file is.
  std::string ResultsFolder() const;
  // ResultsFolder() + Server.ID + "/".
  std::string ResultsIDFolder() const;
  // ResultsFolder() + "Finished jobs/".
  std::string ResFinishedJobs() const;
  // The whole seconds since StartDate, as FormatDuration gives them.
  std::string RunningTime() const;
  // PhastUrl + the command-line endpoint.
  std::string CommandUrl() const { return PhastUrl + kPhastCommandPath; }

  // Writes the job file (replacing it through a temporary file) and makes it the job's file.
  void SaveToFile(const std::string& aFileName);
  // Writes to FileName, which must not be empty (assertion).
  void SaveToFile();
  // Reads a job file. False, with nothing but FileName changed, when the file does not begin
  // with the job magic. A file cut short raises the stream's errors. The job keeps aFileName as
  // its file: the name stored inside is read and not used, so that a job file moved with its
  // project (or edited) never sends the job's later saves elsewhere. A job posted more than 4
  // days ago comes back unposted (the service has forgotten it).
  bool LoadFromFile(const std::string& aFileName);

  // Asks the service for the job's state and sets Status. When the service cannot be reached
  // the state stays and a warning says so; the job is asked again at the next check.
  void CheckProgress();
  // Downloads the result files into ResultsIDFolder(), saves the job and moves its file into
  // ResFinishedJobs(). False, with a warning and nothing saved or moved, when "summary.txt"
  // could not be fetched: the job is then finished at a later check.
  bool FinishIt();

private:
  // Fetches one result file's line into the results folder; true when the file arrived.
  bool FetchResult(const std::string& Line, const std::string& Name);
};

} // namespace pipeline
