#include "foundation-legacy/IntegerStatistics.h"

#include "platform/Assert.h"

#include <gtest/gtest.h>

using legacy::TIntArray;

namespace {

struct Figures {
  int32_t Mean, Median, P10, P25, P75, P90;
};

Figures FiguresOf(const TIntArray& Values) {
  TIntArray v = Values;
  Figures f{};
  f.Mean = legacy::MeanInt(v);
  f.Median = legacy::MedianInt(v);
  f.P10 = legacy::Percentile10(v);
  f.P25 = legacy::Percentile25(v);
  f.P75 = legacy::Percentile75(v);
  f.P90 = legacy::Percentile90(v);
  return f;
}

} // namespace

TEST(IntegerStatistics, EvenAndOddCountsFollowTheirRules) {
  struct Case {
    TIntArray Values;
    Figures Expected;
  };
  const Case cases[] = {
      // 2.5 rounds down; even n takes the rounded mean of the two elements around k.
      {{1, 2, 3, 4}, {2, 2, 1, 1, 3, 3}},
      // Odd n takes element k of the sorted array.
      {{5, 1, 3}, {3, 3, 1, 1, 5, 5}},
      {{7}, {7, 7, 7, 7, 7, 7}},
      // n = 20: k = 2 for the 10th percentile, mean of elements 1 and 2.
      {{20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1},
       {10, 10, 2, 5, 15, 18}},
      // 0.51 and more rounds up: (1 + 4) / 2 = 2.5 down, mean 15 / 4 = 3.75 up.
      {{1, 4, 4, 6}, {4, 4, 1, 2, 5, 5}},
  };
  for (const Case& c : cases) {
    const Figures f = FiguresOf(c.Values);
    EXPECT_EQ(f.Mean, c.Expected.Mean);
    EXPECT_EQ(f.Median, c.Expected.Median);
    EXPECT_EQ(f.P10, c.Expected.P10);
    EXPECT_EQ(f.P25, c.Expected.P25);
    EXPECT_EQ(f.P75, c.Expected.P75);
    EXPECT_EQ(f.P90, c.Expected.P90);
  }
}

TEST(IntegerStatistics, AnEmptyArrayIsRefused) {
  TIntArray empty;
  EXPECT_THROW(legacy::MeanInt(empty), platform::EAssertionFailed);
  EXPECT_THROW(legacy::MedianInt(empty), platform::EAssertionFailed);
  EXPECT_THROW(legacy::Percentile90(empty), platform::EAssertionFailed);
}
