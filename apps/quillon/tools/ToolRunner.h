#pragma once
// Runs one tool's work on a worker thread with an engine of its own: progress and the engine's
// log lines reach the window on its own thread, Stop makes the engine end at its next progress
// point, and the engine is freed on the window's thread when the work is over.
#include "apps/quillon/tools/ToolRuns.h"
#include "foundation-legacy/RamLog.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace quillon {

class TToolRunner : public QObject {
  Q_OBJECT
public:
  using TWork = std::function<RToolOutcome(legacy::TNgCube& Engine)>;

  explicit TToolRunner(QObject* parent = nullptr);
  ~TToolRunner() override;

  // Called on the window's thread: the engine's count so far and percent of the file.
  std::function<void(uint32_t Count, int Percent)> OnProgress;
  // Called on the window's thread while a FASTQ reader finds the file's quality encoding.
  std::function<void(int Percent)> OnDecoding;
  // Called on the window's thread once the work is over and the engine freed.
  std::function<void(const RToolOutcome& Outcome)> OnDone;

  // Starts Work(*Engine) on a worker thread. The engine's log lines go to LogView (may be null)
  // on the window's thread; its progress events are the runner's from now on. Refused (false)
  // while another run is going on.
  bool Start(std::unique_ptr<legacy::TNgCube> Engine, legacy::TLogView* LogView, TWork Work);
  bool Running() const { return FEngine != nullptr; }
  // The engine ends at its next progress point (as soon as the engine allows).
  void Stop() { FStop = true; }
  bool StopRequested() const { return FStop; }
  // Lets the window's events run until the work is over (closing, tests).
  void WaitForEnd();

private:
  void Finished();

  std::unique_ptr<legacy::TNgCube> FEngine;
  // Hands the engine's log lines to the window's log on the window's thread.
  std::unique_ptr<legacy::TLogView> FLogView;
  std::thread FThread;
  std::atomic<bool> FStop{false};
  std::atomic<bool> FWorkDone{false};
  RToolOutcome FOutcome; // written by the worker before FWorkDone
  bool FClosing = false;
  bool FFinishing = false;
};

} // namespace quillon
