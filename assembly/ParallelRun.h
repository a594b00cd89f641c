#pragma once
// Runs independent pieces of work side by side. The caller applies their results in its own
// order afterwards, so the outcome never depends on the number of threads.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace assembly {

// Calls Work(k) for every k in [0, Count) on up to Threads threads (0: one per processor core).
// The first exception thrown by a piece, in piece order, reaches the caller once all have ended.
// The threads are kept between calls (one pool for the process, grown to the largest Threads
// asked for); a call made from inside a piece of work, or while another call runs, works on the
// calling thread alone. NextCallFollows: the caller makes another call right after this one, so
// the threads wait for it awake a moment (else they sleep at once and spend no processor time).
void ParallelFor(std::size_t Count, unsigned Threads, const std::function<void(std::size_t)>& Work,
                 bool NextCallFollows = false);

// The caller is about to call ParallelFor on Threads threads after some work of its own: the
// threads are woken now, so that the call finds them awake.
void ParallelWakeAhead(unsigned Threads);

// Threads the pool has started so far (the calling thread not counted).
std::size_t PoolThreadsStarted();

// Writes raw lines that a piece of work logged into a log of its own into Log, each at its level
// (plain lines as plain messages), as if the work had logged there itself.
void ReplayLog(foundation::TRamLog& Log, const std::vector<std::string>& RawLines);

} // namespace assembly
