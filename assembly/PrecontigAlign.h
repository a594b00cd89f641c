#pragma once
// Alignments of a read against the long precontig that trace back only where the best alignment
// can lie, with results identical to the whole-matrix alignments on every input.
//
// Merging (local alignment): shared words of K letters give the diagonals a good alignment must
// touch; a banded alignment along the best of them gives a score the best alignment reaches at
// least; that score caps the mismatches and gaps of every alignment that could still win, and so
// the columns it can occupy, and the plain kernel runs on that window alone. When the cap proves
// nothing (a short overlap, a read full of errors, a precontig full of marks) the alignment is cut
// into overlapping pieces aligned side by side.
//
// Placement: a score-only pass over the whole precontig for a group of reads at once finds each
// read's best score and end column; the score caps the columns the alignment can span.
#include "sequence/AlignmentLocal.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace assembly {

// Diagonals (text position - read position, both 0-based) on which the text and the read share a
// word, with the number of shared words on each, sorted by diagonal.
using TDiagonalHits = std::vector<std::pair<int, int>>;

// The same for a text seen once: the text is scanned on up to Threads threads.
bool ScanDiagonals(std::string_view Text, std::string_view Read, int K, unsigned Threads,
                   std::size_t Limit, TDiagonalHits& Hits);

// What the pruned alignments did, counted since the start of the process (for benchmarks and
// tests).
struct RPrunedCounters {
  std::atomic<std::uint64_t> Windows{0}; // aligned in a window only
  std::atomic<std::uint64_t> Pieces{0};  // local: cut into pieces over the whole precontig
  std::atomic<std::uint64_t> Whole{0};   // aligned over the whole precontig in one go
  std::atomic<std::uint64_t> Scored{0};  // placement: scored in a group, traced in a window
};
RPrunedCounters& PrunedCounters();

// Word length of the search for diagonals.
inline constexpr int kPrunedWordLength = 16;

// AlignLocal (Seq1 the precontig, Seq2 the read) with the same results, on up to Threads threads.
bool AlignLocalPruned(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                      int& End2, const sequence::REngScor& Scores, foundation::TRamLog* Log,
                      unsigned Threads);

// One read to place on the precontig: its upper-case good bases in, its aligned form (as
// AlignSubString gives it) and offset out.
struct RPlacement {
  std::string Aligned;
  int Offset = 0;
  bool Placed = false;
  std::vector<std::string> Failure; // raw log lines of a failed alignment
};

// AlignSubString of each of Count reads from First against Precontig, with the same results: the
// reads (up to sequence::kernel::ScoreLanes() of them) are scored together in one pass over the
// precontig, then each is traced back in the columns its best alignment can reach. Failures are
// logged into the entries at the verbosity of Log (absent: not logged).
void PlaceReads(const std::string& Precontig, RPlacement* First, std::size_t Count,
                const sequence::REngScor& Scores, const foundation::TRamLog* Log);

} // namespace assembly
