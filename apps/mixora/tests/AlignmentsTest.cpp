/*
 * Checks the alignment routines against hand-worked pairs, then checks the fast distance against
 * the matrix-based count on random pairs.
 */
#include "apps/mixora/Alignments.h"

#include <gtest/gtest.h>

#include <random>

using namespace mixora;

TEST(DynamicAlignment, AlignsByTheWorkedExamples) {
  struct Case {
    const char *a, *b, *alignedA, *alignedB;
    size_t count;
  } cases[] = {
      {"ACGT", "AGT", "ACGT", "A-GT", 1},   {"ACGT", "ACGT", "ACGT", "ACGT", 0},
      {"AC GT", "ACGT", "ACGT", "ACGT", 0}, {"AAAA", "AA", "AAAA", "--AA", 2},
      {"", "ACG", "---", "ACG", 3},         {"acgt", "ACGT", "acgt", "ACGT", 4},
  };
  // Blanks vanish in the alignment, gaps become dashes and case counts: "acgt" against "ACGT"
  // differs in 4 places. EditDistance gets its text with the blanks already removed.
  for (const Case& c : cases) {
    std::string a = c.a, b = c.b;
    DynamicAlignment(a, b);
    EXPECT_EQ(a, c.alignedA) << c.a << " / " << c.b;
    EXPECT_EQ(b, c.alignedB) << c.a << " / " << c.b;
    EXPECT_EQ(CountDifferences(a, b), c.count);
    std::string unblanked = c.a;
    std::erase(unblanked, ' ');
    EXPECT_EQ(EditDistance(unblanked, c.b), c.count);
  }
  EXPECT_EQ(MismatchPercent(1, 4), 25);
  EXPECT_EQ(MismatchPercent(3, 20), 15);
}

TEST(BitParallelDistance, EqualsTheMatricesOnTenThousandRandomPairs) {
  std::mt19937 random(2024);
  const char alphabet[] = "ACGTACGTACGTNa";
  auto sequence = [&](size_t length) {
    std::string s;
    // The array size includes the closing zero byte, hence the minus one.
    for (size_t i = 0; i < length; ++i)
      s += alphabet[random() % (sizeof alphabet - 1)];
    return s;
  };
  // The fixed seed repeats the same pairs on every run. Every tenth pair allows up to 199 bases
  // for the first sequence, the others up to 69, and empty sequences occur too.
  for (int pair = 0; pair < 10000; ++pair) {
    // Mostly probe-sized against longer targets, with lengths across the 64-row blocks.
    const size_t la = random() % (pair % 10 == 0 ? 200 : 70);
    const size_t lb = random() % 260;
    std::string a = sequence(la), b = sequence(lb);
    if (pair % 3 == 0 && lb > la) b.replace(random() % (lb - la + 1), la, a); // near matches
    const size_t plain = AlignmentMismatches(a, b);
    ASSERT_EQ(TBitParallelDistance(a).Distance(b), plain) << a << " / " << b;
    // The arguments are swapped on purpose: the distance must not depend on their order.
    ASSERT_EQ(EditDistance(b, a), plain) << a << " / " << b;
  }
}
