// Times reading a generated CD-HIT cluster file (streamed, line by line), its report and the six
// charts' series, and reports the file's size and the peak memory of the process. Clusters have
// 1 to 40 members (most of them small), lengths of 100 to 2,500 bases and identities of 90 to 100
// %.
//
//   bench_clstr [sequences] [folder]
#include "apps/dereplicator/ClstrParser.h"
#include "bench/BenchClock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::PeakRssKb;
using bench::Seconds;

void WriteClusters(const fs::path& File, long Sequences) {
  std::ofstream out(File, std::ios::binary);
  std::mt19937 random(11);
  long written = 0;
  for (long cluster = 0; written < Sequences; ++cluster) {
    const int size = random() % 10 == 0 ? 2 + static_cast<int>(random() % 39)
                                        : 1 + static_cast<int>(random() % 3);
    const int length = 100 + static_cast<int>(random() % 2400);
    out << ">Cluster " << cluster << "\r\n";
    for (int m = 0; m < size && written < Sequences; ++m, ++written) {
      out << m << '\t' << length - static_cast<int>(random() % 20) << "nt, >read" << written
          << " sample=" << cluster % 97 << "... ";
      if (m == 0)
        out << "*\r\n";
      else
        out << "at 1:" << length << ":1:" << length << "/+/" << 90 + random() % 10 << '.'
            << random() % 100 << "%\r\n";
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  const long sequences = argc > 1 ? std::atol(argv[1]) : 2000000;
  const fs::path folder = argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path();
  const fs::path file = folder / "bench_clstr.clstr";
  WriteClusters(file, sequences);
  const long before = PeakRssKb();

  const auto start = Clock::now();
  dereplicator::TClstrParser parser;
  parser.LoadFromFile(file);
  const auto loaded = Clock::now();
  dereplicator::TReport report;
  parser.GenerateReport(report);
  parser.GenerateGraph1();
  parser.GenerateGraph2();
  parser.GenerateGraph3();
  parser.GenerateGraph4();
  parser.GenerateGraph5();
  parser.GenerateGraph6();
  const auto done = Clock::now();

  std::printf("sequences %ld clusters %d file_mb %.1f load_seconds %.3f statistics_seconds %.3f "
              "peak_rss_mb %.1f (%.1f before reading)\n",
              sequences, parser.ClstrList.Count(),
              static_cast<double>(fs::file_size(file)) / 1048576.0, Seconds(loaded - start),
              Seconds(done - loaded), static_cast<double>(PeakRssKb()) / 1024.0,
              static_cast<double>(before) / 1024.0);
  fs::remove(file);
  return 0;
}
