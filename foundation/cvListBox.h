#pragma once
// Operations on the items of a list box or the lines of a memo. Equality "ignoring case" here
// ignores the case of the letters a-z only, as the controls compare.
#include <string>
#include <vector>

namespace foundation {

// Equal ignoring the case of a-z.
bool SameTextAZ(const std::string& a, const std::string& b);
// Index of the first entry equal to text ignoring the case of a-z; -1 when none.
int FindLine(const std::vector<std::string>& lines, const std::string& text);
// Keeps the first of entries that are equal ignoring the case of a-z, in order; the number
// removed.
int RemoveDuplicateLines(std::vector<std::string>& lines);
// Removes leading and trailing blanks and control characters from every entry.
void TrimLines(std::vector<std::string>& lines);

} // namespace foundation
