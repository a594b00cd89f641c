/*
 * Builds the settings panel of a BLAST task and moves values between its widgets and the task.
 * Obj2Gui fills the widgets; Gui2Obj stores them and rebuilds the task's command from the checked
 * program, the parameters of the shared window and the BLAST+ folder. That folder comes from a
 * callback asked at each use, so a changed setting counts from the next call. The command in the
 * task is a snapshot: it stays as it was until the next write-back. Having no program checked is a
 * normal state, which most paths test before asking for the type.
 */
#include "apps/pipeline/ui/FormEBlast.h"

#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/TorvaneCommon.h"
#include "apps/pipeline/ui/FormEBlast2.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/Assert.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <stdexcept>

namespace pipeline {
namespace {

// Qt makes radio buttons exclusive among siblings, so Parent decides the set: program, method and
// input source each need their own group box, or choosing one would uncheck another.
QRadioButton* Radio(QWidget* Parent, const char* Name, const char* Caption) {
  auto* r = new QRadioButton(Caption, Parent);
  r->setObjectName(Name);
  return r;
}

} // namespace

// Params is kept as a plain pointer and not deleted here, so the window must outlive the panel.
// BlastFolder may be empty; the callers then use an empty setting.
TfrmBlast::TfrmBlast(TfrmBlastParam* Params, std::function<std::string()> BlastFolder)
    : TTaskSettingsForm("Task settings"), FParams(Params), FBlastFolder(std::move(BlastFolder)) {
  setObjectName("frmBlast");
  auto* box = NewSettingsGroup(grpSettings, QString(), 420);
  pnlUnderConstr = new QLabel("THIS TASK IS UNDER CONSTRUCTION", grpSettings);
  pnlUnderConstr->setObjectName("pnlUnderConstr");
  pnlUnderConstr->setAlignment(Qt::AlignCenter);
  pnlUnderConstr->setStyleSheet("QLabel { font-weight: bold; color: #8b0000; }");
  box->addWidget(pnlUnderConstr);

  auto* grpProgram = new QGroupBox("Blast program", grpSettings);
  auto* pg = new QGridLayout(grpProgram);
  radBlastN = Radio(grpProgram, "radBlastN", "Nucleotide Blast");
  radBlastP = Radio(grpProgram, "radBlastP", "Protein Blast");
  radBlastX = Radio(grpProgram, "radBlastX", "BlastX");
  radTBlastN = Radio(grpProgram, "radTBlastN", "TBlastN");
  radTBlastX = Radio(grpProgram, "radTBlastX", "TBlastX");
  pg->addWidget(radBlastN, 0, 0);
  pg->addWidget(radBlastP, 1, 0);
  pg->addWidget(radBlastX, 2, 0);
  pg->addWidget(radTBlastN, 0, 1);
  pg->addWidget(radTBlastX, 1, 1);
  btnPrograms = new QPushButton("Configure...", grpProgram);
  btnPrograms->setObjectName("btnPrograms");
  pg->addWidget(btnPrograms, 2, 1);
  box->addWidget(grpProgram);

  auto* grpMethod = new QGroupBox("Blast method", grpSettings);
  auto* mb = new QHBoxLayout(grpMethod);
  radBlastLocal = Radio(grpMethod, "radBlastLocal", "Local Blast (super fast)");
  radBlastOnline = Radio(grpMethod, "radBlastOnline", "Online Blast");
  // Method and input source get a starting choice, but no program does, so a new panel reports
  // none until a task or the user picks one.
  radBlastLocal->setChecked(true);
  mb->addWidget(radBlastLocal);
  mb->addWidget(radBlastOnline);
  box->addWidget(grpMethod);

  auto* grpRead = new QGroupBox("Read input from", grpSettings);
  auto* rb = new QVBoxLayout(grpRead);
  auto* which = new QHBoxLayout;
  radInpCol = Radio(grpRead, "radInpCol", "Existing column");
  radInpFile = Radio(grpRead, "radInpFile", "Local file");
  radInpFile->setChecked(true);
  which->addWidget(radInpCol);
  which->addWidget(radInpFile);
  which->addStretch();
  rb->addLayout(which);

  grpInputBlast = new QGroupBox(grpRead);
  grpInputBlast->setObjectName("grpInputBlast");
  auto* ib = new QGridLayout(grpInputBlast);
  edtInput = new QLineEdit(grpInputBlast);
  edtInput->setObjectName("edtInput");
  edtInput->setToolTip("Supported files: text, SEQ, FASTA, multi-FASTA, FASTQ, SFF");
  btnLoadInput = new QPushButton("...", grpInputBlast);
  btnLoadInput->setObjectName("btnLoadInput");
  btnLoadInput->setFixedWidth(28);
  ib->addWidget(edtInput, 0, 0, 1, 3);
  ib->addWidget(btnLoadInput, 0, 3);
  chkTrimEnds = new QCheckBox("Trim bad ends", grpInputBlast);
  chkTrimEnds->setObjectName("chkTrimEnds");
  btnWorkbench = new QPushButton("NGS workbench", grpInputBlast);
  btnWorkbench->setObjectName("btnWorkbench");
  ib->addWidget(chkTrimEnds, 1, 0);
  ib->addWidget(btnWorkbench, 1, 2, 1, 2);
  lbl1 = new QLabel("From                     to", grpInputBlast);
  lbl1->setObjectName("lbl1");
  spnFrom = new QSpinBox(grpInputBlast);
  spnFrom->setObjectName("spnFrom");
  spnTo = new QSpinBox(grpInputBlast);
  spnTo->setObjectName("spnTo");
  for (QSpinBox* s : {spnFrom, spnTo}) {
    s->setRange(0, 0);
    s->setEnabled(false);
  }
  auto* range = new QHBoxLayout;
  range->addWidget(new QLabel("From", grpInputBlast));
  range->addWidget(spnFrom);
  range->addWidget(new QLabel("to", grpInputBlast));
  range->addWidget(spnTo);
  range->addStretch();
  lbl1->hide(); // its text is split over the two labels above so that the spins sit between
  ib->addLayout(range, 2, 0, 1, 4);
  rb->addWidget(grpInputBlast);

  auto* cols = new QFormLayout;
  edtColInp = new QLineEdit("input", grpRead);
  edtColInp->setObjectName("edtColInp");
  edtColOut = new QLineEdit("output", grpRead);
  edtColOut->setObjectName("edtColOut");
  cols->addRow("Input column", edtColInp);
  cols->addRow("Output column name", edtColOut);
  FColInpRow = edtColInp;
  rb->addLayout(cols);
  box->addWidget(grpRead);
  SetSettingsGroup(grpSettings);

  connect(btnPrograms, &QPushButton::clicked, this, [this] { btnProgramsClick(); });
  // clicked fires for the user's click but not for setChecked, so code that changes these buttons
  // has to call radInputClick itself.
  connect(radInpCol, &QRadioButton::clicked, this, [this] { radInputClick(); });
  connect(radInpFile, &QRadioButton::clicked, this, [this] { radInputClick(); });
  connect(btnLoadInput, &QPushButton::clicked, this, [this] { actLoadInputExecute(); });
  connect(btnWorkbench, &QPushButton::clicked, this, [this] {
    // Tested at click time, because the handler is assigned after construction and calling an
    // empty std::function throws.
    if (OnWorkbench) OnWorkbench(edtInput->text().toStdString());
  });
  // Connected after the edits got their starting texts, so that those do not trigger a write-back
  // while no task is bound. From here each text change, typed or set by code, calls ToObject.
  for (QLineEdit* e : {edtInput, edtColInp, edtColOut})
    connect(e, &QLineEdit::textChanged, this, [this] { ToObject(); });
  // Brings the widgets in line with the starting choice: the file box is shown and the input
  // column is disabled.
  radInputClick();
}

bool TfrmBlast::Accepts(const TTask& Task) const {
  // Obj2Gui and Gui2Obj cast the task with static_cast and no check of their own, so a task must
  // pass this test before it is bound.
  return dynamic_cast<const TEBlastTask*>(&Task) != nullptr;
}

// The guard for GetBlastType, which throws when this is false. A new program button has to be
// added to both, and to the array in Obj2Gui.
bool TfrmBlast::AnyProgramChecked() const {
  for (QRadioButton* r : {radBlastN, radBlastP, radBlastX, radTBlastN, radTBlastX})
    if (r->isChecked()) return true;
  return false;
}

TBlastType TfrmBlast::GetBlastType() const {
  if (radBlastN->isChecked()) return TBlastType::BlastN;
  if (radBlastP->isChecked()) return TBlastType::BlastP;
  if (radBlastX->isChecked()) return TBlastType::BlastX;
  if (radTBlastN->isChecked()) return TBlastType::TBlastN;
  if (radTBlastX->isChecked()) return TBlastType::TBlastX;
  throw std::runtime_error("No Blast program defined!");
}

std::string TfrmBlast::GetBlastProgPath() const {
  // Without a callback the setting is passed on as an empty string. The program name is appended
  // with no separator, so the folder has to end in a slash. With no program checked the exception
  // from GetBlastType reaches the caller.
  const std::string folder = GetBlastBinFolder(FBlastFolder ? FBlastFolder() : "");
  return folder + BlastProgramName(GetBlastType(), FParams->Params());
}

std::string TfrmBlast::GetBlastCmdLine() const {
  // Returns an empty text instead of letting GetBlastType throw, so the command line can be asked
  // for at any time.
  if (!AnyProgramChecked()) return "";
  const std::string folder = GetBlastBinFolder(FBlastFolder ? FBlastFolder() : "");
  return FParams->Command(GetBlastType(), folder).Text;
}

void TfrmBlast::btnProgramsClick() {
  // With no program checked the window still opens, on whichever tab it last showed.
  if (AnyProgramChecked()) FParams->ShowProgramTab(GetBlastType());
  FParams->show();
  // show does nothing for a window already open behind others; raise and activateWindow bring it
  // forward.
  FParams->raise();
  FParams->activateWindow();
}

void TfrmBlast::radInputClick() {
  // The unused source is treated in two ways: the file box disappears, while the input column
  // stays visible but locked.
  grpInputBlast->setVisible(radInpFile->isChecked());
  FColInpRow->setEnabled(radInpCol->isChecked());
}

void TfrmBlast::actLoadInputExecute() {
  const QString file = QFileDialog::getOpenFileName(
      this, "Select file to blast:", edtInput->text(),
      "FASTA files (*.fasta);;FASTAQ files (*.fq *.fastQ);;SFF files (*.sff)");
  // Cancelling returns an empty name, which keeps the old path. A chosen file goes through
  // setText, whose signal starts the write-back.
  if (!file.isEmpty()) edtInput->setText(file);
}

void TfrmBlast::Obj2Gui() {
  platform::Assert(FTask != nullptr, "No task bound to the settings panel!");
  auto& task = static_cast<TEBlastTask&>(*FTask);
  edtColInp->setText(QString::fromStdString(task.ColInput));
  edtColOut->setText(QString::fromStdString(task.ColOutput));
  edtInput->setText(QString::fromStdString(task.InputFile));
  chkTrimEnds->setChecked(task.TrimEnds);
  QRadioButton* programs[] = {radBlastN, radBlastP, radBlastX, radTBlastN, radTBlastX};
  // The enumeration value is the index into programs, so the array must keep the order of
  // TBlastType: value 1 checks radBlastP. A value outside 0 to 4 leaves the buttons as they were.
  const int type = static_cast<int>(task.BlastType);
  if (type >= 0 && type < 5) programs[type]->setChecked(true);
  (task.OnlineBlast ? radBlastOnline : radBlastLocal)->setChecked(true);
}

void TfrmBlast::Gui2Obj() {
  auto& task = static_cast<TEBlastTask&>(*FTask);
  // These three are stored before the program check, so column names and trimming are kept even
  // when no program is chosen.
  task.ColInput = edtColInp->text().toStdString();
  task.ColOutput = edtColOut->text().toStdString();
  task.TrimEnds = chkTrimEnds->isChecked();
  if (!AnyProgramChecked()) {
    // The rest keeps its old values; a slot must not throw.
    legacy::ShowError("No Blast program defined!");
    return;
  }
  task.BlastType = GetBlastType();
  // Asked once, so that the folder stored in the task and the one used for the command come from
  // the same reading. The task keeps the raw setting; the command gets the folder resolved by
  // GetBlastBinFolder.
  const std::string setting = FBlastFolder ? FBlastFolder() : "";
  // Must come before BuildBlastCommand, which reads the parameters from the task and not from the
  // window.
  task.Params = FParams->Params();
  task.BlastFolder = setting;
  const TBlastCommand cmd =
      BuildBlastCommand(task.BlastType, task.Params, GetBlastBinFolder(setting));
  task.SetCommand(cmd);
  task.OnlineBlast = radBlastOnline->isChecked();
  task.InputFile = edtInput->text().toStdString();
}

} // namespace pipeline
