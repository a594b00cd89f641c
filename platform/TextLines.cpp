/*
 * Cuts text into lines by moving one offset over a view; both list functions loop over the same
 * cursor, so they agree on line ends.
 */
#include "platform/TextLines.h"

namespace platform {

bool LineCursor::Next(std::string_view& line) {
  if (next_ >= text_.size()) return false;
  const size_t end = text_.find_first_of("\r\n", next_);
  if (end == std::string_view::npos) {
    line = text_.substr(next_);
    next_ = text_.size();
    return true;
  }
  line = text_.substr(next_, end - next_);
  // In "a\r\nb" the CR is at 1 and next_ becomes 3; a CR as last byte counts alone, and the size
  // test comes before text_[end + 1] is read.
  next_ = end + (text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n' ? 2 : 1);
  return true;
}

std::vector<std::string_view> SplitLineViews(std::string_view text) {
  std::vector<std::string_view> lines;
  LineCursor cursor(text);
  for (std::string_view line; cursor.Next(line);)
    lines.push_back(line);
  return lines;
}

std::vector<std::string> SplitLines(std::string_view text) {
  const std::vector<std::string_view> views = SplitLineViews(text);
  return std::vector<std::string>(views.begin(), views.end());
}

} // namespace platform
