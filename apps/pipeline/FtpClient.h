#pragma once
// A small anonymous FTP client for the genome download: log in, list a folder, fetch a file,
// over one control connection that is kept between calls. Every transfer runs on a worker thread
// while the calling thread waits in short steps processing window messages, so the window stays
// usable during long downloads.
//
// Only ftp:// is spoken (also after a redirect); binary transfers, passive mode, IPv4, TCP
// keep-alive every 15 s, a connect time-out, a stall time-out and the program's overall download
// limit (foundation::HttpLimits().TotalTimeoutSec). Names that go into a request must be single
// path components without control characters (IsSafeFtpName).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pipeline {

// A failed listing or download (the server's or the transfer's reason in the message).
class EFtpError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TFtpItem {
  std::string Name;
  int64_t Size = 0;
  bool IsFile = false;
};

// True for a name that stays one component of a server path or a local folder: not empty, not
// "." or "..", no '/', '\' or "..", no control character.
bool IsSafeFtpName(const std::string& Name);

// "host[:port]" of an address with or without a scheme ("ftp://", "https://", ...) and path.
std::string FtpHostOf(const std::string& Address);

class TFtpClient {
public:
  TFtpClient();
  ~TFtpClient();
  TFtpClient(const TFtpClient&) = delete;
  TFtpClient& operator=(const TFtpClient&) = delete;

  // "host[:port]" of the server.
  std::string Host;
  long ConnectTimeoutSec = 15;
  long StallTimeoutSec = 60;
  // Asked while a request runs (after each message pump); true cancels the request, which then
  // fails within about a second with "Aborted." and leaves the client disconnected.
  std::function<bool()> AbortCheck;

  // Logs in anonymously; false with the reason in LastError when that fails. The client must
  // not be connected yet.
  bool Connect();
  bool Connected() const { return FConnected; }
  void Disconnect();
  const std::string& LastError() const { return FLastError; }

  // The items of an absolute server folder ("/a/b/"). Raises EFtpError.
  std::vector<TFtpItem> List(const std::string& Folder);
  // Fetches Folder + Name into LocalFile (replaced through a temporary file beside it). Raises
  // EFtpError; the local file is then untouched.
  void Download(const std::string& Folder, const std::string& Name, const std::string& LocalFile);

  // The items of a machine listing (MLSD) or of a Unix-style listing (LIST); lines that fit
  // neither are left out.
  static std::vector<TFtpItem> ParseListing(const std::string& Text);

private:
  struct TTransfer;
  // Runs one request on the worker thread; the curl result code.
  int Perform(TTransfer& Transfer);
  std::string UrlOf(const std::string& Path) const;

  void* FCurl = nullptr;
  bool FConnected = false;
  std::string FLastError;
};

} // namespace pipeline
