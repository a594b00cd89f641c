#pragma once
// Web download of the older library: one HTTP GET on a thread of its own (TWinInetObj), the
// routines that start it and wait for it while the window keeps working, and two small text
// helpers for request URLs and XML answers.
//
// The transfer is the newer library's request core (foundation::HttpFetch): the URL's scheme
// decides TLS with certificates checked, only http and https are fetched (also after a
// redirect, at most kMaxRedirects of them), connect and stall time-outs, the program's overall
// time limit (foundation::HttpLimits) and a size cap bound every download, and proxies come from
// the environment. A status outside 200..299 or a
// transfer that breaks off is a failed download; what arrived is kept in Data for the log.
#include "foundation-legacy/StringList.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace legacy {

// Asked on the waiting thread after each wait step; true cancels the download.
using TAbortCheck = std::function<bool()>;

inline constexpr int kMaxRedirects = 10;
inline constexpr int kDownloadPollMs = 100;
inline constexpr const char* kInvalidUrlText =
    "Invalid URL address. The URL does not start with 'http'.";

// A URL that the download object refuses.
class EInvalidUrl : public std::invalid_argument {
public:
  EInvalidUrl() : std::invalid_argument(kInvalidUrlText) {}
};

// One download. Created idle; Start runs the transfer on its own thread; the destructor waits
// for that thread. While the thread runs, only DownloadEnded may be read.
class TWinInetObj {
public:
  TWinInetObj() = default;
  ~TWinInetObj();
  TWinInetObj(const TWinInetObj&) = delete;
  TWinInetObj& operator=(const TWinInetObj&) = delete;

  const std::string& URL() const { return FUrl; }
  // Raises EInvalidUrl for 4 characters or fewer and for a text that does not begin with
  // "http" (case ignored).
  void SetURL(const std::string& Value);

  // The downloaded bytes (also those of a failed download); empty before the download.
  const std::string& Data() const { return FData; }
  // Why the download failed; empty after a success.
  const std::string& Error() const { return FError; }
  // Called on the download thread after a complete download.
  std::function<void(TWinInetObj& Sender)> OnDownload;

  // Sent as the "User-Agent" header.
  std::string UserAgent;
  // Extra request header lines, separated by CR LF.
  std::string Header;
  // Not empty: the request is a POST of these fields as an HTML form.
  std::vector<std::pair<std::string, std::string>> FormFields;

  // A 2xx answer arrived whole.
  bool DownloadComplete() const { return FComplete.load(std::memory_order_acquire); }
  // The thread's work is over, whatever happened.
  bool DownloadEnded() const { return FEnded.load(std::memory_order_acquire); }

  // Starts the thread (once).
  void Start();
  // Waits for the thread to end.
  void WaitFor();
  // Asks the transfer to stop (any thread); it then ends within about a second as a failure.
  void Cancel() { FCancel.store(true, std::memory_order_release); }

private:
  void Execute();

  std::string FUrl;
  std::string FData;
  std::string FError;
  std::atomic<bool> FComplete{false};
  std::atomic<bool> FEnded{false};
  std::atomic<bool> FCancel{false};
  bool FStarted = false;
  std::thread FThread;
};

// Starts the download and waits in 100 ms steps (a plain sleep with PlainSleep, else with window
// messages processed) until it has ended. Abort is asked after each step: once it says true the
// transfer is cancelled and the wait ends within about a second.
void RunDownload(TWinInetObj& Download, bool PlainSleep, const TAbortCheck& Abort = {});
// Downloads URL into Data with RunDownload. True for a complete download; Data then holds the
// body, and after a failure what arrived (an error page) for the log. Raises EInvalidUrl before
// anything is fetched.
bool DownloadToBytes(const std::string& URL, std::string& Data, bool PlainSleep,
                     const TAbortCheck& Abort = {});
// Downloaded bytes as UTF-8 text: malformed bytes become U+FFFD.
std::string DecodeUtf8Text(const std::string& Bytes);
// DownloadToBytes with the body decoded as UTF-8 (malformed bytes become U+FFFD). Text is empty
// when the download fails.
bool DownloadToString(const std::string& URL, std::string& Text, bool PlainSleep,
                      const TAbortCheck& Abort = {});
// DownloadToBytes into FileName, which it replaces (through a temporary file); true when the
// download was complete and the file written. A failed download leaves the file untouched; with
// ForceFolder the file's folder is created first (false without writing when that fails).
// Callers that name the file after a server's answer keep that name one component inside their
// folder (SafeChildPath).
bool DownloadToFile(const std::string& URL, const std::filesystem::path& FileName, bool PlainSleep,
                    bool ForceFolder, const TAbortCheck& Abort = {});

// The system reports a network connection other than loopback.
bool IsInternetConnected();
// The connection test with its error boxes; downloads the test page of the internet settings
// (foundation::InternetTestPage).
bool TestInternetConnection();

// The last folder of a URL: the text between the last '/' but one and the last '/'; empty with
// fewer than two '/'.
std::string ExtractUrlFolder(const std::string& URL);
// The texts inside every "<Tag>" ... "</Tag>" pair (tag case ignored, no attributes), in
// document order, unchanged (entities stay). The search goes on after each closing tag, so a text
// holding the tag again is taken whole, and an opening tag without a closing one ends the search.
TTSL ExtractXmlTagTexts(const std::string& Xml, const std::string& Tag);
// The one encoder of user text put into a request URL: blanks, control bytes, the bytes of
// non-ASCII characters (UTF-8) and # % * < > @ [ \ ] & become "%" and two upper-case hexadecimal
// digits; everything else ("+", "=", "/", "?", ":", quotes) stays as typed.
std::string UrlEncode(const std::string& Term);

} // namespace legacy
