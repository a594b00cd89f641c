// The fast kernels against the plain ones: every result (return value, aligned strings,
// positions, offset) must be identical, on every instruction set this machine has, with whole
// matrices and with small checkpointed blocks.
#include "AlignPairs.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>

namespace sequence {
namespace {

using testing_pairs::TDifferential;
using testing_pairs::TPairMaker;

void RunShard(int shard, int pairs, int maxLen) {
  TPairMaker maker(0x5eed0000u + std::uint64_t(shard) * 7919u + std::uint64_t(maxLen));
  TDifferential differential;
  for (int k = 0; k < pairs; ++k) {
    const auto [a, b] = maker.Pair(maxLen);
    const REngScor scores = maker.Scores();
    if (const auto difference = differential.Check(a, b, scores, maker.Uniform(3, 40))) {
      ADD_FAILURE() << *difference;
      return;
    }
  }
}

class ShortPairs : public ::testing::TestWithParam<int> {};
// 100,000 pairs of 1 to 300 letters in 20 shards that CTest runs in parallel.
TEST_P(ShortPairs, FastEqualsExact) { RunShard(GetParam(), 5000, 300); }
INSTANTIATE_TEST_SUITE_P(Shards, ShortPairs, ::testing::Range(0, 20));

class LongPairs : public ::testing::TestWithParam<int> {};
// 500 pairs of up to 3,000 letters.
TEST_P(LongPairs, FastEqualsExact) { RunShard(1000 + GetParam(), 50, 3000); }
INSTANTIATE_TEST_SUITE_P(Shards, LongPairs, ::testing::Range(0, 10));

REngScor Scoring(int match, int nonMatch, int gap) {
  REngScor s;
  s.Match = match;
  s.NonMatch = nonMatch;
  s.GapOpen = gap;
  return s;
}

// Scores for the cases below: the defaults; ties everywhere; everything gaining (ties and
// growing scores); and so large that the kernels take 32-bit lanes.
const REngScor CaseScores[] = {Scoring(10, -9, -11), Scoring(1, -1, -1), Scoring(2, 2, 2),
                               Scoring(1000, -900, -1100)};

// Any byte value but a space and the gap mark of a placed read, the padding letters of the
// kernels' buffers (0x00, 0xFF) among them.
std::string AnyBytes(TPairMaker& maker, int len) {
  const char edges[] = {'\x00', '\xFF', '\x80', 'a', 'A'};
  std::string s(std::size_t(len), '\0');
  for (char& c : s) {
    c = maker.Chance(0.5) ? char(maker.Uniform(0, 255)) : edges[maker.Uniform(0, 4)];
    if (c == ' ' || c == '^') c = '\x7F';
  }
  return s;
}

// Pairs of the kinds that matter for where a diagonal sits in its vectors: similar, unrelated,
// one letter repeated (ties), homopolymer runs, letters of any byte value.
std::pair<std::string, std::string> CasePair(TPairMaker& maker, int kind, int len1, int len2) {
  switch (kind) {
  case 0: {
    const std::string a = maker.Random(std::max(len1, len2));
    std::string b = maker.Mutate(a, 0.1, len2);
    b.resize(std::size_t(len2), 'G');
    return {a.substr(0, std::size_t(len1)), b};
  }
  case 1:
    return {maker.Random(len1), maker.Random(len2)};
  case 2:
    return {std::string(std::size_t(len1), 'A'), std::string(std::size_t(len2), 'A')};
  case 3:
    return {maker.Homopolymers(len1), maker.Homopolymers(len2)};
  default:
    return {AnyBytes(maker, len1), AnyBytes(maker, len2)};
  }
}

void CheckCase(TDifferential& differential, TPairMaker& maker, int len1, int len2) {
  for (int kind = 0; kind < 5; ++kind)
    for (const REngScor& scores : CaseScores) {
      const auto [a, b] = CasePair(maker, kind, len1, len2);
      if (const auto difference = differential.Check(a, b, scores, 5)) {
        ADD_FAILURE() << *difference;
        return;
      }
    }
}

// Every short length of either sequence: where a whole diagonal fits in a few vectors, and the
// lanes past the last row or column of a vector.
TEST(AlignKernelCases, EveryShortLengthEqualsExact) {
  TPairMaker maker(0x5e0001);
  TDifferential differential;
  for (int len = 1; len <= 130; ++len)
    for (int other : {1, 7, len, 130})
      CheckCase(differential, maker, other, len);
}

// Second sequences cut into strips of rows: lengths at the strips' edges for every lane width,
// against first sequences just long enough for strips and longer.
TEST(AlignKernelCases, LengthsAtStripEdgesEqualExact) {
  TPairMaker maker(0x5e0002);
  TDifferential differential;
  for (int len2 : {31, 32, 33, 63, 64, 65, 127, 128, 129, 255, 256, 257, 300})
    for (int len1 : {63, 64, 128, 129, 400})
      CheckCase(differential, maker, len1, len2);
}

std::string ReverseComplement(const std::string& s) {
  std::string rc(s.rbegin(), s.rend());
  for (char& c : rc) {
    switch (c) {
    case 'A':
      c = 'T';
      break;
    case 'T':
      c = 'A';
      break;
    case 'C':
      c = 'G';
      break;
    case 'G':
      c = 'C';
      break;
    default:
      break;
    }
  }
  return rc;
}

// The base calls of the real capillary reads, as an independent reader gives them.
std::vector<std::string> SangerReads() {
  std::ifstream in(testing_support::TestDataDir() / "abi-expected.json");
  const nlohmann::json expected = nlohmann::json::parse(in);
  std::vector<std::string> reads;
  for (const auto& [name, values] : expected.items()) {
    if (name.rfind("sanger-pairs/", 0) != 0) continue;
    reads.push_back(values.contains("PBAS2") ? values["PBAS2"].get<std::string>()
                                             : values["PBAS1"].get<std::string>());
  }
  return reads;
}

TEST(SangerPairs, FastEqualsExactOnEveryPairOfReads) {
  const std::vector<std::string> reads = SangerReads();
  ASSERT_EQ(reads.size(), 10u);
  REngScor scores;
  scores.SetDefaultValues();
  TDifferential differential;
  for (std::size_t x = 0; x < reads.size(); ++x)
    for (std::size_t y = 0; y < reads.size(); ++y) {
      if (x == y) continue;
      for (const std::string& other : {reads[y], ReverseComplement(reads[y])}) {
        const auto difference = differential.Check(reads[x], other, scores, 97);
        ASSERT_FALSE(difference) << *difference;
      }
    }
}

} // namespace
} // namespace sequence
