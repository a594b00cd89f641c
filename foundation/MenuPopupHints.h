#pragma once
// The lines a menu item's hint shows: line breaks (CR LF, CR, LF) and "|" separate lines, and
// an empty line between two separators is dropped.
#include <string>
#include <vector>

namespace foundation {

std::vector<std::string> MenuHintLines(const std::string& Hint);

} // namespace foundation
