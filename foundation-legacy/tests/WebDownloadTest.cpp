/*
 * Fetches pages from a fake HTTP server on this machine and checks what the caller gets as bytes,
 * string or file, also after error statuses, cut bodies, redirects, time limits and aborts. The
 * fixture gives each of its tests a server, two pages and a recording UI, and restores the
 * process-wide settings afterwards. The Download functions cover a whole transfer in one call,
 * while TWinInetObj is used directly where a test needs the error text or its own headers. The
 * tests at the end need no server and check the helpers for query terms, tag contents and
 * addresses.
 */
#include "foundation-legacy/WebDownload.h"
#include "foundation/ciInternet.h"
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using namespace legacy;
using testing_support::FakeHttpServer;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

class WebDownloadTest : public ::testing::Test {
protected:
  void SetUp() override {
    // HttpLimits hands out the shared settings themselves. Without this copy, the two-second limit
    // set in one test would apply to the tests after it.
    saved = foundation::HttpLimits();
    WriteTestFile("www/esearch.xml", "<Id>1</Id>");
    // A UTF-8 organism name, which the 8-bit code page would garble.
    WriteTestFile("www/names.xml", "<Name>Mycobact\xC3\xA9rium \xC3\xBC</Name>");
  }
  void TearDown() override {
    foundation::HttpLimits() = saved;
    foundation::SetConnectedStateProbe(nullptr);
    foundation::SetInternetTestPage(foundation::kDefaultInternetTestPage);
  }

  foundation::THttpLimits saved;
  // The server is constructed before SetUp writes the pages, so it has to look for a page when the
  // request comes in.
  FakeHttpServer server{TestHome() / "www"};
  platform::ScopedRecordingUI ui;
};

} // namespace

TEST_F(WebDownloadTest, BodyArrivesAsBytesStringAndFile) {
  std::string data;
  ASSERT_TRUE(DownloadToBytes(server.Url("/esearch.xml"), data, true));
  EXPECT_EQ(data, "<Id>1</Id>");

  std::string text;
  ASSERT_TRUE(DownloadToString(server.Url("/names.xml"), text, false));
  EXPECT_EQ(text, "<Name>Mycobact\xC3\xA9rium \xC3\xBC</Name>");

  // The test does not create the folders above the target; the download has to.
  const fs::path target = TestHome() / "project/EFetch_nuccore/1.xml";
  ASSERT_TRUE(DownloadToFile(server.Url("/esearch.xml"), target, true, true));
  EXPECT_EQ(ReadFileBytes(target), "<Id>1</Id>");
  // An existing file is replaced, not appended to.
  ASSERT_TRUE(DownloadToFile(server.Url("/names.xml"), target, true, false));
  EXPECT_EQ(ReadFileBytes(target), "<Name>Mycobact\xC3\xA9rium \xC3\xBC</Name>");

  // The request names the agent and nothing of a browser.
  const auto requests = server.Requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].Header("User-Agent"), "IEXPLORE");
  EXPECT_EQ(requests[0].Header("Referer"), "");
}

TEST_F(WebDownloadTest, ErrorStatusAndCutBodyAreFailuresThatLeaveTheFile) {
  WriteTestFile("project/result.txt", "previous");
  const fs::path target = TestHome() / "project/result.txt";
  for (const std::string path : {"/_status/404", "/_status/500", "/_short/2000"}) {
    SCOPED_TRACE(path);
    std::string data;
    EXPECT_FALSE(DownloadToBytes(server.Url(path), data, true));
    // What arrived stays for the log.
    EXPECT_FALSE(data.empty());
    // Starts with text in it to show that a failure empties the string. The byte version above
    // keeps what arrived, and the file version below leaves the old file untouched.
    std::string text = "old";
    EXPECT_FALSE(DownloadToString(server.Url(path), text, true));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(DownloadToFile(server.Url(path), target, true, true));
    EXPECT_EQ(ReadFileBytes(target), "previous");
  }
  std::string data;
  DownloadToBytes(server.Url("/_status/404"), data, true);
  EXPECT_EQ(data, "status 404");

  // A port nobody listens on: nothing arrives.
  EXPECT_FALSE(DownloadToBytes("http://127.0.0.1:1/x", data, true));
  // The buffer still held "status 404" from the call before, so an empty one shows that each
  // download starts by clearing it.
  EXPECT_EQ(data, "");
}

TEST_F(WebDownloadTest, OnlyHttpAddressesAreAccepted) {
  std::string data;
  // The bare word "http" is refused as well, so the scheme name alone does not make an address.
  for (const std::string url : {"ftp://127.0.0.1/file", "http", "file:///etc/passwd", ""}) {
    SCOPED_TRACE(url);
    EXPECT_EQ(MessageOf([&] { DownloadToBytes(url, data, true); }),
              "Invalid URL address. The URL does not start with 'http'.");
  }
  EXPECT_TRUE(server.Requests().empty());
  // The scheme is matched without case.
  std::string upper = server.Url("/esearch.xml");
  upper.replace(0, 4, "HTTP");
  EXPECT_TRUE(DownloadToBytes(upper, data, true));
  // A redirect to another protocol is refused.
  EXPECT_FALSE(DownloadToBytes(server.Url("/_redirect?to=file:///etc/passwd"), data, true));
}

TEST_F(WebDownloadTest, FollowsAtMostTenRedirects) {
  std::string data;
  EXPECT_TRUE(DownloadToBytes(server.Url("/_hops/10"), data, true));
  EXPECT_EQ(data, "arrived");
  // Ten hops still arrive, and the eleventh turns the download into a failure.
  EXPECT_FALSE(DownloadToBytes(server.Url("/_hops/11"), data, true));
}

TEST_F(WebDownloadTest, WaitingKeepsTheWindowAliveAndTakesAtLeastOnePoll) {
  const auto start = std::chrono::steady_clock::now();
  std::string data;
  // With false as the third argument, the wait handles window messages between polls. Even a page
  // that is there at once then costs one full poll interval.
  EXPECT_TRUE(DownloadToBytes(server.Url("/esearch.xml"), data, false));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(kDownloadPollMs));
  EXPECT_GT(ui.ProcessMessagesCalls(), 0);
}

TEST_F(WebDownloadTest, ADrippingServerEndsAtTheOverallLimitOrOnAbort) {
  // One byte every 0.2 s never trips the stall time-out.
  foundation::HttpLimits().TotalTimeoutSec = 2;
  auto start = std::chrono::steady_clock::now();
  std::string data;
  // The object is used directly because DownloadToBytes would return only false, not the reason.
  TWinInetObj limited;
  limited.SetURL(server.Url("/_drip"));
  RunDownload(limited, true);
  EXPECT_FALSE(limited.DownloadComplete());
  EXPECT_EQ(limited.Error(), "The download took longer than its limit of 2 seconds.");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));

  // Without a limit, the caller's abort ends the wait, with and without window messages.
  foundation::HttpLimits().TotalTimeoutSec = 0;
  for (const bool plain : {true, false}) {
    SCOPED_TRACE(plain);
    start = std::chrono::steady_clock::now();
    const auto abortAfter = start + std::chrono::milliseconds(500);
    int asked = 0;
    EXPECT_FALSE(DownloadToBytes(server.Url("/_drip"), data, plain, [&] {
      ++asked;
      return std::chrono::steady_clock::now() >= abortAfter;
    }));
    EXPECT_LT(std::chrono::steady_clock::now() - abortAfter, std::chrono::milliseconds(2500));
    // At one byte every 0.2 s, half a second brings two or three bytes. Five or more questions
    // show that the callback is polled on its own and not once per byte.
    EXPECT_GE(asked, 5);
    EXPECT_LT(data.size(), 100u);
  }
}

TEST_F(WebDownloadTest, ExtraHeaderLinesAreSentButCannotBeForged) {
  TWinInetObj download;
  download.SetURL(server.Url("/_echo"));
  // Address, agent and header have to be set before Start, and the results are read after WaitFor.
  download.UserAgent = "IEXPLORE";
  download.Header = "X-Tool: Quenby\r\n";
  download.Start();
  download.WaitFor();
  // Ended means only that the transfer is over; Complete means that it succeeded. The forged
  // request further down has the first without the second.
  EXPECT_TRUE(download.DownloadEnded());
  EXPECT_TRUE(download.DownloadComplete());
  EXPECT_NE(download.Data().find("X-Tool: Quenby\r\n"), std::string::npos) << download.Data();
  // One object, one download.
  download.Start();
  download.WaitFor();
  // The second Start sent nothing: the server has still seen one request.
  EXPECT_EQ(server.Requests().size(), 1u);

  TWinInetObj forged;
  forged.SetURL(server.Url("/_echo"));
  // The line feed would smuggle in a Host line of the caller's making, so the download fails. The
  // ordinary header above, closed by CRLF, is accepted.
  forged.Header = "X-Tool: a\nHost: elsewhere";
  forged.Start();
  forged.WaitFor();
  EXPECT_TRUE(forged.DownloadEnded());
  EXPECT_FALSE(forged.DownloadComplete());
}

TEST_F(WebDownloadTest, ConnectionTestShowsWhatIsWrong) {
  // The probe is asked first, and its false is enough to fail. Only when it says yes does fetching
  // the test page decide.
  foundation::SetConnectedStateProbe([] { return false; });
  EXPECT_FALSE(TestInternetConnection());
  foundation::SetConnectedStateProbe([] { return true; });
  foundation::SetInternetTestPage(server.Url("/_status/404"));
  EXPECT_FALSE(TestInternetConnection());
  foundation::SetInternetTestPage(server.Url("/esearch.xml"));
  EXPECT_TRUE(TestInternetConnection());
  // One box for each of the two failures, in order, and none for the success.
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text,
            "The computer cannot access the Internet. Please check your Internet connection.");
  EXPECT_EQ(ui.Boxes()[1].text,
            "The program cannot access the Internet. Please check your antivirus/firewall.");
}

TEST(UrlEncode, KeepsQuerySyntaxAndEncodesWhatWouldBreakTheRequest) {
  // A plus sign passes as typed, so a space has to become %20 to remain distinct from it.
  // Everything encoded turns into a percent sign and two capital hex digits per byte: '[' is 5B,
  // and the euro sign gives three such groups.
  const std::pair<std::string, std::string> cases[] = {
      // NCBI's own forms reach the server as typed.
      {"gene+in+plasmid[prop]", "gene+in+plasmid%5Bprop%5D"},
      {"srcdb+ddbj/embl/genbank", "srcdb+ddbj/embl/genbank"},
      {"=+/?:\"'AZaz09-._~!$(),;", "=+/?:\"'AZaz09-._~!$(),;"},
      {"Homo sapiens[orgn]", "Homo%20sapiens%5Borgn%5D"},
      {"# % * < > @ [ \\ ]", "%23%20%25%20%2A%20%3C%20%3E%20%40%20%5B%20%5C%20%5D"},
      {std::string("\t\r\n\x01\x7F", 5), "%09%0D%0A%01%7F"},
      // '&' would start another parameter.
      {"a&db=x", "a%26db=x"},
      // Letters beyond ASCII as their UTF-8 bytes: e-acute, u-umlaut, the euro sign, U+2122.
      {"\xC3\xA9\xC3\xBC\xE2\x82\xAC\xE2\x84\xA2", "%C3%A9%C3%BC%E2%82%AC%E2%84%A2"},
      {"", ""},
  };
  for (const auto& [term, encoded] : cases)
    EXPECT_EQ(UrlEncode(term), encoded) << term;
}

TEST(ExtractXmlTagTexts, FindsPlainTagsInOrderIgnoringCase) {
  // The tag with an attribute is passed over, entities stay undecoded, and the last Id yields
  // nothing because it is never closed.
  const std::string xml = "<IdList><Id>12</Id><id>34</id><Id attr=\"1\">56</Id>"
                          "<ID>a &amp; b</ID><Id>open";
  EXPECT_EQ(ExtractXmlTagTexts(xml, "ID"), (TTSL{{"12", "34", "a &amp; b"}}));
  // The search goes on after the closing tag of what it took.
  EXPECT_EQ(ExtractXmlTagTexts("<a><a>x</a></a><a>y</a>", "a"), (TTSL{{"<a>x", "y"}}));
  EXPECT_TRUE(ExtractXmlTagTexts("", "Id").empty());
}

TEST(ExtractXmlTagTexts, UnclosedTagsCostNoMoreThanTheAnswer) {
  // 480 KB of opening tags: before, each one ran to the one far closing tag (gigabytes).
  std::string xml = "<eSearchResult><IdList>";
  while (xml.size() < 480 * 1024)
    xml += "<Id>12345";
  // Kept without the closing tags for the last check.
  const std::string open = xml;
  xml += "</Id></IdList></eSearchResult>";
  const TTSL texts = ExtractXmlTagTexts(xml, "Id");
  size_t total = 0;
  for (const std::string& text : texts)
    total += text.size();
  // The first opening tag takes everything up to the only closing tag, and nothing is left behind
  // it. One text per opening tag would make more than 54,000 of them.
  EXPECT_EQ(texts.size(), 1u);
  EXPECT_LE(total, xml.size());
  // Without any closing tag nothing is taken.
  EXPECT_TRUE(ExtractXmlTagTexts(open, "Id").empty());
}

TEST(ExtractUrlFolder, GivesTheLastFolder) {
  // The folder is what stands between the last two slashes: "a/b/c/file" gives "c". With fewer
  // than two slashes, or nothing between them, the result is empty.
  const std::pair<std::string, std::string> cases[] = {
      {"https://ftp.ncbi.nlm.nih.gov/genomes/all/", "all"},
      {"https://ftp.ncbi.nlm.nih.gov/genomes/all/file.gz", "all"},
      {"a/b/c/file", "c"},
      {"no slash", ""},
      {"one/slash", ""},
      {"//", ""},
  };
  for (const auto& [url, folder] : cases)
    EXPECT_EQ(ExtractUrlFolder(url), folder) << url;
}
