// Score-only pass on AVX2 (compiled with its own flags; called only when the processor has it).
#include "sequence/AlignKernelScore.h"
#include "sequence/AlignKernelScorePass.h"

namespace sequence::kernel::detail {

// Binds the shared pass templates to 16 lanes of 16 bits, so that each function here only forwards
// its arguments and the caller's buffers must suit that width.
void SubStringEndsAvx2(const RSubStringTask& Task, const REngScor& Scores, std::int16_t* Work,
                       std::int32_t* Score, std::int32_t* Column) {
  // Work (Rows + 1 vectors) and Task.Profile are accessed through vector pointers, so both must be
  // 32-byte aligned.
  SubStringEndsPass<TScoreV16, 16>(Task, Scores, Work, Score, Column);
}

void LocalBestAvx2(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb, std::int64_t L2,
                   const REngScor& Scores, std::int64_t Deficit, std::int16_t* Work,
                   std::int64_t& Best, std::int64_t& BestJ, std::int64_t& BestI) {
  // Loads go through memcpy, so Work needs no vector alignment; with L1 = 100 it holds 3 * (100 +
  // 32 + 2) = 402 values.
  LocalBestPass<TScoreV16, 16>(A, L1, Rb, L2, Scores, Deficit, Work, Best, BestJ, BestI);
}

void LocalStripAvx2(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R, int Blocks,
                    const REngScor& Scores, int Threshold, std::int64_t& Best, std::int64_t& BestJ,
                    std::int64_t& BestI, std::vector<std::int64_t>& Alive) {
  // Blocks = 3 means 48 rows, so R needs 48 letters and Q 48 never-matching ones on each side.
  LocalStripPass<TScoreV16, 16>(Q, L1, R, Blocks, Scores, Threshold, Best, BestJ, BestI, Alive);
}

} // namespace sequence::kernel::detail
