#pragma once
// Settings of the BLAST task: the program, local or online search, where the queries come from,
// and the columns. The search parameters live in the shared "Blast Programs" window; each
// write-back takes the command of the chosen program from it, as an argv with its text.
#include "apps/pipeline/ui/TaskSettingsPanel.h"

#include <functional>
#include <string>

class QRadioButton;
class QSpinBox;

namespace pipeline {

enum class TBlastType;
class TfrmBlastParam;

class TfrmBlast : public TTaskSettingsForm {
  Q_OBJECT
public:
  // Params: the shared parameter window; BlastFolder: the BLAST+ programs folder of the settings.
  TfrmBlast(TfrmBlastParam* Params, std::function<std::string()> BlastFolder);
  bool Accepts(const TTask& Task) const override;

  // The checked program; raises "No Blast program defined!" when none is.
  TBlastType GetBlastType() const;
  // The BLAST+ folder with a trailing '/' followed by the program's file.
  std::string GetBlastProgPath() const;
  // The command of the checked program; empty when none is checked.
  std::string GetBlastCmdLine() const;
  void btnProgramsClick();
  void radInputClick();

  // Opens the NGS workbench on the input file (set by the main window).
  std::function<void(const std::string&)> OnWorkbench;

  QGroupBox* grpSettings;
  QLabel* pnlUnderConstr;
  QRadioButton *radBlastN, *radBlastP, *radBlastX, *radTBlastN, *radTBlastX;
  QPushButton* btnPrograms;
  QRadioButton *radBlastLocal, *radBlastOnline;
  QRadioButton *radInpCol, *radInpFile;
  QGroupBox* grpInputBlast;
  QLineEdit* edtInput;
  QPushButton* btnLoadInput;
  QCheckBox* chkTrimEnds;
  QPushButton* btnWorkbench;
  QLabel* lbl1;
  QSpinBox *spnFrom, *spnTo;
  QLineEdit* edtColInp;
  QLineEdit* edtColOut;

protected:
  void Obj2Gui() override;
  void Gui2Obj() override;

private:
  void actLoadInputExecute();
  bool AnyProgramChecked() const;

  TfrmBlastParam* FParams;
  std::function<std::string()> FBlastFolder;
  QWidget* FColInpRow = nullptr;
};

} // namespace pipeline
