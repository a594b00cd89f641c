#pragma once
// Small routines of the price-quote calculator that the library does not have: ordinal numbers,
// the rounding of prices, the parts of today's date, the e-mail address check and the yes/no
// question box.
#include <string>

namespace tarifex {

// "1st", "2nd", "3rd"; every other number followed by "th" (also 11, 12, 13, 21, 22, 23).
std::string OrdinalText(int number);

// The integer part of x, plus 1 when the fractional part is above 0.
long long RoundUp(long double x);
// multiple x RoundUp(x / multiple).
long long RoundUpToMultiple(int multiple, long double x);
// A price ending in 4.9 or 9.9: RoundUpToMultiple(5, x) - 0.1.
long double BeautifyPrice(long double x);
// price - PercentOf(price, percent), kept in 32 bits.
float SeatPrice(float percent, float price);

// Parts of the current local date and time.
int CurrentYear();
int CurrentMonth();
int CurrentDay();
int CurrentHour();

// Why ValidateEmail refused an address.
enum TEmailError : int {
  emOk = 0,
  emNoAt = 1,
  emEmpty = 2,
  emLocalTooLong = 3,
  emDomainTooLong = 4,
  emBadChar = 5,
  emNoLocal = 6,
  emNoDomain = 7,
  emNoDotInDomain = 8,
  emShortTopLevel = 9,
  emSecondAt = 10,
  emException = -1,
};

// Checks the trimmed text as an e-mail address; ErrorPos is the 1-based character position of
// the fault (0 when none).
bool ValidateEmail(const std::string& text, int& ErrorCode, int& ErrorPos);
bool IsValidEmail(const std::string& text);

// A Yes/No question box with the question icon (the application title as caption when none is
// given); true on Yes. An empty text raises std::invalid_argument.
bool MesajYesNo(const std::string& text, const std::string& caption = "");

} // namespace tarifex
