#pragma once
// The batch assembly settings: how the reads form sets (sub-folders or a file-name pattern, a
// separator or an invariable part picked with the mouse in an example name), the sets found so
// far, and which assembly windows a batch leaves open. The form itself is never shown: its
// panel Frame is placed on the Project Manager's "Batch options" page.
#include "apps/dnawelto/ui/BatchRunner.h"
#include "apps/dnawelto/ui/BatchSets.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace foundation {
class TQuarnMemo;
}

namespace dnawelto {

// What the panel reads from the Project Manager's Sample Explorer and task.
struct TBatchPanelSources {
  std::function<std::vector<std::string>()> ExplorerFiles; // full paths, in list order
  // The selected file of the list (the first is selected when none is); empty for an empty list.
  std::function<std::string()> SelectedExplorerFile;
  std::function<std::string()> ProjectFolder;
  std::function<std::string()> FilterMask;
  std::function<void(int TaskID)> SetTaskID;
};

// Where the batch help page lies below the help server (the "Server" key of the INI section
// "Help"; no server set: the help says so instead of opening a page).
inline constexpr const char* kBatchHelpPath =
    "/help/sequence%20assembly/batch_sequence%20_assembly_name_pattern.html";

class TfrmBatchSettings : public QWidget {
  Q_OBJECT
public:
  explicit TfrmBatchSettings(TBatchPanelSources Sources = {}, QWidget* parent = nullptr);
  ~TfrmBatchSettings() override;

  // The program's one set of batch sets.
  TBatchSets& BatchSets() { return *FBatchSets; }

  void ShowSets();
  void ImportFileName();
  void GuiChanged();
  // Ticks the grouping that belongs to a batch task (7 pattern, 8 folders) without side effects.
  void ShowTask(int TaskID);
  TBatchWindows WindowChoice() const;
  // The batch help page in the browser. Without a help server only a requested page (AskedFor,
  // the Help button) says that the help is not set up.
  void OpenHelp(bool AskedFor);

  TBatchPanelSources Sources;

  QWidget* Frame = nullptr;
  QGroupBox *grpPairGrouping = nullptr, *grpPatternType = nullptr, *grpPatternDetection = nullptr,
            *grpDetected = nullptr, *grpAsmWindow = nullptr;
  QRadioButton *radPairFolders = nullptr, *radPairPattern = nullptr, *radPatternSepar = nullptr,
               *radPatternFixed = nullptr, *radFixedPart1 = nullptr, *radFixedPart2 = nullptr,
               *radKeepAllWnd = nullptr, *radCloseSuccessWnd = nullptr, *radCloseAllWnd = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* edtTestBox1 = nullptr;
  QWidget* grpSeparFileName = nullptr;
  foundation::TQuarnMemo* Pairs = nullptr;
  QPushButton* btnHelp = nullptr;
  QCheckBox* chkShowHelp = nullptr;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  std::unique_ptr<TBatchSets> FBatchSets;
  std::vector<QObject*> StoredControls() const;
  bool FUpdating = false;
};

} // namespace dnawelto
