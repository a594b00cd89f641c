/*
 * Gives file-format tests two things: readable access to what was logged, and ABIF files made in
 * memory. The log helpers split raw lines into level and text, then filter by level for the
 * fixture. The builder collects entries through its Add methods, and Build lays them out with
 * computed offsets, so entries have to be added before Build is called. Build changes nothing in
 * the builder and can be called again.
 */
#pragma once
// Helpers of the file-format tests: log lines as level + text, a fixture with a log, big-endian
// bytes, and a builder of small ABIF files.
#include "foundation/clRamLog.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace format_test {

using LogLine = std::pair<foundation::TLogVerb, std::string>;

// Keeps the order of the log. Raw lines shorter than two characters are skipped before they reach
// the functions that take level and text apart.
inline std::vector<LogLine> LogLines(const foundation::TRamLog& log) {
  std::vector<LogLine> lines;
  for (const std::string& raw : log.Lines())
    if (raw.size() >= 2)
      lines.emplace_back(foundation::TRamLog::LevelOfRawLine(raw),
                         foundation::TRamLog::TextOfRawLine(raw));
  return lines;
}

inline std::vector<std::string> LogTexts(const foundation::TRamLog& log,
                                         foundation::TLogVerb level) {
  std::vector<std::string> texts;
  for (const auto& [l, text] : LogLines(log))
    if (l == level) texts.push_back(text);
  return texts;
}

// A test whose objects write to one log, with the texts of its errors and warnings.
class TLoggedTest : public testing::Test {
protected:
  foundation::TRamLog log;

  std::vector<std::string> Errors() const { return LogTexts(log, foundation::lvErrors); }
  std::vector<std::string> Warnings() const { return LogTexts(log, foundation::lvWarnings); }
};

// Most significant byte first, so 512 becomes 00 00 02 00. The braces build the string from four
// characters, which keeps the zero bytes.
inline std::string BE32(uint32_t v) {
  return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
inline std::string BE16(uint16_t v) { return {char(v >> 8), char(v)}; }
inline std::string Words(const std::vector<uint16_t>& values) {
  std::string s;
  for (uint16_t v : values)
    s += BE16(v);
  return s;
}

// Builds an ABIF file: header, reserved bytes up to 512, the data blocks, then the directory.
class TAbifBuilder {
public:
  // Stores the values unchecked: the tag must have four characters to keep the directory layout,
  // and elems x elemSize should equal the data size. The typed helpers below derive both from
  // their input.
  void Add(const std::string& tag, int32_t number, int16_t elemType, int16_t elemSize,
           int32_t elems, const std::string& data) {
    FEntries.push_back({tag, number, elemType, elemSize, elems, data});
  }
  void AddLetters(const std::string& tag, int32_t number, const std::string& letters) {
    Add(tag, number, 2, 1, int32_t(letters.size()), letters);
  }
  void AddWords(const std::string& tag, int32_t number, const std::vector<uint16_t>& values) {
    Add(tag, number, 4, 2, int32_t(values.size()), Words(values));
  }
  void AddBytes(const std::string& tag, int32_t number, const std::vector<uint8_t>& values) {
    Add(tag, number, 1, 1, int32_t(values.size()), std::string(values.begin(), values.end()));
  }
  // A complete read: four traces of Points points, both sets with the same calls.
  void AddRead(const std::string& bases, const std::vector<uint16_t>& peaks, uint32_t points,
               const std::vector<uint8_t>& qvs = {}) {
    Add("FWO_", 1, 2, 1, 4, "GATC");
    // Every trace is flat, with its own tag number as the value at each point, so swapped traces
    // can be told apart.
    for (int n = 9; n <= 12; ++n)
      AddWords("DATA", n, std::vector<uint16_t>(points, uint16_t(n)));
    for (int set = 1; set <= 2; ++set) {
      AddLetters("PBAS", set, bases);
      AddWords("PLOC", set, peaks);
      if (!qvs.empty()) AddBytes("PCON", set, qvs);
    }
  }
  std::string Build(const std::string& magic = "ABIF") const {
    std::string file = magic + BE16(101);
    std::string blocks, directory;
    const uint32_t dataStart = 512;
    for (const Entry& e : FEntries) {
      std::string field;
      // Data of up to four bytes sits in the offset field itself, padded with zeros, while the
      // size field keeps the real length. "GATC" is stored this way.
      if (e.data.size() <= 4) {
        field = e.data + std::string(4 - e.data.size(), '\0');
      } else {
        // The offset is taken before the block is appended: a first block of 10 bytes starts at
        // 512 and the next at 522.
        field = BE32(dataStart + uint32_t(blocks.size()));
        blocks += e.data;
      }
      // One entry is 4 + 4 + 2 + 2 + 4 + 4 + 4 + 4 = 28 bytes, the entry size that the header
      // states.
      directory += e.tag + BE32(uint32_t(e.number)) + BE16(uint16_t(e.elemType)) +
                   BE16(uint16_t(e.elemSize)) + BE32(uint32_t(e.elems)) +
                   BE32(uint32_t(e.data.size())) + field + BE32(0);
    }
    const uint32_t dirOffset = dataStart + uint32_t(blocks.size());
    file += "tdir" + BE32(1) + BE16(1023) + BE16(28) + BE32(uint32_t(FEntries.size())) +
            BE32(uint32_t(directory.size())) + BE32(dirOffset) + BE32(0);
    // The header must fill exactly 512 bytes, or the offsets computed from dataStart would point
    // to the wrong place.
    file.resize(dataStart, '\0');
    return file + blocks + directory;
  }

private:
  struct Entry {
    std::string tag;
    int32_t number;
    int16_t elemType, elemSize;
    int32_t elems;
    std::string data;
  };
  std::vector<Entry> FEntries;
};

} // namespace format_test
