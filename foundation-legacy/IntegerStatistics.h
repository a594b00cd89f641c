#pragma once
// Summary figures of whole numbers (cluster sizes, lengths, identities) with the older programs'
// rounding (round51: a fraction of exactly one half rounds down). Every routine but the mean
// sorts the array in place first; all of them need at least one element.
#include <cstdint>
#include <vector>

namespace legacy {

using TIntArray = std::vector<int32_t>;

// Sum / n, rounded. Asserts n > 0 ("Empty array!").
int32_t MeanInt(const TIntArray& Values);
// Middle element (odd n), else the rounded mean of the two middle ones.
int32_t MedianInt(TIntArray& Values);
// Element n div 10 (odd n); for even n element 0 when n div 10 is 0, else the rounded mean of
// the elements before and at n div 10.
int32_t Percentile10(TIntArray& Values);
// The same with n div 4.
int32_t Percentile25(TIntArray& Values);
// k = n - n div 4 (at most n - 1): element k (odd n), else the rounded mean of elements k - 1
// and k.
int32_t Percentile75(TIntArray& Values);
// The same with k = n - n div 10.
int32_t Percentile90(TIntArray& Values);

} // namespace legacy
