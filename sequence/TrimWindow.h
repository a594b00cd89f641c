#pragma once
// The end-trimming window shared by every sample generation: from each end, the first window of
// WindLength + 1 bases that holds at least WindLength x GoodBasesNr / 100 good bases marks where
// the good region begins (or ends); the region then starts and ends on good bases themselves.
#include <algorithm>

namespace sequence {

struct TTrimRange {
  int Start = 0;      // first base of the good region (1-based)
  int End = 0;        // last base of the good region
  bool Found = false; // false: no window qualified and the range is the last two bases
};

// n bases numbered 1..n; Good(i) tells whether base i reaches the quality threshold. The count of
// a window slides, so the search is linear in n.
template <class IsGood>
TTrimRange FindTrimWindow(int n, int WindLength, int GoodBasesNr, IsGood Good) {
  const int w = WindLength;
  const double needed = static_cast<double>(w) * GoodBasesNr / 100;
  const auto good = [&](int i) { return i >= 1 && i <= n && Good(i) ? 1 : 0; };

  int first = 0;
  for (int i = 1; i <= n && first == 0; ++i)
    if (good(i)) first = i;
  // Left end: windows b..b+w for b = first .. n - w.
  int windowStart = 0;
  if (first > 0 && first <= n - w) {
    int count = 0;
    for (int k = first; k <= first + w; ++k)
      count += good(k);
    for (int b = first;; ++b) {
      if (count >= needed) {
        windowStart = b;
        break;
      }
      if (b + 1 > n - w) break;
      count += good(b + w + 1) - good(b);
    }
  }
  if (windowStart == 0) return TTrimRange{n - 1, n, false};

  TTrimRange range;
  range.Found = true;
  range.Start = windowStart;
  while (range.Start <= n && !good(range.Start))
    ++range.Start;
  if (range.Start > n) range.Start = windowStart;

  int last = n;
  while (last >= 1 && !good(last))
    --last;
  // Right end: windows e-w..e for e = last down to w + 1.
  int windowEnd = last;
  if (last >= w + 1) {
    int count = 0;
    for (int k = last - w; k <= last; ++k)
      count += good(k);
    for (int e = last;; --e) {
      if (count >= needed) {
        windowEnd = e;
        break;
      }
      if (e - 1 < w + 1) break;
      count += good(e - w - 1) - good(e);
    }
  }
  range.End = windowEnd;
  while (range.End > 1 && !good(range.End))
    --range.End;
  return range;
}

} // namespace sequence
