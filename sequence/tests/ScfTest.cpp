/*
 * Checks the SCF reader and writer against each other, against reference values for ABI files and
 * against the scf_dump program. Most tests describe a sample in a TScfContent, let ScfBytes fill a
 * TScfWriter and save it, then hand the bytes, sometimes patched, to Load, which reads them into
 * the fixture's scf object. What is compared is the data read and the messages the reader logs.
 */
#include "sequence/ScfRead.h"
#include "sequence/ScfWrite.h"

#include "CommandTestSupport.h"
#include "FormatTestSupport.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <sstream>

using namespace sequence;
using namespace format_test;
using foundation::lvWarnings;
using testing::ElementsAre;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The defaults make a valid sample. A test that changes them must keep a peak for each base, as
// Fill reads both by the same index, and a version of at least 4 characters, as Fill copies
// exactly 4.
struct TScfContent {
  std::string bases = "ACGTN";
  std::vector<uint32_t> peaks = {3, 6, 9, 12, 15};
  // The jumps 5, 60000, 0 and the values around 32768 show whether steps and heights survive that
  // do not fit a signed 16-bit number.
  std::vector<uint16_t> trace = {0, 5,   60000, 0, 32767, 32768, 65535, 1,
                                 2, 100, 7,     0, 9,     3,     15,    15};
  std::array<uint8_t, 4> probs = {40, 30, 20, 10};
  std::string version = "3.00";
  uint32_t sampleSize = 2;
  std::string comment = "NAME=read 1\r\nMACH=test";
};

// Fills a writer; trace C is trace A reversed, G and T are shifted copies.
void Fill(TScfWriter& w, const TScfContent& c) {
  // The counts come first because TraceG, TraceT and BaseArray are written by index below and need
  // their sizes by then.
  w.SetNrOfSamples(uint32_t(c.trace.size()));
  w.SetNoOfBases(uint32_t(c.bases.size()));
  std::memcpy(w.H.Version, c.version.data(), 4);
  w.H.SampleSize = c.sampleSize;
  w.TraceA = c.trace;
  w.TraceC.assign(c.trace.rbegin(), c.trace.rend());
  for (size_t i = 0; i < c.trace.size(); ++i) {
    // The sum wraps at 16 bits: 60000 gives 61000, but 65535 gives 999.
    w.TraceG[i] = uint16_t(c.trace[i] + 1000);
    w.TraceT[i] = uint16_t(c.trace[i] / 2);
  }
  for (size_t i = 1; i <= c.bases.size(); ++i) {
    TBase_v30& b = w.BaseArray[i];
    b.Ptr2Smpl = c.peaks[i - 1];
    b.Base = c.bases[i - 1];
    b.prob_A = c.probs[0];
    b.prob_C = c.probs[1];
    b.prob_G = c.probs[2];
    b.prob_T = c.probs[3];
  }
  w.Comments = c.comment;
}

std::string ScfBytes(const TScfContent& c = {}) {
  // The writer gets a log of its own, so its messages cannot appear in the one the tests check.
  foundation::TRamLog log;
  TScfWriter w(&log);
  Fill(w, c);
  const auto path = TestHome() / "made.scf";
  w.SaveToFile(path.string());
  return ReadFileBytes(path);
}

class ScfTest : public format_test::TLoggedTest {
protected:
  TScfRead scf{&log};

  bool Load(const std::string& bytes, const std::string& name = "read.scf") {
    log.Clear(false);
    return scf.LoadFromFile(WriteTestFile(name, bytes).string());
  }
};

} // namespace

// The SCF files in the test data were converted from ABI files by another program.
TEST_F(ScfTest, ConvertedFilesReadAsTheAbiFilesTheyWereMadeFrom) {
  std::ifstream in(TestDataDir() / "abi-expected.json");
  const auto expected = nlohmann::json::parse(in);
  const std::pair<const char*, const char*> files[] = {
      {"310", "abi/310.ab1"},
      {"3100", "abi/3100.ab1"},
      {"3730", "abi/3730.ab1"},
      {"Dmel_BBDCN941-10_1_F", "sanger-pairs/Dmel_BBDCN941-10_1_F.ab1"},
      {"Dmel_BBDCN941-10_2_R", "sanger-pairs/Dmel_BBDCN941-10_2_R.ab1"}};
  for (const auto& [scfName, abiName] : files) {
    SCOPED_TRACE(scfName);
    const auto& ref = expected[abiName];
    log.Clear(false);
    ASSERT_TRUE(
        scf.LoadFromFile((TestDataDir() / "scf" / (std::string(scfName) + ".scf")).string()));
    EXPECT_EQ(scf.Version(), "3.00");
    EXPECT_EQ(scf.Bases(), ref["PBAS1"].get<std::string>());
    std::vector<uint16_t> peaks;
    for (uint32_t i = 1; i <= scf.NoOfBases(); ++i)
      peaks.push_back(uint16_t(scf.BaseArray[i].Ptr2Smpl));
    EXPECT_EQ(peaks, ref["PLOC1"].get<std::vector<uint16_t>>());
    const std::string order = ref["FWO_1"];
    const std::pair<char, const std::vector<uint16_t>*> traces[] = {
        {'A', &scf.TraceA}, {'C', &scf.TraceC}, {'G', &scf.TraceG}, {'T', &scf.TraceT}};
    for (const auto& [letter, trace] : traces) {
      // FWO_1 gives the order of the ABI traces, so a letter at index 2 is compared with DATA11.
      // The reference is asked for the length and sum of each trace, not for its points.
      const std::string data = "DATA" + std::to_string(9 + order.find(letter));
      EXPECT_EQ(trace->size(), ref[data + "_len"].get<size_t>());
      EXPECT_EQ(std::accumulate(trace->begin(), trace->end(), uint64_t{0}),
                ref[data + "_sum"].get<uint64_t>());
    }
  }
}

TEST_F(ScfTest, WrittenFileReadsBackWithLargeStepsAndHighValues) {
  const TScfContent c;
  ASSERT_TRUE(Load(ScfBytes(c)));
  EXPECT_EQ(scf.TraceA, c.trace); // 0 -> 60000 -> 0 survives
  EXPECT_EQ(scf.TraceC, std::vector<uint16_t>(c.trace.rbegin(), c.trace.rend()));
  EXPECT_EQ(scf.TraceG[2], uint16_t(61000));
  EXPECT_EQ(scf.Bases(), c.bases);
  EXPECT_EQ(scf.BaseArray[5].Ptr2Smpl, 15u);
  EXPECT_EQ(scf.BaseArray[3].prob_G, 20);
  // The writer appends one blank to the comment, and the reader keeps it.
  EXPECT_EQ(scf.Comments, c.comment + " ");
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(ScfTest, OneBytePointsRoundTripModulo256) {
  TScfContent c;
  c.sampleSize = 1;
  // Steps go beyond a signed byte here: from 200 to 3 is -197, which modulo 256 is 59, and 200 +
  // 59 = 259 comes back as 3. Only trace A is compared, since G is raised by 1000 and cannot fit
  // one byte.
  c.trace = {0, 200, 3, 255, 0, 128, 1, 0, 90, 91};
  c.peaks = {1, 3, 5, 7, 9};
  ASSERT_TRUE(Load(ScfBytes(c)));
  EXPECT_EQ(scf.TraceA, c.trace);
}

TEST_F(ScfTest, WriterLayoutFollowsTheCounts) {
  TScfContent c;
  c.bases = "ACG";
  c.peaks = {2, 5, 8};
  c.trace.assign(10, 1);
  c.comment = "x";
  const std::string bytes = ScfBytes(c);
  // The header takes 128 bytes and the four traces of 10 points at 2 bytes take 80, which puts the
  // bases at 208. Three bases of 12 bytes end at 244, and the 2 comment bytes end at 246, which is
  // also the file size as there is no private data.
  EXPECT_EQ(bytes.substr(24, 4), BE32(208)); // BasesOffset
  EXPECT_EQ(bytes.substr(32, 4), BE32(244)); // CommentsOffset
  EXPECT_EQ(bytes.substr(28, 4), BE32(2));   // CommentsSize: "x" and the appended blank
  EXPECT_EQ(bytes.substr(52, 4), BE32(246)); // PrivateOffset
  EXPECT_EQ(bytes.size(), 244u + 2);
  EXPECT_EQ(bytes.substr(0, 4), ".scf");
  // Files of fewer than 512 bytes are valid and read.
  EXPECT_TRUE(Load(bytes));
}

// Another SCF reader sees what we wrote.
TEST_F(ScfTest, WrittenFileReadsInAnIndependentReader) {
  if (!std::filesystem::exists("/usr/bin/scf_dump")) GTEST_SKIP() << "scf_dump not installed";
  TScfContent c;
  c.trace = {0, 10, 60000, 0, 5, 40000, 40001, 3, 0, 65535, 0, 1, 2, 3, 4, 5};
  // Called for the file made.scf it leaves behind, which scf_dump reads; the returned bytes are
  // not needed.
  ScfBytes(c);
  const std::string dump =
      command_test::CommandOutput("/usr/bin/scf_dump '" + (TestHome() / "made.scf").string() + "'");
  std::istringstream in(dump);
  std::string line, section, bases;
  std::vector<uint32_t> peaks;
  // Signed values let a height that the other reader took for negative show up as a mismatch.
  std::vector<long> traceA;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    if (line[0] == '[') {
      section = line;
      continue;
    }
    if (section == "[Bases]") {
      bases += line[0];
      peaks.push_back(uint32_t(std::stoul(line.substr(2, 5))));
    } else if (section == "[A_Trace]") {
      traceA.push_back(std::stol(line));
    }
  }
  EXPECT_EQ(bases, c.bases);
  EXPECT_EQ(peaks, c.peaks);
  EXPECT_EQ(traceA, std::vector<long>(c.trace.begin(), c.trace.end()));
}

TEST_F(ScfTest, RefusalsLogTheirMessages) {
  const std::string good = ScfBytes();
  auto patched = [&](size_t offset, const std::string& bytes) {
    std::string s = good;
    s.replace(offset, bytes.size(), bytes);
    return s;
  };
  const std::string damaged =
      " Invalid SCF file. Please send the file to us and we will try to recover it. ";
  const std::string empty = " Invalid file: the sample is empty.";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> errors;
  };
  // 127 bytes are one short of the header. 0x40000000 samples, at 2 bytes in 4 traces, need 2^33
  // bytes, which is 0 in 32-bit arithmetic, so the size check must not wrap. Two bases are too
  // few, while the three in WriterLayoutFollowsTheCounts load. The old version and the two bases
  // get a single message, without the second one about an empty sample.
  const Case cases[] = {
      {"too small", good.substr(0, 127), {" Invalid file! The file is too small.", empty}},
      {"ABIF",
       patched(0, "abif"),
       {" This is an ABI file with wrong extension.",
        "Please correct your file name and try again.", empty}},
      {"text",
       std::string(200, 'x'),
       {" This is not a valid SCF file! Signature doesn't match.", empty}},
      {"version 2.10",
       patched(36, "2.10"),
       {" SCF version below 3.00 detected! Only SCF v3.00 or higher is supported."}},
      {"comments beyond the end",
       patched(32, BE32(uint32_t(good.size()))),
       {" SCF is malformed! The comment block lies beyond the end of the file.", empty}},
      {"samples beyond the end", patched(4, BE32(0x40000000)), {damaged, empty}},
      {"bases beyond the end", patched(12, BE32(0x7FFFFFFF)), {damaged, empty}},
      {"private beyond the end", patched(48, BE32(100)), {damaged, empty}},
      {"two bases", patched(12, BE32(2)), {" Sample file is empty!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(Load(c.bytes, "r.scf"));
    std::vector<std::string> errors = Errors();
    // The damage message may carry further text after its fixed beginning, so it is cut back to
    // that before comparing.
    for (std::string& e : errors)
      if (e.starts_with(damaged)) e = damaged;
    EXPECT_EQ(errors, c.errors);
  }
}

TEST_F(ScfTest, LaterVersionsRead) {
  for (const char* version : {"3.10", "4.00"}) {
    TScfContent c;
    c.version = version;
    EXPECT_TRUE(Load(ScfBytes(c))) << version;
  }
}

TEST_F(ScfTest, RepairsLetTheFileLoad) {
  TScfContent c;
  // The '-' and 'X' become N, while the lower-case g stays. Position 0 moves to 1 and the second
  // of two equal positions moves on by one, but the drop from 501 to 9 is left as it is. The
  // values 120 and 5 come out as 24 and 1, both divided by 5.
  c.bases = "A-XCg";
  c.peaks = {0, 500, 500, 9, 9};
  c.trace.assign(1000, 7);
  c.probs = {120, 0, 0, 5};
  ASSERT_TRUE(Load(ScfBytes(c)));
  EXPECT_EQ(scf.Bases(), "ANNCg");
  std::vector<uint32_t> peaks;
  for (uint32_t i = 1; i <= 5; ++i)
    peaks.push_back(scf.BaseArray[i].Ptr2Smpl);
  EXPECT_THAT(peaks, ElementsAre(1, 500, 501, 9, 10));
  EXPECT_EQ(scf.BaseArray[2].prob_A, 24);
  EXPECT_EQ(scf.BaseArray[2].prob_T, 1);
  EXPECT_THAT(LogTexts(log, lvWarnings),
              ElementsAre("Invalid QV info found (QV probability over 100%)! Attempting to recover "
                          "data.",
                          "   Invalid bases detected and automatically fixed."));
  // From 3.10 on the bytes are quality values and stay as they are.
  c.version = "3.10";
  ASSERT_TRUE(Load(ScfBytes(c)));
  EXPECT_EQ(scf.BaseArray[2].prob_A, 120);
}

// Bases sharing a trace point are moved on one point each, so that a run becomes consecutive;
// positions in order stay as stored, and nothing moves past the last point.
TEST_F(ScfTest, RunsOfEqualPeakPositionsBecomeConsecutive) {
  struct Case {
    std::vector<uint32_t> stored, read;
  };
  // In the fourth case the second base moves to 501, so the third must go to 502 and the fourth to
  // 503. In the last case the trace ends at point 1000, so the final base finds no room and keeps
  // its stored 998.
  const Case cases[] = {
      {{3, 6, 9, 12, 15}, {3, 6, 9, 12, 15}},
      {{500, 500, 500, 600, 700}, {500, 501, 502, 600, 700}},
      {{0, 0, 0, 0, 9}, {1, 2, 3, 4, 9}},
      {{500, 500, 501, 501, 600}, {500, 501, 502, 503, 600}},
      {{10, 998, 998, 998, 998}, {10, 998, 999, 1000, 998}},
  };
  for (const Case& c : cases) {
    TScfContent content;
    content.peaks = c.stored;
    content.trace.assign(1000, 7);
    ASSERT_TRUE(Load(ScfBytes(content)));
    std::vector<uint32_t> peaks;
    for (uint32_t i = 1; i <= 5; ++i)
      peaks.push_back(scf.BaseArray[i].Ptr2Smpl);
    EXPECT_EQ(peaks, c.read) << ::testing::PrintToString(c.stored);
  }
}

TEST_F(ScfTest, InvalidSampleSizeIsTakenAsOne) {
  TScfContent c;
  c.sampleSize = 1;
  c.trace = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  c.peaks = {1, 2, 3, 4, 5};
  std::string bytes = ScfBytes(c);
  // The points were written with 1 byte each and only the size field at byte 40 is changed to 3,
  // so reading them as single bytes must restore the trace. The error is logged although the load
  // succeeds.
  bytes.replace(40, 4, BE32(3));
  EXPECT_TRUE(Load(bytes));
  EXPECT_THAT(Errors(), ElementsAre(" SCF is malformed! Invalid samples size."));
  EXPECT_EQ(scf.TraceA, c.trace);
}

TEST_F(ScfTest, MissingFileIsTheCallersFault) {
  EXPECT_THROW(scf.LoadFromFile("/nonexistent/x.scf"), platform::EAssertionFailed);
}
