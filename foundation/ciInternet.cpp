/*
 * Splits URLs by text search, fetches over HTTP with libcurl and tests whether the machine is
 * online. Transfers go through HttpFetch(), which checks the request, builds headers and body,
 * runs one blocking transfer and returns a result object. HttpRequest() and DownloadToFile() wrap
 * it and store its error text per thread; DownloadToString() and the connection tests build on
 * HttpRequest(). The limits, the test page and the connection probe are shared by the whole
 * process, so a change affects later calls in every thread.
 */
#include "foundation/ciInternet.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"

#include <curl/curl.h>
#include <ifaddrs.h>
#include <net/if.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace fs = std::filesystem;

namespace foundation {

namespace {

// Byte position of needle in hay ignoring ASCII case; npos when absent.
size_t FindNoCase(const std::string& hay, std::string_view needle, size_t from = 0) {
  // The casts matter: tolower is undefined for negative char values, which bytes above 0x7F can
  // be.
  auto equal = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) ==
           std::tolower(static_cast<unsigned char>(b));
  };
  // An iterator past the end would be undefined, so a start beyond the text counts as not found.
  if (from > hay.size()) return std::string::npos;
  auto it = std::search(hay.begin() + static_cast<std::ptrdiff_t>(from), hay.end(), needle.begin(),
                        needle.end(), equal);
  return it == hay.end() ? std::string::npos : static_cast<size_t>(it - hay.begin());
}

bool StartsWithNoCase(const std::string& text, std::string_view prefix) {
  return text.size() >= prefix.size() && FindNoCase(text.substr(0, prefix.size()), prefix) == 0;
}

// The byte index of the port's ':' (see StripPort); npos when there is none.
size_t PortColon(const std::string& text) {
  size_t colon = text.find(':');
  if (colon == std::string::npos) return colon;
  if (colon + 1 < text.size() && text[colon + 1] == '/') colon = text.find(':', colon + 1);
  return colon;
}

// One per thread, so that parallel requests don't overwrite each other's message.
thread_local std::string lastError;

// Built on first use, so it is ready even when called while other static objects are being set up.
std::string& TestPageSetting() {
  static std::string page = kDefaultInternetTestPage;
  return page;
}

std::function<bool()>& ConnectedProbe() {
  static std::function<bool()> probe;
  return probe;
}

void EnsureCurlInitialised() {
  static std::once_flag once;
  // Global set-up must run once before any handle exists; call_once also makes threads that arrive
  // meanwhile wait for it.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A line break inside a header value would end that line and start another header, so HttpFetch()
// refuses such text.
bool HasControlChar(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

struct BodySink {
  std::string* data;
  std::int64_t maxBytes;
  // Lets HttpFetch() tell this refusal from other write errors, which carry the same curl code.
  bool tooLarge = false;
};

// Ends the transfer once the request's cancel flag is set.
int CancelWhenAsked(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // Any non-zero answer makes libcurl stop with CURLE_ABORTED_BY_CALLBACK.
  return static_cast<const std::atomic<bool>*>(cancel)->load(std::memory_order_acquire) ? 1 : 0;
}

size_t AppendBody(char* bytes, size_t size, size_t count, void* user) {
  auto* sink = static_cast<BodySink*>(user);
  const size_t n = size * count;
  // Tested before appending, so the body never exceeds the limit: with 90 of 100 bytes held, a
  // chunk of 10 is accepted and one of 20 is refused.
  if (static_cast<std::int64_t>(sink->data->size() + n) > sink->maxBytes) {
    sink->tooLarge = true;
    return 0; // ends the transfer with CURLE_WRITE_ERROR
  }
  sink->data->append(bytes, n);
  return n;
}

struct CurlDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct MimeDeleter {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};

} // namespace

// --- URL parts ---

std::string UrlRoot(const std::string& Url) {
  if (Url.empty()) throw std::invalid_argument("Empty URL.");
  // "https://" is looked for first: an https address may carry "http://" in its query, and a
  // search from just after "http://" would stop at the second '/' of "https://".
  size_t start = 0;
  if (FindNoCase(Url, "https://") != std::string::npos)
    start = 8;
  else if (FindNoCase(Url, "http://") != std::string::npos)
    start = 7;
  const size_t slash = Url.find('/', start);
  return slash == std::string::npos ? Url : Url.substr(0, slash);
}

std::string UrlHost(const std::string& Url) {
  std::string root = UrlRoot(Url);
  for (std::string_view scheme : {"http://", "https://"})
    if (StartsWithNoCase(root, scheme)) {
      root.erase(0, scheme.size());
      break;
    }
  return StripPort(root);
}

std::string UrlHostNoWww(const std::string& Url) {
  std::string host = UrlHost(Url);
  if (StartsWithNoCase(host, "www.")) host.erase(0, 4);
  return host;
}

// The root is a prefix of Url, so the rest keeps its leading '/' and is empty when no path follows
// the host.
std::string UrlPath(const std::string& Url) { return Url.substr(UrlRoot(Url).size()); }

std::string StripPort(const std::string& Text) {
  const size_t colon = PortColon(Text);
  return colon == std::string::npos ? Text : Text.substr(0, colon);
}

int UrlPort(const std::string& Url) {
  const size_t colon = PortColon(Url);
  if (colon == std::string::npos) return 0;
  const size_t end = Url.find('/', colon + 1);
  const std::string digits =
      Url.substr(colon + 1, end == std::string::npos ? std::string::npos : end - colon - 1);
  // Nine digits at most keep stoi within a 32-bit int. Anything that is not a plain number gives
  // 0, the same as no port.
  if (digits.empty() || digits.size() > 9 || !std::all_of(digits.begin(), digits.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
      }))
    return 0;
  return std::stoi(digits);
}

// --- Requests ---

THttpLimits& HttpLimits() {
  static THttpLimits limits;
  return limits;
}

std::string HttpLastError() { return lastError; }

std::string TotalTimeoutReason(std::chrono::steady_clock::duration Elapsed) {
  const long limit = HttpLimits().TotalTimeoutSec;
  // libcurl reports connect, stall and total timeouts with one code, so the elapsed time decides,
  // with a second of tolerance: for a limit of 60, 59.2 seconds counts as the total limit and 30
  // doesn't. An empty text means another timeout was hit.
  if (limit <= 0 || Elapsed + std::chrono::seconds(1) < std::chrono::seconds(limit)) return {};
  return "The download took longer than its limit of " + Int2Str(limit) + " seconds.";
}

THttpResult HttpFetch(const THttpRequest& Request) {
  THttpResult result;
  // Only Ok and Error are set, so a status or body already received stays in the returned copy.
  auto fail = [&result](const std::string& why) {
    result.Ok = false;
    result.Error = why;
    return result;
  };
  if (Request.Url.empty()) return fail("Empty URL.");
  if (Request.Secure && !StartsWithNoCase(Request.Url, "https://"))
    return fail("A secure request needs an https address.");
  if (HasControlChar(Request.Referer)) return fail("Invalid referer.");
  if (HasControlChar(Request.UserAgent)) return fail("Invalid user agent.");
  for (const std::string& line : Request.ExtraHeaders)
    if (HasControlChar(line)) return fail("Invalid request header.");
  for (const auto& [name, value] : Request.FormFields)
    if (HasControlChar(name)) return fail("Invalid form field name.");

  EnsureCurlInitialised();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) return fail("Cannot start an HTTP request.");

  // libcurl keeps a pointer to this list and doesn't copy it, so it has to live until the transfer
  // is over.
  std::unique_ptr<curl_slist, SlistDeleter> headers;
  auto addHeader = [&headers](const std::string& line) {
    curl_slist* grown = curl_slist_append(headers.get(), line.c_str());
    // Append returns the head of the grown list, usually the pointer already held. Without the
    // release, reset would free the very list it takes over. On failure the old list stays owned.
    if (grown) {
      (void)headers.release();
      headers.reset(grown);
    }
    return grown != nullptr;
  };
  bool headersOk = true;
  if (!Request.Referer.empty()) headersOk &= addHeader("Referer: " + Request.Referer);
  // The fixed browser set brings its own User-Agent, so Request.UserAgent is not used in this
  // case.
  if (Request.BrowserHeaders) {
    for (const char* line :
         {"User-Agent: Mozilla/5.0 (Windows NT 6.1; Win64; x64; rv:47.0) Gecko/20100101 "
          "Firefox/47.0",
          "Accept: *.*", "Accept-Language: en-us,en;q=0.5",
          "Accept-Charset: ISO-8859-1,utf-8;q=0.7,*;q=0.7", "Keep-Alive: 70",
          "Connection: keep-alive"})
      headersOk &= addHeader(line);
  } else {
    // Without a line of its own the client would announce itself.
    headersOk &=
        addHeader(Request.UserAgent.empty() ? "User-Agent:" : "User-Agent: " + Request.UserAgent);
  }
  for (const std::string& line : Request.ExtraHeaders)
    headersOk &= addHeader(line);
  const bool post = !Request.FormFields.empty() || !Request.PostBody.empty();
  // A header without a value removes libcurl's own "Expect: 100-continue", so the body is sent
  // without waiting for an interim answer.
  if (post) headersOk &= addHeader("Expect:");
  if (!headersOk) return fail("Out of memory.");

  const THttpLimits& limits = HttpLimits();
  // A negative MaxBytes selects the shared limit; 0 is a real limit, under which AppendBody()
  // refuses the first byte.
  const std::int64_t maxBytes = Request.MaxBytes >= 0 ? Request.MaxBytes : limits.MaxBytes;
  BodySink sink{&result.Body, maxBytes};
  char errorBuffer[CURL_ERROR_SIZE] = {};
  // Applied to redirects as well, so a secure request can't be led on to a plain http address.
  const char* protocols = Request.Secure ? "https" : "http,https";
  const long maxRedirects = Request.MaxRedirects >= 0 ? Request.MaxRedirects : limits.MaxRedirects;
  CURL* h = curl.get();
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_URL, Request.Url.c_str());
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, maxRedirects);
  // Keeps libcurl from using signals for its timeouts, which would disturb a program with several
  // threads.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, limits.ConnectTimeoutSec);
  // Together with the next option: less than 1 byte per second for StallTimeoutSec seconds ends
  // the transfer.
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, limits.StallTimeoutSec);
  curl_easy_setopt(h, CURLOPT_TIMEOUT, limits.TotalTimeoutSec);
  if (Request.Cancel) {
    // libcurl calls the progress function only when this is switched off. The cancel flag must
    // stay alive until HttpFetch() returns.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, CancelWhenAsked);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, Request.Cancel);
  }
  // Refuses early when the server announces the size; AppendBody() catches answers whose size is
  // not known beforehand.
  curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &sink);
  // Declared after the curl handle, so it is freed before the handle it was made from.
  std::unique_ptr<curl_mime, MimeDeleter> mime;
  if (!Request.FormFields.empty() && Request.MultipartForm) {
    mime.reset(curl_mime_init(h));
    if (!mime) return fail("Out of memory.");
    for (const auto& [name, value] : Request.FormFields) {
      curl_mimepart* part = curl_mime_addpart(mime.get());
      // The explicit size keeps zero bytes inside a value.
      if (!part || curl_mime_name(part, name.c_str()) != CURLE_OK ||
          curl_mime_data(part, value.data(), value.size()) != CURLE_OK)
        return fail("Out of memory.");
    }
    curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get());
  } else if (post) {
    const std::string body =
        Request.FormFields.empty() ? Request.PostBody : FormUrlEncode(Request.FormFields);
    // The size must be set before the copy, because libcurl then copies that many bytes instead of
    // stopping at the first zero. A copy is needed since body ends with this block.
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(h, CURLOPT_COPYPOSTFIELDS, body.c_str());
  }

  const auto started = std::chrono::steady_clock::now();
  const CURLcode code = curl_easy_perform(h);
  const auto elapsed = std::chrono::steady_clock::now() - started;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &result.Status);
  // Checked before the general errors, as a chunk refused by AppendBody() would otherwise be
  // reported as a mere write error. The partial body is dropped.
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    result.Body.clear();
    return fail("The answer is larger than " + Int2Str(maxBytes) + " bytes.");
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) return fail(kAbortedText);
  if (code == CURLE_OPERATION_TIMEDOUT) {
    const std::string overall = TotalTimeoutReason(elapsed);
    if (!overall.empty()) return fail(overall);
  }
  // The buffer starts zeroed, so an empty one means libcurl gave no details and the general text
  // for the code is used.
  if (code != CURLE_OK) return fail(errorBuffer[0] ? errorBuffer : curl_easy_strerror(code));
  // curl_easy_perform succeeds for answers such as 404 too, so the status needs its own test.
  if (result.Status < 200 || result.Status > 299)
    return fail("HTTP status " + Int2Str(result.Status) + ".");
  result.Ok = true;
  return result;
}

std::string FormUrlEncode(const std::vector<std::pair<std::string, std::string>>& Fields) {
  static const char* const hex = "0123456789ABCDEF";
  std::string body;
  size_t length = 0;
  // The 2 is for '=' and '&'. Escaping can make the body longer, so this is only a starting size.
  for (const auto& [name, value] : Fields)
    length += name.size() + value.size() + 2;
  body.reserve(length);
  auto encode = [&body](const std::string& text) {
    for (const char c : text) {
      // Unsigned, because a negative char would give an index outside the hex table. Byte 0xC3
      // gives 12 and 3, hence "%C3"; the text "a b&" becomes "a+b%26".
      const auto byte = static_cast<unsigned char>(c);
      const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         (c >= '0' && c <= '9') || c == '*' || c == '-' || c == '.' || c == '_';
      if (plain) {
        body += c;
      } else if (c == ' ') {
        body += '+';
      } else {
        body += '%';
        body += hex[byte >> 4];
        body += hex[byte & 0x0F];
      }
    }
  };
  for (const auto& [name, value] : Fields) {
    if (!body.empty()) body += '&';
    encode(name);
    body += '=';
    encode(value);
  }
  return body;
}

bool HttpRequest(const std::string& Url, const std::string& Referer, std::string& Data, bool Secure,
                 const std::string& PostBody) {
  THttpRequest request;
  request.Url = Url;
  request.Referer = Referer;
  request.Secure = Secure;
  request.PostBody = PostBody;
  THttpResult result = HttpFetch(request);
  lastError = result.Error;
  // A failed request leaves Data empty, even if HttpFetch() returned the body of an error page.
  Data = result.Ok ? std::move(result.Body) : std::string();
  return result.Ok;
}

std::string DownloadToString(const std::string& Url, const std::string& Referer) {
  std::string bytes;
  // A failure and an empty answer both give an empty string; HttpLastError() tells them apart.
  if (!HttpRequest(Url, Referer, bytes, false)) return {};
  return platform::AnsiToUtf8(bytes);
}

bool DownloadToFile(const std::string& Url, const std::string& Referer, const fs::path& FileName,
                    bool CreateFolder, std::int64_t MaxBytes) {
  THttpRequest request;
  request.Url = Url;
  request.Referer = Referer;
  request.MaxBytes = MaxBytes;
  const THttpResult result = HttpFetch(request);
  lastError = result.Error;
  // The disk is not touched until the whole body has arrived, so a failed download leaves an
  // existing file as it was.
  if (!result.Ok) return false;
  const std::string& bytes = result.Body;
  if (CreateFolder && !foundation::CreateFolder(FileName.parent_path())) return false;
  const bool written = CreateFolder ? AppendBytesToFile(FileName, bytes, true)
                                    : platform::WriteFileAtomicInExistingFolder(FileName, bytes);
  if (!written) {
    ShowError("Cannot write to \r\n" + FileName.string() + "\r\n\r\n" +
              "Please make sure your antivirus is not blocking the program. Please contact us if "
              "you think this is unrelated to your antivirus.");
    return false;
  }
  return true;
}

// --- Connectivity ---

const std::string& InternetTestPage() { return TestPageSetting(); }
void SetInternetTestPage(const std::string& Url) { TestPageSetting() = Url; }

bool IsConnectedState() {
  // A probe replaces the interface scan entirely; setting an empty function brings the scan back.
  if (ConnectedProbe()) return ConnectedProbe()();
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return false;
  bool connected = false;
  for (const ifaddrs* a = list; a && !connected; a = a->ifa_next) {
    const unsigned flags = a->ifa_flags;
    // ifa_addr can be null, so it is tested before its family is read. Loopback is left out
    // because it is up even on a machine with no network.
    connected = a->ifa_addr &&
                (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) &&
                (flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK);
  }
  freeifaddrs(list);
  return connected;
}

void SetConnectedStateProbe(std::function<bool()> probe) { ConnectedProbe() = std::move(probe); }

// Gives -1 without a usable interface, 0 when the test page yields nothing and 1 when it yields
// text. An empty page therefore counts as blocked.
int CheckInternetAccess() {
  if (!IsConnectedState()) return -1;
  return DownloadToString(InternetTestPage(), "").empty() ? 0 : 1;
}

// ShowSuccess silences only the success message; both failures are still shown.
int CheckInternetAccessMsg(bool ShowSuccess) {
  const int result = CheckInternetAccess();
  if (result < 0)
    ShowWarning(kNoConnectionText);
  else if (result == 0)
    ShowError(kBlockedText);
  else if (ShowSuccess)
    ShowInfo("Successfully connected to Internet");
  return result;
}

std::string ConnectionTestText() {
  // Runs the same two tests as CheckInternetAccess(), but hands back the text and opens no message
  // itself.
  if (!IsConnectedState()) return kNoConnectionText;
  return DownloadToString(InternetTestPage(), "").empty() ? kBlockedText : kConnectedText;
}

} // namespace foundation
