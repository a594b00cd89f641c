#pragma once
// Settings of the E-utilities summary task: database, input column, output columns and the
// update mode over the assembly update date.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

class QSpinBox;

namespace legacy {
class TQuarnComboBox;
}

namespace pipeline {

class TfrmSummary : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmSummary();
  bool Accepts(const TTask& Task) const override;

  void cmbDBChange();
  // Ticks the output column with that caption (case ignored).
  void CheckColumn(const std::string& Caption);

  QGroupBox* grpSettings;
  legacy::TQuarnComboBox* cmbDB;
  QLineEdit* edtColInp;
  QListWidget* chklstLstBox;
  QCheckBox* chkUpdateMode;
  QLabel* lblUpdateMode;
  QSpinBox* spnUpdFrom;
  QCheckBox* chkSaveXML;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;

private:
  void EnableUpdateControls();
};

} // namespace pipeline
