#include "apps/pipeline/TorvaneCommon.h"

#include "platform/Registry.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

constexpr std::string_view kBlastPrefix = "blast-";

std::string WithDelimiter(std::string folder) {
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

// The parent of a folder given with or without its trailing '/', with a trailing '/'.
std::string ParentFolder(const std::string& folder) {
  fs::path path(folder);
  if (!path.has_filename()) path = path.parent_path();
  return WithDelimiter(path.parent_path().string());
}

// Compares two texts with their digit runs taken as numbers: blast-2.10.0+ > blast-2.9.0+.
int CompareVersionText(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  while (i < a.size() && j < b.size()) {
    if (digit(a[i]) && digit(b[j])) {
      size_t ei = i, ej = j;
      while (ei < a.size() && digit(a[ei]))
        ++ei;
      while (ej < b.size() && digit(b[ej]))
        ++ej;
      std::string_view na = a.substr(i, ei - i), nb = b.substr(j, ej - j);
      while (na.size() > 1 && na.front() == '0')
        na.remove_prefix(1);
      while (nb.size() > 1 && nb.front() == '0')
        nb.remove_prefix(1);
      if (na.size() != nb.size()) return na.size() < nb.size() ? -1 : 1;
      if (int c = na.compare(nb); c != 0) return c < 0 ? -1 : 1;
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j])
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]) ? -1 : 1;
    ++i;
    ++j;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

bool IsFolder(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

// The installation folder recorded by the newest key, with a trailing '/'; empty when none.
std::string KeyStoreInstallFolder() {
  const std::string key = GetLatestBlastKey();
  if (key.empty()) return "";
  platform::Registry registry(platform::HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(std::string(kNcbiRegKey) + "\\" + key)) return "";
  return WithDelimiter(registry.ReadString("", ""));
}

} // namespace

std::string GetLatestBlastKey() {
  platform::Registry registry(platform::HKEY_CURRENT_USER);
  if (!registry.OpenKeyReadOnly(kNcbiRegKey)) return "";
  std::string latest;
  for (const std::string& name : registry.GetKeyNames()) {
    if (!name.starts_with(kBlastPrefix)) continue;
    // The first of equal names wins.
    if (latest.empty() || CompareVersionText(name, latest) > 0) latest = name;
  }
  return latest;
}

std::string GetBlastInstallFolder(const std::string& BinFolderSetting) {
  if (!BinFolderSetting.empty()) return ParentFolder(BinFolderSetting);
  if (std::string folder = KeyStoreInstallFolder(); !folder.empty()) return folder;
  const std::string onPath = FindProgramFolderOnPath("blastn");
  return onPath.empty() ? "" : ParentFolder(onPath);
}

std::string GetBlastBinFolder(const std::string& BinFolderSetting) {
  if (!BinFolderSetting.empty()) return WithDelimiter(BinFolderSetting);
  if (std::string install = KeyStoreInstallFolder(); !install.empty()) {
    // Installers for Windows write "Bin", the Linux archives "bin".
    if (!IsFolder(install + "Bin") && IsFolder(install + "bin")) return install + "bin/";
    return install + "Bin/";
  }
  return FindProgramFolderOnPath("blastn");
}

std::string FindProgramFolderOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path || program.empty() || program.find('/') != std::string::npos) return "";
  std::string_view rest(path);
  while (true) {
    const size_t colon = rest.find(':');
    const std::string folder(rest.substr(0, colon));
    if (!folder.empty() && folder.front() == '/') {
      const std::string candidate = WithDelimiter(folder) + program;
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return WithDelimiter(folder);
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return "";
}

} // namespace pipeline
