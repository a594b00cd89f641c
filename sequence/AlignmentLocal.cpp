/*
 * Finds the best-scoring local alignment of two strings and puts the aligned region in place of
 * the inputs. AlignLocal checks the strings and runs the fast kernel; when that reports scores too
 * large for it, the call passes to AlignLocalExact, which fills full score and direction matrices
 * row by row and walks back from the best cell. Strings and positions are written once an
 * alignment is complete, so a false return leaves them as they were.
 */
#include "sequence/AlignmentLocal.h"

#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "sequence/AlignKernel.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <new>
#include <stdexcept>

namespace sequence {

void REngScor::SetDefaultValues() {
  Match = 10;
  NonMatch = -9;
  GapOpen = -11;
}

namespace detail {

void LogAlignMemoryError(foundation::TRamLog* Log, const char* Prefix, std::uint64_t Bytes) {
  if (!Log) return;
  Log->AddError(std::string(Prefix) +
                "There is not sufficient memory to complete this alignment!  Memory required: " +
                std::to_string(Bytes / 1024) + " KBytes. Details: " + AlignMemoryHelpAddress);
}

// A cell takes 4 score bytes and 1 direction byte, and each side has one border cell: 1000 by 1000
// letters give 1001 * 1001 = 1,002,001 cells and 5,010,005 bytes.
bool PlainMatrixBytes(std::size_t Len1, std::size_t Len2, std::uint64_t& Bytes) {
  std::uint64_t cells = 0;
  if (__builtin_mul_overflow(std::uint64_t(Len1) + 1, std::uint64_t(Len2) + 1, &cells))
    return false;
  return !__builtin_mul_overflow(cells, std::uint64_t(5), &Bytes);
}

void CheckAlignInput(const std::string& Seq, const char* Name) {
  platform::Assert(!Seq.empty(), std::string(Name) + " is empty.");
  platform::Assert(Seq.find(' ') == std::string::npos, std::string(Name) + " contains spaces.");
  // Keeps the 1-based positions, which can reach length + 1, within an int.
  platform::Assert(Seq.size() < INT_MAX, std::string(Name) + " is too long.");
}

bool TPlainMatrix::Allocate(const std::string& Seq1, const std::string& Seq2,
                            foundation::TRamLog* Log, const char* Prefix) {
  const std::size_t len1 = Seq1.size(), len2 = Seq2.size();
  std::uint64_t bytes = 0;
  if (!PlainMatrixBytes(len1, len2, bytes)) {
    if (Log) Log->AddError(std::string(Prefix) + "Not enough memory!");
    return false;
  }
  Cols = len1 + 1;
  const std::size_t cells = Cols * (len2 + 1);
  try {
    // The trailing () zeroes the cells; the local fill reads row 0 and column 0 as scores of 0
    // without setting them.
    S.reset(new std::int32_t[cells]());
    B.reset(new char[cells]());
  } catch (const std::bad_alloc&) {
    S.reset();
    LogAlignMemoryError(Log, Prefix, bytes);
    return false;
  }
  for (std::size_t i = 1; i <= len1; ++i)
    B[i] = Seq1[i - 1];
  for (std::size_t j = 1; j <= len2; ++j)
    B[j * Cols] = Seq2[j - 1];
  return true;
}

} // namespace detail

using namespace detail;

bool AlignLocalExact(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                     int& End2, const REngScor& Scores, foundation::TRamLog* Log) {
  detail::CheckAlignInput(Seq1, "Seq1");
  detail::CheckAlignInput(Seq2, "Seq2");
  const std::size_t len1 = Seq1.size(), len2 = Seq2.size();
  TPlainMatrix matrix;
  if (!matrix.Allocate(Seq1, Seq2, Log, "Local Align")) return false;
  const std::size_t cols = matrix.Cols;
  std::int32_t* const S = matrix.S.get();
  char* const B = matrix.B.get();

  std::int32_t best = 0;
  std::size_t endJ = 0, endI = 0;
  for (std::size_t j = 1; j <= len2; ++j) {
    const std::int32_t* prev = &S[(j - 1) * cols];
    std::int32_t* cur = &S[j * cols];
    char* dir = &B[j * cols];
    for (std::size_t i = 1; i <= len1; ++i) {
      const std::int32_t diag =
          AddChecked(prev[i - 1], Seq1[i - 1] == Seq2[j - 1] ? Scores.Match : Scores.NonMatch);
      const std::int32_t up = AddChecked(prev[i], Scores.GapOpen);
      const std::int32_t left = AddChecked(cur[i - 1], Scores.GapOpen);
      std::int32_t value;
      // Ties decide where gaps land among equally scored alignments: up wins over an equal
      // diagonal or left, and the diagonal wins over an equal left.
      if (diag > up) {
        if (diag >= left) {
          dir[i] = DirDiag;
          value = diag;
        } else {
          dir[i] = DirLeft;
          value = left;
        }
      } else if (up >= left) {
        dir[i] = DirUp;
        value = up;
      } else {
        dir[i] = DirLeft;
        value = left;
      }
      cur[i] = value > 0 ? value : 0;
      // With >= the last of equal cells in row order becomes the end. As best starts at 0, input
      // with no positive cell ends at the last cell, where the trace stops at once: both strings
      // come back empty and each Start is End + 1.
      if (cur[i] >= best) {
        best = cur[i];
        endJ = j;
        endI = i;
      }
    }
  }

  std::string out1, out2;
  std::size_t j = endJ, i = endI;
  while (j >= 1 && i >= 1 && S[j * cols + i] != 0) {
    switch (B[j * cols + i]) {
    case DirDiag:
      out1 += Seq1[i - 1];
      out2 += Seq2[j - 1];
      --i;
      --j;
      break;
    case DirLeft:
      out1 += Seq1[i - 1];
      out2 += '-';
      --i;
      break;
    case DirUp:
      out1 += '-';
      out2 += Seq2[j - 1];
      --j;
      break;
    default:
      throw platform::EAssertionFailed("Direction is unknown!");
    }
  }
  std::reverse(out1.begin(), out1.end());
  std::reverse(out2.begin(), out2.end());
  platform::Assert(out1.size() == out2.size(), "Aligned sequences differ in length.");
  // The walk stops one cell before the first aligned pair. With the default scores, ACG against CG
  // ends at i = 3, j = 2 and stops at i = 1, j = 0, so Start1 is 2 and Start2 is 1.
  Start1 = int(i) + 1;
  Start2 = int(j) + 1;
  End1 = int(endI);
  End2 = int(endJ);
  Seq1 = std::move(out1);
  Seq2 = std::move(out2);
  return true;
}

bool AlignLocal(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                int& End2, const REngScor& Scores, foundation::TRamLog* Log) {
  detail::CheckAlignInput(Seq1, "Seq1");
  detail::CheckAlignInput(Seq2, "Seq2");
  kernel::TLocalResult r;
  switch (kernel::AlignLocalFast(Seq1, Seq2, Scores, r)) {
  case kernel::TOutcome::Done:
    break;
  case kernel::TOutcome::NoMemory:
    detail::LogAlignMemoryError(Log, "Local Align", r.BytesNeeded);
    return false;
  // The plain kernel needs the unaligned strings, so nothing may be moved into Seq1 or Seq2 before
  // this point.
  case kernel::TOutcome::ScoresTooLarge:
    return AlignLocalExact(Seq1, Seq2, Start1, Start2, End1, End2, Scores, Log);
  }
  Start1 = r.Start1;
  Start2 = r.Start2;
  End1 = r.End1;
  End2 = r.End2;
  Seq1 = std::move(r.Aligned1);
  Seq2 = std::move(r.Aligned2);
  return true;
}

} // namespace sequence
