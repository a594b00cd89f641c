/*
 * Runs the project manager window, where assembly, mutation detection and batch jobs are set up
 * and started. The task number drives it: SetTaskID stores it, and ApplyTaskID shows the tabs and
 * controls that fit and picks the start action. Assembly actions lead to DispatchTask, which locks
 * the window, checks the Job List, output folder and reference, then runs one assembly in a new
 * grid window or calls the batch hook. AsmJobSetup copies the controls into the job. LockWindows
 * and UnlockWindows must stay paired on every way out, because the start actions and main menu are
 * disabled in between.
 */
#include "apps/dnawelto/ui/FrmManager.h"

#include "apps/dnawelto/ui/ChromaViewer.h"
#include "apps/dnawelto/ui/FrmGrid.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/ManagerBatch.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/SeqViewers.h"
#include "apps/dnawelto/ui/TaskIDs.h"

#include "assembly/AsmJobEx.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csSystem.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/FoldPanel.h"
#include "foundation/ui/MruUi.h"
#include "foundation/ui/ccIOUi.h"
#include "foundation/ui/cvFileListBox.h"
#include "foundation/ui/cvListBoxUi.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"
#include "platform/qt/SignalColour.h"
#include "sequence/ui/VectorProcessingUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <utility>

namespace dnawelto {

namespace {

// The single shared manager. The constructor fills it when it is still null, and the destructor
// clears it only if it points to the window being destroyed.
TFrmManager* gManager = nullptr;

QString Q(const std::string& text) { return QString::fromStdString(text); }

// The error_code overload reports a failed lookup as false instead of throwing. An empty path, a
// folder and a missing file all give false.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// 0x00BBGGRR as a colour.
QColor FromBgr(uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// The low byte is red, so 0x00D0D0FF gives red 255, green 208, blue 208. Marks a box whose content
// stops a job.
const QColor kLightRed = FromBgr(0x00D0D0FF);
const QColor kLightGreen = FromBgr(0x00CCFFCC);

// Keeps a job's list of input files alive as long as its assembly window.
class TJobInputs : public QObject {
public:
  // Made a QObject child of the owner, so Qt deletes the list together with it. RunSingleAssembly
  // passes the grid window as owner and gives the job a raw pointer to Files.
  explicit TJobInputs(QObject* owner, std::vector<std::string> files)
      : QObject(owner), Files(std::move(files)) {}
  std::vector<std::string> Files;
};

} // namespace

TFrmManager* TFrmManager::Instance() { return gManager; }

// Returns the existing manager if there is one, in which case Settings is ignored. A new one
// registers itself in gManager from its constructor.
TFrmManager* TFrmManager::CreateProjManager(TFrmSettings* Settings) {
  if (gManager) return gManager;
  auto* manager = new TFrmManager(Settings);
  ShowAsMdiChild(manager);
  return manager;
}

TFrmManager::TFrmManager(TFrmSettings* aSettings, QWidget* parent)
    : QWidget(parent), Settings(aSettings) {
  setObjectName("FrmManager");
  setWindowTitle("Project Manager");
  setMinimumSize(900, 600);
  // The log must exist before the preview cube, which is handed a raw pointer to it.
  RamLog = std::make_unique<foundation::TRamLog>();
  RamLog->SetVerbosity(foundation::lvVerbose);
  PreviewCub = std::make_unique<sequence::TCubeObj>(RamLog.get());
  if (!gManager) gManager = this;

  CreateActions();
  PageControl = new QTabWidget(this);
  PageControl->setObjectName("PageControl");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(PageControl);
  tabBuilder = BuildBuilderPage();
  tabBatch = BuildBatchPage();
  tabBatchProjOpt = BuildBatchProjOptPage();
  tabProjOpt = BuildProjOptPage();
  tabTrim = BuildTrimPage();
  tabVectors = BuildVectorPage();
  tabMutations = BuildMutationPage();
  // Comes after all the pages are built, so the batch module receives a manager whose tabs and
  // controls already exist.
  InstallBatchModule(*this);
  mruItems = new foundation::TMostRecentFiles(this);
  mruItems->setObjectName("mruItems");
  mruItems->SetMaxFiles(24);
  mruItems->OnChange = [this](QObject*) { MRUListChanged(); };
  // Default way to open one chromatogram: a new grid window that deletes itself when closed. The
  // job takes its settings from the manager before the sample is loaded.
  OpenSingleChromatogram = [](TFrmManager& Manager, const std::string& FileName) {
    auto* grid = new TFrmGrid;
    grid->setAttribute(Qt::WA_DeleteOnClose);
    Manager.AsmJobSetup(*grid->AsmJob);
    grid->ShowAsChild();
    grid->LoadSingleSample(FileName, Manager.TaskID());
    return true;
  };
  OpenSequenceViewer = [](const std::string& FileName) {
    return dnawelto::OpenSequenceViewer(FileName) != nullptr;
  };
  mruItems->OnMenuClick = [this](QObject*, const std::string& FileName) {
    mruItemsMenuClick(FileName);
  };
  // Both calls read controls or actions created above, so they come last. They bring the path
  // warning and the start actions in line with the initial state.
  ShowPathLength();
  EnableStartActions();
}

TFrmManager::~TFrmManager() {
  // Saving comes first in the destructor, while the controls still exist.
  try {
    SaveIniFile();
  } catch (const std::exception&) {
    // The INI classes report their own errors; a window going away must not throw.
  }
  // Members such as PreviewCub are destroyed before the QWidget base deletes its child widgets, so
  // the viewer gives up its cube here, while the cube is still alive.
  if (Chroma) Chroma->ReleaseCube();
  if (gManager == this) gManager = nullptr;
}

void TFrmManager::closeEvent(QCloseEvent* event) {
  // The window lives until the program ends: closing only minimises it.
  event->ignore();
  if (isMaximized()) showNormal();
  showMinimized();
}

void TFrmManager::ShowProjManager() { BringToFront(this); }

// Grows the surrounding MDI frame when the preview panel unfolds and takes back the same amount
// when it folds. FPreviewGrowth carries that amount from one call to the next.
void TFrmManager::FitPreview(bool Expanded) {
  auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
  const bool resizable =
      frame && frame->mdiArea() && isVisible() && !frame->isMaximized() && !frame->isMinimized();
  // Reset before the early return, so a growth from an earlier layout is forgotten if the frame is
  // now maximised, minimised or hidden.
  const int growth = std::exchange(FPreviewGrowth, 0);
  if (!resizable) return;
  if (!Expanded) {
    if (growth > 0)
      frame->resize(frame->width(),
                    std::max(frame->minimumSizeHint().height(), frame->height() - growth));
    return;
  }
  // Pending layout changes are applied now, as the panel height read next would otherwise still be
  // the old one.
  layout()->activate();
  const int wanted = frame->height() + pnlPreview->height() - FPreviewFoldedHeight;
  const int room = frame->mdiArea()->viewport()->height();
  // The frame never shrinks here and grows no further than the MDI area allows. With a frame of
  // 600 at y 50, a panel of 250, a folded height of 30 and room for 700, wanted is 820, height
  // becomes 700, top becomes 0 and the stored growth is 100. Folding then returns the height to
  // 600.
  const int height = std::max(frame->height(), std::min(wanted, room));
  const int top = std::max(0, std::min(frame->y(), room - height));
  FPreviewGrowth = height - frame->height();
  frame->setGeometry(frame->x(), top, frame->width(), height);
}

// ---------------------------------------------------------------- actions

void TFrmManager::CreateActions() {
  // Creates an action owned by the manager and adds it to the window, which Qt needs for the
  // shortcut to work. The shortcut context limits it to times when the focus is in this window or
  // one of its children.
  auto make = [this](const char* name, const char* caption, const QKeySequence& key = {}) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(name);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(action);
    return action;
  };
  actStartContig = make("actStartContig", "Start sequence assembly");
  actStartMutDetA1 =
      make("actStartMutDetA1", "Mutation detection,\r\nMultiploid, same org, with cloning");
  actStartMutDetA2 =
      make("actStartMutDetA2", "Mutation detection\r\nDiploid, single org, without cloning");
  actStartMutDetB3 = make("actStartMutDetB3", "Mutation detection\r\nHaploid, different org");
  actStartMutDetB4 =
      make("actStartMutDetB4", "Mutation detection\r\nMultiploid organisms, with cloning");
  actStartMutDetB5 =
      make("actStartMutDetB5", "Mutation detection\r\nDiploid organisms, without cloning");
  actBatchPattern = make("actBatchPattern", "Start batch sequence assembly\r\nby filename pattern");
  actBatchFolders = make("actBatchFolders", "Start batch sequence assembly\r\nby folders");
  actBatchClean = make("actBatchClean", "Start &batch sequence cleaning");
  actBatchConvert = make("actBatchConvert", "Start &batch\r\nsequence conversion");
  connect(actStartContig, &QAction::triggered, this,
          [this] { ActionStart(0, "Running sequence assembly..."); });
  // Pairs each action with the mutation type passed down to the job. Type 0, used by the plain
  // assembly and the batch actions, goes through the same route.
  const std::pair<QAction*, int> mutations[] = {{actStartMutDetA1, 1},
                                                {actStartMutDetA2, 2},
                                                {actStartMutDetB3, 3},
                                                {actStartMutDetB4, 4},
                                                {actStartMutDetB5, 5}};
  // The init-capture gives each lambda its own copy of the number, which is still valid once the
  // loop has ended.
  for (const auto& [action, type] : mutations)
    connect(action, &QAction::triggered, this,
            [this, type = type] { ActionStart(type, "Running mutation detection..."); });
  connect(actBatchPattern, &QAction::triggered, this, [this] {
    ActionBatch("Batch Assembly By File Name Pattern - Your samples name need to follow a "
                "pattern. See 'Project Options' tab for details.");
  });
  connect(actBatchFolders, &QAction::triggered, this, [this] {
    ActionBatch("Batch Assembly By Folder - Your samples need to be grouped in folders (each set "
                "in its own folder).");
  });
  connect(actBatchClean, &QAction::triggered, this, [this] { ActionBatchProcessing(false); });
  connect(actBatchConvert, &QAction::triggered, this, [this] { ActionBatchProcessing(true); });

  actAddSelected = make("actAddSelected", "Add the selected files", QKeySequence(Qt::Key_Insert));
  actAddAll =
      make("actAddAll", "Clear the Job List then add ALL files to it", QKeySequence("Ctrl+\\"));
  actRemoveSelected = make("actRemoveSelected", "Remove selected files from Job List.");
  actRemoveAll = make("actRemoveAll", "Remove all files from Job List.");
  actRefresh = make("actRefresh", "Refresh the FILE LIST", QKeySequence(Qt::Key_F5));
  actOpenOutput = make("actOpenOutput", "&Open output folder", QKeySequence("Ctrl+E"));
  actOnlineHelp = make("actOnlineHelp", "Online help", QKeySequence(Qt::Key_F1));
  connect(actAddSelected, &QAction::triggered, this, [this] { AddSelectedFiles(); });
  connect(actAddAll, &QAction::triggered, this, [this] { AddAllFiles(); });
  connect(actRemoveSelected, &QAction::triggered, this, [this] { RemoveSelectedFiles(); });
  connect(actRemoveAll, &QAction::triggered, this, [this] { RemoveAllFiles(); });
  connect(actRefresh, &QAction::triggered, this, [this] { RefreshFileList(); });
  // Falls back to the folder shown in the explorer when the project folder does not exist yet.
  connect(actOpenOutput, &QAction::triggered, this, [this] {
    RefreshFileList();
    const std::string path = ProjectPath();
    foundation::ShellExplore(foundation::FolderExists(path) ? path : ExplorerFolder());
  });
  connect(actOnlineHelp, &QAction::triggered, this, [] {
    if (TasksWindow()) ShowTasksWindow();
  });
}

QList<QAction*> TFrmManager::StartActions() const {
  // The order matters: ApplyTaskID picks the action for tasks 2 to 6 by position, so the first six
  // entries must stay in task order.
  return {actStartContig,   actStartMutDetA1, actStartMutDetA2, actStartMutDetB3, actStartMutDetB4,
          actStartMutDetB5, actBatchPattern,  actBatchFolders,  actBatchClean,    actBatchConvert};
}

// Makes one action the main one: it gets F9 and sits on the start button. The key is first taken
// from all start actions, because Qt treats a shortcut shared by two enabled actions as ambiguous
// and triggers neither.
void TFrmManager::AssignMainBtnAction(QAction* Action) {
  for (QAction* action : StartActions())
    action->setShortcut(QKeySequence());
  Action->setShortcut(QKeySequence(Qt::Key_F9));
  FMainAction = Action;
  btnTaskStart->setDefaultAction(Action);
}

void TFrmManager::ActionStart(int MutationType, const char* Status) {
  NewTutorialMessage("");
  SetStatusText(Status);
  DispatchTask(MutationType);
  SetStatusText("Done.");
}

void TFrmManager::ActionBatch(const char* Tutorial) {
  CheckAutoSave();
  AddTutorialMessage(Tutorial);
  DispatchTask(0);
}

void TFrmManager::ActionBatchProcessing(bool Convert) {
  // Cleaning and conversion do not go through DispatchTask, so this method does its own locking.
  // The catch block unlocks before passing the exception on, and without it the start actions
  // would stay disabled.
  LockWindows();
  try {
    ShowProjManager();
    // An unset hook is a valid state and only leads to a message.
    if (StartBatchProcessing)
      StartBatchProcessing(*this, Convert);
    else
      foundation::ShowInfo("Batch processing is not available in this version.");
    RefreshFileList();
  } catch (...) {
    UnlockWindows();
    throw;
  }
  UnlockWindows();
}

// ---------------------------------------------------------------- task configuration

void TFrmManager::SetTaskID(int Value) {
  // Choosing the current task again does nothing, so the controls are not reset and the tutorial
  // messages are not repeated.
  if (Value == FTaskID) return;
  FTaskID = Value;
  ApplyTaskID();
}

void TFrmManager::SetTabShown(QWidget* Tab, bool Shown) {
  // Hiding keeps the page in the tab widget, so indexOf finds it again when it is to be shown.
  PageControl->setTabVisible(PageControl->indexOf(Tab), Shown);
}

void TFrmManager::ApplyTaskID() {
  // Brings the whole window in line with FTaskID. It sets both the shown and the hidden state of
  // what it controls, so it does not depend on which task was active before.
  const int n = FTaskID;
  const bool assemblyLike = projman::IsAssemblyLikeTask(n);
  chkAutoOpen->setVisible(assemblyLike);
  SetTabShown(tabProjOpt, assemblyLike);
  grpAssembler->setVisible(assemblyLike);
  SetTabShown(tabTrim, assemblyLike || (n >= 9 && n <= 12));
  SetTabShown(tabMutations, n == 3 || n == 6 || n == 10);
  SetTabShown(tabBatchProjOpt, n == 11 || n == 12);
  lblPresets->setVisible(n == 12);
  cmbPresets->setVisible(n == 12);
  SetTabShown(tabBatch, n == 7 || n == 8);

  edtPrjName->setVisible(n != 12);
  lblPrjName->setVisible(n != 12);
  lblProjExtension->setVisible(n != 11 && n != 12);
  // Mutation tasks force the tick on. The next line then lets the user change it only in tasks 1,
  // 7 and 8.
  if (IsMutationTask(n)) chkTrustFasta->setChecked(true);
  chkTrustFasta->setEnabled(n == 1 || n == 7 || n == 8);
  lblDblClick->setVisible(n == 9);

  const bool viewer = n == 9 || n == 10;
  if (viewer) {
    // The preview unfolds by itself only while the counter is below 3. After that the panel stays
    // as the user left it.
    if (Msg_SeqViewerCount < 3) pnlPreview->Expand();
    ++Msg_SeqViewerCount;
    AddTutorialMessage("You are in Sequence Editor mode.");
    AddTutorialMessage("Click a sequence to quickly view it in 'Sample Preview' panel (located "
                       "at the bottom of Project Manager window.)");
    AddTutorialMessage("Double click a sequence to open it for editing.");
  }
  // The viewers let the Sample Explorer take the room the Job List leaves.
  pnlSampleExplor->setMaximumWidth(viewer ? QWIDGETSIZE_MAX : 430);
  pnlSampleExplor->setMinimumWidth(viewer ? 0 : 430);
  layBuilderTop->setStretchFactor(pnlSampleExplor, viewer ? 3 : 0);

  pnlJobList->setVisible(true);
  grpJobList->setVisible(n != 7 && n != 8);
  if (n == 8) pnlPreview->Collaps();
  lblFolderHelp->setVisible(n == 8);
  lblPatternHelp->setVisible(n == 7);
  pnlFiles->setVisible(n != 8);
  if (n != 8) {
    // The folder pane takes the explorer's width divided by 2.3.
    const int explorer = viewer ? std::max(pnlSampleExplor->width(), 430) : 430;
    // With the normal width of 430 this is 186.96, rounded to 187 for the folders, which leaves
    // 243 for the files.
    const int folders = static_cast<int>(std::lround(explorer / 2.3));
    splExplorer->setSizes({folders, explorer - folders});
  }
  // The filter sits with the folders for the batch tasks, else with the files.
  QWidget* filterHost = (n == 7 || n == 8) ? pnlFolders : pnlFiles;
  if (FilterComboBox->parentWidget() != filterHost) {
    // setParent hides the widget, hence the show call after it. Both possible hosts must have a
    // QVBoxLayout, because the cast is not checked.
    FilterComboBox->setParent(filterHost);
    static_cast<QVBoxLayout*>(filterHost->layout())->insertWidget(0, FilterComboBox);
    FilterComboBox->show();
  }

  const std::string caption = ManagerCaptionOfTask(n);
  if (!caption.empty()) setWindowTitle(Q(caption));
  QAction* start = nullptr;
  if (n == 1) start = actStartContig;
  // Task 2 takes index 1, actStartMutDetA1, and task 6 takes index 5, actStartMutDetB5. The
  // mutation type is thus the task number minus one.
  if (n >= 2 && n <= 6) start = StartActions()[n - 1];
  if (n == 7) start = actBatchPattern;
  if (n == 8) start = actBatchFolders;
  if (n == 11) start = actBatchClean;
  if (n == 12) start = actBatchConvert;
  // Tasks without a start action, such as 9 and 10, leave the previous one on the button, and
  // EnableStartActions then disables it.
  if (start) AssignMainBtnAction(start);
  EnableStartActions();

  PageControl->setCurrentWidget(tabBuilder);
  pnlReference->setVisible(n != 11 && n != 12);
  PreviewChromatogram(FileList);
}

// ---------------------------------------------------------------- dispatch

bool TFrmManager::DispatchTask(int MutationType) {
  // Checks everything a job needs and then runs it. The result is true only when a single
  // assembly, tasks 1 to 6, produced a contig; batch tasks return false even after they have run.
  // Each early return has to unlock first.
  foundation::TrimWorkingSet();
  LockWindows();
  LogToProgramLog("");
  LogToProgramLog("");
  if (foundation::TAppData::TesterMode()) LogToProgramLog("");
  AddTutorialMessage("Press Escape to cancel the assembly process.");
  CheckJobList();
  if (FTaskID == 7 || FTaskID == 8) {
    // Batch jobs take their input by file filter, so a filter for table or project files leaves
    // nothing that could be assembled.
    const std::string mask = FilterComboBox->Mask();
    if (mask == "*.csv" || mask == "*.WeltoProj") {
      foundation::ShowWarning("You need to select an appropriate file type. The program cannot "
                              "assemble " +
                              mask + " files.");
      UnlockWindows();
      return false;
    }
    if (!rdFas->isChecked()) {
      foundation::ShowMsgBox("In batch mode, the contigs MUST be saved as multi-FASTA!\r\nThe "
                             "output will be forced to multi-FASTA now.",
                             "Output type", platform::MB_OK | platform::MB_ICONINFORMATION);
      // Must happen before the name checks and the job setup, since OutputNames and the job read
      // the output format from these buttons.
      rdFas->setChecked(true);
    }
  }
  // The order counts, as evaluation stops at the first failure: the name is checked, then the
  // folder is created, and only then can writing to it be tested.
  if (!CheckProjNameLength() || !ForceProjectPath() || !CheckWriteAccess()) {
    UnlockWindows();
    return false;
  }
  // Runs from the end, so deleting an entry does not shift the ones still to be visited. Any
  // answer other than Yes keeps the file.
  for (int i = JobList->Count() - 1; i >= 0; --i) {
    const std::string entry = JobList->Item(i);
    if (entry.find("Contig - ") == std::string::npos) continue;
    const int answer = foundation::ShowMsgBox(
        "The file '" + foundation::ExtractOnlyName(entry) +
            "' represents a contig. Do you want to remove it from the 'Job List'?",
        "", platform::MB_YESNO | platform::MB_ICONWARNING);
    if (answer == platform::IDYES) JobList->DeleteItem(i);
  }

  bool result = false;
  // An exception from the checks or the job must not leave the window locked, so the handler below
  // unlocks and rethrows.
  try {
    if (!CheckSameFileType()) {
      UnlockWindows();
      return false;
    }
    // A ticked reference box needs an existing file. This is the same test that ReferenceColour
    // uses to show green or red.
    if (chkRefer->isChecked() && !IsFile(edtReference->text().toStdString())) {
      ShowProjManager();
      PageControl->setCurrentWidget(tabBuilder);
      foundation::ShowError("Reference sequence cannot be found! \r\nPlease drag and drop a valid "
                            "file in the 'Reference file' box.\r\n\r\n" +
                            edtReference->text().toStdString());
      UnlockWindows();
      return false;
    }
    repaint();
    if (FTaskID >= 1 && FTaskID <= 6) {
      if (CheckEnoughSamples()) {
        RunSingleAssembly(MutationType);
        // FLastGrid is null if the user has already closed the assembly window, which then counts
        // as no result.
        result = FLastGrid && FLastGrid->AsmJob->ContigExists();
      }
    } else if (FTaskID == 7 || FTaskID == 8) {
      if (RunBatchJob)
        RunBatchJob(*this, MutationType);
      else
        foundation::ShowInfo("Batch assembly is not available in this version.");
    } else {
      // Lands in the handler just below, so the window is unlocked before the caller sees the
      // error.
      throw std::runtime_error("Unknown task ID: " + std::to_string(FTaskID));
    }
  } catch (...) {
    UnlockWindows();
    throw;
  }
  UnlockWindows();
  RefreshFileList();
  return result;
}

void TFrmManager::RunSingleAssembly(int MutationType) {
  // The grid is not held by a smart pointer: it deletes itself on closing and takes its input list
  // along.
  auto* grid = new TFrmGrid;
  grid->setAttribute(Qt::WA_DeleteOnClose);
  FLastGrid = grid;
  connect(grid, &QObject::destroyed, this, [this, grid] {
    // An older window may close after a newer run has replaced FLastGrid, so the pointer is
    // cleared only if it still means this grid.
    if (FLastGrid == grid) FLastGrid = nullptr;
  });
  auto* inputs = new TJobInputs(grid, JobListEntries());
  assembly::TAsmJob& job = *grid->AsmJob;
  // The general setup comes first, then the values that belong to this run alone.
  AsmJobSetup(job);
  job.ProjName = ProjectFullName();
  // The number from the start action is cast straight to the enum, so the order of TMutationType
  // has to match the numbers in CreateActions.
  job.MutationType = static_cast<assembly::TMutationType>(MutationType);
  job.ViewerType = assembly::viContigAsm;
  // The job gets a pointer, not a copy. The list belongs to the grid, so it lives as long as the
  // job's window.
  job.InputSamples = &inputs->Files;
  grid->ShowAsChild();
  const bool ok = grid->RunAssembly([&job] { return job.StartAssembly(false); });
  // LockWindows clears this flag at the start of each run.
  if (job.JobAborted) BatchAbort = true;
  if (ok) {
    grid->ShowJob();
    AddTutorialMessage("The samples have been assembled. The program AUTOMATICALLY removed the "
                       "low quality ends and the primers/vectors.");
    AddTutorialMessage(
        "It also AUTOMATICALLY corrected the ambiguities and saved the contig/project to disk.");
    AddTutorialMessage("The details of this job are available in project's Log.");
  } else if (!job.JobAborted) {
    // Advice appears only for a real failure. A job the user cancelled needs none.
    AddTutorialMessage(kFailureAdvice1);
    AddTutorialMessage(kFailureAdvice2);
    if (chkAutoOpen->isChecked()) PageControl->setCurrentWidget(tabTrim);
  }
}

void TFrmManager::AsmJobSetup(assembly::TAsmJobAbst& Job) const {
  // Scores, the import limit and the colours come from the settings window.
  if (const TFrmSettings* settings = CurrentSettings()) {
    settings->ApplySettingsOnJob(Job);
  } else {
    assembly::ApplyJobDefaults(assembly::RJobDefaults(), Job);
  }
  // Other tasks keep the batch type that the job already has.
  if (FTaskID == 1) Job.BatchType = assembly::baManual;
  if (FTaskID == 7) Job.BatchType = assembly::baBatchPtrn;
  if (FTaskID == 8) Job.BatchType = assembly::baBatchFold;
  Job.UseAlternBsClr = chkAltBsCaller->isChecked();
  Job.ContigPrefix = ContigPrefix();
  Job.ContigExt = ContigExtension();
  Job.Reference = chkRefer->isChecked() ? edtReference->text().toStdString() : "";
  // Zero stands for no direction mark when the box is not ticked.
  Job.DirectionChrPos = chkSeqDir->isChecked() ? spnSeqDir->value() : 0;
  Job.AutoSaveContig = chkAutoSaveCntg->isChecked();
  Job.AutoSaveProj = chkAutoSavePrj->isChecked();
  Job.AutoSaveLog = chkAutoSaveLog->isChecked();
  Job.FixHomopolymers = chkHomopolFix->isChecked();
  // Moving is the fallback when neither of the first two buttons is checked.
  Job.InvalidFileOp = radDontMove->isChecked()    ? assembly::opNothing
                      : radCopyFiles->isChecked() ? assembly::opCopy
                                                  : assembly::opMove;
  Job.EngTrim = GetTrimParam();
  Job.EngAsm = GetAssemblyParam();
  Job.EngSNP = GetSnpParam();
  Job.GapThreshold = spnGapThreshold->value();
  Job.RecomputeQVs = chkRecomputeQV->isChecked();
  Job.RecallNPeaks = chkRecallNs->isChecked();
  Job.TrusFastaFiles = chkTrustFasta->isChecked();
  Job.RemLowQualSmpls = chkRemLowQual->isChecked();
  // Passes the address of the list's own processor, so the list control has to stay alive while
  // the job uses it.
  Job.VectorDetector = &lstVectors->VectorProcessor();
  Job.ShowVectors = chkShowVectors->isChecked();
}

// ---------------------------------------------------------------- checks

bool TFrmManager::CheckProjNameLength() {
  // On a problem, brings the builder page forward and marks the box at fault: the path box for a
  // bad or uncreatable path, the name box for an invalid name. ShowPathLength removes the mark
  // again once the length is within its limit.
  const RNameCheck check = CheckProjectName(OutputNames());
  if (check.Problem == npNone) return true;
  ShowProjManager();
  PageControl->setCurrentWidget(tabBuilder);
  if (check.Problem == npInvalidPath || check.Problem == npCannotCreate)
    platform::SetSignalColour(edtProjPath, kLightRed);
  if (check.Problem == npInvalidName) platform::SetSignalColour(edtPrjName, kLightRed);
  foundation::ShowError(foundation::UnescapeEnters(check.Message));
  return false;
}

bool TFrmManager::ForceProjectPath() { return foundation::ForceDirectoriesMsg(ProjectPath()); }

bool TFrmManager::CheckWriteAccess() {
  // Expects ForceProjectPath to have run, so that a missing folder is not taken for a
  // write-protected one.
  if (foundation::CanWriteToFolder(ProjectPath())) return true;
  platform::SetSignalColour(edtProjPath, kLightRed);
  const std::string text = foundation::CannotWriteToText(ProjectPath());
  if (RamLog) RamLog->AddError(text);
  LogToProgramLog(Q(text));
  foundation::ShowError(text);
  PlayEventSound(2);
  return false;
}

bool TFrmManager::CheckSameFileType() {
  // A ticked box allows mixed file types and skips the comparison. Without a settings window
  // SettingOn returns true, so mixing is allowed then too.
  if (SettingOn(&TFrmSettings::chkDiffrentType)) return true;
  const auto problem = DifferentFileTypes(JobListEntries());
  if (!problem) return true;
  foundation::ShowWarning(foundation::UnescapeEnters(*problem));
  return false;
}

bool TFrmManager::CheckEnoughSamples() {
  // The reference tick is passed along because it counts in deciding how many samples are enough.
  if (EnoughSamples(JobListEntries(), chkRefer->isChecked())) return true;
  PageControl->setCurrentWidget(tabBuilder);
  foundation::ShowWarning(foundation::UnescapeEnters(kNotEnoughSamples));
  NewTutorialMessage("Drag and drop AT LEAST two files into the Job List, then press the Start "
                     "Assembly button again.");
  return false;
}

void TFrmManager::CheckAutoSave() {
  // One of the two options is enough to stay silent. The message is only a reminder and returns
  // nothing to the caller.
  if (chkAutoSavePrj->isChecked() || chkAutoSaveCntg->isChecked()) return;
  foundation::ShowMsgBox("In Batch Assembly mode you probably want to save the projects/contigs "
                         "to disk. However, 'Auto save contig' and 'Auto save project' options "
                         "are not enabled.",
                         "Did you forgot?", platform::MB_OK | platform::MB_ICONINFORMATION);
  ShowProjManager();
  PageControl->setCurrentWidget(tabProjOpt);
}

// ---------------------------------------------------------------- locking

void TFrmManager::LockWindows() {
  // FLocked keeps EnableStartActions from switching the actions back on if the task changes during
  // a run. BatchAbort is cleared too, so a cancelled run does not affect the next one.
  FLocked = true;
  if (MainWindowHooks().EnableMainMenu) MainWindowHooks().EnableMainMenu(false);
  for (QAction* action : StartActions())
    action->setEnabled(false);
  foundation::CursorBusy();
  BatchAbort = false;
}

void TFrmManager::UnlockWindows() {
  if (MainWindowHooks().EnableMainMenu) MainWindowHooks().EnableMainMenu(true);
  // Must be cleared before EnableStartActions, which reads it.
  FLocked = false;
  EnableStartActions();
  RefreshFileList();
  foundation::CursorDefault();
  // Once a run is over, the name and path count as automatic again, so the next SetOutputFolder
  // may replace what the user typed.
  FNameEdited = false;
  FPathEdited = false;
}

void TFrmManager::EnableStartActions() {
  // Tasks without a job (none chosen, the viewers 9 and 10, the tools) have nothing to start.
  const bool enabled = !FLocked && TaskHasJob(FTaskID);
  for (QAction* action : StartActions())
    action->setEnabled(enabled);
}

void TFrmManager::HideOptionTabs() {
  for (QWidget* tab : {tabProjOpt, tabBatchProjOpt, tabMutations})
    SetTabShown(tab, false);
}

// ---------------------------------------------------------------- names and folders

TFrmSettings* TFrmManager::CurrentSettings() const {
  // The window given to the constructor wins, then the one from the main window hook. The result
  // can be null, and callers have to cope with that.
  if (Settings) return Settings;
  return MainWindowHooks().Settings ? MainWindowHooks().Settings() : nullptr;
}

// Takes a pointer to member, so the caller names the box, as in &TFrmSettings::chkDiffrentType,
// and need not have a settings window at hand.
bool TFrmManager::SettingOn(QCheckBox* TFrmSettings::*Box) const {
  // Without a settings window the boxes are as a fresh install has them: all ticked.
  const TFrmSettings* settings = CurrentSettings();
  return !settings || (settings->*Box)->isChecked();
}

ROutputNames TFrmManager::OutputNames() const {
  ROutputNames names;
  names.PathText = edtProjPath->text().toStdString();
  names.NameText = edtPrjName->text().toStdString();
  names.AppendPrefix = chkAppendPrefix->isChecked();
  // 1 is SEQ, 2 is TXT and 0 is what remains, which includes the multi-FASTA that batch jobs
  // require.
  names.ContigFormat = rdSEQ->isChecked() ? 1 : rdTXT->isChecked() ? 2 : 0;
  return names;
}

std::string TFrmManager::TruncateProjectName(const std::string& Name) const {
  // The namespace prefix is needed: without it the name would resolve to this member, which takes
  // one argument.
  return dnawelto::TruncateProjectName(Name, spnMaxProjName->value());
}

void TFrmManager::SetOutputFolder(const std::string& Folder) {
  // Follows the chosen folder only as long as the user has not typed a path, and likewise for the
  // name below, which comes from the last folder. Signals are blocked so that filling the boxes
  // here does not look like typing.
  if (!FPathEdited) {
    const QSignalBlocker block(edtProjPath);
    edtProjPath->setText(Q(Folder));
  }
  if (!FNameEdited) {
    const QSignalBlocker block(edtPrjName);
    edtPrjName->setText(Q(TruncateProjectName(foundation::ExtractLastFolder(Folder))));
  }
  // Called directly, since the blocked signals cannot trigger it.
  ShowPathLength();
}

void TFrmManager::ShowPathLength() {
  // Measures the full project name, so path and name boxes change colour together. A length of 256
  // is still normal and 257 turns both red; the warning label has its own limit.
  const size_t length = platform::CharCount(ProjectFullName());
  for (QWidget* box : {static_cast<QWidget*>(edtProjPath), static_cast<QWidget*>(edtPrjName)})
    if (length < 257)
      platform::ClearSignalColour(box);
    else
      platform::SetSignalColour(box, Qt::red);
  lblPathTooLong->setVisible(length > static_cast<size_t>(kPathWarnLength));
  lblProjExtension->setText(Q(ContigExtension()));
}

void TFrmManager::NameEdited() {
  // From now on SetOutputFolder leaves the name alone, until UnlockWindows clears the flag.
  FNameEdited = true;
  const std::string text = edtPrjName->text().toStdString();
  const std::string clean = CleanTypedProjectName(text);
  if (clean != text) {
    const QSignalBlocker block(edtPrjName);
    // setText moves the cursor to the end, so its position is saved and put back. Otherwise a
    // removed character would interrupt typing in the middle of a name.
    const int cursor = edtPrjName->cursorPosition();
    edtPrjName->setText(Q(clean));
    edtPrjName->setCursorPosition(cursor);
  }
  ShowPathLength();
  NamingTutorial();
}

void TFrmManager::PathEdited() {
  FPathEdited = true;
  ShowPathLength();
  NamingTutorial();
}

void TFrmManager::NamingTutorial() {
  // Boxes filled while the program starts are not the user's doing, so no hint is shown.
  if (foundation::AppInitializing) return;
  NewTutorialMessage(Q(foundation::AppName +
                       " automatically chooses a project name for you. To override it, "
                       "enter a new name in the 'Project name' box."));
}

void TFrmManager::BrowseOutputFolder() {
  const std::string current = edtProjPath->text().toStdString();
  std::string folder = foundation::FolderExists(current) ? current : ExplorerFolder();
  // Kept because SelectFolder works on folder itself. If the dialog is cancelled, the starting
  // folder is used.
  const std::string start = folder;
  if (!foundation::SelectFolder(folder, "Choose project output folder", QFileDialog::ShowDirsOnly,
                                this))
    folder = start;
  SetOutputFolder(folder);
}

void TFrmManager::BrowseReference() {
  // Serves as the starting point of the dialog and is then replaced by the chosen file. Cancelling
  // leaves the reference box as it was.
  std::string file = ProjectFullName();
  if (!foundation::PromptToLoadFile(
          file,
          "All supported "
          "files|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!;*.fa*;*.fa;*.fna;*.fts;*.fst;*.fsa;*.fsta;*.seq;*."
          "txt;*.gb;*.gen;*.GbWithParts",
          "Open reference file", this))
    return;
  edtReference->setText(Q(file));
  // The hint appears after the first successful choice only, once for each manager window.
  if (!FReferenceHintShown) {
    FReferenceHintShown = true;
    foundation::ShowMsgBox(
        "It is much easier drag and drop files from 'Sample Explorer' or 'Windows Explorer'.",
        "Alternative ways", platform::MB_OK | platform::MB_ICONINFORMATION);
  }
}

void TFrmManager::ReferenceColour() {
  // Shows beforehand whether DispatchTask would accept the reference: green for an existing file,
  // light red for anything else, including an empty box. An unticked box has no colour, as the
  // path is then not used.
  if (chkRefer->isChecked())
    platform::SetSignalColour(edtReference,
                              IsFile(edtReference->text().toStdString()) ? kLightGreen : kLightRed);
  else
    platform::ClearSignalColour(edtReference);
}

} // namespace dnawelto
