/*
 * Execute() drives a batch in a fixed order: it rebuilds the shared sets for the task, passes each
 * one to AssembleSet(), then logs the summary, handles unpaired files and saves the merged
 * contigs. AssembleSet() runs a job in a new window and adds its contig to the collection owned by
 * Execute(). An abort by key, job or caller ends up in FAbortRequested, which the loop reads after
 * each set. The host's callbacks are optional and tested before use.
 */
#include "apps/dnawelto/ui/BatchRunner.h"

#include "apps/dnawelto/ui/EscapeWatch.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/Routines.h"

#include "assembly/AsmJobEx.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/ui/FormLog.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"
#include "sequence/ReadFastaM.h"

#include <QMdiSubWindow>
#include <QScopeGuard>

#include <charconv>
#include <chrono>
#include <filesystem>
#include <memory>

namespace dnawelto {

namespace fs = std::filesystem;
using namespace foundation;

namespace {

constexpr const char* kAssembledFolder = "Assembled contigs/";
constexpr const char* kUnpairedFolder = "Unpaired/";

// Keeps a set's file list alive as long as the window whose job reads it.
class TSetFiles : public QObject {
public:
  // As a child of its owner, the object is deleted by Qt together with it, so nobody else has to
  // free the list.
  TSetFiles(QObject* Owner, std::vector<std::string> Files)
      : QObject(Owner), Files(std::move(Files)) {}
  std::vector<std::string> Files;
};

// Shortest decimal text of a number of seconds.
std::string SecondsText(double Seconds) {
  // to_chars() writes no terminating zero, so the text ends at result.ptr. 2.35 gives "2.35",
  // without padding.
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, Seconds);
  return std::string(buffer, result.ptr);
}

bool FolderHasEntries(const std::string& Folder) {
  // The error_code overloads do not throw, and a missing folder gives false. A folder that exists
  // but cannot be read counts as filled, because is_empty() returns false on an error, so the user
  // is asked.
  std::error_code ec;
  return fs::is_directory(Folder, ec) && !fs::is_empty(Folder, ec);
}

} // namespace

TBatchRunner::TBatchRunner(TBatchSets& Sets, RBatchRun Run, TBatchHost Host)
    : FSets(Sets), FRun(std::move(Run)), FHost(std::move(Host)) {}

std::string TBatchRunner::ContigsFileName() const {
  return NameBesideInputs(FRun.ProjectPath + FRun.ProjectOnlyName + " - Multi.fasta",
                          FRun.InputFiles);
}

std::string TBatchRunner::SetOutputFolder(int Index) const {
  // Task 7 gathers the results of all sets in one folder; task 8 leaves each result in the folder
  // of its own set.
  return FRun.TaskID == 7 ? FRun.ProjectPath + kAssembledFolder : FSets.GetSetFolder(Index);
}

void TBatchRunner::LogStartBanner() {
  for (int i = 0; i < 3; ++i)
    LogBold("");
  LogBold(" =============================================================");
  LogBold("            BATCH JOB STARTED");
  LogBold(" =============================================================");
  LogBold("");
  LogVerb("  Assemble only: " + FRun.FilterMask);
}

bool TBatchRunner::PrepareOutputFolder() {
  const std::string folder = FRun.ProjectPath + kAssembledFolder;
  if (FolderHasEntries(folder)) {
    const int answer = ShowMsgBox("The 'OUTPUT' folder already exists and it is not empty.\r\n"
                                  "Existing files may be overwritten. Do you want to "
                                  "continue?\r\n\r\n" +
                                      folder,
                                  "", platform::MB_YESNO | platform::MB_ICONWARNING);
    // Any answer but Yes is a refusal. Nothing has been created or assembled at this point.
    if (answer != platform::IDYES) {
      LogError("Batch job aborted by user. The 'OUTPUT' folder is not empty.");
      if (FHost.SetManagerCaption) FHost.SetManagerCaption("Job aborted");
      return false;
    }
  }
  return ForceDirectoriesMsg(folder);
}

void TBatchRunner::Execute() {
  platform::Assert(FRun.TaskID == 7 || FRun.TaskID == 8,
                   "Invalid task ID: " + std::to_string(FRun.TaskID));
  if (!LogWindow()) CreateLogWindow();
  const std::string verb = FRun.UnpairedOp == assembly::opCopy ? "copied" : "moved";
  const auto started = std::chrono::steady_clock::now();
  // Drops the results of an earlier Execute(). Clearing OpenWindows forgets the windows but does
  // not close them.
  FContigs = 0;
  FFailures = 0;
  FAborted = false;
  OpenWindows.clear();
  LogStartBanner();

  // MakeSets() takes no arguments, so its inputs have to be in place before the call.
  FSets.BatchType = FRun.TaskID == 7 ? assembly::baBatchPtrn : assembly::baBatchFold;
  FSets.Filter = FRun.FilterMask;
  FSets.InputFiles = &FRun.InputFiles;
  FSets.InputFolder = FRun.ProjectPath;
  FSets.MakeSets();
  FSets.InputFiles = nullptr; // the shared sets outlive this run and its list
  if (FHost.SetMainCaption)
    FHost.SetMainCaption("Batch assembly - Discovered sets: " + std::to_string(FSets.TotalSets));

  if (FSets.TotalSets == 0) {
    ShowError("The program could not discover any sets of samples. Please check the Batch "
              "Assembly settings.");
    if (FHost.ShowBatchOptions) FHost.ShowBatchOptions();
    return;
  }
  // Asked only once there are sets, so a batch without any creates no folder. Task 8 does not use
  // this folder.
  if (FRun.TaskID == 7 && !PrepareOutputFolder()) return;
  ShowLogWindow(false);
  if (FRun.TaskID == 8) LogImpo("  Master folder: " + FRun.ProjectPath);
  LogInfo("  Sets to process:");
  LogInfo(FSets.ShowSetsS());

  // Declared before the collection, which may be given its address, so that it is destroyed after
  // it.
  foundation::TRamLog ownLog;
  sequence::TMultiFasta contigs(FHost.Log ? FHost.Log : &ownLog);
  LogEmptyRow();
  LogInfo(" Results: ");

  TEscapeWatch escape;
  FEscape = &escape;
  // FEscape points to a local object. The guard is declared after that object, so it clears the
  // pointer first, on whatever way the function is left.
  const auto forget = qScopeGuard([this] { FEscape = nullptr; });
  for (int i = 0; i < FSets.TotalSets; ++i) {
    SetStatusText(QString("Batch assembly - set %1 of %2").arg(i + 1).arg(FSets.TotalSets));
    if (AssembleSet(i, contigs))
      ++FContigs;
    else
      ++FFailures;
    // The whole batch runs inside one call, so pending window events are handled here between
    // sets. The abort is looked at after the set was counted, so the totals include the set during
    // which it came.
    platform::UI().ProcessMessages();
    if (escape.Pressed()) FAbortRequested = true;
    if (FAbortRequested) {
      FAborted = true;
      break;
    }
  }

  if (FHost.SetMainCaptionMessage)
    FHost.SetMainCaptionMessage(
        "Batch assembly done.  Total sample sets: " + std::to_string(FSets.TotalSets) +
        ". Total contigs: " + std::to_string(FContigs));
  LogEmptyRow();
  LogEmptyRow();
  LogBold("  Batch job summary:");
  LogBold("  -----------------");
  LogInfo("    Total sets: " + std::to_string(FSets.TotalSets));
  LogInfo("    Assembled contigs: " + std::to_string(FContigs));
  if (FFailures > 0) {
    LogInfo("    Unassembled sets: " + std::to_string(FFailures));
    LogHint("      You may want to relax the Assembler/Trimming settings and retry.");
    if (FHost.FailureAdvice) FHost.FailureAdvice();
  }

  if (!FSets.UnPaired.empty()) {
    LogInfo(" ");
    LogInfo("    " + std::to_string(FSets.UnPaired.size()) + " samples could not be paired:");
    for (const std::string& entry : FSets.UnPaired)
      LogInfo("       * " + entry);
    // The line tells only what was done: nothing with "Do nothing" or when no file could go.
    if (FRun.TaskID == 7 && FRun.UnpairedOp != assembly::opNothing && HandleUnpaired() > 0)
      LogImpo("    Unpaired files were " + verb + " to 'UnPaired' folder.");
  }

  // An aborted run passes here too, so the contigs finished before the abort are still merged and
  // saved.
  if (FContigs > 0) {
    if (FRun.TaskID == 8)
      LogImpo("    Individual contig files saved to the corresponding folder.");
    else
      LogImpo("    Individual contig files saved to: '" + FRun.ProjectPath + kAssembledFolder +
              "'");
    if (contigs.Count() > 0) {
      contigs.SaveToFile(ContigsFileName());
      LogImpo("    All contigs merged in: '" + ContigsFileName() + "'");
    }
  } else {
    LogWarn("  No contigs were made! You may want to relax the Assembler/Trimming settings and "
            "retry.");
    if (FHost.ShowProjectOptions) FHost.ShowProjectOptions();
  }

  for (int i = 0; i < 3; ++i)
    LogBold("");
  if (FAborted) {
    LogBold(" ################################################");
    LogWarn("          Batch job aborted by user!");
    LogBold(" ################################################");
  } else {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - started);
    LogBold(" =========================================================");
    LogBold("            Batch job done!");
    // Converted to double before the division to keep the fraction: 2350 ms gives 2.35.
    LogBold("              (" + SecondsText(static_cast<double>(elapsed.count()) / 1000) +
            " sec.)");
    LogBold(" =========================================================");
  }
  ShowLogWindow(false);
  // Saved last, so that the file also holds the summary and the closing lines.
  if (FRun.AutoSaveGlobLog)
    LogSaveAsRtf(FRun.ProjectPath + "Batch assembly log - " + FRun.ProjectOnlyName + ".RTF");
}

bool TBatchRunner::AssembleSet(int Index, sequence::TMultiFasta& Contigs) {
  auto* grid = new TFrmGrid;
  // The window deletes itself once closed, which is why OpenWindows holds QPointers: they turn
  // null when the user closes one later.
  grid->setAttribute(Qt::WA_DeleteOnClose);
  // The job keeps only a pointer to its samples. The list therefore belongs to the window, which
  // may stay open after the shared sets have been rebuilt for another batch.
  auto* files = new TSetFiles(grid, FSets.Sets[static_cast<size_t>(Index)]);
  assembly::TAsmJob& job = *grid->AsmJob;
  // The host's settings come first, so the batch's own choices below override them.
  if (FHost.SetupJob) FHost.SetupJob(job);
  job.MutationType = static_cast<assembly::TMutationType>(FRun.MutationType);
  job.ViewerType = assembly::viContigAsm;
  const std::string setName = FSets.GetSetName(Index);
  // For task 7, a set named A12 becomes "Assembled contigs/A12.WeltoProj" under the project path,
  // if the name is not shortened.
  job.ProjName = SetOutputFolder(Index) +
                 (FHost.TruncateProjectName ? FHost.TruncateProjectName(setName) : setName) +
                 ".WeltoProj";
  job.CurrentSet = Index + 1;
  job.InputSamples = &files->Files;
  ShowAsMdiChild(grid);
  bool ok = false;
  {
    // Escape aborts the set's job whichever window has the focus; afterwards the window's own
    // binding is back for later runs in it.
    const std::function<bool()> own = job.EscapeHeld;
    // The previous binding is captured by value; looking it up through job.EscapeHeld would make
    // the function call itself.
    job.EscapeHeld = [this, own] { return (FEscape && FEscape->Pressed()) || (own && own()); };
    // This scope must end before the window can be closed below, since the guard writes to a job
    // that goes with the window.
    const auto restore = qScopeGuard([&job, own] { job.EscapeHeld = own; });
    ok = grid->RunAssembly([&job] { return job.StartAssembly(false); });
  }
  // An abort inside a single job ends the whole batch, not just this set.
  if (job.JobAborted) FAbortRequested = true;

  const std::string name = ExtractOnlyName(job.ProjName);
  if (!ok) {
    LogWarn("  " + name + "\t Assembly failed!");
  } else {
    // Read only after a success, and before the window that owns the job may be closed.
    sequence::TCubeObj& contig = *job.Contig();
    const double percent = contig.MismatchesPercent();
    const std::string line =
        "  " + name + "\t Mismatch ratio: " + FormatRealDigits(1, true, percent) + "%";
    // A mismatch ratio of exactly 1% still gets a plain line; anything above it is highlighted.
    if (percent <= 1)
      LogInfo(line);
    else
      LogImpo(line);
    Contigs.Add(job.ContigFullName(), contig.ContigBases(), contig.Comment());
  }

  // With bwCloseSuccess a failed set keeps its window open for inspection; bwCloseAll closes that
  // one too.
  if (FRun.Windows == bwCloseAll || (ok && FRun.Windows == bwCloseSuccess))
    CloseWindow(grid);
  else
    OpenWindows.emplace_back(grid);
  return ok;
}

void TBatchRunner::CloseWindow(TFrmGrid* Window) {
  // Inside the main window the assembly window sits in an MDI frame, and the frame has to go with
  // it.
  QWidget* top = Window;
  if (auto* frame = qobject_cast<QMdiSubWindow*>(Window->parentWidget())) top = frame;
  // Closing may already delete the widget, and then the guard is null and nothing is deleted
  // twice. If the close is refused, the window stays.
  const QPointer<QWidget> guard(top);
  // Freed now, not at the next return to the event loop: a long batch runs inside one call.
  if (top->close() && guard) delete guard.data();
}

int TBatchRunner::HandleUnpaired() {
  const std::string folder = FRun.ProjectPath + kUnpairedFolder;
  // Without the folder nothing is moved or copied, and the 0 keeps the caller from reporting that
  // it was.
  if (ForceDirectories(folder) < 0) return 0;
  // The set-aside rule of the assembly job: a file already there stays; a different file of
  // the same name (from an earlier batch) is never replaced, the newcomer gets "name (2)".
  foundation::TRamLog log;
  // Serves only for its file operation; its messages go to the local log and are dropped with it.
  assembly::TAsmJobAbst mover(&log);
  mover.InvalidFileOp = FRun.UnpairedOp;
  int done = 0;
  for (const std::string& file : FSets.UnPaired)
    if (!mover.CopyOrMoveFile(file, (fs::path(folder) / fs::path(file).filename()).string())
             .empty())
      ++done;
  return done;
}

} // namespace dnawelto
