#pragma once
// The window of batch cleaning and conversion ("Batch sequence processing"): made for one run,
// it shows the run's log and stays open with it afterwards.
#include "apps/dnawelto/ui/BatchSeqProc.h"
#include "foundation/clRamLog.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace foundation {
class TRichLog;
}

namespace dnawelto {

class TfrmBatchSeqProc : public QWidget {
  Q_OBJECT
public:
  explicit TfrmBatchSeqProc(QWidget* parent = nullptr);
  ~TfrmBatchSeqProc() override;

  // Runs the cleaning or conversion of Options.Files. ManagerLog is the Project Manager's log
  // (the importer's and the output's); CheckWriteAccess its test of the project folder.
  RBatchSeqResult StartProcessing(const RBatchSeqOptions& Options, foundation::TRamLog& ManagerLog,
                                  const std::function<bool()>& CheckWriteAccess = {});

  std::unique_ptr<foundation::TRamLog> RamLog;
  foundation::TRichLog* Log = nullptr;
};

} // namespace dnawelto
