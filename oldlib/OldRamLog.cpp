/*
 * Answers questions about the log by scanning the level prefix of each entry.
 */
#include "oldlib/OldRamLog.h"

#include <algorithm>

namespace oldlib {

namespace {
constexpr size_t PrefixLength = 3;
}

bool TRamLog::HasErrors() const {
  return std::any_of(FLines.begin(), FLines.end(),
                     [](const std::string& l) { return l.starts_with(ErrorPrefix); });
}

bool TRamLog::HasWarnings() const {
  return std::any_of(FLines.begin(), FLines.end(),
                     [](const std::string& l) { return l.starts_with(WarnPrefix); });
}

// An empty Prefix fits every entry. The flag, not an empty text, decides on the separator, so an
// empty first message still gets its line break.
std::string TRamLog::Joined(const std::string& Prefix) const {
  std::string text;
  bool first = true;
  for (const std::string& line : FLines) {
    if (!line.starts_with(Prefix)) continue;
    if (!first) text += "\r\n";
    text += line.substr(std::min(PrefixLength, line.size()));
    first = false;
  }
  return text;
}

} // namespace oldlib
