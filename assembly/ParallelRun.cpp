#include "assembly/ParallelRun.h"

#include "foundation/clRamLog.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace assembly {

namespace {

// How long a worker stays awake after a call before it sleeps.
constexpr std::chrono::microseconds kStayAwake{1000};

// Worker threads that wait for the pieces of one call at a time. The caller works too, so a call
// on T threads wakes T - 1 workers.
class TThreadPool {
public:
  ~TThreadPool() {
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FStopping.store(true);
    }
    FWake.notify_all();
    for (std::thread& t : FWorkers)
      t.join();
  }

  // False when another call holds the pool or the caller is one of its workers.
  // Helpers: workers that may join; Awake: workers to wake (more than Helpers to have them ready
  // for a call that follows).
  bool Run(std::size_t Count, std::size_t Helpers, std::size_t Awake,
           const std::function<void(std::size_t)>& Work, bool StayAwake) {
    if (InsideWorker) return false;
    std::unique_lock<std::mutex> busy(FCallMutex, std::try_to_lock);
    if (!busy.owns_lock()) return false;
    Grow(std::max(Helpers, Awake));
    FErrors.assign(Count, nullptr);
    FNext.store(0);
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FWork = &Work;
      FCount = Count;
      FWanted = Helpers;
      FJoined = 0;
      FActive = 0;
      FOpen = true;
      FStayAwake.store(StayAwake);
      FToWake = std::max(Helpers, Awake);
      FGeneration.fetch_add(1, std::memory_order_release);
    }
    // Waking a sleeping thread costs a system call: the caller wakes two workers only, and each
    // worker woken wakes two more until as many as asked for are up (a worker still awake joins
    // without one).
    WakeMore();
    Take();
    {
      // Workers that wake after the pieces are gone stay out; only those at work are waited for.
      std::unique_lock<std::mutex> lock(FMutex);
      FOpen = false;
      FDone.wait(lock, [this] { return FActive == 0; });
      FWork = nullptr;
    }
    for (const std::exception_ptr& error : FErrors)
      if (error) std::rethrow_exception(error);
    return true;
  }

  // Wakes Helpers workers ahead of a call the caller is about to make; they wait for it awake a
  // moment. Nothing happens while a call runs.
  void WakeAhead(std::size_t Helpers) {
    if (InsideWorker) return;
    std::unique_lock<std::mutex> busy(FCallMutex, std::try_to_lock);
    if (!busy.owns_lock()) return;
    Grow(Helpers);
    {
      std::lock_guard<std::mutex> lock(FMutex);
      FCount = 0;
      FWanted = 0;
      FOpen = false;
      FStayAwake.store(true);
      FToWake = Helpers;
      FGeneration.fetch_add(1, std::memory_order_release);
    }
    WakeMore();
  }

  std::size_t Started() {
    std::lock_guard<std::mutex> lock(FMutex);
    return FWorkers.size();
  }

private:
  void Grow(std::size_t Helpers) {
    std::lock_guard<std::mutex> lock(FMutex);
    while (FWorkers.size() < Helpers) {
      FWorkers.emplace_back([this] { Serve(); });
    }
  }

  // Passes the wake-up on to up to kWakeFanOut more workers while the call wants more.
  void WakeMore() {
    constexpr std::size_t kWakeFanOut = 2;
    std::size_t wake = 0;
    {
      std::lock_guard<std::mutex> lock(FMutex);
      wake = std::min(kWakeFanOut, FToWake);
      FToWake -= wake;
    }
    for (std::size_t k = 0; k < wake; ++k)
      FWake.notify_one();
  }

  // Takes pieces until none are left.
  void Take() {
    const std::function<void(std::size_t)>& work = *FWork;
    for (std::size_t k = FNext++; k < FCount; k = FNext++) {
      try {
        work(k);
      } catch (...) {
        FErrors[k] = std::current_exception();
      }
    }
  }

  void Serve() {
    InsideWorker = true;
    std::uint64_t seen = 0;
    for (;;) {
      // When the caller said another call follows at once, wait a moment awake before sleeping,
      // so that the call finds the worker ready; otherwise spinning only burns a core.
      if (FStayAwake.load()) {
        const auto until = std::chrono::steady_clock::now() + kStayAwake;
        while (FGeneration.load(std::memory_order_acquire) == seen && !FStopping.load() &&
               std::chrono::steady_clock::now() < until)
          std::this_thread::yield();
      }
      std::unique_lock<std::mutex> lock(FMutex);
      FWake.wait(lock, [&] { return FStopping.load() || FGeneration.load() != seen; });
      if (FStopping.load()) return;
      seen = FGeneration.load();
      const bool passOn = FToWake > 0;
      lock.unlock();
      if (passOn) WakeMore();
      lock.lock();
      if (FStopping.load() || FGeneration.load() != seen) continue;
      // As many workers as the call asked for join it, and only while pieces are left.
      if (FJoined >= FWanted || !FOpen || FNext.load() >= FCount) continue;
      ++FJoined;
      ++FActive;
      lock.unlock();
      Take();
      lock.lock();
      if (--FActive == 0) FDone.notify_all();
    }
  }

  static thread_local bool InsideWorker;
  std::mutex FCallMutex; // one call at a time
  std::mutex FMutex;
  std::condition_variable FWake, FDone;
  std::vector<std::thread> FWorkers;
  std::atomic<bool> FStopping{false};
  std::atomic<std::uint64_t> FGeneration{0};
  const std::function<void(std::size_t)>* FWork = nullptr;
  std::size_t FCount = 0, FWanted = 0, FJoined = 0, FActive = 0, FToWake = 0;
  bool FOpen = false;
  std::atomic<bool> FStayAwake{false};
  std::atomic<std::size_t> FNext{0};
  std::vector<std::exception_ptr> FErrors;
};

thread_local bool TThreadPool::InsideWorker = false;

TThreadPool& Pool() {
  static TThreadPool pool;
  return pool;
}

} // namespace

void ParallelFor(std::size_t Count, unsigned Threads, const std::function<void(std::size_t)>& Work,
                 bool NextCallFollows) {
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(Threads, Count);
  // Before a call that follows at once, every thread it may use is woken now, so that it finds
  // them awake.
  const std::size_t awake = NextCallFollows ? Threads - 1 : workers - 1;
  if (workers > 1 && Pool().Run(Count, workers - 1, awake, Work, NextCallFollows)) return;
  for (std::size_t k = 0; k < Count; ++k)
    Work(k);
}

void ParallelWakeAhead(unsigned Threads) {
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  if (Threads > 1) Pool().WakeAhead(Threads - 1);
}

std::size_t PoolThreadsStarted() { return Pool().Started(); }

void ReplayLog(foundation::TRamLog& Log, const std::vector<std::string>& RawLines) {
  using foundation::TRamLog;
  for (const std::string& raw : RawLines) {
    if (raw == TRamLog::EmptyRow)
      Log.AddEmptyRow();
    else if (raw.rfind(TRamLog::PlainTag, 0) == 0)
      Log.AddMsg(TRamLog::TextOfRawLine(raw));
    else if (raw.rfind(TRamLog::BoldTag, 0) == 0)
      Log.AddBold(TRamLog::TextOfRawLine(raw));
    else
      Log.AddMsgLvl(TRamLog::TextOfRawLine(raw), TRamLog::LevelOfRawLine(raw));
  }
}

} // namespace assembly
