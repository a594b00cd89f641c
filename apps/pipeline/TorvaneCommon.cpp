#include "apps/pipeline/TorvaneCommon.h"

#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/StringList.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

#include <filesystem>
#include <string_view>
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

// The installation folder recorded by the newest key, with a trailing '/'; empty when none. A
// folder that is not absolute is ignored: the programs run from it would depend on the current
// folder.
std::string KeyStoreInstallFolder() {
  const std::string key = GetLatestBlastKey();
  if (key.empty()) return "";
  const std::string folder = legacy::RegReadString(platform::HKEY_CURRENT_USER,
                                                   std::string(kNcbiRegKey) + "\\" + key, "", "");
  return folder.starts_with('/') ? legacy::TrailPathDelimiter(folder) : "";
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
  const fs::path found = platform::FindProgramOnPath(program);
  return found.empty() ? "" : legacy::TrailPathDelimiter(found.parent_path().string());
}

} // namespace pipeline
