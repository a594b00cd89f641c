/*
 * Runs the search for duplicate files from a window and keeps that window alive until the run
 * ends. btnDereplicateClick gathers the choices into settings and calls TDereplicator::Run
 * directly, so the handler returns only after the run. FRunning marks that span, FCancel is read
 * by the run through a callback, and FCloseAfterRun remembers a close request that closeEvent had
 * to refuse. Log lines go to RamLog and its view Report; the count of OK presses outlives the
 * window through the quick settings.
 */
#include "apps/dnawelto/ui/FormToolReplicator.h"

#include "apps/dnawelto/ui/FrmTaskChooser.h"
#include "apps/dnawelto/ui/QuickSettings.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolReplicator.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteProc.h"
#include "foundation/csExecuteShell.h"
#include "foundation/ui/FileControls.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cmVclUtils.h"
#include "foundation/ui/cvIniFile.h"
#include "foundation/ui/cvPathEdit.h"
#include "foundation/ui/cvRadioButton.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace dnawelto {

namespace {
constexpr const char* kInfoText =
    "Finds files that contains unique/identical sequences (100% sequence identity)\n"
    "The files containing unique sequences are moved to a separate folder.\n\n"
    "Note: The tool works only with files containing nucleic acid sequences (no protein).";
} // namespace

TFrmDereplic::TFrmDereplic(QWidget* parent) : QWidget(parent) {
  setObjectName("FrmDereplic");
  setAttribute(Qt::WA_DeleteOnClose);
  RamLog = std::make_unique<foundation::TRamLog>();
  RamLog->SetVerbosity(foundation::lvVerbose);
  auto* layout = new QVBoxLayout(this);

  grpInfo = Named(new QGroupBox("About this tool", this), "grpInfo");
  auto* info = new QHBoxLayout(grpInfo);
  lblInfo = Named(new QLabel(kInfoText, grpInfo), "lblInfo");
  lblInfo->setWordWrap(true);
  lblInfo->installEventFilter(this);
  btnOk = Named(new QPushButton("OK", grpInfo), "btnOk");
  info->addWidget(lblInfo, 1);
  // Bottom right, at its own size also when a run has hidden the text beside it.
  info->addWidget(btnOk, 0, Qt::AlignBottom | Qt::AlignRight);
  layout->addWidget(grpInfo);

  edtPathIpn = Named(new foundation::TQuarnPathEdit(this), "edtPathIpn");
  edtPathIpn->setTitle("Input folder");
  edtPathIpn->setToolTip("Select the folder that contains your FASTA files");
  edtPathIpn->SetInputType(foundation::itFolder);
  edtPathOut = Named(new foundation::TQuarnPathEdit(this), "edtPathOut");
  edtPathOut->setTitle("Output folder");
  edtPathOut->SetInputType(foundation::itFolder);
  layout->addWidget(edtPathIpn);
  layout->addWidget(edtPathOut);

  auto* options = new QHBoxLayout;
  auto* typeBox = new QVBoxLayout;
  typeBox->addWidget(new QLabel("File type:", this));
  fltExtensions = Named(new foundation::TFilterComboBox(this), "fltExtensions");
  fltExtensions->setToolTip("Process only files of this type");
  fltExtensions->SetFilter(kDereplicatorFilter);
  typeBox->addWidget(fltExtensions);
  typeBox->addStretch();
  options->addLayout(typeBox);
  grpDuplicates = Named(new QGroupBox("If duplicate files are found:", this), "grpDuplicates");
  auto* radios = new QVBoxLayout(grpDuplicates);
  radCopy = Named(new foundation::TQuarnRadioButton("Copy unique files", grpDuplicates), "radCopy");
  radMove = Named(new foundation::TQuarnRadioButton("Move unique files", grpDuplicates), "radMove");
  // Copy is the default; the run reads only radMove, so anything but a checked Move means copy.
  radCopy->setChecked(true);
  // The title is longer than the choices under it: a skin's title margins must not cut it.
  grpDuplicates->setMinimumWidth(
      grpDuplicates->fontMetrics().horizontalAdvance(grpDuplicates->title()) + 28);
  radios->addWidget(radCopy);
  radios->addWidget(radMove);
  options->addWidget(grpDuplicates);
  options->addStretch();
  auto* buttons = new QGridLayout;
  btnDereplicate = Named(new QPushButton("Dereplicate", this), "btnDereplicate");
  btnDereplicate->setMinimumHeight(36);
  btnCancel = Named(new QPushButton("Cancel", this), "btnCancel");
  btnCancel->setMinimumHeight(36);
  btnCancel->setVisible(false);
  btnHelp = Named(new QPushButton("Help", this), "btnHelp");
  btnClose = Named(new QPushButton("Close", this), "btnClose");
  buttons->addWidget(btnDereplicate, 0, 0);
  buttons->addWidget(btnCancel, 0, 1);
  buttons->addWidget(btnHelp, 1, 0);
  buttons->addWidget(btnClose, 1, 1);
  options->addLayout(buttons);
  layout->addLayout(options);

  pnlReport = Named(new QWidget(this), "pnlReport");
  auto* report = new QVBoxLayout(pnlReport);
  report->setContentsMargins(0, 0, 0, 0);
  report->addWidget(new QLabel("Report:", pnlReport));
  Report = Named(new foundation::TRichLog(pnlReport), "Report");
  Report->SetVerbosity(foundation::lvVerbose);
  report->addWidget(Report, 1);
  layout->addWidget(pnlReport, 1);
  RamLog->RichLog = Report;
  RamLog->Clear(true);

  connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
  connect(btnDereplicate, &QPushButton::clicked, this, [this] { btnDereplicateClick(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
  connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelpClick(); });
  connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
  // Both path edits exist by now, as the handler writes to edtPathOut when the input folder
  // changes.
  edtPathIpn->OnPathChanged = [this](QObject*) { edtPathIpnPathChanged(); };

  foundation::SetDoubleBufferedAll(this, true);
  setWindowTitle("File dereplicator");
  resize(600, 560);
  foundation::LoadFormFromIni(this, false);
  // The group shows while the stored count is below kInfoShownLimit: at 4 it still appears,
  // pressing OK makes 5, and once this window is gone the next one opens without it.
  FTotalInfoShown = QuickReadInt("TotalInfoShown", 0);
  grpInfo->setVisible(FTotalInfoShown < kInfoShownLimit);
  edtPathIpn->SetPath(SampleExplorerFolder());
  // Called directly as well, so the output folder is filled in whether or not SetPath reported a
  // change.
  edtPathIpnPathChanged();
}

// The count is written here and not at the OK press, so it reaches the settings when the window is
// destroyed.
TFrmDereplic::~TFrmDereplic() {
  foundation::SaveFormToIni(this, false);
  QuickWriteInt("TotalInfoShown", FTotalInfoShown);
  RamLog->RichLog = nullptr;
}

TFrmDereplic* TFrmDereplic::ShowNew() { return ShowNewMdiChild<TFrmDereplic>(); }

// The output folder follows the input: /data/run gives /data/run/Unique files/. A path chosen by
// hand is overwritten when the input folder changes again.
void TFrmDereplic::edtPathIpnPathChanged() {
  edtPathOut->SetPath(foundation::TrailPathDelimiter(edtPathIpn->Path()) + "Unique files/");
}

void TFrmDereplic::btnOkClick() {
  grpInfo->setVisible(false);
  ++FTotalInfoShown;
}

void TFrmDereplic::lblInfoClick() { lblInfo->setVisible(false); }

// Stops nothing by itself: the flag takes effect when the run next asks Cancelled.
void TFrmDereplic::btnCancelClick() {
  FCancel = true;
  lblInfo->setVisible(false);
}

void TFrmDereplic::btnHelpClick() {
  foundation::ShellExecuteWithMessages(kDereplicatorHelpPage, "", true, foundation::SW_SHOWNORMAL);
}

// The chooser, if there is one, is shown before close, whatever its auto-open setting; close still
// goes through closeEvent, which refuses during a run.
void TFrmDereplic::btnCloseClick() {
  if (TasksWindow()) ShowTasksWindow();
  close();
}

// Called with true when the run reports its start and with false after it ends or throws, so
// Cancel, the Dereplicate button and the cursor return to idle together.
void TFrmDereplic::SetBusy(bool Busy) {
  btnCancel->setVisible(Busy);
  pnlReport->setEnabled(!Busy);
  btnDereplicate->setEnabled(!Busy);
  if (Busy)
    foundation::CursorBusy();
  else
    foundation::CursorDefault();
}

void TFrmDereplic::btnDereplicateClick() {
  if (FRunning) return; // one run at a time
  lblInfo->setVisible(false);
  RamLog->Clear(true);
  TDereplicatorSettings settings;
  settings.InputFolder = edtPathIpn->Path();
  settings.OutputFolder = edtPathOut->Path();
  settings.Masks = fltExtensions->Mask();
  settings.FilterText = fltExtensions->currentText().toStdString();
  settings.Move = radMove->isChecked();

  TDereplicator run(*RamLog);
  // FCancel is cleared at the start, otherwise a cancel left from an earlier run would stop this
  // one.
  run.OnStarted = [this] {
    FCancel = false;
    SetBusy(true);
  };
  run.Cancelled = [this] { return FCancel; };
  // Set before Run and cleared on both ways out. If it stayed true after an exception, no new run
  // could start and closeEvent would refuse for good.
  FRunning = true;
  TDereplicationResult result = TDereplicationResult::Stopped;
  try {
    result = run.Run(settings);
  } catch (...) {
    FRunning = false;
    SetBusy(false);
    throw;
  }
  FRunning = false;
  SetBusy(false);
  const std::string output = edtPathOut->Path(); // it may exist now: recolour the edit
  // Emptied first so that setting the same path again is a change.
  edtPathOut->SetPath("");
  edtPathOut->SetPath(output);
  if (result == TDereplicationResult::Done) {
    RefreshSampleExplorer();
    PlayEventSound(3);
  }
  // The zero timer closes the window after this handler has returned, because closing deletes it.
  // FRunning is false by then, so closeEvent accepts.
  if (FCloseAfterRun) QTimer::singleShot(0, this, &QWidget::close);
}

// A close during a run takes two passes: the first is ignored and sets both flags, the second
// comes from btnDereplicateClick's timer and is accepted.
void TFrmDereplic::closeEvent(QCloseEvent* event) {
  if (FRunning) { // the run uses this window to its end: cancel first, close after it
    FCancel = true;
    FCloseAfterRun = true;
    event->ignore();
    return;
  }
  event->accept();
  ShowTasksIfAutoOpen();
}

bool TFrmDereplic::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lblInfo && event->type() == QEvent::MouseButtonRelease) lblInfoClick();
  return QWidget::eventFilter(watched, event);
}

} // namespace dnawelto
