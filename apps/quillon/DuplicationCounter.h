#pragma once
// Counts how often each distinct sequence occurs, for the duplication levels and the table of
// overrepresented sequences. At most a given number of distinct sequences are admitted per pass;
// later new ones are ignored, known ones still counted.
#include "apps/quillon/ReadStatistics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quillon {

class TDuplicationCounter {
public:
  explicit TDuplicationCounter(int MaxUnique);

  void Add(std::string_view Sequence);
  void Clear();
  // 0 when the sequence was not counted.
  int64_t CountOf(std::string_view Sequence) const;
  size_t Distinct() const { return FKeys.size(); }
  // The counted sequences in the order they were first seen.
  std::vector<std::pair<std::string_view, int64_t>> Entries() const;

private:
  // Open addressing over the hashes: a look-up touches one small slot array and compares a key
  // only when its hash matches, which keeps a pass over millions of reads cheap.
  struct RSlot {
    uint64_t Hash = 0;
    uint32_t Entry = 0; // index into FKeys + 1; 0: empty
  };
  // The slot of the sequence, or the empty slot where it belongs.
  size_t SlotOf(std::string_view Sequence, uint64_t Hash) const;
  void Grow();

  std::vector<RSlot> FSlots; // a power of two, at most half full
  std::vector<std::string> FKeys;
  std::vector<int64_t> FCounts;
  int FMaxUnique;
};

// Per duplication level 1 to 25 and the ranges 26-100 ... 10001-20000: the percent of the
// distinct sequences seen that many times (one entry, 0, for no sequence).
TDataPoints CalcDupeLevels(const TDuplicationCounter* Counter);

// One row of the table of overrepresented sequences.
struct ROverrepRow {
  std::string Sequence;
  int64_t CountBefore = 0;
  int64_t CountAfter = 0;
  std::string PercentBefore; // three decimals at most, cut
  std::string PercentAfter;
};

} // namespace quillon
