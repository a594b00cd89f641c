#include "apps/blasttools/BlastInstall.h"

#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/StringList.h"
#include "platform/Folders.h"

#include <unistd.h>

#include <cstdlib>

namespace blasttools {
namespace {

constexpr const char* kNcbiKey = "Software\\NCBI";

std::string RecordedInstallFolder() {
  std::vector<std::string> keys = legacy::RegGetSubkeys(platform::HKEY_CURRENT_USER, kNcbiKey);
  std::erase_if(keys, [](const std::string& key) { return !key.starts_with("blast-"); });
  const std::string newest = legacy::GetHighestString(keys);
  if (newest.empty()) return "";
  return legacy::TrailPathDelimiter(legacy::RegReadString(
      platform::HKEY_CURRENT_USER, std::string(kNcbiKey) + "\\" + newest, "", ""));
}

bool BlastnOnPath() {
  const char* path = std::getenv("PATH");
  std::string rest = path ? path : "";
  size_t from = 0;
  while (from <= rest.size()) {
    size_t end = rest.find(':', from);
    if (end == std::string::npos) end = rest.size();
    const std::string folder = rest.substr(from, end - from);
    if (folder.starts_with('/') && ::access((folder + "/blastn").c_str(), X_OK) == 0) return true;
    from = end + 1;
  }
  return false;
}

} // namespace

bool BlastInstalled() { return !RecordedInstallFolder().empty() || BlastnOnPath(); }

std::string GetBlastDbFolder() {
  if (const std::string folder = RecordedInstallFolder(); !folder.empty()) return folder + "DB/";
  if (!BlastnOnPath()) return "";
  const char* blastdb = std::getenv("BLASTDB");
  if (blastdb && *blastdb == '/') return legacy::TrailPathDelimiter(blastdb);
  return legacy::TrailPathDelimiter(platform::HomeFolder().string()) + "blastdb/";
}

} // namespace blasttools
