/*
 * Checks the text rules of a list box and a memo on plain lines, without a window.
 */
#include "foundation/cvListBox.h"
#include "foundation/cvMemo.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

using Lines = std::vector<std::string>;

TEST(ListLines, DuplicatesGoKeepingTheFirstOfEachInOrder) {
  Lines lines{"A", "b", "a", "B", "c"};
  // The result is the number of lines removed: "a" and "B" repeat earlier ones apart from case.
  EXPECT_EQ(RemoveDuplicateLines(lines), 2);
  EXPECT_EQ(lines, (Lines{"A", "b", "c"}));
  // Only a-z fold: accented capitals are other letters.
  Lines accents{"É", "é", "x"};
  EXPECT_EQ(RemoveDuplicateLines(accents), 0);
}

TEST(ListLines, FindAndTrim) {
  const Lines lines{"Vector", "primer", "PRIMER"};
  // The first match wins although a later line has the same case.
  EXPECT_EQ(FindLine(lines, "PRIMER"), 1);
  EXPECT_EQ(FindLine(lines, "none"), -1);
  EXPECT_TRUE(SameTextAZ("AbC", "aBc"));
  Lines padded{"  a\t", "\x01 b \r", ""};
  TrimLines(padded);
  EXPECT_EQ(padded, (Lines{"a", "b", ""}));
}

TEST(MemoText, WordsAndLineFilters) {
  EXPECT_EQ(CountWords("  one two\tthree\r\nfour "), 4);
  EXPECT_EQ(CountWords("a\u00A0b"), 2); // no-break space is white space
  EXPECT_EQ(CountWords(""), 0);
  Lines lines{"keep Me", "drop", "KEEP too"};
  // True keeps the lines that contain the text, false removes them; either way case is ignored and
  // the removed lines are counted.
  EXPECT_EQ(FilterLines(lines, "keep", true), 1);
  EXPECT_EQ(lines, (Lines{"keep Me", "KEEP too"}));
  EXPECT_EQ(FilterLines(lines, "me", false), 1);
  EXPECT_EQ(lines, Lines{"KEEP too"});
}

TEST(MemoText, WordAtRunsBetweenSpaces) {
  int start = -1;
  // Index 7 is the 'e' of "beta", which starts at 6.
  EXPECT_EQ(WordAt(U"alpha beta gamma", 7, start), U"beta");
  EXPECT_EQ(start, 6);
  EXPECT_EQ(WordAt(U"alpha beta", 5, start), U"alpha"); // right after the word
  EXPECT_EQ(WordAt(U"alpha", 0, start), U"alpha");
  EXPECT_EQ(WordAt(U"", 3, start), U"");
}

} // namespace
} // namespace foundation
