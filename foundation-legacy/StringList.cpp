/*
 * Implements searching, trimming, shuffling and de-duplication on a list of text lines, plus the
 * choice of the highest line by logical comparison. The searches share FindLine's substring test,
 * while duplicates are judged by whole lines with ASCII letters folded. Deletions work in place
 * and shift later indexes down.
 */
#include "foundation-legacy/StringList.h"

#include "foundation/cvStringGrid.h"
#include "platform/Assert.h"
#include "platform/TextLines.h"

#include <algorithm>
#include <random>

namespace legacy {
namespace {

// Only A to Z are folded, so the bytes of multi-byte UTF-8 characters stay untouched.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

bool SameTextAZ(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Compared as unsigned, so bytes from 0x80 up sort after ASCII whether or not char is signed.
    return static_cast<unsigned char>(LowerAscii(x)) < static_cast<unsigned char>(LowerAscii(y));
  });
}

} // namespace

std::string TTSL::Text() const {
  std::string text;
  for (const std::string& line : *this)
    text += line + "\r\n";
  return text;
}

void TTSL::SetText(const std::string& text) {
  static_cast<std::vector<std::string>&>(*this) = platform::SplitLines(text);
}

int TTSL::FindLine(const std::string& Needle) const {
  // An empty Needle is found in the first line, since an empty string is a substring of every
  // string.
  for (int i = 0; i < Count(); ++i)
    if ((*this)[static_cast<size_t>(i)].find(Needle) != std::string::npos) return i;
  return -1;
}

int TTSL::RemoveLine(const std::string& Needle) {
  const int index = FindLine(Needle);
  if (index >= 0) erase(begin() + index);
  return index;
}

int TTSL::RemoveNotFound(const std::string& Needle) {
  int removed = 0;
  // Runs backwards so that an erase moves only lines already examined.
  for (int i = Count() - 1; i >= 0; --i) {
    if ((*this)[static_cast<size_t>(i)].find(Needle) == std::string::npos) {
      erase(begin() + i);
      ++removed;
    }
  }
  return removed;
}

void TTSL::RemoveTopLines(int aCount) {
  platform::Assert(aCount <= Count(),
                   "RemoveTopLines - Not enough lines: " + std::to_string(aCount));
  // A zero or negative count passes the assertion and removes nothing.
  if (aCount > 0) erase(begin(), begin() + aCount);
}

void TTSL::RemoveEmptyLines() {
  erase(std::remove_if(begin(), end(), [](const std::string& line) { return line.empty(); }),
        end());
}

void TTSL::Shuffle() {
  // One engine per thread, seeded at its first use; threads can shuffle their own lists without
  // sharing generator state.
  static thread_local std::mt19937 engine{std::random_device{}()};
  for (int i = Count() - 1; i >= 1; --i) {
    // Zero to i inclusive lets a line stay where it is, which an even shuffle needs.
    std::uniform_int_distribution<int> pick(0, i);
    std::swap((*this)[static_cast<size_t>(i)], (*this)[static_cast<size_t>(pick(engine))]);
  }
}

void TTSL::RemoveDuplicateString(const std::string& S) {
  for (int i = Count() - 1; i >= 0; --i) {
    if (SameTextAZ((*this)[static_cast<size_t>(i)], S)) {
      erase(begin() + i);
      return;
    }
  }
}

void TTSL::RemoveDuplicates() {
  // unique drops only neighbours, so equal lines must first be brought together. The stable sort
  // keeps their former order, so of "Abc", "ABC" the one that came first survives.
  std::stable_sort(begin(), end(), LessIgnoringCase);
  erase(std::unique(begin(), end(), SameTextAZ), end());
}

std::string GetHighestString(const std::vector<std::string>& List) {
  if (List.empty()) return {};
  const std::string* highest = &List.front();
  // The strict comparison keeps the earlier of two lines that compare equal.
  for (const std::string& line : List)
    if (foundation::gridutil::CompareLogical(line, *highest) > 0) highest = &line;
  return *highest;
}

} // namespace legacy
