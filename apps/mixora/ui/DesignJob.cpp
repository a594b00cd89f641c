#include "apps/mixora/ui/DesignJob.h"

#include <QCoreApplication>
#include <QThread>

namespace mixora {

TDesignJob::TDesignJob(QObject* Parent) : QObject(Parent), FSink(new TQtDesignSink(this)) {}

TDesignJob::~TDesignJob() {
  if (FThread) {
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
