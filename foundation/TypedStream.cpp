/*
 * Flattens a list of lines into one text; an empty list gives an empty string.
 */
#include "foundation/TypedStream.h"

namespace foundation {

std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

} // namespace foundation
