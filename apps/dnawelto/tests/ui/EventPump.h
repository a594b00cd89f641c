#pragma once
// Runs the event loop (and deferred deletes) until a condition holds or the time is up.
#include <QApplication>
#include <QElapsedTimer>

namespace dnawelto_testing {

template <class F> bool PumpUntil(F&& Done, int TimeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!Done()) {
    if (timer.elapsed() > TimeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  return true;
}

} // namespace dnawelto_testing
