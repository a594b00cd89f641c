#include "platform/CodePage.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(CodePage, Win1252HighRangeIsExact) {
  // 0x80 euro, 0x9F Y diaeresis, 0xE9 e acute; the holes 0x81/0x8D/0x8F/0x90/0x9D survive.
  EXPECT_EQ(Win1252ToUtf8("\x80"), "\xE2\x82\xAC");
  EXPECT_EQ(Win1252ToUtf8("\x9F"), "\xC5\xB8");
  EXPECT_EQ(Win1252ToUtf8("\xE9"), "\xC3\xA9");
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    std::string back;
    ASSERT_TRUE(Utf8ToWin1252(Win1252ToUtf8(one), back)) << b;
    EXPECT_EQ(back, one) << b;
  }
}

TEST(CodePage, AnsiRuleReadsBothAndLosesNothing) {
  EXPECT_EQ(AnsiToUtf8("caf\xC3\xA9"), "caf\xC3\xA9"); // valid UTF-8 stays
  EXPECT_EQ(AnsiToUtf8("caf\xE9"), "caf\xC3\xA9");     // else Windows-1252
  EXPECT_EQ(Utf8ToAnsi("caf\xC3\xA9"), "caf\xE9");     // fits: written as 1252
  const std::string greek = "\xCE\xB1\xCE\xB2";        // does not fit: stays UTF-8
  EXPECT_EQ(Utf8ToAnsi(greek), greek);
  EXPECT_EQ(AnsiToUtf8(Utf8ToAnsi(greek)), greek);
  EXPECT_FALSE(IsValidUtf8("\xC0\x80"));     // overlong
  EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80")); // surrogate
}
