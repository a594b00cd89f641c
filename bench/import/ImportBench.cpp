// Times the import of real chromatograms in-process: the whole import of a read (reader, quality
// values, N re-calling, end trimming) as the importers run it, and the ABI reader alone.
//
//   bench_import [folder] [repeats]    (the capillary read pairs of the test data by default)
#include "foundation/clRamLog.h"
#include "sequence/CubeStream.h"
#include "sequence/ReadABI.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Best time of one pass over the files, in milliseconds per file.
template <class TWork>
double MsPerFile(const std::vector<std::string>& files, int repeats, TWork work) {
  double best = 1e9;
  for (int r = 0; r < repeats; ++r) {
    const auto start = Clock::now();
    for (const std::string& file : files)
      if (!work(file)) {
        std::fprintf(stderr, "failed: %s\n", file.c_str());
        std::exit(1);
      }
    best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
  }
  return best * 1000 / double(files.size());
}

} // namespace

int main(int argc, char** argv) {
  const fs::path folder =
      argc > 1 ? fs::path(argv[1]) : fs::path(QUARN_TESTDATA_DIR) / "sanger-pairs";
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 200;
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string ext = entry.path().extension().string();
    if (ext == ".ab1" || ext == ".abi" || ext == ".scf") files.push_back(entry.path().string());
  }
  std::sort(files.begin(), files.end());
  if (files.empty()) {
    std::fprintf(stderr, "no chromatograms in %s\n", folder.c_str());
    return 2;
  }
  foundation::TRamLog log;
  const double import = MsPerFile(files, repeats, [&](const std::string& file) {
    sequence::TCubeStream cube(&log);
    const bool ok = cube.Import(file);
    log.Clear(false);
    return ok;
  });
  const double reader = MsPerFile(files, repeats, [&](const std::string& file) {
    if (fs::path(file).extension() == ".scf") return true;
    sequence::TAbiObj abi(&log);
    const bool ok = abi.LoadFromFile(file);
    log.Clear(false);
    return ok;
  });
  std::printf("files %zu in %s\n", files.size(), folder.c_str());
  std::printf("import_ms_per_file %.3f (read, QVs, N re-calling, trimming; best of %d)\n", import,
              repeats);
  std::printf("abi_reader_ms_per_file %.3f\n", reader);
  return 0;
}
