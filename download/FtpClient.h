#pragma once
// A small anonymous FTP client for the genome download and the BLAST database downloader: log in,
// list a folder, fetch a file (whole or continued from where a partial copy ends), ask a file's
// modification time, over one control connection that is kept between calls. Every transfer runs
// on a worker thread while the calling thread waits in short steps, processing window messages
// when it is the GUI thread, so the window stays usable during long downloads.
//
// Only ftp:// is spoken (also after a redirect); binary transfers, passive mode, IPv4, TCP
// keep-alive every 15 s, a connect time-out, a stall time-out and an overall limit per request
// (the program's download limit foundation::HttpLimits().TotalTimeoutSec unless set). Names that
// go into a request must be single path components without control characters (IsSafeFtpName).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace download {

// A failed listing or download (the server's or the transfer's reason in the message).
class EFtpError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

struct TFtpItem {
  std::string Name;
  int64_t Size = 0;
  bool IsFile = false;
  // Modification time on the server (UTC), 0 when the listing gives none.
  int64_t Modified = 0;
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
  // Seconds one request may take in all; -1: the program's download limit, 0: none (for files
  // of many gigabytes, where the stall time-out alone ends a dead transfer).
  long TotalTimeoutSec = -1;
  // Asked while a request runs (after each message pump); true cancels the request, which then
  // fails within about a second with "Aborted." and leaves the client disconnected.
  std::function<bool()> AbortCheck;
  // Called on the calling thread about every 100 ms of a download with the bytes of the local
  // file so far (a continued file counts its earlier part).
  std::function<void(int64_t Bytes)> OnWork;
  // Off on a worker thread, which has no window messages to process.
  bool PumpMessages = true;

  // Cancels the request under way and every one until the next Connect; safe from any thread.
  void Abort() { FAbortRequested.store(true, std::memory_order_release); }
  bool AbortRequested() const { return FAbortRequested.load(std::memory_order_acquire); }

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
  // Fetches Folder + Name into LocalFile itself, continuing after the bytes it already holds
  // (REST); a missing file starts at 0. Raises EFtpError; what arrived stays for the next try.
  void DownloadResume(const std::string& Folder, const std::string& Name,
                      const std::string& LocalFile);
  // The file's modification time on the server (MDTM, UTC seconds); 0 when the server gives
  // none. Raises EFtpError.
  int64_t ModifiedTime(const std::string& Folder, const std::string& Name);
  // Checks that an absolute server folder ("/a/b/") exists (CWD). Raises EFtpError.
  void ChangeFolder(const std::string& Folder);
  // True when the server accepts a transfer restart (REST).
  bool ResumeSupported();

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
  std::atomic<bool> FAbortRequested{false};
  std::string FLastError;
};

} // namespace download
