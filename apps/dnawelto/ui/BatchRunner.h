#pragma once
// The batch assembly run: every set of TBatchSets assembled in an assembly window of its own,
// one result line per set in the program log, every contig collected in one multi-FASTA file,
// then a summary, the unpaired inputs and the contigs file. The Project Manager hands in its
// choices (RBatchRun) and what the run asks of it (TBatchHost), so the run needs no manager.
#include "apps/dnawelto/ui/BatchSets.h"
#include "assembly/AsmJobTypes.h"

#include <QPointer>

#include <functional>
#include <string>
#include <vector>

namespace assembly {
class TAsmJobAbst;
}
namespace foundation {
class TRamLog;
}
namespace sequence {
class TMultiFasta;
}

namespace dnawelto {

class TFrmGrid;
class TEscapeWatch;

// "Assembly window " choice of the batch settings panel.
enum TBatchWindows { bwKeepAll, bwCloseSuccess, bwCloseAll };

struct RBatchRun {
  int TaskID = 7; // 7: sets by file-name pattern, 8: one set per sub-folder
  int MutationType = 0;
  std::vector<std::string> InputFiles; // the Sample Explorer's files, full paths
  std::string ProjectPath;             // the output (task 7) or master (task 8) folder, with '/'
  std::string ProjectOnlyName;
  std::string FilterMask;
  // "Copy files to a separate folder" / "Move ..." / "Do nothing" (the unpaired inputs).
  assembly::TInvalidFileOp UnpairedOp = assembly::opCopy;
  TBatchWindows Windows = bwKeepAll;
  bool AutoSaveGlobLog = false; // "Automatically save the Log to disk"
};

struct TBatchHost {
  std::function<void(assembly::TAsmJobAbst& Job)> SetupJob; // AsmJobSetup
  std::function<std::string(const std::string& Name)> TruncateProjectName;
  // The main window's whole caption, and its standard caption followed by a message.
  std::function<void(const std::string& Caption)> SetMainCaption;
  std::function<void(const std::string& Message)> SetMainCaptionMessage;
  std::function<void(const std::string& Caption)> SetManagerCaption;
  std::function<void()> ShowBatchOptions;   // the "Batch options" page
  std::function<void()> ShowProjectOptions; // the assembly "Project options" page
  std::function<void()> FailureAdvice;      // the tutorial's advice after failed sets
  foundation::TRamLog* Log = nullptr;       // the Project Manager's log, for the contigs file
};

class TBatchRunner {
public:
  TBatchRunner(TBatchSets& Sets, RBatchRun Run, TBatchHost Host);

  // The whole run. Asserts "Invalid task ID: " + ID for tasks other than 7 and 8.
  void Execute();

  int Contigs() const { return FContigs; }
  int Failures() const { return FFailures; }
  bool Aborted() const { return FAborted; }
  // Set (by Escape or by the caller) to end the run after the current set.
  void RequestAbort() { FAbortRequested = true; }
  std::string ContigsFileName() const;
  std::string SetOutputFolder(int Index) const;
  // The assembly windows the run left open.
  std::vector<QPointer<TFrmGrid>> OpenWindows;

private:
  TBatchSets& FSets;
  RBatchRun FRun;
  TBatchHost FHost;
  int FContigs = 0;
  int FFailures = 0;
  bool FAborted = false;
  bool FAbortRequested = false;
  TEscapeWatch* FEscape = nullptr; // during the loop over the sets

  bool PrepareOutputFolder();
  void LogStartBanner();
  // False when the set failed.
  bool AssembleSet(int Index, sequence::TMultiFasta& Contigs);
  // Copies or moves the unpaired files into "Unpaired/"; the number that went.
  int HandleUnpaired();
  void CloseWindow(TFrmGrid* Window);
};

} // namespace dnawelto
