#pragma once
// The fast alignment kernels behind AlignLocal and AlignSubString: anti-diagonal SIMD passes
// with run-time dispatch, two direction bits per cell, and checkpoints so that long matrices are
// traced back a block at a time. Matrices kept whole are passed a strip of rows at a time with
// AVX2 and AVX-512, each diagonal of the strip held in registers. Results are identical to the
// plain kernels on every input.
#include "sequence/AlignmentLocal.h"

#include <cstdint>
#include <string>

namespace sequence::kernel {

enum class TOutcome {
  Done,
  NoMemory,       // BytesNeeded tells how much was asked for
  ScoresTooLarge, // scores could leave 32 bits: only the plain kernel's checked arithmetic fits
};

struct TLocalResult {
  std::string Aligned1, Aligned2;
  int Start1 = 0, Start2 = 0, End1 = 0, End2 = 0;
  std::uint64_t BytesNeeded = 0;
};

struct TSubStringResult {
  std::string Aligned;
  int Offset = 0;
  std::uint64_t BytesNeeded = 0;
};

// Inputs are checked by the callers (non-empty, no spaces, read not longer than precontig).
TOutcome AlignLocalFast(const std::string& Seq1, const std::string& Seq2, const REngScor& Scores,
                        TLocalResult& Result);
TOutcome AlignSubStringFast(const std::string& Precontig, const std::string& Read,
                            const REngScor& Scores, TSubStringResult& Result);

// Instruction sets, in rising order. The active one is the best the processor has unless a test
// or benchmark lowers it.
enum class TIsa { Scalar, Sse41, Avx2, Avx512 };
TIsa BestIsa();
TIsa ActiveIsa();
// Sets the active instruction set, never above BestIsa(); returns the one now active.
TIsa SetActiveIsa(TIsa Isa);
const char* IsaName(TIsa Isa);

// How large matrices are cut into blocks of diagonals; tests make the blocks small so that the
// checkpointed trace-back runs on short sequences too.
struct TBlocking {
  std::int64_t SingleBlockCells = std::int64_t(1) << 24; // up to this, keep every direction bit
  std::int64_t BlockDiagonals = 0;                       // below 3: chosen from the matrix size
};
TBlocking Blocking();
void SetBlocking(const TBlocking& Value);

} // namespace sequence::kernel
