#pragma once
// What every task's settings window shares. A settings window is never shown itself: it holds
// one settings group, which the main window borrows into its task-parameter panel and binds to
// the selected task (ParentIt). From then on each change of a control is copied straight into
// the task (ToObject); there is no Apply step. One window serves every task of its kind in turn.
//
// TTaskPanels hosts the windows: it picks the window of a task's class (the first registered
// window that accepts it, else the plain window that every task has) and gives every group back
// to its own window before another is shown.
#include <QGroupBox>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace pipeline {

class TTask;

class TTaskSettingsForm : public QWidget {
  Q_OBJECT
public:
  explicit TTaskSettingsForm(const QString& Caption);

  // The one entry point: binds the task, shows its description, moves the settings group into
  // ParentPnl (centred) and fills the controls from the task.
  virtual void ParentIt(QWidget* ParentPnl, TTask* aTask);
  // Takes the settings group back into this window.
  void UnparentIt();
  // True while the group is inside another panel.
  bool IsParented() const;

  // True for the tasks this window edits.
  virtual bool Accepts(const TTask& Task) const = 0;
  TTask* Task() const { return FTask; }
  bool Initializing() const { return FInitializing; }
  // The group that moves (grpSettings, or pnlSettings of the N/A filter).
  QWidget* SettingsGroup() const { return FSettings; }

  QLabel* lblTaskDescr = nullptr;
  // Shown only in developer mode (the ".zvr" marker beside the program).
  QPushButton* btnPreset = nullptr;

protected:
  // Copies the task's fields into the controls (asserts that a task is bound).
  virtual void Obj2Gui() = 0;
  // Copies every edited field from the controls into the task.
  virtual void Gui2Obj() = 0;
  // The shared change handler: Gui2Obj when a task is bound and the window is not filling.
  void ToObject();
  void SetSettingsGroup(QWidget* Group);
  // A settings group "grpSettings" with the description label at its top; its layout.
  QVBoxLayout* NewSettingsGroup(QGroupBox*& Group, const QString& Title, int MinWidth);
  // The description label at the top of a settings group (lblTaskDescr).
  static QLabel* NewDescriptionLabel(QWidget* Group);
  // The output-column check list of E-utilities tasks ("chklstLstBox" unless named), with its
  // pop-up menu (select all, none, invert); every change of a tick runs ToObject.
  QListWidget* NewColumnList(QWidget* Group, const char* Name = "chklstLstBox");
  // One entry per selectable output column of the task, ticked by its Show flag (empty for a
  // task without columns).
  static void FillColumnList(QListWidget* List, const TTask* Task);
  // The ticks back into the Show flags, by position.
  static void StoreColumnList(const QListWidget* List, TTask* Task);
  // Adds the "Preset" button to the group; Fill runs when it is pressed.
  void AddPresetButton(QLayout* Layout, std::function<void()> Fill);

  TTask* FTask = nullptr;

private:
  QWidget* FSettings = nullptr;
  bool FInitializing = false;
};

// The plain settings window of a task whose own window is not built: its description, input and
// output column, update mode, "Save temporary data to disk" and, for E-utilities tasks, the
// output columns to fill.
class TfrmGeneric : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmGeneric();
  bool Accepts(const TTask&) const override { return true; }
  void ParentIt(QWidget* ParentPnl, TTask* aTask) override;

  QGroupBox* grpSettings;
  QLineEdit* edtColIn;
  QLineEdit* edtColOut;
  QCheckBox* chkUpdateMode;
  QCheckBox* chkSaveXML;
  QLabel* lblColumns;
  QListWidget* chkColumns;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

class TTaskPanels {
public:
  TTaskPanels();
  ~TTaskPanels();
  TTaskPanels(const TTaskPanels&) = delete;
  TTaskPanels& operator=(const TTaskPanels&) = delete;

  // A task kind's own window; the windows are asked in registration order, the plain window
  // last.
  void Register(std::unique_ptr<TTaskSettingsForm> Form);
  // The window that shows the task.
  TTaskSettingsForm& FormFor(const TTask& Task) const;
  // Gives every group back, then shows the task's panel in ParentPnl.
  TTaskSettingsForm& Show(QWidget* ParentPnl, TTask* Task);
  // Every settings group back into its own window.
  void UnparentAll();
  // The window whose group is inside a panel now; null when none is.
  TTaskSettingsForm* Shown() const;

  const std::vector<std::unique_ptr<TTaskSettingsForm>>& Forms() const { return FForms; }
  TfrmGeneric& Generic() const { return *FGeneric; }

private:
  std::vector<std::unique_ptr<TTaskSettingsForm>> FForms;
  std::unique_ptr<TfrmGeneric> FGeneric;
};

} // namespace pipeline
