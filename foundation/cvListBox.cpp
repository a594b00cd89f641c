/*
 * Compares, finds, prunes and trims lines held in a vector. Comparisons go through FoldAZ, which
 * lowers the bytes A to Z and leaves others alone, so accented letters match only in the same
 * case.
 */
#include "foundation/cvListBox.h"

#include "foundation/ccCore.h"

#include <algorithm>
#include <unordered_set>

namespace foundation {

namespace {

std::string FoldAZ(const std::string& text) {
  std::string folded = text;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded;
}

} // namespace

bool SameTextAZ(const std::string& a, const std::string& b) {
  return a.size() == b.size() && FoldAZ(a) == FoldAZ(b);
}

int FindLine(const std::vector<std::string>& lines, const std::string& text) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (SameTextAZ(lines[i], text)) return static_cast<int>(i);
  return -1;
}

int RemoveDuplicateLines(std::vector<std::string>& lines) {
  // The same outcome as comparing every entry with all before it, in one pass.
  std::unordered_set<std::string> seen;
  std::vector<std::string> kept;
  kept.reserve(lines.size());
  // insert reports false for a folded text already seen, so only the first spelling is moved over:
  // "Ab", "x", "aB" leaves "Ab" and "x" and returns 1.
  for (std::string& line : lines)
    if (seen.insert(FoldAZ(line)).second) kept.push_back(std::move(line));
  const int removed = static_cast<int>(lines.size() - kept.size());
  lines = std::move(kept);
  return removed;
}

void TrimLines(std::vector<std::string>& lines) {
  for (std::string& line : lines)
    line = std::string(TrimBlanks(line));
}

} // namespace foundation
