/*
 * Checks the exchange rate from its text form to the notice shown for it: parsing, fetching over
 * HTTP from a local fake server, and the wording for each outcome. The fetch test writes its
 * served files into the test home first and then starts the server on that folder.
 */
#include "apps/tarifex/ExchangeRate.h"
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace tarifex;
using testing_support::FakeHttpServer;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(ExchangeRate, FileHoldsEuroCentsPerDollar) {
  // The text counts hundredths, so "7" is 0.07. Blanks and line breaks around the number are
  // accepted, and six digits still pass while the seven in the list below do not.
  const std::pair<const char*, long double> good[] = {
      {"92", 0.92L}, {" 92\r\n", 0.92L}, {"100", 1.0L}, {"7", 0.07L}, {"123456", 1234.56L}};
  for (const auto& [text, expected] : good) {
    long double rate = -1;
    EXPECT_TRUE(ParseExchangeRate(text, rate)) << text;
    EXPECT_NEAR(rate, expected, 1e-15L) << text;
  }
  for (const char* text :
       {"", "0", "-92", "+92", "0.92", "92 cents", "<html>92</html>", "1234567", "9 2"}) {
    long double rate = 5;
    EXPECT_FALSE(ParseExchangeRate(text, rate)) << text;
    EXPECT_EQ(rate, 5) << text; // left as it was
  }
}

TEST(ExchangeRate, FetchedFromTheSellersServer) {
  WriteTestFile("www/rate.txt", "92");
  WriteTestFile("www/bad.txt", "<html>Service unavailable</html>");
  FakeHttpServer server(TestHome() / "www");

  TRateAnswer a = FetchExchangeRate(server.Url("/rate.txt"));
  EXPECT_EQ(a.Status, TRateStatus::Fetched);
  EXPECT_NEAR(a.Rate, 0.92L, 1e-15L);

  a = FetchExchangeRate(server.Url("/bad.txt"));
  EXPECT_EQ(a.Status, TRateStatus::Malformed);
  EXPECT_EQ(a.Rate, 0);

  a = FetchExchangeRate(server.Url("/missing.txt"));
  EXPECT_EQ(a.Status, TRateStatus::NotReached);

  // The count is taken before the call with an empty address; an equal count afterwards proves
  // that no request was sent.
  const size_t requests = server.Requests().size();
  EXPECT_EQ(FetchExchangeRate("").Status, TRateStatus::NoAddress);
  EXPECT_EQ(server.Requests().size(), requests);
}

TEST(ExchangeRate, Notices) {
  // The second argument decides whether a failure notice adds that the last rate is kept.
  EXPECT_EQ(RateNotice(TRateStatus::Fetched, true), "");
  EXPECT_EQ(RateNotice(TRateStatus::NoAddress, false),
            "The exchange rate cannot be fetched: no address is set.");
  EXPECT_EQ(RateNotice(TRateStatus::NotReached, false), "The exchange rate cannot be fetched.");
  EXPECT_EQ(RateNotice(TRateStatus::Malformed, true),
            "The exchange rate from the server is not valid. The last rate is kept.");
}
