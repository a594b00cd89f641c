// The fast kernels against the plain ones: every result (return value, aligned strings,
// positions, offset) must be identical, on every instruction set this machine has, with whole
// matrices and with small checkpointed blocks.
#include "sequence/AlignKernel.h"
#include "sequence/AlignmentLocal.h"
#include "sequence/AlignmentSubStr.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

namespace sequence {
namespace {

using kernel::TIsa;

struct TLocalOutcome {
  bool Ok = false;
  std::string A1, A2;
  int Start1 = 0, Start2 = 0, End1 = 0, End2 = 0;
  bool operator==(const TLocalOutcome&) const = default;
};

struct TSubOutcome {
  bool Ok = false;
  std::string Read;
  int Offset = 0;
  bool operator==(const TSubOutcome&) const = default;
};

TLocalOutcome RunLocal(bool exact, std::string a, std::string b, const REngScor& s) {
  TLocalOutcome r;
  r.Ok =
      (exact ? AlignLocalExact : AlignLocal)(a, b, r.Start1, r.Start2, r.End1, r.End2, s, nullptr);
  r.A1 = std::move(a);
  r.A2 = std::move(b);
  return r;
}

TSubOutcome RunSub(bool exact, const std::string& precontig, std::string read, const REngScor& s) {
  TSubOutcome r;
  r.Ok = (exact ? AlignSubStringExact : AlignSubString)(precontig, read, r.Offset, s, nullptr);
  r.Read = std::move(read);
  return r;
}

std::string Describe(const std::string& a, const std::string& b, const REngScor& s) {
  return "scores " + std::to_string(s.Match) + "/" + std::to_string(s.NonMatch) + "/" +
         std::to_string(s.GapOpen) + "\n  seq1 " + a + "\n  seq2 " + b;
}

// Compares one pair on every instruction set, alternating whole and blocked trace-back.
class TDifferential {
public:
  TDifferential() {
    for (auto isa : {TIsa::Scalar, TIsa::Sse41, TIsa::Avx2, TIsa::Avx512})
      if (isa <= kernel::BestIsa()) FIsas.push_back(isa);
  }
  ~TDifferential() {
    kernel::SetActiveIsa(kernel::BestIsa());
    kernel::SetBlocking({});
  }

  // Returns false (after one test failure) at the first difference.
  bool Check(const std::string& a, const std::string& b, const REngScor& s, int blockDiagonals) {
    const TLocalOutcome local = RunLocal(true, a, b, s);
    const bool bFits = b.size() <= a.size();
    const std::string& pre = bFits ? a : b;
    const std::string& read = bFits ? b : a;
    const TSubOutcome sub = RunSub(true, pre, read, s);
    EXPECT_EQ(Letters(sub.Read), read) << "the read lost letters";
    for (TIsa isa : FIsas) {
      kernel::SetActiveIsa(isa);
      for (bool blocked : {false, true}) {
        kernel::SetBlocking(blocked ? kernel::TBlocking{0, blockDiagonals} : kernel::TBlocking{});
        if (RunLocal(false, a, b, s) != local) {
          ADD_FAILURE() << "AlignLocal differs on " << kernel::IsaName(isa)
                        << (blocked ? " (blocked) " : " ") << Describe(a, b, s);
          return false;
        }
        if (RunSub(false, pre, read, s) != sub) {
          ADD_FAILURE() << "AlignSubString differs on " << kernel::IsaName(isa)
                        << (blocked ? " (blocked) " : " ") << Describe(pre, read, s);
          return false;
        }
      }
    }
    kernel::SetBlocking({});
    return true;
  }

private:
  static std::string Letters(const std::string& aligned) {
    std::string letters;
    for (char c : aligned)
      if (c != '^') letters += c;
    return letters;
  }
  std::vector<TIsa> FIsas;
};

// Pairs of every kind the kernels meet, and some they should survive.
class TPairMaker {
public:
  explicit TPairMaker(std::uint64_t seed) : FRng(seed) {}

  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(FRng); }
  bool Chance(double p) { return std::bernoulli_distribution(p)(FRng); }

  std::string Random(int len, const char* alphabet = "ACGT") {
    const int n = int(std::char_traits<char>::length(alphabet));
    std::string s(len, 'A');
    for (char& c : s)
      c = alphabet[Uniform(0, n - 1)];
    return s;
  }

  std::string Mutate(const std::string& s, double rate, int maxLen) {
    std::string out;
    for (char c : s) {
      if (Chance(rate / 3)) continue;                     // deletion
      if (Chance(rate / 3)) out += Random(Uniform(1, 3)); // insertion
      out += Chance(rate / 3) ? Random(1)[0] : c;         // substitution
    }
    if (out.empty()) out = Random(1);
    if (int(out.size()) > maxLen) out.resize(maxLen);
    return out;
  }

  std::string Homopolymers(int len) {
    std::string s;
    while (int(s.size()) < len)
      s += std::string(Uniform(1, 20), "ACGT"[Uniform(0, 3)]);
    s.resize(len);
    return s;
  }

  void Scatter(std::string& s, char letter, double rate) {
    for (char& c : s)
      if (Chance(rate)) c = letter;
  }

  void LowerSome(std::string& s, double rate) {
    for (char& c : s)
      if (Chance(rate)) c = char(std::tolower(static_cast<unsigned char>(c)));
  }

  // Overlapping reads: a shared middle with own ends on either side.
  std::pair<std::string, std::string> Overlapping(int maxLen) {
    const std::string middle = Random(Uniform(1, maxLen));
    std::string a = Random(Uniform(0, maxLen / 3)) + middle;
    std::string b = Mutate(middle, Uniform(0, 20) / 100.0, maxLen) + Random(Uniform(0, maxLen / 3));
    a.resize(std::min<std::size_t>(a.size(), maxLen));
    return {a, b};
  }

  std::pair<std::string, std::string> Pair(int maxLen) {
    const int len = Uniform(1, maxLen);
    switch (Uniform(0, 7)) {
    case 0:
      return {Random(len), Random(Uniform(1, maxLen))};
    case 1: {
      const std::string a = Random(len);
      return {a, Mutate(a, Uniform(0, 30) / 100.0, maxLen)};
    }
    case 2: {
      std::string a = Random(len), b = Mutate(a, Uniform(0, 15) / 100.0, maxLen);
      LowerSome(a, Uniform(0, 100) / 100.0);
      LowerSome(b, Uniform(0, 100) / 100.0);
      return {a, b};
    }
    case 3: {
      std::string a = Random(len), b = Mutate(a, Uniform(0, 15) / 100.0, maxLen);
      Scatter(a, 'N', Uniform(0, 30) / 100.0);
      Scatter(b, 'N', Uniform(0, 30) / 100.0);
      return {a, b};
    }
    case 4: {
      const std::string a = Homopolymers(len);
      return {a, Chance(0.5) ? Mutate(a, 0.1, maxLen) : Homopolymers(Uniform(1, maxLen))};
    }
    case 5: // nothing shared, also ignoring case
      return {Random(len, "ACac"), Random(Uniform(1, maxLen), "GTgt")};
    case 6: // one letter only: ties everywhere
      return {std::string(len, 'A'), std::string(Uniform(1, maxLen), Chance(0.5) ? 'A' : 'a')};
    default:
      return Overlapping(maxLen);
    }
  }

  // Mostly the defaults; otherwise anything the settings window allows, ties included.
  REngScor Scores() {
    REngScor s;
    s.SetDefaultValues();
    if (Chance(0.3)) {
      s.Match = Uniform(0, 10);
      s.NonMatch = Uniform(-20, 20);
      s.GapOpen = Uniform(-20, 20);
    }
    return s;
  }

private:
  std::mt19937_64 FRng;
};

void RunShard(int shard, int pairs, int maxLen) {
  TPairMaker maker(0x5eed0000u + std::uint64_t(shard) * 7919u + std::uint64_t(maxLen));
  TDifferential differential;
  for (int k = 0; k < pairs; ++k) {
    const auto [a, b] = maker.Pair(maxLen);
    const REngScor scores = maker.Scores();
    if (!differential.Check(a, b, scores, maker.Uniform(3, 40))) return;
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
      ASSERT_TRUE(differential.Check(reads[x], reads[y], scores, 97));
      ASSERT_TRUE(differential.Check(reads[x], ReverseComplement(reads[y]), scores, 97));
    }
}

} // namespace
} // namespace sequence
