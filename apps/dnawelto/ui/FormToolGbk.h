#pragma once
// The GenBank-to-FASTA converter window: browse to a folder, select GenBank files, choose the
// fields that name the output files, press CONVERT.
#include "apps/dnawelto/ui/ToolGbk.h"
#include "foundation/clRamLog.h"

#include <QWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace foundation {
class TDiskDriveCombo;
class TFilterComboBox;
class TQuarnCheckBox;
class TQuarnDirListBox;
class TQuarnFileList;
class TRichLog;
class TRichLogTrckbr;
} // namespace foundation

namespace dnawelto {

inline constexpr const char* kGbkFilter = "GenBank files|*.gb;*.gen;*.GbWithParts|All files|*.*";

class TfrmGbkConv : public QWidget {
  Q_OBJECT
public:
  explicit TfrmGbkConv(QWidget* parent = nullptr);
  ~TfrmGbkConv() override;

  static TfrmGbkConv* ShowNew();

  void btnConvertClick();
  void btnDesktopClick();
  void btnMyDocsClick();
  void btnRefreshClick();
  void btnSelAllClick();
  void edtPathChange();
  void DirectoryChange();
  void FileListChange();
  void CatchError_21();

  // The naming options as the check boxes set them.
  TGbkNaming Naming() const;
  // Names of the selected files, in list order.
  std::vector<std::string> SelectedFiles() const;
  bool Converting() const { return FConverting; }

  std::unique_ptr<foundation::TRamLog> RamLog;
  foundation::TDiskDriveCombo* DriveComboBox;
  foundation::TQuarnDirListBox* Directory;
  foundation::TQuarnFileList* FileList;
  foundation::TFilterComboBox* filter;
  QLineEdit* edtPath;
  QPushButton *btnDesktop, *btnMyDocs, *btnRefresh, *btnSelAll, *btnConvert;
  foundation::TQuarnCheckBox *chkOrganism, *chkDefinit, *chkStrain, *chkClone, *chkIsolate,
      *chkGene, *chkProduct, *chkVersion, *chkIgnore, *chkCheckDupe;
  QProgressBar *prgLocal, *prgTotal;
  foundation::TRichLog* LogFile;
  foundation::TRichLogTrckbr* trkVerbosityF;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  bool FConverting = false;
  bool FCloseAfterRun = false;
  QWidget* BuildBrowser();
  QWidget* BuildOptions();
  void ShowTotal();
  // Moves the folder list there when the folder exists.
  void MoveTo(const std::filesystem::path& Folder);
};

} // namespace dnawelto
