#pragma once
// The all-against-all search for reads that overlap. A pair is aligned only when a word of the
// second read (forward, then reverse-complemented) occurs in the first one. The fast form builds
// each line's words once as hashes and tests pairs side by side; the caller applies the outcomes
// in pair order, so links and log lines come out as in the plain pair-by-pair search.
#include "assembly/WordIndex.h"
#include "sequence/Alignment.h"
#include "sequence/Cube.h"

#include <cstdint>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace assembly {

class TNeighborSearch {
public:
  // Lines are read once here (their good bases); they must not change while the search runs.
  TNeighborSearch(const std::vector<sequence::TCubeObj*>& Lines, const sequence::REngAsm& Asm,
                  const sequence::REngScor& Scores, foundation::TRamLog* Log, unsigned Threads);

  struct ROutcome {
    bool Linked = false;
    std::vector<std::string> LogLines; // raw lines the alignments wrote
  };

  // End (exclusive) of the block of rows, from Row, that is tested in one go.
  int NextBlockEnd(int Row) const;
  // Outcomes of the pairs (i, j), First <= i < End, i < j, in row order.
  std::vector<ROutcome> TestRows(int First, int End) const;
  // Writes the outcome's log lines and links the pair when it overlaps.
  void Apply(const ROutcome& Outcome, sequence::TCubeObj& A, sequence::TCubeObj& B) const;

  // The plain test of one pair: a substring search per word of B, then the overlap test on the
  // first shared word, forward and then reverse-complemented.
  static bool SharedWordOverlap(sequence::TCubeObj& A, sequence::TCubeObj& B,
                                const sequence::REngAsm& Asm, const sequence::REngScor& Scores,
                                foundation::TRamLog* Log, sequence::TAlignKernel Kernel);

private:
  // One line's upper-case good bases, both strands, and its words as hashes.
  struct RLineWords {
    std::string Text[2];             // forward, reverse complement
    std::vector<uint64_t> Starts[2]; // hashes of the words that are tried (all but the last)
    TWordSet All{{}};                // every word of the forward text
  };

  std::vector<RLineWords> FWords;
  // Per line j, per line i < j: bit 0 when a forward word of j may occur in i, bit 1 when a
  // reverse-complement word may.
  std::vector<std::vector<uint8_t>> FCandidates;
  sequence::REngAsm FAsm;
  sequence::REngScor FScores;
  foundation::TRamLog* FLog;
  unsigned FThreads;

  void BuildWords(RLineWords& Words) const;
  void FindCandidates();
  bool SharesWord(const RLineWords& A, const RLineWords& B, int Strand) const;
  ROutcome TestPair(int i, int j) const;
};

} // namespace assembly
