/*
 * Links the Project Manager's controls to the batch panel and to the code that runs batch work.
 * InstallBatchModule places one panel per manager and sets the manager's two batch actions, which
 * lead back to the functions below. RunBatchJob gathers the choices into a run record, adds
 * callbacks into the manager and executes a runner; StartBatchProcessing fills an options record
 * and hands it to a window of its own. The callbacks hold the manager by reference, so it must
 * outlive whatever keeps them.
 */
#include "apps/dnawelto/ui/ManagerBatch.h"

#include "apps/dnawelto/ui/BatchRunner.h"
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"
#include "apps/dnawelto/ui/FrmBatchSettings.h"
#include "apps/dnawelto/ui/FrmManager.h"
#include "apps/dnawelto/ui/FrmSettings.h"
#include "apps/dnawelto/ui/Routines.h"

#include "assembly/AsmJobDefaults.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/cvFileListBox.h"
#include "sequence/ui/VectorProcessingUi.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>

namespace dnawelto {

namespace {

// Takes every row, selected or not. Folder and name are joined directly, so Directory() has to end
// with a delimiter.
std::vector<std::string> ExplorerFiles(const TFrmManager& Manager) {
  std::vector<std::string> files;
  const std::string folder = Manager.FileList->Directory();
  for (int row = 0; row < Manager.FileList->Count(); ++row)
    files.push_back(folder + Manager.FileList->item(row)->text().toStdString());
  return files;
}

// Without a selection the first row is selected in the list itself, so the user sees which file
// was taken. An empty list gives an empty string.
std::string SelectedExplorerFile(TFrmManager& Manager) {
  foundation::TQuarnFileList& list = *Manager.FileList;
  if (list.Count() == 0) return {};
  if (list.ItemIndex() < 0) list.SetItemIndex(0);
  return list.Directory() + list.item(list.ItemIndex())->text().toStdString();
}

// The settings window's values; without one, those of a fresh install.
bool AutoSaveProgramLog(const TFrmManager& Manager) {
  const TFrmSettings* settings = Manager.CurrentSettings();
  return !settings || settings->chkAutoSaveGlobLog->isChecked();
}

// With no settings window the limit is the one of a default-built job record.
int MaximImport(const TFrmManager& Manager) {
  const TFrmSettings* settings = Manager.CurrentSettings();
  return settings ? settings->spnDropLarge->value() : assembly::RJobDefaults().MaximImport;
}

void ShowPage(TFrmManager& Manager, QWidget* Page) {
  Manager.ShowProjManager();
  Manager.PageControl->setCurrentWidget(Page);
}

} // namespace

// Found by class and object name; under another name InstallBatchModule would not see its own
// panel and would add a second one.
TfrmBatchSettings* BatchSettingsOf(TFrmManager& Manager) {
  return Manager.findChild<TfrmBatchSettings*>("frmBatchSettings");
}

// Can be called again at any time: an existing panel is returned at once and nothing is connected
// twice.
TfrmBatchSettings* InstallBatchModule(TFrmManager& Manager) {
  if (TfrmBatchSettings* existing = BatchSettingsOf(Manager)) return existing;
  // The panel gets functions instead of values, so it reads the manager's state at the moment it
  // needs it.
  TBatchPanelSources sources;
  sources.ExplorerFiles = [&Manager] { return ExplorerFiles(Manager); };
  sources.SelectedExplorerFile = [&Manager] { return SelectedExplorerFile(Manager); };
  sources.ProjectFolder = [&Manager] { return Manager.ProjectPath(); };
  sources.FilterMask = [&Manager] { return Manager.FilterComboBox->Mask(); };
  sources.SetTaskID = [&Manager](int TaskID) { Manager.SetTaskID(TaskID); };
  auto* panel = new TfrmBatchSettings(std::move(sources), Manager.tabBatch);
  if (auto* placeholder = Manager.tabBatch->findChild<QLabel*>("lblBatchPlaceholder"))
    placeholder->hide();
  // Above the page's closing stretch, taking its room.
  if (auto* column = qobject_cast<QBoxLayout*>(Manager.tabBatch->layout()))
    column->insertWidget(0, panel, 1);
  else
    Manager.tabBatch->layout()->addWidget(panel);

  // Showing the page imports an example name; the help opens once with the stored values.
  QObject::connect(Manager.PageControl, &QTabWidget::currentChanged, panel, [&Manager, panel] {
    // The signal comes for every page of the control, so the other pages are skipped here.
    if (Manager.PageControl->currentWidget() != Manager.tabBatch) return;
    panel->ShowTask(Manager.TaskID());
    panel->ImportFileName();
    if (panel->chkShowHelp->isChecked()) {
      panel->OpenHelp(false);
      // Unticking the box is what keeps the help from opening on the next visit.
      panel->chkShowHelp->setChecked(false);
    }
  });
  // The manager passes itself as an argument, so these actions capture nothing.
  Manager.RunBatchJob = [](TFrmManager& m, int MutationType) {
    return RunBatchJob(m, MutationType);
  };
  Manager.StartBatchProcessing = [](TFrmManager& m, bool) { StartBatchProcessing(m); };
  return panel;
}

// Installs the panel if that has not happened yet. The result is True when at least one contig was
// built, even if the run was aborted afterwards.
bool RunBatchJob(TFrmManager& Manager, int MutationType) {
  TfrmBatchSettings* panel = InstallBatchModule(Manager);
  panel->ShowTask(Manager.TaskID());
  panel->ShowSets(); // the panel's choices into the shared sets

  // The record is filled once before the run, so later changes to these controls do not reach it.
  RBatchRun run;
  run.TaskID = Manager.TaskID();
  run.MutationType = MutationType;
  run.InputFiles = ExplorerFiles(Manager);
  run.ProjectPath = Manager.ProjectPath();
  run.ProjectOnlyName = Manager.ProjectOnlyName();
  run.FilterMask = Manager.FilterComboBox->Mask();
  // Moving is the remaining case: it applies whenever neither of the other two buttons is checked.
  run.UnpairedOp = Manager.radDontMove->isChecked()    ? assembly::opNothing
                   : Manager.radCopyFiles->isChecked() ? assembly::opCopy
                                                       : assembly::opMove;
  run.Windows = panel->WindowChoice();
  run.AutoSaveGlobLog = AutoSaveProgramLog(Manager);

  // Through these callbacks the runner reaches the manager and the main window without holding
  // either of them itself.
  TBatchHost host;
  host.SetupJob = [&Manager](assembly::TAsmJobAbst& Job) { Manager.AsmJobSetup(Job); };
  host.TruncateProjectName = [&Manager](const std::string& Name) {
    return Manager.TruncateProjectName(Name);
  };
  // The hook may be unset, so it is tested on each call; without it the caption is simply not
  // changed.
  host.SetMainCaption = [](const std::string& Caption) {
    if (MainWindowHooks().SetMainCaption)
      MainWindowHooks().SetMainCaption(QString::fromStdString(Caption));
  };
  host.SetMainCaptionMessage = [](const std::string& Message) {
    if (MainWindowHooks().SetMainCaptionMessage)
      MainWindowHooks().SetMainCaptionMessage(QString::fromStdString(Message));
  };
  host.SetManagerCaption = [&Manager](const std::string& Caption) {
    Manager.setWindowTitle(QString::fromStdString(Caption));
  };
  host.ShowBatchOptions = [&Manager] { ShowPage(Manager, Manager.tabBatch); };
  host.ShowProjectOptions = [&Manager] { ShowPage(Manager, Manager.tabProjOpt); };
  host.FailureAdvice = [] {
    AddTutorialMessage(kFailureAdvice1);
    AddTutorialMessage(kFailureAdvice2);
  };
  // A plain pointer: the manager keeps the log, which has to last for the whole run.
  host.Log = Manager.RamLog.get();

  // The record is moved into the runner, so run must not be read after this line.
  TBatchRunner runner(panel->BatchSets(), std::move(run), host);
  runner.Execute();
  // The flag is only set here; a run that was not aborted leaves its earlier value.
  if (runner.Aborted()) Manager.BatchAbort = true;
  return runner.Contigs() > 0;
}

void StartBatchProcessing(TFrmManager& Manager) {
  RBatchSeqOptions options;
  options.Files = Manager.JobListEntries();
  options.ProjectFolder = Manager.ProjectPath();
  options.ProjectName = Manager.ProjectOnlyName();
  options.InputFolder = Manager.ExplorerFolder();
  options.SubFolder = Manager.chkSubFolder->isChecked();
  options.MaximImport = MaximImport(Manager);
  options.Trim = Manager.GetTrimParam();
  options.WrapAfter = Manager.spnSplit->value();
  options.FileNameAsComment = Manager.radFNameComment->isChecked();
  options.KeepOrigComments = Manager.radOrigComment->isChecked();
  options.NoComments = Manager.radNoComments->isChecked();
  options.UseFileNameIfNone = Manager.chkUseFileName->isChecked();
  // The address of the list's own processor, not a copy, so the list must stay alive while the
  // options are in use.
  options.Vectors = &Manager.lstVectors->VectorProcessor();
  options.RecomputeQVs = Manager.chkRecomputeQV->isChecked();
  options.RecallNPeaks = Manager.chkRecallNs->isChecked();
  options.RemoveVectors = Manager.chkRemVectors->isChecked();
  options.TrimEnds = Manager.chkTrimEnds->isChecked();
  options.NameIncrement = Manager.radIncrement->isChecked();
  options.NameOrigName = Manager.radOrigName->isChecked();
  options.NameComments = Manager.radComment->isChecked();
  // The typed name is taken for the user-defined choice alone; otherwise CustomName keeps its
  // initial value, even if the box holds text.
  if (Manager.radUserDefined->isChecked())
    options.CustomName = Manager.edtUserName->text().toStdString();
  options.ExtraSeparator = Manager.chkExtraSepar->isChecked();
  options.SingleMultiFasta = Manager.radMultiFasta->isChecked();
  options.AutoSaveLog = AutoSaveProgramLog(Manager);

  // No variable keeps this window beyond the function; it frees itself when it is closed.
  auto* window = new TfrmBatchSeqProc;
  window->setAttribute(Qt::WA_DeleteOnClose);
  ShowAsMdiChild(window);
  // Write access is passed as a function, so it is checked when the processing asks and not while
  // the options are gathered.
  window->StartProcessing(options, *Manager.RamLog,
                          [&Manager] { return Manager.CheckWriteAccess(); });
}

} // namespace dnawelto
