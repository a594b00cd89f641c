/*
 * Carries log calls from a worker thread to a log on the GUI thread. Each call is packed with its
 * text into a function and queued on the context object's event loop, which runs them in the order
 * they were posted; the worker does not wait.
 */
#include "foundation-legacy/ui/GuiThreadLogView.h"

#include "foundation-legacy/ui/RichLog.h"

#include <QMetaObject>

namespace legacy {

TGuiThreadLogView::TGuiThreadLogView(QObject* Context, TLogView* Target, const bool* Closing,
                                     bool PassClear)
    : FContext(Context), FTarget(Target), FClosing(Closing), FPassClear(PassClear) {}

// The log is its own context, so destroying it also drops the calls still queued for it.
TGuiThreadLogView::TGuiThreadLogView(TRichLog* Target) : TGuiThreadLogView(Target, Target) {}

void TGuiThreadLogView::Queue(std::function<void(TLogView&)> Call) {
  QObject* context = FContext.data();
  if (!context || !FTarget) return;
  // Copied to locals so that the queued function does not refer to this view, which may be gone
  // when it runs.
  TLogView* target = FTarget;
  const bool* closing = FClosing;
  QMetaObject::invokeMethod(
      context,
      [target, closing, call = std::move(Call)] {
        // Read when the call runs, not when it is queued, so lines already waiting are dropped too
        // once the flag is set.
        if (!closing || !*closing) call(*target);
      },
      Qt::QueuedConnection);
}

void TGuiThreadLogView::Post(void (TLogView::*Add)(const std::string&), const std::string& Mesaj) {
  // The text is captured by value, because the caller's string may no longer exist by then.
  Queue([Add, Mesaj](TLogView& target) { (target.*Add)(Mesaj); });
}

void TGuiThreadLogView::AddVerb(const std::string& M) { Post(&TLogView::AddVerb, M); }
void TGuiThreadLogView::AddHint(const std::string& M) { Post(&TLogView::AddHint, M); }
void TGuiThreadLogView::AddInfo(const std::string& M) { Post(&TLogView::AddInfo, M); }
void TGuiThreadLogView::AddPath(const std::string& M) { Post(&TLogView::AddPath, M); }
void TGuiThreadLogView::AddWarn(const std::string& M) { Post(&TLogView::AddWarn, M); }
void TGuiThreadLogView::AddError(const std::string& M) { Post(&TLogView::AddError, M); }
void TGuiThreadLogView::AddBold(const std::string& M) { Post(&TLogView::AddBold, M); }
void TGuiThreadLogView::AddMsg(const std::string& M) { Post(&TLogView::AddMsg, M); }

void TGuiThreadLogView::Clear() {
  if (FPassClear) Queue([](TLogView& target) { target.Clear(); });
}

} // namespace legacy
