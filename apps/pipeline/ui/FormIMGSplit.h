#pragma once
// Settings of the IMG genome importer: the two CSV tables, the output and input folders and the
// large FASTA file to split, all relative to the project folder. Typed paths reach the task at
// the next click on the group or a check box.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

namespace pipeline {

class TfrmIMGSplit : public TTaskSettingsForm {
  Q_OBJECT
public:
  TfrmIMGSplit();
  bool Accepts(const TTask& Task) const override;
  void ParentIt(QWidget* ParentPnl, TTask* aTask) override;

  QGroupBox* grpSettings;
  QLineEdit *edtCSV1, *edtCSV2, *edtOutDir, *edtFasSplits, *edtHuge;
  QCheckBox *chkSplitHuge, *chkUpdateMode, *chkSaveXML;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;
};

} // namespace pipeline
