// Times the lineage comparer of the taxonomy task on generated Taxonomy records and reports the
// peak memory of the process. Each record has a lineage of about 25 entries: most ranks of the
// ladder, up to three "no rank" entries and a few ranks off the ladder, drawn from a shared
// tree, so records share their upper lineage and differ below.
//
//   bench_lineage [records] [folder]
#include "apps/pipeline/LineageComparer.h"
#include "bench/BenchClock.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using bench::Clock;
using bench::PeakRssKb;
using bench::Seconds;

constexpr std::array<const char*, 21> kRanks{
    "superkingdom", "kingdom", "subkingdom", "superphylum", "phylum", "subphylum",
    "superclass",   "class",   "subclass",   "superorder",  "order",  "suborder",
    "superfamily",  "family",  "subfamily",  "supergenus",  "genus",  "subgenus",
    "superspecies", "species", "subspecies"};

// One record: a path through a tree whose branching grows with the depth.
std::string Record(int Index, std::mt19937& Random) {
  std::string lineage;
  int id = 1;
  const auto add = [&](const std::string& name, const char* rank) {
    lineage += "<Taxon><TaxId>" + std::to_string(id++) + "</TaxId><ScientificName>" + name +
               "</ScientificName><Rank>" + rank + "</Rank></Taxon>";
  };
  add("cellular organisms", "no rank");
  std::string path;
  int noRanks = 1;
  for (size_t r = 0; r < kRanks.size(); ++r) {
    if (Random() % 5 == 0) continue; // a rank this record lacks
    const int branches = 1 + static_cast<int>(r) * 2;
    path += "." + std::to_string(Random() % branches);
    add(std::string(kRanks[r]) + path, kRanks[r]);
    if (noRanks < 3 && Random() % 8 == 0) {
      add("group" + path, "no rank");
      ++noRanks;
    }
    if (Random() % 10 == 0) add("clade" + path, "clade");
  }
  return "<?xml version=\"1.0\" ?>\n<TaxaSet><Taxon><TaxId>" + std::to_string(100000 + Index) +
         "</TaxId><ScientificName>taxon " + std::to_string(Index) + "</ScientificName><LineageEx>" +
         lineage + "</LineageEx></Taxon></TaxaSet>\n";
}

} // namespace

int main(int argc, char** argv) {
  const int records = argc > 1 ? std::atoi(argv[1]) : 1000;
  const fs::path folder =
      argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "bench_lineage_records";
  fs::create_directories(folder);
  std::mt19937 random(20261217);
  std::vector<std::string> files;
  for (int i = 0; i < records; ++i) {
    const fs::path file = folder / (std::to_string(100000 + i) + ".xml");
    std::ofstream(file) << Record(i, random);
    files.push_back(file.string());
  }
  const long before = PeakRssKb();

  const auto start = Clock::now();
  pipeline::TLineageComparer comparer;
  comparer.SetInputItems(records);
  comparer.LoadXMLs(files);
  const auto loaded = Clock::now();
  comparer.Master2Child_1();
  comparer.Child2Master_2();
  comparer.Master2Child_3();
  comparer.TrimEmptyLines();
  comparer.AddNoRankIndex();
  const auto done = Clock::now();

  std::printf("records %d, columns %d, lines %d\n", records, comparer.ColCount(),
              comparer.RowCount());
  std::printf("load %.3f s, passes %.3f s, total %.3f s\n", Seconds(loaded - start),
              Seconds(done - loaded), Seconds(done - start));
  std::printf("peak memory %.1f MB (%.1f MB before the comparer)\n", PeakRssKb() / 1024.0,
              before / 1024.0);
  if (argc <= 2) fs::remove_all(folder);
  return 0;
}
