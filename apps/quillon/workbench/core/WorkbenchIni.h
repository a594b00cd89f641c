#pragma once
// The workbench's settings file: every section and key in the order it is written, with the
// value a missing key gets. The window turns its controls into these values and back; this
// module reads and writes them (booleans 0/1, floats in the INI file's float form).
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillon {

enum TIniKind { ikBool, ikInt, ikFloat, ikText };

struct RIniKey {
  std::string Section;
  std::string Key;
  TIniKind Kind;
  std::string Default; // "0"/"1" for booleans
};

// "Section/Key" (as the table spells them) -> value text.
using TIniValues = std::map<std::string, std::string>;
inline std::string IniId(const std::string& Section, const std::string& Key) {
  return Section + "/" + Key;
}

// Every key in writing order; LastFolder defaults to DocumentsFolder.
const std::vector<RIniKey>& WorkbenchIniKeys(const std::string& DocumentsFolder);
TIniValues WorkbenchIniDefaults(const std::string& DocumentsFolder);

// Every key of the table: the file's value, or the default when the key is missing or does not
// read as its kind.
TIniValues LoadWorkbenchIni(const std::filesystem::path& File, const std::string& DocumentsFolder);
// Writes every key of the table (a value missing from Values gets its default); false with Error
// when the file cannot be written.
bool SaveWorkbenchIni(const std::filesystem::path& File, const TIniValues& Values,
                      const std::string& DocumentsFolder, std::string& Error);

} // namespace quillon
