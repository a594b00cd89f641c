#pragma once
// Settings of the PHAST job builder: the jobs folder, the genome folder column and the column of
// failed jobs. The jobs folder shown is the current project's "Jobs" folder whenever the panel
// opens.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

namespace foundation {
class TQuarnEdit;
}

namespace pipeline {

// The text of a jobs-folder edit as the task stores it: control characters and the characters
// that no file name may hold become blanks.
std::string JobsFolderText(const QString& Text);
// The "Jobs" folder of the task's project, with a trailing delimiter.
std::string ProjectJobsFolder(const TTask& Task);

class TfrmPhastBld : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmPhastBld();
  bool Accepts(const TTask& Task) const override;
  void ParentIt(QWidget* ParentPnl, TTask* aTask) override;
  void btnCreateClick();

  QGroupBox* grpSettings;
  foundation::TQuarnEdit* edtJobsOutDir;
  QPushButton* btnCreate;
  QLineEdit *edtColInp, *edtColOut;
  QCheckBox* chkSaveXML;
  QLabel* lblDone;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
};

} // namespace pipeline
