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
