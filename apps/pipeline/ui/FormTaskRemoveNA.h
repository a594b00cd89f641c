#pragma once
// Settings of the N/A filter: the column whose "N/A" cells mark the rows to remove.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

namespace pipeline {

class TfrmRemoveNA : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmRemoveNA();
  bool Accepts(const TTask& Task) const override;

  QWidget* pnlSettings;
  QLineEdit* edtColIn;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
