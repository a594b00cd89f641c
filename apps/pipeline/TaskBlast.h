#pragma once
// The BLAST task: every read of a local reads file is searched with one BLAST+ program and the
// hits of all reads become the results table, one row per hit and one column per output field.
// Hits whose subject belongs to several database entries are split into one row per entry.
//
// The program runs from an argv vector: CmdArgs as the settings panel built it, else CmdLine
// split by the quote-aware tokenizer, else (a task loaded from a project) the command rebuilt
// from the type and Params. Only a BLAST+ program from the BLAST+ folder (BlastFolder, the key
// store or PATH) is started. "BlastCommand.cmd" only records the command line of the last query
// and is never run. The
// window keeps processing its messages while a search runs, and the pipeline's abort ends the
// running program (and its children) at once: the table keeps the hits of the queries that
// finished before. The task's settings live in memory only: its block in the project file is
// the TTask level.
#include "apps/pipeline/BlastOptions.h"
#include "apps/pipeline/Task.h"

#include <cstdint>
#include <string>

namespace pipeline {

enum class TBlastType { BlastN, BlastP, BlastX, TBlastN, TBlastX };

// The 43 output fields, as the "-outfmt" value and the header row of the import share them.
inline constexpr const char* kBlastFields =
    "bitscore evalue frames gapopen gaps length mismatch nident pident positive ppos qseqid qgi "
    "qacc qaccver qcovhsp qcovs qframe qseq qstart qend qlen sacc saccver sallacc sallgi "
    "sallseqid salltitles sblastnames scomnames score stitle sstart send sframe sgi slen sstrand "
    "sscinames sseq sseqid sskingdoms staxids";
inline constexpr int kBlastFieldCount = 43;

inline constexpr const char* kBlastQueryFile = "TempQuerySeq.txt";
inline constexpr const char* kBlastCommandFile = "BlastCommand.cmd";
inline constexpr const char* kBlastResultFile = "Blast.result";

class TEBlastTask : public TTask {
public:
  TEBlastTask(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  void Clear() override {}
  std::string ValidateUserInput() override;
  // Searches every read of InputFile until the end or an abort; true when at least one result
  // file was imported.
  bool Start() override;

  // Replaces the results table by a result file (Append: adds its hits under the existing BLAST
  // header instead) and splits the entry lists. False for a missing or empty file; raises
  // "Invalid ColumnsArray count." for a line without 43 fields.
  bool ImportBlastResFile(const std::string& FileName, TBlastType Type, bool Append = false);
  // CmdLine, then the query, output and format options for the project folder's files.
  std::string BuildCommandLine(const std::string& QueryNo) const;
  // Program and options as they run: the search's own, then remote, query, output and format.
  std::vector<std::string> BuildArgv() const;
  // Takes a built command: its argv runs, its text is CmdLine.
  void SetCommand(const TBlastCommand& Command);
  // Why the program of the search may not run; empty when it may (a BLAST+ program in the BLAST+
  // folder or in its folder on PATH).
  std::string CheckProgram() const;
  // Splits the ";" lists of "sallacc" and "sallgi" into one row per entry and renames the two
  // columns for the type; the number of rows added.
  int Multiplicate(TBlastType Type);
  void LogConsoleOutput(const std::string& Text);

  bool Multiplicated = false;
  bool TrimEnds = false;
  TBlastType BlastType = TBlastType::BlastN;
  // The quoted program path and its search options (" -db ...").
  std::string CmdLine;
  std::vector<std::string> CmdArgs;
  // The search parameters that built the command; a task without a command rebuilds it from them.
  TBlastParams Params;
  // The BLAST+ programs folder of the settings (empty: key store, then PATH).
  std::string BlastFolder;
  bool OnlineBlast = false;
  // The reads file holding the queries (FASTA, FASTQ or SFF).
  std::string InputFile;
};

} // namespace pipeline
