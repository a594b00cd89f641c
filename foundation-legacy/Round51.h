#pragma once
// The rounding of the older programs' statistics and progress figures.
#include <cstdint>

namespace legacy {

// The integer part of X, plus 1 when its fractional part is 0.51 or more (2.5 gives 2, 2.75
// gives 3); for a negative X the integer part alone.
int64_t round51(double X);

} // namespace legacy
