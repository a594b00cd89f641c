#pragma once
// The calculator's file manager: the project's probe and target files, and the set the
// calculator computes (one probe, a list of targets), filled by dragging files onto it.
#include <QWidget>

#include <string>
#include <vector>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;

namespace mixora {

inline constexpr const char* ProbePlaceholder = "Drag and drop a probe here...";
inline constexpr const char* TargetPlaceholder = "Drag and drop targets here...";

class TfrmHpcMan : public QWidget {
  Q_OBJECT
public:
  TfrmHpcMan(std::string ProjectFolder, std::string IniFile, QWidget* Parent = nullptr);
  ~TfrmHpcMan() override;

  int SetCount() const { return int(FSets.size()); }
  std::string GetProbe() const;
  int TargetCount() const;
  std::string GetTarget(int Index) const;
  bool IsReady() const;
  void AutoLoad();
  void AddSet();
  void LoadSettings();
  void SaveSettings();
  void btnAddAllClick();
  void btnClearAllClick();
  void btnOkClick();
  // Refreshes the two project lists.
  void ReadProjectLists();
  // A drop of files on a set's probe box (the last one stays) or target list (appended).
  void DropFiles(QWidget* Control, const std::vector<std::string>& Files);
  // A drag hovering over a set's control removes the target placeholder of the current set.
  void DragEntered(QWidget* Control);
  int FCurrentSet = 0;

  QListWidget* flsProbes;
  QListWidget* flsTargets;
  QScrollArea* ScrlBox;
  QPushButton* btnAddAll;
  QPushButton* btnClearAll;
  QPushButton* btnOk;
  QCheckBox* chkAutoLoad;

  struct TSet {
    QWidget* Panel;
    QLineEdit* Probe;
    QListWidget* Targets;
  };
  const std::vector<TSet>& Sets() const { return FSets; }

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  std::string FProject, FIniFile;
  std::vector<TSet> FSets;
  QWidget* FSetHolder;
  std::string ProbesFolder() const;
  std::string TargetsFolder() const;
  void InputChanged();
  void StartDrag(QListWidget* List, const std::string& Folder);
};

} // namespace mixora
