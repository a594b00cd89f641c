#include "apps/quillon/tools/ToolRunner.h"

#include <QCoreApplication>

namespace quillon {
namespace {

// Passes every log call to the window's log on the window's thread. Local to this file: the
// window has a log view of the same name, and two classes of one name in one program would
// share one vtable.
class TRunnerLogView : public legacy::TLogView {
public:
  // Closing: set on the window's thread when the lines are no longer wanted (the window's log
  // may be gone).
  TRunnerLogView(QObject* Context, legacy::TLogView* Target, const bool* Closing)
      : FContext(Context), FTarget(Target), FClosing(Closing) {}

  void AddVerb(const std::string& M) override { Post(&legacy::TLogView::AddVerb, M); }
  void AddHint(const std::string& M) override { Post(&legacy::TLogView::AddHint, M); }
  void AddInfo(const std::string& M) override { Post(&legacy::TLogView::AddInfo, M); }
  void AddPath(const std::string& M) override { Post(&legacy::TLogView::AddPath, M); }
  void AddWarn(const std::string& M) override { Post(&legacy::TLogView::AddWarn, M); }
  void AddError(const std::string& M) override { Post(&legacy::TLogView::AddError, M); }
  void AddBold(const std::string& M) override { Post(&legacy::TLogView::AddBold, M); }
  void AddMsg(const std::string& M) override { Post(&legacy::TLogView::AddMsg, M); }
  void Clear() override {}
  void SetVerbosity(int) override {}

private:
  void Post(void (legacy::TLogView::*Add)(const std::string&), const std::string& Text) {
    if (!FTarget) return;
    legacy::TLogView* target = FTarget;
    const bool* closing = FClosing;
    QMetaObject::invokeMethod(
        FContext,
        [target, closing, Add, Text] {
          if (!*closing) (target->*Add)(Text);
        },
        Qt::QueuedConnection);
  }

  QObject* FContext;
  legacy::TLogView* FTarget;
  const bool* FClosing;
};

} // namespace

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
  FLogView = std::make_unique<TRunnerLogView>(this, LogView, &FClosing);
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
