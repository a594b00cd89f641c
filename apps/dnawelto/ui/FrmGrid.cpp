/*
 * Drives one assembly job from loading or running through to editing, saving and closing. The
 * window starts locked on its log; when the job reports success, ShowJob unlocks it and BuildViews
 * fills grid, map and chromatograms from the job's lines, while a failure or abort locks it again.
 * The views point into those lines, so code that changes, replaces or destroys the job clears them
 * first and rebuilds them afterwards. Keyboard and close events reach a running job through flags
 * that the job polls, and a modified flag decides whether closing asks to save.
 */
#include "apps/dnawelto/ui/FrmGrid.h"

#include "apps/dnawelto/ui/ChromaSupport.h"
#include "apps/dnawelto/ui/ContigGrid.h"
#include "apps/dnawelto/ui/ContigMap.h"
#include "apps/dnawelto/ui/ContigMapArrow.h"
#include "apps/dnawelto/ui/MutationLogGrid.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/clRichLogTrack.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/cvCheckBox.h"
#include "platform/UserInteraction.h"
#include "sequence/QuarnDNA.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace dnawelto {

namespace fs = std::filesystem;

using assembly::viContigAsm;

// Creation follows the order the window has always had: place, lock, log, views, job, switches.
TFrmGrid::TFrmGrid(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmGrid");
  setWindowTitle("Assembly viewer");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  PageControl = new QTabWidget(this);
  layout->addWidget(PageControl);
  // The pages must be in the tab widget before GUILockAsmStarts runs below: SetTabShown finds a
  // page by its index, and a page not yet added has none to hide.
  BuildAssemblyTab();
  BuildLogTabs();
  PageControl->addTab(tabAssembly, "Assembly");
  PageControl->addTab(tabLog, "Log");
  PageControl->addTab(tabLogMut, "Mutation log");

  PlaceOnCreation();
  GUILockAsmStarts();
  RamLog.RichLog = Log;
  trkVerbosity->SetVerbosity(foundation::lvVerbose); // the log follows its track bar
  AdjustFormWidth();

  Grid->RunningHome = foundation::TAppData::RunningHome();
  Grid->SetResource3DPath(foundation::TAppData::SysDir() + "Graphics/");
  Grid->SetColCount(10);
  ApplySettingsOnGrid();
  pnlTesterTools->setVisible(foundation::TAppData::TesterMode());

  // The job writes to RamLog for its whole life. RamLog is declared before AsmJob in the class, so
  // it is destroyed after the job.
  AsmJob = std::make_unique<assembly::TAsmJob>(&RamLog);
  BindJob();
  CreateActions();
  BindViewEvents();
  BindStripButtons();
  PushViewSwitches();
  if (AsmJob->InMutationMode()) SetHilightIUPACs(true);
  // This text doubles as the mark for "nothing searched yet": Search again compares the box with
  // it and opens the panel while it is still there. A changed wording must be changed in both
  // places.
  edtSearchBox->setText("Insert the sequence here");
}

// Connects the window to whatever job AsmJob holds now. The handlers sit in the job object itself,
// so this must run again when AddSample swaps in another job, or that job would report to nobody.
void TFrmGrid::BindJob() {
  AsmJob->LogMut = LogMutations;
  AsmJob->OnAsmblDone = [this](assembly::TAsmJobAbst*) { ShowJob(); };
  AsmJob->OnAfterConsens = [this](assembly::TAsmJob*) { UpdateCaption(); };
  AsmJob->OnAbort = [this](assembly::TAsmJob*) {
    setWindowTitle("Job aborted");
    GUILockAsmFailed();
  };
  AsmJob->OnAsmFailed = [this](assembly::TAsmJob*, const std::string& Reason) {
    GUILockAsmFailed();
    setWindowTitle(QString::fromStdString(
        "!Assembly failed  -  " + foundation::ExtractOnlyName(AsmJob->ProjName) + ".  " + Reason));
  };
  // The job asks this during a run. Both Escape and a close request answer through the same flag,
  // so the job needs to know nothing about the window.
  AsmJob->EscapeHeld = [this] { return FAbortRequested; };
  AsmJob->OnAsmblProgress = [this](assembly::TAsmJobAbst*, const std::string& Progress) {
    setWindowTitle(QString::fromStdString("Assembly viewer - " + Progress));
    // Paints at once. An update() would wait for the event loop, which a run in progress may hold
    // up.
    repaint();
  };
  // The grid keeps a plain pointer, which has to follow each replacement of the job.
  Grid->AsmJob = AsmJob.get();
}

// Brackets a run with FRunning, which is what makes keyPressEvent and closeEvent turn into abort
// requests. The abort flag is cleared first, so an Escape from an earlier run cannot stop this
// one.
bool TFrmGrid::RunAssembly(const std::function<bool()>& Run) {
  FRunning = true;
  FAbortRequested = false;
  const bool result = Run();
  FRunning = false;
  // The close is queued because the caller still works with the window and job after this returns,
  // as AddSample does. When it arrives, FRunning is false, so closeEvent takes its normal path and
  // can ask about unsaved changes.
  if (FCloseAfterRun) QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  return result;
}

void TFrmGrid::keyPressEvent(QKeyEvent* event) {
  if (FRunning && event->key() == Qt::Key_Escape) {
    FAbortRequested = true;
    return;
  }
  QWidget::keyPressEvent(event);
}

void TFrmGrid::CreateActions() {
  auto make = [this](const char* caption, const QKeySequence& shortcut, auto handler) {
    auto* action = new QAction(caption, this);
    action->setShortcut(shortcut);
    // Limits each shortcut to the window that holds the focus. Several assembly windows can be
    // open with the same keys, and a wider context would make them ambiguous.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(action, &QAction::triggered, this, handler);
    addAction(action);
    return action;
  };
  actSaveProj = make("&Save project", QKeySequence("Ctrl+S"), [this] { SaveProject(); });
  actSmplRem =
      make("R&emove current sample", QKeySequence("Ctrl+Del"), [this] { RemoveCurrentSample(); });
  actOffset = make("&Ruler offset", QKeySequence("Ctrl+Alt+R"), [this] {
    ShowFloatingPanel(pnlOffset);
    spnOffset->setFocus();
    spnOffset->selectAll();
  });
  mmuShowSearch = make("&Search", QKeySequence("Ctrl+F"), [this] {
    ShowFloatingPanel(pnlSearch);
    edtSearchBox->setFocus();
    edtSearchBox->selectAll();
  });
  mmuSearchAgain = make("Search a&gain", QKeySequence("F3"), [this] {
    // The comparison ignores case because SearchJump writes the searched text back to the box in
    // capitals.
    if (edtSearchBox->text().compare("Insert the sequence here", Qt::CaseInsensitive) != 0)
      SearchJump(edtSearchBox->text().toStdString());
    else
      mmuShowSearch->trigger();
  });
  actMarkMismatch = make("Mark as mismatc&h", QKeySequence("F7"),
                         [this] { MarkColumn(sequence::msMisUnsolved); });
  actMarkSolved =
      make("Mark as s&olved", QKeySequence("F6"), [this] { MarkColumn(sequence::msMisSolved); });
  actMarkClear = make("Clear &marker", QKeySequence(), [this] { MarkColumn(sequence::msNormal); });
  mnuCleanLowQEnds = new QAction("Clean low quality ends when saving to disk", this);
  mnuCleanLowQEnds->setCheckable(true);
  mnuCleanLowQEnds->setChecked(true);
}

// Marks the column under the cursor, then steps right, so repeated key presses mark a run of
// neighbouring columns. The grid counts columns from 1 and the job from 0: with the cursor at 12,
// the job's column 11 is marked.
void TFrmGrid::MarkColumn(sequence::TMismStat Status) {
  AsmJob->SetMismatch(Grid->CursorPos() - 1, Status);
  Grid->InvalidateGrid();
  Grid->MoveCursorRight();
  FModified = true;
  UpdateCaption();
}

// The views refer to the job's lines: drop them before the job goes.
TFrmGrid::~TFrmGrid() {
  RamLog.RichLog = nullptr;
  ChromatogramSup->Clear();
  CtgMap->ClearArrows();
  Grid->ResetGrid();
  // Child widgets are deleted by the QWidget destructor, after this class's members. The grid
  // therefore outlives the job and must not keep its address.
  Grid->AsmJob = nullptr;
}

void TFrmGrid::SetTabShown(QWidget* tab, bool shown) {
  PageControl->setTabVisible(PageControl->indexOf(tab), shown);
}

QStringList TFrmGrid::VisibleTabs() const {
  QStringList tabs;
  for (int i = 0; i < PageControl->count(); ++i)
    if (PageControl->isTabVisible(i)) tabs << PageControl->tabText(i);
  return tabs;
}

void TFrmGrid::SetMenusShown(bool shown) {
  for (QMenu* menu : MainMenu)
    menu->menuAction()->setVisible(shown);
}

// Passes on changes only, so nested locks stay balanced. After the constructor has locked the
// window, GUILockAsmFailed asks for busy again, which is ignored, and then for not busy, which
// gives one switch on and one switch off in total.
void TFrmGrid::SetBusy(bool busy) {
  if (busy == FBusy) return;
  FBusy = busy;
  platform::UI().SetBusyCursor(busy);
}

void TFrmGrid::GUILockAsmStarts() {
  // The log is selected before the other tabs are hidden; hiding the current tab would leave the
  // choice of the next one to Qt.
  PageControl->setCurrentWidget(tabLog);
  SetTabShown(tabAssembly, false);
  SetTabShown(tabLogMut, false);
  SetMenusShown(false);
  SetShowOrigBases(false);
  FLogClickBound = false;
  SetBusy(true);
  repaint();
}

// Same locked state as at the start of a run, but without the busy cursor, since the user must now
// be able to read the log.
void TFrmGrid::GUILockAsmFailed() {
  GUILockAsmStarts();
  SetBusy(false);
}

void TFrmGrid::GUIUnlock() {
  FLogClickBound = true;
  SetTabShown(tabAssembly, true);
  // The mutation log needs both conditions: a single chromatogram in mutation mode still does not
  // show it.
  SetTabShown(tabLogMut, AsmJob->InMutationMode() && AsmJob->ViewerType == viContigAsm);
  SetMenusShown(true);
  SetBusy(false);
  // Comes last so that the tab it selects has already been made visible.
  ShowTabAfterRun();
}

bool TFrmGrid::LoadProject(const std::string& FileName) {
  if (!AsmJob->LoadFromFile(FileName)) {
    GUILockAsmFailed();
    foundation::ShowError("Cannot load project. Please see the log for details.");
    return false;
  }
  // The view switches as the project was saved with them; read before the grid gives the
  // samples its own.
  struct SavedSwitches {
    bool mismatches = true, lowQv = true, iupac = true, rainbow = false;
  } saved;
  // The first line speaks for the whole project. A project without lines keeps the defaults above.
  if (AsmJob->Count() > 0) {
    const auto* first = AsmJob->getCub(0);
    saved = {first->HilightMismat, first->HighlightLowQV, first->HilightIUPACs,
             first->RainbowBkg()};
  }
  GUIUnlock();
  ShowJob();
  NewTutorialMessage(QString::fromStdString("You have loaded a project from disk - " +
                                            fs::path(FileName).filename().string()));
  AddTutorialMessage(QString::fromStdString("The file extension for " + foundation::AppName +
                                            " projects is .WeltoProj"));
  chkHilightMism->setChecked(saved.mismatches);
  chkHighlightLowQv->setChecked(saved.lowQv);
  SetHilightIUPACs(saved.iupac);
  chkRainbowBkg->setChecked(saved.rainbow);
  AsmJob->LogMut = LogMutations;
  AsmJob->ShowMutations2Log();
  // Cleared after all the display steps, so nothing they flag counts as a manual edit.
  FModified = false;
  return true;
}

void TFrmGrid::LoadSingleSample(const std::string& FileName, int Task) {
  SetTabShown(tabLogMut, false);
  // Task 4 gives mtMutSame1 and task 7 gives mtNone. The job's types are set before loading
  // because ShowJob reads them to choose tabs, panels and views.
  AsmJob->MutationType =
      Task == 10 || (Task >= 2 && Task <= 6) ? assembly::mtMutSame1 : assembly::mtNone;
  AsmJob->ProjName = FileName + ".WeltoProj";
  AsmJob->BatchType = assembly::baManual;
  AsmJob->ViewerType = assembly::viSingleChroma;
  if (AsmJob->LoadSample(FileName) == 1) {
    ShowJob();
    AsmJob->LogMut = LogMutations;
    AsmJob->ShowMutations2Log();
    SetTabShown(tabLogMut, false);
    // ShowJob may have selected another tab by the user's settings; a single sample opens on its
    // chromatogram regardless.
    PageControl->setCurrentWidget(tabAssembly);
  } else {
    PageControl->setCurrentWidget(tabLog);
  }
  // When loading fails, ShowJob never runs, so this is what ends the busy cursor set on creation.
  SetBusy(false);
}

void TFrmGrid::ResetAndClear() { Grid->ResetGrid(); }

// Brings the whole window in line with the job after a run or a load. The viewer type and settings
// reach the grid before BuildViews, which lays out the lines by them.
void TFrmGrid::ShowJob() {
  GUIUnlock();
  const bool contigEditor = AsmJob->ViewerType == viContigAsm;
  if (contigEditor) {
    CtgMap->setVisible(btnShowMap->isChecked());
  } else {
    Grid->SetRowCount(1);
    if (AsmJob->Count() > 0) {
      AsmJob->getCub(0)->DetectVectors();
      NewTutorialMessage(QString::fromStdString("You are viewing sample '" +
                                                AsmJob->getCub(0)->ShortName() + "'"));
    }
    CtgMap->setVisible(false);
  }
  pnlMutations->setVisible(AsmJob->InMutationMode());
  // The job's offset counts from 0 and the spin from 1, so an offset of 0 shows as 1.
  spnOffset->setValue(AsmJob->RulerOffset() + 1);
  Grid->ViewerType = AsmJob->ViewerType;
  ApplySettingsOnGrid();
  BuildViews();
  btnViewLog->setVisible(AsmJob->BatchType == assembly::baBatchFold ||
                         AsmJob->BatchType == assembly::baBatchPtrn);
  // Repeats the active-line change for the rebuilt views. The old row may lie beyond a shorter job
  // or on the ruler, which has no sample, hence the checks.
  const int row = Grid->Row();
  if (row >= 0 && row < Grid->RowCount() && row != Grid->RulerLine && Grid->GetCub(row))
    Grid->ActiveLineChanged(row);
}

// Rebuilds every view from the job's current lines. Old viewers and arrows go first because they
// refer to lines that may have changed.
void TFrmGrid::BuildViews() {
  ChromatogramSup->Clear();
  CtgMap->ClearArrows();
  Grid->ShowJobLines();
  for (int i = 0; i < AsmJob->Count(); ++i) {
    auto* line = AsmJob->getCub(i);
    // Outside the contig editor only the reads get a viewer.
    if (line->IsContig && AsmJob->ViewerType != viContigAsm) continue;
    if (line->HasChroma()) AddChromaViewer(line, false);
    AddMapArrow(line);
  }
  ChromatogramSup->DecideVisibility();
  if (AsmJob->ViewerType == viContigAsm) {
    // SyncContigMap returns early while this flag is set, so it has to be lowered first.
    CtgMap->Initializing = false;
    SyncContigMap();
  }
  SizeViews();
  UpdateCaption();
  if (foundation::ControlCanFocus(Grid)) Grid->SimulateClick();
}

// A new viewer starts with its own defaults; the window-wide switches are copied in so that it
// matches the ones already open. Nothing is done when no viewer could be made.
void TFrmGrid::AddChromaViewer(sequence::TCubeStream* Cube, bool OwnCube) {
  TChromaDisplay* viewer = ChromatogramSup->CreateNewViewer(Cube, OwnCube);
  if (!viewer) return;
  viewer->ShowOrigBases = FShowOrigBases;
  viewer->SetHilightIUPACs(FHilightIUPACs);
  viewer->SetShowSnpBtn(AsmJob->InMutationMode());
  ApplySettingsOnChroma(*viewer);
}

void TFrmGrid::AddMapArrow(sequence::TCubeStream* Cube) {
  if (AsmJob->ViewerType != viContigAsm) return;
  auto* arrow = new TArrowShape(CtgMap);
  arrow->Cube = Cube;
  arrow->Generate();
  CtgMap->AddArrow(arrow);
}

void TFrmGrid::SyncContigMap() {
  if (AsmJob->ViewerType != viContigAsm || CtgMap->Initializing) return;
  CtgMap->RescaleArrows();
  // The splitter sizes the map (SizeViews gives it its wanted height): only its content follows.
  const QList<int> sizes = AssemblySplitter->sizes();
  CtgMap->AdjustHeight();
  AssemblySplitter->setSizes(sizes);
  // A grid not laid out yet shows no column: the map's window keeps one.
  CtgMap->SetViewer(Grid->LeftCol(), std::max(1, Grid->VisibleColCount() - 1));
}

void TFrmGrid::UpdateCaption() {
  std::string caption;
  if (AsmJob->ViewerType == viContigAsm) {
    caption = assembly::MutationTypeToText(AsmJob->MutationType) + ": " +
              foundation::ExtractOnlyName(AsmJob->ProjName);
    const int count = AsmJob->ContigExists() ? AsmJob->Contig()->Mismatches() : 0;
    // None and one have their own wording, and a count above 65535 adds no text.
    if (count == 0)
      caption += "  [No mismatches] ";
    else if (count == 1)
      caption += "  [Only one mismatch] ";
    else if (count <= 65535)
      caption += "  [" + std::to_string(count) + " mismatches] ";
  } else {
    auto* line = Grid->GetCub(0);
    const std::string name =
        line ? std::filesystem::path(line->FileName()).filename().string() : std::string();
    caption = (AsmJob->InMutationMode() ? "Chromatogram editor (Mutation mode) - "
                                        : "Chromatogram editor - ") +
              name;
  }
  if (Grid->ExistSelection())
    caption += "    Selection: " + std::to_string(Grid->SelectionLength()) + " bases";
  setWindowTitle(QString::fromStdString(caption));
}

void TFrmGrid::SetRulerOffsetFromSpin() {
  // The job keeps the offset zero-based: the spin's value counts from 1.
  Grid->SetRulerOffset(spnOffset->value());
  FModified = true;
}

namespace {
// Letters that start a sequence search (U is not among them).
bool StartsSequence(char c) {
  // Accepts the gap sign and the IUPAC base letters. Only the first character is tested, so it
  // picks the kind of search and does not validate the text.
  return c == '-' || std::string("ABCDGHKMNRSTVWY").find(c) != std::string::npos;
}

// The whole text as a number; false when anything but digits follows.
bool WholeNumber(const std::string& text, int& number) {
  // Nine digits are at most 999999999, which fits an int; ten could overflow and make std::stoi
  // throw.
  if (text.empty() || text.size() > 9) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  number = std::stoi(text);
  return true;
}
} // namespace

void TFrmGrid::SearchJump(const std::string& Text) {
  lblSearch->setText("SEARCH");
  if (Text.empty()) {
    lblSearch->setText("SEARCH: [invalid search]");
    return;
  }
  const std::string text = QString::fromStdString(Text).toUpper().toStdString();
  edtSearchBox->setText(QString::fromStdString(text));
  if (StartsSequence(text[0])) {
    if (Grid->Row() == Grid->RulerLine) {
      lblSearch->setText("Cannot search in ruler");
      return;
    }
    // A result above 0 is a hit. The reverse complement is tried only after the text as typed was
    // not found.
    if (Grid->Search(text, Grid->Row(), Grid->CursorPos()) > 0) return;
    if (!chkSearchRC->isChecked()) return;
    if (Grid->Search(sequence::ReverseComplement(text), Grid->Row(), Grid->CursorPos()) > 0) return;
    lblSearch->setText("Sequence not found");
    return;
  }
  int number = 0;
  // "120" jumps to base 120, while "12A" begins with a digit but is no whole number and falls
  // through to the message.
  if (std::isdigit(static_cast<unsigned char>(text[0])) && WholeNumber(text, number)) {
    Grid->JumpTo(number, Grid->Row());
    return;
  }
  edtSearchBox->selectAll();
  foundation::ShowInfo("Invalid search string! Please enter a valid sequence or base number.",
                       "Invalid input");
}

// Refuses unsuitable files before touching the job, then takes a snapshot, loads and reassembles.
// The snapshot is the way back, because integration changes the existing lines as well.
int TFrmGrid::AddSample(const std::string& SampleName) {
  if (!foundation::FileExistsMsg(SampleName)) return -1;
  const std::string name = fs::path(SampleName).filename().string();
  if (!sequence::IsSequenceFile(SampleName)) {
    foundation::ShowError("Unsupported file type");
    return -1;
  }
  if (AsmJob->CheckSampleIsContig(SampleName)) {
    foundation::ShowWarning(name + " represents the contig of this project. You can not "
                                   "assemble a conting to itself.");
    return -1;
  }
  if (AsmJob->CheckDuplicateSample(SampleName)) {
    foundation::ShowWarning(name + " is already assembled into the contig.");
    return -1;
  }
  RamLog.AddInfo(" ");
  RamLog.AddInfo("         ###################################");
  RamLog.AddInfo("             ADDING NEW SAMPLE TO PROJECT   ");
  RamLog.AddInfo("         ###################################");

  // A copy of the job as it is, to come back to when the new sample cannot be integrated.
  const std::string projName = AsmJob->ProjName;
  // The window's address in the name keeps two windows of the program from writing the same
  // snapshot.
  const fs::path snapshot =
      fs::temp_directory_path() / ("dnawelto-" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
                                   "-before-adding.WeltoProj");
  const bool haveSnapshot = AsmJob->SaveToFile(snapshot.string());
  // The project must keep its own name and not that of the snapshot, or a later save would go to
  // the temporary folder. The restored job gets the name back for the same reason.
  AsmJob->ProjName = projName;

  const int loaded = AsmJob->LoadSample(SampleName);
  if (loaded == 1) {
    // The views let go of the lines before the assembly reworks them.
    CtgMap->ClearArrows();
    ChromatogramSup->Clear();
    Grid->ResetGrid();
    if (RunAssembly([this] { return AsmJob->IntegrateNewSample(); })) {
      FModified = true;
      GUIUnlock();
      BuildViews();
    } else if (haveSnapshot) {
      auto restored = std::make_unique<assembly::TAsmJob>(&RamLog);
      if (restored->LoadFromFile(snapshot.string())) {
        restored->ProjName = projName;
        // After the swap, restored holds the failed job and destroys it at the end of this block.
        // BindJob has by then pointed the grid to the new one.
        std::swap(AsmJob, restored);
        BindJob();
        // Undoes the lock that the failure handler put on the window.
        GUIUnlock();
        BuildViews();
      }
      foundation::ShowInfo("No contig was obtained using the current parameters. The project "
                           "is kept as it was before adding the sample.",
                           "No contig");
    } else {
      foundation::ShowInfo("No contig was obtained using the current parameters.", "No contig");
    }
  } else if (loaded == 0) {
    foundation::ShowWarning(
        "Selected sample cannot be added to this contig. File (multiFasta/multiGbk) is too "
        "large.");
  } else {
    foundation::ShowWarning("Selected sample cannot be added to this contig.");
  }
  std::error_code ignored;
  fs::remove(snapshot, ignored);
  return loaded;
}

void TFrmGrid::RemoveCurrentSample() {
  auto* sample = Grid->GetActiveCub();
  if (!sample || sample->IsContig) return; // the action is off on the contig line
  if (sample->IsReference) {
    foundation::ShowInfo("You cannot remove the reference.");
    return;
  }
  // With three reads one can still go, leaving two; the reference is not counted.
  if (AsmJob->InputLinesNoRef() <= 2) {
    foundation::ShowInfo("You cannot remove anymore samples. " + foundation::AppName +
                             " needs at least two samples to create a contig.",
                         "Cannot remove sample");
    return;
  }
  CtgMap->ClearArrows();
  ChromatogramSup->Clear();
  Grid->ResetGrid();
  AsmJob->RemoveSample(sample);
  BuildViews();
  FModified = true;
}

namespace {
bool SameFile(const fs::path& a, const fs::path& b) {
  // Resolves links and ".." before comparing, so one file under two spellings is recognised. The
  // weak form also accepts a name that does not exist yet, which is usual for a save target.
  std::error_code error;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}
} // namespace

bool TFrmGrid::SaveSampleAs(const std::string& NewName, bool Clean) {
  auto* sample = Grid->GetActiveCub();
  if (!sample) {
    foundation::ShowWarning("Please select a sample first!");
    return false;
  }
  for (int i = 0; i < AsmJob->Count(); ++i)
    if (!AsmJob->getCub(i)->IsContig && SameFile(AsmJob->getCub(i)->FileName(), NewName)) {
      foundation::ShowWarning("Cannot save the file. " + NewName +
                              " is an input of this project and is never overwritten.");
      return false;
    }
  if (!sequence::IsPlainSequenceFile(NewName) && !sequence::IsScfFile(NewName)) {
    foundation::ShowWarning("Unsupported format!");
    return false;
  }
  // The exporters pick the format by the extension: the temporary file keeps it.
  const fs::path target(NewName);
  // Lies in the target's own folder so that the rename stays on one file system: "s1.scf" is first
  // written as ".~s1.scf".
  const fs::path temporary = target.parent_path() / (".~" + target.filename().string());
  int basesLeft = 0;
  try {
    // A refused export is turned into an exception so that it shares the clean-up below with real
    // errors. The existing target is untouched until the rename.
    if (!sample->ExportAs(temporary.string(), Clean, basesLeft)) throw std::runtime_error("");
    fs::rename(temporary, target);
  } catch (const std::exception&) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
    foundation::ShowWarning("Cannot save the file.");
    return false;
  }
  return true;
}

bool TFrmGrid::SaveProject() {
  // On failure the modified flag stays set, and closeEvent relies on the result to keep the window
  // open.
  if (!AsmJob->Save()) return false;
  FModified = false;
  return true;
}

void TFrmGrid::closeEvent(QCloseEvent* event) {
  if (FRunning) { // abort first; the window closes once the run has returned
    FAbortRequested = true;
    FCloseAfterRun = true;
    event->ignore();
    return;
  }
  // Clears the request once it is being carried out. If the user cancels below, the next run must
  // not close the window by itself.
  FCloseAfterRun = false;
  if (FModified) {
    const int answer =
        foundation::ShowMsgBox("The project has unsaved changes. Save them before closing?", "",
                               platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    // Cancel keeps the window open, and so does Yes when saving fails. No goes on and drops the
    // edits.
    if (answer == platform::IDCANCEL || (answer == platform::IDYES && !SaveProject())) {
      event->ignore();
      return;
    }
  }
  SavePosition();
  event->accept();
  ShowTasksIfAutoOpen();
}

bool OpenProjectFile(const std::string& FileName, TFrmGrid** Window) {
  if (Window) *Window = nullptr;
  if (!foundation::FileExistsMsg(FileName)) return false;
  auto* form = new TFrmGrid;
  // The window deletes itself when closed, so a caller must not keep the pointer beyond that.
  form->setAttribute(Qt::WA_DeleteOnClose);
  // Handed out before loading, so the caller has the window even when the project cannot be read.
  if (Window) *Window = form;
  form->ShowAsChild();
  return form->LoadProject(FileName);
}

} // namespace dnawelto
