/*
 * Locates the BLAST+ installation and its database folder by asking the key store first and the
 * PATH second. Both public functions start from RecordedInstallFolder, so a recorded folder wins
 * over a blastn found on the PATH.
 */
#include "apps/blasttools/BlastInstall.h"

#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/StringList.h"
#include "platform/Folders.h"

#include <cstdlib>

namespace blasttools {
namespace {

constexpr const char* kNcbiKey = "Software\\NCBI";

std::string RecordedInstallFolder() {
  std::vector<std::string> keys = legacy::RegGetSubkeys(platform::HKEY_CURRENT_USER, kNcbiKey);
  // Other subkeys of the NCBI key would otherwise compete for the highest name.
  std::erase_if(keys, [](const std::string& key) { return !key.starts_with("blast-"); });
  const std::string newest = legacy::GetHighestString(keys);
  if (newest.empty()) return "";
  return legacy::TrailPathDelimiter(legacy::RegReadString(
      platform::HKEY_CURRENT_USER, std::string(kNcbiKey) + "\\" + newest, "", ""));
}

bool BlastnOnPath() { return !platform::FindProgramOnPath("blastn").empty(); }

} // namespace

bool BlastInstalled() { return !RecordedInstallFolder().empty() || BlastnOnPath(); }

std::string GetBlastDbFolder() {
  if (const std::string folder = RecordedInstallFolder(); !folder.empty()) return folder + "DB/";
  if (!BlastnOnPath()) return "";
  const char* blastdb = std::getenv("BLASTDB");
  // A relative BLASTDB is passed over, and the folder below home is used instead.
  if (blastdb && *blastdb == '/') return legacy::TrailPathDelimiter(blastdb);
  return legacy::TrailPathDelimiter(platform::HomeFolder().string()) + "blastdb/";
}

} // namespace blasttools
