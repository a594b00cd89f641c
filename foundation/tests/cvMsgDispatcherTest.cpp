/*
 * Checks how long a message row stays visible and how a menu hint is split into lines.
 */
#include "foundation/cvMsgDispatcher.h"
#include "foundation/MenuPopupHints.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

TEST(MsgDispatcher, RowsStayByTheirWordsAndBlankRowsFixed) {
  // The time is 1500 plus the second argument per word: 1500 + 10 * 320 = 4700, and 1500 + 3 * 100
  // = 1800 below.
  EXPECT_EQ(MessageDisplayTime("one two three four five six seven eight nine ten", 320), 4700);
  EXPECT_EQ(MessageDisplayTime(kBlankRow, 320), 3500);
  EXPECT_EQ(MessageDisplayTime("", 320), 1500);
  EXPECT_EQ(MessageDisplayTime("Assembly done. Saved.", 100), 1800);
}

TEST(MenuPopupHints, LineBreaksAndBarsSeparateLinesWithoutEmptyOnes) {
  using Lines = std::vector<std::string>;
  EXPECT_EQ(MenuHintLines("Open\r\n\r\nSave"), (Lines{"Open", "Save"}));
  EXPECT_EQ(MenuHintLines("a\rb\nc|d"), (Lines{"a", "b", "c", "d"}));
  // A run of separators counts as one.
  EXPECT_EQ(MenuHintLines("a||||b"), (Lines{"a", "b"}));
  EXPECT_EQ(MenuHintLines("single"), (Lines{"single"}));
  EXPECT_TRUE(MenuHintLines("").empty());
}

} // namespace
} // namespace foundation
