#pragma once
// Runs Work(i) for every i in [0, Count) on up to Threads threads (0: one per core), pieces handed
// out one at a time so that long and short pieces even out. Returns when all have ended; the
// first exception of a piece is rethrown.
#include <cstddef>
#include <functional>

namespace mixora {

void ParallelLoop(size_t Count, unsigned Threads, const std::function<void(size_t)>& Work);

} // namespace mixora
