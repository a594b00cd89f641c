/*
 * Routes a file to the window that can show it and answers for windows the program does not have
 * yet. OpenFileInViewerMode sorts by file kind: projects go to OpenProjectFile, chromatograms to
 * OpenSingleChromatogram and other sequences to OpenSequenceViewer. Most other links only put a
 * note in the status bar or do nothing.
 */
#include "apps/dnawelto/ui/WeltoLinks.h"

#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/Routines.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "sequence/QuarnDNA.h"

#include <filesystem>

namespace dnawelto {

namespace {
void NotAvailable(const QString& what) { SetStatusText(what + " is not available yet."); }
} // namespace

void OpenFileInViewerMode(const std::string& FileName) {
  SetStatusText(QString::fromStdString(FileName));
  if (!foundation::FileExistsMsg(FileName)) return;
  if (sequence::IsProjectFile(FileName)) {
    // Stays null when OpenProjectFile hands back no window, and then there is nothing to show.
    TFrmGrid* window = nullptr;
    OpenProjectFile(FileName, &window);
    if (window) ShowAsMdiChild(window);
  } else if (sequence::IsSequenceFile(FileName)) {
    LogToProgramLog("");
    LogToProgramLog("");
    if (sequence::IsChromatogramFile(FileName))
      OpenSingleChromatogram(FileName);
    else
      OpenSequenceViewer(FileName);
  } else {
    foundation::ShowInfo("Unsupported file type: " +
                         std::filesystem::path(FileName).filename().string());
    // Leaves before AddToRecent, so an unsupported file is not passed on as a recent one.
    return;
  }
  AddToRecent(FileName);
}

bool OpenSingleChromatogram(const std::string& FileName) {
  auto* window = new TFrmGrid;
  // Qt deletes the window when it is closed, which is why no owner is kept for the plain new.
  window->setAttribute(Qt::WA_DeleteOnClose);
  assembly::TAsmJob& job = *window->AsmJob;
  // The job's name, batch type and viewer type are set before LoadSample runs on it. For "a.scf"
  // the project name is "a.scf.WeltoProj".
  job.ProjName = FileName + ".WeltoProj";
  job.BatchType = assembly::baManual;
  job.ViewerType = assembly::viSingleChroma;
  const bool loaded = job.LoadSample(FileName) == 1;
  if (loaded) {
    window->GUIUnlock();
    window->ShowJob();
  } else {
    // A failed load still shows the window, in its locked state; the caller learns of the failure
    // from the result.
    window->GUILockAsmFailed();
  }
  ShowAsMdiChild(window);
  return loaded;
}

void AddToRecent(const std::string&) {}
void ShowProjManager() { NotAvailable("The Project Manager"); }
void ProjManagerMoveFolder(const std::string&) {}
void OpenOutputFolder() { NotAvailable("The output folder"); }
void SetChromatogramPreview(bool) {}

void ShowTasksWindow() { NotAvailable("The task chooser"); }
void ShowInfoCenter() { NotAvailable("The info center"); }
void SetupProjManFor(int TaskID, bool) { NotAvailable("Task " + QString::number(TaskID)); }
void TaskChooserFixCentration() {}
void TaskChooserLoadIniFile() {}
void Switch2VideoTutorial() {}

void ShowUpdater(bool) { NotAvailable("Online news"); }
void StartUpdateChecker() {}
void FreeUpdateChecker() {}

void AdjustGridWidth(TFrmGrid&) {}

void ShowGbkConverter() { NotAvailable("The GBK to FASTA converter"); }
void ShowReverseComplement() { NotAvailable("The reverse complement tool"); }
void ShowDereplicator() { NotAvailable("The clone library dereplicator"); }
void ShowIupacWindow() { NotAvailable("The IUPAC window"); }
void NewFastaFile() { NotAvailable("The sequence editor"); }
// Reached for sequence files that are not chromatograms; the note replaces the file name that
// OpenFileInViewerMode put in the status bar.
void OpenSequenceViewer(const std::string&) { NotAvailable("The sequence viewer"); }

} // namespace dnawelto
