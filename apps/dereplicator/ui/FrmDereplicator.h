#pragma once
// Dereplicator's main window: CD-HIT's options on four pages, the command line they make, the
// run with its output in the log (Stop ends it), the repair of the cluster file and, when the
// user so chose, the cluster viewer on the result. Settings live in the program's INI file.
#include "apps/dereplicator/DereplicatorSettings.h"

#include <QMainWindow>

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace foundation {
class TQuarnMemo;
}

namespace dereplicator {

class TfrmViewer;

// A file of this name in the program folder switches tester mode on.
inline constexpr const char* kTesterMarker = "welqjrmnwk";
// Runs longer than this (ms) end with the system sound when chkBeep is on.
inline constexpr int kLongRunMs = 10000;

class TfrmDereplicator : public QMainWindow {
  Q_OBJECT

public:
  explicit TfrmDereplicator(QWidget* parent = nullptr);
  ~TfrmDereplicator() override;

  // The late start-up (posted by the constructor; runs once): tester mode, captions, the
  // settings, the command line and the viewer.
  void LateStartup();

  bool TesterMode() const { return FTesterMode; }
  bool Running() const { return FRunning; }
  int WarningShown() const { return FWarningShown; }
  TfrmViewer* Viewer() const { return FViewer.get(); }

  TDereplicateOptions Options() const;
  void SetOptions(const TDereplicateOptions& Options);
  // The window caption: AppName + " v" + version, then " - " + Status when given.
  void ShowStatus(const std::string& Status = "");
  // The command line into lblCommandLine.
  void ShowCommandLine();

  void SaveSettings();
  void LoadSettings();

  // Event handlers.
  void edtClusterInpChange();
  void btnBrowseInpClick();
  void radG0Click();
  void lblCommandLineClick();
  void bntClusterStartClick();
  void btnStopClick();
  void btnLoadClstrClick();
  void btnShowViewerClick();
  void grpClusterClick();

  QTabWidget* pgControl;
  QWidget *tabDereplicate, *tabHardware, *tabOut, *tabOther, *tabAbout;
  QGroupBox *grpCluster, *GroupBox1, *grpViewer;
  QLineEdit *edtClusterInp, *edtClusterOut, *edtMask;
  QPushButton *btnBrowseInp, *btnShowCmd, *bntClusterStart, *btnStop;
  QPushButton *btnLoadClstr, *btnShowViewer;
  QSpinBox *spnL, *spnC, *spnS1, *spnS2, *spnAL1, *spnAL2, *spn_aS, *spnAS2, *spnA, *spnUL, *spnUS,
      *spnU, *spnM, *radT, *spnD, *spnB, *spnT, *spnMatch, *spnMismatch, *spnGapOpen, *spnGapExt;
  QCheckBox *chkGFast, *chkR, *chkB, *chkP, *chkBeep, *chkLoadClstr;
  QRadioButton *radG1, *radG0, *radCoreAll, *radT2;
  QLabel *lblCommandLine, *lblD, *lblCoreCount, *lblVers, *lblProductName, *lblHome, *lblCdHit;
  foundation::TQuarnMemo* mmo;

signals:
  // The window has closed and saved its settings: the program ends.
  void Closed();

protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  QWidget* BuildDereplicatePage();
  QWidget* BuildHardwarePage();
  QWidget* BuildLogPage();
  QWidget* BuildOtherPage();
  QWidget* BuildAboutPage();
  void Run();

  bool FTesterMode = false;
  bool FStarted = false;
  bool FRunning = false;
  bool FStop = false;
  bool FSaved = false;
  int FWarningShown = 0;
  std::string FInputFolder; // the open dialog's folder
  std::unique_ptr<TfrmViewer> FViewer;
};

} // namespace dereplicator
