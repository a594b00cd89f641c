#pragma once
// The hybridisation parameters calculator: the probe and targets of the file manager's set, the
// hybridisation type, the output mode and its inputs; START draws one line per target in the
// chart (range modes) and adds a block to the results table.
#include "apps/mixora/HpcCalculator.h"

#include <QDialog>

#include <string>
#include <vector>

class QAction;
class QChart;
class QChartView;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace mixora {

class TfrmHpcMan;

class TfrmHPC : public QDialog {
  Q_OBJECT
public:
  TfrmHPC(std::string ProjectFolder, std::string IniFile, TfrmHpcMan& Manager,
          QWidget* Parent = nullptr);
  ~TfrmHPC() override;

  void Prepare();
  void btnStartClick();
  void OpenFileManager();
  void ApplyOutputMode();
  THpcInputs Inputs() const;
  THpcMode Mode() const;
  void SaveReport(const std::string& FileName) const;
  bool SaveChart(const std::string& FileName) const;
  int HpcSetIndex = 0;

  QWidget* pnlLeft;
  QRadioButton *RNARNA, *DNARNA, *DNADNA;
  std::vector<QRadioButton*> ModeButtons; // in THpcMode order
  QLineEdit* spnX;
  QSpinBox *spnF1, *spnF2, *spnZ1, *spnZ2, *spnT, *spnNa1, *spnNa2;
  QPushButton *btnStart, *btnLoad;
  QGroupBox* grpChartSettings;
  QCheckBox* chkShowLegend;
  QPushButton *btnZoomIn, *btnZoomOut, *btnReset;
  QPushButton *SpeedButton1, *SpeedButton2, *SpeedButton3, *SpeedButton4;
  QTabWidget* PageCtrl;
  QChartView* TmChart;
  QPlainTextEdit* mmoReport;
  QStatusBar* StatusBar;
  QAction* mnuChartOpt;
  QAction* mnuViewPanel;

protected:
  void done(int Result) override;

private:
  std::string FProject, FIniFile;
  TfrmHpcMan& FManager;
  QChart* FChart;
  void BuildWindow();
  void LoadSettings();
  void SaveSettings();
  void ShiftAxes(bool Horizontal, double Percent);
  void KeepRange(QSpinBox* Low, QSpinBox* High, bool LowChanged);
};

} // namespace mixora
