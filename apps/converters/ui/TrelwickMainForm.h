#pragma once
// Trelwick's window: browse to a folder, pick all files or a selection, optionally set end
// trimming, press "CONVERT"; every chromatogram becomes a FASTA file in "Converted files" below
// the folder. Settings in Trelwick.ini, a tray icon, start at login and a desktop shortcut.
#include "apps/converters/TrelwickBatch.h"
#include "foundation/clRamLog.h"

#include <QMainWindow>

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace foundation {
class TDiskDriveCombo;
class TFilterComboBox;
class TInternetLabel;
class TQuarnDirListBox;
class TQuarnFileList;
class TSpinEdit;
} // namespace foundation

namespace legacy {
class THintRouter;
class TQuarnTrayIcon;
class TRichLog;
} // namespace legacy

namespace converters {

inline constexpr const char* kTrelwickFilter =
    "Chromatograms (ABI, SCF)|*.SCF;*.ABI;*.Ab;*.Ab1;*.ab!|ABI chromatograms|*.ABI;*.Ab;*.Ab1;"
    "*.ab!|SCF chromatograms|*.SCF|All files|*.*";

class TMainForm : public QMainWindow {
  Q_OBJECT
public:
  explicit TMainForm(QWidget* parent = nullptr);
  ~TMainForm() override;

  void LateInitialize();
  std::string GetOuputDir() const;
  bool ConvertTrelwick(const std::string& InputFile, const std::string& OutPutFile);
  void SaveBeforeExit();
  void LoadINIFile();
  void ShowLicenseTab(bool Show);
  // The browsed folder (with a trailing '/').
  std::string BrowsedFolder() const;
  void SetBrowsedFolder(const std::string& Folder);
  bool Converting() const { return FConverting; }

  // Handlers.
  void btnConvAllClick();
  void btnStopClick();
  void FileListDblClick();
  void btnDesktopClick();
  void btnMyDocsClick();
  void btnRefreshClick();
  void btnViewClick();
  void chkTrimEnabledClick();
  void spnHideHintChange();
  void chkAutoStartUpClick();
  void btnDesktopShortcutClick();
  void chkTrayIconClick();
  void TrayIconClick();
  void btnHelpClick();
  void imgLogoClick();
  void btnAgreeClick();
  void mnuExitClick();

  // Controls (names as the INI file knows them).
  QTabWidget* PageControl;
  QWidget *tabMain, *tabSettings, *tabLog, *tabAbout, *tabLicense;
  foundation::TDiskDriveCombo* DriveBox;
  foundation::TQuarnDirListBox* Directory;
  foundation::TFilterComboBox* FilterBox;
  foundation::TQuarnFileList* FileList;
  QPushButton *btnRefresh, *btnDesktop, *btnMyDocs, *btnConvAll, *btnStop, *btnView;
  QGroupBox* grpConvert;
  QRadioButton *radAll, *radSel;
  QLabel* imgLogo;
  QCheckBox* chkTrimEnabled;
  QPushButton* btnHelp;
  QGroupBox *grpQvParam, *grpBaseCaller, *grpSettings;
  foundation::TSpinEdit *spnGoodBases, *spnWindLength, *spnGoodQVTresh, *spnHideHint;
  QCheckBox *chkRecallNs, *chkRecomputeQV, *chkAutoStartUp, *chkTrayIcon, *chkSkins;
  QPushButton* btnDesktopShortcut;
  QRadioButton *radHintsOff, *radHintsTooltips, *radHintsStatBar;
  legacy::TRichLog* Log;
  QLabel *lblNameAbout, *lblVersion;
  foundation::TInternetLabel* lblContact;
  QPlainTextEdit *mmoHelp, *mmoLicense;
  QPushButton* btnAgree;
  QProgressBar* prgBatch;
  legacy::TQuarnTrayIcon* TrayIcon;
  QMenu* mnuTray;
  QAction *mnuShow, *mnuExit;

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  foundation::TRamLog FRamLog; // shows in Log
  bool FSaved = false;
  bool FConverting = false;
  bool FStop = false;
  legacy::THintRouter* FHints; // the hints follow the help choice
  bool FMinimizeToTray = true; // minimising hides the window behind the tray icon

  void BuildControls();
  QWidget* BuildMainTab();
  QWidget* BuildSettingsTab();
  QWidget* BuildAboutTab();
  QWidget* BuildLicenseTab();
  TTrelwickSettings BatchSettings() const;
  void SetStatus(const std::string& Text);
  void OpenLink(const char* Key);
};

} // namespace converters
