/*
 * Counts the letters of an alignment column and turns the counts, or pairs of bases, into
 * consensus letters and IUPAC codes. Counter order, the order of kACGT and the bits that index
 * kCodeBySet all agree, so an index can serve as counter, letter and bit position; changing one
 * order means changing the others.
 */
#include "sequence/Buckets.h"

#include "platform/Assert.h"
#include "sequence/QuarnDNA.h"

#include <limits>
#include <stdexcept>
#include <string_view>

namespace sequence {

namespace {

constexpr int kOther = 4;
constexpr int kGap = 5;
constexpr std::string_view kACGT = "ACGT";
constexpr std::string_view kOtherLetters = "BDHKMNRSVWY";

char16_t UpCase(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The range test comes before the narrowing cast; without it U+0141 would be cut to 0x41 and pass
// as A.
bool IsOneOf(char16_t c, std::string_view Letters) {
  return c < 0x80 && Letters.find(static_cast<char>(c)) != std::string_view::npos;
}

// Codes by the set of bases present: bit 0 A, bit 1 C, bit 2 G, bit 3 T.
constexpr std::string_view kCodeBySet = "?ACMGRSVTWYHKDBN";

// Base must already be an upper-case A, C, G or T, as both callers check; G is at index 2 and
// gives 4.
int BaseBit(char16_t Base) { return 1 << static_cast<int>(kACGT.find(static_cast<char>(Base))); }

// Index of the winning counter among First..Last: a later one wins only with a greater count.
int MajorityIndex(const TBucket& Bucket, int Last) {
  // Stays -1 when the counters looked at are all 0, because a count must exceed 0 to win.
  int winner = -1;
  unsigned best = 0;
  for (int i = 0; i <= Last; ++i)
    if (Bucket[i] > best) {
      best = Bucket[i];
      winner = i;
    }
  return winner;
}

} // namespace

void BucketClear(TBucket& Bucket) { Bucket.fill(0); }

void BucketAddBase(char16_t Base, TBucket& Bucket) {
  const char16_t up = UpCase(Base);
  int index;
  if (up == u'-')
    index = kGap;
  else if (IsOneOf(up, kACGT))
    index = static_cast<int>(kACGT.find(static_cast<char>(up)));
  else if (IsOneOf(up, kOtherLetters))
    index = kOther;
  else
    throw platform::EAssertionFailed("Invalid consensor input base.\r\nBase: " + CharToText(Base));
  // Tested before the increment, so a full counter keeps its value when this throws.
  if (Bucket[index] == std::numeric_limits<uint16_t>::max())
    throw std::range_error("Range check error");
  ++Bucket[index];
}

int BucketKindCount(const TBucket& Bucket) {
  int kinds = 0;
  for (uint16_t counter : Bucket)
    if (counter != 0) ++kinds;
  return kinds;
}

// Other letters and gaps are ignored. A and G present give 1 | 4 = 5, and kCodeBySet[5] is R.
char16_t BucketToIUPAC(const TBucket& Bucket) {
  int set = 0;
  for (int i = 0; i < 4; ++i)
    if (Bucket[i] != 0) set |= 1 << i;
  platform::Assert(set != 0, "Input base is not valid.");
  return static_cast<char16_t>(kCodeBySet[set]);
}

char16_t BucketMajorityBase(const TBucket& Bucket) {
  // Candidates run through the gap counter, so A 2 and gap 2 give A, while other letters 2 and gap
  // 2 give N.
  const int winner = MajorityIndex(Bucket, kGap);
  platform::Assert(winner >= 0);
  if (winner == kOther) return u'N';
  if (winner == kGap) return u'-';
  return static_cast<char16_t>(kACGT[winner]);
}

char16_t BucketMajorityACGT(const TBucket& Bucket) {
  // Stopping at index 3 keeps other letters and gaps out of the contest: A 2 with 9 gaps still
  // gives A.
  const int winner = MajorityIndex(Bucket, 3);
  if (winner < 0 || Bucket[winner] < 2) return 0;
  return static_cast<char16_t>(kACGT[winner]);
}

char16_t MakeIUPAC(char16_t Base1, char16_t Base2) {
  // Lower case passes this test on purpose of the two checks below, which report it with their own
  // message.
  platform::Assert(IsOneOf(UpCase(Base1), kACGT) && IsOneOf(UpCase(Base2), kACGT));
  platform::Assert(IsUpperCaseLetter(Base1),
                   "Low case base in MakeIUPAC! Base1: " + CharToText(Base1));
  platform::Assert(IsUpperCaseLetter(Base2),
                   "Low case base in MakeIUPAC! Base2: " + CharToText(Base2));
  if (Base1 == Base2) throw platform::EAssertionFailed("Invalid IUPAC input (1).");
  return static_cast<char16_t>(kCodeBySet[BaseBit(Base1) | BaseBit(Base2)]);
}

char16_t ExtractBase(char16_t Base, char16_t IUPAC) {
  const char16_t code = UpCase(IUPAC);
  if (IsOneOf(code, "BDHV"))
    throw platform::EAssertionFailed("B,D,H,V bases are not supported in mutation mode.");
  platform::Assert(IsOneOf(code, "KMRSWY"), CharToText(IUPAC) + " is not an IUPAC base.");
  platform::Assert(IsOneOf(UpCase(Base), kACGT),
                   CharToText(Base) + " should not be an IUPAC base.");
  platform::Assert(IsUpperCaseLetter(Base),
                   "Low case base in ExtractBase! Base2: " + CharToText(Base));
  // The position of a code in the table is its base set, so the lookup runs backwards here. R is
  // at 5; taking out A (1) leaves 4, which is G, while C (2) is not in 5 and gives &.
  const int codeSet = static_cast<int>(kCodeBySet.find(static_cast<char>(code)));
  const int bit = BaseBit(Base);
  if ((codeSet & bit) == 0) return u'&';
  return static_cast<char16_t>(kCodeBySet[codeSet & ~bit]);
}

} // namespace sequence
