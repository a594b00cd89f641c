#pragma once
// Settings of the four fetch tasks (nucleotide, protein, taxonomy, PubMed records): the input
// column, the optional sequence range columns and the output columns to fill.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

class QSpinBox;

namespace pipeline {

class TfrmFetch : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmFetch();
  bool Accepts(const TTask& Task) const override;
  void ParentIt(QWidget* ParentPnl, TTask* aTask) override;

  QGroupBox* grpSettings;
  QLineEdit* edtDB;
  QLineEdit* edtColInp;
  QLineEdit *edtStart, *edtEnd;
  QLabel *lblStart, *lblEnd;
  QListWidget* chklstLstBox;
  QGroupBox* grpFeatTable;
  QSpinBox* spnFeatTable;
  QCheckBox* chkSaveXML;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

} // namespace pipeline
