#pragma once
// Settings of the E-utilities link task: source and target database, columns, the link command
// and the filter applied after the link.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

#include <vector>

class QComboBox;
class QRadioButton;

namespace legacy {
class TQuarnComboBox;
}

namespace pipeline {

class TfrmELink : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmELink();
  bool Accepts(const TTask& Task) const override;

  void cmbDBFromChange();
  void cmbDBToChange();
  void UpdateFilterControls();
  void btnPresetClick();

  QGroupBox* grpSettings;
  legacy::TQuarnComboBox *cmbDBFrom, *cmbDBTo;
  QLineEdit *edtColIn, *edtColOut;
  // In the order of the link commands.
  std::vector<QRadioButton*> radCommands;
  QLabel* lblShowOnly;
  QComboBox* cmbFilter;
  QLineEdit* edtFilter;
  QLabel* lnkFilters;
  QCheckBox* chkUpdateMode;
  QCheckBox* chkSaveXML;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
