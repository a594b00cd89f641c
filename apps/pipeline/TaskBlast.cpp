/*
 * Runs one BLAST+ search per accepted read of the input file and gathers the hits in the shared
 * results table. Start settles the command, has CheckProgram approve the program, then for each
 * read writes the query file, runs the program and hands the result file to ImportBlastResFile.
 * The import fills one row per line and calls Multiplicate, which gives each database entry of a
 * hit its own row. The query and result files keep fixed names in the project folder, so a result
 * has to be imported before the next search starts.
 */
#include "apps/pipeline/TaskBlast.h"

#include "apps/pipeline/TorvaneCommon.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/NgCube.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation/ccCore.h"
#include "foundation/csExecuteShell.h"
#include "platform/Assert.h"

#include <filesystem>
#include <set>
#include <stdexcept>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// The header names stand in the order in which the program is told to write its columns, since
// both come from kBlastFields. The blanks become tabs first, so "bitscore evalue frames" splits
// into three names.
std::vector<std::string> FieldNames() {
  std::vector<std::string> names;
  std::string fields = kBlastFields;
  for (char& c : fields)
    if (c == ' ') c = '\t';
  return foundation::SplitToStringList(fields, "\t");
}

std::string WithoutLineEnd(std::string Line) {
  while (!Line.empty() && (Line.back() == '\r' || Line.back() == '\n'))
    Line.pop_back();
  return Line;
}

} // namespace

TEBlastTask::TEBlastTask(TTorvaneTable* Table, TTaskLog* aLog) : TTask(Table, aLog) {
  ColInput.clear();
  ColOutput.clear();
  SetMagicNumber("TEBlastTask002");
}

const TTaskClass& TEBlastTask::StaticClass() {
  static const TTaskClass c = MakeTaskClass<TEBlastTask>(
      "NCBI Blast", "Blast", "Search a DNA/RNA/protein sequence against the specified database.",
      "User manual....");
  return c;
}

// Later checks overwrite msg, so the last failing one is shown: with no input column and no input
// file the user sees "Invalid input file".
std::string TEBlastTask::ValidateUserInput() {
  std::string msg;
  if (ColInput.empty()) msg = "\"Input column\" field is empty!";
  if (ColOutput.empty()) msg = "\"Output column\" field is empty!";
  std::error_code ec;
  if (InputFile.empty() || !fs::is_regular_file(InputFile, ec)) msg = "Invalid input file";
  return msg;
}

// The text twin of BuildArgv: an option added to one belongs in the other too, or the recorded
// command differs from the one that ran. Paths and the format value are quoted here because they
// may hold blanks.
std::string TEBlastTask::BuildCommandLine(const std::string& /*QueryNo*/) const {
  std::string cmd = CmdLine;
  if (OnlineBlast) cmd += " -remote";
  cmd += " -query \"" + ProjectPath + kBlastQueryFile + "\"";
  cmd += " -out \"" + ProjectPath + kBlastResultFile + "\"";
  cmd += " -outfmt \"6 " + std::string(kBlastFields) + "\"";
  return cmd;
}

void TEBlastTask::SetCommand(const TBlastCommand& Command) {
  CmdArgs = Command.Argv;
  CmdLine = Command.Text;
}

std::vector<std::string> TEBlastTask::BuildArgv() const {
  std::vector<std::string> argv = CmdArgs.empty() ? foundation::SplitParams(CmdLine) : CmdArgs;
  if (OnlineBlast) argv.push_back("-remote");
  argv.insert(argv.end(),
              {"-query", ProjectPath + kBlastQueryFile, "-out", ProjectPath + kBlastResultFile,
               "-outfmt", "6 " + std::string(kBlastFields)});
  return argv;
}

// Two tests have to pass: the file name is one of the listed programs, compared with case, and its
// folder equals the configured one or the one PATH gives for that name. "/opt/blast/bin/blastn"
// yields "blastn" and "/opt/blast/bin/"; the slash is put back because parent_path drops it and
// the folders are compared as plain text.
std::string TEBlastTask::CheckProgram() const {
  const std::vector<std::string> argv =
      CmdArgs.empty() ? foundation::SplitParams(CmdLine) : CmdArgs;
  if (argv.empty()) return "No Blast program defined!";
  const fs::path program(argv.front());
  const std::string name = program.filename().string();
  static const std::set<std::string> known = {"blastn",  "blastp",   "blastx",    "tblastn",
                                              "tblastx", "psiblast", "deltablast"};
  if (known.count(name) == 0) return "Not a BLAST+ program: " + argv.front();
  std::string folder = program.parent_path().string();
  if (!folder.empty()) folder += "/";
  if (folder == GetBlastBinFolder(BlastFolder) || folder == FindProgramFolderOnPath(name))
    return "";
  return "The BLAST+ program is not in the BLAST+ folder: " + argv.front();
}

void TEBlastTask::LogConsoleOutput(const std::string& Text) { Log->AddMsg(Text); }

bool TEBlastTask::Start() {
  TTask::Start();
  platform::Assert(TrvTable != nullptr, "The task has no results table!");
  if (!legacy::ForceDirectoriesMsg(ProjectPath)) return false;
  if (CmdArgs.empty() && CmdLine.empty()) {
    const TBlastCommand built =
        BuildBlastCommand(BlastType, Params, GetBlastBinFolder(BlastFolder));
    if (built.Argv.empty()) {
      Log->AddError(built.Error);
      return false;
    }
    SetCommand(built);
  }
  if (const std::string refused = CheckProgram(); !refused.empty()) {
    Log->AddError(refused);
    return false;
  }

  legacy::TNgCube cube;
  cube.CompactFastQ = true;
  if (!cube.OpenFileR(InputFile)) {
    legacy::ShowError("Cannot open input file!");
    return false;
  }

  const std::string queryFile = ProjectPath + kBlastQueryFile;
  const std::string resultFile = ProjectPath + kBlastResultFile;
  // imported turns true with the first result that brings hits and makes later imports append;
  // cleared sees to it that the old table is emptied once, after the first search that was not
  // aborted.
  bool imported = false;
  bool cleared = false;
  cube.ParserR->GoToFirstSample();
  uint64_t refused = 0;
  // i numbers the searched queries, not the reads of the file, and grows at the end of a finished
  // search: if the second of three reads is refused, the third is query 2.
  for (int i = 1; !cube.ParserR->ReadCompleted && !Aborted;) {
    // A query the reader refuses is logged and passed over; the others are still searched.
    legacy::TSample* read = legacy::NextReadOrSkip(*cube.ParserR, *Log, refused);
    if (read == nullptr) continue;
    std::string bases = read->Bases;
    if (TrimEnds) {
      read->ApplyTrimEngine();
      bases = read->GoodBases();
    }
    legacy::StringToFileA(queryFile, bases, true, true);
    const std::string cmd = BuildCommandLine(std::to_string(i));
    // A record of what ran; the program itself is started from the split command line.
    legacy::StringToFile(ProjectPath + kBlastCommandFile, cmd, true, false);
    Log->AddHint("Running Blast for sequence ");
    Log->AddVerb(cmd);
    ReportProgress(i, TrvTable->RowCount());

    // A result left by an earlier query must not pass as this query's.
    std::error_code ec;
    fs::remove(resultFile, ec);
    legacy::CaptureConsoleOutput(
        BuildArgv(), [this](const std::string& chunk) { LogConsoleOutput(chunk); }, true, false,
        100, [this] { return Aborted; });
    if (Aborted) {
      // The stopped search's output is incomplete: only the finished queries count.
      fs::remove(resultFile, ec);
      Log->AddWarn("Blast aborted at sequence " + std::to_string(i) + ".");
      break;
    }
    // The table shows the hits of this run only, also when no query finds any; it is kept when
    // the program cannot even be started.
    if (!cleared) TrvTable->Clear();
    cleared = true;
    if (fs::exists(resultFile, ec) && ImportBlastResFile(resultFile, BlastType, imported))
      imported = true;
    ++i;
  }
  legacy::LogRefusedReads(*Log, refused);
  return imported;
}

bool TEBlastTask::ImportBlastResFile(const std::string& FileName, TBlastType Type, bool Append) {
  // Rows are appended only to a table that already has the 43 columns; otherwise the table is
  // emptied first, even when the file then proves missing or empty.
  const bool appendRows = Append && TrvTable->ColCount() == kBlastFieldCount;
  if (!appendRows) TrvTable->Clear();
  Multiplicated = false;
  std::error_code ec;
  if (!fs::exists(FileName, ec)) return false;
  std::vector<std::string> lines;
  for (std::string& line : legacy::FileToTSL(FileName)) {
    line = WithoutLineEnd(std::move(line));
    if (!line.empty()) lines.push_back(std::move(line));
  }
  if (lines.empty()) return false;

  int row = 1;
  if (appendRows) {
    // The old row count is the index of the first new row: with a header and 10 hits it is 11, so
    // 3 lines fill rows 11 to 13 and the count becomes 14.
    row = TrvTable->RowCount();
    TrvTable->SetRowCount(row + static_cast<int>(lines.size()));
  } else {
    TrvTable->SetRowCount(static_cast<int>(lines.size()) + 1);
    TrvTable->SetColCount(kBlastFieldCount);
  }
  // The generic names, so that the split finds its columns again after an earlier import.
  TrvTable->setRow(0, FieldNames());
  for (const std::string& line : lines) {
    const std::vector<std::string> parts = foundation::SplitToStringList(line, "\t");
    if (static_cast<int>(parts.size()) != kBlastFieldCount)
      throw std::runtime_error("Invalid ColumnsArray count.");
    TrvTable->setRow(row++, parts);
  }
  // After an append this passes over the earlier hits again, but their lists are already split and
  // hold no ';', so they are skipped.
  Multiplicate(Type);
  return true;
}

// A hit with "A;B;C" in sallacc and "1;2;3" in sallgi keeps A and 1 in its row, while B with 2 and
// C with 3 go to added rows; the result is then 2.
int TEBlastTask::Multiplicate(TBlastType Type) {
  // A BLASTN or BLASTP split renames the two columns, so a second pass would not find them and
  // would throw; the flag ends it here instead.
  if (Multiplicated) return 0;
  const int accCol = TrvTable->FindColumn("sallacc");
  if (accCol < 0) throw std::runtime_error("TTorvaneEx.Multiplicate - Column sallacc not found");
  const int giCol = TrvTable->FindColumn("sallgi");
  if (giCol < 0) throw std::runtime_error("TTorvaneEx.Multiplicate - Column sallgi not found");

  int added = 0;
  // Fixed before the loop, so that the rows added below are not visited.
  const int rows = TrvTable->RowCount();
  for (int r = 1; r < rows; ++r) {
    if (TrvTable->getCell(r, accCol).find(';') == std::string::npos) continue;
    const auto accs = legacy::SplitToStringList(TrvTable->getCell(r, accCol), ";");
    const auto gis = legacy::SplitToStringList(TrvTable->getCell(r, giCol), ";");
    platform::Assert(accs.size() == gis.size(), "The entry lists of a hit differ in length.");
    if (accs.empty()) continue;
    TrvTable->setCell(r, accCol, accs[0]);
    TrvTable->setCell(r, giCol, gis[0]);
    // Taken after the first entry was stored, so each copy starts with the shared fields of the
    // hit and needs just its own two cells replaced.
    const legacy::TStringRow original = TrvTable->CopyRow(r);
    for (size_t j = 1; j < accs.size(); ++j) {
      const int copy = TrvTable->AddRow();
      TrvTable->setRow(copy, original);
      TrvTable->setCell(copy, accCol, accs[j]);
      TrvTable->setCell(copy, giCol, gis[j]);
      ++added;
    }
  }
  // The other programs' subjects are of either kind: their columns keep the generic names.
  if (Type == TBlastType::BlastN) {
    TrvTable->setCell(0, giCol, "sGI-NucCore");
    TrvTable->setCell(0, accCol, "sAcc-NucCore");
  } else if (Type == TBlastType::BlastP) {
    TrvTable->setCell(0, giCol, "sGI-Prot");
    TrvTable->setCell(0, accCol, "sAcc-Prot");
  }
  Multiplicated = true;
  return added;
}

} // namespace pipeline
