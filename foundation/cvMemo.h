#pragma once
// Text operations of the memo control that need no control: words and line filters.
#include <string>
#include <vector>

namespace foundation {

// Places where a non-blank character follows a blank one or the start (blank: Unicode white
// space).
int CountWords(const std::string& text);
// Deletes every line that contains (keep false) or does not contain (keep true) the text,
// ignoring case; the number deleted.
int FilterLines(std::vector<std::string>& lines, const std::string& text, bool keep);
// The word around a character position of a line (0-based, in characters): from the nearest
// space to the left to the next space to the right, trimmed. Start gets the position (in
// characters) where the word's span begins.
std::u32string WordAt(const std::u32string& line, int position, int& start);

} // namespace foundation
