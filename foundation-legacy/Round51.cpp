#include "foundation-legacy/Round51.h"

#include <cmath>

namespace legacy {

int64_t round51(double X) {
  const double whole = std::trunc(X);
  const auto result = static_cast<int64_t>(whole);
  return X > 0 && X - whole >= 0.51 ? result + 1 : result;
}

} // namespace legacy
