#pragma once
// Settings of the PHAST summary: the column with each genome's folder.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

namespace pipeline {

class TfrmPhastSum : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmPhastSum();
  bool Accepts(const TTask& Task) const override;

  QGroupBox* grpSettings;
  QLineEdit* edtColInp;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
