/*
 * Holds the helpers that the price quote and the window build on: price rounding, ordinal numbers,
 * the local date parts, the e-mail address check and a question box. The rounding functions stack
 * on each other, from a whole number to a multiple of five to the printed price ending. The
 * address check runs through one internal function that returns the first fault it meets, which
 * the two public functions pass on in different detail. Nothing is stored between calls.
 */
#include "apps/tarifex/TarifexLib.h"

#include "foundation/ccCore.h"
#include "foundation/cmMath.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"

#include <cmath>
#include <ctime>
#include <stdexcept>

namespace tarifex {

namespace {

std::tm LocalNow() {
  // The time comes from platform::Now, and localtime_r fills a local struct, so no static buffer
  // is shared between calls.
  const std::time_t t = std::chrono::system_clock::to_time_t(platform::Now());
  std::tm parts{};
  localtime_r(&t, &parts);
  return parts;
}

bool IsEmailChar(char32_t c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  switch (c) {
  case '$':
  case '%':
  case '\'':
  case '+':
  case '-':
  case '.':
  case '/':
  case '@':
  case '_':
  case 223:
  case 228:
  case 246:
  case 252:
    return true;
  default:
    return false;
  }
}

struct EmailFault {
  int code;
  int pos;
};

// The first fault of the trimmed address (code 0 when there is none); positions are 1-based.
EmailFault FindEmailFault(const std::u32string& s) {
  const int n = static_cast<int>(s.size());
  if (n == 0) return {emEmpty, 0};
  const size_t at = s.find(U'@');
  if (at == std::u32string::npos) return {emNoAt, 0};
  // Characters are checked before the structure, so "a b@@c" reports the blank at position 2 and
  // not the second '@'.
  for (int i = 0; i < n; ++i)
    if (!IsEmailChar(s[i])) return {emBadChar, i + 1};

  const int atPos = static_cast<int>(at); // 0-based index of the first '@'
  const int localLen = atPos;
  const int domainStart = atPos + 1; // 0-based
  const int domainLen = n - domainStart;
  // Both parts must be known to be non-empty before the code below reads s[0], s[localLen - 1] and
  // s[domainStart].
  if (localLen == 0) return {emNoLocal, 0};
  if (domainLen == 0) return {emNoDomain, 0};
  if (domainLen > 256) return {emDomainTooLong, 0};
  if (localLen > 64) return {emLocalTooLong, 0};

  if (s[0] == '.') return {emBadChar, 1};
  if (s[localLen - 1] == '.') return {emBadChar, localLen};
  for (int i = 0; i + 1 < localLen; ++i)
    if (s[i] == '.' && s[i + 1] == '.') return {emBadChar, i + 1};

  if (s[domainStart] == '.') return {emBadChar, domainStart + 1};
  if (s[n - 1] == '.') return {emBadChar, n};

  int labelStart = domainStart;
  int dots = 0;
  // Each dot closes a label, whose first and last characters are then checked. In "a@b-.com" the
  // dot has index 4, and returning i gives 4, the 1-based position of the hyphen before it. The
  // domain cannot start with a dot here, so s[i - 1] still lies inside it.
  for (int i = domainStart; i < n; ++i) {
    if (s[i] == '@') return {emSecondAt, i + 1};
    if (s[i] != '.') continue;
    if (i + 1 < n && s[i + 1] == '.') return {emBadChar, i + 1};
    if (s[labelStart] == '-') return {emBadChar, labelStart + 1};
    if (s[i - 1] == '-') return {emBadChar, i};
    ++dots;
    labelStart = i + 1;
  }
  if (dots == 0) return {emNoDotInDomain, 0};
  const size_t lastDot = s.rfind(U'.');
  if (s.size() - lastDot <= 1) return {emShortTopLevel, static_cast<int>(lastDot) + 1};
  return {emOk, 0};
}

} // namespace

std::string OrdinalText(int number) {
  switch (number) {
  case 1:
    return "1st";
  case 2:
    return "2nd";
  case 3:
    return "3rd";
  default:
    return std::to_string(number) + "th";
  }
}

long long RoundUp(long double x) {
  // Truncation goes towards zero, so -2.5 gives -2 with a remainder of -0.5 and nothing is added;
  // 13.6 gives 14 and 13.0 stays 13.
  const long double whole = std::trunc(x);
  return static_cast<long long>(whole) + (x - whole > 0 ? 1 : 0);
}

long long RoundUpToMultiple(int multiple, long double x) {
  return multiple * RoundUp(x / multiple);
}

// For 102.9 the quotient 20.58 rounds up to 21, giving 105 and then 104.9. An exact multiple is
// not raised first, so 780 becomes 779.9.
long double BeautifyPrice(long double x) { return RoundUpToMultiple(5, x) - 0.1L; }

float SeatPrice(float percent, float price) {
  return static_cast<float>(price - foundation::PercentOf(price, percent));
}

// The tm fields count years from 1900 and months from 0, hence the additions here and in
// CurrentMonth.
int CurrentYear() { return LocalNow().tm_year + 1900; }
int CurrentMonth() { return LocalNow().tm_mon + 1; }
int CurrentDay() { return LocalNow().tm_mday; }
int CurrentHour() { return LocalNow().tm_hour; }

bool ValidateEmail(const std::string& text, int& ErrorCode, int& ErrorPos) {
  // Both output values are set on every path: an exception from trimming, conversion or the check
  // itself becomes emException with position 0.
  try {
    const EmailFault fault = FindEmailFault(platform::Utf8ToU32(foundation::TrimBlanks(text)));
    ErrorCode = fault.code;
    ErrorPos = fault.pos;
  } catch (...) {
    ErrorCode = emException;
    ErrorPos = 0;
  }
  return ErrorCode == emOk;
}

bool IsValidEmail(const std::string& text) {
  int code = 0, pos = 0;
  return ValidateEmail(text, code, pos);
}

bool MesajYesNo(const std::string& text, const std::string& caption) {
  if (text.empty()) throw std::invalid_argument("No message provided for MesajYesNo() !");
  return foundation::ShowMsgBox(text, caption, platform::MB_YESNO | platform::MB_ICONQUESTION) ==
         platform::IDYES;
}

} // namespace tarifex
