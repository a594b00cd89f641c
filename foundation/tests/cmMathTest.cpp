/*
 * Checks small number helpers at the edges of their ranges: clamping, percentages, rounding,
 * conversion to int and blending of bytes.
 */
#include "foundation/cmMath.h"

#include "platform/Assert.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <stdexcept>

namespace foundation {
namespace {

TEST(Math, LimitsAndExtremes) {
  int v = 10;
  // Both helpers change the variable in place, so each check starts from the value the one before
  // it left.
  LimitToMax(v, 20);
  EXPECT_EQ(v, 10);
  LimitToMax(v, 5);
  EXPECT_EQ(v, 5);
  LimitToMin(v, 3);
  EXPECT_EQ(v, 5);
  LimitToMin(v, 8);
  EXPECT_EQ(v, 8);
  EXPECT_FLOAT_EQ(MinOf3(3.5f, -1.25f, 2.0f), -1.25f);
  EXPECT_EQ(MaxOf3(-4, -9, -5), -4);
}

TEST(Math, Percentages) {
  EXPECT_DOUBLE_EQ(static_cast<double>(PercentOf(250, 20)), 50.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(PercentOfTotal(1, 3)), 100.0 / 3);
  EXPECT_DOUBLE_EQ(static_cast<double>(PercentOfTotalReal(1.5L, 6)), 25.0);
  try {
    PercentOfTotal(5, 0);
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Percent error. 0 divider.");
  }
  EXPECT_THROW(PercentOfTotal(5, -1), platform::EAssertionFailed);
  // A hundred times this value does not fit into 64 bits; the call throws instead of returning a
  // wrapped result.
  EXPECT_THROW(PercentOfTotal(INT64_MAX / 10, 7), std::overflow_error);
  try {
    PercentOfTotalReal(1, 0);
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Assertion failure");
  }
}

TEST(Math, RoundHalfUpCutsNegativesTowardZero) {
  const std::pair<long double, int> cases[] = {
      {2.5L, 3}, {2.49L, 2}, {-2.7L, -2},        {-2.5L, -2}, {0.5L, 1},
      {0.0L, 0}, {3.0L, 3},  {1e9L, 1000000000}, {-0.4L, 0},  {7.999L, 8}};
  for (const auto& [x, expected] : cases)
    EXPECT_EQ(RoundHalfUp(x), expected) << static_cast<double>(x);
  // Halves to even is a different rule.
  EXPECT_EQ(std::nearbyint(2.5), 2.0);
  // INT_MAX + 0.5 would round up to INT_MAX + 1, which no int can hold.
  EXPECT_THROW(RoundHalfUp(static_cast<long double>(INT_MAX) + 0.5L), std::range_error);
}

TEST(Math, TruncToIntRefusesValuesOutsideInt) {
  EXPECT_EQ(TruncToInt(-3.99L), -3);
  // The range applies to the value after its fraction is cut, so up to INT_MAX + 0.9 is still
  // accepted.
  EXPECT_EQ(TruncToInt(static_cast<long double>(INT_MAX) + 0.9L), INT_MAX);
  EXPECT_EQ(TruncToInt(static_cast<long double>(INT_MIN) - 0.9L), INT_MIN);
  EXPECT_THROW(TruncToInt(static_cast<long double>(INT_MAX) + 1), std::range_error);
  EXPECT_THROW(TruncToInt(static_cast<long double>(INT_MIN) - 1), std::range_error);
  EXPECT_THROW(TruncToInt(NAN), std::range_error);
}

// The results fit (first * weight + second * (255 - weight)) / 256, rounded down. For 200, 100 and
// weight 0 that is 25500 / 256 = 99.6, hence 99 and not 100.
TEST(Math, BlendByteLosesTheLastStep) {
  EXPECT_EQ(BlendByte(200, 100, 0), 99);
  EXPECT_EQ(BlendByte(200, 100, 255), 199);
  EXPECT_EQ(BlendByte(255, 255, 128), 254);
  EXPECT_EQ(BlendByte(0, 0, 77), 0);
}

} // namespace
} // namespace foundation
