/*
 * Places a whole read on a longer precontig by scoring the read end to end while leaving the
 * precontig's ends free of charge. AlignSubString tries the fast kernel and turns to
 * AlignSubStringExact when the scores are too large for it. The plain version fills the shared
 * matrix type, picks the best cell of the last row and traces back to the read's first letter or
 * the precontig's left end.
 */
#include "sequence/AlignmentSubStr.h"

#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "sequence/AlignKernel.h"

#include <algorithm>

namespace sequence {

using namespace detail;

namespace {

void CheckSubStringInput(const std::string& Precontig, const std::string& Read) {
  detail::CheckAlignInput(Precontig, "Precontig");
  detail::CheckAlignInput(Read, "Read");
  platform::Assert(Read.size() <= Precontig.size(),
                   "Substring Align Substring is bigger than Precontig");
}

} // namespace

bool AlignSubStringExact(const std::string& Precontig, std::string& Read, int& Offset,
                         const REngScor& Scores, foundation::TRamLog* Log) {
  CheckSubStringInput(Precontig, Read);
  const std::size_t m = Precontig.size(), n = Read.size();
  TPlainMatrix matrix;
  if (!matrix.Allocate(Precontig, Read, Log, "Substring Align")) return false;
  const std::size_t cols = matrix.Cols;
  std::int32_t* const S = matrix.S.get();
  char* const B = matrix.B.get();
  // Read letters placed before the precontig cost a gap each: with GapOpen -11, two of them start
  // at -22. Row 0 stays 0, which is what lets the read begin at any column for free.
  for (std::size_t j = 1; j <= n; ++j)
    S[j * cols] = AddChecked(S[(j - 1) * cols], Scores.GapOpen);

  for (std::size_t j = 1; j <= n; ++j) {
    const std::int32_t* prev = &S[(j - 1) * cols];
    std::int32_t* cur = &S[j * cols];
    char* dir = &B[j * cols];
    for (std::size_t i = 1; i <= m; ++i) {
      const std::int32_t diag =
          AddChecked(prev[i - 1], Precontig[i - 1] == Read[j - 1] ? Scores.Match : Scores.NonMatch);
      const std::int32_t up = AddChecked(prev[i], Scores.GapOpen);
      const std::int32_t left = AddChecked(cur[i - 1], Scores.GapOpen);
      // Scores are not cut off at 0, since the read may not be shortened. Ties go to left first,
      // then up, then the diagonal, unlike in the local kernel.
      if (diag > left) {
        if (diag > up) {
          dir[i] = DirDiag;
          cur[i] = diag;
        } else {
          dir[i] = DirUp;
          cur[i] = up;
        }
      } else if (left < up) {
        dir[i] = DirUp;
        cur[i] = up;
      } else {
        dir[i] = DirLeft;
        cur[i] = left;
      }
    }
  }

  // End column: the greatest score of the last row, the first column among equals.
  const std::int32_t* last = &S[n * cols];
  std::size_t endI = 1;
  for (std::size_t i = 2; i <= m; ++i)
    if (last[i] > last[endI]) endI = i;

  std::string traced;
  std::size_t j = n, i = endI;
  while (j >= 1 && i >= 1) {
    switch (B[j * cols + i]) {
    case DirLeft:
      traced += '^';
      --i;
      break;
    case DirDiag:
      traced += Read[j - 1];
      --i;
      --j;
      break;
    case DirUp:
      // A read letter with no partner in the precontig is kept without a mark, so the aligned read
      // does not show where it was inserted.
      traced += Read[j - 1];
      --j;
      break;
    default:
      throw platform::EAssertionFailed("Direction is unknown!");
    }
  }
  // Read letters left when the trace reaches the precontig's first column hang off its left
  // end: keep them, so that no letter of the read is lost.
  const std::size_t hanging = j;
  for (; j >= 1; --j)
    traced += Read[j - 1];
  std::reverse(traced.begin(), traced.end());
  Read = std::move(traced);
  // At most one of the two terms is above 0. GT on ACGT stops at i = 2 with nothing hanging,
  // giving 2; a trace that reaches column 0 with two letters left gives -2.
  Offset = int(i) - int(hanging);
  return true;
}

bool AlignSubString(const std::string& Precontig, std::string& Read, int& Offset,
                    const REngScor& Scores, foundation::TRamLog* Log) {
  CheckSubStringInput(Precontig, Read);
  kernel::TSubStringResult r;
  switch (kernel::AlignSubStringFast(Precontig, Read, Scores, r)) {
  case kernel::TOutcome::Done:
    break;
  case kernel::TOutcome::NoMemory:
    detail::LogAlignMemoryError(Log, "Substring Align", r.BytesNeeded);
    return false;
  case kernel::TOutcome::ScoresTooLarge:
    return AlignSubStringExact(Precontig, Read, Offset, Scores, Log);
  }
  Read = std::move(r.Aligned);
  Offset = r.Offset;
  return true;
}

} // namespace sequence
