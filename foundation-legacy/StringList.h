#pragma once
// The older library's string list: the lines of a text with search and clean-up operations.
// Searches are case-sensitive substring tests unless said otherwise.
#include <string>
#include <vector>

namespace legacy {

class TTSL : public std::vector<std::string> {
public:
  TTSL() = default;
  TTSL(std::vector<std::string> lines) : std::vector<std::string>(std::move(lines)) {}

  int Count() const { return static_cast<int>(size()); }
  void Add(const std::string& line) { push_back(line); }
  // Every line followed by CR LF.
  std::string Text() const;
  // The lines of the text (CR, LF or CR LF).
  void SetText(const std::string& text);

  // Index of the first line that contains Needle; -1 when none.
  int FindLine(const std::string& Needle) const;
  // Deletes the first line that contains Needle; its former index, or -1.
  int RemoveLine(const std::string& Needle);
  // Deletes every line that does not contain Needle; the number deleted.
  int RemoveNotFound(const std::string& Needle);
  // Deletes the first aCount lines; more than Count fails an assertion.
  void RemoveTopLines(int aCount);
  void RemoveEmptyLines();
  // Fisher-Yates shuffle.
  void Shuffle();
  // Deletes the last line equal to S ignoring the case of a to z (at most one line).
  void RemoveDuplicateString(const std::string& S);
  void RemoveDuplicateFile(const std::string& FileName) { RemoveDuplicateString(FileName); }
  // Sorts the lines ignoring case and keeps one of the lines that differ only in case.
  void RemoveDuplicates();
};

// The greatest line, numbers inside the lines compared by value and letters without case, so
// that "blast-2.10.1+" is above "blast-2.9.0+" (the first of equal lines); "" for an empty list.
std::string GetHighestString(const std::vector<std::string>& List);

} // namespace legacy
