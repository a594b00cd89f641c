#pragma once
// Counts how often each distinct sequence occurs, for the duplication levels and the table of
// overrepresented sequences. At most a given number of distinct sequences are admitted per pass;
// later new ones are ignored, known ones still counted.
#include "apps/quillon/ReadStatistics.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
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
  size_t Distinct() const { return FMap.size(); }
  // The counted sequences in the order they were first seen.
  std::vector<std::pair<std::string_view, int64_t>> Entries() const;

private:
  struct RHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, int64_t, RHash, std::equal_to<>> FMap;
  std::vector<const std::pair<const std::string, int64_t>*> FOrder;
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
