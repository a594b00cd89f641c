/*
 * Tests a log that keeps its messages in memory as raw lines, each a three-character tag such as
 * "#5#" followed by the text. A message takes two separate paths: into the store, if its level
 * passes the log's verbosity, and to the attached display, if there is one. The later tests take
 * the stored lines out and back in, as raw text, as a binary stream, and as plain or rich text
 * files. Exact raw lines are compared because loading and importing rely on the tags.
 */
#include "foundation/clRamLog.h"

#include "RecordingLogDisplay.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/RtfReader.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace foundation {
namespace {

using testing_doubles::RecordingLogDisplay;
using V = std::vector<std::string>;

// Reaches the protected indent, as a subclass of the log would.
class IndentedRamLog : public TRamLog {
public:
  void SetIndent(int value) { Indent = value; }
  int IndentValue() const { return Indent; }
};

TEST(RamLog, StartsVerboseAndEmpty) {
  TRamLog log;
  EXPECT_EQ(log.Verbosity(), lvVerbose);
  EXPECT_EQ(log.Count(), 0);
  EXPECT_EQ(log.Text_(), "");
  EXPECT_FALSE(log.HasWarnings);
}

TEST(RamLog, EachLevelIsStoredWithItsTag) {
  TRamLog log;
  log.AddVerb("v");
  log.AddHint("h");
  log.AddInfo("i");
  log.AddImpo("p");
  log.AddWarn("w");
  log.AddError("e");
  log.AddMsg("m");
  log.AddBold("b");
  log.AddMsgInt("n=", -42);
  log.AddMsgLvl("l", lvImportant);
  // The digit in the tag is the level plus one, so lvImportant (3) gives "#4#". Plain messages use
  // "#7#" and bold ones "#b#", which are not levels. AddMsgInt stores its joined text as an info
  // line.
  EXPECT_EQ(log.Lines(), (V{"#1#v", "#2#h", "#3#i", "#4#p", "#5#w", "#6#e", "#7#m", "#b#b",
                            "#3#n=-42", "#4#l"}));
}

TEST(RamLog, StoresOnlyLevelsThatPassItsVerbosityButPlainAndBoldAlways) {
  TRamLog log;
  log.SetVerbosity(lvWarnings);
  log.AddVerb("v");
  log.AddInfo("i");
  log.AddImpo("p");
  log.AddWarn("w");
  log.AddError("e");
  log.AddMsg("m");
  log.AddBold("b");
  // With the verbosity at lvWarnings (4) the levels 0, 2 and 3 are dropped. Plain and bold lines
  // have no level to compare.
  EXPECT_EQ(log.Lines(), (V{"#5#w", "#6#e", "#7#m", "#b#b"}));
}

TEST(RamLog, DisplayFiltersSeparatelyFromTheStore) {
  // The display gets every message; the store keeps only what passes its own verbosity.
  RecordingLogDisplay display;
  TRamLog log;
  log.RichLog = &display;
  log.SetVerbosity(lvInfos);
  log.AddVerb("quiet");
  EXPECT_EQ(display.shown, V{"verb:quiet"});
  EXPECT_EQ(log.Count(), 0);

  log.AddMsg("m");
  log.AddBold("b");
  log.AddEmptyRow();
  log.AddError("e");
  EXPECT_EQ(display.shown, (V{"verb:quiet", "msg:m", "bold:b", "empty", "error:e"}));
}

// The flag records that a warning or error was reported, not that one was stored. Clear resets it,
// an info message leaves it alone, and even an error with empty text sets it.
TEST(RamLog, WarningsAndErrorsSetHasWarningsEvenWhenFilteredOut) {
  TRamLog log;
  log.SetVerbosity(lvErrors);
  log.AddWarn("w");
  EXPECT_TRUE(log.HasWarnings);
  EXPECT_EQ(log.Count(), 0);
  log.Clear(false);
  EXPECT_FALSE(log.HasWarnings);
  log.AddInfo("i");
  EXPECT_FALSE(log.HasWarnings);
  log.AddError("");
  EXPECT_TRUE(log.HasWarnings);
}

TEST(RamLog, ClearKeepsTheDisplayUnlessAsked) {
  RecordingLogDisplay display;
  IndentedRamLog log;
  log.RichLog = &display;
  log.SetIndent(4);
  log.AddError("e");
  // The indent goes between tag and text as spaces, so the tag stays at the start of the line
  // where the level is read.
  EXPECT_EQ(log.Lines(), V{"#6#    e"});
  log.Clear(false);
  EXPECT_EQ(log.Count(), 0);
  // Clear also takes the indent back to 0, whether or not the display is cleared.
  EXPECT_EQ(log.IndentValue(), 0);
  EXPECT_EQ(display.clears, 0);
  log.Clear(true);
  EXPECT_EQ(display.clears, 1);
  log.Update();
  EXPECT_EQ(display.updates, 1);
}

TEST(RamLog, MultiLineMessageGivesOneIndentedTaggedLinePerTextLine) {
  IndentedRamLog log;
  log.SetIndent(2);
  log.AddInfo("first\r\nsecond");
  EXPECT_EQ(log.Lines(), (V{"#3#  first", "#3#  second"}));
  // An empty message has no text lines and so stores nothing; a blank line needs AddEmptyRow.
  log.AddInfo("");
  EXPECT_EQ(log.Count(), 2);
}

TEST(RamLog, TextJoinsLinesWithoutTagsAndShowsEmptyRowsAsEmptyLines) {
  TRamLog log;
  log.AddInfo("one");
  log.AddMsg("two");
  EXPECT_EQ(log.Text_(), "one\r\ntwo");
  log.AddEmptyRow();
  log.AddBold("three");
  // An empty row is stored as one space without a tag, and Text_ turns it into an empty line.
  EXPECT_EQ(log.Lines().at(2), " ");
  EXPECT_EQ(log.Text_(), "one\r\ntwo\r\n\r\nthree");
}

TEST(RamLog, SettingTextReplacesTheContentWithAPlainMessage) {
  RecordingLogDisplay display;
  TRamLog log;
  log.AddError("old");
  // Attached only after the first message, so the display records nothing but the call below.
  log.RichLog = &display;
  log.SetText_("a\nb");
  EXPECT_EQ(log.Lines(), (V{"#7#a", "#7#b"}));
  // The display receives the text whole, in one call, while the store splits it at the line break.
  EXPECT_EQ(display.shown, V{"msg:a\nb"});
}

TEST(RamLog, AppendCopiesRawLinesWithoutShowingThem) {
  RecordingLogDisplay display;
  TRamLog source, target;
  source.AddWarn("w");
  source.AddEmptyRow();
  target.AddInfo("i");
  target.RichLog = &display;
  target.Append(source);
  EXPECT_EQ(target.Lines(), (V{"#3#i", "#5#w", " "}));
  EXPECT_TRUE(display.shown.empty());
  // Appending a log to itself must copy just the lines present at the start: three become six.
  target.Append(target);
  EXPECT_EQ(target.Count(), 6);
}

TEST(RamLog, ExportShowsLinesAtTheirLevelAndEmptyRowsPlainly) {
  TRamLog log;
  log.AddHint("h");
  log.AddBold("b");
  log.AddMsg("m");
  log.AddEmptyRow();
  log.AddError("e");
  RecordingLogDisplay display;
  log.ExportTo(display);
  // Bold and plain lines come back as info lines.
  EXPECT_EQ(display.shown, (V{"hint:h", "info:b", "info:m", "msg: ", "error:e"}));
  EXPECT_EQ(log.Count(), 5);
}

TEST(RamLog, ImportAppendsRawLinesAndShowsThoseWithText) {
  RecordingLogDisplay display;
  TRamLog log;
  log.RichLog = &display;
  log.SetVerbosity(lvErrors); // import does not filter
  // The empty line and the single space are stored but not shown, since they carry no text. The
  // untagged "x" is shown as a plain message, and the last line counts although no line break
  // follows it.
  log.importRawData("#1#v\r\n \r\n\r\n#5#w\nx\n#b#bold");
  EXPECT_EQ(log.Lines(), (V{"#1#v", " ", "", "#5#w", "x", "#b#bold"}));
  EXPECT_EQ(display.shown, (V{"verb:v", "warn:w", "msg:x", "info:bold"}));
}

TEST(RamLog, RawLineLevelAndText) {
  struct Row {
    const char* line;
    TLogVerb level;
    const char* text;
  };
  // The text starts after three characters, so "#6" and "xx" yield an empty text. A tag that names
  // no level, such as "#7#", "#b#" or "xx", counts as info.
  const Row rows[] = {{"#1#a", lvVerbose, "a"},  {"#2#a", lvHints, "a"},
                      {"#3#a", lvInfos, "a"},    {"#4#a", lvImportant, "a"},
                      {"#5#a", lvWarnings, "a"}, {"#6#  a", lvErrors, "  a"},
                      {"#7#a", lvInfos, "a"},    {"#b#a", lvInfos, "a"},
                      {"#6", lvErrors, ""},      {"xx", lvInfos, ""}};
  for (const Row& row : rows) {
    EXPECT_EQ(TRamLog::LevelOfRawLine(row.line), row.level) << row.line;
    EXPECT_EQ(TRamLog::TextOfRawLine(row.line), row.text) << row.line;
  }
  try {
    // Two characters are the least a raw line needs for its level to be read; one is refused.
    TRamLog::LevelOfRawLine("x");
    FAIL();
  } catch (const platform::EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Line is too short: x");
  }
}

TEST(RamLog, SavesItsTextAsUtf8WithoutBom) {
  TRamLog log;
  log.AddInfo("é");
  log.AddEmptyRow();
  log.AddMsg("end");
  const auto path = testing_support::TestHome() / "sub" / "log.txt";
  log.SaveAsTextFile(path);
  EXPECT_EQ(testing_support::ReadFileBytes(path), "\xC3\xA9\r\n\r\nend");
  log.SetText_("new");
  log.SaveAsTextFile(path);
  EXPECT_EQ(testing_support::ReadFileBytes(path), "new");
}

} // namespace
} // namespace foundation

namespace foundation {
namespace {

// Writes the number as four bytes, lowest first, as the stream stores its lengths and counts: 6
// becomes 06 00 00 00.
std::string Le32(std::uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

std::string StreamBytes(const TRamLog& log) {
  TQuarnMemStream stream;
  log.SaveToStream(stream);
  return stream.AsString();
}

TQuarnMemStream StreamOf(const std::string& bytes) {
  TQuarnMemStream stream;
  stream.PushData(bytes);
  // Goes back to the start, so that loading begins at the first byte pushed.
  stream.SetPosition(0);
  return stream;
}

TEST(RamLogStream, BytesFollowTheLayout) {
  TRamLog log;
  log.AddInfo("é");
  log.AddEmptyRow();
  log.AddBold("B");
  // The layout is the header with its length, the line count, 16 zero bytes, then each raw line
  // with its length. Lengths count bytes, not characters: "#3#é" is 3 + 2 = 5. An empty log takes
  // 4 + 6 + 4 + 16 = 30 bytes.
  const std::string expected = Le32(6) + "\r\n#Log" + Le32(3) + std::string(16, '\0') + Le32(5) +
                               "#3#\xC3\xA9" + Le32(1) + " " + Le32(4) + "#b#B";
  EXPECT_EQ(StreamBytes(log), expected);
  TRamLog empty;
  EXPECT_EQ(StreamBytes(empty), Le32(6) + "\r\n#Log" + Le32(0) + std::string(16, '\0'));
  EXPECT_EQ(StreamBytes(empty).size(), 30u);
}

TEST(RamLogStream, LevelsAndTagsRoundTripAndLoadingAppends) {
  RecordingLogDisplay display;
  TRamLog source;
  for (int level = lvVerbose; level <= lvErrors; ++level)
    source.AddMsgLvl("level " + std::to_string(level), static_cast<TLogVerb>(level));
  source.AddMsg("plain");
  source.AddBold("bold");
  source.AddEmptyRow();
  TQuarnMemStream stream = StreamOf(StreamBytes(source));

  TRamLog target;
  target.RichLog = &display;
  target.AddInfo("kept");
  // Forgets the "kept" message, so that anything recorded later could only come from loading.
  display.shown.clear();
  target.LoadFromStream(stream);
  std::vector<std::string> expected{"#3#kept"};
  expected.insert(expected.end(), source.Lines().begin(), source.Lines().end());
  EXPECT_EQ(target.Lines(), expected);
  EXPECT_EQ(stream.Position(), stream.Size());
  EXPECT_TRUE(display.shown.empty());
  // The line "kept" sits at index 0, which moves every loaded level up by one.
  for (int level = lvVerbose; level <= lvErrors; ++level)
    EXPECT_EQ(TRamLog::LevelOfRawLine(target.Lines()[level + 1]), level);
}

// The first header lacks the line break and the second differs only in letter case; both must
// match exactly.
TEST(RamLogStream, WrongHeaderIsRefused) {
  for (const std::string& header : {std::string("#Log"), std::string("\r\n#LOG")}) {
    TQuarnMemStream stream =
        StreamOf(Le32(header.size()) + header + Le32(0) + std::string(16, '\0'));
    TRamLog log;
    try {
      log.LoadFromStream(stream);
      FAIL();
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid log header!");
    }
    EXPECT_EQ(log.Count(), 0);
  }
}

TEST(RamLogStream, DamagedCountOrLineFailsAndKeepsTheLog) {
  const std::string head = Le32(6) + "\r\n#Log";
  const std::string pad(16, '\0');
  // In the first case one good line is read before the data ends. It must not appear in the log,
  // so lines may be added only once the whole stream has been read.
  const std::string damaged[] = {
      head + Le32(2) + pad + Le32(3) + "#3#",        // fewer lines than counted
      head + Le32(0x7FFFFFFF) + pad + Le32(1) + " ", // absurd count
      head + Le32(1) + pad + Le32(99) + "#3#short",  // line count past the end
      head + Le32(1) + std::string(10, '\0'),        // reserved bytes cut
  };
  for (const std::string& bytes : damaged) {
    TQuarnMemStream stream = StreamOf(bytes);
    TRamLog log;
    log.AddInfo("kept");
    EXPECT_ANY_THROW(log.LoadFromStream(stream));
    EXPECT_EQ(log.Lines(), std::vector<std::string>{"#3#kept"});
  }
}

TEST(RamLog, SavesItsLinesAsRichTextInTheirLevelsColours) {
  TRamLog log;
  log.AddWarn("careful é");
  log.AddEmptyRow();
  log.AddBold("title");
  log.AddHint("{hint}");
  const auto path = testing_support::TestHome() / "log.rtf";
  log.SaveAsRtfFile(path);
  std::vector<platform::RtfLine> lines;
  ASSERT_TRUE(platform::ReadRtf(testing_support::ReadFileBytes(path), lines));
  // The empty row comes back as a line without any text runs. Braces delimit groups in RTF, so
  // "{hint}" survives only if they are escaped when written.
  const std::vector<platform::RtfLine> expected = {
      {{"careful é", LevelColor(lvWarnings), false}},
      {},
      {{"title", LogPlainColor, true}},
      {{"{hint}", LevelColor(lvHints), false}},
  };
  EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace foundation
