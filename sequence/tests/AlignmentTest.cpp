/*
 * Checks local alignment, substring placement and identity measurement against strings and
 * coordinates worked out by hand. The parameterized cases run for the plain kernels and for the
 * fast ones on each available instruction set, so one set of expectations holds them to equal
 * results. The fixture selects the instruction set before a case, routes its calls to the exact or
 * fast functions, and restores the best set afterwards. Separate tests cover default scores,
 * failed allocation and the threaded batch call.
 */
#include "sequence/Alignment.h"
#include "sequence/AlignKernel.h"
#include "sequence/AlignmentLocal.h"
#include "sequence/AlignmentSubStr.h"

#include "foundation/clRamLog.h"
#include "platform/Assert.h"

#include <gtest/gtest.h>

namespace sequence {
namespace {

REngScor DefaultScores() {
  REngScor s;
  s.SetDefaultValues();
  return s;
}

// Every kernel set: the plain kernels, and the fast ones on each instruction set this machine has.
struct TKernelSet {
  const char* Name;
  TAlignKernel Kernel;
  kernel::TIsa Isa;
};

void PrintTo(const TKernelSet& set, std::ostream* os) { *os << set.Name; }

// The comparison with BestIsa relies on the enumerators running from the weakest set to the
// strongest.
std::vector<TKernelSet> KernelSets() {
  std::vector<TKernelSet> sets = {{"exact", TAlignKernel::Exact, kernel::TIsa::Scalar}};
  for (auto isa :
       {kernel::TIsa::Scalar, kernel::TIsa::Sse41, kernel::TIsa::Avx2, kernel::TIsa::Avx512})
    if (isa <= kernel::BestIsa()) sets.push_back({kernel::IsaName(isa), TAlignKernel::Fast, isa});
  return sets;
}

// Result of one local alignment. A1 and A2 are the two rows, equally long, with '-' for gaps.
// Positions count from 1 and the ends are inclusive, so an empty alignment has its starts one past
// its ends.
struct TLocal {
  bool Ok = false;
  std::string A1, A2;
  int Start1 = 0, Start2 = 0, End1 = 0, End2 = 0;
};

class AlignKernels : public ::testing::TestWithParam<TKernelSet> {
protected:
  // The chosen set outlives the test object, so without TearDown the later tests would run on
  // whichever set came last.
  void SetUp() override { kernel::SetActiveIsa(GetParam().Isa); }
  void TearDown() override { kernel::SetActiveIsa(kernel::BestIsa()); }
  bool Exact() const { return GetParam().Kernel == TAlignKernel::Exact; }

  // The strings are taken by value because the aligner overwrites them with the gapped rows; the
  // caller's originals stay as they were.
  TLocal Local(std::string a, std::string b, const REngScor& s = DefaultScores()) {
    TLocal r;
    const auto fn = Exact() ? AlignLocalExact : AlignLocal;
    r.Ok = fn(a, b, r.Start1, r.Start2, r.End1, r.End2, s, &Log);
    r.A1 = a;
    r.A2 = b;
    return r;
  }
  // The offset is the number of precontig letters before the read, negative when the read starts
  // earlier. ASSERT_TRUE cannot be used in a function that returns a value, hence EXPECT_TRUE.
  std::string SubString(const std::string& precontig, std::string read, int& offset) {
    const auto fn = Exact() ? AlignSubStringExact : AlignSubString;
    EXPECT_TRUE(fn(precontig, read, offset, DefaultScores(), &Log));
    return read;
  }
  float Measure(const std::string& a, const std::string& b, int& overlap) {
    return AlignAndMeasure(a, b, overlap, DefaultScores(), &Log, GetParam().Kernel);
  }

  foundation::TRamLog Log;
};

// Recomputes the score from the two rows. A gap costs GapOpen for every letter, with no cheaper
// rate for extending it.
int ScoreOf(const TLocal& r, const REngScor& s) {
  int score = 0;
  for (std::size_t k = 0; k < r.A1.size(); ++k)
    score += (r.A1[k] == '-' || r.A2[k] == '-') ? s.GapOpen
             : r.A1[k] == r.A2[k]               ? s.Match
                                                : s.NonMatch;
  return score;
}

TEST_P(AlignKernels, GapInTheSecondSequence) {
  const TLocal r = Local("ACGTTTGCA", "ACGTGCA");
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.A1, "ACGTTTGCA");
  EXPECT_EQ(r.A2, "ACG--TGCA");
  // Seven matches and two gap letters: 7 * 10 - 2 * 11 = 48.
  EXPECT_EQ(ScoreOf(r, DefaultScores()), 48);
  EXPECT_EQ(r.Start1, 1);
  EXPECT_EQ(r.Start2, 1);
  EXPECT_EQ(r.End1, 9);
  EXPECT_EQ(r.End2, 7);
}

TEST_P(AlignKernels, IdenticalSequencesAlignOverTheFullLength) {
  const std::string seq = "GATTACAGATTACCAGGT";
  const TLocal r = Local(seq, seq);
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.A1, seq);
  EXPECT_EQ(r.A2, seq);
  EXPECT_EQ(r.Start1, 1);
  EXPECT_EQ(r.Start2, 1);
  EXPECT_EQ(r.End1, int(seq.size()));
  EXPECT_EQ(r.End2, int(seq.size()));
  int overlap = 0;
  EXPECT_EQ(Measure(seq, seq, overlap), 100.0f);
  EXPECT_EQ(overlap, int(seq.size()));
}

TEST_P(AlignKernels, NothingSharedGivesAnEmptyAlignmentAtTheLastCell) {
  // The ends are the lengths 6 and 5 and the starts lie one past them, so both reads count wholly
  // as left flank, which gives min(6, 5) = 5 columns.
  const TLocal r = Local("ACCAAC", "gtTGt");
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.A1, "");
  EXPECT_EQ(r.A2, "");
  EXPECT_EQ(r.Start1, 7);
  EXPECT_EQ(r.Start2, 6);
  EXPECT_EQ(r.End1, 6);
  EXPECT_EQ(r.End2, 5);
  // Only the left flanks are measured: the last five letters of each read, all different.
  int overlap = 0;
  EXPECT_EQ(Measure("ACCAAC", "gtTGt", overlap), 0.0f);
  EXPECT_EQ(overlap, 5);
}

TEST_P(AlignKernels, LowerCaseDiffersInsideTheKernelButNotInTheIdentity) {
  // The kernel sees no equal letters, so the alignment is empty and the overlap comes from the
  // flanks alone, where 'a' and 'A' count as equal: 8 of 8.
  const TLocal r = Local("acgtacgt", "ACGTACGT");
  ASSERT_TRUE(r.Ok);
  EXPECT_EQ(r.A1, "");
  int overlap = 0;
  EXPECT_EQ(Measure("acgtacgt", "ACGTACGT", overlap), 100.0f);
  EXPECT_EQ(overlap, 8);
}

TEST_P(AlignKernels, FlanksExtendTheOverlapToTheShorterOverhang) {
  // Local alignment "CGATTACAGATTACA" (A 5..19, B 3..17); two letters of left flank and one of
  // right flank are taken in without gaps, all three mismatching.
  const std::string a = "AAAACGATTACAGATTACAT", b = "TTCGATTACAGATTACAGGGG";
  const TLocal r = Local(a, b);
  EXPECT_EQ(r.Start1, 5);
  EXPECT_EQ(r.Start2, 3);
  int overlap = 0;
  EXPECT_EQ(Measure(a, b, overlap), float(15 * 100.0 / 18));
  EXPECT_EQ(overlap, 18);
}

TEST_P(AlignKernels, ThresholdsAreInclusive) {
  // 20 letters, 5 spread mismatches: identity exactly 75, overlap exactly 20.
  const std::string a = "ACGTGACCTAGGCATTGCAC";
  // An 'A' becomes 'C' and any other letter becomes 'A', so a changed letter surely differs. 15 of
  // 20 letters still match, which is 75 percent.
  std::string b = a;
  for (int k : {2, 6, 10, 14, 17})
    b[k] = b[k] == 'A' ? 'C' : 'A';
  int overlap = 0;
  ASSERT_EQ(Measure(a, b, overlap), 75.0f);
  ASSERT_EQ(overlap, 20);
  const auto kernel = GetParam().Kernel;
  EXPECT_TRUE(SequencesOverlap(a, b, DefaultScores(), 75, 20, &Log, kernel));
  EXPECT_FALSE(SequencesOverlap(a, b, DefaultScores(), 76, 20, &Log, kernel));
  EXPECT_FALSE(SequencesOverlap(a, b, DefaultScores(), 75, 21, &Log, kernel));
  EXPECT_TRUE(SequencesOverlap(a, b, DefaultScores(), REngAsm{30, 75, 20}, &Log, kernel));
  EXPECT_FALSE(SequencesOverlap(a, b, DefaultScores(), REngAsm{10, 75, 21}, &Log, kernel));
}

TEST_P(AlignKernels, ReadEqualToASubstringKeepsItsLetters) {
  int offset = -1;
  EXPECT_EQ(SubString("TTGACCATGCAGGTTAC", "CATGCAG", offset), "CATGCAG");
  EXPECT_EQ(offset, 5);
  EXPECT_EQ(SubString("CATGCAGTTGACCAGTT", "CATGCAG", offset), "CATGCAG");
  EXPECT_EQ(offset, 0);
}

TEST_P(AlignKernels, ReadLackingALetterGainsACaret) {
  int offset = -1;
  EXPECT_EQ(SubString("TTGACCATGCAGGTTAC", "CATCAGG", offset), "CAT^CAGG");
  EXPECT_EQ(offset, 5);
}

TEST_P(AlignKernels, ReadHangingOffTheLeftEndKeepsEveryLetter) {
  // The best end lies near the precontig's start: the read's first letters have no column.
  int offset = 0;
  // ACGTA matches the precontig from index 0 and five letters stand before it in the read, so the
  // offset is 0 - 5 = -5. Those letters come back without carets.
  EXPECT_EQ(SubString("ACGTAGGGGGTTTT", "CCCCCACGTA", offset), "CCCCCACGTA");
  EXPECT_EQ(offset, -5);
}

TEST_P(AlignKernels, ReadLongerThanPrecontigIsAnInternalError) {
  int offset = 0;
  std::string read = "ACGTACGT";
  const auto fn = Exact() ? AlignSubStringExact : AlignSubString;
  EXPECT_THROW(fn("ACGT", read, offset, DefaultScores(), &Log), platform::EAssertionFailed);
}

TEST_P(AlignKernels, EmptyOrSpacedInputIsAnInternalError) {
  EXPECT_THROW(Local("", "ACGT"), platform::EAssertionFailed);
  EXPECT_THROW(Local("AC GT", "ACGT"), platform::EAssertionFailed);
  int overlap = 0;
  try {
    Measure("ACGT", "", overlap);
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Sample2 is empty.");
  }
}

// Two matches score 2,000,000,000, which fits a signed 32-bit integer (limit 2,147,483,647). Three
// would need 3,000,000,000 and must raise instead of wrapping.
TEST_P(AlignKernels, ScoresNearTheIntegerLimitAreExactOrRaise) {
  REngScor huge;
  huge.Match = 1'000'000'000;
  huge.NonMatch = -1;
  huge.GapOpen = -1;
  const TLocal r = Local("AA", "AA", huge);
  EXPECT_EQ(r.A1, "AA");
  EXPECT_EQ(r.End1, 2);
  EXPECT_THROW(Local("AAA", "AAA", huge), std::overflow_error);
}

TEST_P(AlignKernels, LongPrecontigPlacesTheRead) {
  // At the five bytes a cell that the AlignMemory test counts, 300,001 by 700 cells take about
  // 1.05 billion bytes.
  if (Exact()) GTEST_SKIP() << "the plain kernel would need gigabytes";
  std::string precontig;
  std::uint64_t x = 12345;
  for (int k = 0; k < 300'000; ++k) {
    // A linear congruential generator that wraps modulo 2^64, so the sequence is the same on every
    // run. The top two bits pick the letter because the low bits of such a generator repeat after
    // short periods.
    x = x * 6364136223846793005ULL + 1442695040888963407ULL;
    precontig += "ACGT"[x >> 62];
  }
  std::string expected = precontig.substr(123'456, 700);
  // A letter unlike its neighbours, so that the gap has one place only.
  std::size_t missing = 350;
  while (expected[missing] == expected[missing - 1] || expected[missing] == expected[missing + 1])
    ++missing;
  std::string read = expected;
  read.erase(missing, 1);
  expected[missing] = '^';
  int offset = 0;
  EXPECT_EQ(SubString(precontig, read, offset), expected);
  EXPECT_EQ(offset, 123'456);
}

INSTANTIATE_TEST_SUITE_P(Sets, AlignKernels, ::testing::ValuesIn(KernelSets()),
                         [](const auto& info) {
                           // GoogleTest does not accept arbitrary characters in test names. The
                           // cast is needed because isalnum is undefined for negative char values.
                           std::string name = info.param.Name;
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(AlignScores, DefaultValues) {
  REngScor s;
  s.SetDefaultValues();
  EXPECT_EQ(s.Match, 10);
  EXPECT_EQ(s.NonMatch, -9);
  EXPECT_EQ(s.GapOpen, -11);
}

TEST(AlignMemory, PlainKernelReportsWhatItWouldHaveNeeded) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer aborts on impossible allocations";
#endif
  // Far beyond any address space: the matrices cannot be had.
  const std::string a(10'000'000, 'A'), b(10'000'000, 'C');
  // One row and one column more than the letters, five bytes a cell: 500,000,100,000,005 bytes,
  // reported as 488,281,347,656 KBytes. The cast makes the product 64-bit; in int it would
  // overflow.
  const std::uint64_t bytes = std::uint64_t(10'000'001) * 10'000'001 * 5;
  const std::string expected =
      std::to_string(bytes / 1024) + " KBytes. Details: " + AlignMemoryHelpAddress;
  {
    foundation::TRamLog log;
    std::string s1 = a, s2 = b;
    int x1, x2, x3, x4;
    EXPECT_FALSE(AlignLocalExact(s1, s2, x1, x2, x3, x4, DefaultScores(), &log));
    EXPECT_EQ(s1, a);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_EQ(foundation::TRamLog::LevelOfRawLine(log.Lines()[0]), foundation::lvErrors);
    EXPECT_EQ(log.Text_(), "Local AlignThere is not sufficient memory to complete this "
                           "alignment!  Memory required: " +
                               expected);
    int overlap = 7;
    // A failed measurement returns -1 and leaves the overlap untouched. The limits of 0 in the
    // SequencesOverlap call below would accept any measured pair, so its false result comes from
    // the failure itself.
    EXPECT_EQ(AlignAndMeasure(a, b, overlap, DefaultScores(), nullptr, TAlignKernel::Exact), -1);
    EXPECT_EQ(overlap, 7);
    EXPECT_FALSE(SequencesOverlap(a, b, DefaultScores(), 0, 0, nullptr, TAlignKernel::Exact));
  }
  {
    foundation::TRamLog log;
    std::string read = b;
    int offset = 3;
    EXPECT_FALSE(AlignSubStringExact(a, read, offset, DefaultScores(), &log));
    EXPECT_EQ(offset, 3);
    EXPECT_EQ(log.Text_(), "Substring AlignThere is not sufficient memory to complete this "
                           "alignment!  Memory required: " +
                               expected);
  }
}

TEST(AlignBatch, EqualsOneCallPerReadOnAnyNumberOfThreads) {
  const std::string a = "ACGTTGCATGGCATTACGATCGGATCCA";
  const std::vector<std::string> bs = {"GCATGGCATTACGA", "TTTTTTTT", "acgttgcatggc",
                                       "CCATTACGATCGGATCCAGGGT", "G"};
  for (unsigned threads : {1u, 3u, 0u}) {
    const auto batch = AlignAndMeasureBatch(a, bs, DefaultScores(), nullptr, threads);
    ASSERT_EQ(batch.size(), bs.size());
    for (std::size_t k = 0; k < bs.size(); ++k) {
      int overlap = 0;
      EXPECT_EQ(batch[k].Identity, AlignAndMeasure(a, bs[k], overlap, DefaultScores(), nullptr));
      EXPECT_EQ(batch[k].Overlap, overlap);
    }
  }
}

TEST(AlignBatch, InternalErrorsReachTheCaller) {
  // The spaced read is third of four and two threads are asked for, so the error may arise away
  // from the calling thread. It has to be carried back, since an exception that leaves a thread's
  // function ends the program.
  const std::vector<std::string> bs = {"ACGT", "ACGT", "AC GT", "ACGT"};
  EXPECT_THROW(AlignAndMeasureBatch("ACGTACGT", bs, DefaultScores(), nullptr, 2),
               platform::EAssertionFailed);
}

} // namespace
} // namespace sequence
