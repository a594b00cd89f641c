/*
 * Turns each genome FASTA file named in the input column into one job file. Start walks the table
 * and hands each usable path to BuildJob, which joins the sequences, notes their positions in a
 * TJob and saves it; the number of sequences it reports goes into the output cell. ReadFields and
 * WriteFields must keep the same order and sizes, because the values are told apart by position
 * alone.
 */
#include "apps/pipeline/PhastBuild.h"

#include "apps/pipeline/PhastJob.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// Part of the stored block: another size would shift everything that follows it in files already
// saved.
constexpr int64_t kBuildPadding = 1024;

} // namespace

TPhastBuild::TPhastBuild(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  ColInput = "Local genome folder";
  ColOutput = "Phast job details";
  SetMagicNumber("TPhastBuild.v002");
}

const TTaskClass& TPhastBuild::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TPhastBuild>(
      "Phast Job Builder", "PhastBuild", "Builds the 'jobs' to be submited to Phast server",
      "Builds the 'jobs' to be submited to Phast server");
  return c;
}

std::string TPhastBuild::ValidateUserInput() {
  // A later check overwrites an earlier message, so with both the input column and the jobs folder
  // empty the user reads about the jobs folder. An empty result means no complaint.
  std::string msg;
  if (ColInput.empty()) msg = "\"Input column\" field is empty!";
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (MinSeqLength == 0) msg = "\"MinSeqLength\" field is empty!";
  if (JobsFolder.empty()) msg = "\"JobsFolder\" field is empty!";
  return msg;
}

void TPhastBuild::ReadFields() {
  TTask::ReadFields();
  JobsDone = MemStream->ReadBoolean();
  MinSeqLength = MemStream->ReadInteger();
  JobsFolder = ReadPathU();
  MemStream->ReadPadding(kBuildPadding);
}

void TPhastBuild::WriteFields() {
  TTask::WriteFields();
  MemStream->WriteBoolean(JobsDone);
  MemStream->WriteInteger(MinSeqLength);
  MemStream->WriteStringU(JobsFolder);
  MemStream->WritePadding(kBuildPadding);
}

bool TPhastBuild::Start() {
  TTask::Start();
  int32_t jobs = 0;
  int64_t sequences = 0;
  // Cleared first, so that a run that fails or is stopped does not keep the success of an earlier
  // one.
  JobsDone = false;

  AddEmptyRow(*Log);
  Log->AddInfo("Building Phast jobs from " + JobsFolder);
  if (!legacy::ForceDirectoriesMsg(JobsFolder)) return false;
  const int colOutput = TrvTable->FindColumnCreate(ColOutput);
  // Looked up after the output column may have been added, so the index fits the table as it now
  // stands.
  const int colInput = TrvTable->FindColumn(ColInput);
  if (colInput < 0) {
    legacy::ShowError(TaskName() + "-" + ColInput + " column does not exist!");
    return false;
  }

  for (int row = 1; row < TrvTable->RowCount(); ++row) {
    // A stop returns true but leaves JobsDone false; job files written until then stay in the
    // folder.
    if (Aborted) return true;
    const std::string cell = TrvTable->getCell(row, colInput);
    // These cells are passed over silently, whereas a path without a file gets a warning.
    if (cell.empty() || cell == "ERROR" || cell == "N/A") continue;
    std::error_code ec;
    if (!fs::is_regular_file(cell, ec)) {
      Log->AddWarn(" File does not exist: " + cell);
      continue;
    }
    Log->AddVerb(" Building jobs for: " + fs::path(cell).stem().string());
    platform::UI().ProcessMessages();

    int32_t count = 0;
    // The number is used up only on success: if the second of three files cannot be read, the
    // other two become jobs 1 and 2.
    if (!BuildJob(cell, jobs + 1, count)) continue;
    // One job file per genome file, however long it is.
    ++jobs;
    sequences += count;
    TrvTable->setCell(row, colOutput,
                      fs::path(cell).filename().string() + ": " + std::to_string(count) +
                          " sequences");
  }

  AddEmptyRow(*Log);
  Log->AddInfo(std::to_string(sequences) + " sequences (" + std::to_string(jobs) +
               " jobs) are ready to be submited to Phast server.");
  JobsDone = true;
  return true;
}

bool TPhastBuild::BuildJob(const std::string& GenomeFile, int32_t JobID, int32_t& SequenceCount) {
  legacy::TFasParser reader;
  reader.Log = Log;
  reader.SetMaxSeqLen(kBuildMaxSeqLen);
  if (!reader.OpenFile(GenomeFile)) return false;
  reader.CountSequences();
  SequenceCount = static_cast<int32_t>(reader.Count);

  TJob job;
  job.Clear();
  job.RestoreTbl.SetSize(SequenceCount);
  const std::string separator(kJobSeparatorLength, 'N');
  // Room for every base and separator up front, so that joining a large genome stays linear.
  const int64_t fileSize = reader.FileSize();
  std::string joined;
  // The smaller estimate wins. A file of 1,000 bytes with 400 tiny records would ask for 23,000 by
  // the first and gets 6,096 by the second; the string can still grow past it.
  joined.reserve(static_cast<size_t>(
      std::min(fileSize + int64_t{kJobSeparatorLength} * SequenceCount, 2 * fileSize + 4096)));

  int entry = 0;
  bool toldTooLong = false;
  // No real position is negative, so the first failure always gets another try.
  int64_t failedAt = -1;
  while (!reader.ReadCompleted) {
    legacy::TSample* record = nullptr;
    try {
      record = reader.ReadNextSample();
    } catch (const std::exception& e) {
      Log->AddWarn(" " + std::string(e.what()));
      // A reader that does not move on past the damage would fail the same way forever.
      const int64_t at = reader.LastAddress + static_cast<int64_t>(reader.BuffPos());
      // Two failures at one position end the reading, and the records joined so far are still
      // saved as a job.
      if (at == failedAt) break;
      failedAt = at;
      continue;
    }
    const std::string& bases = record->Bases;
    if (static_cast<int64_t>(bases.size()) >= kPhastMaxBases) {
      Log->AddWarn(" Sequence was skipped because it is over 12 million bases: " + record->Name);
      continue;
    }
    if (SaveTempData)
      legacy::StringToFileA(legacy::ExtractFolder(GenomeFile) + "Temp input sequences/" +
                                std::to_string(reader.CountTemp) + ".fasta",
                            bases, true, true);
    // Positions count from 1 and are taken before the bases are appended: after a first sequence
    // of 1,000 bases and its 55 N, the second starts at 1056.
    const auto start = static_cast<int32_t>(joined.size() + 1);
    const auto length = static_cast<int32_t>(bases.size());
    // The table was sized from the count made beforehand; records beyond that count are appended
    // instead of written past its end.
    if (entry < static_cast<int>(job.RestoreTbl.Entries.size()))
      job.RestoreTbl.SetItem(entry, start, length, record->Name);
    else
      job.RestoreTbl.Append(start, length, record->Name);
    joined += bases;
    joined += separator;
    // The separators count towards this length too. The flag limits the warning to one per job,
    // and joining goes on.
    if (static_cast<int64_t>(joined.size()) > kPhastMaxBases && !toldTooLong) {
      Log->AddWarn(" Sequence " + GenomeFile + " is longer than maximum size accepted by Phast!");
      toldTooLong = true;
    }
    ++entry;
    ReportProgress(entry, SequenceCount);
  }

  // Taken before the move below, after which the length of joined can no longer be relied on.
  const int64_t size = static_cast<int64_t>(joined.size());
  job.ID = JobID;
  job.Status = jsNotSubmited;
  job.Comment.clear();
  job.Bases = std::move(joined);
  job.ParentFile = GenomeFile;
  // The number keeps genome files of the same name apart: a/x.fna and b/x.fna as jobs 1 and 2 give
  // x_1.job and x_2.job.
  job.SaveToFile(legacy::TrailPathDelimiter(JobsFolder) + fs::path(GenomeFile).stem().string() +
                 "_" + std::to_string(JobID) + ".job");
  Log->AddVerb(" The job contains " + std::to_string(SequenceCount) +
               " sequences. Size: " + legacy::FormatBigNumber(1, size));
  return true;
}

} // namespace pipeline
