#pragma once
// What the design steps tell the window while they run, and how they learn that the user
// cancelled. The steps run on a worker thread; an implementation passes the calls to the window
// in order. Log and Signal come from the step's thread; Status and Progress may also come from
// the threads a step spreads its work over, at the same time. Cancelled() may be asked from any
// thread.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace mixora {

// The fixed colours of the design log.
enum class TLogColour { Black, Red, Blue, Purple, Green, DarkGreen, Orange, Grey };

// Sounds and beeps the window plays for a step.
enum class TDesignSignal {
  Done,        // the done sound
  Cancelled,   // the cancel sound
  Tada,        // the success sound
  LargeList,   // three beeps: a combination list of more than 100,000 groups was written
  AllTargets,  // one beep (800 Hz, 300 ms): the optimized combinations reached every target
  ShowLog,     // bring the log page to the front
  FilesChanged // the step wrote or removed list files: refresh the file buttons
};

class TDesignSink {
public:
  virtual ~TDesignSink() = default;
  // One entry of the log (it may hold line breaks).
  virtual void Log(const std::string& Text, TLogColour Colour = TLogColour::Black) = 0;
  virtual void Status(const std::string&) {}
  virtual void Progress(size_t /*Done*/, size_t /*Total*/) {}
  virtual void Signal(TDesignSignal) {}
  // The window caption while lists grow (memory estimates).
  virtual void Caption(const std::string&) {}
  bool Cancelled() const { return FCancel.load(std::memory_order_relaxed); }
  void Cancel() { FCancel.store(true, std::memory_order_relaxed); }
  // Each step clears the flag at its start; a sink whose owner clears it before the step is
  // started (so that a cancel given meanwhile is not lost) overrides this.
  virtual void ClearCancel() { FCancel.store(false, std::memory_order_relaxed); }

private:
  std::atomic<bool> FCancel{false};
};

// Milliseconds since a start, for the "min" lines of the log.
class TStopwatch {
public:
  double Milliseconds() const {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - FStart)
        .count();
  }
  double Minutes() const { return Milliseconds() / 60000; }
  long Seconds() const { return long(Milliseconds() / 1000); }

private:
  std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
};

} // namespace mixora
