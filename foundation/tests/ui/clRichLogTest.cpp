/*
 * Checks the rich text log from the adding of messages to what is shown, saved, loaded and copied.
 * A message passes the verbosity filter, is split into lines and waits in a pending batch that the
 * event loop moves into the text document. Reading through the log's own methods takes in pending
 * lines first, while looking at the document directly shows only what has arrived so far. The last
 * test couples the display to an in-memory log, which forwards messages to it and can export its
 * own.
 */
#include "foundation/ui/clRichLog.h"

#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Clock.h"
#include "platform/RtfReader.h"
#include "platform/qt/Contrast.h"
#include "platform/qt/SignalColour.h"
#include "platform/testing/TestEnvironment.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLocale>
#include <QScrollBar>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <algorithm>

namespace foundation {
namespace {

using V = std::vector<std::string>;

// Reaches the protected indent, as a subclass of the control would.
class IndentedRichLog : public TRichLog {
public:
  void SetIndent(int value) { Indent = value; }
};

// A new log already holds the line "Log", so it is cleared before each test and line indexes start
// at 0. The clock is released in TearDown, which also runs when a test that pinned it has failed.
class RichLog : public ::testing::Test {
protected:
  IndentedRichLog log;
  void SetUp() override { log.Clear(); }
  void TearDown() override { platform::UnpinClock(); }
};

TEST_F(RichLog, StartsWithTheLineLogAndItsDefaults) {
  TRichLog fresh;
  EXPECT_EQ(fresh.Lines(), V{"Log"});
  EXPECT_EQ(fresh.Verbosity(), lvInfos);
  EXPECT_TRUE(fresh.AutoScroll());
  EXPECT_FALSE(fresh.InsertDate());
  EXPECT_FALSE(fresh.InsertTime());
  EXPECT_EQ(fresh.lineWrapMode(), QTextEdit::NoWrap);
  fresh.SetVerbosityAsInt(4);
  EXPECT_EQ(fresh.Verbosity(), lvWarnings);
  // A number beyond the known levels is brought back to the highest one, so 99 gives lvErrors.
  fresh.SetVerbosityAsInt(99);
  EXPECT_EQ(fresh.Verbosity(), lvErrors);
}

TEST_F(RichLog, LevelsPassTheVerbosityAndShowInTheirColours) {
  log.AddVerb("verbose");
  log.AddHint("hint");
  log.AddInfo("info");
  log.AddImpo("important");
  log.AddWarn("warning");
  log.AddError("error");
  log.AddBold("bold");
  log.AddMsg("plain");
  log.AddMsgInt("n=", 7);
  log.AddInteger(-3);
  EXPECT_EQ(log.Lines(),
            (V{"info", "important", "warning", "error", "bold", "plain", "n=7", "-3"}));
  const TColor colours[] = {0x000000, 0x5E005E, 0x0058DF, 0x0000FF, 0, 0, 0, 0};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(log.LineColor(i), colours[i]) << i;
    EXPECT_EQ(log.LineBold(i), i == 4) << i;
  }
  log.SetVerbosity(lvVerbose);
  log.AddVerb("grey");
  EXPECT_EQ(log.LineColor(8), 0x808080u);
  // Bold text passes even the strictest level, while the warning is held back. The count is
  // therefore 10: eight first lines, "grey" at index 8 and "still bold" at index 9.
  log.SetVerbosity(lvErrors);
  log.AddBold("still bold");
  log.AddWarn("hidden");
  EXPECT_EQ(log.Line(9), "still bold");
  EXPECT_EQ(log.LineCount(), 10);
}

TEST_F(RichLog, WarnAndErrorEventsFireEvenForEmptyOrFilteredMessages) {
  int errors = 0, warnings = 0;
  log.OnError = [&](QObject* sender) {
    EXPECT_EQ(sender, &log);
    ++errors;
  };
  log.OnWarn = [&](QObject*) { ++warnings; };
  // The handlers run whether or not a line is stored: the empty error counts once, the filtered
  // warning counts once, and the log stays empty.
  log.AddError("");
  log.SetVerbosity(lvErrors);
  log.AddWarn("filtered");
  log.AddInfo("");
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(warnings, 1);
  EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(RichLog, MessagesSplitIntoLinesWithNulsAsSpaces) {
  // The length is given because the text contains a NUL, at which a plain C string would end. The
  // 18 bytes give three lines: CR LF counts as one break, and the final CR ends "third" without
  // opening a fourth line.
  log.AddInfo(std::string("a\0b\r\nsecond\nthird\r", 18));
  EXPECT_EQ(log.Lines(), (V{"a b", "second", "third"}));
  log.SetIndent(2);
  log.AddMsg("x");
  EXPECT_EQ(log.Line(3), "  x");
}

TEST_F(RichLog, DateAndTimeGoBeforeTheTextAndEmptyRowsHaveNone) {
  platform::PinClock(platform::FromDateTime(46000.5));
  log.SetInsertDate(true);
  log.SetInsertTime(true);
  log.SetIndent(1);
  log.AddInfo("text");
  log.AddEmptyRow();
  log.AddDateStamp();
  // Noon of 9 December 2025, local time; the date in the locale's short format.
  const std::string date =
      QLocale().toString(QDate(2025, 12, 9), QLocale::ShortFormat).toStdString();
  // The order is indent, date, time, two spaces, then the text.
  EXPECT_EQ(log.Line(0), " " + date + " 12:00:00  text");
  // An empty row is stored as one space; with the indent of 1 that makes two, and no date or time
  // is put before it.
  EXPECT_EQ(log.Line(1), "  ");
  EXPECT_EQ(log.Line(2), " " + date);
  EXPECT_TRUE(log.InsertDate());
  EXPECT_TRUE(log.InsertTime());
}

TEST_F(RichLog, LinesArriveInBatchesWhenTheEventLoopRuns) {
  log.AddInfo("one");
  log.AddInfo("two");
  EXPECT_TRUE(log.document()->isEmpty()); // still pending
  QCoreApplication::processEvents();
  // Two blocks for two lines: the batch leaves no empty block at the end.
  EXPECT_EQ(log.document()->blockCount(), 2);
  // Qt counts the final paragraph separator as a character, so the end of the text is one less
  // than the count. For "one" and "two" that is 8 - 1 = 7, which means the cursor follows the
  // newest line.
  EXPECT_EQ(log.textCursor().position(), log.document()->characterCount() - 1);
}

TEST_F(RichLog, AManyLinedBatchIsAddedOverSeveralPasses) {
  std::string text;
  for (int i = 0; i < 2500; ++i)
    text += "line " + std::to_string(i) + "\n";
  log.AddInfo(text);
  QCoreApplication::processEvents();
  // Asking the document for its block count does not pull in pending lines, so the half-finished
  // state can be seen here. LineCount would complete the batch and hide it.
  const int afterOnePass = log.document()->blockCount();
  EXPECT_GT(afterOnePass, 1);
  EXPECT_LT(afterOnePass, 2500);
  EXPECT_EQ(log.LineCount(), 2500); // a read takes the rest in at once
  EXPECT_EQ(log.Line(2499), "line 2499");
}

TEST_F(RichLog, RemovesOnlyTrailingEmptyRows) {
  log.AddMsg("a\n\nb\n\n\n");
  log.AddMsg("\n");
  // A closing line break ends a row and does not start another: the first message gives five rows
  // and the lone "\n" adds one more, six in all.
  EXPECT_EQ(log.Lines(), (V{"a", "", "b", "", "", ""}));
  log.RemoveLastEmptyRows();
  EXPECT_EQ(log.Lines(), (V{"a", "", "b"}));
  log.Clear();
  // With nothing but empty rows, the removal has to stop at an empty log.
  log.AddMsg("\n\n");
  log.RemoveLastEmptyRows();
  EXPECT_EQ(log.LineCount(), 0);
}

TEST_F(RichLog, SavedRtfReadsBackWithLinesColoursAndBold) {
  log.AddError("error {1} \\ é");
  log.AddBold("bold");
  log.AddWarn("warn");
  log.AddEmptyRow();
  const auto path = testing_support::TestHome() / "log.rtf";
  log.SaveAsRtf(path);
  std::vector<platform::RtfLine> lines;
  // Braces and the backslash are control characters in RTF and é lies outside ASCII, so the first
  // line shows that the text is escaped on saving. An independent reader checks the file before
  // the log's own loader does.
  ASSERT_TRUE(platform::ReadRtf(testing_support::ReadFileBytes(path), lines));
  const std::vector<platform::RtfLine> expected = {
      {platform::RtfRun{"error {1} \\ é", 0x0000FF, false}},
      {platform::RtfRun{"bold", 0x000000, true}},
      {platform::RtfRun{"warn", 0x0058DF, false}},
      {platform::RtfRun{" ", 0x000000, false}},
  };
  EXPECT_EQ(lines, expected);

  TRichLog loaded;
  ASSERT_TRUE(loaded.LoadFromFile(path));
  EXPECT_EQ(loaded.Lines(), (V{"error {1} \\ é", "bold", "warn", " "}));
  EXPECT_EQ(loaded.LineColor(0), 0x0000FFu);
  EXPECT_TRUE(loaded.LineBold(1));
  EXPECT_EQ(loaded.LineColor(2), 0x0058DFu);
}

TEST_F(RichLog, LoadsPlainTextAndRefusesMissingFiles) {
  // The text starts with a UTF-8 byte order mark, which must not end up in the first line, and
  // mixes CR LF with LF endings.
  const auto text = testing_support::WriteTestFile("plain.txt", "\xEF\xBB\xBFone\r\ncaf\xC3\xA9\n");
  ASSERT_TRUE(log.LoadFromFile(text));
  EXPECT_EQ(log.Lines(), (V{"one", "café"}));
  EXPECT_FALSE(log.LoadFromFile(testing_support::TestHome() / "missing.rtf"));
  // A folder is refused like a missing file. Neither failed load may disturb the two lines already
  // there.
  EXPECT_FALSE(log.LoadFromFile(testing_support::TestHome()));
  EXPECT_EQ(log.LineCount(), 2);

  // Adding keeps the present lines and gives the new ones the colour of the level passed in.
  // Unlike LoadFromFile, it reports a missing file by throwing.
  log.AddFromFile(text, lvWarnings);
  EXPECT_EQ(log.Lines(), (V{"one", "café", "one", "café"}));
  EXPECT_EQ(log.LineColor(3), 0x0058DFu);
  EXPECT_THROW(log.AddFromFile(testing_support::TestHome() / "missing.txt", lvInfos), EFileError);
}

TEST_F(RichLog, AppendsPlainTextToAFile) {
  log.AddInfo("a");
  log.AddEmptyRow();
  const auto path = testing_support::WriteTestFile("out.txt", "old\r\n");
  log.AppendToFile(path);
  // The old content stays in front, each added line ends in CR LF, and the empty row is written as
  // its single space.
  EXPECT_EQ(testing_support::ReadFileBytes(path), "old\r\na\r\n \r\n");
}

TEST_F(RichLog, CopyAllPutsTheTextOnTheClipboard) {
  log.AddInfo("a");
  log.AddInfo("b");
  log.CopyAll();
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "a\nb");
}

// Every line reads on the log's light paper, also under a dark style sheet; the hints' grey is
// drawn a shade darker while the line and its saved file keep the logged colour.
TEST_F(RichLog, LinesReadOnTheLogsPaperInEveryLook) {
  // Needed for the hint, which the default level would drop.
  log.SetVerbosity(lvVerbose);
  log.AddHint("a hint");
  log.AddInfo("an info");
  log.AddWarn("a warning");
  // The loop below walks the document itself, so pending lines must be in it beforehand.
  log.FlushPending();
  log.resize(300, 120);
  for (const QString& sheet : {QString(), QString("QTextEdit { background-color: #1e1f22; "
                                                  "color: #e3e5e8; }")}) {
    qApp->setStyleSheet(sheet);
    platform::RenewSignalColours();
    const QImage shot = log.viewport()->grab().toImage();
    // Samples a spot near the bottom right corner, clear of the short lines of text, so that it
    // shows the paper.
    EXPECT_EQ(shot.pixelColor(shot.width() - 4, shot.height() - 4), QColor(Qt::white));
    for (QTextBlock block = log.document()->begin(); block.isValid(); block = block.next())
      if (!block.text().isEmpty()) {
        // The colour is taken from the block's first fragment; an empty block has none, hence the
        // check above.
        const QColor ink = block.begin().fragment().charFormat().foreground().color();
        EXPECT_TRUE(platform::Readable(ink, Qt::white)) << block.text().toStdString();
      }
  }
  // The style sheet belongs to the whole application and would carry over into later tests.
  qApp->setStyleSheet(QString());
  platform::RenewSignalColours();
  const V lines = log.Lines();
  const int hint =
      static_cast<int>(std::find(lines.begin(), lines.end(), "a hint") - lines.begin());
  EXPECT_EQ(log.LineColor(hint), 0x808080u);
  const auto rtf = testing_support::TestHome() / "paper.rtf";
  log.SaveAsRtf(rtf);
  TRichLog loaded;
  ASSERT_TRUE(loaded.LoadFromFile(rtf));
  // The same index fits the loaded log because saving and loading keep the order of the lines.
  EXPECT_EQ(loaded.LineColor(hint), 0x808080u);
}

TEST_F(RichLog, MirrorsOfTheInMemoryLog) {
  // A verbose message below the store's verbosity still shows in a verbose display.
  TRamLog ram;
  ram.RichLog = &log;
  ram.SetVerbosity(lvInfos);
  log.SetVerbosity(lvVerbose);
  ram.AddVerb("quiet");
  EXPECT_EQ(ram.Count(), 0);
  // The store hands the message to the display before applying its own level, so each side filters
  // for itself.
  EXPECT_EQ(log.Lines(), V{"quiet"});
  EXPECT_EQ(log.LineColor(0), 0x808080u);

  // Export shows a bold line as info and the empty row as one black space.
  ram.AddBold("bold");
  ram.AddEmptyRow();
  TRichLog target;
  target.Clear();
  ram.ExportTo(target);
  // "quiet" was never stored, so only two of the display's three lines are exported.
  EXPECT_EQ(target.Lines(), (V{"bold", " "}));
  EXPECT_FALSE(target.LineBold(0));
  EXPECT_EQ(target.LineColor(1), 0u);

  // The argument decides whether the attached display is emptied too: with false it keeps its
  // three lines, with true it loses them.
  ram.Clear(false);
  EXPECT_EQ(log.LineCount(), 3);
  ram.Clear(true);
  EXPECT_EQ(log.LineCount(), 0);
}

} // namespace
} // namespace foundation
