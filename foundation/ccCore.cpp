/*
 * Provides text helpers, number and size formatting, message boxes and sounds, with text held as
 * UTF-8. Functions that deal in character positions or lengths convert to UTF-32 or use
 * platform::CharCount, while ASCII is searched and removed directly on bytes, since an ASCII byte
 * does not occur inside a multi-byte character. Searches ignoring case run on folded text and rely
 * on folding to keep byte offsets. Larger functions are built from smaller ones, as FormatBytes is
 * from FormatRealDigits. No state is kept here; boxes, cursor and sounds go to the object behind
 * platform::UI().
 */
#include "foundation/ccCore.h"

#include "platform/Assert.h"
#include "platform/TextLines.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>

namespace foundation {
namespace {

using platform::Assert;
using platform::CharToUtf8;
using platform::FoldCase;
using platform::U32ToUtf8;
using platform::Utf8ToU32;

// Byte offset of sub in text ignoring case, npos when absent (as when sub is empty).
size_t FindInsensitive(const std::string& text, const std::string& sub) {
  // Treating an empty sub as absent makes PosInsensitive return 0 and the Copy...Text functions
  // return an empty string.
  if (sub.empty()) return std::string::npos;
  return platform::FindIgnoringCase(text, sub);
}

// 1-based character position of a byte offset.
int CharPosOf(const std::string& text, size_t byteOffset) {
  // In "éa" the letter a is at byte offset 2, but one character precedes it, so its position is 2.
  return static_cast<int>(platform::CharCount(std::string_view(text).substr(0, byteOffset))) + 1;
}

// Tests single bytes, so the predicate should match only ASCII; matching a byte of 0x80 or above
// would tear UTF-8 characters apart. It is a plain function pointer, so lambdas passed here cannot
// capture.
std::string RemoveBytes(const std::string& text, bool (*remove)(char)) {
  std::string out;
  out.reserve(text.size());
  for (char c : text)
    if (!remove(c)) out += c;
  return out;
}

bool IsEnter(char c) { return c == '\r' || c == '\n'; }

void Pause(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

// Replaces every occurrence of from (case-sensitive) by to.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // from must not be empty, as an empty string is found at each position. The search resumes
  // behind the inserted text, so a replacement that contains from is not replaced again.
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos)) {
    text.replace(pos, from.size(), to);
    pos += to.size();
  }
  return text;
}

// Rounds a decimal digit string (no sign, no point) up by one unit in its last place.
void IncrementDigits(std::string& digits) {
  // Carries from the right: "129" becomes "130", while "99" turns into "00" and then grows to
  // "100". Callers must allow for the extra digit in front.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
}

} // namespace

// --- Cursor ---

void CursorBusy() { platform::UI().SetBusyCursor(true); }
void CursorDefault() { platform::UI().SetBusyCursor(false); }
void EmptyDummy() {}

// --- Message boxes ---

int ShowMsgBox(const std::string& text, const std::string& caption, unsigned flags) {
  // An empty text shows no box and returns 0. Only this function turns the word CRLF into line
  // breaks; ShowInfo, ShowWarning and ShowError pass the text on as it is.
  if (text.empty()) return 0;
  const std::string& title = caption.empty() ? platform::ApplicationTitle() : caption;
  return platform::UI().MessageBox(UnescapeEnters(text), title, flags);
}

void ShowInfo(const std::string& text) { ShowInfo(text, ""); }

void ShowInfo(const std::string& text, const std::string& caption) {
  const std::string& title = caption.empty() ? platform::ApplicationTitle() : caption;
  platform::UI().MessageBox(text, title, platform::MB_OK | platform::MB_ICONINFORMATION);
}

void ShowWarning(const std::string& text) {
  platform::UI().MessageBox(text, platform::ApplicationTitle() + " - Warning",
                            platform::MB_OK | platform::MB_ICONWARNING);
}

void ShowError(const std::string& text) {
  platform::UI().MessageBox(text, platform::ApplicationTitle() + " - Error",
                            platform::MB_OK | platform::MB_ICONERROR);
}

void MsgBugReport(const std::string& text, const std::string& where) {
  const std::string body = text + "\r\n\r\n" +
                           "Please report this error to us and the exact steps to reproduce it "
                           "and we will fix it." +
                           "\r\n" + "Hint: press Control+C to copy this message to clipboard.";
  platform::UI().MessageBox(body, "Error in " + where, platform::MB_OK | platform::MB_ICONERROR);
}

// --- Numbers, durations and sizes ---

std::string Int2Str(int64_t value) { return std::to_string(value); }

// Works on decimal digits: the magnitude is printed with 16 significant digits, split at the
// point, then rounded half up. For 1234.5678 and 2 digits the mantissa is 1234567800000000 and the
// exponent 3, giving "1234" and "5678..."; the third decimal 7 rounds 56 up to 57, so the result
// is "1234.57". Since the sign is added last, -0.125 becomes "-0.13", just as 0.125 becomes
// "0.13".
std::string FormatRealDigits(uint8_t digits, bool removeZeros, long double value) {
  Assert(digits >= 1,
         "You need to specify at least one digit after the comma; otherwise use RoundEx()");
  Assert(!std::isnan(value), "Float is NAN!");
  std::string result;
  if (std::isinf(value)) {
    result = value < 0 ? "-INF" : "INF";
  } else {
    // 16 significant digits: "d.ddddddddddddddde+XX", the same in every locale.
    char buf[64];
    const auto written =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 15);
    const std::string sci(buf, written.ptr);
    const size_t e = sci.find('e');
    // Drops the point at index 1 and keeps the 16 digits in front of the 'e'.
    const std::string mantissa = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::stoi(sci.substr(e + 1));
    std::string intPart, fracPart;
    if (exponent >= 0) {
      // An exponent of 3 means four integer digits. Beyond 16 digits the rest is filled with
      // zeros: 1e20 needs 21, so five are appended.
      const size_t intLen = static_cast<size_t>(exponent) + 1;
      intPart = mantissa.substr(0, std::min(intLen, mantissa.size()));
      intPart.append(intLen > mantissa.size() ? intLen - mantissa.size() : 0, '0');
      fracPart = intLen < mantissa.size() ? mantissa.substr(intLen) : "";
    } else {
      intPart = "0";
      // An exponent of -3 puts two zeros in front of the mantissa: 0.00123 has the fraction
      // "00123...".
      fracPart = std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    if (fracPart.size() > digits) {
      // The first dropped digit decides the rounding, so it must be read before resize cuts it
      // off.
      const bool roundUp = fracPart[digits] >= '5';
      fracPart.resize(digits);
      if (roundUp) {
        // Both parts are rounded as one number so that a carry can cross the point: 9.996 with 2
        // digits gives "999", then "1000", split into "10" and "00". The split counts from the end
        // because the number may have grown.
        std::string all = intPart + fracPart;
        IncrementDigits(all);
        intPart = all.substr(0, all.size() - digits);
        fracPart = all.substr(all.size() - digits);
      }
    }
    fracPart.append(digits - fracPart.size(), '0');
    // Keeps a small negative value from printing as minus zero: -0.001 with 2 digits is "0.00".
    const bool zero = (intPart + fracPart).find_first_not_of('0') == std::string::npos;
    result = (value < 0 && !zero ? "-" : "") + intPart + "." + fracPart;
  }
  const size_t separator = result.find('.');
  Assert(separator != std::string::npos && separator > 0, "Decimal separator not found!");
  if (removeZeros) {
    // The point stops the trimming, so "100.00" becomes "100." and then "100"; without it the
    // zeros of the integer part would go too.
    result.erase(result.find_last_not_of('0') + 1);
    if (result.back() == '.') result.pop_back();
  }
  return result;
}

// Sizes below 1024, negative ones included, are printed as plain bytes and ignore decimals. From
// 1024 on, decimals must fit the uint8_t it is cast to.
std::string FormatBytes(int decimals, int64_t size) {
  if (size == 0) return "0 Bytes";
  if (size < 1024) return Int2Str(size) + " bytes";
  Assert(decimals >= 1 && decimals <= 255,
         "You need to specify at least one digit after the comma; otherwise use RoundEx()");
  struct Unit {
    int64_t limit;
    long double divisor;
    const char* name;
  };
  static constexpr Unit kUnits[] = {{1048576LL, 1024.0L, " KB"},
                                    {1073741824LL, 1048576.0L, " MB"},
                                    {1099511627776LL, 1073741824.0L, " GB"},
                                    {INT64_MAX, 1099511627776.0L, " TB"}};
  for (const Unit& unit : kUnits) {
    // The unit is chosen before rounding, so 1048575 with one decimal prints as "1024 KB", not "1
    // MB"; 1536 gives "1.5 KB". INT64_MAX marks the last row, which takes whatever is left.
    if (size < unit.limit || unit.limit == INT64_MAX)
      return FormatRealDigits(static_cast<uint8_t>(decimals), true,
                              static_cast<long double>(size) / unit.divisor) +
             unit.name;
  }
  return {}; // not reached
}

std::string FormatDuration(double span) {
  // The span is in days and its sign is dropped. Rounding once to whole milliseconds keeps the
  // parts consistent: 0.0625 is 5400000 ms and gives "1h:30m :0s". Seconds are left out from one
  // day up, so 1.5 gives "1 days 12h:0m".
  const long long totalMs = std::llround(std::fabs(span) * 86400000.0);
  const long long days = totalMs / 86400000;
  const long long hours = totalMs / 3600000 % 24;
  const long long minutes = totalMs / 60000 % 60;
  const long long seconds = totalMs / 1000 % 60;
  std::string result;
  if (days > 0) result += std::to_string(days) + " days ";
  if (hours != 0) result += std::to_string(hours) + "h:";
  result += std::to_string(minutes) + "m";
  if (days == 0) result += " :" + std::to_string(seconds) + "s";
  return result;
}

std::string LeadingZeros(const std::string& text, int64_t maxValue) {
  // The width is the number of digits in maxValue: "7" with a maximum of 120 becomes "007".
  return PadWithZeros(text, static_cast<int>(Int2Str(maxValue).size()));
}

std::string PadWithZeros(const std::string& text, int len) {
  // Counts characters, not bytes; a text already long enough comes back unchanged.
  const int missing = len - static_cast<int>(platform::CharCount(text));
  return missing > 0 ? std::string(static_cast<size_t>(missing), '0') + text : text;
}

std::string PadRight(const std::string& text, char32_t ch, int len) {
  std::string result = text;
  const std::string pad = CharToUtf8(ch);
  for (int n = static_cast<int>(platform::CharCount(text)); n < len; ++n)
    result += pad;
  return result;
}

std::string PadLeftWithText(const std::string& text, const std::string& pad, int len) {
  if (len <= 0) return {};
  const size_t want = static_cast<size_t>(len);
  std::u32string result = Utf8ToU32(text);
  const std::u32string padChars = Utf8ToU32(pad);
  // With an empty pad the loop below would never end, so the text is then only cut to length.
  if (!padChars.empty()) {
    std::u32string front;
    while (front.size() + result.size() < want)
      front += padChars;
    result = front + result;
  }
  // Whole copies of pad are put in front, and the excess is cut at the right end: "abc" with pad
  // "xy" and len 6 grows to "xyxyabc" and is cut to "xyxyab".
  if (result.size() > want) result.resize(want);
  return U32ToUtf8(result);
}

// --- Strings ---

std::string InsertCharEvery(char32_t separator, const std::string& text, int count) {
  // A count of 0 would divide by zero in the remainder below.
  Assert(count >= 1);
  const std::u32string chars = Utf8ToU32(text);
  std::u32string result;
  result.reserve(chars.size() + chars.size() / static_cast<size_t>(count));
  for (size_t i = 0; i < chars.size(); ++i) {
    // Separators go only between groups: "abcdef" with count 2 becomes "ab-cd-ef", with none at
    // either end.
    if (i > 0 && i % static_cast<size_t>(count) == 0) result += separator;
    result += chars[i];
  }
  return U32ToUtf8(result);
}

void ReplaceChar(std::string& text, char32_t oldCh, char32_t newCh) {
  // The byte-wise shortcut needs both characters to be ASCII: the old one so that it cannot match
  // inside a longer character, the new one so that it fits in one byte.
  if (oldCh < 0x80 && newCh < 0x80) {
    std::replace(text.begin(), text.end(), static_cast<char>(oldCh), static_cast<char>(newCh));
    return;
  }
  std::u32string chars = Utf8ToU32(text);
  std::replace(chars.begin(), chars.end(), oldCh, newCh);
  text = U32ToUtf8(chars);
}

std::string ReplaceCharCopy(const std::string& text, char32_t oldCh, char32_t newCh) {
  std::string copy = text;
  ReplaceChar(copy, oldCh, newCh);
  return copy;
}

std::string ReplaceString(const std::string& text, const std::string& oldText,
                          const std::string& newText) {
  if (oldText.empty()) return text;
  // Folding keeps byte offsets, so matches in the folded text cut the original.
  const std::string foldedText = FoldCase(text), foldedOld = FoldCase(oldText);
  std::string result;
  size_t start = 0;
  for (size_t pos = foldedText.find(foldedOld); pos != std::string::npos;
       pos = foldedText.find(foldedOld, start)) {
    result.append(text, start, pos - start);
    result += newText;
    // The search runs on the folded original, never on inserted text, so newText may contain
    // oldText. Advancing by oldText.size() relies on the folded form having the same length.
    start = pos + oldText.size();
  }
  result.append(text, start);
  return result;
}

std::string RemoveSpaces(const std::string& text) {
  return RemoveBytes(text, [](char c) { return c == ' '; });
}

std::string RemoveEnters(const std::string& text) { return RemoveBytes(text, IsEnter); }

std::string ReplaceEnters(const std::string& text, const std::string& newText) {
  std::string result;
  for (char c : text) {
    // CR and LF are replaced separately, so a CRLF pair yields newText twice.
    if (IsEnter(c))
      result += newText;
    else
      result += c;
  }
  return result;
}

std::string RemoveLastEnter(const std::string& text) {
  std::string result = text;
  // Takes off at most two characters, meant as one CRLF pair; "a\n\n" therefore loses both line
  // feeds.
  if (!result.empty() && IsEnter(result.back())) {
    result.pop_back();
    if (!result.empty() && IsEnter(result.back())) result.pop_back();
  }
  return result;
}

std::string RemoveLastSpace(const std::string& text) {
  if (!text.empty() && text.back() == ' ') return text.substr(0, text.size() - 1);
  return text;
}

std::string RemoveLastChar(const std::string& text) {
  std::u32string chars = Utf8ToU32(text);
  if (!chars.empty()) chars.pop_back();
  return U32ToUtf8(chars);
}

std::string CopyBeforeLast(const std::string& text, const std::string& sub) {
  const size_t pos = sub.empty() ? std::string::npos : text.rfind(sub);
  // A text without sub, or with its last occurrence at the very start, comes back whole: "a.b.c"
  // with "." gives "a.b", but ".ini" stays ".ini". Case matters here, unlike in CopyBeforeText.
  if (pos == std::string::npos || pos == 0) return text;
  return text.substr(0, pos);
}

std::string RemoveDigits(const std::string& text) {
  return RemoveBytes(text, [](char c) { return c >= '0' && c <= '9'; });
}

// Handles one input character at a time, so the '&' of an entity just written is not escaped
// again. Text that already holds entities is escaped once more: "&lt;" becomes "&amp;lt;".
std::string EscapeMarkup(std::string_view text, bool apostrophe) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
    case '&':
      out += "&amp;";
      break;
    case '<':
      out += "&lt;";
      break;
    case '>':
      out += "&gt;";
      break;
    case '"':
      out += "&quot;";
      break;
    case '\'':
      if (apostrophe)
        out += "&apos;";
      else
        out += c;
      break;
    default:
      out += c;
    }
  }
  return out;
}

std::string RemoveControlChars(const std::string& text) {
  // Tab, CR and LF survive. The cast keeps UTF-8 bytes from 0x80 up, which a signed char would
  // make negative and so remove.
  return RemoveBytes(
      text, [](char c) { return static_cast<unsigned char>(c) < 32 && c != '\t' && !IsEnter(c); });
}

std::string ReplaceNonAnsiChars(const std::string& text, char32_t ch) {
  if (platform::IsAscii(text)) return text;
  std::u32string chars = Utf8ToU32(text);
  for (char32_t& c : chars)
    if (c > 255) c = ch;
  return U32ToUtf8(chars);
}

// Returns a view into the caller's text, which must outlive it. Control characters count as blanks
// as well, because the test covers everything up to the space.
std::string_view TrimBlanks(std::string_view text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  while (!text.empty() && blank(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && blank(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string TrimEnters(const std::string& text) {
  const size_t first = text.find_first_not_of("\r\n");
  // A text made up only of line breaks is returned unchanged, not emptied.
  if (first == std::string::npos) return text;
  const size_t last = text.find_last_not_of("\r\n");
  return text.substr(first, last - first + 1);
}

std::string UnescapeEnters(const std::string& text) {
  // Blanks around the marker go first, one on each side: "a CRLF b" becomes "a\r\nb", while a
  // second blank would remain. The replacement by real line breaks must come last, since the first
  // two steps look for the word itself.
  std::string result = ReplaceAll(text, "CRLF ", "CRLF");
  result = ReplaceAll(result, " CRLF", "CRLF");
  return ReplaceAll(result, "CRLF", "\r\n");
}

std::vector<std::string> SplitToStringList(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (text.empty()) return pieces;
  if (delimiter.empty()) return {text};
  size_t start = 0;
  for (size_t pos = text.find(delimiter); pos != std::string::npos;
       pos = text.find(delimiter, start)) {
    pieces.push_back(text.substr(start, pos - start));
    start = pos + delimiter.size();
  }
  // The rest after the last delimiter is always added, even when empty: "a;;b;" split at ";" gives
  // "a", "", "b" and "". Only an empty text gives no pieces.
  pieces.push_back(text.substr(start));
  return pieces;
}

std::vector<std::string> TextToStringList(const std::string& text) {
  return platform::SplitLines(text);
}

// This and the next three functions cut at the first match, ignoring case, and return an empty
// string if there is none. For "Time=5" and "=", they give "5", "Time", "=5" and "Time=" in turn.
std::string CopyAfterText(const std::string& text, const std::string& marker) {
  const size_t pos = FindInsensitive(text, marker);
  return pos == std::string::npos ? std::string() : text.substr(pos + marker.size());
}

std::string CopyBeforeText(const std::string& text, const std::string& marker) {
  const size_t pos = FindInsensitive(text, marker);
  return pos == std::string::npos ? std::string() : text.substr(0, pos);
}

std::string CopyFromText(const std::string& text, const std::string& marker) {
  const size_t pos = FindInsensitive(text, marker);
  return pos == std::string::npos ? std::string() : text.substr(pos);
}

std::string CopyUntilText(const std::string& text, const std::string& marker) {
  const size_t pos = FindInsensitive(text, marker);
  return pos == std::string::npos ? std::string() : text.substr(0, pos + marker.size());
}

std::string CopyFromTo(const std::string& text, int from, int to) {
  const std::u32string chars = Utf8ToU32(text);
  // Positions are 1-based and inclusive, and are clamped to the text: 0 to 3 of "abcdef" gives
  // "abc", 5 to 99 gives "ef". A range left empty after clamping gives an empty string.
  const int first = std::max(from, 1);
  const int last = std::min(to, static_cast<int>(chars.size()));
  if (last < first) return {};
  return U32ToUtf8(std::u32string_view(chars).substr(first - 1, last - first + 1));
}

std::string FirstChar(const std::string& text) { return CopyFromTo(text, 1, 1); }

std::string LastChar(const std::string& text) {
  const std::u32string chars = Utf8ToU32(text);
  return chars.empty() ? std::string() : CharToUtf8(chars.back());
}

bool FirstCharIs(const std::string& text, char32_t ch) {
  // Guards the decoding below, which reads at offset 0.
  if (text.empty()) return false;
  char32_t first;
  platform::DecodeUtf8Lossless(text, 0, first);
  return first == ch;
}

int LastPosOfChar(char32_t ch, const std::string& text) {
  const size_t pos = text.rfind(CharToUtf8(ch));
  // rfind works in bytes; the result is turned into a character position, with 0 left free to mean
  // "not found".
  return pos == std::string::npos ? 0 : CharPosOf(text, pos);
}

int WordCount(const std::string& text) {
  // Taking unsigned char makes bytes from 0x80 up part of a word, so accented letters do not split
  // it. The point is a delimiter, so "3.14" counts as two words.
  const auto isDelimiter = [](unsigned char c) {
    return c <= 32 ||
           std::string_view("!(),./:;<=>?\\").find(static_cast<char>(c)) != std::string_view::npos;
  };
  int count = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && isDelimiter(static_cast<unsigned char>(text[i])))
      ++i;
    // Trailing delimiters end the text here without adding a word.
    if (i == text.size()) break;
    ++count;
    while (i < text.size() && !isDelimiter(static_cast<unsigned char>(text[i])))
      ++i;
  }
  return count;
}

int CountOccurrences(const std::string& sub, const std::string& text, bool caseSensitive) {
  if (sub.empty() || text.empty()) return 0;
  // Ignoring case, the removed length over the length of sub is the count of the
  // non-overlapping occurrences found from the left.
  const std::string haystack = caseSensitive ? text : FoldCase(text);
  const std::string needle = caseSensitive ? sub : FoldCase(sub);
  int count = 0;
  for (size_t pos = haystack.find(needle); pos != std::string::npos;
       pos = haystack.find(needle, pos + needle.size()))
    ++count;
  return count;
}

int CountChar(char32_t ch, const std::string& text) {
  return CountOccurrences(CharToUtf8(ch), text, true);
}

int CountChar(char ch, const std::string& text) {
  // Compares single bytes, so it suits ASCII characters; the char32_t overload searches for the
  // whole UTF-8 sequence.
  return static_cast<int>(std::count(text.begin(), text.end(), ch));
}

int PosInsensitive(const std::string& sub, const std::string& text) {
  const size_t pos = FindInsensitive(text, sub);
  return pos == std::string::npos ? 0 : CharPosOf(text, pos);
}

bool OccursMoreThan(const std::string& sub, const std::string& text, int n) {
  if (sub.empty()) return false;
  int count = 0;
  // Advances by one byte only, so overlapping matches count, unlike in CountOccurrences: "aa"
  // occurs more than once in "aaa". The search stops as soon as n is exceeded.
  for (size_t pos = text.find(sub); pos != std::string::npos; pos = text.find(sub, pos + 1))
    if (++count > n) return true;
  return count > n;
}

// --- Sounds ---

void PlayWavFile(const std::filesystem::path& fileName) {
  std::error_code ec;
  // The error_code overload makes an inaccessible path count as missing, so nothing is played and
  // nothing is thrown.
  if (std::filesystem::exists(fileName, ec)) platform::UI().PlaySound(fileName);
}

void PlayBeep(int frequency, int duration) { platform::UI().Beep(frequency, duration); }

void BeepAbort() {
  PlayBeep(700, 70);
  // The pause separates the two tones and blocks the calling thread meanwhile.
  Pause(50);
  PlayBeep(300, 300);
}

void BeepError() {
  PlayBeep(700, 50);
  Pause(5);
  PlayBeep(400, 110);
}

void BeepShort() { PlayBeep(800, 50); }

} // namespace foundation
