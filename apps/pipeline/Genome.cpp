/*
 * Fetches one assembly folder per table row over FTP, unpacks its sequence archives and copies
 * statistics into the table. Start checks the columns and the extractor, connects, and hands over
 * to RunRows, which picks an address for each row and calls DownloadGenomeFolder. That method
 * lists the server folder, downloads what is not yet on disk, and uses ParseAssemblyStats and
 * UnpackFile to fill the row's cells. The run shares one connection, which the next row reopens
 * when it was lost. Aborted ends the loops between rows and files and, through AbortCheck, a
 * running transfer.
 */
#include "apps/pipeline/Genome.h"

#include "apps/pipeline/TorvaneTable.h"
#include "download/SevenZip.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation/ccCore.h"
#include "platform/Assert.h"
#include "platform/Folders.h"
#include "platform/ProcessSpawn.h"
#include "platform/UserInteraction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// WriteFields ends the block with this padding and ReadFields reads the same amount, so a changed
// value no longer fits blocks already written.
constexpr int kGenomePadding = 1024;
constexpr int32_t kMaxGenomeBlock = 9999;
// Each name is both the statistic looked for in the file and the caption of the column that
// receives it.
constexpr const char* kStatistics[] = {"total-length", "molecule-count", "contig-count",
                                       "scaffold-count"};

std::string Lower(std::string s) {
  for (char& c : s)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The busy cursor for the length of a run.
struct TBusyCursor {
  TBusyCursor() { platform::UI().SetBusyCursor(true); }
  ~TBusyCursor() { platform::UI().SetBusyCursor(false); }
  TBusyCursor(const TBusyCursor&) = delete;
  TBusyCursor& operator=(const TBusyCursor&) = delete;
};

} // namespace

TGenome::TGenome(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  ColInput = "No meaning";
  ColOutput = "Local genome folder";
  SetMagicNumber("TGenome002");
}

const TTaskClass& TGenome::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TGenome>(
      "NCBI Get genome/assembly folder", "eGenome",
      "Download a partial/whole NCBI genome/assembly folder for the specified ID");
  return c;
}

// An empty result means both fields are filled. The second check overwrites the first, so with
// both empty only the prefix message comes back.
std::string TGenome::ValidateUserInput() {
  std::string msg;
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  if (DirPrefix.empty()) msg = "\"Outpu folder prefix\" field is empty!";
  return msg;
}

std::string TGenome::FindExtractor() { return download::FindSevenZip(); }

bool TGenome::Start() {
  TTask::Start();
  platform::Assert(TrvTable != nullptr, "The task has no results table!");
  if (TrvTable->FindColumn(kColRefSeqFtp) < 0) {
    legacy::ShowError("\"RefSeq FTP folder\" input colum does not exist!");
    return false;
  }
  if (TrvTable->FindColumn(kColGenBankFtp) < 0) {
    legacy::ShowError("\"GenBank FTP folder\" input colum does not exist!");
    return false;
  }
  ColOutputPos = TrvTable->FindColumnCreate(ColOutput);
  AddEmptyRow(*Log);
  Log->AddHint("The program will not download a file if it already exists locally (it was already "
               "downloaded).");
  if (Extractor.empty()) Extractor = FindExtractor();
  if (Extractor.empty() || !fs::exists(Extractor)) {
    legacy::FileExistsMsg(Extractor.empty() ? platform::SystemFolder() / "7za"
                                            : fs::path(Extractor));
    return false;
  }
  TBusyCursor busy;
  // Reset before connecting, because AbortCheck reads the flag during requests and a value left
  // from the last run would cancel them.
  Aborted = false;
  FailedRows = 0;
  FTP.AbortCheck = [this] { return Aborted; };
  // Nothing can be downloaded without the server: the run stops here.
  if (!ConnectFtp()) return false;

  try {
    RunRows();
  } catch (...) {
    // ConnectFtp asserts that the client is not connected, so a connection left open here would
    // stop the next Start.
    FTP.Disconnect();
    AddEmptyRow(*Log);
    Log->AddVerb("Done. Genome data downloaded to " + ProjectPath + DirPrefix + "/");
    throw;
  }
  FTP.Disconnect();
  AddEmptyRow(*Log);
  Log->AddVerb("Done. Genome data downloaded to " + ProjectPath + DirPrefix + "/");
  if (FailedRows > 0) {
    Log->AddError(std::to_string(FailedRows) + (FailedRows == 1 ? " row" : " rows") +
                  " could not be downloaded completely.");
    return false;
  }
  return true;
}

bool TGenome::RunRows() {
  for (int r = 1; r < TrvTable->RowCount(); ++r) {
    if (Aborted) break;
    if (UpdateMode && !CellIsEmpty(TrvTable->getCell(r, ColOutputPos))) continue;
    if (!LatestAssembly) throw std::runtime_error("Not implemented!");
    // Letter case does not matter: "Identical" takes the RefSeq address, a different value the
    // GenBank one.
    const bool identical = Lower(TrvTable->getCellByCol(r, kColSynonymSimilarity)) == "identical";
    const std::string url = TrvTable->getCellByCol(r, identical ? kColRefSeqFtp : kColGenBankFtp);
    // An empty address clears the output cell and is no failure. A row cut short by an abort is
    // not counted either.
    if (CellIsEmpty(url))
      TrvTable->setCell(r, ColOutputPos, "");
    else if (!DownloadGenomeFolder(url, r) && !Aborted)
      ++FailedRows;
    ReportProgress(r + 1, TrvTable->RowCount());
  }
  return true;
}

bool TGenome::ConnectFtp() {
  platform::Assert(!FTP.Connected(), "Already connected to the FTP server.");
  FTP.Host = FtpHostOf(NcbiFtpUrl);
  Log->AddVerb("Connecting to " + FTP.Host);
  platform::UI().ProcessMessages();
  if (!FTP.Connect()) {
    Log->AddError(FTP.LastError());
    Log->AddInfo("Please make sure your firewall/antivirus program is not blocking the Internet "
                 "access.");
  }
  return FTP.Connected();
}

bool TGenome::DownloadGenomeFolder(const std::string& FolderUrl, int Row) {
  // An address written with a trailing '/' names the same folder.
  std::string url = FolderUrl;
  while (url.ends_with('/'))
    url.pop_back();
  // Exactly one '/' goes back on, so "x/abc" and "x/abc//" are treated alike. The name is checked
  // next because it becomes part of a server path and of a local folder.
  const std::string assembly = legacy::ExtractUrlFolder(url + "/");
  if (!IsSafeFtpName(assembly)) {
    Log->AddWarn("Refused the genome folder name of " + FolderUrl);
    return false;
  }
  const std::string folder = ProjectPath + DirPrefix + assembly + "/";
  if (!legacy::CreateFolder(folder)) {
    Log->AddWarn("Cannot create folder " + folder);
    return false;
  }
  Log->AddHint(" ");
  Log->AddHint("-> NCBI genome: " + FolderUrl);
  // Retries without a limit until the connection is back or the run is aborted; ConnectFtp logs
  // each failed attempt.
  while (!FTP.Connected()) {
    if (Aborted) return true;
    Log->AddPath(FTP.Host + "/genomes/all/" + assembly);
    Log->AddWarn("FTP server connection lost. Tryin to reconnect in 5 seconds...");
    AddEmptyRow(*Log);
    legacy::Delay(ReconnectDelayMs);
    ConnectFtp();
  }

  const std::string serverFolder = "/genomes/all/" + assembly + "/";
  const std::string rowText = " (row " + std::to_string(Row) + ")";
  std::vector<TFtpItem> items;
  try {
    items = FTP.List(serverFolder);
  } catch (const EFtpError& e) {
    // An abort makes List raise as well; that is not logged as an error, and RunRows does not
    // count it.
    if (!Aborted) Log->AddError("Cannot list " + serverFolder + rowText + ": " + e.what());
    return false;
  }
  bool preferred = false;
  bool complete = true;
  for (const TFtpItem& item : items) {
    if (Aborted) break;
    if (!item.IsFile || Lower(item.Name).find("md5") != std::string::npos || item.Name == "README")
      continue;
    if (!IsSafeFtpName(item.Name)) {
      Log->AddWarn("Refused a file name from the server: " + item.Name);
      continue;
    }
    const std::string local = folder + item.Name;
    std::error_code ec;
    if (fs::exists(local, ec)) continue;
    Log->AddVerb("Downloading " + item.Name + " Size: " + legacy::FormatBytes(1, item.Size));
    try {
      // A failed download leaves nothing under the final name, so the existence test above does
      // not mistake a partial file for a finished one.
      FTP.Download(serverFolder, item.Name, local);
    } catch (const EFtpError& e) {
      if (Aborted) break;
      Log->AddError("Cannot download " + item.Name + rowText + ": " + e.what());
      complete = false;
      // A lost connection is made again for the next row.
      if (!FTP.Connected()) break;
      continue;
    }
    // The position must be above 0: a file called just "assembly_stats.txt", with nothing before
    // it, is not parsed.
    const size_t stats = item.Name.find("assembly_stats.txt");
    if (stats != std::string::npos && stats > 0) ParseAssemblyStats(local, Row, *TrvTable);
    if (Lower(local).find("fna") != std::string::npos) {
      // The whole genome wins over the RNA and CDS files that follow it in the folder.
      const bool genomic = item.Name.starts_with(assembly + "_genomic.fna");
      const std::string unpacked = UnpackFile(local);
      if (genomic || !preferred) TrvTable->setCell(Row, ColOutputPos, unpacked);
      preferred = preferred || genomic;
    }
  }
  return complete;
}

// Extracts beside the archive and expects a file named like it without the last extension:
// "x_genomic.fna.gz" must yield "x_genomic.fna". Success is judged by the extractor's log and that
// file's existence, not by the exit code. Only then is the archive deleted.
std::string TGenome::UnpackFile(const std::string& ArchiveName) {
  const std::string folder = legacy::ExtractFolder(ArchiveName);
  const std::string result = folder + fs::path(ArchiveName).stem().string();
  std::error_code ec;
  if (!fs::exists(ArchiveName, ec)) {
    Log->AddError("File does not exist: " + ArchiveName);
    return "ERROR";
  }
  const fs::path logName = platform::CreateTempFile("eUtils_TAR", ".log");
  const int logFd = logName.empty() ? -1 : ::open(logName.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  if (logFd < 0) {
    if (!logName.empty()) fs::remove(logName, ec);
    Log->AddError("Cannot extract file.");
    return "ERROR";
  }
  platform::SpawnOptions options;
  options.stdoutFd = logFd;
  options.stderrFd = logFd;
  pid_t pid = -1;
  std::string error;
  // "-y" answers the extractor's prompts, which would otherwise wait for input, and "-o" takes the
  // folder with no space in between.
  const bool started = platform::SpawnProcess({Extractor, "e", "-y", ArchiveName, "-o" + folder},
                                              options, pid, error);
  ::close(logFd);
  if (!started) {
    fs::remove(logName, ec);
    Log->AddError("Cannot extract file.");
    return "ERROR";
  }
  int exitCode = 0;
  platform::WaitForProcess(pid, exitCode, 0, [] {
    platform::UI().ProcessMessages();
    return false;
  });
  if (UnpackLogIsOk(logName.string()) && fs::exists(result, ec)) {
    fs::remove(ArchiveName, ec);
    fs::remove(logName, ec);
    return result;
  }
  Log->AddWarn("Cannot unpack file: " + ArchiveName);
  for (const std::string& line : legacy::FileToTSL(logName))
    Log->AddVerb(line);
  fs::remove(logName, ec);
  return "ERROR";
}

bool TGenome::UnpackLogIsOk(const std::string& LogName) {
  std::error_code ec;
  if (!fs::is_regular_file(LogName, ec)) return false;
  return legacy::FileToString(LogName).find("Everything is Ok") != std::string::npos;
}

// The four columns are created before the file is read, so they exist even when it has no usable
// table.
void TGenome::ParseAssemblyStats(const std::string& FileName, int Row, TTorvaneTable& Table) {
  for (const char* statistic : kStatistics)
    Table.FindColumnCreate(statistic);
  const std::vector<std::string> lines = legacy::FileToTSL(FileName);
  size_t first = 0;
  while (first < lines.size() && !lines[first].starts_with("# unit-name"))
    ++first;
  // A file without the table has nothing to copy.
  if (first == lines.size()) return;
  const std::vector<std::string> header = foundation::SplitToStringList(lines[first], "\t");
  // The unit is taken from the first column, because the header line was found by its opening "#
  // unit-name". The other two are located by caption, so their places may vary.
  int unitCol = 0, statCol = -1, valueCol = -1;
  for (int i = 0; i < static_cast<int>(header.size()); ++i) {
    const std::string name = Lower(header[static_cast<size_t>(i)]);
    if (name == "statistic") statCol = i;
    if (name == "value") valueCol = i;
  }
  if (statCol < 0 || valueCol < 0) return;
  for (size_t l = first + 1; l < lines.size(); ++l) {
    const std::vector<std::string> fields = foundation::SplitToStringList(lines[l], "\t");
    // With the statistic in column 4 and the value in column 5, a line of five fields or fewer is
    // skipped, which keeps the indexing below in range.
    if (static_cast<int>(fields.size()) <= std::max(statCol, valueCol)) continue;
    if (fields[static_cast<size_t>(unitCol)] != "all") continue;
    const std::string& statistic = fields[static_cast<size_t>(statCol)];
    for (const char* wanted : kStatistics)
      if (statistic == wanted)
        Table.setCellByCol(Row, wanted, fields[static_cast<size_t>(valueCol)]);
  }
}

// The fields are read in the order WriteFields wrote them; one added here has to be added at the
// same place there.
void TGenome::ReadFields() {
  TTask::ReadFields();
  platform::Assert(StreamSize <= kMaxGenomeBlock, std::to_string(StreamSize));
  DirPrefix = ReadStringU();
  LatestAssembly = MemStream->ReadBoolean();
  MemStream->ReadPadding(kGenomePadding);
}

void TGenome::WriteFields() {
  TTask::WriteFields();
  MemStream->WriteStringU(DirPrefix);
  MemStream->WriteBoolean(LatestAssembly);
  MemStream->WritePadding(kGenomePadding);
}

} // namespace pipeline
