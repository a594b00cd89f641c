#pragma once
// Dravin's window ("Database builder"): the options of makeblastdb, the command line it makes,
// the run with its output in the log, Stop, and the fields kept in "Database builder.ini".
#include "apps/blasttools/MakeBlastDb.h"

#include <QMainWindow>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTextBrowser;

namespace legacy {
class TRichLog;
}

namespace blasttools::dravin {

inline constexpr const char* kProgramName = "Database builder";
// A file of this name beside the program shows the command-line button.
inline constexpr const char* kTesterMarker = "WelqjRmnwk";

class TfrmMain : public QMainWindow {
  Q_OBJECT

public:
  explicit TfrmMain(QWidget* parent = nullptr);
  ~TfrmMain() override;

  bool TesterMode() const { return FTesterMode; }
  bool Running() const { return FRunning; }

  // The window's fields as makeblastdb options.
  TMakeBlastDbOptions Options() const;
  std::string GetMakeBlastDbPath() const;

  void LoadIniFile();
  void SaveIniFile();

  void btnShowClick();
  void btnStartClick();
  void btnStopClick();
  void edtInputNameChange();
  void chkMaskClick();
  void chkConfigParseIDClick();

  QTabWidget* PageControl;
  QWidget *tabMain, *tabSettings, *tabLog, *tabAbout;
  QRadioButton *radMolTypeN, *radMolTypeP;
  QLineEdit *edtInputName, *edtInpDataType, *edtConfigTitle, *edtTaxMapFile, *edtOutFileName;
  QLineEdit *edtLogFile, *edtMaskData, *edtMaskID, *edtMaskDesc, *edtMaskName, *edtBlastFolder;
  QPushButton *btnInputBrowse, *btnShow, *btnStart, *btnStop;
  QCheckBox *chkConfigParseID, *chkConfHashIndex, *chkMask;
  QSpinBox *spnTaxID, *spnMaxSize;
  QLabel *lbl1, *lblCmdLine, *lblLogFile, *lblTitle, *lblVers;
  legacy::TRichLog* Log;
  QTextBrowser* txtAbout;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  QWidget* BuildMainPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildAboutPage();
  void btnInputBrowseClick();

  bool FTesterMode = false;
  bool FRunning = false;
  bool FStop = false;
  bool FSaved = false;
};

} // namespace blasttools::dravin
