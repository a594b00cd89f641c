#include "apps/pipeline/TorvaneCommon.h"

#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/StringList.h"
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

// The parent of a folder given with or without its trailing '/', with a trailing '/'.
std::string ParentFolder(const std::string& folder) {
  fs::path path(folder);
  if (!path.has_filename()) path = path.parent_path();
  return legacy::TrailPathDelimiter(path.parent_path().string());
}

bool IsFolder(const std::string& folder) {
  std::error_code ec;
  return !folder.empty() && fs::is_directory(folder, ec);
}

// The installation folder recorded by the newest key, with a trailing '/'; empty when none.
std::string KeyStoreInstallFolder() {
  const std::string key = GetLatestBlastKey();
  if (key.empty()) return "";
  return legacy::TrailPathDelimiter(legacy::RegReadString(
      platform::HKEY_CURRENT_USER, std::string(kNcbiRegKey) + "\\" + key, "", ""));
}

} // namespace

std::string GetLatestBlastKey() {
  std::vector<std::string> names = legacy::RegGetSubkeys(platform::HKEY_CURRENT_USER, kNcbiRegKey);
  std::erase_if(names, [](const std::string& name) { return !name.starts_with(kBlastPrefix); });
  // Versions compared by their numbers: blast-2.10.0+ is newer than blast-2.9.0+.
  return legacy::GetHighestString(names);
}

std::string GetBlastInstallFolder(const std::string& BinFolderSetting) {
  if (!BinFolderSetting.empty()) return ParentFolder(BinFolderSetting);
  if (std::string folder = KeyStoreInstallFolder(); !folder.empty()) return folder;
  const std::string onPath = FindProgramFolderOnPath("blastn");
  return onPath.empty() ? "" : ParentFolder(onPath);
}

std::string GetBlastBinFolder(const std::string& BinFolderSetting) {
  if (!BinFolderSetting.empty()) return legacy::TrailPathDelimiter(BinFolderSetting);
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
      const std::string candidate = legacy::TrailPathDelimiter(folder) + program;
      struct stat info {};
      if (::stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
          ::access(candidate.c_str(), X_OK) == 0)
        return legacy::TrailPathDelimiter(folder);
    }
    if (colon == std::string_view::npos) break;
    rest.remove_prefix(colon + 1);
  }
  return "";
}

} // namespace pipeline
