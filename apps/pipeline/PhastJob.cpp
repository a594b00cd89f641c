/*
 * Carries one PHAST job from its binary job file through the server's status pages to its
 * downloaded results. CheckProgress reads the status out of a page and, once the job is ready,
 * leaves the result lines in URL1 to URL3; FinishIt downloads from them, so it belongs after a
 * check that ended in jsReady. The result folders are derived from FileName, ParentFile and
 * Server.ID, which must be set by then. Both calls need Log, while AbortCheck may be empty.
 */
#include "apps/pipeline/PhastJob.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation-legacy/cStreamBuff.h"
#include "foundation/StreamErrors.h"
#include "foundation/ccCore.h"
#include "platform/Assert.h"
#include "platform/Clock.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pipeline {
namespace {

// Saving and loading must agree on this size, since the restore table starts right behind the
// padding.
constexpr int64_t kJobPadding = 1000;
constexpr const char* kNotFoundTitle = "<title>404 Not Found</title>";

// The length test comes first because std::equal would otherwise read past the end of a shorter
// text.
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
  return text.size() >= prefix.size() &&
         std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
           // The cast is needed because std::tolower is undefined for negative char values.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

} // namespace

// The ID becomes part of a request address and of a folder name, so separators and blanks are
// refused. Names made of dots alone are refused as well, because ".." would lead to the parent
// folder. An empty ID passes both all_of tests and needs its own check.
bool IsValidServerID(const std::string& ID) {
  const bool allowed = std::all_of(ID.begin(), ID.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '_' || c == '-';
  });
  const bool dotsOnly = std::all_of(ID.begin(), ID.end(), [](char c) { return c == '.'; });
  return !ID.empty() && allowed && !dotsOnly;
}

std::string PhastResultsName(const std::string& GenomeFile) {
  // Both separators end a folder: a job file may come from Windows.
  return foundation::SanitizeFileName(
      foundation::ExtractOnlyName(GenomeFile.substr(GenomeFile.find_last_of("/\\") + 1)));
}

// Turns HTML breaks into line ends, so that CheckProgress can examine the page line by line.
std::string ReplaceBreaks(const std::string& Page) {
  return foundation::ReplaceString(foundation::ReplaceString(Page, "<br>", "\r\n"), "<br/>",
                                   "\r\n");
}

// Gives the trimmed line when it is a single http or https address, otherwise an empty text. A
// blank or control character inside the line disqualifies it, so an address within a sentence is
// not picked out.
std::string ResultUrlOf(const std::string& Line) {
  const std::string url(foundation::TrimBlanks(Line));
  const bool web = StartsWithNoCase(url, "http://") || StartsWithNoCase(url, "https://");
  const bool oneWord = std::none_of(url.begin(), url.end(), [](char c) {
    return static_cast<unsigned char>(c) <= ' ' || c == 0x7F;
  });
  return web && oneWord ? url : std::string();
}

// ---------------------------------------------------------------- names

void TJob::Clear() {
  StartDate = 0;
  ID = -1;
  ParentFile.clear();
  Bases.clear();
  Comment.clear();
  FileName.clear();
  Server = RServer();
  Status = jsNotSubmited;
  RestoreTbl.Clear();
}

std::string TJob::JobName() const { return "Job[" + std::to_string(ID) + "] " + Server.ID; }

std::string TJob::ResultsFolder() const {
  return foundation::ExtractFolder(FileName, true) + "Results/" + PhastResultsName(ParentFile) +
         "/";
}

std::string TJob::ResultsIDFolder() const { return ResultsFolder() + Server.ID + "/"; }

std::string TJob::ResFinishedJobs() const { return ResultsFolder() + "Finished jobs/"; }

std::string TJob::RunningTime() const {
  // Dates count in days, hence the 86,400 seconds: half a day gives 43,200. Fractions of a second
  // are dropped.
  const double days = platform::NowAsDateTime() - StartDate;
  return legacy::FormatDuration(static_cast<int64_t>(std::floor(days * 86400.0)));
}

// ---------------------------------------------------------------- the job file

void TJob::SaveToFile(const std::string& aFileName) {
  // Remembered before writing, because the name is itself stored in the file and the overload
  // without a name saves to it again.
  FileName = aFileName;
  legacy::cStreamBuff::TWriteCachedStream stream(aFileName);
  // LoadFromFile reads these values back in exactly this order and with the matching string kinds;
  // a field added here has to be added there at the same place.
  stream.WriteStringA(kJobMagic);
  stream.WriteStringU(ParentFile);
  stream.WriteStringU(FileName);
  stream.WriteDate(StartDate);
  stream.WriteInteger(Status);
  stream.WriteInteger(ID);
  stream.WriteStringA(platform::Utf8ToAnsi(Server.ID));
  stream.WriteStringU(Server.URL1);
  stream.WriteStringU(Server.URL2);
  stream.WriteStringU(Server.URL3);
  stream.WriteStringU(Server.Rspns);
  stream.WriteEnter();
  stream.WriteStringA(Comment);
  stream.WriteStringA(Bases);
  stream.WritePadding(kJobPadding);
  RestoreTbl.SaveToStream(stream);
  stream.Close();
}

void TJob::SaveToFile() {
  platform::Assert(!FileName.empty(), "The job has no file name!");
  SaveToFile(FileName);
}

bool TJob::LoadFromFile(const std::string& aFileName) {
  // Set even when the magic does not match and false is returned; the other fields then keep their
  // old values.
  FileName = aFileName;
  legacy::cStreamBuff::TReadCachedStream stream(aFileName);
  const std::string magic(kJobMagic);
  // The magic's own count first, so that any other file is told apart without reading on.
  if (stream.ReadCardinal() != magic.size() || stream.ReadStringA(9) != magic) return false;

  ParentFile = platform::AnsiToUtf8(stream.ReadStringU());
  // Read only to get past it: FileName keeps the path just opened, so a job file that was moved
  // still works.
  platform::AnsiToUtf8(stream.ReadStringU()); // the name the file was written under
  StartDate = stream.ReadDate();
  const int32_t status = stream.ReadInteger();
  // Checked before the cast, so that a damaged file cannot produce a status outside the
  // enumeration.
  if (status < jsNotSubmited || status > jsFailed) throw foundation::EReadError();
  Status = static_cast<TJobStatus>(status);
  ID = stream.ReadInteger();
  Server.ID = platform::AnsiToUtf8(stream.ReadStringA());
  Server.URL1 = platform::AnsiToUtf8(stream.ReadStringU());
  Server.URL2 = platform::AnsiToUtf8(stream.ReadStringU());
  Server.URL3 = platform::AnsiToUtf8(stream.ReadStringU());
  Server.Rspns = platform::AnsiToUtf8(stream.ReadStringU());
  stream.ReadEnter();
  Comment = stream.ReadStringA();
  Bases = stream.ReadStringA();
  stream.ReadPadding(kJobPadding);
  RestoreTbl.LoadFromStream(stream);

  // A submitted job older than the keeping time loses its server ID and counts as not submitted
  // again, whatever its status was. This changes the object only; the file keeps the old values
  // until the next save.
  if (!Server.ID.empty() && Status != jsNotSubmited &&
      platform::NowAsDateTime() - StartDate > kPhastKeepDays) {
    Server.ID.clear();
    Status = jsNotSubmited;
  }
  return true;
}

// ---------------------------------------------------------------- the service

void TJob::CheckProgress() {
  platform::Assert(Log != nullptr, "The job has no log!");
  const std::string P = " " + JobName() + " status: ";
  if (!IsValidServerID(Server.ID)) {
    // An unusable ID fails the job without a request being sent.
    Status = jsFailed;
    Log->AddError(P + "Invalid job ID");
    return;
  }
  std::string bytes;
  bool complete = false;
  try {
    complete =
        legacy::DownloadToBytes(CommandUrl() + "?acc=" + Server.ID, bytes, !AbortCheck, AbortCheck);
  } catch (const std::exception& e) {
    // The status stays as it was, so a network error does not fail the job.
    Log->AddWarn(" " + std::string(e.what()) + "  Job: " + JobName());
    return;
  }
  std::string page = platform::AnsiToUtf8(bytes);
  // A 404 page counts as an answer even when the download reports itself incomplete, and it fails
  // the job below.
  const bool notFound = Contains(page, kNotFoundTitle);
  if (AbortCheck && AbortCheck()) return; // asked again by the next run
  if (!complete && !notFound) {
    // No answer is no news: the job is asked again at the next check.
    Log->AddWarn(" The Phast server did not answer.  Job: " + JobName());
    return;
  }
  page = ReplaceBreaks(page);
  Server.Rspns = page;
  if (SaveTempData)
    legacy::StringToFile(ResultsFolder() + JobName() + " Post retur.txt", page, true, true);

  if (notFound) {
    Status = jsFailed;
    Log->AddError(P + "Phast server returned 404 (Page Not Found)");
    return;
  }
  // Failure is assumed until a known phrase says otherwise, so a page with none of them leaves the
  // job failed.
  Status = jsFailed;
  const std::vector<std::string> lines = foundation::TextToStringList(page);
  // The first line with a known phrase decides: unknown lines continue, and a known one reaches
  // the break at the end.
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (Contains(line, "Error: Only one of accession number")) {
      Log->AddError(P + "Error: Only one of accession number");
    } else if (Contains(line, "Query failed for")) {
      // The reason stands on the line after the phrase; the index test covers a phrase on the last
      // line.
      Log->AddError(P + "Query failed: " + (i + 1 < lines.size() ? lines[i + 1] : ""));
    } else if (Contains(line, "is submitted to queue")) {
      Status = jsQueue;
      Log->AddVerb(P + "Submitted to queue");
    } else if (Contains(line, "The query is running")) {
      Status = jsRunning;
      Log->AddVerb(P + "Job was running for " + RunningTime());
    } else if (Contains(line, "Result is ready for")) {
      Status = jsReady;
      Log->AddVerb(P + "Result is ready");
      // All lines are searched again, since the addresses may stand before or after the phrase.
      // Whole lines are stored, and FetchResult checks them later.
      for (const std::string& each : lines) {
        if (Contains(each, "summary.txt"))
          Server.URL1 = each;
        else if (Contains(each, "detail.txt"))
          Server.URL2 = each;
        else if (Contains(each, "image.png"))
          Server.URL3 = each;
      }
    } else {
      continue;
    }
    break;
  }
}

bool TJob::FetchResult(const std::string& Line, const std::string& Name) {
  const std::string url = ResultUrlOf(Line);
  if (url.empty()) {
    Log->AddWarn(" The Phast server gave no web address of " + Name + "  " + JobName());
    return false;
  }
  try {
    if (legacy::DownloadToFile(url, ResultsIDFolder() + Name, !AbortCheck, true, AbortCheck))
      return true;
    // A stop by the user is not reported as a failed download.
    if (AbortCheck && AbortCheck()) return false;
    Log->AddWarn(" Cannot download " + Name + "  " + JobName());
  } catch (const std::exception& e) {
    Log->AddWarn(" " + std::string(e.what()) + "  " + JobName());
  }
  return false;
}

bool TJob::FinishIt() {
  platform::Assert(Log != nullptr, "The job has no log!");
  if (!IsValidServerID(Server.ID)) {
    Log->AddWarn(" Invalid job ID  " + JobName());
    return false;
  }
  // Without the summary there is nothing to count: the job waits for the next check.
  if (!FetchResult(Server.URL1, "summary.txt")) return false;
  // The results of these two are ignored: a missing detail file or image costs a warning, not the
  // job.
  FetchResult(Server.URL2, "detail.txt");
  FetchResult(Server.URL3, "image.png");
  // Stopped half way: the job is finished by the next run.
  if (AbortCheck && AbortCheck()) return false;
  // Saved before the move, so that the file in the finished folder holds the last status and
  // response.
  SaveToFile();
  // A failed move is only a warning, because the results are already on disk and the job still
  // counts as finished.
  if (!legacy::MoveFileToFolder(FileName, ResFinishedJobs(), true))
    Log->AddWarn(" Cannot move " + FileName + " to " + ResFinishedJobs());
  Log->AddInfo("Finalizing job " + JobName() + ". Time: " + RunningTime());
  return true;
}

} // namespace pipeline
