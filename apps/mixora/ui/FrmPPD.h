#pragma once
// The probe design window: the five steps of "Multiple probes", the "Hit maps", the mismatch
// and taxonomy tables, the log and the job control. Every step runs on a worker thread over a
// copy of the table; the window takes the copy back when the step ends, and "Cancel job" stops it.
#include "apps/mixora/MismatchGrid.h"

#include <QMainWindow>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QSpinBox;
class QTabWidget;
class QTextEdit;
class QWidget;

namespace mixora {

class TDesignJob;
class TEnhancedStrGridView;
class TfrmSettings;
struct TStep3Settings;
struct TStep3Outcome;
class TStep3;

class TfrmPPD : public QMainWindow {
  Q_OBJECT
public:
  TfrmPPD(std::string IniFile, TfrmSettings& Settings, QWidget* Parent = nullptr);
  ~TfrmPPD() override;

  void Initialize();
  bool LoadProjectFiles(const std::string& ProjectFolder);
  bool Busy() const;
  // Waits until the running step has ended.
  void WaitForJob();

  // Steps and loads (each starts its work and returns; Busy() tells whether it still runs).
  void ComputeMisTable();
  bool LoadMismatchTable1();
  void LoadMisTable2();
  void ApplyDiezClick();
  void btn3StartCombClick();
  void btnLoadStep3Click();
  void LoadCombinationsSt4();
  void btn4OptimizeTmClick();
  void btn6ReduceCrossClick();
  void btnComputeTaxoClick();
  void btnAutoClick();
  void actLoadTaxoExecute();
  void btnSaveTaxoClick();
  void LoadChart(int Rank);
  void UpdatePanels();
  void UpdateFileButtons();
  void ToleranceChanged();
  void ClearLog();
  void SetStatus(const std::string& Text);
  void SaveLog();
  void mnuConvComb2TxtClick();
  void mnuShowStatsClick();
  // The open dialog of the combination files (tests answer it).
  std::function<QString(const QString& Folder)> PickCombinationFile;
  long double GetGcConstant() const;

  TMismatchGrid MGrid;
  TEnhancedStrGrid TaxoGrid;
  std::vector<std::string> ProbeFiles, TargetFiles;

  QWidget* pnlToolBar;
  QPushButton* btnClearLog;
  QPushButton* btnCancelJob;
  QLabel* lblCurProj;
  QWidget* pnlModules;
  QRadioButton* radMultiProbe;
  QRadioButton* radTaxonomy;
  QPushButton* btnAuto;
  QGroupBox* grpHybrid;
  QRadioButton* RNARNA;
  QRadioButton* DNARNA;
  QRadioButton* DNADNA;
  QWidget* pnlMultiProbe;
  QPushButton* btnCompMisTbl;
  QPushButton* btnLoadMisTable1;
  QSpinBox* spnMismThres1;
  QGroupBox* grpClade;
  QComboBox* cmbTaxonom;
  QLineEdit* edtTaxoExclusion;
  QSpinBox* spnMismThres2;
  QLineEdit* edtTmDiff;
  QPushButton* btnApplyDiez;
  QPushButton* btnLoadMisTable2;
  QRadioButton* chkBy2;
  QRadioButton* chkBy3;
  QRadioButton* chkBy4;
  QRadioButton* chkBy5;
  QLineEdit* edtTolerance1;
  QLineEdit* edtTolerance2;
  QCheckBox* chkThDiffSel;
  QPushButton* btn3StartComb;
  QPushButton* btnLoadStep3;
  QPushButton* btnLoadStep4;
  QGroupBox* grpStep4;
  QLineEdit* edtTolerance3;
  QLineEdit* edtTolerance4;
  QPushButton* btn4OptimizeTm;
  QRadioButton* radStep3;
  QRadioButton* radStep4;
  QPushButton* btn6ReduceCross;
  QWidget* pnlHitMaps;
  QPushButton* btnComputeTaxo;
  QCheckBox* chkTmCorrections;
  QSpinBox* spnGraphHeight;
  QSpinBox* spnCompactDist;
  QLabel* lblCompactDist;
  QCheckBox* chkAutoSpatiate;
  QSpinBox* spnBottDistance;
  QSpinBox* spnMaxYAxis;
  QSpinBox* spnThreshLine;
  QTabWidget* PageCtrl;
  QWidget* tabMismatch;
  QWidget* tabTaxonomy;
  QWidget* tabCharts;
  QWidget* tabLog;
  TEnhancedStrGridView* MGridView;
  TEnhancedStrGridView* TaxoGridView;
  QSpinBox* spnFirstColWidth;
  QSpinBox* spnCellWidthMis;
  QSpinBox* spnCellHghtMis;
  QSpinBox* spnCellWidthTax;
  QSpinBox* spnCellHeigtTax;
  QLabel* lblTaxoFile;
  QPushButton* btnSaveTaxo;
  QPushButton* btnSelect;
  QPushButton* btnShowHints;
  QCheckBox* chkAutoSave;
  std::vector<QRadioButton*> RankButtons;
  QLabel* imgChart;
  QTextEdit* Log;
  QLabel* lblStatus;
  QProgressBar* prgJob;
  QAction* mnuLoadMis1;
  QAction* mnuLoadMis2;
  QAction* mnuLoadOptim;
  QAction* mnuShowModules;

signals:
  void Closed();

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  std::string FIniFile;
  TfrmSettings& FSettings;
  std::string FProject;
  TDesignJob* FJob;
  std::unique_ptr<TMismatchGrid> FWork; // the table a running step works on
  std::function<void()> FAfterJob;      // the next part of AUTO
  bool FHasValues = false;              // the table holds computed mismatches

  void BuildWindow();
  QWidget* BuildLeftPanel();
  QWidget* BuildStepsPanel();
  QWidget* BuildHitMapPanel();
  void BuildPages();
  void BuildMenus();
  void LoadSettings();
  void SaveSettings();
  void AddLog(const QString& Text, int Colour);
  void CladeFollowsTaxonomy();
  bool TaxonomyFileExists() const;
  // Runs Work on a copy of the table; Done gets the copy back in the grid first.
  void RunStep(std::function<void(TMismatchGrid&)> Work, std::function<void()> Done);
  TStep3Settings Step3Settings() const;
  void AfterStep3(const TStep3Outcome& Outcome);
  // One of step 3's passes on a worker thread, with the log in front.
  void RunStep3(std::function<TStep3Outcome(TStep3&, const std::string&)> Pass);
  void CancelJob();
  void ApplyGridFont(int Size);
};

} // namespace mixora
