#pragma once
// Varnex's window: after a command-line run (in tester mode) it shows what was converted; without
// arguments it is the "Command Line Generator", which composes a command line from its fields,
// copies it or writes it as a shell script.
#include "apps/converters/VarnexRun.h"

#include <QMainWindow>

#include <string>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace foundation {
class TInternetLabel;
class TQuarnListBox;
class TQuarnMemo;
class TSpinEdit;
} // namespace foundation

namespace converters {

class TfrmConverter : public QMainWindow {
  Q_OBJECT
public:
  explicit TfrmConverter(QWidget* parent = nullptr);

  // With arguments: the conversion run (its window stays hidden unless in tester mode); without:
  // generator mode. Returns the run's exit code (0 for generator mode).
  int RunOrGenerator(const std::vector<std::string>& Arguments);
  // Fills the fields and the memo from a finished run.
  void ShowRun(const TVarnexRun& Run);
  void EnterGeneratorMode();

  // The fields as a run or the generator sees them.
  TVarnexSettings Settings() const;
  void SetSettings(const TVarnexSettings& Value);
  std::string OutputFolderPath() const;
  bool TesterMode() const { return FTester; }

  void FormCreate();
  void btnGenerateClick();
  void btnDefaultClick();
  void btnAboutQvClick();
  void btnCopyClick();
  void btnWriteClick();
  void btnExpandClick();

  QLineEdit* edtInputFile;
  QLineEdit* edtOutputFolder;
  QPushButton* btnExpand;
  foundation::TQuarnListBox* lboxOutpFormat;
  QCheckBox* chkTrimEnds;
  QCheckBox* chkWriteLog;
  QGroupBox* grpTrimEng;
  foundation::TSpinEdit* spnGoodBasesNr;
  foundation::TSpinEdit* spnWindLength;
  foundation::TSpinEdit* spnGoodQVTresh;
  QPushButton* btnDefault;
  QPushButton* btnAboutQv;
  QPushButton* btnGenerate;
  QPushButton* btnWrite;
  QPushButton* btnCopy;
  foundation::TQuarnMemo* mmoCmdLine;
  foundation::TInternetLabel* lblContactUs;

private:
  bool FTester = false;
  TVarnexSettings FGenerated; // what the last generated command line says
  void BuildControls();
};

} // namespace converters
