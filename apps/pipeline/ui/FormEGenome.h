#pragma once
// Settings of the genome download task: update mode, output column and the folder-name prefix
// of the downloaded genomes inside the project folder.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

class QRadioButton;

namespace pipeline {

class TfrmGenome : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmGenome();
  bool Accepts(const TTask& Task) const override;

  QGroupBox* grpSettings;
  QCheckBox* chkUpdateMode;
  QRadioButton* radLatest;
  QRadioButton* radUserSpec;
  QCheckBox* chkRefSeq;
  QCheckBox* chkGenBank;
  QLineEdit* edtColOut;
  QLineEdit* edtFolderPref;
  QCheckBox* CheckBox1;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
