// The task builder: adding, removing and moving tasks, the settings panel of the selected task,
// and the run of one task or of the chain.
#include "apps/pipeline/Genome.h"
#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/ProjectFiles.h"
#include "apps/pipeline/TaskFactory.h"
#include "apps/pipeline/TaskImgSplit.h"
#include "apps/pipeline/TaskList.h"
#include "apps/pipeline/TorvaneTable.h"
#include "apps/pipeline/eUtilsTask.h"
#include "apps/pipeline/ui/FormMain.h"
#include "apps/pipeline/ui/PredefListBox.h"
#include "apps/pipeline/ui/TaskSettingsPanel.h"
#include "apps/pipeline/ui/TorvaneGrid.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ui/RichLog.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>
#include <chrono>

namespace pipeline {
namespace {

QString ToQ(const std::string& Text) { return QString::fromStdString(Text); }

// The steady clock is not moved by changes to the system time, so the difference of two calls in
// RunOne is a true duration. A single value means nothing by itself.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Task lists

void TfrmMain::ShowCurTasks() {
  // Rebuilding the list loses the current row, so a caller that wants a task selected calls
  // SelectTaskLine afterwards.
  lstCurrTasks->clear();
  for (int i = 0; i < FTaskList->Count(); ++i)
    lstCurrTasks->addItem(ToQ((*FTaskList)[i].TaskName()));
  const int count = lstCurrTasks->count();
  // Narrowing the range can change the value: with a start of 4 and only 2 tasks left it becomes
  // 2. The blocker holds back the spin box's signals for the rest of this method, so a caller that
  // needs StartFrom to follow has to set it, as RemoveTask does.
  const QSignalBlocker block(spnStartFrom);
  spnStartFrom->setRange(count > 0 ? 1 : 0, count);
}

// A line outside the list, such as -1, clears the current row.
void TfrmMain::SelectTaskLine(int Line) {
  if (Line >= 0 && Line < lstCurrTasks->count())
    lstCurrTasks->setCurrentRow(Line);
  else
    lstCurrTasks->setCurrentRow(-1);
}

// The panel on show was given a pointer to its task, so this has to run before that task is freed.
// The hint takes the panel's place until ShowTaskParams hides it again.
void TfrmMain::UnparentTaskPanels() {
  if (FPanels) FPanels->UnparentAll();
  lblTaskParamHint->show();
}

// Works on the list's current row, so SelectTaskLine has to come first. With no valid row the old
// panel is still detached and the hint stays visible.
void TfrmMain::ShowTaskParams() {
  UnparentTaskPanels();
  const int line = lstCurrTasks->currentRow();
  if (lstCurrTasks->count() == 0 || line < 0 || line >= FTaskList->Count()) return;
  TTask& task = (*FTaskList)[line];
  // The e-mail and tool name live in the form's edit boxes, so the task receives their present
  // text before its panel appears. RunOne copies them again before the start.
  if (auto* eutils = dynamic_cast<TeUtilsTask*>(&task)) {
    eutils->ReportEmail = edtEmail->text().toStdString();
    eutils->ReportName = edtToolName->text().toStdString();
  }
  lblTaskParamHint->hide();
  FPanels->Show(pnlTaskParam, &task);
}

void TfrmMain::AddTask() {
  if (Running()) return;
  // The last task must pass its own check before another can follow it. Otherwise it is selected,
  // its settings are opened and nothing is added.
  if (FTaskList->Count() > 0) {
    TTask& last = (*FTaskList)[FTaskList->Count() - 1];
    const std::string message = last.ValidateUserInput();
    if (!message.empty()) {
      SelectTaskLine(FTaskList->Count() - 1);
      ShowTaskParams();
      legacy::ShowError(last.GetNiceName() + "\r\n\r\n" + message);
      return;
    }
  }
  QWidget* page = pgTasks->currentWidget();
  // Returns false when the list is empty or the factory throws, and AddTask then stops before
  // refreshing anything. With no current item the first one is taken.
  auto createByName = [this](QListWidget* list) {
    if (list->count() == 0) return false;
    if (!list->currentItem()) list->setCurrentRow(0);
    std::unique_ptr<TTask> task;
    try {
      task = FFactory->CreateTaskByName(list->currentItem()->text().toStdString(), &FRamLog);
    } catch (const std::exception& e) {
      legacy::ShowError(e.what());
      return false;
    }
    if (task) {
      FServices.ApplyTo(*task);
      FTaskList->Add(std::move(task));
    }
    // Moves on to the next entry, so that repeated adding walks down the list. The last row is the
    // limit: in a list of 5, row 4 stays at min(5, 4) = 4.
    list->setCurrentRow(std::min(list->currentRow() + 1, list->count() - 1));
    return true;
  };
  if (page == lstAvailTasks) {
    if (!createByName(lstAvailTasks)) return;
  } else if (page == lstFilters) {
    // Only the first filter can be added. A current row of -1 also passes, because createByName
    // then picks row 0.
    if (lstFilters->currentRow() > 0) {
      legacy::ShowInfo("This filter is under construction.");
      return;
    }
    if (!createByName(lstFilters)) return;
  } else {
    const int separator = lstPredef->SeparatorLine();
    const int line = lstPredef->currentRow();
    // Only the rows above the separator can be added. With the separator at 6, rows 0 to 5 pass; a
    // negative separator refuses them all.
    if (separator < 0 || line < 0 || line >= separator) {
      legacy::ShowInfo("This task is not available.");
      return;
    }
    // One predefined file may bring several tasks. The old count marks where they begin: growing
    // from 2 to 5 applies the services to indexes 2, 3 and 4.
    const int before = FTaskList->Count();
    FTaskList->AddPredefinedTask(lstPredef->GetTaskFileName());
    for (int i = before; i < FTaskList->Count(); ++i)
      FServices.ApplyTo((*FTaskList)[i]);
    lstPredef->setCurrentRow(std::min(line + 1, lstPredef->count() - 1));
  }
  FTaskList->RenumberTasks();
  ShowCurTasks();
  if (spnStartFrom->value() == 0 && FTaskList->Count() > 0) spnStartFrom->setValue(1);
  SelectTaskLine(lstCurrTasks->count() - 1);
  ShowTaskParams();
}

void TfrmMain::RemoveTask() {
  if (FTaskList->Count() == 0 || Running()) return;
  int line = lstCurrTasks->currentRow();
  if (line < 0 || line >= FTaskList->Count()) line = 0;
  // The panels let go of the task before FreeItem destroys it.
  UnparentTaskPanels();
  FTaskList->FreeItem(line);
  ShowCurTasks();
  if (FTaskList->Count() > 0) {
    // Selects the task above the removed one: removing row 3 selects row 2, and removing row 0
    // selects the new row 0.
    SelectTaskLine(std::max(0, line - 1));
    ShowTaskParams();
  }
  // The spin box has already brought its value into the new range without telling anyone: the
  // list's start position follows it, so that a saved project keeps a position it holds.
  if (spnStartFrom->value() > lstCurrTasks->count()) spnStartFrom->setValue(lstCurrTasks->count());
  // The spin box counts from 1 and StartFrom from 0, so 3 is stored as 2. An empty list gives 0 -
  // 1, which is raised to 0.
  FTaskList->StartFrom = std::max(0, spnStartFrom->value() - 1);
  if (FTaskList->Count() == 0) UnparentTaskPanels();
}

void TfrmMain::MoveTaskUp() {
  const int line = lstCurrTasks->currentRow();
  // The first row has nowhere to go, and no selection (-1) is caught by the same test.
  if (line <= 0 || line >= FTaskList->Count() || Running()) return;
  FTaskList->MoveUp(line);
  ShowCurTasks();
  SelectTaskLine(line - 1);
}

void TfrmMain::MoveTaskDown() {
  const int line = lstCurrTasks->currentRow();
  // The last row cannot move down: with 4 tasks only rows 0 to 2 pass.
  if (line < 0 || line >= FTaskList->Count() - 1 || Running()) return;
  FTaskList->MoveDown(line);
  ShowCurTasks();
  SelectTaskLine(-1);
}

void TfrmMain::ClearTasks() {
  if (Running()) return;
  UnparentTaskPanels();
  lstCurrTasks->clear();
}

// ---------------------------------------------------------------------------------------------
// Run

void TfrmMain::Abort() {
  // Stopping is cooperative: the flag on the task is for the task itself to notice, while FAborted
  // keeps the loop in RunTasks from starting the next one.
  if (FCurrentTask) {
    FCurrentTask->Aborted = true;
    FRamLog.AddWarn(FCurrentTask->GetNiceName() + " aborted by user!");
  }
  FAborted = true;
}

void TfrmMain::TaskProgress(TTask* Sender, int Current, int Max) {
  Grid->RefreshRows(Current);
  StatusText("Task progress: " + std::to_string(Current) + " of " + std::to_string(Max));
  if (FCurrentTask)
    SetMainCaption("Running task: " + FCurrentTask->TaskName() + " - " + std::to_string(Current) +
                   " of " + std::to_string(Max));
  // Pending events are handled here for image tasks, so that a click on the abort button can get
  // through while the task is working.
  if (dynamic_cast<TTaskIMG*>(Sender)) platform::UI().ProcessMessages();
}

bool TfrmMain::PrepareRun() {
  // A run needs a project file name, so an unnamed project is saved first. The name is tested once
  // more after the dialog, before the project folder is used.
  if (FTaskList->FileName.empty() && !ProjSaveAs()) return false;
  if (FTaskList->FileName.empty()) return false;
  if (!legacy::ForceDirectoriesMsg(GetProjectFolder())) return false;
  if (TGenome::FindExtractor().empty()) {
    legacy::FileExistsMsg(platform::SystemFolder() / "7za");
    return false;
  }
  if (dynamic_cast<TPhastSend*>(FCurrentTask)) {
    legacy::ShowWarning("Phast task is already running.");
    return false;
  }
  // An empty list is told as such (the start position of an empty list is always wrong).
  const int count = lstCurrTasks->count();
  if (count == 0 || FTaskList->Count() == 0) {
    legacy::ShowError("The 'Used tasks' list is empty!");
    return false;
  }
  if (spnStartFrom->value() == 0 || spnStartFrom->value() > count) {
    legacy::ShowError("Invalid \"Start from\" value!");
    return false;
  }
  return ValidateAll();
}

bool TfrmMain::ValidateAll() {
  // Tasks before the start position are checked too. The first failure ends the loop, and a task's
  // own message comes before that of its project paths.
  for (int i = 0; i < FTaskList->Count(); ++i) {
    TTask& task = (*FTaskList)[i];
    // Set during the checks so that, if one of them throws, RunTasks can report the exception
    // under this task's name.
    FCurrentTask = &task;
    std::string message = task.ValidateUserInput();
    if (message.empty()) message = CheckProjectPaths(task);
    FCurrentTask = nullptr;
    if (!message.empty()) {
      SelectTaskLine(i);
      ShowTaskParams();
      legacy::ShowError(task.GetNiceName() + "\r\n\r\n" + message);
      return false;
    }
  }
  if (!FTaskList->CheckOutputCol()) {
    legacy::ShowError("Two (or more) tasks have the same name for 'Output column' field!");
    return false;
  }
  return true;
}

bool TfrmMain::RunOne(TTask& Task) {
  const int64_t started = NowMs();
  // Order serves as the zero-based row in the list; a negative one falls back to row 0.
  const int line = Task.Order >= 0 ? Task.Order : 0;
  SelectTaskLine(line);
  ShowTaskParams();
  // Abort, TaskProgress and the exception handler in RunTasks reach the running task through this
  // pointer. It stays set after the return, and EndRun clears it.
  FCurrentTask = &Task;
  Task.DelayInterval = snpTaskDelay->value();
  FServices.ApplyTo(Task);
  if (auto* eutils = dynamic_cast<TeUtilsTask*>(&Task)) {
    eutils->ReportEmail = edtEmail->text().toStdString();
    eutils->ReportName = edtToolName->text().toStdString();
  }
  SetMainCaption("Running task: " + Task.TaskName());
  if (!Task.Start()) {
    FRamLog.AddError("Error in task " + Task.GetNiceName() + ". Job aborted.");
    return false;
  }
  EndOfTask(NowMs() - started);
  return true;
}

void TfrmMain::EndOfTask(int64_t ElapsedMs) {
  FRamLog.AddInfo("Done in " + std::to_string(ElapsedMs) + " ms");
  // Exactly 5000 ms is still silent; 5001 ms beeps.
  if (chkBipLongOp->isChecked() && ElapsedMs > 5000) legacy::BeepDone();
  // The project is saved where it is, and a copy goes to "Backups" under a name of its own.
  if (chkSaveEndTsk->isChecked()) {
    Grid->RefreshData();
    ProjSave();
    ProjBackup(true);
  }
}

void TfrmMain::RunTasks(bool All) {
  if (Running()) return;
  // Set before PrepareRun, whose dialogs are already part of the run. From here each way out of
  // this method goes through EndRun, which restores the flag, the buttons and the cursor.
  FRunning = true;
  FAborted = false;
  Log->Clear();
  FRamLog.Clear();
  actProjAbort->setEnabled(true);
  btnAbort->setEnabled(true);
  actExecAll->setEnabled(false);
  actExecCur->setEnabled(false);
  btnStart->setEnabled(false);
  btnStart1->setEnabled(false);
  SetMainCaption("Running...");
  platform::UI().SetBusyCursor(true);
  try {
    if (PrepareRun()) {
      if (chkAutoSwitch->isChecked()) pgMain->setCurrentWidget(tabResults);
      bool completed = true;
      if (All) {
        // Only a full run empties the table; running a single task works on the present contents.
        FTable->Clear();
        Grid->RefreshData();
        // A start value of 3 begins at index 2. FAborted is looked at before each task, so an
        // abort during one task prevents the next.
        for (int i = spnStartFrom->value() - 1; i < FTaskList->Count(); ++i) {
          if (FAborted || !RunOne((*FTaskList)[i])) {
            completed = false;
            break;
          }
        }
      } else {
        const int line = lstCurrTasks->currentRow();
        if (line < 0 || line >= FTaskList->Count()) {
          legacy::ShowInfo("Please select the task you want ot execute.");
          completed = false;
        } else {
          completed = RunOne((*FTaskList)[line]);
        }
      }
      // Empty columns are dropped only after a run that completed, so a failed or interrupted one
      // leaves the table's columns in place.
      if (completed && chkDelEmpty->isChecked()) FTable->RemoveEmptyCols();
    }
  } catch (const std::exception& e) {
    // A task that fails this way ends the run like a failed task; the table and the project stay.
    const std::string name = FCurrentTask ? FCurrentTask->GetNiceName() : std::string("the run");
    FRamLog.AddError("Error in task " + name + ": " + e.what() + ". Job aborted.");
    // The form is usable again and the busy cursor gone before the message box opens.
    EndRun();
    legacy::ShowError("Error in " + name + ":\r\n" + e.what());
    return;
  } catch (...) {
    // Anything that is not a std::exception goes on to the caller, but only after the form has
    // left its running state.
    EndRun();
    throw;
  }
  EndRun();
}

void TfrmMain::EndRun() {
  pnlShutDown->setText("You can shut down the program now.");
  pnlShutDown->setStyleSheet("QLabel { background: #00cf00; color: #000000; border: 1px solid "
                             "#808080; font-weight: bold; }");
  FCurrentTask = nullptr;
  FRunning = false;
  actProjAbort->setEnabled(false);
  btnAbort->setEnabled(false);
  actExecAll->setEnabled(true);
  actExecCur->setEnabled(true);
  btnStart->setEnabled(true);
  btnStart1->setEnabled(true);
  platform::UI().SetBusyCursor(false);
  SetMainCaption("");
  if (FTable) {
    // Rows are renumbered before the grid is refreshed, so that it shows the new numbers. This
    // happens after failed runs as well.
    FTable->NumberRows();
    Grid->RefreshData();
  }
}

} // namespace pipeline
