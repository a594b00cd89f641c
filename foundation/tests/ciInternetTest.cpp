/*
 * Runs the URL splitters, the form encoder and the HTTP client against a FakeHttpServer on the
 * local machine. The HttpTest fixture gives each of its tests a server over the "www" folder and a
 * recorder for message boxes, and puts the client's shared settings back afterwards. A test
 * usually makes a call, then looks at three places: the returned data, the text of HttpLastError,
 * and the requests the server has recorded. An empty request list therefore shows that a call was
 * refused before anything was sent.
 */
#include "foundation/ciInternet.h"
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/ProcessSpawn.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace foundation;
using testing_support::FakeHttpServer;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(UrlParts, SplitAsTheRequestNeedsThem) {
  struct Case {
    std::string url, root, host, hostNoWww, path;
    int port;
  };
  const Case cases[] = {
      {"http://www.example.com/news/file.bin?x=1", "http://www.example.com", "www.example.com",
       "example.com", "/news/file.bin?x=1", 0},
      {"HTTPS://WWW.Example.com:8443/a/b", "HTTPS://WWW.Example.com:8443", "WWW.Example.com",
       "Example.com", "/a/b", 8443},
      {"http://127.0.0.1:8080", "http://127.0.0.1:8080", "127.0.0.1", "127.0.0.1", "", 8080},
      {"example.com:81/rate.txt", "example.com:81", "example.com", "example.com", "/rate.txt", 81},
      {"http://host:port/x", "http://host:port", "host", "host", "/x", 0},
      {"http://host/a:b/c", "http://host", "host", "host", "/a:b/c", 0},
      {"https://a.org/go?to=http://b.org/x", "https://a.org", "a.org", "a.org",
       "/go?to=http://b.org/x", 0},
      {"http://h/go?to=https://b.org/x", "http://h", "h", "h", "/go?to=https://b.org/x", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlRoot(c.url), c.root);
    EXPECT_EQ(UrlHost(c.url), c.host);
    EXPECT_EQ(UrlHostNoWww(c.url), c.hostNoWww);
    EXPECT_EQ(UrlPath(c.url), c.path);
    EXPECT_EQ(UrlPort(c.url), c.port);
  }
  EXPECT_EQ(StripPort("host:80"), "host");
  // The colon of a scheme is not taken for the start of a port, so this text comes back unchanged.
  EXPECT_EQ(StripPort("http://host"), "http://host");
  EXPECT_EQ(MessageOf([] { UrlRoot(""); }), "Empty URL.");
}

namespace {

// Holds what the HTTP tests share. The limits, the connection probe and the test page outlive a
// single test, so a test may change them freely as long as TearDown resets them.
class HttpTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Keeps a copy of the limits as they were before the test, since HttpLimits() gives access to
    // the shared object itself.
    saved = HttpLimits();
    WriteTestFile("www/rate.txt", "92");
  }
  void TearDown() override {
    // Writes the copy back through the reference, which undoes changes such as MaxBytes = 1000
    // that would make later downloads fail.
    HttpLimits() = saved;
    SetConnectedStateProbe(nullptr);
    SetInternetTestPage(kDefaultInternetTestPage);
  }

  THttpLimits saved;
  // Members are built before SetUp runs, so the server exists before rate.txt is written; the file
  // only has to be there by the first request.
  FakeHttpServer server{TestHome() / "www"};
  platform::ScopedRecordingUI ui;
};

} // namespace

TEST_F(HttpTest, GetSendsTheListedHeadersInOrder) {
  EXPECT_EQ(DownloadToString(server.Url("/rate.txt"), "http://example.org/page"), "92");
  EXPECT_EQ(DownloadToString(server.Url("/rate.txt"), ""), "92");
  const auto requests = server.Requests();
  // Stops the test here on a wrong count, because the indexing below needs both entries.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].path, "/rate.txt");
  std::vector<std::pair<std::string, std::string>> expected = {
      {"Referer", "http://example.org/page"},
      {"User-Agent",
       "Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:47.0) Gecko/20100101 Firefox/47.0"},
      {"Accept", "*.*"},
      {"Accept-Language", "en-us,en;q=0.5"},
      {"Accept-Charset", "ISO-8859-1,utf-8;q=0.7,*;q=0.7"},
      {"Keep-Alive", "70"},
      {"Connection", "keep-alive"},
  };
  // The client puts Host first; our headers follow in the listed order and nothing else.
  auto received = requests[0].headers;
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.front().first, "Host");
  received.erase(received.begin());
  // Comparing the whole vectors checks names, values, order and number of headers at once.
  EXPECT_EQ(received, expected);
  // Without a referer there is no Referer line.
  expected.erase(expected.begin());
  received = requests[1].headers;
  received.erase(received.begin());
  EXPECT_EQ(received, expected);
}

// The lowest failing status tried is 403 and the highest accepted one is 299. The data starts as
// "old" so that the check for "" proves a failed request clears the caller's string instead of
// leaving stale content in it.
TEST_F(HttpTest, AnswerOutsideTwoHundredsIsAFailure) {
  for (int status : {204, 299}) {
    std::string data = "old";
    EXPECT_TRUE(HttpRequest(server.Url("/_status/" + std::to_string(status)), "", data, false))
        << status;
  }
  for (int status : {404, 403, 500, 503}) {
    SCOPED_TRACE(status);
    std::string data = "old";
    EXPECT_FALSE(HttpRequest(server.Url("/_status/" + std::to_string(status)), "", data, false));
    EXPECT_EQ(data, "");
    EXPECT_EQ(HttpLastError(), "HTTP status " + std::to_string(status) + ".");
    // DownloadToString has no success flag: a failure comes back as an empty string.
    EXPECT_EQ(DownloadToString(server.Url("/_status/" + std::to_string(status)), ""), "");
  }
}

// A non-empty last argument turns the request into a POST. The echo page answers with the request
// as received, so the answer must begin with the request line; rfind with position 0 is a "starts
// with" test.
TEST_F(HttpTest, PostSendsItsBody) {
  std::string data;
  ASSERT_TRUE(HttpRequest(server.Url("/_echo"), "", data, false, "name=Ana"));
  EXPECT_EQ(data.rfind("POST /_echo HTTP/1.1\r\n", 0), 0u) << data;
  EXPECT_EQ(server.Requests().at(0).body, "name=Ana");
}

TEST_F(HttpTest, FormFieldsArePostedAsAnHtmlFormOrAsMultipart) {
  // A space becomes "+", while "&", "=", "/" and "~" become percent codes and "*-._" stay as they
  // are. Non-ASCII text is coded byte by byte, so the two UTF-8 bytes of é give "%C3%A9".
  EXPECT_EQ(FormUrlEncode({{"fasta_seq", "AC GT"}, {"a&b", "x=1/2*-._~\xC3\xA9"}}),
            "fasta_seq=AC+GT&a%26b=x%3D1%2F2*-._%7E%C3%A9");
  EXPECT_EQ(FormUrlEncode({}), "");

  THttpRequest request;
  request.Url = server.Url("/_echo");
  // Large enough that a client would otherwise wait for "100 Continue" first.
  const std::string sequence = "ACGT" + std::string(200000, ' ');
  request.FormFields = {{"fasta_seq", sequence}};
  ASSERT_TRUE(HttpFetch(request).Ok);
  // The same request is sent again with only this flag changed, so both encodings are tested on
  // identical fields.
  request.MultipartForm = true;
  ASSERT_TRUE(HttpFetch(request).Ok);
  // A line break in a field name would end the Content-Disposition line of the multipart body and
  // start a header of its own, so the name is refused.
  request.FormFields = {{"bad\r\nX-Injected: 1", "v"}};
  const THttpResult refused = HttpFetch(request);
  EXPECT_FALSE(refused.Ok);
  EXPECT_EQ(refused.Error, "Invalid form field name.");

  const auto requests = server.Requests();
  // Two requests, not three: the one with the bad field name never reached the server.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].Header("Content-Type"), "application/x-www-form-urlencoded");
  // All 200000 spaces arrive as plus signs, which also shows that the long body was not cut short.
  EXPECT_EQ(requests[0].body, "fasta_seq=ACGT" + std::string(200000, '+'));
  EXPECT_EQ(requests[0].Header("Expect"), "");
  EXPECT_EQ(requests[1].Header("Content-Type").rfind("multipart/form-data; boundary=", 0), 0u);
  // In multipart form the value travels unencoded, between the blank line after the part's header
  // and the line break before the next boundary.
  EXPECT_NE(requests[1].body.find("Content-Disposition: form-data; name=\"fasta_seq\"\r\n\r\n" +
                                  sequence + "\r\n--"),
            std::string::npos);
  EXPECT_EQ(requests[1].Header("Expect"), "");
}

// Covers both ways to fail. A failed download leaves the old file untouched and shows no box,
// while a file that cannot be written shows one.
TEST_F(HttpTest, DownloadToFileReplacesTheFileOnlyAfterASuccess) {
  const fs::path target = TestHome() / "data/sub/OnlineNews.bin";
  ASSERT_TRUE(DownloadToFile(server.Url("/rate.txt"), "", target, true));
  EXPECT_EQ(ReadFileBytes(target), "92");

  WriteTestFile("data/sub/OnlineNews.bin", "previous");
  EXPECT_FALSE(DownloadToFile(server.Url("/missing.bin"), "", target, true));
  EXPECT_EQ(ReadFileBytes(target), "previous");
  EXPECT_TRUE(ui.Boxes().empty());

  // Without CreateFolder a missing folder is a failure, and so is a folder in the way.
  EXPECT_FALSE(DownloadToFile(server.Url("/rate.txt"), "", TestHome() / "nofolder/x.bin", false));
  fs::create_directories(TestHome() / "busy.bin");
  EXPECT_FALSE(DownloadToFile(server.Url("/rate.txt"), "", TestHome() / "busy.bin", true));
  // One box for the missing folder and one for the folder that occupies the file's name. The
  // assert also protects the access to Boxes()[1] below.
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[1].text, "Cannot write to \r\n" + (TestHome() / "busy.bin").string() +
                                    "\r\n\r\nPlease make sure your antivirus is not blocking the "
                                    "program. Please contact us if you think this is unrelated "
                                    "to your antivirus.");
}

TEST_F(HttpTest, SizeCapEndsLargeAnswers) {
  // The cap is inclusive: 1000 bytes pass and 1001 fail.
  HttpLimits().MaxBytes = 1000;
  std::string data;
  EXPECT_TRUE(HttpRequest(server.Url("/_bytes/1000"), "", data, false));
  EXPECT_EQ(data.size(), 1000u);
  EXPECT_FALSE(HttpRequest(server.Url("/_bytes/1001"), "", data, false)); // announced
  EXPECT_EQ(data, "");
  // With no length announced, the excess only shows while the body is arriving, and what has been
  // received by then must be dropped from the result.
  EXPECT_FALSE(HttpRequest(server.Url("/_stream/5000"), "", data, false)); // not announced
  EXPECT_EQ(data, "");
  EXPECT_EQ(HttpLastError(), "The answer is larger than 1000 bytes.");
}

TEST_F(HttpTest, StalledAnswerAndClosedPortFailWithinTheirTimeouts) {
  // One second of silence is enough to give up. The bound of ten seconds below leaves room for a
  // slow machine but still catches a client that hangs.
  HttpLimits().StallTimeoutSec = 1;
  const auto start = std::chrono::steady_clock::now();
  std::string data;
  EXPECT_FALSE(HttpRequest(server.Url("/_stall"), "", data, false));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(data, "");
  // A port nobody listens on.
  EXPECT_FALSE(HttpRequest("http://127.0.0.1:1/x", "", data, false));
}

// The secret file really exists, so a failure to fetch it comes from the scheme and not from a
// missing file. The same rule must hold for the address a redirect leads to, or a server could
// send the client to local files.
TEST_F(HttpTest, OnlyHttpAndHttpsAreFetchedAlsoAfterARedirect) {
  WriteTestFile("secret.txt", "secret");
  const std::string fileUrl = "file://" + (TestHome() / "secret.txt").string();
  std::string data;
  EXPECT_FALSE(HttpRequest(fileUrl, "", data, false));
  EXPECT_FALSE(
      HttpRequest("ftp://127.0.0.1:" + std::to_string(server.Port()) + "/", "", data, false));
  EXPECT_FALSE(HttpRequest(server.Url("/_redirect?to=" + fileUrl), "", data, false));
  EXPECT_EQ(data, "");
  // A redirect to an http page is followed, which shows that the refusal above is about the
  // target's scheme and not about redirects as such.
  EXPECT_TRUE(HttpRequest(server.Url("/_redirect?to=/rate.txt"), "", data, false));
  EXPECT_EQ(data, "92");
}

// A line break in the referer would start a new header line. The call fails before sending, so the
// server records no request.
TEST_F(HttpTest, RefererCannotAddHeaders) {
  std::string data;
  EXPECT_FALSE(HttpRequest(server.Url("/_echo"), "http://a/\r\nX-Injected: 1", data, false));
  EXPECT_TRUE(server.Requests().empty());
}

// The last argument, when true, demands an https address. With false the URL's own scheme decides
// whether TLS is used.
TEST_F(HttpTest, SchemeDecidesTlsAndCertificatesAreChecked) {
  std::string data;
  // https to a plain-HTTP port: the client insists on TLS.
  EXPECT_FALSE(HttpRequest(server.Url("/rate.txt", "https"), "", data, false));
  // A secure request refuses a plain address.
  EXPECT_FALSE(HttpRequest(server.Url("/rate.txt"), "", data, true));
  EXPECT_EQ(HttpLastError(), "A secure request needs an https address.");

  // A TLS server whose certificate nobody vouches for is refused.
  const fs::path cert = TestHome() / "cert.pem", key = TestHome() / "key.pem";
  pid_t pid = -1;
  std::string error;
  platform::SpawnOptions quiet;
  quiet.stderrFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Makes a self-signed certificate issued for 127.0.0.1. Since the address matches, the missing
  // trusted issuer is what remains for the client to object to.
  ASSERT_TRUE(platform::SpawnProcess(
      {"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
       "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
       "-keyout", key.string(), "-out", cert.string()},
      quiet, pid, error))
      << error;
  // Starts at a failing value, so the check for 0 below cannot pass unless the wait has filled in
  // a real exit code.
  int exitCode = -1;
  platform::WaitForProcess(pid, exitCode, 20000);
  ::close(quiet.stderrFd);
  ASSERT_EQ(exitCode, 0);
  FakeHttpServer tls(TestHome() / "www", cert, key);
  EXPECT_FALSE(HttpRequest(tls.Url("/rate.txt", "https"), "", data, false));
  // The error must mention the certificate; otherwise a server that failed to start would pass as
  // a refusal too.
  EXPECT_NE(HttpLastError().find("certificate"), std::string::npos) << HttpLastError();
}

// Names under ".invalid" never resolve, so the request can only succeed through the proxy. A proxy
// is asked with the full URL in the request line, and the echoed text shows exactly that.
TEST_F(HttpTest, ProxyComesFromTheEnvironment) {
  ::setenv("http_proxy", server.Url("").c_str(), 1);
  std::string data;
  // The result is kept until the variable is removed again. An assert placed here would leave the
  // test early on failure and keep the proxy set for the tests that follow.
  const bool ok = HttpRequest("http://proxied.invalid/_echo", "", data, false);
  ::unsetenv("http_proxy");
  ASSERT_TRUE(ok) << HttpLastError();
  EXPECT_EQ(data.rfind("GET http://proxied.invalid/_echo HTTP/1.1\r\n", 0), 0u) << data;
}

// The answers are -1 for no connection, 0 for a connection on which the test page cannot be
// fetched, and 1 for success. The probe replaces the system's own answer, so the test does not
// depend on the machine's network.
TEST_F(HttpTest, ConnectivityTestGivesItsThreeAnswers) {
  SetConnectedStateProbe([] { return false; });
  EXPECT_EQ(CheckInternetAccessMsg(true), -1);
  EXPECT_EQ(ConnectionTestText(), kNoConnectionText);

  SetConnectedStateProbe([] { return true; });
  SetInternetTestPage(server.Url("/_status/404"));
  EXPECT_EQ(CheckInternetAccessMsg(true), 0);
  EXPECT_EQ(ConnectionTestText(), kBlockedText);

  SetInternetTestPage(server.Url("/rate.txt"));
  // With false the same answer is returned without a message box.
  EXPECT_EQ(CheckInternetAccessMsg(false), 1);
  EXPECT_EQ(CheckInternetAccessMsg(true), 1);
  EXPECT_EQ(ConnectionTestText(), "The program CAN access the Internet.");

  // Only the three calls with true have shown a box; ConnectionTestText reports through its return
  // value alone.
  ASSERT_EQ(ui.Boxes().size(), 3u);
  EXPECT_EQ(ui.Boxes()[0].text,
            "The computer cannot access the Internet. Please check your Internet connection.");
  // The mask isolates the icon bits, so other flags of the box do not matter here.
  EXPECT_EQ(ui.Boxes()[0].flags & platform::MB_ICONMASK, platform::MB_ICONWARNING);
  EXPECT_EQ(ui.Boxes()[1].text,
            "The program  cannot access the Internet. Please check your antivirus/firewall.");
  EXPECT_EQ(ui.Boxes()[1].flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
  EXPECT_EQ(ui.Boxes()[2].text, "Successfully connected to Internet");
}
