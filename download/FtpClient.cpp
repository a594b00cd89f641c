/*
 * Runs anonymous FTP requests over one libcurl handle that is kept from Connect to Disconnect. A
 * request fills a TTransfer and passes it to Perform, which sets up the handle, runs the transfer
 * on a worker thread and meanwhile lets the calling thread pump messages, report progress and pass
 * on an abort. Connect has to succeed first, or the requests throw EFtpError. Perform drops the
 * handle after connection-level errors, so a failed request can leave the client disconnected
 * until Connect is called again. Listings come back as text, which ParseListing turns into items
 * line by line.
 */
#include "download/FtpClient.h"

#include "foundation/ciInternet.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace download {
namespace {

// How long the waiting thread sleeps between two looks at messages, abort requests and progress;
// the end of a transfer wakes it sooner.
constexpr auto kWaitStep = std::chrono::milliseconds(100);

// Runs libcurl's global setup once per process, however many clients are made and on whichever
// threads. Otherwise curl_easy_init would do it implicitly, which is not thread-safe everywhere.
void EnsureCurlInitialised() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Accepts plain digits, at most 18 of them, because 999,999,999,999,999,999 still fits into 64
// signed bits and the multiplication cannot overflow. Empty or longer text leaves size as it was.
bool ParseSize(const std::string& text, int64_t& size) {
  if (text.empty() || text.size() > 18) return false;
  size = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    size = size * 10 + (c - '0');
  }
  return true;
}

// "20240131120000" or "20240131120000.123" (UTC) as seconds since 1970; 0 when malformed.
int64_t ParseFtpTime(const std::string& text) {
  if (text.size() < 14) return 0;
  for (size_t i = 0; i < 14; ++i)
    if (text[i] < '0' || text[i] > '9') return 0;
  const auto number = [&](size_t from, size_t count) {
    return std::stoi(text.substr(from, count));
  };
  // std::tm counts years from 1900 and months from 0, so "20240131" becomes 124, 0 and 31.
  std::tm tm{};
  tm.tm_year = number(0, 4) - 1900;
  tm.tm_mon = number(4, 2) - 1;
  tm.tm_mday = number(6, 2);
  tm.tm_hour = number(8, 2);
  tm.tm_min = number(10, 2);
  tm.tm_sec = number(12, 2);
  // Month and day are checked roughly; timegm carries over what remains, so 31 February 2024
  // becomes 2 March. It reads the fields as UTC, where mktime would apply the local time zone.
  if (tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 || tm.tm_mday > 31) return 0;
  return static_cast<int64_t>(timegm(&tm));
}

// "type=file;size=12;modify=...; name"
bool ParseMlsdLine(const std::string& line, TFtpItem& item) {
  // The first space ends the facts, and what follows is the name, inner spaces included. A '='
  // must come before that space, which turns away Unix-style lines, whose first word is the mode.
  const size_t space = line.find(' ');
  if (space == std::string::npos || line.find('=') > space) return false;
  item = TFtpItem{};
  item.Name = line.substr(space + 1);
  bool typed = false;
  size_t from = 0;
  while (from < space) {
    // The last fact may lack its semicolon, so the space bounds it too. In "type=file;size=12; a
    // b" the space is at 18: the facts end at 9 and 17, then from reaches 18 and the loop stops.
    const size_t end = std::min(line.find(';', from), space);
    const std::string fact = line.substr(from, end - from);
    const size_t eq = fact.find('=');
    if (eq != std::string::npos) {
      std::string key = fact.substr(0, eq);
      for (char& c : key)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      std::string value = fact.substr(eq + 1);
      for (char& c : value)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // Types other than "file", such as dir, cdir and pdir, make an item that is not a file.
      if (key == "type") {
        typed = true;
        item.IsFile = value == "file";
      } else if (key == "size") {
        ParseSize(value, item.Size);
      } else if (key == "modify") {
        item.Modified = ParseFtpTime(value);
      }
    }
    from = end + 1;
  }
  // A line without a type fact is refused, since nothing would tell a file from a folder.
  return typed && !item.Name.empty();
}

// "-rw-r--r--   1 ftp ftp   1234 Jan 01 12:00 name"
bool ParseUnixLine(const std::string& line, TFtpItem& item) {
  // The first letter is the entry's kind and the mode string has ten characters. A summary line
  // such as "total 12" fails here.
  if (line.size() < 10 || std::string("-dlcbps").find(line[0]) == std::string::npos) return false;
  std::vector<std::string> words;
  size_t pos = 0;
  // Steps over the eight columns before the name: mode, links, owner, group, size, month, day, and
  // time or year. Splitting the whole line into words would break names that contain spaces.
  for (int i = 0; i < 8; ++i) {
    pos = line.find_first_not_of(' ', pos);
    if (pos == std::string::npos) return false;
    const size_t end = line.find(' ', pos);
    if (end == std::string::npos) return false;
    words.push_back(line.substr(pos, end - pos));
    pos = end;
  }
  pos = line.find_first_not_of(' ', pos);
  if (pos == std::string::npos) return false;
  item = TFtpItem{};
  item.Name = line.substr(pos);
  item.IsFile = line[0] == '-';
  // A link is listed as "name -> target", and only the part before the arrow is kept. Links count
  // as non-files, because their first letter is not '-'.
  if (line[0] == 'l') item.Name = item.Name.substr(0, item.Name.find(" -> "));
  // The fifth word is the size. Device entries show "major, minor" there, so the comma makes
  // ParseSize fail and the line is skipped.
  return ParseSize(words[4], item.Size) && !item.Name.empty();
}

// libcurl's write callback for listings and ignored output. It has to return the number of bytes
// it was given, as another number ends the transfer with a write error.
size_t AppendToString(char* data, size_t size, size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// What the transfer thread and the waiting thread share.
struct TShared {
  // Cancel goes from the waiting thread to the transfer thread and Received the other way. Both
  // are atomic because they are accessed without the mutex in Perform.
  std::atomic<bool> Cancel{false};
  std::atomic<int64_t> Received{0};
};

// Counts what arrived and ends the transfer once the waiting thread has asked for it.
int CancelWhenAsked(void* data, curl_off_t, curl_off_t now, curl_off_t, curl_off_t) {
  // libcurl calls this on the transfer thread. A non-zero result makes it stop with
  // CURLE_ABORTED_BY_CALLBACK, which Perform reports as "Aborted.".
  auto* shared = static_cast<TShared*>(data);
  shared->Received.store(static_cast<int64_t>(now), std::memory_order_relaxed);
  return shared->Cancel.load(std::memory_order_acquire) ? 1 : 0;
}

// fwrite returns whole elements, so the product is the byte count libcurl expects. A full disk
// gives a smaller number and thereby ends the transfer with an error.
size_t WriteToFile(char* data, size_t size, size_t count, void* target) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(target)) * size;
}

// The path with every byte but unreserved characters and '/' percent-encoded.
std::string EscapePath(const std::string& path) {
  // The bytes are taken as unsigned, so that isalnum gets a valid value and c >> 4 stays within 0
  // to 15. A space (0x20) becomes "%20" and the byte 0xE9 becomes "%E9".
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : path) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

} // namespace

// Accepts a name that stays one entry of its folder, both in the URL and on the local disk. Two
// dots in a row are refused anywhere, so "a..b" fails too. Control characters, including line
// ends, are refused, while bytes from 0x80 up pass, which lets UTF-8 names through.
bool IsSafeFtpName(const std::string& Name) {
  if (Name.empty() || Name == "." || Name.find("..") != std::string::npos) return false;
  for (unsigned char c : Name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

// The scheme is cut first, since the slash search would otherwise stop inside "://". Without a
// path, find returns npos and the whole rest is kept, including a port if there is one.
std::string FtpHostOf(const std::string& Address) {
  std::string host = Address;
  const size_t scheme = host.find("://");
  if (scheme != std::string::npos) host.erase(0, scheme + 3);
  return host.substr(0, host.find('/'));
}

// Describes one request for Perform. Text and File are borrowed, and the caller keeps them alive
// and closes the file. File is used when it is set; otherwise Text receives the data and must not
// be null.
struct TFtpClient::TTransfer {
  std::string Url;
  bool NoBody = false;
  std::string CustomRequest;
  std::string* Text = nullptr;
  std::FILE* File = nullptr;
  // Bytes to skip on the server (REST); the local file already holds them.
  int64_t ResumeFrom = 0;
  // Asks the file's time (MDTM).
  bool FileTime = false;
  // Commands sent after the login, before the transfer.
  std::vector<std::string> Quote;
  // OnWork is told of the received bytes.
  bool ReportWork = false;
};

TFtpClient::TFtpClient() { EnsureCurlInitialised(); }

TFtpClient::~TFtpClient() { Disconnect(); }

// Path has to begin with '/', as nothing is put between it and the host. Only the path is escaped.
std::string TFtpClient::UrlOf(const std::string& Path) const {
  return "ftp://" + Host + EscapePath(Path);
}

// Runs one request and returns its CURLcode. On failure FLastError holds the reason, and the
// handle may already be gone, which callers see from FConnected. The handle keeps its options
// between requests, so those that vary are set on each call, even to their neutral value; a
// leftover MLSD or resume offset would otherwise affect the next request.
int TFtpClient::Perform(TTransfer& Transfer) {
  CURL* curl = static_cast<CURL*>(FCurl);
  curl_easy_setopt(curl, CURLOPT_URL, Transfer.Url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "ftp");
  curl_easy_setopt(curl, CURLOPT_USERNAME, "anonymous");
  curl_easy_setopt(curl, CURLOPT_PASSWORD, "anonymous");
  curl_easy_setopt(curl, CURLOPT_IPRESOLVE, static_cast<long>(CURL_IPRESOLVE_V4));
  // Binary mode: in text mode line ends could be converted, which would damage files and shift
  // resume offsets.
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, 0L);
  curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
  curl_easy_setopt(curl, CURLOPT_TCP_KEEPIDLE, 15L);
  curl_easy_setopt(curl, CURLOPT_TCP_KEEPINTVL, 15L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, ConnectTimeoutSec);
  // Less than one byte per second over StallTimeoutSec counts as a stall and ends the transfer
  // with a timeout.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, StallTimeoutSec);
  // A negative TotalTimeoutSec means the program-wide limit; other values are this client's own.
  curl_easy_setopt(curl, CURLOPT_TIMEOUT,
                   TotalTimeoutSec < 0 ? foundation::HttpLimits().TotalTimeoutSec
                                       : TotalTimeoutSec);
  TShared shared;
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CancelWhenAsked);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared);
  curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(Transfer.ResumeFrom));
  curl_easy_setopt(curl, CURLOPT_FILETIME, Transfer.FileTime ? 1L : 0L);
  // libcurl does not copy this list, so it has to outlive the transfer.
  curl_slist* quote = nullptr;
  for (const std::string& command : Transfer.Quote)
    quote = curl_slist_append(quote, command.c_str());
  curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
  // The asterisk matches all hosts, so a proxy set in the environment is not used.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
  // The transfer runs on a worker thread, where libcurl must not use signals for its timeouts.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_NOBODY, Transfer.NoBody ? 1L : 0L);
  // A null pointer brings back libcurl's own command after a request that had set another one.
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST,
                   Transfer.CustomRequest.empty() ? nullptr : Transfer.CustomRequest.c_str());
  if (Transfer.File) {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, Transfer.File);
  } else {
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendToString);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, Transfer.Text);
  }

  std::mutex mutex;
  std::condition_variable ended;
  bool done = false;
  CURLcode code = CURLE_OK;
  const auto started = std::chrono::steady_clock::now();
  // From here to the join the handle belongs to the worker. It publishes code and done under the
  // mutex, so the waiting thread sees both together.
  std::thread worker([&] {
    const CURLcode result = curl_easy_perform(curl);
    std::lock_guard<std::mutex> lock(mutex);
    code = result;
    done = true;
    ended.notify_one();
  });
  std::unique_lock<std::mutex> lock(mutex);
  // Starting at -1 lets the first report through even when nothing has arrived yet.
  int64_t reported = -1;
  // Adds the bytes held before a resume: 1,000 held and 500 received are reported as 1,500.
  // Unchanged counts are not repeated. OnWork runs on the calling thread, not on the worker.
  const auto report = [&] {
    const int64_t now = Transfer.ResumeFrom + shared.Received.load(std::memory_order_relaxed);
    if (Transfer.ReportWork && OnWork && now != reported) OnWork(now);
    reported = now;
  };
  // The lock is released around the callbacks, as the worker needs it to announce its end. An
  // abort merely sets the flag; the loop goes on until libcurl has noticed it and the worker has
  // finished.
  while (!ended.wait_for(lock, kWaitStep, [&] { return done; })) {
    lock.unlock();
    if (PumpMessages) platform::UI().ProcessMessages();
    if (AbortRequested() || (AbortCheck && AbortCheck()))
      shared.Cancel.store(true, std::memory_order_release);
    report();
    lock.lock();
  }
  lock.unlock();
  worker.join();
  // The option is cleared before the list is freed, because the handle lives on and would keep a
  // pointer to freed memory.
  curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quote);
  // Reports what arrived since the last wait step, so a successful transfer ends on its full
  // count.
  if (code == CURLE_OK) report();
  if (code != CURLE_OK) {
    FLastError = code == CURLE_ABORTED_BY_CALLBACK ? "Aborted." : curl_easy_strerror(code);
    // Only the program's own limit is told apart; a client without an overall limit timed out
    // on a stall or the connection.
    if (code == CURLE_OPERATION_TIMEDOUT && TotalTimeoutSec < 0) {
      const std::string overall =
          foundation::TotalTimeoutReason(std::chrono::steady_clock::now() - started);
      if (!overall.empty()) FLastError = overall;
    }
    // Whatever broke, the next request starts with a fresh connection.
    if (code == CURLE_COULDNT_CONNECT || code == CURLE_RECV_ERROR || code == CURLE_SEND_ERROR ||
        code == CURLE_OPERATION_TIMEDOUT || code == CURLE_GOT_NOTHING ||
        code == CURLE_COULDNT_RESOLVE_HOST || code == CURLE_LOGIN_DENIED ||
        code == CURLE_ABORTED_BY_CALLBACK)
      Disconnect();
  }
  return code;
}

// Logs in through a request for the root folder without a body. An earlier abort request is
// cleared first, or it would cancel the login at the first wait step. FConnected is set only after
// success, and a failed login releases the handle, so Connect can be tried again.
bool TFtpClient::Connect() {
  platform::Assert(!FConnected, "The FTP client is connected already.");
  FLastError.clear();
  FAbortRequested.store(false, std::memory_order_release);
  FCurl = curl_easy_init();
  if (!FCurl) {
    FLastError = "Cannot start the FTP client.";
    return false;
  }
  std::string ignored;
  TTransfer login;
  login.Url = UrlOf("/");
  login.NoBody = true;
  login.Text = &ignored;
  if (Perform(login) != CURLE_OK) {
    Disconnect();
    return false;
  }
  FConnected = true;
  return true;
}

// Can be called repeatedly, also after Perform has already dropped the handle. FLastError is left
// alone, so the reason for a lost connection stays readable.
void TFtpClient::Disconnect() {
  if (FCurl) curl_easy_cleanup(static_cast<CURL*>(FCurl));
  FCurl = nullptr;
  FConnected = false;
}

// Folder should start and end with '/', since libcurl lists a path only when it ends in a slash.
// MLSD is tried first for its exact sizes and times.
std::vector<TFtpItem> TFtpClient::List(const std::string& Folder) {
  if (!FConnected) throw EFtpError("Not connected to " + Host);
  std::string text;
  TTransfer machine;
  machine.Url = UrlOf(Folder);
  machine.CustomRequest = "MLSD";
  machine.Text = &text;
  if (Perform(machine) != CURLE_OK) {
    // Separates a refused command from a lost connection: only with the connection still there is
    // the second listing worth trying.
    if (!FConnected) throw EFtpError(FLastError);
    // Servers without the machine listing give the Unix-style one.
    text.clear();
    // Without a custom request libcurl sends LIST. The text was emptied above, so that output of
    // the failed attempt does not mix with this listing.
    TTransfer plain;
    plain.Url = UrlOf(Folder);
    plain.Text = &text;
    if (Perform(plain) != CURLE_OK) throw EFtpError(FLastError + ": " + Folder);
  }
  return ParseListing(text);
}

// Writes to a ".part" file beside the target and renames it at the end, so LocalFile does not hold
// a partial download and an older copy survives a failure. Folder has to end with '/', as Name is
// appended directly.
void TFtpClient::Download(const std::string& Folder, const std::string& Name,
                          const std::string& LocalFile) {
  if (!FConnected) throw EFtpError("Not connected to " + Host);
  platform::Assert(IsSafeFtpName(Name), "Unsafe FTP file name.");
  const std::string temporary = LocalFile + ".part";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) throw EFtpError("Cannot write " + temporary);
  TTransfer get;
  get.Url = UrlOf(Folder + Name);
  get.File = file;
  const int code = Perform(get);
  // Buffered data may reach the disk only at the close, so a failed fclose counts as a failed
  // download. The file is closed before it is renamed or removed.
  const bool closed = std::fclose(file) == 0;
  std::error_code ec;
  if (code != CURLE_OK || !closed) {
    fs::remove(temporary, ec);
    throw EFtpError((code != CURLE_OK ? FLastError : "Cannot write " + temporary) + ": " + Name);
  }
  fs::rename(temporary, LocalFile, ec);
  if (ec) {
    fs::remove(temporary, ec);
    throw EFtpError("Cannot write " + LocalFile);
  }
}

// Appends to LocalFile itself, so that what a broken transfer left is the start of the next
// attempt. With 4,000 of 10,000 bytes held, the server is asked to start at 4,000 and OnWork
// counts on from there. A missing file starts at 0.
void TFtpClient::DownloadResume(const std::string& Folder, const std::string& Name,
                                const std::string& LocalFile) {
  if (!FConnected) throw EFtpError("Not connected to " + Host);
  platform::Assert(IsSafeFtpName(Name), "Unsafe FTP file name.");
  std::error_code ec;
  const auto held = fs::is_regular_file(LocalFile, ec) ? fs::file_size(LocalFile, ec) : 0;
  // One attempt: "ab" keeps the bytes held and creates a missing file, while "wb" empties it. The
  // result of the close comes back through closed, as in Download.
  const auto fetch = [&](const char* mode, int64_t from, bool& closed) {
    std::FILE* file = std::fopen(LocalFile.c_str(), mode);
    if (!file) throw EFtpError("Cannot write " + LocalFile);
    TTransfer get;
    get.Url = UrlOf(Folder + Name);
    get.File = file;
    get.ResumeFrom = from;
    get.ReportWork = true;
    const int code = Perform(get);
    closed = std::fclose(file) == 0;
    return code;
  };
  bool closed = false;
  int code = fetch("ab", ec ? 0 : static_cast<int64_t>(held), closed);
  // A local file longer than the server's is no beginning of it (the server's copy changed):
  // it is fetched whole instead of failing at every attempt.
  if ((code == CURLE_BAD_DOWNLOAD_RESUME || code == CURLE_RANGE_ERROR) && FConnected)
    code = fetch("wb", 0, closed);
  if (code == CURLE_BAD_DOWNLOAD_RESUME || code == CURLE_RANGE_ERROR)
    throw EFtpError("The local file is larger than the server's: " + Name);
  if (code != CURLE_OK || !closed)
    throw EFtpError((code != CURLE_OK ? FLastError : "Cannot write " + LocalFile) + ": " + Name);
}

// Asks for the time without fetching the file. The result is in seconds since 1970, and 0 means
// that the server gave no time.
int64_t TFtpClient::ModifiedTime(const std::string& Folder, const std::string& Name) {
  if (!FConnected) throw EFtpError("Not connected to " + Host);
  platform::Assert(IsSafeFtpName(Name), "Unsafe FTP file name.");
  std::string ignored;
  TTransfer ask;
  ask.Url = UrlOf(Folder + Name);
  ask.NoBody = true;
  ask.Text = &ignored;
  ask.FileTime = true;
  if (Perform(ask) != CURLE_OK) throw EFtpError(FLastError + ": " + Name);
  curl_off_t time = -1;
  if (curl_easy_getinfo(static_cast<CURL*>(FCurl), CURLINFO_FILETIME_T, &time) != CURLE_OK)
    return 0;
  return time < 0 ? 0 : static_cast<int64_t>(time);
}

// The closing slash makes libcurl treat the last part as a folder to enter instead of a file:
// "/pub" is sent as "/pub/". A folder that cannot be entered throws.
void TFtpClient::ChangeFolder(const std::string& Folder) {
  if (!FConnected) throw EFtpError("Not connected to " + Host);
  std::string ignored;
  TTransfer change;
  change.Url = UrlOf(Folder.ends_with('/') ? Folder : Folder + "/");
  change.NoBody = true;
  change.Text = &ignored;
  if (Perform(change) != CURLE_OK) throw EFtpError(FLastError + ": " + Folder);
}

// libcurl fails the request when the server refuses a quoted command, which gives false here. That
// error keeps the connection, whereas a broken connection also gives false but leaves FConnected
// unset.
bool TFtpClient::ResumeSupported() {
  if (!FConnected) throw EFtpError("Not connected to " + Host);
  std::string ignored;
  TTransfer ask;
  ask.Url = UrlOf("/");
  ask.NoBody = true;
  ask.Text = &ignored;
  // Servers refuse a restart in ASCII mode, the mode of a fresh login.
  ask.Quote = {"TYPE I", "REST 0"};
  return Perform(ask) == CURLE_OK;
}

// Takes lines ending in LF or CRLF and a last line without an end. The two formats are tried per
// line, and lines that fit neither are skipped, so an empty result can also mean an unknown
// format.
std::vector<TFtpItem> TFtpClient::ParseListing(const std::string& Text) {
  std::vector<TFtpItem> items;
  size_t from = 0;
  while (from < Text.size()) {
    size_t end = Text.find('\n', from);
    if (end == std::string::npos) end = Text.size();
    std::string line = Text.substr(from, end - from);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    from = end + 1;
    TFtpItem item;
    if (ParseMlsdLine(line, item) || ParseUnixLine(line, item)) items.push_back(std::move(item));
  }
  return items;
}

} // namespace download
