#pragma once
// Alignments of a read against the long precontig that look only where the best alignment can
// lie. Shared words of K letters give the diagonals a good alignment must touch; a banded
// alignment along the best of them gives a score the best alignment reaches at least; that score
// caps the mismatches and gaps of every alignment that could still win, and so the columns it can
// occupy. The plain kernels then run on that window alone. When the cap proves nothing (a short
// overlap, a read full of errors, a repeat spread over the whole precontig) the local alignment is
// cut into overlapping pieces aligned side by side, and the read placement runs on the whole
// precontig. Results are identical to the whole-matrix alignments on every input.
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

// The words of a text that does not change (the final precontig), for many reads.
class TTextWords {
public:
  TTextWords(std::string_view Text, int K);
  // False when the read shares more than Limit words with the text (a repeat: not worth it).
  bool Diagonals(std::string_view Read, std::size_t Limit, TDiagonalHits& Hits) const;
  int WordLength() const { return FK; }

private:
  std::vector<std::pair<std::uint64_t, int>> FWords; // hash, position; sorted
  int FK;
};

// The same for a text seen once: the text is scanned on up to Threads threads.
bool ScanDiagonals(std::string_view Text, std::string_view Read, int K, unsigned Threads,
                   std::size_t Limit, TDiagonalHits& Hits);

// What the pruned alignments did, counted since the start of the process (for benchmarks and
// tests).
struct RPrunedCounters {
  std::atomic<std::uint64_t> Windows{0}; // aligned in a window only
  std::atomic<std::uint64_t> Pieces{0};  // local: cut into pieces over the whole precontig
  std::atomic<std::uint64_t> Whole{0};   // aligned over the whole precontig in one go
};
RPrunedCounters& PrunedCounters();

// Word length of the search for diagonals.
inline constexpr int kPrunedWordLength = 16;

// AlignLocal (Seq1 the precontig, Seq2 the read) with the same results, on up to Threads threads.
bool AlignLocalPruned(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                      int& End2, const sequence::REngScor& Scores, foundation::TRamLog* Log,
                      unsigned Threads);

// AlignSubString with the same results; Words are the words of Precontig (absent: the whole
// precontig is aligned).
bool AlignSubStringPruned(const std::string& Precontig, const TTextWords* Words, std::string& Read,
                          int& Offset, const sequence::REngScor& Scores, foundation::TRamLog* Log);

} // namespace assembly
