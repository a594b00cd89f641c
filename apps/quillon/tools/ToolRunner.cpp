#include "apps/quillon/tools/ToolRunner.h"

#include "foundation-legacy/ui/GuiThreadLogView.h"

#include <QCoreApplication>

namespace quillon {

TToolRunner::TToolRunner(QObject* parent) : QObject(parent) {}

TToolRunner::~TToolRunner() {
  FClosing = true;
  FStop = true;
  WaitForEnd();
}

bool TToolRunner::Start(std::unique_ptr<legacy::TNgCube> Engine, legacy::TLogView* LogView,
                        TWork Work) {
  if (Running() || !Engine) return false;
  FStop = false;
  FWorkDone = false;
  FEngine = std::move(Engine);
  FLogView = std::make_unique<legacy::TGuiThreadLogView>(this, LogView, &FClosing, false);
  legacy::TNgCube* engine = FEngine.get();
  engine->Log.RichLog = FLogView.get();
  // The engine reads its abort flag only on its own thread: a stop asked for is handed to it at
  // a progress point, and it ends at the next one.
  engine->OnProgress = [this, engine](legacy::TNgCube*, uint32_t reads, int percent) {
    if (FStop) engine->AbortIt = true;
    QMetaObject::invokeMethod(
        this,
        [this, reads, percent] {
          if (OnProgress && !FClosing) OnProgress(reads, percent);
        },
        Qt::QueuedConnection);
  };
  engine->OnDecoding = [this](legacy::TParserR*, int percent) {
    QMetaObject::invokeMethod(
        this,
        [this, percent] {
          if (OnDecoding && !FClosing) OnDecoding(percent);
        },
        Qt::QueuedConnection);
  };
  engine->OnProgrGraphs = nullptr;
  engine->OnProgressDone = nullptr;
  FThread = std::thread([this, engine, work = std::move(Work)] {
    RToolOutcome outcome;
    try {
      outcome = work(*engine);
    } catch (const std::exception& e) {
      engine->Log.AddError(e.what());
      outcome.Status = "Operation failed. The log tells why.";
    }
    if (FStop && !outcome.Ok) {
      outcome.Aborted = true;
      outcome.Status = "Aborted";
    }
    FOutcome = outcome;
    FWorkDone = true;
    QMetaObject::invokeMethod(
        this, [this] { Finished(); }, Qt::QueuedConnection);
  });
  return true;
}

void TToolRunner::WaitForEnd() {
  while (Running() && !FWorkDone)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  Finished();
}

void TToolRunner::Finished() {
  if (!Running() || FFinishing) return; // the queued call after WaitForEnd's, or inside it
  FFinishing = true;
  if (FThread.joinable()) FThread.join();
  // The log lines and progress the worker posted come before the end.
  QCoreApplication::sendPostedEvents(this);
  const RToolOutcome outcome = FOutcome;
  FEngine.reset();
  FLogView.reset();
  FFinishing = false;
  if (OnDone && !FClosing) OnDone(outcome);
}

} // namespace quillon
