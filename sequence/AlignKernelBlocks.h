#pragma once
// The vectors of a strip counted by compile-time constants: an array of vectors indexed by
// constants stays in registers, where a loop index would send it to memory. Internal linkage
// only, like the passes that use it.
#include <utility>

namespace sequence::kernel {
namespace {

// Calls f(std::integral_constant<int, b>) for b = 0 to Blocks - 1.
template <int Blocks, class F> [[gnu::always_inline]] inline void ForBlocks(F&& f) {
  [&]<int... b>(std::integer_sequence<int, b...>) __attribute__((always_inline)) {
    (f(std::integral_constant<int, b>{}), ...);
  }
  (std::make_integer_sequence<int, Blocks>{});
}

// Calls f(std::integral_constant<int, n>) for the run-time count n, 1 <= n <= MaxBlocks (nothing
// for other counts): one instance of the pass per strip height, each best kept out of line
// (gnu::noinline) so that the small ones do not grow the caller.
template <int MaxBlocks, class F> inline void WithBlockCount(int n, F&& f) {
  [&]<int... b>(std::integer_sequence<int, b...>) {
    (void)((n == b + 1 ? (f(std::integral_constant<int, b + 1>{}), true) : false) || ...);
  }
  (std::make_integer_sequence<int, MaxBlocks>{});
}

} // namespace
} // namespace sequence::kernel
