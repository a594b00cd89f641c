// alignbench [--exact] [--pairs N] [--len L] [--isa scalar|sse4.1|avx2|avx512bw] [--parasail]
//            [--rounds R]
// Aligns N mutated pairs of length L with AlignLocal (trace-back included, one thread) and prints
// "cells_per_second <number>", from the fastest of R rounds (on a busy machine the fastest round
// is the one least disturbed); the time is the thread's processor time. --exact times the plain
// full-matrix kernel instead. --parasail (when built with Debian's libparasail-dev) also times
// parasail_sw_trace_scan_16 on the same pairs with the same scores (its trace table only, without
// turning it into strings) and prints its figure and the ratio.
#include "sequence/AlignKernel.h"
#include "sequence/AlignmentLocal.h"

#if QUARN_WITH_PARASAIL
#include <parasail.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

int Usage() {
  std::fprintf(stderr, "usage: alignbench [--exact] [--pairs N] [--len L] "
                       "[--isa scalar|sse4.1|avx2|avx512bw] [--parasail]\n");
  return 2;
}

// Processor time of this thread: time spent waiting for a busy machine's processors is left out.
double ThreadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// The shortest time of Rounds calls of Work.
template <class F> double FastestRound(long Rounds, F Work) {
  double best = 0;
  for (long r = 0; r < Rounds; ++r) {
    const double start = ThreadSeconds();
    Work();
    const double seconds = ThreadSeconds() - start;
    if (r == 0 || seconds < best) best = seconds;
  }
  return best;
}

// A random sequence and a copy with about 10% substitutions, insertions and deletions.
std::pair<std::string, std::string> MutatedPair(std::mt19937_64& rng, int len) {
  std::uniform_int_distribution<int> letter(0, 3);
  std::uniform_real_distribution<double> chance(0, 1);
  std::string a(len, 'A');
  for (char& c : a)
    c = "ACGT"[letter(rng)];
  std::string b;
  for (char c : a) {
    const double x = chance(rng);
    if (x < 0.033) continue;
    if (x < 0.066) b += "ACGT"[letter(rng)];
    b += x < 0.1 ? "ACGT"[letter(rng)] : c;
  }
  b.resize(len, 'A');
  return {a, b};
}

} // namespace

int main(int argc, char** argv) {
  bool exact = false, parasail = false;
  long pairs = 200, len = 1000, rounds = 1;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    if (arg == "--exact") {
      exact = true;
    } else if (arg == "--parasail") {
      parasail = true;
    } else if ((arg == "--pairs" || arg == "--len" || arg == "--isa" || arg == "--rounds") &&
               k + 1 < argc) {
      const char* value = argv[++k];
      if (arg == "--isa") {
        using sequence::kernel::TIsa;
        bool known = false;
        for (auto isa : {TIsa::Scalar, TIsa::Sse41, TIsa::Avx2, TIsa::Avx512})
          if (std::strcmp(value, sequence::kernel::IsaName(isa)) == 0) {
            sequence::kernel::SetActiveIsa(isa);
            known = true;
          }
        if (!known) return Usage();
        continue;
      }
      char* end = nullptr;
      const long n = std::strtol(value, &end, 10);
      if (*end != '\0' || n < 1) return Usage();
      (arg == "--pairs" ? pairs : arg == "--len" ? len : rounds) = n;
    } else {
      return Usage();
    }
  }

  std::mt19937_64 rng(42);
  std::vector<std::pair<std::string, std::string>> inputs;
  for (long k = 0; k < pairs; ++k)
    inputs.push_back(MutatedPair(rng, int(len)));
  sequence::REngScor scores;
  scores.SetDefaultValues();
  const auto align = exact ? sequence::AlignLocalExact : sequence::AlignLocal;

  double cells = 0;
  for (const auto& [a, b] : inputs)
    cells += double(a.size()) * double(b.size());
  long checksum = 0;
  bool failed = false;
  const double seconds = FastestRound(rounds, [&] {
    checksum = 0;
    for (const auto& [a, b] : inputs) {
      std::string s1 = a, s2 = b;
      int start1, start2, end1, end2;
      if (!align(s1, s2, start1, start2, end1, end2, scores, nullptr)) failed = true;
      checksum += end1 + end2;
    }
  });
  if (failed) return 1;
  std::fprintf(stderr, "%s kernel, %ld pairs of %ld, checksum %ld\n",
               exact ? "plain" : sequence::kernel::IsaName(sequence::kernel::ActiveIsa()), pairs,
               len, checksum);
  std::printf("cells_per_second %.4g\n", cells / seconds);
  if (parasail) {
#if QUARN_WITH_PARASAIL
    // Linear gaps: opening and extending cost the same.
    parasail_matrix_t* matrix = parasail_matrix_create("ACGT", scores.Match, scores.NonMatch);
    long pChecksum = 0;
    const double pSeconds = FastestRound(rounds, [&] {
      pChecksum = 0;
      for (const auto& [a, b] : inputs) {
        parasail_result_t* r =
            parasail_sw_trace_scan_16(a.data(), int(a.size()), b.data(), int(b.size()),
                                      -scores.GapOpen, -scores.GapOpen, matrix);
        pChecksum += parasail_result_get_end_query(r) + parasail_result_get_end_ref(r);
        parasail_result_free(r);
      }
    });
    parasail_matrix_free(matrix);
    std::fprintf(stderr, "parasail_sw_trace_scan_16, checksum %ld\n", pChecksum);
    std::printf("parasail_sw_trace_scan_16_cells_per_second %.4g\n", cells / pSeconds);
    std::printf("ratio %.2f\n", (cells / seconds) / (cells / pSeconds));
#else
    std::fprintf(stderr, "built without parasail (Debian package libparasail-dev)\n");
    return 1;
#endif
  }
  return 0;
}
