/*
 * Turns each Add call into a member-function pointer plus a copy of the text, which Post queues on
 * the thread of the target widget, so the caller goes on before the line appears. Clear goes
 * through the same event queue and therefore keeps its place among the messages posted around it.
 */
#include "apps/quillon/workbench/QueuedLogView.h"

#include "foundation-legacy/ui/RichLog.h"

#include <QMetaObject>

namespace quillon {

TQueuedLogView::TQueuedLogView(legacy::TRichLog* Target) : FTarget(Target) {}

void TQueuedLogView::Post(void (legacy::TRichLog::*Add)(const std::string&),
                          const std::string& Mesaj) {
  legacy::TRichLog* target = FTarget.data();
  // FTarget is a QPointer, so it reads null once the log widget is destroyed, and the message is
  // then dropped.
  if (!target) return;
  // The text is captured by value because the caller's string may be gone when the lambda runs.
  // Passing target as the context object makes Qt discard the call if the widget is destroyed
  // before its turn.
  QMetaObject::invokeMethod(
      target, [target, Add, Mesaj] { (target->*Add)(Mesaj); }, Qt::QueuedConnection);
}

void TQueuedLogView::AddVerb(const std::string& M) { Post(&legacy::TRichLog::AddVerb, M); }
void TQueuedLogView::AddHint(const std::string& M) { Post(&legacy::TRichLog::AddHint, M); }
void TQueuedLogView::AddInfo(const std::string& M) { Post(&legacy::TRichLog::AddInfo, M); }
void TQueuedLogView::AddPath(const std::string& M) { Post(&legacy::TRichLog::AddPath, M); }
void TQueuedLogView::AddWarn(const std::string& M) { Post(&legacy::TRichLog::AddWarn, M); }
void TQueuedLogView::AddError(const std::string& M) { Post(&legacy::TRichLog::AddError, M); }
void TQueuedLogView::AddBold(const std::string& M) { Post(&legacy::TRichLog::AddBold, M); }
void TQueuedLogView::AddMsg(const std::string& M) { Post(&legacy::TRichLog::AddMsg, M); }
void TQueuedLogView::Clear() {
  legacy::TRichLog* target = FTarget.data();
  if (target)
    QMetaObject::invokeMethod(
        target, [target] { target->Clear(); }, Qt::QueuedConnection);
}

} // namespace quillon
