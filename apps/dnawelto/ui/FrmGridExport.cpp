// The assembly window's actions that write files: the current sample, the project, the contig,
// the exports of all samples and the chromatogram pictures. No action writes over a file the
// job reads from; every file is replaced only by a complete new one.
#include "apps/dnawelto/ui/FrmGrid.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/FormToolRC.h"
#include "apps/dnawelto/ui/FrmGridActions.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/ccIOUi.h"
#include "platform/Utf8.h"
#include "sequence/QuarnDNA.h"
#include "sequence/gfx/CubeImporterGfx.h"

#include <QFileDialog>
#include <QPlainTextEdit>
#include <QSaveFile>
#include <QTabWidget>

#include <filesystem>
#include <set>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {
QString Q(const std::string& text) { return QString::fromStdString(text); }

// Only the last extension is exchanged, so "a.b.scf" with ".FASTA" becomes "a.b.FASTA". A name
// without a dot gets the extension added. Ext may hold two parts: "x.scf" with ".Debug.TXT"
// becomes "x.Debug.TXT".
std::string WithExtension(const std::string& FileName, const std::string& Ext) {
  return fs::path(FileName).replace_extension(Ext).string();
}

// A save dialog that also tells which filter was chosen.
bool SaveDialog(QWidget* Parent, TFrmGrid::TFileRequest& Request) {
  QFileDialog dialog(Parent);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setWindowTitle(Q(Request.Title));
  const QStringList filters = foundation::QtFilterOf(Request.Filter).split(";;");
  dialog.setNameFilters(filters);
  // An index outside the list leaves the dialog's own choice in place.
  if (Request.FilterIndex >= 0 && Request.FilterIndex < filters.size())
    dialog.selectNameFilter(filters[Request.FilterIndex]);
  // Qt adds this suffix only when the user types a name without one.
  if (!Request.DefaultExt.empty()) dialog.setDefaultSuffix(Q(Request.DefaultExt));
  dialog.setDirectory(Q(foundation::InitialFolderOf(Request.FileName).string()));
  dialog.selectFile(Q(fs::path(Request.FileName).filename().string()));
  // On cancel the request is left untouched, so the caller still has its proposed name.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  Request.FileName = dialog.selectedFiles().constFirst().toStdString();
  // indexOf gives -1 for a filter that is not in the list, and the first one is then reported.
  // Callers may use the result as an index that is not negative.
  Request.FilterIndex = std::max(0, static_cast<int>(filters.indexOf(dialog.selectedNameFilter())));
  return true;
}

// Writes an image as a BMP file through a temporary file.
bool SaveBitmap(const QImage& Image, const std::string& FileName) {
  // The target keeps its old content until commit succeeds. If opening or encoding fails, the
  // chain stops before commit, and the QSaveFile drops its temporary file when it goes out of
  // scope.
  QSaveFile file(Q(FileName));
  return file.open(QIODevice::WriteOnly) && Image.save(&file, "BMP") && file.commit();
}
} // namespace

// The handlers ask through these function members and not through the dialogs directly, so another
// function stored there takes the dialog's place. A call to this method overwrites whatever was
// stored before. The lambdas use the window as the parent of the dialogs.
void TFrmGrid::InstallDefaultDialogs() {
  AskSaveFile = [this](TFileRequest& r) { return SaveDialog(this, r); };
  AskLoadFile = [this](TFileRequest& r) {
    return foundation::PromptToLoadFile(r.FileName, r.Filter, r.Title, this);
  };
  AskFolder = [this](std::string& folder, const std::string& title) {
    return foundation::SelectFolder(folder, title, {}, this);
  };
}

std::string TFrmGrid::ProjectFolder() const {
  // Callers append a file name directly to the result, so it has to keep its trailing separator.
  return foundation::ExtractFolder(AsmJob->ProjName, true);
}

// True means the user has been warned and the caller must stop. Callers test it after the file
// dialog in the same condition, so a cancelled dialog brings no warning.
bool TFrmGrid::RefuseInputFile(const std::string& FileName) {
  if (!AsmJob->IsInputFile(FileName)) return false;
  foundation::ShowWarning("Cannot save the file. " + FileName +
                          " is an input of this project and is never overwritten.");
  return true;
}

bool TFrmGrid::NoErrorsSince(int LineCount) const {
  const auto& lines = RamLog.Lines();
  // A negative count is taken as 0, which checks the whole log. Lines shorter than two characters
  // are skipped before their level is read.
  for (size_t i = static_cast<size_t>(std::max(0, LineCount)); i < lines.size(); ++i)
    if (lines[i].size() >= 2 &&
        foundation::TRamLog::LevelOfRawLine(lines[i]) == foundation::lvErrors)
      return false;
  return true;
}

// ---------------------------------------------------------------- samples

void TFrmGrid::AddSampleDialog() {
  // The fields are the proposed path, the filter text, the default extension, the title and the
  // filter index. The filter text alternates between a description and its patterns, separated by
  // bars, so an added group needs both parts.
  TFileRequest request{
      ProjectFolder() + "New sample.scf",
      "All supported "
      "files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;"
      "*.gb;*.gen;*.GbWithParts|Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|ABI "
      "chromatograms|*.ABI;*.Ab;*.Ab1;*.ab!|SCF chromatograms|*.SCF|Plain sequences (FASTA, SEQ, "
      "TXT, GBK)|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*.txt;*.gb;*.gen;*.GbWithParts|"
      "FASTA files|*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta|SEQ files|*.seq|GenBank "
      "files|*.gb;*.gen;*.GbWithParts",
      "", "Add a sample to this project...", 0};
  // AddSample runs only when the user has accepted a file, which the dialog has written back into
  // the request.
  if (AskLoadFile(request)) AddSample(request.FileName);
}

// The contig line saves the contig. Any other sample is written back in its own format beside
// its file when no file of that name exists yet; a sample's own file, an input of the job or any
// other existing file is never replaced without asking: the user then chooses the name.
void TFrmGrid::SaveCurrentSample() {
  auto* sample = Grid->GetActiveCub();
  if (!sample) {
    foundation::ShowWarning("Please select a sample first!");
    return;
  }
  if (sample->IsContig) {
    SaveContigClick();
    return;
  }
  std::string target;
  // FASTA and SCF samples get a fixed extension, so "reads.fsa" aims at "reads.FASTA", a new name.
  // The other types keep their own file name, which the test below recognises as the source, and
  // so they end in the dialog.
  switch (sample->ParentType()) {
  case sequence::bfFAS:
    target = WithExtension(sample->FileName(), ".FASTA");
    break;
  case sequence::bfSCF:
    target = WithExtension(sample->FileName(), ".scf");
    break;
  default:
    target = sample->FileName();
  }
  // "x.fasta" written back as "x.FASTA" would stand beside its source as a near twin.
  const bool ownName = platform::FoldCase(target) == platform::FoldCase(sample->FileName());
  // The error code overload keeps the check from throwing. symlink_status does not follow links,
  // so a link whose target is gone still counts as an existing file and is not written through.
  std::error_code error;
  if (ownName || !foundation::FolderExists(foundation::ExtractFolder(target, true)) ||
      fs::exists(fs::symlink_status(target, error)) || AsmJob->IsInputFile(target)) {
    SetStatusText("The sample's own file is never replaced: please choose a new name.");
    SaveCurrentSampleAsDialog();
    return;
  }
  // The check state of mnuCleanLowQEnds goes along with the call, so the current menu setting
  // applies to this save.
  if (SaveSampleAs(target, mnuCleanLowQEnds->isChecked())) {
    SetStatusText("Sample saved");
    RefreshSampleExplorer();
  }
}

void TFrmGrid::SaveCurrentSampleAsDialog() {
  auto* sample = Grid->GetActiveCub();
  if (!sample) {
    foundation::ShowWarning("Please select a sample first!");
    return;
  }
  // SCF stores traces, so that filter is offered only for a sample that has them.
  const bool traces = sample->HasChroma();
  TFileRequest request{foundation::ExtractFolder(sample->FileName(), true) + sample->ScreenName(),
                       traces ? "FASTA files|*.fasta|SEQ files|*.seq|SCF chromatograms|*.SCF"
                              : "FASTA files|*.fasta|SEQ files|*.seq",
                       "FASTA", "Save selected sample as...", 0};
  if (!AskSaveFile(request)) return;
  static const char* const kExtensions[] = {".FASTA", ".SEQ", ".SCF"};
  // The filter index selects the extension, so kExtensions must keep the order of the filter text.
  // Without traces the limit is 1, and an index of 2 would become 1, which gives ".SEQ" and not
  // ".SCF".
  const int filter = std::clamp(request.FilterIndex, 0, traces ? 2 : 1);
  // The chosen filter decides over the typed extension: "a.txt" saved with the first filter
  // becomes "a.FASTA".
  const std::string name = WithExtension(request.FileName, kExtensions[filter]);
  if (SaveSampleAs(name, mnuCleanLowQEnds->isChecked())) {
    if (sequence::IsPlainSequenceFile(name))
      SetStatusText(Q("Sample saved as " + name));
    else
      SetStatusText(Q("Sample '" + sample->ShortName() + "' was saved as " + name));
    PlayEventSound(kSoundDone);
  }
  // The explorer is refreshed after a failed save too, so it shows what is really on disk.
  RefreshSampleExplorer();
}

// ---------------------------------------------------------------- project

void TFrmGrid::actSaveProjExecute() {
  // On failure the method stops here, so neither the success text nor the hints about saving
  // appear.
  if (!SaveProject()) {
    SetStatusText("The project was not saved. Please see the log for details.");
    return;
  }
  RefreshSampleExplorer();
  SetStatusText(Q("Project saved as: " + foundation::ShortenFileName(AsmJob->ProjName, 109)));
  AddTutorialMessage(
      "When the assembly is done, the program automatically saves the contig and project.");
  AddTutorialMessage("You need to manually save it only if you edit it.");
  AddTutorialMessage("All samples (including the reference) are stored inside the project. Next "
                     "time you open the project, all files will be there...");
  AddTutorialMessage("...The project also contains custom settings, user edits, the contig, etc.");
}

// Writes a copy of the project; the window's project stays where it was.
void TFrmGrid::SavePrjAsDialog() {
  TFileRequest request{AsmJob->ProjName, "DNA Welto projects|*.WeltoProj", ".WeltoProj",
                       "Save project as...", 0};
  // The dialog comes first, then the check against the job's inputs, and only then is anything
  // written. The other save and export dialogs below use the same order.
  if (!AskSaveFile(request) || RefuseInputFile(request.FileName)) return;
  AsmJob->SaveToFile(request.FileName);
  RefreshSampleExplorer();
}

// ---------------------------------------------------------------- contig

bool TFrmGrid::ContigSaveable() {
  // The gate for the contig handlers: when it returns false, the user has already been warned and
  // sees the mutation log tab, and the handler just returns. btnFinishClick asks the job directly,
  // because there a missing contig is no reason to warn.
  if (AsmJob->ContigIsSaveable()) return true;
  foundation::ShowWarning("No contig is created in this mutation mode.");
  PageControl->setCurrentWidget(tabLogMut);
  return false;
}

void TFrmGrid::SaveContigClick() {
  if (!ContigSaveable()) return;
  // The line count must be taken before saving. The result of SaveContig is judged by the errors
  // it adds to the log after this point.
  const int logLines = RamLog.Count();
  AsmJob->SaveContig();
  RefreshSampleExplorer();
  // The explorer has been refreshed by now in either case, and only the status text and the hint
  // depend on success.
  if (!NoErrorsSince(logLines)) {
    SetStatusText("The contig was not saved. Please see the log for details.");
    return;
  }
  SetStatusText("Contig saved");
  AddTutorialMessage(
      "You don't have to manually save the contig. The program will automatically do it for you.");
}

void TFrmGrid::SaveContigAsDialog() {
  if (!ContigSaveable()) return;
  TFileRequest request{ProjectFolder() + AsmJob->ContigName(), "FASTA files|*.fasta", "FASTA",
                       "Save contig as...", 0};
  if (!AskSaveFile(request) || RefuseInputFile(request.FileName)) return;
  AsmJob->SaveContigAs(request.FileName);
  UpdateCaption();
  RefreshSampleExplorer();
}

void TFrmGrid::SaveContigRC() {
  if (!ContigSaveable()) return;
  const int logLines = RamLog.Count();
  AsmJob->SaveContig(true, "");
  // Judged by the log in the same way as in SaveContigClick.
  if (NoErrorsSince(logLines))
    SetStatusText("RC contig saved");
  else
    SetStatusText("The contig was not saved. Please see the log for details.");
}

void TFrmGrid::ViewContig() {
  if (!ContigSaveable()) return;
  const std::string file = AsmJob->ContigFullName();
  // The viewer works from the file and not from the contig in memory, so a contig that was never
  // written cannot be opened this way.
  if (foundation::FileExistsMsg(file))
    OpenFileInViewerMode(Q(file));
  else
    foundation::ShowInfo("Please make sure a contig was created and saved to disk.",
                         "Cannot locate file");
  AddTutorialMessage("The contig was already saved to disk.");
  AddTutorialMessage("Detected vectors/primers were automatically removed from contig.");
  AddTutorialMessage("To add your own vectors check the 'View -> Vector cleaning setup' menu.");
}

void TFrmGrid::ViewContigRC() {
  // Two separate conditions: the mode must allow a contig, and one must have been built. The first
  // warns the user, while the second returns quietly.
  if (!ContigSaveable() || !AsmJob->ContigExists()) return;
  TFrmRC* tool = TFrmRC::ShowNew();
  // The tool works on its input box, so the bases must be in place before its button is clicked
  // from code. Nothing is written to disk.
  tool->mmoInput->setPlainText(Q(AsmJob->Contig()->ContigBases()));
  tool->btnRCClick();
  tool->raise();
  tool->activateWindow();
}

void TFrmGrid::btnFinishClick() {
  // Taken before both saves, so that an error from the contig or from the project keeps the window
  // open.
  const int logLines = RamLog.Count();
  try {
    // Without a contig, or in a mode that makes none, this step is skipped and the window can
    // still finish with the project alone.
    if (AsmJob->ContigExists() && AsmJob->ContigIsSaveable()) AsmJob->SaveContig();
  } catch (const std::exception& e) { // a button has no action to catch it: logged, window stays
    // The logged error also decides what follows: NoErrorsSince finds it below, and the window
    // stays open with the log in front.
    RamLog.AddError(e.what());
  }
  // The window closes only when its work is on disk.
  if (!SaveProject() || !NoErrorsSince(logLines)) {
    SetStatusText("The contig or the project was not saved. Please see the log for details.");
    PageControl->setCurrentWidget(tabLog);
    return;
  }
  AddTutorialMessage("You just saved the contig and closed the current window. Now you can start "
                     "another contig.");
  SetStatusText("Contig and project saved to disk.");
  close();
  ShowProjectManager();
}

// ---------------------------------------------------------------- exports

void TFrmGrid::ExportMultiFastaDialog() {
  TFileRequest request{ProjectFolder() + "Samples of " +
                           foundation::ExtractOnlyName(AsmJob->ProjName),
                       "FASTA files|*.fasta", "FASTA", "Export all samples", 0};
  // The export is one file for all samples, so a single check against the inputs covers it.
  if (!AskSaveFile(request) || RefuseInputFile(request.FileName)) return;
  Grid->ExportAllAsMultiFasta(request.FileName);
  RefreshSampleExplorer();
}

void TFrmGrid::ExportAlignmentDialog() {
  TFileRequest request{ProjectFolder() + "Alignment of " +
                           foundation::ExtractOnlyName(AsmJob->ProjName),
                       "TXT file|*.TXT", "TXT", "Export alignment", 0};
  if (!AskSaveFile(request) || RefuseInputFile(request.FileName)) return;
  Grid->ExportAlignment(request.FileName);
  RefreshSampleExplorer();
}

void TFrmGrid::ExportBackDialog() {
  // The project's folder is the starting proposal, and AskFolder replaces it with the chosen one.
  std::string folder = ProjectFolder();
  if (!AskFolder(folder, "Export input samples to...")) return;
  // The samples go into a subfolder named "Exported" and not straight into the chosen folder.
  // Choosing "D:\Data" writes to "D:\Data\Exported", and nothing is exported when that folder
  // cannot be made.
  const std::string target = foundation::TrailPathDelimiter(folder) + "Exported";
  if (foundation::ForceDirectoriesMsg(target)) Grid->ExportAll(target);
  RefreshSampleExplorer();
}

// ---------------------------------------------------------------- pictures

// One BMP per chromatogram in the project's folder, named after its sample; two samples of one
// name get " (2)", " (3)", ... and no file of the job is ever replaced.
void TFrmGrid::SaveChromasAsBitmap() {
  const std::string folder = ProjectFolder();
  // Holds the paths given out in this run. A picture left from an earlier run is not in it, so
  // saving again replaces that picture instead of adding a numbered one.
  std::set<std::string> taken;
  std::string failed;
  for (int i = 0; i < ChromatogramSup->NrOfDisplays(); ++i) {
    TChromaDisplay* chroma = ChromatogramSup->GetChroma(i);
    // A display without a sample has no name to save under and is skipped.
    if (!chroma || !chroma->Cube()) continue;
    const std::string name = foundation::SanitizeFileName(chroma->Cube()->ScreenName());
    fs::path target;
    // The plain name is tried first and the number starts at 2. Two samples named "A" give "A.bmp"
    // and "A (2).bmp". A name that belongs to an input of the job is passed over in the same way.
    for (int n = 1;; ++n) {
      const std::string candidate = n == 1 ? name : name + " (" + std::to_string(n) + ")";
      target = foundation::SafeChildPath(folder, candidate + ".bmp");
      if (!taken.contains(target.string()) && !AsmJob->IsInputFile(target.string())) break;
    }
    taken.insert(target.string());
    // A failure is noted and the loop goes on, so one bad file does not cost the others. The user
    // gets a single message at the end that lists all failed paths.
    if (!SaveBitmap(chroma->ChromaAsBitmapAll(), target.string()))
      failed += "\r\n" + target.string();
  }
  if (!failed.empty())
    foundation::ShowWarning("Cannot save the file." + failed);
  else
    foundation::ShowInfo("All chromatograms saved as BMP in " + folder);
}

void TFrmGrid::DebugToBmp() {
  auto* sample = Grid->GetActiveCub();
  // The picture is drawn from the traces, so a sample without them is left alone.
  if (!sample || !sample->HasChroma()) return;
  const std::string picture = WithExtension(sample->FileName(), ".bmp");
  const std::string text = WithExtension(sample->FileName(), ".Debug.TXT");
  // Both names are checked before either file is written, so a refusal leaves no half of the pair
  // behind. For "run1.ab1" they are "run1.bmp" and "run1.Debug.TXT", beside the sample's file.
  if (RefuseInputFile(picture) || RefuseInputFile(text)) return;
  sequence::DebugToBmpSave(*sample, picture, true, 4, 5);
  sample->DebugToTxt(text);
  SetStatusText(Q("Chromatogram debugged as: " + picture));
}

} // namespace dnawelto
