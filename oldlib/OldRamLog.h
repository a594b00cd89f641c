#pragma once
// The oldest generation's in-memory log: one entry per message, kept with its level prefix
// ("#I#" info, "#W#" warning, "#E#" error). A message may span several lines.
#include <string>
#include <vector>

namespace oldlib {

class TRamLog {
public:
  static constexpr const char* InfoPrefix = "#I#";
  static constexpr const char* WarnPrefix = "#W#";
  static constexpr const char* ErrorPrefix = "#E#";

  void AddInfo(const std::string& Mesaj) { FLines.push_back(InfoPrefix + Mesaj); }
  void AddWarn(const std::string& Mesaj) { FLines.push_back(WarnPrefix + Mesaj); }
  void AddError(const std::string& Mesaj) { FLines.push_back(ErrorPrefix + Mesaj); }
  void Clear() { FLines.clear(); }
  // Replaces every entry by the other log's.
  void Assign(const TRamLog& Source) { FLines = Source.FLines; }

  // The entries with their prefixes.
  const std::vector<std::string>& Lines() const { return FLines; }
  int Count() const { return static_cast<int>(FLines.size()); }
  bool HasErrors() const;
  bool HasWarnings() const;

  // All entries, the warnings or the errors as one text: prefixes removed, joined by CR LF.
  std::string AllText() const { return Joined(""); }
  std::string WarningText() const { return Joined(WarnPrefix); }
  std::string ErrorText() const { return Joined(ErrorPrefix); }

private:
  std::vector<std::string> FLines;
  std::string Joined(const std::string& Prefix) const;
};

} // namespace oldlib
