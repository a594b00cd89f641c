/*
 * Counts words, deletes lines by their content and picks the word at a position. CountWords breaks
 * at Unicode white space, while WordAt breaks only at the plain space and then trims characters up
 * to U+0020, so a tab inside a span stays in the word.
 */
#include "foundation/cvMemo.h"

#include "foundation/ccCore.h"
#include "platform/Utf8.h"

#include <algorithm>

namespace foundation {

namespace {

bool IsWhiteSpace(char32_t c) {
  switch (c) {
  case 0x09:
  case 0x0A:
  case 0x0B:
  case 0x0C:
  case 0x0D:
  case 0x20:
  case 0x85:
  case 0xA0:
  case 0x1680:
  case 0x2028:
  case 0x2029:
  case 0x202F:
  case 0x205F:
  case 0x3000:
    return true;
  default:
    return c >= 0x2000 && c <= 0x200A;
  }
}

} // namespace

int CountWords(const std::string& text) {
  int words = 0;
  bool blankBefore = true;
  for (const char32_t c : platform::Utf8ToU32(text)) {
    const bool blank = IsWhiteSpace(c);
    if (!blank && blankBefore) ++words;
    blankBefore = blank;
  }
  return words;
}

int FilterLines(std::vector<std::string>& lines, const std::string& text, bool keep) {
  // A line goes when the outcome of the search differs from keep.
  return static_cast<int>(std::erase_if(
      lines, [&](const std::string& line) { return (PosInsensitive(text, line) > 0) != keep; }));
}

std::u32string WordAt(const std::u32string& line, int position, int& start) {
  const int length = static_cast<int>(line.size());
  // A position on a space takes the word that ends there: "ab cd" at 2 gives "ab" with start 0.
  position = std::clamp(position, 0, length);
  int from = position;
  while (from > 0 && line[from - 1] != U' ')
    --from;
  int to = position;
  while (to < length && line[to] != U' ')
    ++to;
  start = from;
  std::u32string word = line.substr(from, to - from);
  // Trimmed of blanks and control characters at either end.
  const auto blank = [](char32_t c) { return c <= U' '; };
  while (!word.empty() && blank(word.front())) {
    word.erase(word.begin());
    ++start;
  }
  while (!word.empty() && blank(word.back()))
    word.pop_back();
  return word;
}

} // namespace foundation
