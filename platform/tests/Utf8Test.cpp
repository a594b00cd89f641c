#include "platform/Utf8.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Utf8, MalformedBytesSurviveARoundTripThroughCodePoints) {
  const std::string mixed = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80|\xE9\xFF\xC3|\xED\xA0\x80";
  const std::u32string cps = Utf8ToU32(mixed);
  EXPECT_EQ(cps.substr(0, 4), (std::u32string{U'a', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(cps[5], char32_t(0xDCE9)); // the lone byte 0xE9
  EXPECT_EQ(U32ToUtf8(cps), mixed);
  EXPECT_EQ(CharCount(mixed), cps.size());
  EXPECT_EQ(CharCount("abc"), 3u);
  EXPECT_TRUE(IsAscii("abc\x7F"));
  EXPECT_FALSE(IsAscii("\xC3\xA9"));
}

TEST(Utf8, FoldingIgnoresCaseBeyondAsciiAndKeepsOffsets) {
  // Capital and small: A, E acute (Latin-1), L stroke and Z caron (Latin Extended-A), Sigma,
  // Cyrillic Ya and Io.
  const std::string capitals = "A\xC3\x89\xC5\x81\xC5\xBD\xCE\xA3\xD0\xAF\xD0\x81";
  const std::string smalls = "a\xC3\xA9\xC5\x82\xC5\xBE\xCF\x83\xD1\x8F\xD1\x91";
  EXPECT_EQ(FoldCase(capitals), smalls);
  EXPECT_EQ(FoldCase(smalls), smalls);
  // Multiplication sign, sharp s, dotted capital I and a lone byte stay as they are.
  for (const std::string kept : {"\xC3\x97", "\xC3\x9F", "\xC4\xB0", "\xC9"})
    EXPECT_EQ(FoldCase(kept), kept);
  EXPECT_EQ(FindIgnoringCase("x\xC9y" + capitals, "\xC3\xA9\xC5\x82"), 4u);
  EXPECT_EQ(FindIgnoringCase("abc", ""), 0u);
  EXPECT_EQ(FindIgnoringCase("abcABC", "C", 3), 5u);
  EXPECT_EQ(FindIgnoringCase("abc", "d"), std::string::npos);
}
