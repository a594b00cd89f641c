#pragma once
// Settings of the PHAST job sender: the jobs folder, how many jobs run at once, how often the
// service is asked, and whether finished jobs are sent again.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

class QSpinBox;

namespace foundation {
class TQuarnEdit;
}

namespace pipeline {

class TfrmPhastSend : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmPhastSend();
  bool Accepts(const TTask& Task) const override;
  void ParentIt(QWidget* ParentPnl, TTask* aTask) override;

  QGroupBox* grpSettings;
  foundation::TQuarnEdit* edtJobsOutDir;
  QSpinBox *spnMaxJobs, *spnCheckServer;
  QCheckBox *chkResendJobs, *chkSaveXML;
  QLineEdit* edtColOut;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
