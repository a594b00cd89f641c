#pragma once
// Alignments of a read against the long precontig that trace back only where the best alignment
// can lie, with results identical to the whole-matrix alignments on every input. A score-only
// pass over the whole precontig (16-bit SIMD) finds the best score and the cell where the best
// alignment ends, with the plain kernels' tie rules; since every mismatch and gap costs, that
// score caps how many columns the alignment can span, and the plain kernel traces it back in
// those columns only.
//
// Merging (local alignment, one read at a time): the pass is cut into pieces of columns scored
// side by side, each with enough columns before it to hold any alignment ending in it.
// Placement (read against precontig, many reads): one pass scores a group of reads, one per
// vector lane; a banded alignment along the line through the words a read shares with the
// precontig gives a score its best alignment reaches at least, and the pass skips the cells that
// cannot lead to that score (the marks of the precontig, which no read holds, cost every
// alignment that crosses them). Reads placed near one another share a group, so that the cells
// alive along their alignments lie in one stretch of columns.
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

// What the pruned alignments did, counted since the start of the process (for benchmarks and
// tests).
struct RPrunedCounters {
  std::atomic<std::uint64_t> Pieces{0};  // local: scored in pieces, traced in a window
  std::atomic<std::uint64_t> Whole{0};   // aligned over the whole precontig in one go
  std::atomic<std::uint64_t> Scored{0};  // placement: scored in a group, traced in a window
  std::atomic<std::uint64_t> Floored{0}; // placed or merged with a floor
};
RPrunedCounters& PrunedCounters();

class TPrecontigWords;

// AlignLocal (Seq1 the precontig, Seq2 the read) with the same results, on up to Threads threads.
// Words, when given, indexes Seq1's letters: the read's words found there tell where to look for
// the floor, instead of a walk over the whole precontig.
bool AlignLocalPruned(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                      int& End2, const sequence::REngScor& Scores, foundation::TRamLog* Log,
                      unsigned Threads, const TPrecontigWords* Words = nullptr);

// One read to place on the precontig: its upper-case good bases in, its aligned form (as
// AlignSubString gives it) and offset out.
struct RPlacement {
  std::string Aligned;
  int Offset = 0;
  bool Placed = false;
  std::vector<std::string> Failure; // raw log lines of a failed alignment
};

// The words of the finished precontig, to find for each read a diagonal its best alignment lies
// near; a banded alignment along it gives the score the best one reaches at least.
class TPlacementIndex {
public:
  explicit TPlacementIndex(std::string_view Precontig);
  // The floor for Read, or sequence::kernel::kNoFloor; Diagonal (when given) receives the
  // diagonal (precontig position - read position) most of its words lie on, or INT_MAX when
  // there is no floor.
  std::int64_t Floor(const std::string& Precontig, const std::string& Read,
                     const sequence::REngScor& Scores, int* Diagonal = nullptr) const;

private:
  std::vector<std::pair<std::uint64_t, int>> FWords; // hash, position
  // FWords[FBuckets[b]..FBuckets[b + 1]) hold the hashes whose top FBucketBits bits are b, in
  // position order.
  std::vector<std::uint32_t> FBuckets;
  int FBucketBits = 0;
  std::size_t Bucket(std::uint64_t Hash) const;
};

// AlignSubString of each of Count reads from First against Precontig, with the same results: the
// reads (up to sequence::kernel::ScoreLanes() of them) are scored together in one pass over the
// precontig (skipping, when Index is given, the cells that cannot lead to a read's floor), then
// each is traced back in the columns its best alignment can reach. Failures are logged into the
// entries at the verbosity of Log (absent: not logged).
void PlaceReads(const std::string& Precontig, const TPlacementIndex* Index, RPlacement* First,
                std::size_t Count, const sequence::REngScor& Scores,
                const foundation::TRamLog* Log);

// PlaceReads of any number of reads, on up to Threads threads (0: one per processor core): the
// reads are put in groups by the place their floors were found at, so that the cells a group's
// pass cannot skip lie close together.
void PlaceAllReads(const std::string& Precontig, const TPlacementIndex& Index, RPlacement* First,
                   std::size_t Count, const sequence::REngScor& Scores,
                   const foundation::TRamLog* Log, unsigned Threads);

} // namespace assembly
