// Project files in the main window: new, load, reload, save, save as, backup, the results table
// file by itself and saving the current tasks as a predefined pipeline.
#include "apps/pipeline/ProjectFiles.h"
#include "apps/pipeline/TaskList.h"
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/ui/FormMain.h"
#include "apps/pipeline/ui/PredefListBox.h"
#include "apps/pipeline/ui/TorvaneGrid.h"
#include "apps/pipeline/ui/wndTaskName.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>

#include <filesystem>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

} // namespace

// Uses the AskFileName hook when one is set, otherwise Qt's own dialog. An empty result means
// cancelled, so callers test for that before doing anything.
std::string TfrmMain::AskFile(const TFileRequest& Request) {
  std::string chosen;
  if (AskFileName) {
    chosen = AskFileName(Request);
  } else {
    const QString filter = ToQ(Request.Filter);
    chosen = (Request.Save ? QFileDialog::getSaveFileName(this, ToQ(Request.Title),
                                                          ToQ(Request.Proposed), filter)
                           : QFileDialog::getOpenFileName(this, ToQ(Request.Title),
                                                          ToQ(Request.Proposed), filter))
                 .toStdString();
  }
  // The default extension is added for saving only, and only when the name has none: with "tsk",
  // "run1" becomes "run1.tsk", while "run1.txt" stays as typed.
  if (!chosen.empty() && Request.Save && !Request.DefaultExt.empty() &&
      fs::path(chosen).extension().empty())
    chosen += "." + Request.DefaultExt;
  return chosen;
}

std::string TfrmMain::DialogFolder() const {
  // The project's folder, else the last project's when it still exists, else the documents.
  std::error_code ec;
  if (!GetProjectFolder().empty()) return GetProjectFolder();
  const fs::path last = fs::path(FSettings.LastProject).parent_path();
  // The error_code overload makes an unreachable folder count as missing instead of throwing.
  if (!FSettings.LastProject.empty() && fs::is_directory(last, ec)) return last.string();
  return platform::DocumentsFolder().string();
}

std::string TfrmMain::GetTableFileName() const {
  // The pipeline:: prefix is needed because this member hides the free function of the same name.
  // Before start-up has created the task list, the name passed on is empty.
  return pipeline::GetTableFileName(FTaskList ? FTaskList->FileName : std::string());
}

std::string TfrmMain::GetLogFileName() const {
  return pipeline::GetLogFileName(FTaskList ? FTaskList->FileName : std::string());
}

void TfrmMain::RefreshGrid() { Grid->RefreshData(); }

// The result tells whether the task list was loaded. A bad results table or a missing log does not
// undo the load.
bool TfrmMain::LoadProject(const std::string& FileName) {
  lstCurrTasks->clear();
  spnStartFrom->setRange(0, 0);
  UnparentTaskPanels();
  if (!FTaskList->LoadFromFile(FileName)) {
    legacy::ShowError("Cannot load " + FileName);
    ShowCurTasks();
    return false;
  }
  for (int i = 0; i < FTaskList->Count(); ++i) {
    // The shared services are applied to each task before its paths are checked. A path problem
    // becomes a warning in the log and loading goes on.
    FServices.ApplyTo((*FTaskList)[i]);
    const std::string problem = CheckProjectPaths((*FTaskList)[i]);
    if (!problem.empty()) FRamLog.AddWarn((*FTaskList)[i].GetNiceName() + ": " + problem);
  }
  ShowCurTasks();
  {
    // StartFrom counts from 0 and the spin box from 1, so a stored 0 shows as 1. The box was
    // limited to 0..0 above and clamps what it is given, so this must follow the call that refills
    // the task list. The blocker keeps the box's signals from firing while it is set.
    const QSignalBlocker block(spnStartFrom);
    spnStartFrom->setValue(FTaskList->StartFrom + 1);
  }
  SelectTaskLine(FTaskList->LastTask);
  const std::string table = GetTableFileName();
  std::error_code ec;
  // A project without a table file is accepted silently; an existing file that fails to load is
  // reported.
  if (fs::exists(table, ec) && !LoadTorvaneFile(table))
    legacy::ShowError("File malformed: " + table);
  Log->Clear();
  const std::string logFile = GetLogFileName();
  if (fs::exists(logFile, ec)) Log->LoadFromFile(logFile);
  FRamLog.AddHint("Project \"" + FileName + "\" loaded");
  SelectTaskLine(FTaskList->LastTask);
  ShowTaskParams();
  SetMainCaption(fs::path(FileName).stem().string());
  return true;
}

bool TfrmMain::SaveProjectAs(const std::string& FileName) {
  if (FileName.empty()) {
    legacy::ShowError("The 'Project path' is empty!");
    return false;
  }
  if (!legacy::ForceDirectoriesMsg(legacy::ExtractFolder(FileName))) return false;
  const bool saved = FTaskList->SaveToFile(FileName);
  // The table and log names derive from the list's file name, so nothing more can be written
  // without one. Stopping here also keeps SaveTrvFile from asking for a name and calling back into
  // this method.
  if (FTaskList->FileName.empty()) return false;
  SaveTrvFile();
  try {
    Log->SaveAsRtf(GetLogFileName());
  } catch (const std::exception& e) {
    // A log that cannot be written is reported but does not change the result, which stands for
    // the task file.
    legacy::ShowError(std::string("Cannot save the log: ") + e.what());
  }
  SetMainCaption(fs::path(FTaskList->FileName).filename().string());
  return saved;
}

void TfrmMain::ProjNew() {
  if (Running()) return;
  // The question appears from 2 rows and 2 columns upwards; a smaller table is cleared without
  // asking.
  if (FTable->RowCount() > 1 && FTable->ColCount() > 1) {
    const int answer = platform::UI().MessageBox(
        "Unsaved data of current project will be lost if you create a new project.\r\nDo you "
        "want to save the current project before creating a new project?",
        "Save current project?", platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION);
    if (answer == platform::IDCANCEL) return;
    if (answer == platform::IDYES) ProjSave();
  }
  Abort();
  Log->Clear();
  FRamLog.Clear();
  UnparentTaskPanels();
  FTaskList->Clear();
  FTable->Clear();
  if (lstAvailTasks->count() > 0) lstAvailTasks->setCurrentRow(0);
  ShowCurTasks();
  RefreshGrid();
  // The old tasks and table are already gone here, so cancelling this dialog does not bring them
  // back.
  ProjSaveAs();
  if (FTaskList->Count() > 0) spnStartFrom->setValue(1);
}

void TfrmMain::ProjLoad() {
  if (Running()) return;
  const std::string file =
      AskFile({false, "Load project...", "Flowrig tasks (*.tsk)", "tsk", DialogFolder()});
  if (!file.empty()) LoadProject(file);
}

void TfrmMain::ProjReload() {
  if (Running()) return;
  // The file is checked first because LoadProject empties the task controls before it reads
  // anything.
  if (legacy::FileExistsMsg(FTaskList->FileName)) LoadProject(FTaskList->FileName);
}

bool TfrmMain::ProjSave() {
  // The selected row is stored with the project so that LoadProject can select it again; it is -1
  // when no row is current.
  FTaskList->LastTask = lstCurrTasks->currentRow();
  if (!FTaskList->FileName.empty()) return SaveProjectAs(FTaskList->FileName);
  return ProjSaveAs();
}

bool TfrmMain::ProjSaveAs() {
  FTaskList->LastTask = lstCurrTasks->currentRow();
  std::string proposed = FTaskList->FileName;
  if (proposed.empty()) proposed = (fs::path(GetDefaultProjectPath()) / "Project.tsk").string();
  const std::string file =
      AskFile({true, "Save project as...", "Flowrig tasks (*.tsk)", "tsk", proposed});
  if (file.empty()) return false;
  return SaveProjectAs(file);
}

std::string TfrmMain::ProjBackup(bool Quiet) {
  // A project that was never saved has no folder for its backups: it gets a name first.
  if (FTaskList->FileName.empty() && !ProjSaveAs()) return {};
  // A quiet backup skips this save and copies the files as they were last written.
  if (!Quiet && !ProjSave()) return {};
  const std::string name =
      UniqueBackupFileName(GetProjectFolder(), std::chrono::system_clock::now());
  if (!CopyProjectFiles(FTaskList->FileName, name)) {
    legacy::ShowError("Cannot write the backup " + name);
    return {};
  }
  if (Quiet)
    FRamLog.AddInfo("Project saved as: " + name);
  else
    legacy::ShowInfo("Project saved as: " + name);
  return name;
}

void TfrmMain::SaveTrvFile() {
  // A table without a project would land in the current folder: the project gets a name first.
  if (FTaskList->FileName.empty()) {
    // ProjSaveAs reaches this method again through SaveProjectAs, by then with a file name, so the
    // table is already written on return.
    ProjSaveAs();
    return;
  }
  const std::string table = GetTableFileName();
  try {
    FTable->SaveToFile(table);
  } catch (const std::exception& e) {
    legacy::ShowError("Cannot save the results table " + table + "\r\n" + e.what());
    return;
  }
  if (!Grid->SaveHeaderWidths(GetHeaderFileName(table)))
    legacy::ShowError("Cannot save the column widths " + GetHeaderFileName(table));
}

void TfrmMain::LoadTrvFile() {
  if (Running()) return;
  const std::string file =
      AskFile({false, "Load 'Results table'...", "Torvane table (*.trv)", "trv", DialogFolder()});
  if (!file.empty()) LoadTorvaneFile(file);
}

bool TfrmMain::LoadTorvaneFile(const std::string& FileName) {
  try {
    if (!FTable->LoadFromFile(FileName)) {
      // Whether loading returns false or throws, the grid is refreshed to match what the table now
      // holds.
      RefreshGrid();
      return false;
    }
  } catch (const std::exception& e) {
    FRamLog.AddError("Cannot read the results table " + FileName + ": " + e.what());
    RefreshGrid();
    return false;
  }
  Grid->AssignTable(FTable.get());
  // Widths are applied after the table is assigned, since they belong to its columns.
  Grid->LoadHeaderWidths(GetHeaderFileName(FileName));
  return true;
}

void TfrmMain::SavePredef() {
  std::string name, desc;
  bool ok = false;
  if (AskTaskDetails) {
    ok = AskTaskDetails(name, desc);
  } else {
    TfrmTaskName dialog(this);
    ok = dialog.exec() == QDialog::Accepted;
    name = dialog.edtName->text().toStdString();
    desc = dialog.edtDesc->text().toStdString();
  }
  if (!ok) return;
  // The predefined list is refreshed from its folder only when the new pipeline was saved.
  if (FTaskList->SaveAsPredefined(GetPredefTasksFolder(), name, desc))
    lstPredef->RegisterFolder(GetPredefTasksFolder());
}

} // namespace pipeline
