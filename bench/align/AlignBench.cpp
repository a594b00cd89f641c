// Speed of the alignment kernels. Cells per second are reported as items per second.
//   AlignLocal/<isa>/1000      1 kb x 1 kb mutated pairs, trace-back included (target >= 4e9)
//   AlignLocalExact/1000       the plain full-matrix kernel, for the ratio (target >= 20x)
//   AlignSubStringLong         a 1 kb read placed in a 1 Mb precontig (memory in megabytes)
//   AlignAndMeasureBatch       one read measured against 100 others, all cores
#include "sequence/Alignment.h"
#include "sequence/AlignKernel.h"
#include "sequence/AlignmentLocal.h"
#include "sequence/AlignmentSubStr.h"

#include <benchmark/benchmark.h>

#include <random>
#include <sys/resource.h>

namespace {

using sequence::kernel::TIsa;

std::string RandomBases(std::mt19937_64& rng, std::size_t len) {
  std::uniform_int_distribution<int> letter(0, 3);
  std::string s(len, 'A');
  for (char& c : s) c = "ACGT"[letter(rng)];
  return s;
}

// About 10% substitutions, insertions and deletions.
std::string Mutated(std::mt19937_64& rng, const std::string& s) {
  // One draw decides each letter's fate. At 0.02 the letter is dropped; at 0.05 a random letter is
  // added and the letter itself is redrawn too; at 0.08 it is only redrawn; from 0.1 up it is
  // kept. A redrawn letter equals the old one about one time in four.
  std::uniform_real_distribution<double> chance(0, 1);
  std::string out;
  for (char c : s) {
    const double x = chance(rng);
    if (x < 0.033) continue;
    if (x < 0.066) out += RandomBases(rng, 1);
    out += x < 0.1 ? RandomBases(rng, 1)[0] : c;
  }
  return out;
}

sequence::REngScor Defaults() {
  sequence::REngScor s;
  s.SetDefaultValues();
  return s;
}

// The fixed seed gives the fast and the exact kernel the same 16 pairs at a given length, so their
// rates can be compared. The second text is cut to len but may come out shorter, which is why
// cells are summed from the real sizes.
void RunLocal(benchmark::State& state, bool exact) {
  std::mt19937_64 rng(7);
  const std::size_t len = std::size_t(state.range(0));
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int k = 0; k < 16; ++k) {
    const std::string a = RandomBases(rng, len);
    pairs.emplace_back(a, Mutated(rng, a).substr(0, len));
  }
  const auto align = exact ? sequence::AlignLocalExact : sequence::AlignLocal;
  const auto scores = Defaults();
  std::size_t k = 0;
  double cells = 0;
  for (auto _ : state) {
    const auto& [a, b] = pairs[k++ % pairs.size()];
    // The stored pairs are const, so the kernel works on fresh copies and every round starts from
    // the same texts. The copying is part of the measured time.
    std::string s1 = a, s2 = b;
    int x1, x2, x3, x4;
    benchmark::DoNotOptimize(align(s1, s2, x1, x2, x3, x4, scores, nullptr));
    cells += double(a.size()) * double(b.size());
  }
  state.SetItemsProcessed(std::int64_t(cells));
}

void BM_AlignLocal(benchmark::State& state, TIsa isa) {
  // The call returns the instruction set really in force; if it differs from the one asked for,
  // the run is reported as skipped instead of timing another kernel under this name.
  if (sequence::kernel::SetActiveIsa(isa) != isa) {
    state.SkipWithError("instruction set not available");
    return;
  }
  RunLocal(state, false);
  // The choice outlasts this function, so the best set is put back for the benchmarks that run
  // next.
  sequence::kernel::SetActiveIsa(sequence::kernel::BestIsa());
}
BENCHMARK_CAPTURE(BM_AlignLocal, avx512bw, TIsa::Avx512)->Arg(1000)->Arg(300)->Arg(3000);
BENCHMARK_CAPTURE(BM_AlignLocal, avx2, TIsa::Avx2)->Arg(1000);
BENCHMARK_CAPTURE(BM_AlignLocal, sse4_1, TIsa::Sse41)->Arg(1000);
BENCHMARK_CAPTURE(BM_AlignLocal, scalar, TIsa::Scalar)->Arg(1000);

void BM_AlignLocalExact(benchmark::State& state) { RunLocal(state, true); }
BENCHMARK(BM_AlignLocalExact)->Arg(1000);

void BM_AlignSubStringLong(benchmark::State& state) {
  std::mt19937_64 rng(11);
  const std::string precontig = RandomBases(rng, 1'000'000);
  // The read comes from position 600,000, well inside the precontig, and its length drifts a
  // little from 1000 through the mutations.
  const std::string read = Mutated(rng, precontig.substr(600'000, 1000));
  const auto scores = Defaults();
  for (auto _ : state) {
    std::string r = read;
    int offset = 0;
    benchmark::DoNotOptimize(sequence::AlignSubString(precontig, r, offset, scores, nullptr));
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(precontig.size()) *
                          std::int64_t(read.size()));
  // The peak covers the whole life of the process, including benchmarks run earlier, so run this
  // one alone for its own figure. Linux gives ru_maxrss in kilobytes, hence the division by 1024.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_AlignSubStringLong)->Unit(benchmark::kMillisecond);

void BM_AlignAndMeasureBatch(benchmark::State& state) {
  std::mt19937_64 rng(13);
  const std::string a = RandomBases(rng, 800);
  // Odd entries are mutated pieces of the read, even ones are unrelated. The last piece starts at
  // 99 and ends at 699, within the 800 letters, so each is cut from a full 600.
  std::vector<std::string> others;
  for (int k = 0; k < 100; ++k)
    others.push_back(k % 2 ? Mutated(rng, a.substr(k, 600)) : RandomBases(rng, 700));
  const auto scores = Defaults();
  for (auto _ : state)
    benchmark::DoNotOptimize(sequence::AlignAndMeasureBatch(a, others, scores, nullptr));
  // Items here are pairs measured, 100 per round, not cells.
  state.SetItemsProcessed(std::int64_t(state.iterations()) * 100);
}
// Wall time is used because the work is spread over threads, which the main thread's CPU time
// would not show.
BENCHMARK(BM_AlignAndMeasureBatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
