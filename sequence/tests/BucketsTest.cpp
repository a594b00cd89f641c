/*
 * Checks the base counters, six 16-bit counts in the order A, C, G, T, other letters, gaps, and
 * the functions that turn them into letters. Counters are filled by adding characters or set
 * directly through Make, then read back as an IUPAC code, a majority letter or a number of kinds.
 * Failing calls are checked by exception type or exact message, and a failed add must leave the
 * counters as they were.
 */
#include "sequence/Buckets.h"

#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace sequence;
using testing_support::MessageOf;

namespace {

TBucket Make(uint16_t a, uint16_t c, uint16_t g, uint16_t t, uint16_t other, uint16_t gap) {
  return TBucket{a, c, g, t, other, gap};
}

} // namespace

TEST(Buckets, AddBaseCountsEachKindAndRefusesForeignLetters) {
  TBucket b;
  BucketClear(b);
  // The range includes the literal's terminating zero, which the condition skips.
  for (char16_t c : u"ac-n") {
    if (c) BucketAddBase(c, b);
  }
  EXPECT_EQ(b, Make(1, 1, 0, 0, 1, 1));
  EXPECT_EQ(MessageOf([&] { BucketAddBase(u'x', b); }), "Invalid consensor input base.\r\nBase: x");
  EXPECT_EQ(b, Make(1, 1, 0, 0, 1, 1));
}

// 65534 + 1 = 65535 is the last value a 16-bit counter can hold; the next add must throw and leave
// it there.
TEST(Buckets, CounterRaisesInsteadOfWrapping) {
  TBucket b = Make(65534, 0, 0, 0, 0, 0);
  BucketAddBase(u'A', b);
  EXPECT_EQ(b[0], 65535);
  EXPECT_THROW(BucketAddBase(u'a', b), std::range_error);
  EXPECT_EQ(b[0], 65535);
}

TEST(Buckets, IupacTableBothWays) {
  const std::pair<const char*, char16_t> table[] = {
      {"A", u'A'},   {"C", u'C'},   {"G", u'G'},   {"T", u'T'},   {"AC", u'M'},
      {"AG", u'R'},  {"AT", u'W'},  {"CG", u'S'},  {"CT", u'Y'},  {"GT", u'K'},
      {"ACG", u'V'}, {"ACT", u'H'}, {"AGT", u'D'}, {"CGT", u'B'}, {"ACGT", u'N'},
  };
  for (const auto& [bases, code] : table) {
    TBucket b = Make(0, 0, 0, 0, 3, 3); // other letters and gaps are not looked at
    for (const char* p = bases; *p; ++p)
      BucketAddBase(static_cast<char16_t>(*p), b);
    EXPECT_EQ(BucketToIUPAC(b), code) << bases;
    // A two-base code can be made from its bases in either order and taken apart again: for R, A
    // gives G and G gives A.
    if (std::string(bases).size() == 2) {
      const auto b1 = static_cast<char16_t>(bases[0]);
      const auto b2 = static_cast<char16_t>(bases[1]);
      EXPECT_EQ(MakeIUPAC(b1, b2), code) << bases;
      EXPECT_EQ(MakeIUPAC(b2, b1), code) << bases;
      EXPECT_EQ(ExtractBase(b1, code), b2) << bases;
      EXPECT_EQ(ExtractBase(b2, code), b1) << bases;
    }
  }
  EXPECT_EQ(MessageOf([] { BucketToIUPAC(Make(0, 0, 0, 0, 2, 2)); }), "Input base is not valid.");
}

// On equal counts A beats C, and T beats other letters and gaps. A strictly higher count wins
// whatever the order, as 6 gaps do over 5 T.
TEST(Buckets, MajorityTiesGoToTheEarlierCandidate) {
  EXPECT_EQ(BucketToIUPAC(Make(2, 2, 0, 0, 0, 0)), u'M');
  EXPECT_EQ(BucketMajorityBase(Make(2, 2, 0, 0, 0, 0)), u'A');
  EXPECT_EQ(BucketMajorityBase(Make(0, 0, 1, 5, 0, 3)), u'T');
  EXPECT_EQ(BucketMajorityBase(Make(0, 0, 1, 5, 0, 6)), u'-');
  EXPECT_EQ(BucketMajorityBase(Make(0, 0, 0, 1, 1, 1)), u'T');
  EXPECT_EQ(BucketMajorityBase(Make(0, 0, 0, 1, 2, 1)), u'N');
  EXPECT_THROW(BucketMajorityBase(Make(0, 0, 0, 0, 0, 0)), platform::EAssertionFailed);
  EXPECT_EQ(BucketMajorityACGT(Make(0, 0, 1, 3, 0, 0)), u'T');
  EXPECT_EQ(BucketMajorityACGT(Make(0, 0, 0, 1, 9, 9)), 0);
  // The result is the number of counters above zero, not their sum: 4 A and 1 gap are two kinds.
  EXPECT_EQ(BucketKindCount(Make(4, 0, 0, 0, 0, 1)), 2);
}

TEST(Buckets, MakeAndExtractRefuseWhatMutationModeCannotUse) {
  EXPECT_EQ(MessageOf([] { MakeIUPAC(u'A', u'A'); }), "Invalid IUPAC input (1).");
  EXPECT_EQ(MessageOf([] { MakeIUPAC(u'a', u'C'); }), "Low case base in MakeIUPAC! Base1: a");
  EXPECT_EQ(MessageOf([] { MakeIUPAC(u'A', u'g'); }), "Low case base in MakeIUPAC! Base2: g");
  EXPECT_THROW(MakeIUPAC(u'N', u'A'), platform::EAssertionFailed);
  // The first argument is the known base and the result is its partner in the code. The code may
  // be lower case, the base may not, and '&' reports a base that the code does not contain.
  EXPECT_EQ(ExtractBase(u'A', u'R'), u'G');
  EXPECT_EQ(ExtractBase(u'G', u'r'), u'A');
  EXPECT_EQ(ExtractBase(u'C', u'R'), u'&');
  EXPECT_EQ(MessageOf([] { ExtractBase(u'A', u'N'); }), "N is not an IUPAC base.");
  EXPECT_EQ(MessageOf([] { ExtractBase(u'A', u'v'); }),
            "B,D,H,V bases are not supported in mutation mode.");
  EXPECT_EQ(MessageOf([] { ExtractBase(u'R', u'R'); }), "R should not be an IUPAC base.");
  EXPECT_EQ(MessageOf([] { ExtractBase(u'a', u'R'); }), "Low case base in ExtractBase! Base2: a");
}
