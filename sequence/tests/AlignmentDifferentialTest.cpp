// The fast kernels against the plain ones: every result (return value, aligned strings,
// positions, offset) must be identical, on every instruction set this machine has, with whole
// matrices and with small checkpointed blocks.
#include "AlignPairs.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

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
