#pragma once
// Settings of the E-utilities search task: database, term and field, output column, the number
// of results and the update mode.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

class QComboBox;
class QSpinBox;

namespace legacy {
class TQuarnComboBox;
}

namespace pipeline {

class TfrmSearch : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmSearch();
  bool Accepts(const TTask& Task) const override;

  void cmbDBChange();
  void FillFieldList(const std::string& Code);
  void btnPresetClick();

  QGroupBox* grpSettings;
  legacy::TQuarnComboBox* cmbDB;
  QLineEdit* edtTerm;
  legacy::TQuarnComboBox* cmbField;
  QComboBox* cmbOperator;
  QPushButton *btnAdd, *btnDel;
  QLineEdit* edtColOut;
  QSpinBox* spnMaxResults;
  QCheckBox* chkUpdMode;
  QCheckBox* chkSaveXML;
  QLabel* lblWarn;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
