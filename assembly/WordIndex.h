#pragma once
// Words of a fixed length as rolling hashes, and a set of them. A hash hit only says that a word
// may be shared: callers confirm it on the letters, so collisions never change a result.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace assembly {

// Hash of every word of length W in Text; entry p is the word that starts at p (0-based). Empty
// when W < 1 or Text is shorter than W.
std::vector<uint64_t> WordHashes(std::string_view Text, int W);

// The value that occurs most often in Values (the smallest of equally frequent ones); Values, not
// empty, is sorted on the way. Word hits vote with it for the diagonal a read lies on.
std::int64_t MostFrequent(std::vector<std::int64_t>& Values);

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
