#pragma once
// A log view for an engine that runs on a worker thread: every message is handed, in order, to
// a log view that lives on the GUI thread, and added there.
#include "foundation-legacy/RamLog.h"

#include <QPointer>

#include <functional>

namespace legacy {

class TRichLog;

class TGuiThreadLogView : public TLogView {
public:
  // Target: the log the lines go to (not owned). Context: the GUI-thread object whose event loop
  // adds them; lines still queued when it is destroyed are dropped. Closing (optional, not
  // owned): set on the GUI thread once the lines are no longer wanted (the target may be gone).
  // PassClear: whether the engine clearing its log clears the target too.
  TGuiThreadLogView(QObject* Context, TLogView* Target, const bool* Closing = nullptr,
                    bool PassClear = true);
  // The window's own log: lines and clears go to it while it exists.
  explicit TGuiThreadLogView(TRichLog* Target);

  void AddVerb(const std::string& Mesaj) override;
  void AddHint(const std::string& Mesaj) override;
  void AddInfo(const std::string& Mesaj) override;
  void AddPath(const std::string& Mesaj) override;
  void AddWarn(const std::string& Mesaj) override;
  void AddError(const std::string& Mesaj) override;
  void AddBold(const std::string& Mesaj) override;
  void AddMsg(const std::string& Mesaj) override;
  void Clear() override;
  // The target keeps its own verbosity.
  void SetVerbosity(int) override {}

private:
  void Queue(std::function<void(TLogView&)> Call);
  void Post(void (TLogView::*Add)(const std::string&), const std::string& Mesaj);

  QPointer<QObject> FContext;
  TLogView* FTarget;
  const bool* FClosing;
  bool FPassClear;
};

} // namespace legacy
