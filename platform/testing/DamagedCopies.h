#pragma once
// Damaged copies of sample files for the readers' robustness runs: deterministic damage of the
// kinds real files show and attackers try. QUARN_FUZZ_COPIES sets the number of copies per
// reader (200 by default; the sanitizer build runs 10,000).
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

inline size_t DamagedCopyCount() {
  const char* value = std::getenv("QUARN_FUZZ_COPIES");
  return value ? std::strtoul(value, nullptr, 10) : 200;
}

// The bytes of every file with that extension in a folder of the sample data, in name order.
inline std::vector<std::string> SampleFilesIn(const char* folder, const char* extension) {
  std::vector<std::filesystem::path> paths;
  for (const auto& entry : std::filesystem::directory_iterator(TestDataDir() / folder))
    if (entry.is_regular_file() && entry.path().extension() == extension)
      paths.push_back(entry.path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::string> files;
  for (const auto& p : paths)
    files.push_back(ReadFileBytes(p));
  return files;
}

// Damage of the kinds real files show and attackers try: counts and offsets set to boundary
// values (big-endian in chromatograms, little-endian in records), bytes changed in the header and
// near the end, cut-off files; and for text, lines lost, doubled, cut or turned into record marks.
inline void Corrupt(std::string& bytes, bool text, std::mt19937& rng) {
  if (bytes.empty()) return;
  const uint32_t size = uint32_t(bytes.size());
  const uint32_t boundary[] = {0,          1,          4,          5,       size - 1, size,
                               size + 1,   0x7FFF,     0x8000,     0xFFFF,  0x10000,  0x7FFFFFFF,
                               0x80000000, 0xFFFFFFFE, 0xFFFFFFFF, size / 2};
  std::uniform_int_distribution<int> kind(0, text ? 13 : 9);
  const int mutations = std::uniform_int_distribution<int>(1, 6)(rng);
  for (int m = 0; m < mutations && !bytes.empty(); ++m) {
    const uint32_t n = uint32_t(bytes.size());
    auto at = [&](uint32_t from, uint32_t to) {
      to = std::min(to, n);
      from = std::min(from, to - 1);
      return std::uniform_int_distribution<uint32_t>(from, to - 1)(rng);
    };
    // The start of the line that holds a random byte, and its end.
    auto line = [&](uint32_t& begin, uint32_t& end) {
      const uint32_t p = at(0, n);
      const size_t b = bytes.rfind('\n', p);
      begin = b == std::string::npos ? 0 : uint32_t(b + 1);
      const size_t e = bytes.find('\n', p);
      end = e == std::string::npos ? n : uint32_t(e + 1);
    };
    switch (kind(rng)) {
    case 0: // the file is cut off
      bytes.resize(at(0, n));
      break;
    case 1:
    case 2: // a byte of the header
      bytes[at(0, 1100)] = char(rng());
      break;
    case 3:
    case 4: // a byte of the directory or trailer
      bytes[at(n > 4096 ? n - 4096 : 0, n)] = char(rng());
      break;
    case 5: // any byte
      bytes[at(0, n)] = char(rng());
      break;
    case 10: { // a line lost
      uint32_t b, e;
      line(b, e);
      bytes.erase(b, e - b);
      break;
    }
    case 11: { // a line doubled
      uint32_t b, e;
      line(b, e);
      bytes.insert(b, bytes.substr(b, e - b));
      break;
    }
    case 12: { // a line cut short
      uint32_t b, e;
      line(b, e);
      if (e > b + 1) bytes.erase(at(b, e - 1), 1 + rng() % (e - b));
      break;
    }
    case 13: { // a record mark where none belongs
      uint32_t b, e;
      line(b, e);
      const char* marks[] = {"//\n",
                             ">\n",
                             "ORIGIN\n",
                             "FEATURES             x\n",
                             "     /gene=\"ab\n",
                             "  ORGANISM  x.y\n",
                             "\r"};
      bytes.insert(b, marks[rng() % std::size(marks)]);
      break;
    }
    default: { // a 32-bit count or offset of the header, the directory or the record's body
      if (n < 4) break;
      const uint32_t region = rng() % 3;
      uint32_t pos = region == 0   ? at(0, std::min<uint32_t>(n, 128)) & ~3u
                     : region == 1 ? at(n > 4096 ? n - 4096 : 0, n)
                                   : at(0, std::min<uint32_t>(n, 2200));
      pos = std::min(pos, n - 4);
      const uint32_t v = rng() % 3 ? boundary[rng() % std::size(boundary)] : uint32_t(rng());
      const bool bigEndian = rng() % 2;
      for (int i = 0; i < 4; ++i)
        bytes[pos + i] = char(v >> (bigEndian ? 24 - 8 * i : 8 * i));
    }
    }
  }
}

// Reads every file, then DamagedCopyCount() damaged copies of them (Seed chooses the damage), with
// Read (false: the copy was refused); nothing may escape Read. The number of copies accepted.
inline size_t ReadDamagedCopies(const std::vector<std::string>& Files, bool Text, unsigned Seed,
                                const std::function<bool(const std::string& Bytes)>& Read) {
  for (size_t f = 0; f < Files.size(); ++f)
    EXPECT_NO_THROW(Read(Files[f])) << "file " << f;
  std::mt19937 rng(Seed);
  const size_t copies = DamagedCopyCount();
  size_t accepted = 0;
  for (size_t i = 0; i < copies && !Files.empty(); ++i) {
    const size_t f = rng() % Files.size();
    std::string bytes = Files[f];
    Corrupt(bytes, Text, rng);
    bool result = false;
    EXPECT_NO_THROW(result = Read(bytes)) << "file " << f << ", copy " << i;
    accepted += result;
  }
  return accepted;
}

} // namespace testing_support
