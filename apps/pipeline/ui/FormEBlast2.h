#pragma once
// The "Blast Programs" window: the BLAST+ search parameters of every BLAST task, one tab per
// program. Its controls are a view over TBlastParams; the BLAST panel asks it for the command of
// the chosen program. The window lives as long as the program and keeps its state in the
// program's INI file, saved at every close so that later changes are not lost.
#include "apps/pipeline/BlastOptions.h"

#include <QWidget>

#include <string>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace pipeline {

class TfrmBlastParam : public QWidget {
  Q_OBJECT
public:
  // IniFile: the program's settings file; empty keeps the state in memory only.
  explicit TfrmBlastParam(std::string IniFile, QWidget* Parent = nullptr);
  ~TfrmBlastParam() override;

  // The state of the controls.
  TBlastParams Params() const;
  void SetParams(const TBlastParams& P);
  // The command of a program; ProgFolder ends with '/'.
  TBlastCommand Command(TBlastType Type, const std::string& ProgFolder) const;
  // Shows the tab of a program.
  void ShowProgramTab(TBlastType Type);

  void LoadIniFile();
  void SaveIniFile();

  QTabWidget* pgBlastParam;
  QWidget *tabBlastN, *tabBlastP, *tabBlastX, *tabTBlastN, *tabTBlastX;
  // Nucleotide Blast
  QComboBox* cmbDBNt;
  QLineEdit* edtEntrezNt;
  QRadioButton *radOptimizeHigh, *radOptimizeDisimilar, *radOptimizeLess;
  QComboBox* cmbTgNoNt;
  QCheckBox* chkShortQueriesNt;
  QDoubleSpinBox* spedtExpectThrNt;
  QComboBox *cmbWordSizeNt, *cmbMismScoresNt, *cmbgapCostsNt;
  QCheckBox *chkLowComplRegNt, *chkSpeciesRepeats, *chkLookUpTableNt, *chkLowerCaseLettersNt;
  QComboBox* cmbSpecies;
  // Protein Blast
  QComboBox* cmbDBProt;
  QLineEdit* edtEntrezProt;
  QRadioButton *radBlastP, *radPSIBlast, *radPHIBlast, *radDELTABlast;
  QComboBox* cmbtgNoProt;
  QCheckBox* chkShortQueriesProt;
  QDoubleSpinBox* spedtExpectThrProt;
  QComboBox *cmbWordSizeProt, *cmbMatrixProt, *cmbgapCostsProt, *cmbCompAdjProt;
  QLabel* lblCompAdjProt;
  QCheckBox *chkLowComplRegProt, *chkLookUpTableProt, *chkLowerCaseLettersProt;
  QGroupBox* grpPHIBLASTOp;
  QLabel *lblPHIPattern, *lblPSIThreshold;
  QLineEdit* edtPHIPattern;
  QDoubleSpinBox* dedtPSIBLASTThreshold;
  // BlastX
  QComboBox* cmbDBX;
  QLineEdit* edtEntrezX;
  QComboBox *cmbTgNoX, *cmbWordSizeX, *cmbMatrixX, *cmbgapCostsX, *cmbGenCodeX;
  QDoubleSpinBox* spedtExpectThrX;
  QCheckBox *chkLowComplRegX, *chkLookUpTableX, *chkLowerCaseLettersX;
  // TBlastN and TBlastX: the two shared groups move to the active one of the two tabs
  QGroupBox *grpSearchSetTr, *grpGenParamTrNt;
  QComboBox* cmbDBTrNtX;
  QLineEdit* edtEntrezTrNtX;
  QComboBox *cmbTgNoTr, *cmbWordSizeTr;
  QDoubleSpinBox* spedtExpectThrTr;
  QComboBox *cmbMatrixTrNt, *cmbgapCostsTrNt, *cmbCompAdjTrNt;
  QCheckBox *chkLowComplRegTrNt, *chkLookUpTableTrNt, *chkLowerCaseLettersTrNt;
  QComboBox *cmbMatrixTrX, *cmbGenCodeTrX;
  QCheckBox *chkLowComplRegTrX, *chkLookUpTableTrX, *chkLowerCaseLettersTrX;

  void OptimizeClick();
  void radBlastPClick();
  void radPSIBlastClick();
  void radPHIBlastClick();
  void radDELTABlastClick();
  void pgBlastParamChange();

protected:
  void closeEvent(QCloseEvent* Event) override;

private:
  QWidget* BuildNucleotideTab();
  QWidget* BuildProteinTab();
  QWidget* BuildBlastXTab();
  QWidget* BuildTranslatedTabs();
  TNtOptimize Optimize() const;
  void FillNtDependents(TNtOptimize O);
  void FillCompAdjust(int Count, int Index);

  std::string FIniFile;
  QGroupBox* FTrAlgorithmN = nullptr; // "Algorithm parameters" of the two translated tabs
  QGroupBox* FTrAlgorithmX = nullptr;
};

} // namespace pipeline
