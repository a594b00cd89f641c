/*
 * Opens files, folders and web addresses by deciding which argv vector to start.
 * ShellExecuteWithMessages sorts a name into web address, own program or other file; own programs
 * run directly, the rest goes to xdg-open. Starts pass through LaunchProgram and the one shared
 * launcher, which SetProgramLauncher can replace. In ShellExecuteWithMessages a failed start comes
 * back as an errno, is turned into a shell result code and from there into the text shown to the
 * user.
 */
#include "foundation/csExecuteShell.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/Folders.h"
#include "platform/ProcessSpawn.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace foundation {
namespace {

constexpr const char* kOpener = "xdg-open";

bool DefaultLauncher(const std::vector<std::string>& argv, const fs::path& workingFolder,
                     int& errorCode) {
  std::string error;
  if (platform::SpawnDetached(argv, error, workingFolder)) return true;
  errorCode = errno;
  return false;
}

// A function-local static is built at the first call, so a launcher can be set even during static
// initialisation; the returned reference lets SetProgramLauncher replace it.
TProgramLauncher& Launcher() {
  static TProgramLauncher launcher = DefaultLauncher;
  return launcher;
}

// Shell result codes for start failures.
int ShellCodeOfErrno(int err, bool opener) {
  switch (err) {
  case ENOENT:
    // With the opener, ENOENT is taken to mean that xdg-open itself is missing, so the user hears
    // of a missing association (31) and not of a missing file (2).
    return opener ? 31 : 2;
  case EACCES:
  case EPERM:
    return 5;
  case ENOMEM:
    return 8;
  case ENOEXEC:
    return 12;
  default:
    return 0;
  }
}

bool IsRunnableProgram(const fs::path& p) {
  struct stat st {};
  // Folders carry the execute bit too, so the regular-file test is needed beside access.
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
}

fs::path CanonicalFolder(const fs::path& folder) {
  std::error_code ec;
  const fs::path canonical = fs::canonical(folder, ec);
  // An unresolvable folder becomes an empty path, which IsOwnProgram rejects before comparing;
  // otherwise two failed lookups would count as equal.
  return ec ? fs::path() : canonical;
}

// Only our own programs (beside our executable or in its "system" folder) are started directly.
// Anything else is opened with the desktop's default program, so a user's document that merely
// carries the executable bit (every file on many removable and network drives does) is never run.
bool IsOwnProgram(const fs::path& p) {
  if (!IsRunnableProgram(p)) return false;
  const fs::path folder = CanonicalFolder(p.parent_path());
  if (folder.empty()) return false;
  // Only the folder itself matches: a program in a subfolder goes to the opener.
  return folder == CanonicalFolder(platform::ProgramFolder()) ||
         folder == CanonicalFolder(platform::SystemFolder());
}

std::string LowerScheme(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

bool Fail(int code, const std::string& FileName, bool ShowErrors) {
  if (ShowErrors) ShowError(ShellErrorText(code, FileName));
  return false;
}

} // namespace

void SetProgramLauncher(TProgramLauncher launcher) {
  Launcher() = launcher ? std::move(launcher) : TProgramLauncher(DefaultLauncher);
}

bool LaunchProgram(const std::vector<std::string>& argv, const fs::path& workingFolder,
                   int& errorCode) {
  // Cleared here because DefaultLauncher writes it only on failure.
  errorCode = 0;
  return Launcher()(argv, workingFolder, errorCode);
}

std::string ShellErrorText(int code, const std::string& FileName) {
  static const std::map<int, std::string> texts = {
      {0, "The operating system is out of memory or resources."},
      {3, "Path not found!"},
      {5, "The operating system denied access! Do you have admin rights?"},
      {8, "Out of memory!"},
      {12, "Application was designed for a different operating system."},
      {13, "Application was designed for MS-DOS 4.0"},
      {15, "Attempt to load a real-mode program."},
      {16, "Attempt to load a second instance of an application with non-readonly data segments."},
      {19, "Attempt to load a compressed application file."},
      {20, "Dynamic-link library (DLL) file failure."},
      {26, "A sharing violation occurred!"},
      {27, "The file name association is incomplete or invalid!"},
      {28, "The DDE transaction could not be completed because the request timed out!"},
      {29, "The DDE transaction failed!"},
      {30, "The DDE transaction could not be completed because other DDE transactions were being "
           "processed!"},
      {31, "There is no application associated with the given file name extension!"},
      {32, "The specified DLL was not found!"},
  };
  if (code == 2) return "Exe file not found!" + FileName;
  const auto it = texts.find(code);
  // A code without a text, say 99, gives "ShellExecute error 99".
  return it != texts.end() ? it->second : "ShellExecute error " + std::to_string(code);
}

// Looks at the text up to the first colon: "a+b:c" has a scheme, while ":c" has an empty one and
// "/a:b" does not start with a letter, so both give false.
bool HasUriScheme(const std::string& text) {
  const size_t colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return false;
  if (!std::isalpha(static_cast<unsigned char>(text[0]))) return false;
  return std::all_of(text.begin(), text.begin() + static_cast<long>(colon), [](unsigned char c) {
    return std::isalnum(c) || c == '+' || c == '-' || c == '.';
  });
}

bool IsAllowedWebAddress(const std::string& url) {
  if (!HasUriScheme(url)) return false;
  const std::string scheme = LowerScheme(url);
  // "mailto:" alone is 7 characters long, so something must follow it.
  if (scheme == "mailto") return url.size() > 7;
  if (scheme != "http" && scheme != "https" && scheme != "ftp") return false;
  // A host must follow; "http:/etc/passwd" is no web address.
  return url.compare(scheme.size(), 3, "://") == 0 && url.size() > scheme.size() + 3;
}

std::vector<std::string> SplitParams(const std::string& params) {
  std::vector<std::string> args;
  std::string current;
  // hasArg tells an empty quoted argument from no argument at all: a "b c" "" gives three, the
  // last one empty. Quotes inside a word only group, so x"y z" is the one argument xy z, and an
  // unclosed quote runs to the end of the text.
  bool inQuotes = false, hasArg = false;
  for (const char c : params) {
    if (c == '"') {
      inQuotes = !inQuotes;
      hasArg = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (hasArg) args.push_back(current);
      current.clear();
      hasArg = false;
    } else {
      current += c;
      hasArg = true;
    }
  }
  if (hasArg) args.push_back(current);
  return args;
}

bool ShellExecuteWithMessages(const std::string& FileName, const std::string& Params,
                              bool ShowErrors, int /*ShowCmd*/) {
  int err = 0;
  // The scheme test comes before any file test, so a file name such as "a:b" is judged as an
  // address and refused, while "./a:b" is taken as a file.
  if (HasUriScheme(FileName)) {
    if (!IsAllowedWebAddress(FileName)) {
      if (ShowErrors) ShowError(kAddressRefused + FileName);
      return false;
    }
    if (LaunchProgram({kOpener, FileName}, {}, err)) return true;
    return Fail(ShellCodeOfErrno(err, true), FileName, ShowErrors);
  }
  if (FileName.empty()) return Fail(2, FileName, ShowErrors);
  std::error_code ec;
  const fs::path path = fs::absolute(FileName, ec);
  // A missing folder gives code 3 and a missing file in an existing folder code 2, so the parent
  // is tested first.
  if (ec || !fs::exists(path.parent_path(), ec)) return Fail(3, FileName, ShowErrors);
  if (!fs::exists(path, ec)) return Fail(2, FileName, ShowErrors);
  if (IsOwnProgram(path)) {
    // Params reach only our own programs; for other files they are dropped.
    std::vector<std::string> argv{path.string()};
    for (auto& a : SplitParams(Params))
      argv.push_back(std::move(a));
    if (LaunchProgram(argv, path.parent_path(), err)) return true;
    return Fail(ShellCodeOfErrno(err, false), FileName, ShowErrors);
  }
  // The path is absolute, so the opener never takes it for an option.
  if (LaunchProgram({kOpener, path.string()}, path.parent_path(), err)) return true;
  return Fail(ShellCodeOfErrno(err, true), FileName, ShowErrors);
}

bool OpenUrl(const std::string& Url) {
  std::string url;
  for (const char c : Url)
    url += (c == '"') ? std::string("%22") : std::string(1, c);
  return ShellExecuteWithMessages(url, "", true, 1);
}

void ShellExplore(const std::string& Folder) {
  if (!DirectoryExistMsg(Folder)) return;
  int err = 0;
  // Made absolute so that a folder name starting with "-" is no option to the opener; a failed
  // start is not reported.
  LaunchProgram({kOpener, fs::absolute(Folder).string()}, {}, err);
}

bool SelectInExplorer(const std::string& FileName) {
  std::error_code ec;
  const fs::path path = fs::absolute(FileName, ec);
  if (ec || FileName.empty() || !fs::exists(path, ec)) return false;
  int err = 0;
  return LaunchProgram({kOpener, path.parent_path().string()}, {}, err);
}

} // namespace foundation
