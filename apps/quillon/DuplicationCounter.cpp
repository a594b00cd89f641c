#include "apps/quillon/DuplicationCounter.h"

#include "foundation-legacy/WorkbenchRoutines.h"

#include <cmath>

namespace quillon {

TDuplicationCounter::TDuplicationCounter(int MaxUnique) : FMaxUnique(MaxUnique) {
  FMap.reserve(static_cast<size_t>(std::max(MaxUnique, 0)));
}

void TDuplicationCounter::Add(std::string_view Sequence) {
  if (auto it = FMap.find(Sequence); it != FMap.end()) {
    ++it->second;
    return;
  }
  if (static_cast<int64_t>(FMap.size()) >= FMaxUnique) return;
  const auto inserted = FMap.emplace(std::string(Sequence), 1).first;
  FOrder.push_back(&*inserted);
}

void TDuplicationCounter::Clear() {
  FMap.clear();
  FOrder.clear();
}

int64_t TDuplicationCounter::CountOf(std::string_view Sequence) const {
  const auto it = FMap.find(Sequence);
  return it == FMap.end() ? 0 : it->second;
}

std::vector<std::pair<std::string_view, int64_t>> TDuplicationCounter::Entries() const {
  std::vector<std::pair<std::string_view, int64_t>> entries;
  entries.reserve(FOrder.size());
  for (const auto* e : FOrder)
    entries.emplace_back(e->first, e->second);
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
    const double x = 100.0 * double(ranges[r]) / n;
    if (points.size() < size_t(26 + r)) points.resize(size_t(26 + r), 0);
    points[size_t(25 + r)] = x < 1 ? static_cast<int64_t>(std::ceil(x)) : legacy::round51(x);
  }
  return points;
}

} // namespace quillon
