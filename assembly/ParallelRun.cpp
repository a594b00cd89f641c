#include "assembly/ParallelRun.h"

#include "foundation/clRamLog.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

namespace assembly {

void ParallelFor(std::size_t Count, unsigned Threads,
                 const std::function<void(std::size_t)>& Work) {
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t workers = std::min<std::size_t>(Threads, Count);
  if (workers <= 1) {
    for (std::size_t k = 0; k < Count; ++k)
      Work(k);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::exception_ptr> errors(Count);
  std::vector<std::thread> pool;
  pool.reserve(workers);
  for (std::size_t w = 0; w < workers; ++w)
    pool.emplace_back([&] {
      for (std::size_t k = next++; k < Count; k = next++) {
        try {
          Work(k);
        } catch (...) {
          errors[k] = std::current_exception();
        }
      }
    });
  for (std::thread& t : pool)
    t.join();
  for (const std::exception_ptr& error : errors)
    if (error) std::rethrow_exception(error);
}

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
