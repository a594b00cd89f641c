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
  // Lines are read once here (their good bases, each line by one thread); they must not change
  // while the search runs.
  TNeighborSearch(const std::vector<sequence::TCubeObj*>& Lines, const sequence::REngAsm& Asm,
                  const sequence::REngScor& Scores, foundation::TRamLog* Log, unsigned Threads);

  struct ROutcome {
    bool Linked = false;
    std::vector<std::string> LogLines; // raw lines the alignments wrote
  };
  // A line that may overlap a given one: one of its words occurs there (bit 0: a forward word,
  // bit 1: a reverse-complement word).
  struct RPartner {
    int Line = 0;
    uint8_t Strands = 0;
  };

  // The lines j > Row that may overlap line Row, ascending. Every other pair (Row, j) is tested
  // without an alignment and gives no link and no log line.
  const std::vector<RPartner>& Partners(int Row) const { return FPartners[size_t(Row)]; }
  // End (exclusive) of the block of rows, from Row, whose pairs are tested in one go.
  int NextBlockEnd(int Row) const;
  // Outcomes of the partners of the rows First <= i < End, in row order.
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
    std::vector<uint64_t> Distinct;  // every word of the forward text, once, mixed and sorted
    TWordSet All{{}};                // the same as a set
  };
  // The words of all lines, found by hash: an entry per distinct word of each line, the
  // entries of one bucket in line order.
  struct RWordOwner {
    uint32_t Tag = 0; // hash bits that the bucket number does not use
    int32_t Line = 0;
  };

  std::vector<RLineWords> FWords;
  std::vector<uint32_t> FBucketStart; // one more than the buckets
  std::vector<RWordOwner> FOwners;
  int FBucketShift = 64;
  std::vector<std::vector<RPartner>> FPartners; // per row
  sequence::REngAsm FAsm;
  sequence::REngScor FScores;
  foundation::TRamLog* FLog;
  unsigned FThreads;

  void BuildWords(RLineWords& Words) const;
  void BuildOwners();
  // The lines i < j that hold one of line j's words, with the strands that share it.
  std::vector<RPartner> EarlierPartners(int j) const;
  void FindPartners();
  bool SharesWord(const RLineWords& A, const RLineWords& B, int Strand) const;
  ROutcome TestPair(int i, const RPartner& Partner) const;
};

} // namespace assembly
