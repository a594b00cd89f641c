/*
 * Pins down how text splits into lines: CR, LF and CR LF each end one line, and an end at the very
 * end starts no further line.
 */
#include "platform/TextLines.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextLines, SplitsLinesLikeAStringList) {
  using V = std::vector<std::string>;
  EXPECT_EQ(SplitLines(""), V{});
  EXPECT_EQ(SplitLines("a"), V{"a"});
  EXPECT_EQ(SplitLines("a\r\n"), V{"a"});
  EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), (V{"a", "b", "c", "d"}));
  EXPECT_EQ(SplitLines("a\n\nb"), (V{"a", "", "b"}));
  EXPECT_EQ(SplitLines("\r\n"), V{""});
  // LF CR is not a pair but two ends, hence the empty second line.
  EXPECT_EQ(SplitLines("a\n\r"), (V{"a", ""}));
  EXPECT_EQ(SplitLineViews("x\r\ny").size(), 2u);
}
