#include "foundation/ccCore.h"

#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

using namespace foundation;
using platform::EAssertionFailed;
using platform::ScopedRecordingUI;

namespace {

// Sets the application title for one test.
class MessageBoxes : public ::testing::Test {
protected:
  // Default captions are built from this title, so the expected captions below depend on it.
  void SetUp() override { platform::SetApplicationTitle("DNA Welto Assembler"); }
  void TearDown() override { platform::SetApplicationTitle(""); }
  ScopedRecordingUI ui;
};

const char* const kE2 = "\xC3\xA9"; // e acute, two bytes, one character

} // namespace

TEST_F(MessageBoxes, ShowMsgBoxUnescapesEntersAndSkipsEmptyText) {
  // An empty text shows no box at all and returns 0, which is none of the button answers.
  EXPECT_EQ(ShowMsgBox("", "Cap", platform::MB_YESNO), 0);
  EXPECT_TRUE(ui.Boxes().empty());

  ui.QueueAnswer(platform::IDNO);
  // The marker takes the spaces next to it along, so with or without them it becomes one clean
  // line break.
  EXPECT_EQ(ShowMsgBox("First line CRLF second lineCRLFthird", "",
                       platform::MB_YESNO | platform::MB_ICONQUESTION),
            platform::IDNO);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "First line\r\nsecond line\r\nthird");
  EXPECT_EQ(ui.Boxes()[0].caption, "DNA Welto Assembler");
  EXPECT_EQ(ui.Boxes()[0].flags, unsigned(platform::MB_YESNO | platform::MB_ICONQUESTION));

  // The queued answer was used up by the box before, so the recorder replies with its own IDOK.
  EXPECT_EQ(ShowMsgBox("x", "Own caption", platform::MB_OKCANCEL), platform::IDOK);
  EXPECT_EQ(ui.Boxes()[1].caption, "Own caption");
}

TEST_F(MessageBoxes, StandardBoxesHaveTheirCaptionsAndIcons) {
  ShowInfo("i");
  ShowInfo("j", "Info caption");
  ShowWarning("w CRLF kept");
  ShowError("e");
  MsgBugReport("Index out of range", "TSample.Trim");
  const auto& b = ui.Boxes();
  // Stops the test here when a box is missing, as the lines below index the list.
  ASSERT_EQ(b.size(), 5u);
  EXPECT_EQ(b[0].caption, "DNA Welto Assembler");
  EXPECT_EQ(b[0].flags, unsigned(platform::MB_OK | platform::MB_ICONINFORMATION));
  EXPECT_EQ(b[1].caption, "Info caption");
  EXPECT_EQ(b[2].caption, "DNA Welto Assembler - Warning");
  EXPECT_EQ(b[2].text, "w CRLF kept"); // only ShowMsgBox unescapes
  EXPECT_EQ(b[2].flags, unsigned(platform::MB_OK | platform::MB_ICONWARNING));
  EXPECT_EQ(b[3].caption, "DNA Welto Assembler - Error");
  EXPECT_EQ(b[3].flags, unsigned(platform::MB_OK | platform::MB_ICONERROR));
  EXPECT_EQ(b[4].caption, "Error in TSample.Trim");
  EXPECT_EQ(b[4].text, "Index out of range\r\n\r\nPlease report this error to us and the exact "
                       "steps to reproduce it and we will fix it.\r\nHint: press Control+C to "
                       "copy this message to clipboard.");
  EXPECT_EQ(b[4].flags, unsigned(platform::MB_OK | platform::MB_ICONERROR));
}

TEST(CoreSignals, BeepsSoundsAndCursorGoThroughTheUserInteraction) {
  ScopedRecordingUI ui;
  BeepAbort();
  BeepError();
  BeepShort();
  PlayBeep(440, 10);
  using B = platform::RecordedBeep;
  // The first three calls make five tones together and PlayBeep passes its own pair through.
  // Comparing whole lists checks the order as well.
  EXPECT_EQ(ui.Beeps(), (std::vector<B>{B{700, 70}, B{300, 300}, B{700, 50}, B{400, 110},
                                        B{800, 50}, B{440, 10}}));
  const auto wav = testing_support::WriteTestFile("system/Done.wav", "RIFF");
  PlayWavFile(wav);
  // A file that does not exist is skipped silently, so only the first sound is recorded.
  PlayWavFile(testing_support::TestHome() / "missing.wav");
  EXPECT_EQ(ui.Sounds(), std::vector<std::filesystem::path>{wav});
  CursorBusy();
  EXPECT_TRUE(ui.Busy());
  CursorDefault();
  EXPECT_FALSE(ui.Busy());
}

TEST(FormatRealDigits, RoundsAndRemovesZeros) {
  struct Case {
    int digits;
    bool removeZeros;
    long double value;
    const char* text;
  };
  // Halves go away from zero, as 0.125 gives 0.13. The double 1.005 lies slightly below the half
  // and must still give 1.01, so cutting the exact binary value would fail. A negative value that
  // rounds to zero loses its sign, and 1e20 is beyond the range of a 64-bit integer.
  const Case cases[] = {
      {2, true, 12.50L, "12.5"},
      {2, true, 12.00L, "12"},
      {2, false, 12, "12.00"},
      {2, true, 100, "100"},
      {1, false, 0.05L, "0.1"},
      {2, false, 0.125, "0.13"},
      {2, false, 1.005, "1.01"},
      {2, false, -1.5, "-1.50"},
      {2, false, -0.001L, "0.00"},
      {2, false, 9.999L, "10.00"},
      {3, true, 1e-9L, "0"},
      {1, false, 123456789, "123456789.0"},
      {2, true, 1e20L, "100000000000000000000"},
      {4, true, -0.25L, "-0.25"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatRealDigits(c.digits, c.removeZeros, c.value), c.text)
        << c.digits << " " << static_cast<double>(c.value);
}

TEST(FormatRealDigits, DecimalPointWhateverTheLocale) {
  // Copied into a string because the next setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  // A failed call leaves the locale as it was, so skipping here needs no restore.
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no locale with a decimal comma";
  EXPECT_EQ(FormatRealDigits(2, false, 1234.5L), "1234.50");
  EXPECT_EQ(FormatBytes(2, 1536), "1.5 KB");
  std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(FormatRealDigits, AssertsItsArguments) {
  try {
    FormatRealDigits(0, true, 1);
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(),
                 "You need to specify at least one digit after the comma; otherwise use RoundEx()");
  }
  try {
    FormatRealDigits(2, true, std::numeric_limits<long double>::quiet_NaN());
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Float is NAN!");
  }
  try {
    // Infinity passes the check for NAN and is stopped later, because its text holds no decimal
    // separator.
    FormatRealDigits(2, true, std::numeric_limits<long double>::infinity());
    FAIL();
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Decimal separator not found!");
  }
}

TEST(FormatBytes, ThresholdsAndUnits) {
  EXPECT_EQ(FormatBytes(2, 0), "0 Bytes");
  EXPECT_EQ(FormatBytes(2, 1), "1 bytes");
  EXPECT_EQ(FormatBytes(2, 1023), "1023 bytes");
  // Negative sizes stay in bytes however large they are.
  EXPECT_EQ(FormatBytes(2, -5000), "-5000 bytes");
  EXPECT_EQ(FormatBytes(2, 1024), "1 KB");
  EXPECT_EQ(FormatBytes(2, 1536), "1.5 KB");
  // The unit is chosen before rounding: 1048575 is below the limit for MB, and 1023.999 KB then
  // rounds to 1024.
  EXPECT_EQ(FormatBytes(2, 1048575), "1024 KB");
  EXPECT_EQ(FormatBytes(2, 1048576), "1 MB");
  EXPECT_EQ(FormatBytes(1, 5LL * 1073741824 / 4), "1.3 GB");
  EXPECT_EQ(FormatBytes(3, 1099511627776LL * 3 / 2), "1.5 TB");
  // The largest value is just under 2^63, and 2^63 / 2^40 is 8388608.
  EXPECT_EQ(FormatBytes(2, std::numeric_limits<int64_t>::max()), "8388608 TB");
  EXPECT_THROW(FormatBytes(0, 2048), EAssertionFailed);
  EXPECT_EQ(FormatBytes(0, 10), "10 bytes"); // decimals are needed only from 1 KB
}

TEST(FormatDuration, DaysHoursMinutesSeconds) {
  // Durations are given in days, so one second is 1/86400.
  const double second = 1.0 / 86400;
  EXPECT_EQ(FormatDuration(312 * second), "5m :12s");
  // Once there are days the seconds are dropped and not rounded: 4 minutes 59 seconds shows as 4m.
  EXPECT_EQ(FormatDuration(2 + (3 * 3600 + 4 * 60 + 59) * second), "2 days 3h:4m");
  EXPECT_EQ(FormatDuration(0), "0m :0s");
  EXPECT_EQ(FormatDuration(3600 * second), "1h:0m :0s");
  EXPECT_EQ(FormatDuration(1 - 0.0001 * second), "1 days 0m"); // rounding carries into the day
}

TEST(CoreText, NumberTextsAndPadding) {
  EXPECT_EQ(Int2Str(std::numeric_limits<int64_t>::min()), "-9223372036854775808");
  EXPECT_EQ(PadWithZeros("7", 3), "007");
  EXPECT_EQ(PadWithZeros("1234", 3), "1234");
  // The second argument is the largest number expected, not a width: 250 has three digits, so 7 is
  // padded to three.
  EXPECT_EQ(LeadingZeros("7", 250), "007");
  EXPECT_EQ(LeadingZeros("42", 9), "42");
  EXPECT_EQ(PadRight("ab", U'.', 4), "ab..");
  EXPECT_EQ(PadRight(std::string("x") + kE2, U'_', 3), std::string("x") + kE2 + "_");
  EXPECT_EQ(PadRight("abcdef", U'.', 4), "abcdef");
  EXPECT_EQ(PadLeftWithText("ab", " ", 4), "  ab");
  EXPECT_EQ(PadLeftWithText("abcdef", "0", 4), "abcd"); // a longer text is cut
  // The pad text is added whole: abc becomes xyabc, then xyxyabc with 7 characters, and the cut to
  // 6 drops the c.
  EXPECT_EQ(PadLeftWithText("abc", "xy", 6), "xyxyab"); // pad first, then cut to Len
  EXPECT_EQ(PadLeftWithText(kE2, "-", 2), std::string("-") + kE2);
}

TEST(CoreText, InsertAndReplace) {
  // No separator follows the last group, even when the length is an exact multiple of 3.
  EXPECT_EQ(InsertCharEvery(U' ', "ACGTAC", 3), "ACG TAC");
  EXPECT_EQ(InsertCharEvery(U' ', "ACGTACG", 3), "ACG TAC G");
  EXPECT_EQ(InsertCharEvery(U'-', "", 3), "");
  EXPECT_EQ(InsertCharEvery(U'|', std::string(kE2) + kE2 + kE2, 2),
            std::string(kE2) + kE2 + "|" + kE2);
  EXPECT_THROW(InsertCharEvery(U' ', "abc", 0), EAssertionFailed);

  std::string s = "a-b-c";
  ReplaceChar(s, U'-', U'+');
  EXPECT_EQ(s, "a+b+c");
  EXPECT_EQ(ReplaceCharCopy(std::string("x") + kE2, U'\u00E9', U'e'), "xe");
  EXPECT_EQ(ReplaceString("Vector vECTOR v", "vector", "V"), "V V v");
  // An empty search text matches nothing and leaves the text as it was.
  EXPECT_EQ(ReplaceString("abc", "", "x"), "abc");
  // The literal is split because a hex escape takes every hex digit that follows, and the b would
  // become part of it. The euro sign is replaced, while the accented letter stays.
  EXPECT_EQ(ReplaceNonAnsiChars("a\xE2\x82\xAC"
                                "b\xC3\xA9",
                                U'_'),
            "a_b\xC3\xA9");
}

TEST(CoreText, LineBreaksAndRemovals) {
  EXPECT_EQ(RemoveLastEnter("abc\r\n"), "abc");
  // At most two trailing break characters are removed, so a CR LF pair goes whole and three line
  // feeds leave one.
  EXPECT_EQ(RemoveLastEnter("abc\n\n\n"), "abc\n");
  EXPECT_EQ(RemoveLastEnter("abc"), "abc");
  EXPECT_EQ(RemoveLastEnter("\r"), "");
  EXPECT_EQ(RemoveEnters("a\r\nb\rc\n"), "abc");
  // CR and LF are replaced one by one, which is why a single Windows line break gives two spaces.
  EXPECT_EQ(ReplaceEnters("a\r\nb", " "), "a  b");
  EXPECT_EQ(TrimEnters("\r\n\nab\r\ncd\n"), "ab\r\ncd");
  // A text made of nothing but line breaks comes back unchanged, not empty.
  EXPECT_EQ(TrimEnters("\r\n\r\n"), "\r\n\r\n");
  // The marker is matched in capitals only, so the last word stays.
  EXPECT_EQ(UnescapeEnters("a CRLF b CRLFc crlf"), "a\r\nb\r\nc crlf");
  EXPECT_EQ(RemoveSpaces(" a b "), "ab");
  EXPECT_EQ(RemoveLastSpace("ab  "), "ab ");
  EXPECT_EQ(RemoveLastSpace("ab"), "ab");
  EXPECT_EQ(RemoveLastChar(std::string("a") + kE2), "a");
  EXPECT_EQ(RemoveLastChar(""), "");
  EXPECT_EQ(RemoveDigits("a1b22c3"), "abc");
  // Tab, CR and LF survive although they are control characters, and so does 0x7F.
  EXPECT_EQ(RemoveControlChars("a\x01\tb\r\n\x1F"
                               "c\x7F"),
            "a\tb\r\nc\x7F");
}

TEST(CoreText, EscapeMarkupTakesTheApostropheOnlyWhenAsked) {
  // The ampersands that the escapes themselves bring in must not be escaped a second time.
  EXPECT_EQ(EscapeMarkup("a<b>&\"c'd", false), "a&lt;b&gt;&amp;&quot;c'd");
  EXPECT_EQ(EscapeMarkup("a<b>&\"c'd", true), "a&lt;b&gt;&amp;&quot;c&apos;d");
  EXPECT_EQ(EscapeMarkup("", true), "");
}

TEST(CoreText, CopyRoutines) {
  EXPECT_EQ(CopyBeforeLast("a.b.c", "."), "a.b");
  EXPECT_EQ(CopyBeforeLast(".abc", "."), ".abc"); // only at the very start: whole text
  EXPECT_EQ(CopyBeforeLast("abc", "x"), "abc");
  // The search ignores case, but the returned part keeps the case of the source text.
  EXPECT_EQ(CopyAfterText("Name: Value", "NAME: "), "Value");
  EXPECT_EQ(CopyBeforeText("Name: Value", ": v"), "Name");
  EXPECT_EQ(CopyFromText("Name: Value", ": v"), ": Value");
  EXPECT_EQ(CopyUntilText("Name: Value", "ME"), "Name");
  // A missing text gives an empty result here, whereas CopyBeforeLast returns the whole text.
  for (auto* f : {&CopyAfterText, &CopyBeforeText, &CopyFromText, &CopyUntilText})
    EXPECT_EQ(f("abc", "x"), "");
  // Both ends are included: characters 3 to 5 of ACGTACGT are G, T and A. An end beyond the text
  // is cut back to its length.
  EXPECT_EQ(CopyFromTo("ACGTACGT", 3, 5), "GTA");
  EXPECT_EQ(CopyFromTo("ACGT", 3, 10), "GT");
  EXPECT_EQ(CopyFromTo("ACGT", 3, 2), "");
  EXPECT_EQ(CopyFromTo(std::string(kE2) + "bc", 1, 2), std::string(kE2) + "b");
  EXPECT_EQ(FirstChar(std::string(kE2) + "b"), kE2);
  EXPECT_EQ(LastChar(std::string("b") + kE2), kE2);
  EXPECT_EQ(FirstChar(""), "");
  EXPECT_EQ(LastChar(""), "");
  EXPECT_TRUE(FirstCharIs(">seq", U'>'));
  EXPECT_FALSE(FirstCharIs("", U'>'));
  EXPECT_EQ(SplitToStringList("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
  // An empty text gives no items at all, though an empty field between two separators is kept as
  // an item.
  EXPECT_TRUE(SplitToStringList("", ",").empty());
  EXPECT_EQ(TextToStringList("a\r\nb\rc\nd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
  // A final line break ends its line without opening another, so two of them leave just one empty
  // line.
  EXPECT_EQ(TextToStringList("a\n\n"), (std::vector<std::string>{"a", ""}));
}

TEST(CoreText, IgnoringCaseFoldsLettersBeyondAscii) {
  const std::string capitalE = "\xC3\x89", smallYa = "\xD1\x8F", capitalYa = "\xD0\xAF";
  // The capital matches its small form, and the position is 2 although the match is two bytes
  // long.
  EXPECT_EQ(PosInsensitive(kE2, "x" + capitalE), 2);
  EXPECT_EQ(ReplaceString("a" + capitalYa + "b" + smallYa, smallYa, "-"), "a-b-");
  EXPECT_EQ(CountOccurrences(capitalE, std::string(kE2) + "x" + kE2, false), 2);
  EXPECT_EQ(CopyAfterText("Name " + capitalE + ": v", kE2 + std::string(":")), " v");
}

TEST(CoreText, SearchingAndCounting) {
  EXPECT_EQ(LastPosOfChar(U'/', "a/b/c"), 4);
  EXPECT_EQ(LastPosOfChar(U'/', std::string(kE2) + "/"), 2); // character position
  EXPECT_EQ(LastPosOfChar(U'x', "abc"), 0);
  EXPECT_EQ(PosInsensitive("GT", "acgt"), 3);
  // Position 2 counts characters; in bytes it would be 3.
  EXPECT_EQ(PosInsensitive("x", std::string(kE2) + "X"), 2);
  EXPECT_EQ(PosInsensitive("", "abc"), 0);
  // The words are Hello, world, a, b, c, d and e; a run of separators counts as one gap.
  EXPECT_EQ(WordCount("  Hello, world! (a.b)/c\\d;e"), 7);
  EXPECT_EQ(WordCount(""), 0);
  EXPECT_EQ(WordCount(std::string("caf") + kE2 + " ok"), 2);
  // Counting goes on behind each match, so aaaa holds two pairs here, while OccursMoreThan below
  // finds three.
  EXPECT_EQ(CountOccurrences("aa", "aaaa", true), 2);
  EXPECT_EQ(CountOccurrences("AA", "aaaAa", false), 2);
  EXPECT_EQ(CountOccurrences("AA", "aaaa", true), 0);
  EXPECT_EQ(CountOccurrences("", "aaaa", true), 0);
  // The type of the first argument decides what is counted: a char32_t counts characters, a plain
  // char counts bytes.
  EXPECT_EQ(CountChar(U'\u00E9', std::string(kE2) + "e" + kE2), 2);
  EXPECT_EQ(CountChar('\xC3', std::string(kE2) + kE2), 2); // bytes of 8-bit text
  EXPECT_TRUE(OccursMoreThan("aa", "aaaa", 2));            // overlapping: 3 occurrences
  EXPECT_FALSE(OccursMoreThan("aa", "aaaa", 3));
  // An empty text counts as not occurring, so it is not even found more than 0 times.
  EXPECT_FALSE(OccursMoreThan("", "aaaa", 0));
}
