// Every sample file, and deterministic corrupted copies of them, must be read without a crash,
// a hang or an escaping exception. QUARN_FUZZ_COPIES sets the number of copies (1000 by default;
// run 10000 in a sanitizer build).
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ReadABI.h"
#include "sequence/ReadFastaM.h"
#include "sequence/ScfRead.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>

using namespace sequence;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::WriteTestFile;

namespace {

struct TSampleFile {
  std::string name; // below the test data folder
  std::string bytes;
};

std::vector<TSampleFile> SampleFiles() {
  std::vector<TSampleFile> files;
  for (const char* folder : {"abi", "scf", "sanger-pairs", "genbank"}) {
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(TestDataDir() / folder))
      if (entry.is_regular_file()) paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    for (const auto& p : paths)
      files.push_back({std::string(folder) + "/" + p.filename().string(), ReadFileBytes(p)});
  }
  return files;
}

size_t CopyCount() {
  const char* value = std::getenv("QUARN_FUZZ_COPIES");
  return value ? std::strtoul(value, nullptr, 10) : 1000;
}

// Damage of the kinds real files show and attackers try: counts and offsets set to boundary
// values, bytes changed in the header and in the directory at the end, and cut-off files.
void Corrupt(std::string& bytes, std::mt19937& rng) {
  if (bytes.empty()) return;
  const uint32_t size = uint32_t(bytes.size());
  const uint32_t boundary[] = {0,          1,          4,          5,       size - 1, size,
                               size + 1,   0x7FFF,     0x8000,     0xFFFF,  0x10000,  0x7FFFFFFF,
                               0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, size / 2};
  std::uniform_int_distribution<int> kind(0, 9);
  const int mutations = std::uniform_int_distribution<int>(1, 6)(rng);
  for (int m = 0; m < mutations && !bytes.empty(); ++m) {
    const uint32_t n = uint32_t(bytes.size());
    auto at = [&](uint32_t from, uint32_t to) {
      to = std::min(to, n);
      from = std::min(from, to - 1);
      return std::uniform_int_distribution<uint32_t>(from, to - 1)(rng);
    };
    switch (kind(rng)) {
    case 0: // the file is cut off
      bytes.resize(at(0, n));
      break;
    case 1:
    case 2: // a byte of the header
      bytes[at(0, 512)] = char(rng());
      break;
    case 3:
    case 4: // a byte of the directory or trailer
      bytes[at(n > 4096 ? n - 4096 : 0, n)] = char(rng());
      break;
    case 5: // any byte
      bytes[at(0, n)] = char(rng());
      break;
    default: { // a big-endian 32-bit field of the header or the directory
      if (n < 4) break;
      const bool header = rng() % 2;
      uint32_t pos =
          header ? at(0, std::min<uint32_t>(n, 128)) & ~3u : at(n > 4096 ? n - 4096 : 0, n);
      pos = std::min(pos, n - 4);
      const uint32_t v = rng() % 3 ? boundary[rng() % std::size(boundary)] : uint32_t(rng());
      for (int i = 0; i < 4; ++i)
        bytes[pos + i] = char(v >> (24 - 8 * i));
    }
    }
  }
}

bool IsTextSample(const std::string& name) { return name.starts_with("genbank/"); }

// Every reader that might meet the bytes reads them; none may raise.
void ReadWithEveryReader(const std::string& bytes, bool text) {
  foundation::TRamLog log;
  const std::string binary = WriteTestFile("copy.ab1", bytes).string();
  TAbiObj abi(&log);
  abi.LoadFromFile(binary);
  TScfRead scf(&log);
  scf.LoadFromFile(binary);
  if (!text) return;
  TMultiGbk gbk(&log);
  gbk.LoadFromFile(WriteTestFile("copy.gb", bytes).string());
  const std::string fastaName = WriteTestFile("copy.fasta", bytes).string();
  TMultiFasta multi(&log);
  multi.LoadFromFile(fastaName, true);
  TFastaObj fasta(&log);
  fasta.LoadFromFile(fastaName, true);
}

} // namespace

TEST(CorruptedFiles, SampleFilesAndCorruptedCopiesReadWithoutCrashing) {
  const std::vector<TSampleFile> files = SampleFiles();
  ASSERT_GT(files.size(), 30u);
  for (const TSampleFile& f : files)
    EXPECT_NO_THROW(ReadWithEveryReader(f.bytes, IsTextSample(f.name))) << f.name;
  std::mt19937 rng(20261217);
  const size_t copies = CopyCount();
  for (size_t i = 0; i < copies; ++i) {
    const TSampleFile& f = files[rng() % files.size()];
    std::string bytes = f.bytes;
    Corrupt(bytes, rng);
    EXPECT_NO_THROW(ReadWithEveryReader(bytes, IsTextSample(f.name))) << f.name << ", copy " << i;
  }
}
