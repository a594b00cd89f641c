/*
 * Worker threads, the calling one among them, draw the next index from a shared counter until it
 * reaches Count or a piece throws.
 */
#include "apps/mixora/ParallelLoop.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace mixora {

void ParallelLoop(size_t Count, unsigned Threads, const std::function<void(size_t)>& Work) {
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  const size_t workers = std::min<size_t>(Threads, Count);
  std::atomic<size_t> next{0};
  std::exception_ptr failure;
  std::mutex failureLock;
  const auto run = [&] {
    for (size_t i; (i = next.fetch_add(1)) < Count;) {
      try {
        Work(i);
      } catch (...) {
        const std::lock_guard lock(failureLock);
        if (!failure) failure = std::current_exception();
        // Stops the handing out of further pieces; those already running finish.
        next = Count;
      }
    }
  };
  if (workers <= 1) {
    run();
  } else {
    // The threads are joined when this block ends, so failure can be read below without the lock.
    std::vector<std::jthread> pool;
    for (size_t t = 1; t < workers; ++t)
      pool.emplace_back(run);
    run();
  }
  if (failure) std::rethrow_exception(failure);
}

} // namespace mixora
