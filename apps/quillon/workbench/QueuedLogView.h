#pragma once
// A log view for an engine that runs on a worker thread: every message is handed to the
// window's log on the GUI thread, in order.
#include "foundation-legacy/RamLog.h"

#include <QPointer>

namespace legacy {
class TRichLog;
}

namespace quillon {

class TQueuedLogView : public legacy::TLogView {
public:
  explicit TQueuedLogView(legacy::TRichLog* Target);
  void AddVerb(const std::string& Mesaj) override;
  void AddHint(const std::string& Mesaj) override;
  void AddInfo(const std::string& Mesaj) override;
  void AddPath(const std::string& Mesaj) override;
  void AddWarn(const std::string& Mesaj) override;
  void AddError(const std::string& Mesaj) override;
  void AddBold(const std::string& Mesaj) override;
  void AddMsg(const std::string& Mesaj) override;
  void Clear() override;
  // The window's log keeps its own verbosity.
  void SetVerbosity(int) override {}

private:
  void Post(void (legacy::TRichLog::*Add)(const std::string&), const std::string& Mesaj);
  QPointer<legacy::TRichLog> FTarget;
};

} // namespace quillon
