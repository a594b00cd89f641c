#include "foundation-legacy/Round51.h"

#include <cmath>

namespace legacy {

int64_t round51(double X) {
  const double whole = std::trunc(X);
  const auto result = static_cast<int64_t>(whole);
  // The fraction is compared in billionths, so that 2.51 (2.50999... in binary) rounds up too.
  return X > 0 && std::nearbyint((X - whole) * 1e9) >= 0.51e9 ? result + 1 : result;
}

} // namespace legacy
