#pragma once
// Splitting text into lines the way a string list takes its text: a line ends at CR, LF or
// CR LF; the empty text has no lines and a final line break adds no empty line.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The lines as views into text (valid while text is).
std::vector<std::string_view> SplitLineViews(std::string_view text);
std::vector<std::string> SplitLines(std::string_view text);

// The same lines one at a time, without a list of them: for texts of any size.
class LineCursor {
public:
  explicit LineCursor(std::string_view text) : text_(text) {}
  // The next line; false after the last one.
  bool Next(std::string_view& line);

private:
  std::string_view text_;
  size_t next_ = 0;
};

} // namespace platform
