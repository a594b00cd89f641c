/*
 * Exercises the rich-text log widget from adding a message to saving the file: which messages get
 * in, what text, colour and weight a line receives, how lines arrive from an in-memory log and
 * what is written to disk. Each test builds its own log, feeds it and reads it back through its
 * line accessors, so no log state passes between tests. The clock and the message boxes are
 * replaced where a test depends on them, and saved files go below the test home folder.
 */
#include "foundation-legacy/ui/RichLog.h"

#include "foundation-legacy/FileRoutines.h"
#include "platform/Clock.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TextContrast.h"

#include <QApplication>
#include <QClipboard>
#include <gtest/gtest.h>

using legacy::TRamLog;
using legacy::TRichLog;
using V = std::vector<std::string>;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

TEST(LegacyRichLog, FiltersByItsOwnVerbosityAndColoursByLevel) {
  TRichLog log;
  EXPECT_EQ(log.Verbosity(), 2);
  EXPECT_TRUE(log.AutoScroll());
  EXPECT_FALSE(log.InsertTime());
  EXPECT_TRUE(log.Lines().empty());
  log.AddVerb("verbose");
  log.AddHint("hint");
  log.AddInfo("");
  log.AddInfo("info");
  log.AddPath("path");
  log.AddWarn("warn");
  log.AddError("error");
  log.AddBold("bold");
  log.AddMsg("");
  log.AddMsgLvl("seven", 7);
  // At the starting verbosity of 2 the verbose line is dropped, and so is the message of level 7.
  // An empty info text adds no line, while an empty plain message does add one, which is why seven
  // lines remain.
  EXPECT_EQ(log.Lines(), (V{"hint", "info", "path", "warn", "error", "bold", ""}));
  // The colours hold blue in the high byte and red in the low one: 0xFF0000 is the blue of a path,
  // 0x0000FF the red of an error and 0x0058DF an orange.
  const std::vector<foundation::TColor> colours = {0x808080, 0x000000, 0xFF0000,
                                                   0x0058DF, 0x0000FF, 0x000000};
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(log.LineColor(i), colours[static_cast<size_t>(i)]) << i;
  EXPECT_TRUE(log.LineBold(5));
  EXPECT_FALSE(log.LineBold(4));
}

TEST(LegacyRichLog, LinesCarryIndentTimeAndNoBreaks) {
  // The fraction .5 is noon, so the inserted time has to contain "12".
  platform::PinClock(platform::FromDateTime(45000.5));
  TRichLog log;
  log.Indent = 2;
  log.SetInsertTime(true);
  // Carriage return and line feed each turn into a space, so two spaces are expected between the
  // words.
  log.AddInfo("one\r\ntwo");
  log.AddEmptyRow();
  log.AddDateStamp();
  // Unpinned before the checks, because a failing ASSERT leaves the test at once and would keep
  // the clock pinned for later tests.
  platform::UnpinClock();
  const V lines = log.Lines();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 2), "  ");
  EXPECT_NE(lines[0].find("12"), std::string::npos); // the time of day
  EXPECT_TRUE(lines[0].ends_with(" one  two")) << lines[0];
  EXPECT_EQ(lines[1], "  ");
  EXPECT_TRUE(log.InsertTime());
}

TEST(LegacyRichLog, AddJoinsLinesAndAddFormatedKeepsThem) {
  TRichLog log;
  // The length of 6 is given because a plain literal would end at the zero byte. That byte becomes
  // a space too, as the two break characters do.
  log.Add(std::string("a\r\nb\0c", 6));
  log.AddFormated("d\r\ne");
  log.AddFormated("");
  EXPECT_EQ(log.Lines(), (V{"a  b c", "d", "e", ""}));
}

TEST(LegacyRichLog, TakesARamLogsLinesAndItsMessages) {
  // Declared before the log that points to it, so the view is destroyed last.
  TRichLog view;
  TRamLog log;
  log.RichLog = &view;
  log.SetVerbosity(4);
  EXPECT_EQ(view.Verbosity(), 4);
  // A lower number lets more through: the view at 1 shows the verbose line, although the in-memory
  // log at 4 keeps only the bold one.
  view.SetVerbosity(1); // the view filters on its own
  log.AddVerb("v");
  log.AddBold("b");
  EXPECT_EQ(view.Lines(), (V{"v", "b"}));
  // The in-memory log stores the level in front of the text, here "#b#" followed by the message
  // "b".
  EXPECT_EQ(log.Lines(), (V{"#b#b"}));
  log.Clear();
  EXPECT_TRUE(view.Lines().empty());

  TRamLog saved;
  saved.AddBold("bold line");
  saved.AddInfo("info line");
  saved.AddMsg("plain line");
  view.Append(saved);
  // The bold line is not among the lines taken over here, though the clipboard text below has it.
  EXPECT_EQ(view.Lines(), (V{"info line", "plain line"}));

  legacy::CopyToClipboard(saved);
  EXPECT_EQ(QApplication::clipboard()->text().toStdString(),
            "bold line\r\ninfo line\r\nplain line");
}

// Every program on this log shows every level readably: a line too light for the log's paper (the
// hints' grey, the warnings' orange) is drawn in a darker shade, while the line and the saved
// file keep the logged colour.
TEST(LegacyRichLog, EveryLevelReadsWhileTheFileKeepsTheLoggedColour) {
  TRichLog log;
  // Without this the verbose line would be dropped and the indexes used below, 1 for the hint and
  // 4 for the warning, would each be one too high.
  log.SetVerbosity(legacy::lvlVerbose);
  log.AddVerb("Reading the file header.");
  log.AddHint("Done filtering.");
  log.AddInfo("The file holds 12 reads.");
  log.AddPath("/data/run1/reads.fastq");
  log.AddWarn("Some reads have no qualities.");
  log.AddError("Cannot open the output file.");
  log.AddBold("Summary");
  log.AddMsg("The file is indexed");
  log.FlushPending();
  log.resize(420, 260);
  log.show();
  QApplication::processEvents();
  const auto texts = testing_support::MeasureTexts(log, log, log.grab().toImage());
  EXPECT_GE(texts.size(), 8u);
  EXPECT_EQ(testing_support::LowContrastReport(texts).toStdString(), "");
  EXPECT_EQ(log.LineColor(1), 0x808080u);
  EXPECT_EQ(log.LineColor(4), 0x0058DFu);
  const auto rtf = TestHome() / "levels.rtf";
  log.SaveAsRtf(rtf);
  // The saved file is read by the other library's log, so the colours checked are those in the
  // file and not ones remembered by the first widget.
  foundation::TRichLog loaded;
  ASSERT_TRUE(loaded.LoadFromFile(rtf));
  EXPECT_EQ(loaded.LineColor(1), 0x808080u);
  EXPECT_EQ(loaded.LineColor(4), 0x0058DFu);
}

TEST(LegacyRichLog, SavesOnlyWhereItCanWrite) {
  platform::ScopedRecordingUI ui;
  TRichLog log;
  log.AddInfo("first");
  log.AddWarn("second");
  const auto file = TestHome() / "log.txt";
  log.AppendToFile(file);
  // The second call adds the whole log again behind the first copy; it neither replaces the file
  // nor skips lines already written.
  log.AppendToFile(file);
  EXPECT_EQ(ReadFileBytes(file), "first\r\nsecond\r\nfirst\r\nsecond\r\n");
  log.SaveAsRtf(TestHome() / "log.rtf");
  EXPECT_EQ(ReadFileBytes(TestHome() / "log.rtf").substr(0, 5), "{\\rtf");
  EXPECT_TRUE(ui.Boxes().empty());
  // The parent folders do not exist, so the save fails and must report it in exactly one message
  // box.
  log.SaveAsRtf(TestHome() / "no" / "folder" / "log.rtf");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text.rfind("Cannot write to", 0), 0u);
}
