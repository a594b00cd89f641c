#pragma once
// Ostrel's window: reports the installed BLAST+, checks NCBI's server for the newest BLAST+
// archive for this machine, downloads and verifies it with progress and Stop, asks, and installs
// it for the user. The work runs on the window's thread; the FTP client and the extractor keep
// processing window messages, so Stop and closing work during a download.
#include "apps/blasttools/BlastPlusInstaller.h"
#include "download/FtpClient.h"
#include "foundation-legacy/RamLog.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextBrowser;

namespace legacy {
class TRichLog;
}

namespace blasttools::ostrel {

inline constexpr const char* kProgramName = "Ostrel";

class TfrmMain : public QMainWindow {
  Q_OBJECT

public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  // Reads the settings and reports the installed BLAST+ (the window's start-up).
  void InitializeApp();
  TBlastPlusInstaller& Installer() { return FInstaller; }
  download::TFtpClient& FTP() { return FFtp; }
  bool Busy() const { return FBusy; }

  void btnCheckVersClick();
  void btnInstallClick();
  void btnStopClick();

  QTabWidget* pgCtrl;
  QWidget *tabMain, *tabSettings, *tabAbout;
  QPushButton *btnCheckVers, *btnInstall, *btnStop;
  QProgressBar* ProgressBar;
  legacy::TRichLog* Log;
  QLineEdit *edtNcbiFtp, *edtInstallFolder;
  QLabel *lblTitle, *lblVers, *lblAdvice;
  QTextBrowser* txtAbout;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* BuildMainPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildAboutPage();
  void LoadSettings();
  void SaveSettings();
  void PrepareFtp();
  void SetWorking(bool Working);

  legacy::TRamLog FEngineLog;
  download::TFtpClient FFtp;
  TBlastPlusInstaller FInstaller;
  bool FBusy = false;
  bool FStop = false;
  bool FSaved = false;
};

} // namespace blasttools::ostrel
