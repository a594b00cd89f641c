#pragma once
// The list of a recent-files menu: files and folders, newest first, compared ignoring case,
// kept in the program's INI file (section "MRU List", keys "1" to MaxFiles) or under a key of
// the user's key store (values "MRU1" to "MRU<MaxFiles>").
#include <filesystem>
#include <string>
#include <vector>

namespace foundation {

inline constexpr const char* kMruSection = "MRU List";

class TMruList {
public:
  // Newest first.
  std::vector<std::string> RecentFiles;

  int MaxFiles() const { return FMaxFiles; }
  // 0 or less becomes 1, above 60 becomes 8. True when the value changed. The list itself is
  // trimmed only by the next AddItem.
  bool SetMaxFiles(int value);

  // -1 when absent.
  int IndexOf(const std::string& path) const;
  // False when the path is already the first entry. Otherwise an equal entry is removed, the
  // path goes to the top and the oldest entries go while there are more than MaxFiles.
  bool AddItem(const std::string& path);
  void MoveToTop(int index);
  void Delete(int index);
  // Removes every entry that is neither an existing file nor an existing folder.
  void ClearDeadPath();

  // The INI file that a name stands for: a name with a folder as it is; else the program's
  // folder + the name; an empty name gives the program's path with the extension ".ini".
  static std::filesystem::path IniPath(const std::string& IniFile);
  // Reads entries 1, 2, ... up to MaxFiles and stops at the first empty one; nothing from a
  // file that does not exist.
  void LoadFromIni(const std::filesystem::path& fileName);
  // Writes every position 1 to MaxFiles (empty where the list is shorter).
  void SaveToIni(const std::filesystem::path& fileName) const;
  // The same under a key path of the user's key store; loading stops at the first missing or
  // empty value, saving creates the key.
  void LoadFromRegistry(const std::string& regPath);
  void SaveToRegistry(const std::string& regPath) const;

private:
  int FMaxFiles = 6;
};

} // namespace foundation
