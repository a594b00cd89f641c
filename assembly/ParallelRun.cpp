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

// How long a worker stays awake after a call before it sleeps, and how long a caller waits
// awake for the workers still at its pieces.
constexpr std::chrono::microseconds kStayAwake{1000};
constexpr std::chrono::microseconds kCallerAwake{200};

// Until Ready() or the time is up; true when Ready(). The thread gives the processor to any
// other that wants it while it waits, so that on a busy machine the caller and other programs
// are not held up by threads that only wait.
template <class FReady> bool SpinUntil(FReady Ready, std::chrono::microseconds Limit) {
  const auto until = std::chrono::steady_clock::now() + Limit;
  for (unsigned spins = 1;; ++spins) {
    if (Ready()) return true;
    std::this_thread::yield();
    if (spins % 16 == 0 && std::chrono::steady_clock::now() >= until) return Ready();
  }
}

// Worker threads that wait for the pieces of one call at a time. The caller works too, so a call
// on T threads wakes T - 1 workers. A worker that is awake joins a call and leaves it through
// atomic counters only: the mutex is taken to sleep and to wake sleepers.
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
      // The generation changes under the mutex, so that a worker about to sleep sees it.
      std::lock_guard<std::mutex> lock(FMutex);
      FWork = &Work;
      FCount = Count;
      FWanted.store(Helpers);
      FJoined.store(JoinedOf(FGeneration.load() + 1, 0));
      FStayAwake.store(StayAwake);
      FToWake.store(std::max(Helpers, Awake));
      FOpen.store(true);
      FGeneration.fetch_add(1);
    }
    // Waking a sleeping thread costs a system call: the caller wakes two workers only, and each
    // worker woken wakes two more until as many as asked for are up (a worker still awake joins
    // without one).
    WakeMore();
    Take();
    // Workers that come after the pieces are gone stay out; only those at work are waited for.
    FOpen.store(false);
    const auto idle = [this] { return FActive.load() == 0; };
    if (!SpinUntil(idle, kCallerAwake)) {
      std::unique_lock<std::mutex> lock(FMutex);
      FDone.wait(lock, idle);
    }
    FWork = nullptr;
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
      FWanted.store(0);
      FStayAwake.store(true);
      FToWake.store(Helpers);
      FOpen.store(false);
      FGeneration.fetch_add(1);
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
    std::size_t left = FToWake.load();
    std::size_t wake = 0;
    do {
      wake = std::min(kWakeFanOut, left);
    } while (wake > 0 && !FToWake.compare_exchange_weak(left, left - wake));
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

  // Joins the call of generation Seen while it is open and wants more helpers.
  void Join(std::uint64_t Seen) {
    // Only a worker that saw this call's generation takes one of its places: one that saw an
    // earlier call (and was held up before it got here) would take a place and then do nothing.
    std::uint64_t joined = FJoined.load();
    do {
      if (joined >> 32 != JoinedOf(Seen, 0) >> 32 || (joined & 0xffffffffu) >= FWanted.load())
        return;
    } while (!FJoined.compare_exchange_weak(joined, joined + 1));
    // Counted as active before the call is checked: a caller that has closed the call either
    // waits for this worker or is seen closed here.
    FActive.fetch_add(1);
    if (FOpen.load() && FGeneration.load() == Seen && FNext.load() < FCount) Take();
    if (FActive.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> lock(FMutex);
      FDone.notify_all();
    }
  }

  void Serve() {
    InsideWorker = true;
    std::uint64_t seen = 0;
    for (;;) {
      // When the caller said another call follows at once, wait a moment awake before sleeping,
      // so that the call finds the worker ready; otherwise spinning only burns a core.
      const auto called = [&] { return FGeneration.load() != seen || FStopping.load(); };
      if (!(FStayAwake.load() && SpinUntil(called, kStayAwake))) {
        std::unique_lock<std::mutex> lock(FMutex);
        FWake.wait(lock, called);
      }
      if (FStopping.load()) return;
      seen = FGeneration.load();
      if (FToWake.load() > 0) WakeMore();
      Join(seen);
    }
  }

  static thread_local bool InsideWorker;
  std::mutex FCallMutex; // one call at a time
  std::mutex FMutex;     // for sleeping and waking only
  std::condition_variable FWake, FDone;
  std::vector<std::thread> FWorkers;
  std::atomic<bool> FStopping{false};
  std::atomic<std::uint64_t> FGeneration{0};
  // Set by the caller before the generation changes; read by the workers of that generation.
  const std::function<void(std::size_t)>* FWork = nullptr;
  std::size_t FCount = 0;
  std::atomic<std::size_t> FWanted{0}, FActive{0}, FToWake{0};
  // The generation of the call (high half) and the helpers that joined it (low half).
  std::atomic<std::uint64_t> FJoined{0};
  static std::uint64_t JoinedOf(std::uint64_t Generation, std::uint64_t Helpers) {
    return (Generation & 0xffffffffu) << 32 | Helpers;
  }
  std::atomic<bool> FOpen{false};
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
