#pragma once
// Clamping, percentages and rounding shared by the sample classes, views and grids.
#include <cstdint>

namespace foundation {

// Value becomes Max when Max is smaller.
void LimitToMax(int& Value, int Max);
// Value becomes Min when Value is smaller.
void LimitToMin(int& Value, int Min);

float MinOf3(float A, float B, float C);
int MaxOf3(int A, int B, int C);

// Value x Percent / 100.
long double PercentOf(long double Value, long double Percent);
// Part x 100 / Total. Total <= 0 fails the assertion "Percent error. 0 divider."; an overflow of
// Part x 100 raises std::overflow_error.
long double PercentOfTotal(std::int64_t Part, std::int64_t Total);
// Part x 100 / Total; Total <= 0 fails the assertion "Assertion failure".
long double PercentOfTotalReal(long double Part, long double Total);

// The integer part of X, plus 1 when the fractional part is 0.5 or more; negative values are cut
// toward zero (-2.5 gives -2). Not "halves to even": that is std::nearbyint. A result outside the
// int range raises std::range_error.
int RoundHalfUp(long double X);
// The integer part of X; outside the int range (or NaN) raises std::range_error.
int TruncToInt(long double X);

// (Weight x A + (255 - Weight) x B) div 256: the division by 256 loses the last step, so weight
// 255 gives nearly A and weight 0 nearly B.
std::uint8_t BlendByte(std::uint8_t A, std::uint8_t B, std::uint8_t Weight);

} // namespace foundation
