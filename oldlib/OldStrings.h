#pragma once
// Text routines of the oldest routine library: number texts, searching, splitting and cutting.
// Positions are 1-based as the callers count them; 0 means "not found".
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

namespace oldlib {

using TCharSet = std::bitset<256>;

bool InCharSet(char Ch, const TCharSet& Set);
std::string Int2Str(int32_t Value);
std::string Int2Str64(int64_t Value);
// Value in fixed-point notation ('.' as separator, up to 15 significant digits, never an
// exponent), cut - not rounded - after Decimals digits behind the point; Decimals 0 keeps the
// point. 12.3456 with 1 gives "12.3", 5 with 2 gives "5", 0.000015 with 6 gives "0.000015".
std::string Real2Str(int Decimals, long double Value);
// Every occurrence of Find replaced by Replace, letter case ignored.
std::string ReplaceString(const std::string& Text, const std::string& Find,
                          const std::string& Replace);
// Text cut at every Separator (exact case); an empty last piece makes no line.
std::vector<std::string> SplitToStringList(const std::string& Text, const std::string& Separator);
// Characters From to To, both included (1-based).
std::string CopyFromTo(const std::string& Text, int From, int To);
// Text without as many leading characters as Prefix has (the prefix is not compared).
std::string CutPrefix(const std::string& Text, const std::string& Prefix);
// First occurrence of SubStr at or after Offset; 0 when none or SubStr is empty.
int PosFrom(const std::string& SubStr, const std::string& Text, int Offset);
std::string ReverseText(const std::string& Text);
// Last occurrence of SubStr; 0 when none.
int LastPos(const std::string& SubStr, const std::string& Text);
int Min3(int A, int B, int C);

} // namespace oldlib
