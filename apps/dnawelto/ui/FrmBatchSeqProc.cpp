/*
 * Runs a batch of sequence files through TBatchSeqProcessor and shows the run's messages in a log
 * view. The window owns RamLog, which collects the messages, and attaches the visible Log to it
 * for as long as the window lives. StartProcessing checks its input first, then runs the
 * processor, and only after a real run updates the rest of the program and saves the log if asked.
 */
#include "apps/dnawelto/ui/FrmBatchSeqProc.h"

#include "apps/dnawelto/ui/EscapeWatch.h"
#include "apps/dnawelto/ui/Routines.h"
#include "apps/dnawelto/ui/ToolWindowSupport.h"

#include "foundation/ccCore.h"
#include "foundation/ui/clRichLog.h"
#include "foundation/ui/cvIniFile.h"

#include <QVBoxLayout>

namespace dnawelto {

TfrmBatchSeqProc::TfrmBatchSeqProc(QWidget* parent) : QWidget(parent) {
  setObjectName("frmBatchSeqProc");
  setWindowTitle("Batch sequence processing");
  resize(640, 480);
  RamLog = std::make_unique<foundation::TRamLog>();
  Log = new foundation::TRichLog(this);
  Log->setObjectName("Log");
  Log->SetVerbosity(foundation::lvVerbose); // the window has no verbosity control
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(2, 2, 2, 2);
  layout->addWidget(Log);
  RamLog->RichLog = Log;
  foundation::LoadFormFromIni(this, false);
}

TfrmBatchSeqProc::~TfrmBatchSeqProc() {
  foundation::SaveFormToIni(this, false);
  // RamLog is destroyed right after this body, while Log goes later, with the children of the
  // QWidget base. Detaching here cuts the link while both still exist.
  RamLog->RichLog = nullptr;
}

RBatchSeqResult TfrmBatchSeqProc::StartProcessing(const RBatchSeqOptions& Options,
                                                  foundation::TRamLog& ManagerLog,
                                                  const std::function<bool()>& CheckWriteAccess) {
  if (Options.Files.empty()) {
    foundation::ShowInfo("No samples to process. Please add your samples in Job List.",
                         "Job List is empty");
    return {};
  }
  // An empty function means no test is made. A refused test ends with a default result, just as an
  // empty file list does.
  if (CheckWriteAccess && !CheckWriteAccess()) return {};

  // Declared before the processor because EscapeHeld keeps a reference to it, so it must be
  // destroyed last.
  TEscapeWatch escape;
  TBatchSeqProcessor processor(*RamLog, ManagerLog);
  processor.EscapeHeld = [&escape] { return escape.Pressed(); };
  const RBatchSeqResult result = processor.Run(Options);
  if (!result.Ran) return result;

  SetStatusText("BATCH COVERSION DONE.");
  RefreshSampleExplorer();
  PlayEventSound(3);
  // The path is joined as plain text, so ProjectFolder must end in a separator: "C:/P/" and "X"
  // give "C:/P/Log - X.RTF".
  if (Options.AutoSaveLog)
    Log->SaveAsRtf(Options.ProjectFolder + "Log - " + Options.ProjectName + ".RTF");
  return result;
}

} // namespace dnawelto
