#pragma once
// The euro exchange rate: a file on the seller's web server that holds the euro cents one US
// dollar buys, as a plain integer ("92" is 0.92 euro per dollar). The server's text is only ever
// read as that number.
#include <string>

namespace tarifex {

enum class TRateStatus { Fetched, NoAddress, NotReached, Malformed };

struct TRateAnswer {
  TRateStatus Status = TRateStatus::NoAddress;
  long double Rate = 0; // euro per US dollar, only when fetched
};

// The rate of the file's text: an integer of 1 to 6 digits above 0, blanks around it allowed.
bool ParseExchangeRate(const std::string& text, long double& rate);

// Downloads and reads the rate file; an empty address makes no request.
TRateAnswer FetchExchangeRate(const std::string& url);

// What the window says about a rate that could not be had (empty for a fetched one); haveRate
// tells that an earlier rate stays in use.
std::string RateNotice(TRateStatus status, bool haveRate);

} // namespace tarifex
