/*
 * Offers string helpers with the conventions of the older code: positions count from 1, and 0
 * means not found. Numbers become text through FixedPoint15, whose digits Real2Str then cuts. A
 * few routines only pass their arguments on to the foundation library.
 */
#include "oldlib/OldStrings.h"

#include "foundation/ccCore.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace oldlib {

namespace {

// Value rounded to 15 significant digits, written without exponent and without trailing zeros
// behind the point.
std::string FixedPoint15(long double Value) {
  if (std::isnan(Value)) return "NAN";
  if (std::isinf(Value)) return Value < 0 ? "-INF" : "INF";
  char buffer[64];
  // One digit before the point and 14 behind it make the 15 significant digits. 1234.5 becomes
  // "1.23450000000000e+03", which leaves the digits "12345" and the exponent 3, so the point goes
  // behind the fourth digit.
  std::snprintf(buffer, sizeof buffer, "%.14Le", Value);
  std::string text = buffer;
  const bool negative = text.front() == '-';
  if (negative) text.erase(0, 1);
  const size_t e = text.find('e');
  const int exponent = std::atoi(text.c_str() + e + 1);
  std::string digits = text.substr(0, 1) + text.substr(2, e - 2); // 15 digits, point at 1
  while (digits.size() > 1 && digits.back() == '0')
    digits.pop_back();
  // Returned before the sign is put back, so negative zero also gives "0".
  if (digits == "0") return "0";
  std::string result;
  const int pointAt = exponent + 1; // digits before the point
  // For 0.00125 the digits are "125" and pointAt is -2, so two zeros go between the point and the
  // digits.
  if (pointAt <= 0) {
    result = "0." + std::string(size_t(-pointAt), '0') + digits;
  } else if (size_t(pointAt) >= digits.size()) {
    // Restores the zeros trimmed above: 1200 has the digits "12" and pointAt 4, so two zeros are
    // added.
    result = digits + std::string(size_t(pointAt) - digits.size(), '0');
  } else {
    result = digits.substr(0, size_t(pointAt)) + "." + digits.substr(size_t(pointAt));
  }
  return negative ? "-" + result : result;
}

} // namespace

// Without the cast a negative char would become a huge index, for which a bitset's test throws.
bool InCharSet(char Ch, const TCharSet& Set) { return Set.test(static_cast<unsigned char>(Ch)); }

std::string Int2Str(int32_t Value) { return std::to_string(Value); }

std::string Int2Str64(int64_t Value) { return std::to_string(Value); }

std::string Real2Str(int Decimals, long double Value) {
  std::string text = FixedPoint15(Value);
  const size_t point = text.find('.');
  if (point != std::string::npos && Decimals >= 0)
    text.resize(std::min(text.size(), point + 1 + size_t(Decimals)));
  return text;
}

std::string ReplaceString(const std::string& Text, const std::string& Find,
                          const std::string& Replace) {
  return foundation::ReplaceString(Text, Find, Replace);
}

// Empty pieces inside the text are kept, but one at the end is not: "a;;b;" gives "a", "" and "b".
// An empty text gives an empty list.
std::vector<std::string> SplitToStringList(const std::string& Text, const std::string& Separator) {
  std::vector<std::string> list;
  if (Separator.empty()) {
    if (!Text.empty()) list.push_back(Text);
    return list;
  }
  size_t from = 0;
  for (size_t at = Text.find(Separator); at != std::string::npos; at = Text.find(Separator, from)) {
    list.push_back(Text.substr(from, at - from));
    from = at + Separator.size();
  }
  if (from < Text.size()) list.push_back(Text.substr(from));
  return list;
}

std::string CopyFromTo(const std::string& Text, int From, int To) {
  return foundation::CopyFromTo(Text, From, To);
}

// Removes as many characters as Prefix has without comparing them, so the caller must know that
// Text starts with it.
std::string CutPrefix(const std::string& Text, const std::string& Prefix) {
  return Prefix.size() >= Text.size() ? "" : Text.substr(Prefix.size());
}

// Offset and result both count from 1 in the whole Text: searching "abcb" for "b" from 3 gives 4.
// An Offset behind the end gives 0.
int PosFrom(const std::string& SubStr, const std::string& Text, int Offset) {
  if (SubStr.empty() || Offset < 1) return 0;
  const size_t at = Text.find(SubStr, size_t(Offset - 1));
  return at == std::string::npos ? 0 : int(at) + 1;
}

std::string ReverseText(const std::string& Text) { return std::string(Text.rbegin(), Text.rend()); }

int LastPos(const std::string& SubStr, const std::string& Text) {
  if (SubStr.empty()) return 0;
  const size_t at = Text.rfind(SubStr);
  return at == std::string::npos ? 0 : int(at) + 1;
}

int Min3(int A, int B, int C) { return std::min({A, B, C}); }

} // namespace oldlib
