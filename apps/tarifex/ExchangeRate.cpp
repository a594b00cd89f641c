/*
 * Fetches the euro rate and turns the outcome of the request and of the parsing into a status,
 * which RateNotice puts into words.
 */
#include "apps/tarifex/ExchangeRate.h"

#include "foundation/ccCore.h"
#include "foundation/ciInternet.h"

#include <algorithm>
#include <cctype>

namespace tarifex {

bool ParseExchangeRate(const std::string& text, long double& rate) {
  const std::string_view digits = foundation::TrimBlanks(text);
  // Six digits at most fit an int, so std::stoi cannot overflow. "92" gives 0.92; "0", "1.5" and
  // "-3" fail, and rate is then left untouched.
  if (digits.empty() || digits.size() > 6 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return false;
  const int cents = std::stoi(std::string(digits));
  if (cents <= 0) return false;
  rate = cents / 100.0L;
  return true;
}

TRateAnswer FetchExchangeRate(const std::string& url) {
  TRateAnswer answer;
  // The status is still its default, NoAddress.
  if (url.empty()) return answer;
  std::string bytes;
  if (!foundation::HttpRequest(url, "", bytes, false)) {
    answer.Status = TRateStatus::NotReached;
    return answer;
  }
  answer.Status =
      ParseExchangeRate(bytes, answer.Rate) ? TRateStatus::Fetched : TRateStatus::Malformed;
  return answer;
}

std::string RateNotice(TRateStatus status, bool haveRate) {
  // The NoAddress message leaves this sentence out even when a rate is held.
  const std::string kept = haveRate ? " The last rate is kept." : "";
  switch (status) {
  case TRateStatus::Fetched:
    return {};
  case TRateStatus::NoAddress:
    return "The exchange rate cannot be fetched: no address is set.";
  case TRateStatus::NotReached:
    return "The exchange rate cannot be fetched." + kept;
  case TRateStatus::Malformed:
    return "The exchange rate from the server is not valid." + kept;
  }
  return {};
}

} // namespace tarifex
