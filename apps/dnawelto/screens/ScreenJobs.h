#pragma once
// Jobs for the screenshots of the assembly views: the default letter colours (shared with the
// window tests) and a synthetic read set written as FASTA files into the test's home folder.
#include "apps/dnawelto/tests/ui/Jobs.h"
#include "assembly/AsmJobEx.h"
#include "platform/testing/TestEnvironment.h"

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace dnawelto_screens {

using testing_support::TestHome;

using dnawelto_testing::SetDefaultColours;

// Reads cut from a random region at evenly spread starts, every second one reverse-complemented,
// with one error in a hundred bases, written as FASTA files.
inline std::vector<std::string> SyntheticReads(int Reads, int Length, int Region) {
  std::mt19937 next(12345);
  std::string region;
  for (int i = 0; i < Region; ++i)
    region += "ACGT"[next() & 3];
  std::vector<std::string> files;
  const int step = (Region - Length) / (Reads - 1);
  for (int k = 0; k < Reads; ++k) {
    std::string read = region.substr(size_t(k * step), size_t(Length));
    for (char& base : read)
      if (next() % 100 == 0) base = "ACGT"[next() & 3];
    if (k % 2 == 1) {
      std::string reversed(read.rbegin(), read.rend());
      for (char& base : reversed)
        base = base == 'A' ? 'T' : base == 'C' ? 'G' : base == 'G' ? 'C' : 'A';
      read = reversed;
    }
    char name[32];
    std::snprintf(name, sizeof name, "read%04d.fasta", k);
    const std::string file = (TestHome() / name).string();
    std::ofstream(file, std::ios::binary) << ">" << name << "\r\n" << read << "\r\n";
    files.push_back(file);
  }
  return files;
}

} // namespace dnawelto_screens
