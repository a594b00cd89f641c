#pragma once
// The settings panel on the right of the "Clipping && filtering" tab: the duplication parameters
// and the end clipping and filtering options, with the rules that enable and switch them, and
// the two buttons that apply them.
#include "apps/quillon/workbench/core/WorkbenchFiles.h"
#include "apps/quillon/workbench/core/WorkbenchOptions.h"

#include <QScrollArea>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace legacy {
class TQuarnDecSpin;
class TQuarnSpinEdit;
} // namespace legacy

namespace quillon {

class TOptionPanels : public QScrollArea {
  Q_OBJECT
public:
  explicit TOptionPanels(QWidget* Parent);

  // Seq duplication parameters
  legacy::TQuarnDecSpin* spnOverrep;
  QSpinBox* spnMaxUniqueSeq;
  // End clipping & filtering
  QCheckBox* chkSkipSamples;
  QCheckBox* chkTrimEnds;
  QRadioButton *radQvClipSFF, *radQvClipCustom;
  QSpinBox *spnGoodBasesNr, *spnWindLength, *spnQVTreshold;
  QCheckBox* chkDetectAdapt;
  QWidget* pnlAdaptors2;
  QRadioButton *radAdaptClipSFF, *radAdaptClipCstm, *radCutBases, *radAdaptCutFrom;
  QSpinBox *spnCutBasesNo, *spnAdaptCutFrom;
  QComboBox* cmbCutBases;
  QGroupBox* grpAdaptors;
  QLineEdit* edtAdaptSeq;
  QCheckBox *chkAdaptorFast, *chkAdaptorSlow, *chkAdaptorRC;
  QComboBox *cmbAdaptorFltr, *cmbAdaptorPos;
  legacy::TQuarnSpinEdit *spnAdaptorMism, *spnAdaptorDel;
  QCheckBox* chkTrimPoly;
  legacy::TQuarnSpinEdit* spnPoly;
  QCheckBox *chkCutShortReads, *chkCutLongReads, *chkCutReadsQV, *chkCutNreads, *chkCutLowComplex,
      *chkCutGcPercent;
  QSpinBox *spnShortReads, *spnLongReads, *spnCutAvQv, *spnCutNReads2, *spnLowComplex,
      *spnCutGCUnder, *spnCutGCOver;
  QRadioButton *radCutNReads1, *radCutNReads2;
  QPushButton *btnRefresh, *btnRefreshSave;

  // The panel's values into Options (the graph switches and the Settings tab are the window's).
  void Gather(RWorkbenchOptions& Options) const;

  // The enabling rules; Filter is the explorer's file type.
  void chkTrimPolyClick();
  void chkDetectAdaptClick(TReadsFileType Filter);
  void chkTrimEndsClick(TReadsFileType Filter);
  void chkCutNreadsClick();
  // The filter's part of the explorer's filter change: replaces the SFF-only choices for FASTQ,
  // and for FASTA switches off the quality trimming and filter.
  void FilterChanged(TReadsFileType Filter);

private:
  QWidget* BuildDuplication(QWidget* Parent);
  QWidget* BuildClipping(QWidget* Parent);
};

} // namespace quillon
