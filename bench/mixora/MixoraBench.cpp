// Times step 3's standard combinations (P = 100 probes, k = 4: 3,921,225 groups) on a hit matrix
// that no group completes, and step 1's probe-target counts by the bit-parallel distance against
// the full alignment.
//   bench_mixora [targets [repeats]]
#include "apps/mixora/Alignments.h"
#include "apps/mixora/Step3Combinations.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>

using namespace mixora;

namespace {

class QuietSink : public TDesignSink {
public:
  void Log(const std::string&, TLogColour) override {}
};

double Seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Bases(std::mt19937& random, size_t length) {
  std::string s;
  for (size_t i = 0; i < length; ++i)
    s += "ACGT"[random() % 4];
  return s;
}

} // namespace

int main(int argc, char** argv) {
  const int targets = argc > 1 ? std::atoi(argv[1]) : 500;
  const int repeats = argc > 2 ? std::atoi(argv[2]) : 3;
  std::mt19937 random(7);

  // Each probe hits about 3 % of the targets; target 1 is hit by none, so no group completes.
  TMismatchGrid grid;
  grid.SetSize(101, targets + 1);
  for (int p = 1; p <= 100; ++p) {
    grid.SetCell(p, 0, "p" + std::to_string(p) + ".fasta");
    grid.SetProbeGc(p, 40 + random() % 20);
    for (int t = 2; t <= targets; ++t)
      if (random() % 100 < 3) grid.SetCell(p, t, "#");
  }
  const auto folder = std::filesystem::temp_directory_path() / "bench_mixora";
  std::filesystem::create_directories(folder);
  TStep3Settings settings;
  settings.K = 4;
  settings.AutoStartOptimized = false;
  double best = 1e9;
  TStep3Outcome outcome;
  for (int r = 0; r < repeats; ++r) {
    QuietSink sink;
    TStep3 step(grid, folder.string() + "/", settings, sink);
    const auto start = std::chrono::steady_clock::now();
    outcome = step.StartCombinations();
    best = std::min(best, Seconds(start));
  }
  std::printf("step3 P=100 k=4 targets=%d groups=3921225 seconds=%.3f groups_per_second=%.0f "
              "kept=%zu counted=%llu max_hit=%zu\n",
              targets, best, 3921225 / best, outcome.Groups.size(),
              static_cast<unsigned long long>(outcome.TotalMixes), outcome.MaxHit);

  // Step 1's kernel: 25-base probes against 1,500-base targets.
  std::vector<std::string> probes, longTargets;
  for (int i = 0; i < 100; ++i)
    probes.push_back(Bases(random, 25));
  for (int i = 0; i < 40; ++i)
    longTargets.push_back(Bases(random, 1500));
  auto start = std::chrono::steady_clock::now();
  size_t sum = 0;
  for (const std::string& p : probes) {
    const TBitParallelDistance probe(p);
    for (const std::string& t : longTargets)
      sum += probe.Distance(t);
  }
  const double fast = Seconds(start);
  start = std::chrono::steady_clock::now();
  size_t plain = 0;
  for (size_t i = 0; i < 10; ++i)
    for (const std::string& t : longTargets)
      plain += AlignmentMismatches(probes[i], t);
  const double slow = Seconds(start) * 10; // scaled to all 100 probes
  std::printf("step1 kernel 100 probes x 40 targets: bit_parallel_seconds=%.4f "
              "full_alignment_seconds=%.3f speedup=%.0f (checksum %zu)\n",
              fast, slow, slow / fast, sum + plain);
  std::filesystem::remove_all(folder);
  return 0;
}
