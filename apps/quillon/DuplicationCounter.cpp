/*
 * Maps sequences to counts through a hash table of small slots that point into two parallel lists,
 * FKeys and FCounts. Add and CountOf hash the sequence and let SlotOf find its slot; a new
 * sequence is appended to both lists, so an index means the same sequence in either.
 * CalcDupeLevels turns the counts so far into a histogram of percentages.
 */
#include "apps/quillon/DuplicationCounter.h"

#include "foundation-legacy/WorkbenchRoutines.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace quillon {

namespace {

uint64_t HashOf(std::string_view s) { return std::hash<std::string_view>{}(s); }

} // namespace

TDuplicationCounter::TDuplicationCounter(int MaxUnique) : FMaxUnique(MaxUnique) {
  // Room for the admitted sequences up to a first size; beyond it the table doubles.
  size_t slots = 64;
  while (slots < 2 * static_cast<size_t>(std::clamp(MaxUnique, 0, 1 << 20)))
    slots *= 2;
  FSlots.resize(slots);
}

// Linear probing from the hash's low bits, wrapping at the end. The mask needs a power-of-two
// size, and the loop ends because the table is never full.
size_t TDuplicationCounter::SlotOf(std::string_view Sequence, uint64_t Hash) const {
  const size_t mask = FSlots.size() - 1;
  for (size_t i = Hash & mask;; i = (i + 1) & mask) {
    const RSlot& slot = FSlots[i];
    if (slot.Entry == 0) return i;
    if (slot.Hash == Hash && FKeys[slot.Entry - 1] == Sequence) return i;
  }
}

void TDuplicationCounter::Grow() {
  std::vector<RSlot> old(FSlots.size() * 2);
  old.swap(FSlots);
  const size_t mask = FSlots.size() - 1;
  // The stored hashes place the slots again; no key is compared, as the entries are distinct.
  for (const RSlot& slot : old) {
    if (slot.Entry == 0) continue;
    size_t i = slot.Hash & mask;
    while (FSlots[i].Entry != 0)
      i = (i + 1) & mask;
    FSlots[i] = slot;
  }
}

void TDuplicationCounter::Add(std::string_view Sequence) {
  const uint64_t hash = HashOf(Sequence);
  RSlot& slot = FSlots[SlotOf(Sequence, hash)];
  if (slot.Entry != 0) {
    ++FCounts[slot.Entry - 1];
    return;
  }
  if (static_cast<int64_t>(FKeys.size()) >= FMaxUnique) return;
  FKeys.emplace_back(Sequence);
  FCounts.push_back(1);
  slot = {hash, static_cast<uint32_t>(FKeys.size())};
  // Growing comes last: it replaces the array that slot refers to.
  if (FKeys.size() * 2 > FSlots.size()) Grow();
}

void TDuplicationCounter::Clear() {
  std::fill(FSlots.begin(), FSlots.end(), RSlot{});
  FKeys.clear();
  FCounts.clear();
}

int64_t TDuplicationCounter::CountOf(std::string_view Sequence) const {
  const RSlot& slot = FSlots[SlotOf(Sequence, HashOf(Sequence))];
  return slot.Entry == 0 ? 0 : FCounts[slot.Entry - 1];
}

std::vector<std::pair<std::string_view, int64_t>> TDuplicationCounter::Entries() const {
  std::vector<std::pair<std::string_view, int64_t>> entries;
  // The views point into FKeys, so a later Add or Clear can invalidate them.
  entries.reserve(FKeys.size());
  for (size_t i = 0; i < FKeys.size(); ++i)
    entries.emplace_back(FKeys[i], FCounts[i]);
  return entries;
}

TDataPoints CalcDupeLevels(const TDuplicationCounter* Counter) {
  if (!Counter || Counter->Distinct() == 0) return {0};
  constexpr int64_t kRanges[10][2] = {{26, 100},     {101, 200},    {201, 300},   {301, 400},
                                      {401, 500},    {501, 1000},   {1001, 2000}, {2001, 3000},
                                      {3001, 10000}, {10001, 20000}};
  int64_t levels[25] = {};
  int64_t ranges[10] = {};
  for (const auto& [sequence, count] : Counter->Entries()) {
    if (count >= 1 && count <= 25) ++levels[count - 1];
    for (int r = 0; r < 10; ++r)
      if (count >= kRanges[r][0] && count <= kRanges[r][1]) ++ranges[r];
  }
  const auto n = static_cast<double>(Counter->Distinct());
  TDataPoints points(25, 0);
  for (int l = 0; l < 25; ++l)
    if (levels[l] > 0) points[size_t(l)] = legacy::round51(100.0 * double(levels[l]) / n);
  for (int r = 0; r < 10; ++r) {
    if (ranges[r] == 0) continue;
    // A range that occurs shows at least 1: one of 200 sequences seen 600 times gives 0.5, rounded
    // up to 1, in points[30], and the list grows to 31 entries.
    const double x = 100.0 * double(ranges[r]) / n;
    if (points.size() < size_t(26 + r)) points.resize(size_t(26 + r), 0);
    points[size_t(25 + r)] = x < 1 ? static_cast<int64_t>(std::ceil(x)) : legacy::round51(x);
  }
  return points;
}

} // namespace quillon
