/*
 * Runs one function at a time on a worker thread and reports its end in the job's own thread. That
 * report arrives as an event, so Wait has to keep processing events: merely blocking would never
 * see FThread cleared.
 */
#include "apps/mixora/ui/DesignJob.h"

#include <QCoreApplication>
#include <QThread>

namespace mixora {

QColor LogColourOf(int Colour) {
  switch (TLogColour(Colour)) {
  case TLogColour::Red:
    return QColor(0xC0, 0, 0);
  case TLogColour::Blue:
    return QColor(0, 0, 0xC0);
  case TLogColour::Purple:
    return QColor(0x80, 0, 0x80);
  case TLogColour::Green:
    return QColor(0, 0x70, 0);
  case TLogColour::DarkGreen:
    return QColor(0, 0x50, 0);
  case TLogColour::Orange:
    return QColor(0xA8, 0x50, 0);
  case TLogColour::Grey:
    return QColor(0x60, 0x60, 0x60);
  default:
    return QColor(Qt::black);
  }
}

TDesignJob::TDesignJob(QObject* Parent) : QObject(Parent), FSink(new TQtDesignSink(this)) {}

TDesignJob::~TDesignJob() {
  if (FThread) {
    // The work uses the sink, so it must have returned before the sink may go.
    FSink->Cancel();
    FThread->wait();
  }
}

bool TDesignJob::Start(std::function<void()> Work, std::function<void()> Done) {
  if (FThread) return false;
  FSink->Reset();
  FThread = QThread::create(std::move(Work));
  connect(FThread, &QThread::finished, this, [this, Done = std::move(Done)] {
    FThread->deleteLater();
    // Cleared before Done runs, so that Done can start the next job.
    FThread = nullptr;
    if (Done) Done();
    emit Finished();
  });
  FThread->start();
  return true;
}

void TDesignJob::Wait() {
  while (FThread)
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);
}

} // namespace mixora
