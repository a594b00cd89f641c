#include "assembly/PrecontigAlign.h"

#include "assembly/ParallelRun.h"
#include "assembly/PrecontigWords.h"
#include "assembly/WordIndex.h"
#include "foundation/clRamLog.h"
#include "sequence/AlignKernel.h"
#include "sequence/AlignKernelScore.h"
#include "sequence/AlignmentSubStr.h"
#include "sequence/QuarnDNA.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <initializer_list>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace assembly;

namespace {

// Random texts with the kinds of relation the assembly meets: a read cut from the precontig with
// errors, a read that runs past either end, an unrelated read, repeats that make ties.
class TCaseMaker {
public:
  explicit TCaseMaker(uint32_t Seed) : FRandom(Seed) {}

  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(FRandom); }

  std::string Bases(int Length, const char* Alphabet = "ACGT") {
    const int letters = static_cast<int>(std::char_traits<char>::length(Alphabet));
    std::string s(static_cast<size_t>(Length), 'A');
    for (char& c : s)
      c = Alphabet[Below(letters)];
    return s;
  }

  // Substitutions, insertions and deletions at the given rate per thousand.
  std::string WithErrors(const std::string& s, int PerMille) {
    std::string out;
    for (char c : s) {
      if (Below(1000) >= PerMille) {
        out += c;
        continue;
      }
      switch (Below(3)) {
      case 0:
        out += c == 'A' ? 'C' : 'A';
        break;
      case 1:
        out += c;
        out += "ACGT"[Below(4)];
        break;
      default:
        break;
      }
    }
    return out.empty() ? std::string("A") : out;
  }

  // A precontig and a read of one of the kinds above.
  void Make(std::string& P, std::string& R, bool Long = false) {
    const int kind = Below(7);
    const int m = Long ? 3000 + Below(6000) : 300 + Below(2500);
    P = Bases(m);
    const int n = std::min(m - 1, 60 + Below(700));
    const int start = Below(m - n + 1);
    std::string piece = P.substr(size_t(start), size_t(n));
    switch (kind) {
    case 0: // clean copy
      R = piece;
      break;
    case 1: // errors, a few or many
      R = WithErrors(piece, Below(2) ? 10 : 120);
      break;
    case 2: { // runs past the right end
      const int keep = 20 + Below(n);
      R = WithErrors(P.substr(size_t(m - std::min(keep, m))) + Bases(n / 2), 15);
      break;
    }
    case 3: // runs past the left end
      R = WithErrors(Bases(n / 3) + P.substr(0, size_t(n)), 15);
      break;
    case 4: // unrelated
      R = Bases(n);
      break;
    case 5: { // the read occurs twice: ties between the copies
      R = WithErrors(piece, Below(2) ? 0 : 8);
      const int at = Below(m - n + 1);
      P.replace(size_t(at), size_t(n), piece);
      break;
    }
    default: // low complexity: many equally good places
      P = Bases(m, "AC");
      R = P.substr(size_t(start), size_t(n));
      if (Below(2)) R = WithErrors(R, 20);
      break;
    }
    if (R.size() > P.size()) R.resize(P.size());
  }

private:
  std::mt19937 FRandom;
};

sequence::REngScor DefaultScores() {
  sequence::REngScor s;
  s.SetDefaultValues();
  return s;
}

struct RLocal {
  bool Ok = false;
  std::string A1, A2;
  int S1 = 0, S2 = 0, E1 = 0, E2 = 0;
  bool operator==(const RLocal&) const = default;
};

// LocalEnd with each of Floors finds the plain pass's best score and end cell.
void ExpectFlooredEndsAsPlain(const std::string& P, const std::string& R,
                              const sequence::REngScor& Scores,
                              std::initializer_list<std::int64_t> Floors,
                              const std::string& Where) {
  sequence::kernel::TLocalEnd plain;
  ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, Scores, plain));
  for (std::int64_t floor : Floors) {
    sequence::kernel::TLocalEnd floored;
    ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, Scores, floored, floor));
    const std::string where = Where + " floor " + std::to_string(floor);
    EXPECT_EQ(floored.Score, plain.Score) << where;
    EXPECT_EQ(floored.End1, plain.End1) << where;
    EXPECT_EQ(floored.End2, plain.End2) << where;
  }
}

// Check(isa) with each instruction set the passes are checked on active in turn; the best one is
// active again afterwards, also when a check fails.
template <class FCheck> void OnEveryIsa(FCheck Check) {
  const sequence::kernel::TIsa best = sequence::kernel::BestIsa();
  struct TRestore {
    sequence::kernel::TIsa Isa;
    ~TRestore() { sequence::kernel::SetActiveIsa(Isa); }
  } restore{best};
  for (sequence::kernel::TIsa isa :
       {sequence::kernel::TIsa::Scalar, sequence::kernel::TIsa::Avx2, best}) {
    sequence::kernel::SetActiveIsa(isa);
    Check(isa);
  }
}

RLocal LocalBy(bool Pruned, const std::string& P, const std::string& R,
               const sequence::REngScor& Scores, unsigned Threads = 4,
               const TPrecontigWords* Words = nullptr) {
  RLocal r;
  r.A1 = P;
  r.A2 = R;
  r.Ok = Pruned
             ? AlignLocalPruned(r.A1, r.A2, r.S1, r.S2, r.E1, r.E2, Scores, nullptr, Threads, Words)
             : sequence::AlignLocalExact(r.A1, r.A2, r.S1, r.S2, r.E1, r.E2, Scores, nullptr);
  return r;
}

// The reads placed by the group pass, and one by one by the plain kernel.
void ExpectPlacedAsThePlainKernel(const std::string& P, const std::vector<std::string>& Reads,
                                  const sequence::REngScor& Scores, const std::string& What) {
  std::vector<std::pair<std::string, int>> plain;
  for (const std::string& r : Reads) {
    std::string read = r;
    int offset = 0;
    ASSERT_TRUE(sequence::AlignSubStringExact(P, read, offset, Scores, nullptr));
    plain.emplace_back(read, offset);
  }
  const TPlacementIndex index(P);
  for (const TPlacementIndex* with : {static_cast<const TPlacementIndex*>(nullptr), &index}) {
    std::vector<RPlacement> group(Reads.size());
    for (size_t k = 0; k < Reads.size(); ++k)
      group[k].Aligned = Reads[k];
    PlaceReads(P, with, group.data(), group.size(), Scores, nullptr);
    for (size_t k = 0; k < Reads.size(); ++k) {
      const std::string where = What + " read " + std::to_string(k) + (with ? " floored" : "");
      EXPECT_TRUE(group[k].Placed) << where;
      EXPECT_EQ(group[k].Aligned, plain[k].first) << where;
      EXPECT_EQ(group[k].Offset, plain[k].second) << where;
    }
  }
}

} // namespace

TEST(PrecontigAlign, LocalEqualsThePlainKernelOnRandomCases) {
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(20261218);
  const auto pieces = PrunedCounters().Pieces.load();
  for (int k = 0; k < 200; ++k) {
    std::string P, R;
    make.Make(P, R);
    const RLocal exact = LocalBy(false, P, R, scores);
    EXPECT_EQ(LocalBy(true, P, R, scores), exact) << "case " << k;
    // The reverse-complemented read, as a merge tries it too.
    const std::string rc = sequence::ReverseComplement(R);
    EXPECT_EQ(LocalBy(true, P, rc, scores, 3), LocalBy(false, P, rc, scores)) << "case " << k;
  }
  // Long precontigs, which are scored in pieces.
  for (int k = 0; k < 40; ++k) {
    std::string P, R;
    make.Make(P, R, true);
    EXPECT_EQ(LocalBy(true, P, R, scores, 1 + k % 4), LocalBy(false, P, R, scores))
        << "long case " << k;
  }
  // The pieces were taken, not only the whole-matrix way.
  EXPECT_GT(PrunedCounters().Pieces.load(), pieces + 40);
}

TEST(PrecontigAlign, PlacementEqualsThePlainKernelOnRandomCases) {
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(7);
  const auto scored = PrunedCounters().Scored.load();
  const auto floored = PrunedCounters().Floored.load();
  for (int k = 0; k < 30; ++k) {
    // Reads of every kind against one precontig, more or fewer than a group holds.
    std::string P, R;
    make.Make(P, R);
    // Marks where merged reads disagreed, as a precontig holds them.
    if (k % 2)
      for (char& c : P)
        if (make.Below(100) < 8) c = make.Below(2) ? '$' : '_';
    std::vector<std::string> reads;
    const int count = 1 + make.Below(40);
    for (int r = 0; r < count; ++r) {
      std::string other, read;
      make.Make(other, read);
      const int n = 1 + make.Below(std::min<int>(int(P.size()), 700));
      const int start = make.Below(int(P.size()) - n + 1);
      switch (r % 4) {
      case 0:
        read = make.WithErrors(P.substr(size_t(start), size_t(n)), 20);
        break;
      case 1:
        read = make.WithErrors(P.substr(0, size_t(n / 2)), 20) + make.Bases(n / 3);
        read = make.Bases(n / 4) + read;
        break;
      case 2: // the same as an earlier one: ties
        read = reads.empty() ? P.substr(0, 1) : reads.front();
        break;
      default:
        break;
      }
      if (read.size() > P.size()) read.resize(P.size());
      if (read.empty()) read = "A";
      reads.push_back(read);
    }
    for (size_t from = 0; from < reads.size(); from += size_t(sequence::kernel::ScoreLanes()))
      ExpectPlacedAsThePlainKernel(
          P,
          std::vector<std::string>(
              reads.begin() + long(from),
              reads.begin() +
                  long(std::min(reads.size(), from + size_t(sequence::kernel::ScoreLanes())))),
          scores, "case " + std::to_string(k));
  }
  EXPECT_GT(PrunedCounters().Scored.load(), scored + 200);
  EXPECT_GT(PrunedCounters().Floored.load(), floored + 60);
}

TEST(PrecontigAlign, ScorePassesOnEveryInstructionSet) {
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(11);
  OnEveryIsa([&](sequence::kernel::TIsa isa) {
    std::string P, R;
    make.Make(P, R);
    std::vector<std::string> reads;
    for (int r = 0; r < sequence::kernel::ScoreLanes(); ++r) {
      const int n = 1 + make.Below(std::min<int>(int(P.size()), 600));
      reads.push_back(
          make.WithErrors(P.substr(size_t(make.Below(int(P.size()) - n + 1)), size_t(n)), 30));
      if (reads.back().size() > P.size()) reads.back().resize(P.size());
    }
    ExpectPlacedAsThePlainKernel(P, reads, scores, sequence::kernel::IsaName(isa));
    for (int k = 0; k < 3; ++k) {
      make.Make(P, R, true);
      EXPECT_EQ(LocalBy(true, P, R, scores), LocalBy(false, P, R, scores))
          << sequence::kernel::IsaName(isa) << " " << k;
    }
  });
}

TEST(PrecontigAlign, LocalPassWithAFloorFindsTheSameEnd) {
  // Any floor up to the best score leaves the best score and its end cell as they are, on every
  // instruction set, with marks in the precontig and ties between copies of the read.
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(404);
  OnEveryIsa([&](sequence::kernel::TIsa isa) {
    for (int k = 0; k < 60; ++k) {
      std::string P, R;
      make.Make(P, R, k % 3 == 0);
      if (k % 2)
        for (char& c : P)
          if (make.Below(100) < 8) c = make.Below(2) ? '$' : '_';
      sequence::kernel::TLocalEnd plain;
      ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, scores, plain));
      for (std::int64_t floor : {plain.Score, plain.Score - 1, plain.Score / 2, std::int64_t(1)}) {
        sequence::kernel::TLocalEnd floored;
        ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, scores, floored, floor));
        const std::string where = std::string(sequence::kernel::IsaName(isa)) + " case " +
                                  std::to_string(k) + " floor " + std::to_string(floor);
        EXPECT_EQ(floored.Score, plain.Score) << where;
        EXPECT_EQ(floored.End1, plain.End1) << where;
        EXPECT_EQ(floored.End2, plain.End2) << where;
      }
      // A floor no alignment reaches gives no score above the best.
      sequence::kernel::TLocalEnd above;
      ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, scores, above, plain.Score + 5));
      EXPECT_LE(above.Score, plain.Score);
    }
  });
}

TEST(PrecontigAlign, OtherScoresAndLettersGiveTheSameResults) {
  // Scores the bounds do not cover, gaps and lower case in the texts.
  TCaseMaker make(99);
  const sequence::REngScor others[] = {{10, -9, -11}, {5, -4, -3}, {2, 1, -1}, {3, -3, 2}};
  for (const sequence::REngScor& scores : others)
    for (int k = 0; k < 40; ++k) {
      std::string P, R;
      make.Make(P, R);
      if (k % 3 == 0) P[size_t(make.Below(int(P.size())))] = '-';
      if (k % 4 == 0) R[0] = 'n';
      EXPECT_EQ(LocalBy(true, P, R, scores), LocalBy(false, P, R, scores))
          << scores.Match << " " << k;
      ExpectPlacedAsThePlainKernel(P, {R, R.substr(0, R.size() / 2 + 1)}, scores,
                                   std::to_string(scores.Match) + " " + std::to_string(k));
    }
}

namespace {

// A precontig as the merge leaves it: marks where merged reads disagreed ('$') or one had a gap
// ('_', which moves the reads' places off their diagonal as they go), a repeat, an N; and reads
// of every kind: cut from it with errors (the marks left out), with a mark letter of their own,
// shorter and longer, past either end, unrelated (no floor), twice the same (ties), one
// scoring badly enough to leave the group pass.
struct RMarkedCase {
  std::string Clean; // the precontig without its marks, N and repeat
  std::string Precontig;
  std::vector<std::string> Reads;
};

RMarkedCase MarkedCase(TCaseMaker& Make, int Length, int Reads) {
  RMarkedCase c;
  c.Clean = Make.Bases(Length);
  const std::string& clean = c.Clean;
  std::string& p = c.Precontig;
  for (char letter : clean) {
    const int roll = Make.Below(100);
    if (roll < 4)
      p += '$';
    else if (roll < 8)
      p += '_';
    p += letter;
  }
  p.replace(p.size() / 2, 500, p.substr(p.size() / 5, 500));
  p[p.size() / 3] = 'N';
  for (int r = 0; r < Reads; ++r) {
    const int n = 150 + Make.Below(700);
    const int start = Make.Below(Length - n + 1);
    std::string read = Make.WithErrors(clean.substr(size_t(start), size_t(n)), 15);
    switch (r % 9) {
    case 0: // past the left end
      read = Make.Bases(40) + clean.substr(0, size_t(n));
      break;
    case 1: // past the right end
      read = clean.substr(clean.size() - size_t(n)) + Make.Bases(30);
      break;
    case 2: // unrelated
      read = Make.Bases(n);
      break;
    case 3: // letters the precontig marks with
      read[size_t(n / 2)] = '$';
      read[size_t(n / 3)] = 'N';
      break;
    case 4: // the same as the one before: ties
      read = c.Reads.back();
      break;
    case 5: // the repeat
      read = p.substr(p.size() / 5 + 50, 400);
      break;
    default:
      break;
    }
    c.Reads.push_back(read);
  }
  c.Reads.push_back(std::string(1700, 'T')); // scores below what 16 bits hold in the pass
  return c;
}

std::vector<std::pair<std::string, int>> PlainPlacements(const RMarkedCase& Case,
                                                         const sequence::REngScor& Scores) {
  std::vector<std::pair<std::string, int>> plain;
  for (const std::string& r : Case.Reads) {
    std::string read = r;
    int offset = 0;
    EXPECT_TRUE(sequence::AlignSubStringExact(Case.Precontig, read, offset, Scores, nullptr));
    plain.emplace_back(read, offset);
  }
  return plain;
}

} // namespace

TEST(PrecontigAlign, AllReadsPlacedAsThePlainKernelOnEveryInstructionSet) {
  // Reads grouped by their places, more than one group, on one or more threads: the pass that
  // skips cells by the floors and by the marks ahead places each read as the plain kernel does.
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(3103);
  for (int k = 0; k < 2; ++k) {
    const RMarkedCase c = MarkedCase(make, 5000 + 3000 * k, 75);
    const auto plain = PlainPlacements(c, scores);
    const TPlacementIndex index(c.Precontig);
    OnEveryIsa([&](sequence::kernel::TIsa isa) {
      const unsigned threads = isa == sequence::kernel::BestIsa() ? 4 : 1;
      std::vector<RPlacement> all(c.Reads.size());
      for (size_t r = 0; r < c.Reads.size(); ++r)
        all[r].Aligned = c.Reads[r];
      PlaceAllReads(c.Precontig, index, all.data(), all.size(), scores, nullptr, threads);
      for (size_t r = 0; r < c.Reads.size(); ++r) {
        const std::string where = std::string(sequence::kernel::IsaName(isa)) + " case " +
                                  std::to_string(k) + " read " + std::to_string(r);
        EXPECT_TRUE(all[r].Placed) << where;
        EXPECT_EQ(all[r].Aligned, plain[r].first) << where;
        EXPECT_EQ(all[r].Offset, plain[r].second) << where;
      }
    });
  }
}

TEST(PrecontigAlign, ScorePassWithTheTightestFloorsFindsTheSameEnds) {
  // Floors equal to the best scores (or just below) skip the most cells: in a group mixing reads
  // with and without a mark letter of their own and one without a floor, and in a group of clean
  // copies of one length (the marks ahead cost them exactly what the bound says), every end is
  // found; with the default scores a mark costs at least a gap, with the others a mismatch.
  TCaseMaker make(2140);
  for (const sequence::REngScor& scores : {DefaultScores(), sequence::REngScor{3, -1, -9}})
    OnEveryIsa([&](sequence::kernel::TIsa isa) {
      const size_t lanes = size_t(sequence::kernel::ScoreLanes());
      const RMarkedCase c = MarkedCase(make, 3000, int(lanes));
      std::vector<std::string> copies;
      for (size_t r = 0; r < lanes; ++r)
        copies.push_back(c.Clean.substr(size_t(make.Below(2400)), 600));
      for (const std::vector<std::string>* group : {&c.Reads, &std::as_const(copies)}) {
        std::vector<const std::string*> reads;
        for (size_t r = 0; r < lanes; ++r)
          reads.push_back(&(*group)[r]);
        std::vector<sequence::kernel::TSubStringEnd> plain, floored;
        ASSERT_TRUE(sequence::kernel::SubStringEnds(c.Precontig, reads, {}, scores, plain));
        for (int below : {0, 1, 25}) {
          std::vector<std::int64_t> floors;
          for (size_t r = 0; r < reads.size(); ++r)
            floors.push_back(below == 25 && r == 2 ? sequence::kernel::kNoFloor
                                                   : plain[r].Score - below);
          ASSERT_TRUE(sequence::kernel::SubStringEnds(c.Precontig, reads, floors, scores, floored));
          for (size_t r = 0; r < reads.size(); ++r) {
            const std::string where = std::string(sequence::kernel::IsaName(isa)) + " match " +
                                      std::to_string(scores.Match) +
                                      (group == &copies ? " copies" : " mixed") + " below " +
                                      std::to_string(below) + " read " + std::to_string(r);
            EXPECT_EQ(floored[r].Score, plain[r].Score) << where;
            EXPECT_EQ(floored[r].Column, plain[r].Column) << where;
          }
        }
      }
    });
}

TEST(PrecontigAlign, FloorFollowsAReadThatDriftsOffItsDiagonal) {
  // Two gap marks every 20 columns of the read's place: its alignment drifts 80 columns off the
  // diagonal it starts on. The floor still reaches the best score (a low floor costs time).
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(2123);
  const std::string clean = make.Bases(4000);
  std::string p;
  for (size_t k = 0; k < clean.size(); ++k)
    p += (k % 20 == 19 ? "__" : "") + std::string(1, clean[k]);
  const std::string read = make.WithErrors(clean.substr(1200, 800), 5);
  const std::vector<const std::string*> reads{&read};
  std::vector<sequence::kernel::TSubStringEnd> ends;
  ASSERT_TRUE(sequence::kernel::SubStringEnds(p, reads, {}, scores, ends));
  int diagonal = 0;
  EXPECT_EQ(TPlacementIndex(p).Floor(p, read, scores, &diagonal), ends[0].Score);
  EXPECT_NEAR(diagonal, 1360, 60);
}

TEST(PrecontigAlign, ReadsAsLongAsThePassHoldsArePlacedAsThePlainKernel) {
  // With scores of one size (5, -5, -5) a read of 3,273 letters is the longest the 16-bit pass
  // takes, and one that matches almost nowhere sinks to -16,000 and more in its last rows: with a
  // floor that low, or none, no cell may be given up. Its few matching letters lie far right, so
  // a cut-off pass would end it elsewhere.
  const sequence::REngScor scores{5, -5, -5};
  TCaseMaker make(16384);
  const int n = 3273;
  ASSERT_TRUE(sequence::kernel::SubStringEndsFit(size_t(n), scores));
  ASSERT_FALSE(sequence::kernel::SubStringEndsFit(size_t(n + 2), scores));
  const std::string P = make.Bases(2 * n, "ACG");
  const std::string read = std::string(size_t(n - 35), 'T') + P.substr(size_t(n + 200), 35);
  OnEveryIsa([&](sequence::kernel::TIsa isa) {
    ExpectPlacedAsThePlainKernel(P, {read, read.substr(n / 2)}, scores,
                                 sequence::kernel::IsaName(isa));
  });
}

TEST(PrecontigAlign, StrandTestInPiecesGivesThePlainAnswer) {
  // A long target searched side by side: a word near either end, on either strand, or none.
  TCaseMaker make(5);
  for (int k = 0; k < 12; ++k) {
    std::string target = make.Bases(70000);
    std::string read = make.Bases(300);
    const size_t at = k % 3 == 0 ? 10 : k % 3 == 1 ? target.size() - 40 : 35000;
    if (k % 4 != 3) {
      const std::string word = target.substr(at, 25);
      read.replace(100, 25, k % 2 ? sequence::ReverseComplement(word) : word);
    }
    EXPECT_EQ(FindOnBothStrandsHashed(target, read, 20, 4),
              sequence::FindOnBothStrands(target, read, 20))
        << k;
  }
}

TEST(ParallelRun, ThreadsAreKeptBetweenCalls) {
  std::atomic<int> sum{0};
  ParallelFor(100, 4, [&](size_t k) { sum += int(k); });
  const size_t started = PoolThreadsStarted();
  for (int call = 0; call < 20; ++call)
    ParallelFor(100, 4, [&](size_t k) { sum += int(k); });
  EXPECT_EQ(sum.load(), 21 * 4950);
  EXPECT_EQ(PoolThreadsStarted(), started);
  EXPECT_GE(started, 3u);
}

// Asleep or awake, the workers a call asks for join it: every piece waits until all four run at
// once. Many short calls in a row (pieces often gone before a worker wakes) each run every piece
// exactly once.
TEST(ParallelRun, WorkersJoinWhetherAsleepOrAwake) {
  for (bool follows : {false, true, false}) {
    std::atomic<int> running{0}, together{0};
    ParallelFor(
        4, 4,
        [&](size_t) {
          ++running;
          const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
          while (running.load() < 4 && std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
          if (running.load() == 4) ++together;
        },
        follows);
    EXPECT_EQ(together.load(), 4) << "follows " << follows;
    // Give the workers time to fall asleep before the next call.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  std::vector<int> hits(64);
  for (int call = 0; call < 2000; ++call) {
    std::vector<int> once(5, 0);
    ParallelFor(
        once.size(), 8, [&](size_t k) { ++once[k]; }, call % 3 == 0);
    for (int n : once)
      ++hits[std::size_t(n)];
  }
  EXPECT_EQ(hits[1], 2000 * 5);
}

TEST(ParallelRun, ACallRightAfterWakingTheThreadsGetsEveryHelper) {
  // As a merge calls: the threads are woken ahead, and a call follows a few microseconds later.
  // Every call gets the three helpers it asks for: its pieces wait until all four run at once.
  for (int call = 0; call < 200; ++call) {
    ParallelWakeAhead(16);
    const auto pause = std::chrono::steady_clock::now() + std::chrono::microseconds(call % 40);
    while (std::chrono::steady_clock::now() < pause) {
    }
    std::atomic<int> running{0}, together{0};
    ParallelFor(4, 4, [&](size_t) {
      ++running;
      const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
      while (running.load() < 4 && std::chrono::steady_clock::now() < until)
        std::this_thread::yield();
      if (running.load() == 4) ++together;
    });
    ASSERT_EQ(together.load(), 4) << "call " << call;
  }
}

TEST(ParallelRun, NestedCallsAndErrorsInPieceOrder) {
  std::atomic<int> inner{0};
  ParallelFor(8, 4, [&](size_t) { ParallelFor(10, 4, [&](size_t) { ++inner; }); });
  EXPECT_EQ(inner.load(), 80);
  try {
    ParallelFor(50, 4, [](size_t k) {
      if (k == 7 || k == 30) throw std::runtime_error("piece " + std::to_string(k));
    });
    FAIL() << "no exception";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "piece 7");
  }
}

TEST(PrecontigAlign, FlooredPassOverLongPrecontigsFindsTheSameEnd) {
  // Precontigs as the assembly grows them (marks where reads disagreed), long reads whose best
  // place runs past the precontig's end, a second copy elsewhere for ties, and floors from the
  // best score down to where the first rows no longer fit a strip: the end is the plain pass's.
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(2024);
  OnEveryIsa([&](sequence::kernel::TIsa isa) {
    for (int k = 0; k < 8; ++k) {
      std::string P = make.Bases(6000 + make.Below(6000));
      for (char& c : P)
        if (make.Below(100) < 8) c = make.Below(2) ? '$' : '_';
      const int n = 500 + make.Below(400), overhang = make.Below(200);
      std::string R =
          make.WithErrors(P.substr(P.size() - size_t(n - overhang)), 10) + make.Bases(overhang);
      if (k % 2) { // a copy near the start, with other errors
        const std::string copy = make.WithErrors(R, 10);
        P.replace(size_t(100 + make.Below(500)), copy.size(), copy);
      }
      sequence::kernel::TLocalEnd plain;
      ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, scores, plain));
      ExpectFlooredEndsAsPlain(P, R, scores,
                               {plain.Score, plain.Score - 1, plain.Score * 9 / 10,
                                plain.Score * 3 / 4, plain.Score / 3},
                               std::string(sequence::kernel::IsaName(isa)) + " case " +
                                   std::to_string(k));
    }
  });
}

TEST(PrecontigAlign, MergesGuidedByThePrecontigsWordsEqualThePlainKernel) {
  // Merges as the assembly makes them: the read's words in the precontig's index tell where the
  // floor is taken and where the rows below the strip are scored first; a second, better or
  // worse copy elsewhere must still be found, on any number of threads.
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(77);
  for (int k = 0; k < 12; ++k) {
    std::string P = make.Bases(8000 + make.Below(8000));
    for (char& c : P)
      if (make.Below(100) < 8) c = make.Below(2) ? '$' : '_';
    const int n = 600 + make.Below(300), overhang = make.Below(150);
    const std::string R =
        make.WithErrors(P.substr(P.size() - size_t(n - overhang)), 10) + make.Bases(overhang);
    if (k % 3 != 0) { // a copy elsewhere: cleaner (k % 3 == 1) or with more errors
      const std::string copy = k % 3 == 1 ? R : make.WithErrors(R, 40);
      P.replace(size_t(1000 + make.Below(3000)), copy.size(), copy);
    }
    TPrecontigWords words(20);
    words.Update(P);
    EXPECT_EQ(LocalBy(true, P, R, scores, 1 + unsigned(k % 4), &words),
              LocalBy(false, P, R, scores))
        << "case " << k;
  }
  // Reads running far past the precontig's start, as when the precontig grows to the left: the
  // first rows of the band through their words lie wholly left of the precontig.
  for (int k = 0; k < 6; ++k) {
    const std::string P = make.Bases(7000 + make.Below(3000));
    const std::string R = make.Bases(60 + 40 * k) + make.WithErrors(P.substr(0, 500), 10);
    TPrecontigWords words(20);
    words.Update(P);
    EXPECT_EQ(LocalBy(true, P, R, scores, 1 + unsigned(k % 4), &words),
              LocalBy(false, P, R, scores))
        << "overhang case " << k;
  }
}

TEST(PrecontigAlign, FlooredPassUnderOtherScoresFindsTheSameEnd) {
  // A mismatch that costs nothing lets a cell past the last column tie with the best one: the
  // strip's cells off the matrix must stay out. Cheap gaps make alignments span many columns.
  TCaseMaker make(515);
  const sequence::REngScor others[] = {{5, 0, -7}, {3, 0, -1}, {1, -1, -1}};
  OnEveryIsa([&](sequence::kernel::TIsa isa) {
    for (const sequence::REngScor& scores : others)
      for (int k = 0; k < 20; ++k) {
        std::string P, R;
        make.Make(P, R);
        sequence::kernel::TLocalEnd plain;
        ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, scores, plain));
        ExpectFlooredEndsAsPlain(P, R, scores, {plain.Score, plain.Score * 3 / 4},
                                 std::string(sequence::kernel::IsaName(isa)) + " scores " +
                                     std::to_string(scores.Match) + "/" +
                                     std::to_string(scores.NonMatch) + "/" +
                                     std::to_string(scores.GapOpen) + " case " + std::to_string(k));
      }
  });
}

TEST(PrecontigAlign, AStripInPiecesFindsTheWholeStripsEndAndAliveColumns) {
  // Each piece of the strip is scored from StripReach columns before the first it answers for.
  // Reads that lack a letter every few (an alignment then spans more columns than rows) and
  // reads with extra letters must give the whole strip's best end and alive columns.
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(4242);
  OnEveryIsa([&](sequence::kernel::TIsa isa) {
    for (int k = 0; k < 6; ++k) {
      const std::string P = make.Bases(3000 + make.Below(2000));
      const std::string cut = P.substr(size_t(500 + make.Below(1000)), 700);
      std::string R;
      for (std::size_t q = 0; q < cut.size(); ++q) {
        if (k % 2 == 0 && q % 9 == 4) continue; // a letter missing
        R += cut[q];
        if (k % 2 == 1 && q % 9 == 4) R += 'T'; // a letter added
      }
      sequence::kernel::TLocalEnd plain;
      ASSERT_TRUE(sequence::kernel::LocalEnd(P, R, scores, plain));
      for (std::int64_t floor : {plain.Score, plain.Score * 9 / 10, plain.Score * 3 / 4}) {
        const sequence::kernel::TLocalPlan plan =
            sequence::kernel::PlanLocal(std::int64_t(P.size()), R, scores, floor);
        if (plan.Blocks < 1) continue;
        sequence::kernel::TLocalEnd whole, pieces;
        std::vector<std::int64_t> wholeAlive, piecesAlive;
        ASSERT_TRUE(sequence::kernel::LocalStripEnd(P, 1, std::int64_t(P.size()), R, scores, plan,
                                                    whole, wholeAlive));
        const std::int64_t m = std::int64_t(P.size()), count = 2 + k;
        for (std::int64_t piece = 0; piece < count; ++piece) {
          const std::int64_t owned = 1 + m * piece / count, to = m * (piece + 1) / count;
          sequence::kernel::TLocalEnd end;
          std::vector<std::int64_t> alive;
          ASSERT_TRUE(
              sequence::kernel::LocalStripEnd(P, std::max<std::int64_t>(1, owned - plan.StripReach),
                                              to, R, scores, plan, end, alive));
          sequence::kernel::KeepLaterEnd(pieces, end);
          for (std::int64_t c : alive)
            if (c >= owned) piecesAlive.push_back(c);
        }
        const std::string where = std::string(sequence::kernel::IsaName(isa)) + " case " +
                                  std::to_string(k) + " floor " + std::to_string(floor);
        EXPECT_EQ(piecesAlive, wholeAlive) << where;
        EXPECT_EQ(pieces.Score, whole.Score) << where;
        EXPECT_EQ(pieces.End1, whole.End1) << where;
        EXPECT_EQ(pieces.End2, whole.End2) << where;
      }
    }
  });
}

TEST(PrecontigAlign, ABetterCopyBesideWhereTheWordsPointIsFound) {
  // The words point to a copy with errors; the clean copy lies just past the window scored there
  // first, and the rows below the strip of both copies join into one stretch of columns that
  // reaches into that window. The words' index is that of the text without the clean copy, so
  // that every vote goes to the other.
  const sequence::REngScor scores = DefaultScores();
  TCaseMaker make(31);
  std::string P = make.Bases(9000);
  const std::string R = make.Bases(600);
  const std::size_t worse = 2000;
  P.replace(worse, R.size(), make.WithErrors(R, 20));
  TPrecontigWords words(20);
  words.Update(P);
  for (std::size_t better : {worse + 1100, worse + 1200, worse + 1300}) {
    std::string text = P;
    text.replace(better, R.size(), R);
    for (unsigned threads : {1u, 4u})
      EXPECT_EQ(LocalBy(true, text, R, scores, threads, &words), LocalBy(false, text, R, scores))
          << "copy at " << better << ", threads " << threads;
  }
}
