#pragma once
// Overlap and identity of two reads from their local alignment, and the assembler's acceptance
// rule on that measure.
#include "sequence/AlignmentLocal.h"
#include "sequence/QuarnDNA.h"

#include <string>
#include <vector>

namespace sequence {

// Which kernel carries the local alignment: the fast one, or the plain one it is checked against.
enum class TAlignKernel { Fast, Exact };

// Overlap length and identity percent of A and B (both non-empty): the local alignment extended
// without gaps to the end of the shorter overhang on each side. Returns the identity (letters
// compared case-insensitively) or -1 when the alignment failed; Overlap is written only on
// success.
float AlignAndMeasure(const std::string& A, const std::string& B, int& Overlap,
                      const REngScor& Scores, foundation::TRamLog* Log,
                      TAlignKernel Kernel = TAlignKernel::Fast);

// True when identity >= IdentProc and Overlap >= MinOverlap (the thresholds of the assembler
// parameters); a failed alignment is rejected.
bool SequencesOverlap(const std::string& A, const std::string& B, const REngScor& Scores,
                      int IdentProc, int MinOverlap, foundation::TRamLog* Log,
                      TAlignKernel Kernel = TAlignKernel::Fast);
// The same with the thresholds of an assembler parameter record (its WordSize is not used).
bool SequencesOverlap(const std::string& A, const std::string& B, const REngScor& Scores,
                      const REngAsm& Asm, foundation::TRamLog* Log,
                      TAlignKernel Kernel = TAlignKernel::Fast);

// One read measured against many (the neighbour search): entry k is AlignAndMeasure(A, Bs[k]),
// with Identity -1 (and Overlap 0) where that alignment failed; failures are logged in entry
// order. The alignments run on up to Threads threads (0: one per processor core).
struct TOverlapMeasure {
  float Identity = -1;
  int Overlap = 0;
};
std::vector<TOverlapMeasure> AlignAndMeasureBatch(const std::string& A,
                                                  const std::vector<std::string>& Bs,
                                                  const REngScor& Scores, foundation::TRamLog* Log,
                                                  unsigned Threads = 0);

} // namespace sequence
