/*
 * Checks how a list of lines is searched, thinned out, shuffled and converted from and to text,
 * and how the highest version string is picked.
 */
#include "foundation-legacy/StringList.h"

#include "platform/Assert.h"

#include <gtest/gtest.h>

#include <algorithm>

using legacy::TTSL;

TEST(StringList, SearchesAndCleanUps) {
  TTSL list(std::vector<std::string>{"alpha", "", "beta gamma", "", "delta"});
  EXPECT_EQ(list.FindLine("gam"), 2);
  EXPECT_EQ(list.RemoveLine("zzz"), -1);
  EXPECT_EQ(list.Count(), 5);
  // Part of a line is enough to match; the result is the index the line had.
  EXPECT_EQ(list.RemoveLine("beta"), 2);
  list.RemoveEmptyLines();
  EXPECT_EQ(list, (std::vector<std::string>{"alpha", "delta"}));
  // CRLF, LF and a lone CR each end a line here, while Text() writes CRLF throughout.
  list.SetText("x1\r\ny\nx2\r");
  EXPECT_EQ(list.RemoveNotFound("x"), 1);
  EXPECT_EQ(list.Text(), "x1\r\nx2\r\n");
  EXPECT_THROW(list.RemoveTopLines(3), platform::EAssertionFailed);
  list.RemoveTopLines(1);
  EXPECT_EQ(list, (std::vector<std::string>{"x2"}));

  TTSL files(std::vector<std::string>{"/a/One.txt", "/a/two.txt", "/a/one.TXT"});
  files.RemoveDuplicateFile("/a/ONE.txt");
  EXPECT_EQ(files, (std::vector<std::string>{"/a/One.txt", "/a/two.txt"}));

  TTSL dups(std::vector<std::string>{"b", "A", "a", "B"});
  dups.RemoveDuplicates();
  ASSERT_EQ(dups.size(), 2u);
  // Setting bit 0x20 makes an ASCII letter small, so either spelling may be the survivor.
  EXPECT_EQ(dups[0][0] | 0x20, 'a');
  EXPECT_EQ(dups[1][0] | 0x20, 'b');

  TTSL shuffled(std::vector<std::string>{"1", "2", "3", "4", "5", "6"});
  shuffled.Shuffle();
  // The new order is random; sorting shows that no item was lost or doubled.
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
}

TEST(StringList, HighestVersionByNumbers) {
  // As text "2.9.0" would beat "2.10.1"; as numbers 10 beats 9.
  EXPECT_EQ(legacy::GetHighestString({"blast-2.2.28+", "blast-2.10.1+", "blast-2.9.0+"}),
            "blast-2.10.1+");
  EXPECT_EQ(legacy::GetHighestString({"blast-2.9.0+", "blast-2.12.0+"}), "blast-2.12.0+");
  EXPECT_EQ(legacy::GetHighestString({}), "");
}
