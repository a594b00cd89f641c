#pragma once
// Kelvane's window: the catalogue of NCBI's BLAST databases in a grid with a colour code, marking,
// sorting, rebuilding the catalogue from the server, checking for updates, downloading with
// progress and Stop, the settings and the About page.
//
// Everything that talks to the server or unpacks runs on one worker thread, so the window stays
// responsive; the engine's log lines, progress and events are queued to the window's thread.
#include "apps/blasttools/uBlastKelvane.h"
#include "download/FtpClient.h"
#include "foundation-legacy/RamLog.h"
#include "foundation/ui/cvStringGridUi.h"

#include <QMainWindow>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTextBrowser;

namespace legacy {
class TRichLog;
class TQuarnTrayIcon;
} // namespace legacy

namespace blasttools {

class TRichLogTrckbr;

inline constexpr const char* kKelvaneName = "Kelvane";
inline constexpr const char* kIniSection = "KelvaneForm";
inline constexpr const char* kWebSection = "Web pages";
// A file of this name beside the program shows the tester's buttons.
inline constexpr const char* kTesterMarker = "welqjrmnwk";

// The catalogue grid: data cells on the background colour CellColor gives (0x00BBGGRR, none for
// kNoColor), black text at the top left; a double click reports its cell.
class TKelvaneGrid : public foundation::TEnhStrGrid {
  Q_OBJECT
public:
  using foundation::TEnhStrGrid::TEnhStrGrid;
  std::function<void(int Col, int Row)> OnDblClick;
  std::function<uint32_t(int Col, int Row)> CellColor;

protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void DrawCell(int aCol, int aRow, const QRect& rect, foundation::TGridDrawState state) override;
};

class TfrmDownloader : public QMainWindow {
  Q_OBJECT

public:
  explicit TfrmDownloader(QWidget* parent = nullptr);
  ~TfrmDownloader() override;

  // The late start-up: settings, catalogue and resume file, first-run notes, automatic start.
  void InitializeApp();

  // "ResumeData.bin" in Kelvane's data folder.
  static std::string GetResumeFileName();

  TBlastKelvane& Catalogue() { return *FCatalogue; }
  download::TFtpClient& FTP() { return FFtp; }
  bool TesterMode() const { return FTesterMode; }
  bool Running() const { return FRunning; }
  // Waits, processing events, until the work under way has ended (tests).
  void WaitForRun();
  // The status text after the caption's program name and version.
  const std::string& Status() const { return FStatus; }
  void SetStatus(const std::string& Text);

  bool CheckBeforeDownload();
  void StartDownload();
  void DownloadOne(int CatalogueIndex);
  void PrepareButtons();
  void RefreshGrid();

  // Handlers.
  void btnGetFilesClick();
  void btnUpdatesClick();
  void btnDownStartClick();
  void btnDownStopClick();
  void GridDblClick(int Col, int Row);
  void mnuClearInfoClick();
  void btnAllClick();
  void btnNoneClick();
  void btnSortSizeClick();
  void btnSortNameClick();
  void btnSortStatClick();
  void btnBrowseClick();
  void btnBlastDBDirClick();
  void chkAutoRunClick();
  void bntFirewallClick();
  void btnViewFtpClick();
  void btnViewReadmeClick();
  void lblTopClick();
  void lblInfoClick();
  void btnConnect2FTPClick();
  void btnDisconnectClick();
  void btnCrashMeClick();

  // Controls (names as in the INI file).
  QTabWidget* pgCrtl;
  QWidget *tabMain, *tabSettings, *tabAbout;
  TKelvaneGrid* Grid;
  QMenu* mnuGrid;
  QLabel* lblTop;
  QPushButton *btnGetFiles, *btnUpdates, *btnDownStart, *btnDownStop;
  QPushButton *btnAll, *btnNone, *btnSortSize, *btnSortName, *btnSortStat;
  QLabel* lblProgress;
  QProgressBar* ProgressBar;
  QLabel *lblDownloadComplete, *lblDownloadPartial, *lblError, *lblInprogress, *lblDownloadIsOld;
  QSplitter* Splitter;
  legacy::TRichLog* Log;
  TRichLogTrckbr* trkVerbosity;
  QCheckBox *chkAutoRun, *chkAutoUpdate, *chkMakerPages;
  QLineEdit *edtTempPath, *edtBlastInstDir, *edtNcbiFtp;
  QPushButton *btnBrowse, *btnBlastDBDir;
  QPushButton *btnViewFtp, *btnViewReadme, *bntFirewall;
  QPushButton *btnConnect2FTP, *btnDisconnect, *btnCrashMe;
  QWidget* pnlInfo;
  QLabel* lblInfo;
  QPushButton* btnInfo;
  QLabel *lblTitle, *lblVers, *lblSlogan, *lblURL;
  QTextBrowser* RichEdit;
  legacy::TQuarnTrayIcon* TrayIcon;

protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildMainPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildAboutPage();
  void BuildInfoPanel();
  void LoadSettings();
  void SaveSettings();
  void CleanUp();
  void ApplyFtpAddress();
  void SaveResumeFile();
  // Runs Work on the worker thread; Done on the window's thread after it.
  void RunInBackground(std::function<void()> Work, std::function<void()> Done);
  void BeginDownloadRun();
  void EndDownloadRun();
  void SetButtonsEnabled(bool Enabled);
  void OpenMakerPage(const std::string& Key);
  void MaybeOpenMakerPage(int Range, int Hit);
  void ColorDbFolder();
  uint32_t CellColor(int Col, int Row) const;
  // Queued to the window's thread.
  void FTPWorkBegin();
  void FTPWork(int64_t Count);
  void FTPWorkEnd();
  void DBComplete(const std::string& Name);
  void UpdateCaption();

  download::TFtpClient FFtp;
  legacy::TRamLog FEngineLog;
  std::unique_ptr<legacy::TLogView> FLogView;
  std::unique_ptr<TBlastKelvane> FCatalogue;
  std::thread FWorker;
  std::atomic<bool> FRunning{false};
  bool FDownloading = false;
  bool FCleanedUp = false;
  bool FTesterMode = false;
  bool FFirstRun = false;
  std::string FStatus;
  int64_t LastWorkCount = 0;
  std::chrono::steady_clock::time_point LastTicks;
  std::chrono::steady_clock::time_point FRunStart;
};

} // namespace blasttools
