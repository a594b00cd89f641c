/*
 * Computes a mean, a median and percentiles of an integer array. The mean leaves the array as it
 * is; the others sort the caller's array first and then pick one element or average two
 * neighbours. For these the parity of the length, not of the index, decides which.
 */
#include "foundation-legacy/IntegerStatistics.h"

#include "foundation-legacy/Round51.h"
#include "platform/Assert.h"

#include <algorithm>

namespace legacy {
namespace {

void SortAndCheck(TIntArray& Values) {
  platform::Assert(!Values.empty(), "Empty array!");
  std::sort(Values.begin(), Values.end());
}

int32_t MeanOfTwo(int32_t A, int32_t B) {
  // The sum is formed in double because two large int32_t values would overflow. For 3 and 4 the
  // mean 3.5 is rounded to 3.
  return static_cast<int32_t>(round51((static_cast<double>(A) + B) / 2.0));
}

// The lower percentiles: k counted from the start.
int32_t LowerPercentile(TIntArray& Values, size_t Divisor) {
  SortAndCheck(Values);
  const size_t n = Values.size();
  const size_t k = n / Divisor;
  // With 20 elements and Divisor 10, k is 2 and elements 1 and 2 are averaged. With 8 elements k
  // is 0, and k - 1 would wrap around, so element 0 is returned alone.
  if (n % 2 == 1 || k == 0) return Values[k];
  return MeanOfTwo(Values[k - 1], Values[k]);
}

// The upper percentiles: k counted back from the end.
int32_t UpperPercentile(TIntArray& Values, size_t Divisor) {
  SortAndCheck(Values);
  const size_t n = Values.size();
  // The cap matters when n is smaller than Divisor: 8 elements with Divisor 10 give 8 - 0, one
  // past the end, which becomes 7.
  const size_t k = std::min(n - n / Divisor, n - 1);
  if (n % 2 == 1 || k == 0) return Values[k];
  return MeanOfTwo(Values[k - 1], Values[k]);
}

} // namespace

int32_t MeanInt(const TIntArray& Values) {
  platform::Assert(!Values.empty(), "Empty array!");
  double sum = 0;
  for (const int32_t v : Values)
    sum += v;
  return static_cast<int32_t>(round51(sum / static_cast<double>(Values.size())));
}

int32_t MedianInt(TIntArray& Values) {
  SortAndCheck(Values);
  const size_t n = Values.size();
  const size_t k = n / 2;
  if (n % 2 == 1) return Values[k];
  return MeanOfTwo(Values[k - 1], Values[k]);
}

int32_t Percentile10(TIntArray& Values) { return LowerPercentile(Values, 10); }
int32_t Percentile25(TIntArray& Values) { return LowerPercentile(Values, 4); }
int32_t Percentile75(TIntArray& Values) { return UpperPercentile(Values, 4); }
int32_t Percentile90(TIntArray& Values) { return UpperPercentile(Values, 10); }

} // namespace legacy
