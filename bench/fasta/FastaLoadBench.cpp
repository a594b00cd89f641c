// Times loading a generated multi-FASTA file with TMultiFasta (the reader of references and
// imports) and reports the peak memory of the process next to the file's size. The file holds
// records of 1 to 20 kb in lines of 70 letters, some lower case, some N runs, a few gaps.
//
//   bench_fasta [megabytes] [folder]       (50 MB in a temporary folder by default)
#include "bench/BenchClock.h"
#include "foundation/clRamLog.h"
#include "sequence/ReadFastaM.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using bench::PeakRssKb;

// Written a record at a time, so that making the file does not raise the peak memory.
void WriteFile(const fs::path& path, std::int64_t bytes) {
  std::mt19937_64 rng(5);
  std::ofstream out(path, std::ios::binary);
  std::int64_t written = 0;
  std::string record;
  for (int r = 0; written < bytes; ++r) {
    record = ">record_" + std::to_string(r) + " generated sequence for the loading benchmark\n";
    const int length = 1000 + int(rng() % 19000);
    for (int k = 0; k < length; ++k) {
      const std::uint64_t x = rng();
      char c = "ACGT"[x & 3];
      if ((x >> 8) % 97 == 0) c = 'N';
      if ((x >> 16) % 211 == 0) c = '-';
      if ((x >> 24) % 5 == 0 && c != '-') c = char(c | 0x20);
      record += c;
      if ((k + 1) % 70 == 0) record += '\n';
    }
    record += '\n';
    out.write(record.data(), std::streamsize(record.size()));
    written += std::int64_t(record.size());
  }
}

} // namespace

int main(int argc, char** argv) {
  const long megabytes = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50;
  if (megabytes < 1) return 2;
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const fs::path file = folder / "bench_fasta.fasta";
  WriteFile(file, std::int64_t(megabytes) << 20);
  const double fileMb = double(fs::file_size(file)) / (1 << 20);
  const long baseKb = PeakRssKb();

  // The peak is taken after the first load: memory freed by a load stays with the allocator
  // and would count again under the next one.
  double best = 1e9, peakMb = 0;
  int records = 0;
  std::size_t bases = 0;
  for (int run = 0; run < 5; ++run) {
    foundation::TRamLog log;
    sequence::TMultiFasta multi(&log);
    const auto start = std::chrono::steady_clock::now();
    if (!multi.LoadFromFile(file.string(), false)) {
      std::fprintf(stderr, "loading failed\n");
      return 1;
    }
    best = std::min(
        best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    records = multi.Count();
    bases = 0;
    for (int k = 0; k < multi.Count(); ++k)
      bases += multi.getFasta(k).Bases().size();
    if (run == 0) peakMb = double(PeakRssKb()) / 1024.0;
  }
  std::printf("file_mb %.1f records %d bases %zu\n", fileMb, records, bases);
  std::printf("load_seconds %.4f (best of 5)\n", best);
  std::printf("peak_rss_mb %.1f after the first load (before it %.1f; %.2fx the file)\n", peakMb,
              double(baseKb) / 1024.0, peakMb / fileMb);
  fs::remove(file);
  return 0;
}
