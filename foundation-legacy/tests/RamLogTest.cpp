/*
 * Checks the older in-memory log through its raw lines, which hold a level mark, the indent and
 * the message, as in "#5#  one  two". A message goes to the attached view whatever the verbosity,
 * while the log itself stores it only if its level reaches the verbosity. The tests read the
 * result back raw, as plain text or by level, then carry lines between logs, including to and from
 * the newer log class, with which the raw format is shared.
 */
#include "foundation-legacy/RamLog.h"
#include "foundation-legacy/SampleLog.h"

#include "foundation/clRamLog.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using legacy::TRamLog;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

namespace {

// A view that records what reaches it as "<operation>:<message>".
class RecordingView : public legacy::TLogView {
public:
  // Holds messages and clears in order of arrival; a verbosity change is kept apart, so it never
  // adds to the number of calls.
  std::vector<std::string> calls;
  int verbosity = 0;
  void AddVerb(const std::string& m) override { calls.push_back("Verb:" + m); }
  void AddHint(const std::string& m) override { calls.push_back("Hint:" + m); }
  void AddInfo(const std::string& m) override { calls.push_back("Info:" + m); }
  void AddPath(const std::string& m) override { calls.push_back("Path:" + m); }
  void AddWarn(const std::string& m) override { calls.push_back("Warn:" + m); }
  void AddError(const std::string& m) override { calls.push_back("Error:" + m); }
  void AddBold(const std::string& m) override { calls.push_back("Bold:" + m); }
  void AddMsg(const std::string& m) override { calls.push_back("Msg:" + m); }
  void Clear() override { calls.push_back("Clear"); }
  void SetVerbosity(int level) override { verbosity = level; }
};

// Adds in rising level order, marks 1 to 7 with bold's "b" between 6 and 7, so a verbosity cuts
// off a leading run of these messages.
void AddOneOfEach(TRamLog& log) {
  log.AddVerb("v");
  log.AddHint("h");
  log.AddInfo("i");
  log.AddPath("p");
  log.AddWarn("w");
  log.AddError("e");
  log.AddBold("b");
  log.AddMsg("m");
}

} // namespace

TEST(RamLog, VerbosityFiltersStoredLinesButNotTheView) {
  TRamLog log;
  RecordingView view;
  log.RichLog = &view;
  log.SetVerbosity(4);
  EXPECT_EQ(view.verbosity, 4);
  AddOneOfEach(log);
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#4#p", "#5#w", "#6#e", "#b#b", "#7#m"}));
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Verb:v", "Hint:h", "Info:i", "Path:p", "Warn:w",
                                                  "Error:e", "Bold:b", "Msg:m"}));
  // At 7 even the error "x" is not stored, so the count goes from 5 to 6 with "y" alone.
  log.SetVerbosity(7);
  log.AddError("x");
  log.AddMsg("y");
  EXPECT_EQ(log.Lines().back(), "#7#y");
  EXPECT_EQ(log.Count(), 6);
}

TEST(RamLog, LinesAreFormattedAndJoined) {
  TRamLog log;
  EXPECT_EQ(log.GetText(), "");
  log.Indent = 2;
  log.AddInfo("");
  log.AddWarn("one\r\ntwo");
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"#3#  ", "#5#  one  two"}));
  log.Clear();
  EXPECT_EQ(log.Indent, 0);
  log.AddInfo("a");
  log.AddWarn("b");
  EXPECT_EQ(log.GetText(), "a\r\nb");
  EXPECT_EQ(log.Text(), "a\r\nb");
  EXPECT_EQ(log.Data(), "#3#a\r\n#5#b\r\n");
  EXPECT_EQ(log.GetWarnings(), "b");
  EXPECT_EQ(log.GetLineContent(1), "b");
  log.SetText("c");
  EXPECT_EQ(log.GetMsg(), "c");

  // The empty second line has no level mark and shows up in both the verbose and the error text,
  // whereas the unmarked "z" shows up in neither.
  log.AssignData("#1#x\r\n\r\n#6#y\r\nz");
  EXPECT_EQ(log.GetVerbose(), "x\r\n");
  EXPECT_EQ(log.GetErrors(), "\r\ny");
  log.AssignString("only");
  EXPECT_EQ(log.Data(), "#3#only\r\n");

  log.SaveToFile(TestHome() / "log.txt");
  EXPECT_EQ(ReadFileBytes(TestHome() / "log.txt"), "only");
  EXPECT_ANY_THROW(log.SaveToFile(TestHome() / "no" / "log.txt"));
}

TEST(RamLog, LevelNames) {
  const std::vector<std::string> names = {"Invalid", "Verbose",  "Hints",  "Info",
                                          "Paths",   "Warnings", "Errors", "Invalid"};
  for (int level = 0; level <= 7; ++level)
    EXPECT_EQ(legacy::VerbosityAsString(level), names[static_cast<size_t>(level)]);
}

TEST(RamLog, AppendReaddsThroughTheLevelsAndKeepsTheIndent) {
  TRamLog source;
  AddOneOfEach(source);
  // Data() ends in a line break, so the added text becomes a line of its own. Its mark "x" is no
  // known level, and Append passes it to neither the target's lines nor its view: nine source
  // lines give eight calls.
  source.AssignData(source.Data() + "#x#unknown\r\n");
  TRamLog target;
  RecordingView view;
  target.RichLog = &view;
  target.SetVerbosity(3);
  target.Append(source, 4);
  EXPECT_EQ(target.Indent, 4);
  EXPECT_EQ(target.Lines(), (std::vector<std::string>{"#3#    i", "#4#    p", "#5#    w",
                                                      "#6#    e", "#b#    b", "#7#    m"}));
  EXPECT_EQ(view.calls.size(), 8u);
  target.AddInfo("later");
  EXPECT_EQ(target.Lines().back(), "#3#    later");

  TRamLog copy;
  // Assign takes the lines over with their spaces already in them, so the copy's own indent stays
  // 0.
  copy.Assign(target);
  EXPECT_EQ(copy.Lines(), target.Lines());
  EXPECT_EQ(copy.Indent, 0);
}

TEST(RamLog, OneRawLineFormatWithTheNewerLog) {
  foundation::TRamLog newer;
  newer.AddVerb("v");
  newer.AddImpo("p");
  newer.AddError("e");
  newer.AddBold("b");
  newer.AddMsg("m");
  TRamLog older;
  older.Append(newer, 0);
  EXPECT_EQ(older.Lines(), newer.Lines());

  foundation::TRamLog back;
  back.importRawData(older.Data());
  EXPECT_EQ(back.Lines(), older.Lines());
}

TEST(RamLog, SampleLogPassesTheSampleClassesMessagesOn) {
  TRamLog older;
  older.SetVerbosity(2);
  older.Indent = 1;
  {
    legacy::TSampleLog bridge(older);
    foundation::TRamLog& sampleLog = bridge;
    sampleLog.AddVerb("dropped by the older log's verbosity");
    sampleLog.AddHint("h");
    sampleLog.AddImpo("important");
    sampleLog.AddWarn("w");
    sampleLog.AddMsg("m");
    // Clearing the bridge leaves the older log's lines in place, as the check after the block
    // shows.
    sampleLog.Clear(true);
  }
  EXPECT_EQ(older.Lines(), (std::vector<std::string>{"#2# h", "#4# important", "#5# w", "#7# m"}));
}
