#pragma once
// The explorer on the left of the workbench: the folder and file lists with the file-type
// filter ("Sample Explorer"), the FASTQ encoding choice ("Encoding") and the log ("Log").
#include "apps/quillon/workbench/core/WorkbenchFiles.h"
#include "apps/quillon/workbench/core/WorkbenchOptions.h"

#include <QWidget>

#include <functional>
#include <string>

class QLabel;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace foundation {
class TFoldPanel;
class TFilterComboBox;
class TQuarnDirListBox;
class TQuarnFileList;
} // namespace foundation
namespace legacy {
class TPathEdit;
class TRichLog;
} // namespace legacy

namespace quillon {

class TExplorerPanel : public QWidget {
  Q_OBJECT
public:
  explicit TExplorerPanel(QWidget* Parent);

  foundation::TFoldPanel *fldExplorer, *fldEncode, *fldLog;
  legacy::TPathEdit* edtPath;
  foundation::TFilterComboBox* FilterBox;
  QPushButton *btnBrowseDir, *btnMyDocs;
  foundation::TQuarnDirListBox* Directory;
  foundation::TQuarnFileList* FileList;
  QLabel* lblInfoExplorer;
  QGroupBox* grpEncoding;
  QRadioButton *radAutoDetect, *radSanger, *radSolexa, *radIllumina10, *radIllumina13,
      *radIllumina15, *radIllumina18;
  QLabel* lblEncType;
  legacy::TRichLog* MainLog;

  // A double click on a file; the path of the file.
  std::function<void(const std::string&)> OnOpenFile;
  // The filter changed (0 FASTQ, 1 SFF, 2 FASTA).
  std::function<void(TReadsFileType)> OnFilterChange;
  // The selected file changed.
  std::function<void(const std::string&)> OnFileSelected;
  // Double click on the "Sample Explorer" panel.
  std::function<void()> OnExplorerDblClick;

  TReadsFileType Filter() const;
  void SetFilterIndex(int Index);
  REncodingChoice Encoding() const;
  // The current folder with a trailing delimiter.
  std::string Folder() const;
  void SetFolder(const std::string& Folder);
  // The file selected in the file list; empty when none.
  std::string SelectedFile() const;
  // The folder of the path, the filter of its type, and the file selected when it exists.
  void ShowFileInExplorer(const std::string& Path);
  // Reads the folder and the file list again.
  void Refresh();

protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
  void edtPathChange();
  void btnBrowseDirClick();
};

} // namespace quillon
