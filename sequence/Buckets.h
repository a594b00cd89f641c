#pragma once
// Letter counts of one alignment column and the IUPAC codes made from them.
#include <array>
#include <cstdint>

namespace sequence {

// Counters: A, C, G, T, other accepted letters (B D H K M N R S V W Y), gaps.
using TBucket = std::array<uint16_t, 6>;

void BucketClear(TBucket& Bucket);
// Counts one letter (lower case is upper-cased). Any other character raises EAssertionFailed;
// a counter that would pass 65,535 raises std::range_error instead of wrapping.
void BucketAddBase(char16_t Base, TBucket& Bucket);
// Number of the six counters that are not 0.
int BucketKindCount(const TBucket& Bucket);
// IUPAC code of the set of A, C, G, T present; raises when none of the four is present.
char16_t BucketToIUPAC(const TBucket& Bucket);
// Most frequent symbol: a base, "N" (other letters) or "-"; ties go to the earlier candidate.
char16_t BucketMajorityBase(const TBucket& Bucket);
// Most frequent of A, C, G, T when it occurs at least twice, else the character 0.
char16_t BucketMajorityACGT(const TBucket& Bucket);
// Two-base code of two different upper-case bases of A, C, G, T.
char16_t MakeIUPAC(char16_t Base1, char16_t Base2);
// The other base of a two-base code (K M R S W Y); "&" when Base is not one of its two bases.
char16_t ExtractBase(char16_t Base, char16_t IUPAC);

} // namespace sequence
