/*
 * Checks RTF writing and reading from both sides: exact strings for what RtfEscape and RtfWriter
 * produce, a round trip through RtfWriter and ReadRtf, RTF written by hand, and input that must be
 * refused. Text is UTF-8, and colours are integers with red in the lowest byte, so 0x0000FF is
 * red. Lines are vectors of runs compared whole, so a wrong colour, bold flag or split between
 * runs fails as surely as wrong text.
 */
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
// after a failed read the caller still compares whatever lines came back.
std::vector<RtfLine> ReadBack(const std::string& rtf) {
  std::vector<RtfLine> lines;
  EXPECT_TRUE(ReadRtf(rtf, lines));
  return lines;
}

TEST(Rtf, EscapesControlCharactersAndNonAscii) {
  EXPECT_EQ(RtfEscape("a\\b{c}d"), "a\\\\b\\{c\\}d");
  // The space after \tab ends the control word and is not part of the text.
  EXPECT_EQ(RtfEscape("x\ty"), "x\\tab y");
  EXPECT_EQ(RtfEscape("\xC3\xA9"), "\\u233?");
  EXPECT_EQ(RtfEscape("\xE2\x82\xAC"), "\\u8364?");
  EXPECT_EQ(RtfEscape("\xEF\xBF\xBD"), "\\u-3?"); // U+FFFD as a signed 16-bit value
  // Beyond U+FFFF a character is written as its two UTF-16 surrogates, each as a signed 16-bit
  // number: U+1F600 is D83D DE00, and 0xD83D is 55357 - 65536 = -10179.
  EXPECT_EQ(RtfEscape("\xF0\x9F\x98\x80"), "\\u-10179?\\u-8704?");
  EXPECT_EQ(RtfEscape("a\r\nb\x01"), "ab");
  EXPECT_EQ(RtfEscape("caf\xE9"), "caf\\u233?"); // 8-bit text is taken as Windows-1252
}

TEST(Rtf, DocumentHasHeaderColourTableAndOneParagraphPerLine) {
  RtfWriter writer("Tahoma", 8);
  writer.AddLine("grey", 0x808080, false);
  writer.AddLine("bold", 0x000000, true);
  writer.AddLine("red", 0x0000FF, false);
  writer.AddLine("grey again", 0x808080, false);
  const std::string doc = writer.Document();
  EXPECT_EQ(doc.rfind("{\\rtf1\\ansi", 0), 0u);
  EXPECT_NE(doc.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}}"), std::string::npos);
  // The empty entry before the first semicolon is colour 0, so the writer's own colours count from
  // 1 in order of first use. The second grey line adds no entry and goes back to \cf1.
  EXPECT_NE(doc.find("{\\colortbl ;\\red128\\green128\\blue128;\\red0\\green0\\blue0;"
                     "\\red255\\green0\\blue0;}"),
            std::string::npos);
  // \fs counts half points, so size 8 becomes 16.
  EXPECT_NE(doc.find("\\fs16"), std::string::npos);
  EXPECT_NE(doc.find("\\cf2\\b bold\\par"), std::string::npos);
  EXPECT_NE(doc.find("\\cf1\\b0 grey again\\par"), std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 3), "}\r\n");
}

TEST(Rtf, WrittenDocumentReadsBackWithColoursBoldAndText) {
  RtfWriter writer;
  const std::vector<RtfLine> lines = {
      {RtfRun{"Verbose \xC3\xA9 {x} \\ \xF0\x9F\x98\x80", 0x808080, false}},
      {RtfRun{"Warning\tend", 0x0058DF, false}},
      {RtfRun{"", 0, false}},
      {RtfRun{"Bold", 0, true}, RtfRun{" and red", 0x0000FF, false}},
      {RtfRun{" ", 0, false}},
  };
  for (const RtfLine& line : lines)
    writer.AddLine(line);
  std::vector<RtfLine> expected = lines;
  expected[2] = RtfLine{}; // an empty paragraph has no run
  EXPECT_EQ(ReadBack(writer.Document()), expected);
  EXPECT_TRUE(ReadBack(RtfWriter().Document()).empty());
}

TEST(Rtf, ReadsHandWrittenRtf) {
  const std::string rtf =
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "{\\*\\generator Some writer;}{\\info{\\title T}}\\pard\\plain "
      "caf\\'e9\\line{\\cf1\\b red bold}\\b0  plain\\par\n"
      "\\uc2 x\\u8364 ab!\\~y\\par last}";
  const std::vector<RtfLine> expected = {
      {RtfRun{"caf\xC3\xA9", 0, false}},
      {RtfRun{"red bold", 0x0000FF, true}, RtfRun{" plain", 0, false}},
      {RtfRun{"x\xE2\x82\xAC!\xC2\xA0y", 0, false}},
      {RtfRun{"last", 0, false}},
  };
  EXPECT_EQ(ReadBack(rtf), expected);
}

TEST(Rtf, RefusesWhatIsNotABalancedDocument) {
  // Starts with old content, so that the first refusal also shows that the output is cleared.
  std::vector<RtfLine> lines{RtfLine{RtfRun{"old", 0, false}}};
  for (const std::string bad : {"", "plain text", "{\\rtf1 open", "{\\rtf1\\", "{\\rtf1 \\'4"}) {
    EXPECT_FALSE(ReadRtf(bad, lines)) << bad;
    EXPECT_TRUE(lines.empty());
  }
  // The braces balance here, 100001 each way, so it is the depth alone that gets this refused; 51
  // levels below are still accepted.
  const std::string deep = "{\\rtf1" + std::string(100000, '{') + "x" + std::string(100001, '}');
  EXPECT_FALSE(ReadRtf(deep, lines));
  const std::string nested = "{\\rtf1" + std::string(50, '{') + "x" + std::string(51, '}');
  EXPECT_TRUE(ReadRtf(nested, lines));
  // Out-of-range colour indexes and absurd numbers fall back to black.
  EXPECT_EQ(ReadBack("{\\rtf1{\\colortbl;}\\cf7 a\\cf99999999999999 b\\cf-1 c}"),
            (std::vector<RtfLine>{{RtfRun{"abc", 0, false}}}));
}

} // namespace
} // namespace platform
