/*
 * Fetches a URL on a worker thread while the calling thread polls for the end, then hands on the
 * body as bytes, text or a file. DownloadToString and DownloadToFile both go through
 * DownloadToBytes, which sets up a TWinInetObj and lets RunDownload start, poll and join it. The
 * two threads share that object without a lock: the cancel flag goes in, the ended flag comes out,
 * and the result strings may be read once the ended flag is set. The URL and request fields must
 * therefore be set before Start.
 */
#include "foundation-legacy/WebDownload.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation/ciInternet.h"
#include "platform/Utf8.h"

#include <cctype>
#include <chrono>
#include <cstring>

namespace legacy {

namespace {

// Works byte by byte and keeps the length, so an offset found in the result also fits the original
// text. The cast to unsigned char is needed because std::tolower is undefined for negative values.
std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The CR LF separated lines of Header, empty ones left out.
std::vector<std::string> HeaderLines(const std::string& header) {
  std::vector<std::string> lines;
  size_t from = 0;
  while (from <= header.size()) {
    size_t end = header.find("\r\n", from);
    if (end == std::string::npos) end = header.size();
    if (end > from) lines.push_back(header.substr(from, end - from));
    // After the last line end is header.size(), so from passes the size and the loop stops.
    from = end + 2;
  }
  return lines;
}

} // namespace

// --- TWinInetObj ---

TWinInetObj::~TWinInetObj() { WaitFor(); }

void TWinInetObj::SetURL(const std::string& Value) {
  if (Value.size() <= 4 || Lower(Value.substr(0, 4)) != "http") throw EInvalidUrl();
  FUrl = Value;
}

void TWinInetObj::Start() {
  // A second call does nothing, even after the transfer has ended, so one object serves one
  // download. Assigning to a thread that is still joinable would terminate the program.
  if (FStarted) return;
  FStarted = true;
  FEnded.store(false, std::memory_order_release);
  FThread = std::thread([this] { Execute(); });
}

void TWinInetObj::WaitFor() {
  if (FThread.joinable()) FThread.join();
}

void TWinInetObj::Execute() {
  FData.clear();
  FError.clear();
  try {
    foundation::THttpRequest request;
    request.Url = FUrl;
    request.BrowserHeaders = false;
    request.UserAgent = UserAgent;
    request.ExtraHeaders = HeaderLines(Header);
    request.MaxRedirects = kMaxRedirects;
    request.FormFields = FormFields;
    // Passed by address, so a Cancel during the transfer reaches the running request.
    request.Cancel = &FCancel;
    foundation::THttpResult result = foundation::HttpFetch(request);
    FData = std::move(result.Body);
    FError = result.Error;
    // Set before the callback, which can thus already ask DownloadComplete. FEnded follows only
    // after the callback returns, so a slow callback prolongs the polling.
    FComplete.store(result.Ok, std::memory_order_release);
    if (result.Ok && OnDownload) OnDownload(*this);
  } catch (const std::exception& e) {
    FError = e.what();
  } catch (...) {
    // An exception leaving a thread's function would end the program, so everything is caught
    // here.
    FError = "Unknown error.";
  }
  // Must stay the last step: the release store makes FData and FError visible to a thread that
  // reads FEnded as true.
  FEnded.store(true, std::memory_order_release);
}

// --- Routines ---

std::string DecodeUtf8Text(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size();) {
    char32_t cp = 0;
    const size_t length = platform::DecodeUtf8(bytes, i, cp);
    if (length == 0) {
      text += "\xEF\xBF\xBD";
      // Skips one bad byte and tries again at the next, so "a", 0xFF, "b" keeps both letters
      // around one U+FFFD.
      ++i;
    } else {
      text.append(bytes, i, length);
      i += length;
    }
  }
  return text;
}

void RunDownload(TWinInetObj& Download, bool PlainSleep, const TAbortCheck& Abort) {
  Download.Start();
  // The wait comes before the test, so even an instant download takes one step and Abort is asked
  // at least once.
  do {
    if (PlainSleep)
      std::this_thread::sleep_for(std::chrono::milliseconds(kDownloadPollMs));
    else
      Delay(kDownloadPollMs);
    if (Abort && Abort()) Download.Cancel();
  } while (!Download.DownloadEnded());
  Download.WaitFor();
}

bool DownloadToBytes(const std::string& URL, std::string& Data, bool PlainSleep,
                     const TAbortCheck& Abort) {
  Data.clear();
  TWinInetObj download;
  download.UserAgent = "IEXPLORE";
  download.SetURL(URL);
  RunDownload(download, PlainSleep, Abort);
  Data = download.Data();
  return download.DownloadComplete();
}

bool DownloadToString(const std::string& URL, std::string& Text, bool PlainSleep,
                      const TAbortCheck& Abort) {
  std::string bytes;
  const bool complete = DownloadToBytes(URL, bytes, PlainSleep, Abort);
  Text = complete ? DecodeUtf8Text(bytes) : std::string();
  return complete;
}

bool DownloadToFile(const std::string& URL, const std::filesystem::path& FileName, bool PlainSleep,
                    bool ForceFolder, const TAbortCheck& Abort) {
  std::string bytes;
  if (!DownloadToBytes(URL, bytes, PlainSleep, Abort)) return false;
  // Reached only after a complete download, so a failed one creates no folder.
  if (ForceFolder && !CreateFolder(ExtractFolder(FileName.string()))) return false;
  // Replaced through a temporary file, so that a failed write leaves the old file.
  return AppendBytesToFile(FileName, bytes, true);
}

bool IsInternetConnected() { return foundation::IsConnectedState(); }

bool TestInternetConnection() {
  if (!IsInternetConnected()) {
    ShowError("The computer cannot access the Internet. Please check your Internet connection.");
    return false;
  }
  std::string page;
  bool reached = false;
  try {
    reached = DownloadToString(foundation::InternetTestPage(), page, true);
  } catch (const EInvalidUrl&) {
    reached = false; // no test page set
  }
  if (!reached) {
    ShowError("The program cannot access the Internet. Please check your antivirus/firewall.");
    return false;
  }
  return true;
}

std::string ExtractUrlFolder(const std::string& URL) {
  const size_t last = URL.rfind('/');
  // With last at 0, last - 1 would wrap around and search the whole text again.
  if (last == std::string::npos || last == 0) return {};
  const size_t before = URL.rfind('/', last - 1);
  if (before == std::string::npos) return {};
  return URL.substr(before + 1, last - before - 1);
}

TTSL ExtractXmlTagTexts(const std::string& Xml, const std::string& Tag) {
  TTSL texts;
  const std::string lowXml = Lower(Xml);
  const std::string open = "<" + Lower(Tag) + ">";
  const std::string close = "</" + Lower(Tag) + ">";
  size_t offset = 0;
  while (offset < Xml.size()) {
    const size_t start = lowXml.find(open, offset);
    if (start == std::string::npos) break;
    const size_t from = start + open.size();
    const size_t end = lowXml.find(close, from);
    if (end == std::string::npos) break;
    texts.Add(Xml.substr(from, end - from));
    // Past what was taken: every byte of the answer lands in at most one text, so unclosed tags
    // cannot make the texts grow with the square of the answer.
    offset = end + close.size();
  }
  return texts;
}

std::string UrlEncode(const std::string& Term) {
  static const char* const hex = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(Term.size() * 3);
  for (const char c : Term) {
    // Unsigned, so that bytes from 0x80 up compare and shift correctly: 0xC3 becomes "%C3". As '%'
    // is escaped too, text that is already encoded gets encoded again: "%20" becomes "%2520".
    const auto byte = static_cast<unsigned char>(c);
    // Blanks, control bytes and the bytes of non-ASCII characters, '&' (it would start another
    // parameter) and the characters that are no part of a query. The rest, '+' among them, is
    // sent as typed, so NCBI's documented forms such as "gene+in+plasmid[prop]" keep their sense.
    const bool escaped = byte <= 0x20 || byte >= 0x7F || std::strchr("#%*<>@[\\]&", c) != nullptr;
    if (escaped) {
      encoded += '%';
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0x0F];
    } else {
      encoded += c;
    }
  }
  return encoded;
}

} // namespace legacy
