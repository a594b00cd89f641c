/*
 * Checks a text buffer that grows in steps, and a pair of functions that break a text into lines
 * and join it again.
 */
#include "foundation/cmWrapString.h"
#include "foundation/cmStrBuilder.h"

#include "platform/Assert.h"

#include <gtest/gtest.h>

using namespace foundation;

TEST(TCStringBuilder, GrowsInStepsAndKeepsWhatWasAdded) {
  // With a step of 2, seven characters force the buffer to grow several times.
  TCStringBuilder b(2);
  EXPECT_EQ(b.AsText(), "");
  for (char c : std::string("abcde"))
    b.AddChar(c);
  b.AddEnter();
  EXPECT_EQ(b.AsText(), "abcde\r\n");
  b.AddChar('f'); // further additions append
  EXPECT_EQ(b.AsText(), "abcde\r\nf");
  b.Clear();
  EXPECT_EQ(b.AsText(), "");
  TCStringBuilder zeroStep(0); // a zero step must not write past the buffer
  zeroStep.AddEnter();
  zeroStep.AddChar('x');
  EXPECT_EQ(zeroStep.AsText(), "\r\nx");
}

TEST(WrapString, LineBreakAfterEveryGroup) {
  EXPECT_EQ(WrapString("ACGTAC", 3), "ACG\r\nTAC\r\n");
  // A break follows full groups only, so the seventh letter stays without one.
  EXPECT_EQ(WrapString("ACGTACG", 3), "ACG\r\nTAC\r\nG");
  EXPECT_EQ(WrapString("", 3), "");
  EXPECT_EQ(WrapString("\xC3\xA9\xC3\xA9x", 2), "\xC3\xA9\xC3\xA9\r\nx"); // whole characters
  EXPECT_THROW(WrapString("abc", 0), platform::EAssertionFailed);
}

TEST(WrapString, UnwrapRemovesLineBreaksAndTabs) {
  EXPECT_EQ(UnwrapString("ACG\r\nTAC\r\n"), "ACGTAC");
  EXPECT_EQ(UnwrapString("a\tb\nc\r"), "a b\nc\r"); // lone LF or CR stay
  // 1999 = 33 * 60 + 19: the round trip includes an unfinished last line.
  const std::string long_ = std::string(1000, 'A') + std::string(999, 'C');
  EXPECT_EQ(UnwrapString(WrapString(long_, 60)), long_);
}
