/*
 * Keeps a recent-files list in a plain vector whose front is the newest entry, and stores it in an
 * INI file or a key store. AddItem is where duplicates are removed and the limit is enforced; the
 * other edits only move or remove entries. Both stores use positions counted from 1 and share one
 * convention: the first empty value ends the list.
 */
#include "foundation/Mru.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace fs = std::filesystem;

namespace foundation {

bool TMruList::SetMaxFiles(int value) {
  if (value <= 0) value = 1;
  if (value > 60) value = 8;
  if (value == FMaxFiles) return false;
  FMaxFiles = value;
  return true;
}

int TMruList::IndexOf(const std::string& path) const {
  // Both sides are folded, so paths that differ only in case count as the same entry, and the
  // first match wins.
  const std::string folded = platform::FoldCase(path);
  for (size_t i = 0; i < RecentFiles.size(); ++i)
    if (platform::FoldCase(RecentFiles[i]) == folded) return static_cast<int>(i);
  return -1;
}

bool TMruList::AddItem(const std::string& path) {
  const int existing = IndexOf(path);
  if (existing == 0) return false;
  // The old entry goes before the new one is inserted, so the new spelling replaces it: adding "b"
  // to A, B, C gives b, A, C.
  if (existing > 0) Delete(existing);
  RecentFiles.insert(RecentFiles.begin(), path);
  // A loop, since SetMaxFiles may have lowered the limit: six entries plus a new one under a limit
  // of 3 lose four. The limit is at least 1, so the new entry stays.
  while (static_cast<int>(RecentFiles.size()) > FMaxFiles)
    RecentFiles.pop_back();
  return true;
}

void TMruList::MoveToTop(int index) {
  if (index <= 0 || index >= static_cast<int>(RecentFiles.size())) return;
  // Moves one entry and keeps the order of the others: index 2 turns A, B, C, D into C, A, B, D.
  std::rotate(RecentFiles.begin(), RecentFiles.begin() + index, RecentFiles.begin() + index + 1);
}

void TMruList::Delete(int index) {
  if (index < 0 || index >= static_cast<int>(RecentFiles.size())) return;
  RecentFiles.erase(RecentFiles.begin() + index);
}

void TMruList::ClearDeadPath() {
  std::erase_if(RecentFiles, [](const std::string& path) {
    std::error_code ec;
    // With an error code exists() returns false instead of throwing, so an entry that cannot be
    // checked is removed as well.
    return path.empty() || !fs::exists(path, ec);
  });
}

fs::path TMruList::IniPath(const std::string& IniFile) {
  const fs::path name(IniFile);
  if (name.has_parent_path()) return name;
  if (!IniFile.empty()) return platform::ProgramFolder() / name;
  std::error_code ec;
  // The link names the running executable: /opt/app/tool gives /opt/app/tool.ini.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return platform::ProgramFolder() / "program.ini";
  return exe.replace_extension(".ini");
}

void TMruList::LoadFromIni(const fs::path& fileName) {
  // Cleared first, so a missing file leaves an empty list rather than the old one.
  RecentFiles.clear();
  std::error_code ec;
  if (!fs::exists(fileName, ec)) return;
  const platform::IniFile ini(fileName);
  for (int i = 1; i <= FMaxFiles; ++i) {
    const std::string entry = ini.ReadString(kMruSection, std::to_string(i), "");
    if (entry.empty()) break;
    RecentFiles.push_back(entry);
  }
}

void TMruList::SaveToIni(const fs::path& fileName) const {
  platform::IniFile ini(fileName);
  // The blanks overwrite older values. Without them a list cut from five entries to three would
  // load with its old fourth and fifth entries.
  for (int i = 1; i <= FMaxFiles; ++i)
    ini.WriteString(kMruSection, std::to_string(i),
                    i <= static_cast<int>(RecentFiles.size()) ? RecentFiles[i - 1] : "");
  ini.UpdateFile();
}

void TMruList::LoadFromRegistry(const std::string& regPath) {
  RecentFiles.clear();
  platform::Registry registry;
  if (!registry.OpenKeyReadOnly(regPath)) return;
  for (int i = 1; i <= FMaxFiles; ++i) {
    // Saving fills the unused positions with empty values: those end the list too.
    const std::string entry = registry.ReadString("MRU" + std::to_string(i));
    if (entry.empty()) break;
    RecentFiles.push_back(entry);
  }
}

void TMruList::SaveToRegistry(const std::string& regPath) const {
  platform::Registry registry;
  if (!registry.OpenKey(regPath, true)) return;
  for (int i = 1; i <= FMaxFiles; ++i)
    registry.WriteString("MRU" + std::to_string(i),
                         i <= static_cast<int>(RecentFiles.size()) ? RecentFiles[i - 1] : "");
}

} // namespace foundation
