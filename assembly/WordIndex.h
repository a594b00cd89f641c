#pragma once
// Words of a fixed length as rolling hashes, and a set of them. A hash hit only says that a word
// may be shared: callers confirm it on the letters, so collisions never change a result.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assembly {

// Hash of every word of length W in Text; entry p is the word that starts at p (0-based). Empty
// when W < 1 or Text is shorter than W.
std::vector<uint64_t> WordHashes(std::string_view Text, int W);

// The diagonal (text position - read position) most of a read's shared words lie on, the
// smallest among equals: Hits sorted by diagonal (not empty), DiagonalOf giving a hit's.
template <class THit, class FDiagonal>
auto MostSharedDiagonal(const std::vector<THit>& Hits, FDiagonal DiagonalOf) {
  auto best = DiagonalOf(Hits.front());
  size_t bestCount = 0;
  for (size_t k = 0; k < Hits.size();) {
    size_t e = k;
    while (e < Hits.size() && DiagonalOf(Hits[e]) == DiagonalOf(Hits[k]))
      ++e;
    if (e - k > bestCount) best = DiagonalOf(Hits[k]), bestCount = e - k;
    k = e;
  }
  return best;
}

class TWordSet {
public:
  explicit TWordSet(const std::vector<uint64_t>& Hashes);
  bool Contains(uint64_t Hash) const;

private:
  std::vector<uint64_t> FTable; // open addressing; 0 marks an empty slot
  int FShift = 64;
  std::vector<uint64_t> FFilter; // a bit per stored hash: a clear bit means absent
  int FFilterShift = 64;
};

// The strand test of the precontig builder with the same answer as FindOnBothStrands for
// any texts (letter case ignored): 1 when a word of Text (all starts but the last) occurs in
// Target, else -1 when one of its reverse complement does, else 0.
// Long targets are searched in pieces on up to Threads threads (0: one per processor core).
int FindOnBothStrandsHashed(const std::string& TargetText, const std::string& ReadText, int WordLen,
                            unsigned Threads = 1);

} // namespace assembly
