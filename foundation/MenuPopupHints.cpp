#include "foundation/MenuPopupHints.h"

#include "foundation/ccCore.h"

namespace foundation {

std::vector<std::string> MenuHintLines(const std::string& Hint) {
  std::string text = ReplaceEnters(Hint, "|");
  // Runs of separators collapse to one.
  std::string joined;
  for (const char c : text)
    if (c != '|' || joined.empty() || joined.back() != '|') joined += c;
  return SplitToStringList(joined, "|");
}

} // namespace foundation
