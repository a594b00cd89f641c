// align_soak [--pairs N] [--len L] [--seed S]
// The differential check of the test suite, longer: N generated pairs of 1 to L letters (fast
// kernels on every instruction set, whole and blocked, against the plain kernels). Prints the
// first difference and exits 1, or "soak ok <pairs>".
#include "sequence/tests/AlignPairs.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  long pairs = 1'000'000, len = 300, seed = 1;
  for (int k = 1; k + 1 < argc; k += 2) {
    const std::string arg = argv[k];
    const long value = std::strtol(argv[k + 1], nullptr, 10);
    if (value < 1) return 2;
    if (arg == "--pairs")
      pairs = value;
    else if (arg == "--len")
      len = value;
    else if (arg == "--seed")
      seed = value;
    else
      return 2;
  }
  sequence::testing_pairs::TPairMaker maker(std::uint64_t(seed) * 0x9E3779B97F4A7C15ULL);
  sequence::testing_pairs::TDifferential differential;
  for (long k = 0; k < pairs; ++k) {
    const auto [a, b] = maker.Pair(int(len));
    if (const auto difference = differential.Check(a, b, maker.Scores(), maker.Uniform(3, 40))) {
      std::printf("pair %ld: %s\n", k, difference->c_str());
      return 1;
    }
    if ((k + 1) % 10000 == 0) std::fprintf(stderr, "%ld pairs\n", k + 1);
  }
  std::printf("soak ok %ld\n", pairs);
  return 0;
}
