#pragma once
// Internet routines shared by the programs that fetch small files from the maker's web server
// (update news, exchange rate): splitting URLs, HTTP GET (or POST) into bytes, a string or a
// file, and the connectivity test with its messages.
//
// Requests go through libcurl. The URL's scheme decides TLS (https is always encrypted and its
// certificate checked); only http and https are allowed, also after a redirect; a status outside
// 200..299 is a failure; connect and stall time-outs, an overall time limit and a size cap bound
// every request; proxies come from the environment (http_proxy, https_proxy, no_proxy).
//
// Everything here blocks the calling thread until the request ends.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace foundation {

// --- URL parts ---

// The URL up to, not including, the first '/' after the scheme; the whole URL when there is
// none. An empty URL raises std::invalid_argument("Empty URL.").
std::string UrlRoot(const std::string& Url);
// UrlRoot without "http://" or "https://" and without the port.
std::string UrlHost(const std::string& Url);
// UrlHost without a leading "www.".
std::string UrlHostNoWww(const std::string& Url);
// What follows UrlRoot: the object path with its query.
std::string UrlPath(const std::string& Url);
// The text before the port's ':' (a ':' followed by '/' belongs to the scheme); the whole text
// when there is no port.
std::string StripPort(const std::string& Text);
// The number after the port's ':' up to the next '/'; 0 when absent or not a number.
int UrlPort(const std::string& Url);

// --- Limits of every request ---

struct THttpLimits {
  long ConnectTimeoutSec = 15;
  // The request ends when no byte arrives for this long.
  long StallTimeoutSec = 30;
  // The whole request ends after this long, however steadily bytes arrive (a server that drips
  // a byte now and then passes the stall time-out). 0: no limit.
  long TotalTimeoutSec = 300;
  // A larger body ends the request as a failure.
  std::int64_t MaxBytes = 32 * 1024 * 1024;
  int MaxRedirects = 5;
};

// The limits used by the routines below (program-wide; tests shorten them).
THttpLimits& HttpLimits();

// --- Requests ---

// One request with every option; the routines below are built on it.
struct THttpRequest {
  std::string Url;
  std::string Referer; // sent when not empty
  // The browser-like header set listed at HttpRequest; off: only a "User-Agent" with UserAgent
  // (when not empty) and the ExtraHeaders.
  bool BrowserHeaders = true;
  std::string UserAgent;
  // "Name: value" lines added to the request.
  std::vector<std::string> ExtraHeaders;
  std::string PostBody; // POST when not empty, else GET
  // POST of these fields as an HTML form (FormUrlEncode, "application/x-www-form-urlencoded"),
  // or as "multipart/form-data" with MultipartForm; PostBody is then not used.
  std::vector<std::pair<std::string, std::string>> FormFields;
  bool MultipartForm = false;
  bool Secure = false;        // demands https
  int MaxRedirects = -1;      // -1: HttpLimits().MaxRedirects
  std::int64_t MaxBytes = -1; // -1: HttpLimits().MaxBytes
  // Set (by another thread) to cancel the request, which then fails within about a second with
  // kAbortedText.
  const std::atomic<bool>* Cancel = nullptr;
};

inline constexpr const char* kAbortedText = "The download was aborted.";

// The reason of a transfer that timed out after Elapsed: "The download took longer than its
// limit of N seconds." when the overall limit (HttpLimits().TotalTimeoutSec) ended it, empty when
// it was another time-out. The client keeps its own clock, so a second of slack tells them apart.
std::string TotalTimeoutReason(std::chrono::steady_clock::duration Elapsed);

struct THttpResult {
  // A 2xx answer whose body arrived whole.
  bool Ok = false;
  long Status = 0; // 0 when no answer came
  // What arrived, also after a failure (an error page, a body cut short); empty when the answer
  // was too large.
  std::string Body;
  std::string Error; // why it failed; empty after a success
};

// Refuses a referer, user agent, extra header or form field name holding a line break or
// another control character, so that no caller can add header lines. A POST sends its body at
// once (no "Expect: 100-continue" round trip).
THttpResult HttpFetch(const THttpRequest& Request);

// The body of an HTML form: name=value pairs joined by '&', each encoded with letters, digits and
// * - . _ unchanged, a blank as '+' and every other byte as '%' and two upper-case hex digits.
std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& Fields);

// GET (or POST when PostBody is not empty, the body sent as UTF-8) of Url into Data; true for a
// 2xx answer whose body arrived whole. Data is empty after a failure. Secure demands https. The
// request carries the headers "Referer" (when a referer is given), "User-Agent", "Accept",
// "Accept-Language", "Accept-Charset", "Keep-Alive" and "Connection". A referer holding a line
// break or another control character is refused.
bool HttpRequest(const std::string& Url, const std::string& Referer, std::string& Data, bool Secure,
                 const std::string& PostBody = "");
// Why the last request of this thread failed (empty after a success).
std::string HttpLastError();

// GET of Url; the body as text (8-bit text rule: UTF-8 when valid, else Windows-1252); empty on
// any failure.
std::string DownloadToString(const std::string& Url, const std::string& Referer);
// GET of Url into FileName. A failed request leaves the file untouched and gives false. After a
// successful request, with CreateFolder the file's folder is created (false when that fails),
// without it a missing folder is a write failure; then the bytes replace the file atomically. A
// file that cannot be written gives the error box "Cannot write to ..." and false. MaxBytes
// (>= 0) caps this answer below HttpLimits().MaxBytes.
bool DownloadToFile(const std::string& Url, const std::string& Referer,
                    const std::filesystem::path& FileName, bool CreateFolder,
                    std::int64_t MaxBytes = -1);

// --- Connectivity ---

// The page the connectivity test downloads (a setting; empty: the test cannot succeed).
inline constexpr const char* kDefaultInternetTestPage = "https://www.ncbi.nlm.nih.gov/";
const std::string& InternetTestPage();
void SetInternetTestPage(const std::string& Url);

// True when a network interface other than loopback is up and has an address.
bool IsConnectedState();
// Replaces the system query (tests); nullptr restores it.
void SetConnectedStateProbe(std::function<bool()> probe);

inline constexpr const char* kNoConnectionText =
    "The computer cannot access the Internet. Please check your Internet connection.";
inline constexpr const char* kBlockedText =
    "The program  cannot access the Internet. Please check your antivirus/firewall.";
inline constexpr const char* kConnectedText = "The program CAN access the Internet.";

// -1 when the system reports no connection; else 1 when the test page gives a non-empty text,
// 0 otherwise.
int CheckInternetAccess();
// CheckInternetAccess with messages: -1 a warning, 0 an error, 1 with ShowSuccess the
// information "Successfully connected to Internet".
int CheckInternetAccessMsg(bool ShowSuccess);
// The result of the test as one sentence.
std::string ConnectionTestText();

} // namespace foundation
