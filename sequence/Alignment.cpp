/*
 * Aligns two sequences locally, stretches the aligned region without gaps until one sequence runs
 * out on each side, and reports the percentage of equal columns and the length of the result. The
 * yes/no checks compare those two numbers with limits, and the batch form measures one sequence
 * against many, spread over threads. An identity of -1 marks a pair whose alignment failed and is
 * passed up through the callers, while an empty sequence fails an assertion.
 */
#include "sequence/Alignment.h"

#include "foundation/clRamLog.h"
#include "platform/Assert.h"

#include <algorithm>
#include <exception>
#include <thread>

namespace sequence {

namespace {

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

// Extends the aligned region of A and B without gaps to the end of the shorter overhang on each
// side and measures it.
float MeasureOverlap(const std::string& A, const std::string& B, const std::string& AlignedA,
                     const std::string& AlignedB, int Start1, int Start2, int End1, int End2,
                     int& Overlap) {
  // Starts count from 1 and ends are inclusive. With Start1 = 4 and Start2 = 2, left is 1: one
  // letter is taken before each region, from index 2 of A and index 0 of B.
  const int left = std::min(Start1, Start2) - 1;
  const int right = std::min(int(A.size()) - End1, int(B.size()) - End2);
  const std::string full1 = A.substr(Start1 - 1 - left, left) + AlignedA + A.substr(End1, right);
  const std::string full2 = B.substr(Start2 - 1 - left, left) + AlignedB + B.substr(End2, right);
  // The loop below indexes both strings by the length of the first, so they must match.
  platform::Assert(full1.size() == full2.size(), "[Error] Overlap check error. " +
                                                     std::to_string(full1.size()) + "<>" +
                                                     std::to_string(full2.size()));
  const int overlap = int(full1.size());
  int mismatches = 0;
  for (int k = 0; k < overlap; ++k)
    if (UpperAscii(full1[k]) != UpperAscii(full2[k])) ++mismatches;
  Overlap = overlap;
  // With 20 columns and 3 mismatches this gives 85.
  return float(double(overlap - mismatches) * 100.0 / double(overlap));
}

} // namespace

float AlignAndMeasure(const std::string& A, const std::string& B, int& Overlap,
                      const REngScor& Scores, foundation::TRamLog* Log, TAlignKernel Kernel) {
  platform::Assert(!A.empty(), "Sample1 is empty.");
  platform::Assert(!B.empty(), "Sample2 is empty.");
  // The aligner works on these copies, because MeasureOverlap still needs the full sequences for
  // the overhangs.
  std::string alignedA = A, alignedB = B;
  int start1 = 0, start2 = 0, end1 = 0, end2 = 0;
  const auto align = Kernel == TAlignKernel::Fast ? AlignLocal : AlignLocalExact;
  // Overlap is left untouched on failure.
  if (!align(alignedA, alignedB, start1, start2, end1, end2, Scores, Log)) return -1;
  return MeasureOverlap(A, B, alignedA, alignedB, start1, start2, end1, end2, Overlap);
}

bool SequencesOverlap(const std::string& A, const std::string& B, const REngScor& Scores,
                      int IdentProc, int MinOverlap, foundation::TRamLog* Log,
                      TAlignKernel Kernel) {
  int overlap = 0;
  const float identity = AlignAndMeasure(A, B, overlap, Scores, Log, Kernel);
  // Exact comparison works because -1 is returned as a literal. Without this test a failed pair
  // could pass when the limits are low enough.
  if (identity == -1) return false;
  return identity >= float(IdentProc) && overlap >= MinOverlap;
}

bool SequencesOverlap(const std::string& A, const std::string& B, const REngScor& Scores,
                      const REngAsm& Asm, foundation::TRamLog* Log, TAlignKernel Kernel) {
  return SequencesOverlap(A, B, Scores, Asm.IdentProc, Asm.MinOverlap, Log, Kernel);
}

std::vector<TOverlapMeasure> AlignAndMeasureBatch(const std::string& A,
                                                  const std::vector<std::string>& Bs,
                                                  const REngScor& Scores, foundation::TRamLog* Log,
                                                  unsigned Threads) {
  platform::Assert(!A.empty(), "Sample1 is empty.");
  for (const std::string& b : Bs)
    platform::Assert(!b.empty(), "Sample2 is empty.");
  const std::size_t count = Bs.size();
  std::vector<TOverlapMeasure> result(count);
  // The log is not shared between threads: each entry's failure text is kept and logged after.
  std::vector<std::string> failures(count);
  // Workers need no lock: each writes only its own index range of the two presized vectors and
  // logs into its own local log.
  auto measureRange = [&](std::size_t from, std::size_t to) {
    foundation::TRamLog local;
    for (std::size_t k = from; k < to; ++k) {
      int overlap = 0;
      const float identity = AlignAndMeasure(A, Bs[k], overlap, Scores, Log ? &local : nullptr);
      if (identity != -1) {
        result[k] = {identity, overlap};
      } else if (local.Count() > 0) {
        failures[k] = foundation::TRamLog::TextOfRawLine(local.Lines().back());
        // Cleared so that this text is not taken for a later entry's failure.
        local.Clear(false);
      }
    }
  };
  // hardware_concurrency may return 0 when the number is unknown.
  if (Threads == 0) Threads = std::max(1u, std::thread::hardware_concurrency());
  // An empty batch gives 0 workers and takes the direct path below, which then does nothing.
  const std::size_t workers = std::min<std::size_t>(Threads, count);
  if (workers <= 1) {
    measureRange(0, count);
  } else {
    // An internal error on a worker reaches the caller as it would without threads.
    std::vector<std::exception_ptr> errors(workers);
    std::vector<std::thread> pool;
    for (std::size_t w = 0; w < workers; ++w)
      pool.emplace_back([&, w] {
        try {
          // Neighbouring ranges share their bounds, so each entry is measured once: 10 entries on
          // 4 workers split at 0, 2, 5, 7 and 10.
          measureRange(count * w / workers, count * (w + 1) / workers);
        } catch (...) {
          errors[w] = std::current_exception();
        }
      });
    // All threads are joined before anything is rethrown, as destroying a joinable thread ends the
    // program. If several failed, the lowest-numbered worker's error is the one passed on.
    for (auto& t : pool)
      t.join();
    for (const auto& error : errors)
      if (error) std::rethrow_exception(error);
  }
  // Failures are logged in the order of Bs, whichever thread finished first.
  for (const std::string& failure : failures)
    if (Log && !failure.empty()) Log->AddError(failure);
  return result;
}

} // namespace sequence
