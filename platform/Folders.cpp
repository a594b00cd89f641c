/*
 * Works out the user's and the program's folders from the environment, the password database and
 * /proc, and finds executables on PATH. The folder functions build on each other:
 * ConfigHomeFolder() starts from HomeFolder(), UserDir() needs both, and CreateTempFile() works
 * inside TempFolder(). Nothing is cached, so a changed variable takes effect at the next call.
 * Only TempFolder() and CreateTempFile() change the disk.
 */
#include "platform/Folders.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An absolute folder from an environment variable, else the fallback.
fs::path EnvFolder(const char* name, const fs::path& fallback) {
  // An unset and an empty variable look the same here, and a relative value is passed over too,
  // since it would depend on the current folder.
  const std::string v = Env(name);
  return WithTrailingDelimiter(!v.empty() && v.front() == '/' ? fs::path(v) : fallback);
}

// lstat() does not follow a symbolic link, so a link planted under the name fails the S_ISDIR
// test. The mask 077 covers the group and other bits: 0700 passes, 0750 leaves 050 and fails.
bool IsPrivateFolderOfOurs(const fs::path& folder) {
  struct stat st {};
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
         (st.st_mode & 077) == 0;
}

// Value of XDG_<NAME>_DIR in user-dirs.dirs: "$HOME/..." or an absolute path in double quotes.
fs::path UserDir(const std::string& name, const std::string& fallbackName) {
  std::string home = HomeFolder().string();
  // HomeFolder() ends with '/', so there is a character to remove. "$HOME/Docs" then becomes
  // "/home/ann" + "/Docs" without a double slash.
  home.pop_back();
  std::ifstream in(ConfigHomeFolder() / "user-dirs.dirs");
  const std::string prefix = "XDG_" + name + "_DIR=";
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(prefix.size());
    // The size test keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    if (value.compare(0, 5, "$HOME") == 0) return WithTrailingDelimiter(home + value.substr(5));
    if (!value.empty() && value.front() == '/') return WithTrailingDelimiter(value);
  }
  return WithTrailingDelimiter(home + "/" + fallbackName);
}

} // namespace

fs::path WithTrailingDelimiter(const fs::path& folder) {
  std::string s = folder.string();
  if (s.empty() || s.back() != '/') s += '/';
  return fs::path(s);
}

fs::path HomeFolder() {
  const std::string home = Env("HOME");
  if (!home.empty()) return WithTrailingDelimiter(home);
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
    return WithTrailingDelimiter(pw->pw_dir);
  return fs::path("/");
}

fs::path ProgramFolder() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return WithTrailingDelimiter(fs::current_path(ec));
  return WithTrailingDelimiter(exe.parent_path());
}

std::string ProgramName() {
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.stem().string();
}

fs::path SystemFolder() { return ProgramFolder() / "system/"; }

fs::path ConfigHomeFolder() { return EnvFolder("XDG_CONFIG_HOME", HomeFolder() / ".config"); }

fs::path AppDataFolder(const std::string& name) {
  return WithTrailingDelimiter(ConfigHomeFolder() / name);
}

fs::path TempFolder() {
  const fs::path base = EnvFolder("TMPDIR", "/tmp");
  // The user id in the name gives each user a folder of their own under a shared base. The result
  // of mkdir() is ignored because the folder normally exists already; the check after it decides.
  const fs::path folder = WithTrailingDelimiter(base / ("quarn-" + std::to_string(::getuid())));
  ::mkdir(folder.c_str(), 0700);
  if (IsPrivateFolderOfOurs(folder)) return folder;
  // Someone else holds the name: use a fresh private folder of our own.
  std::string templ = (base / ("quarn-" + std::to_string(::getuid()) + "-XXXXXX")).string();
  if (::mkdtemp(templ.data())) return WithTrailingDelimiter(templ);
  return base;
}

fs::path CreateTempFile(const std::string& prefix, const std::string& extension) {
  std::string templ = (TempFolder() / (prefix + "XXXXXX" + extension)).string();
  // mkstemps() must know the length of the suffix to find the XXXXXX before it: 4 for ".wav". It
  // fills in the name in place, so templ holds the real path afterwards.
  const int fd = ::mkstemps(templ.data(), static_cast<int>(extension.size()));
  if (fd < 0) return {};
  ::close(fd);
  return fs::path(templ);
}

fs::path DocumentsFolder() { return UserDir("DOCUMENTS", "Documents"); }

fs::path DesktopFolder() { return UserDir("DESKTOP", "Desktop"); }

fs::path FindProgramOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string::npos) return {};
  const std::string folders = path;
  size_t from = 0;
  // For "/bin:/usr/bin" (13 characters) the entries end at 4 and 13; from then becomes 14 and the
  // loop stops.
  while (from <= folders.size()) {
    size_t end = folders.find(':', from);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(from, end - from);
    if (!folder.empty() && folder.front() == '/') {
      const fs::path candidate = fs::path(folder) / program;
      struct stat info {};
      // A folder can pass the X_OK test as well, so only regular files count.
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return candidate;
    }
    from = end + 1;
  }
  return {};
}

} // namespace platform
