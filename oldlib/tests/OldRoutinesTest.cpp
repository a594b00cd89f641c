/*
 * Checks text, path, file and message box routines, and TRamLog, against exact results.
 * ScopedRecordingUI collects the boxes a test causes, so their count, text and caption can be
 * compared, and files are written below TestHome().
 */
#include "oldlib/OldRoutines.h"
#include "oldlib/OldRamLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace oldlib;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

// The blank before CRLF stays, and one blank after it goes with the marker. WrapString puts a
// break behind each full row, so six letters at 3 end with one, while the seventh, alone in its
// row, has none.
TEST(OldRoutines, TextRoutinesKeepTheirRules) {
  EXPECT_EQ(UnescapeEnters("A CRLF B"), "A \r\nB");
  EXPECT_EQ(UnescapeEnters("x CRLFy"), "x \r\ny");
  EXPECT_EQ(WrapString("ABCDEF", 3), "ABC\r\nDEF\r\n");
  EXPECT_EQ(WrapString("ABCDEFG", 3), "ABC\r\nDEF\r\nG");
  EXPECT_EQ(RemoveControlChars(std::string("a\x01\tb\r\n\x1f", 7)), "a\tb\r\n");
  EXPECT_EQ(RemoveEnters("a\r\nb\n"), "ab");
}

TEST(OldRoutines, TheBugReportShowsNothingForAnEmptyTextAndBreaksItsLines) {
  platform::ScopedRecordingUI ui;
  MsgBugReport("Here", "");
  EXPECT_TRUE(ui.Boxes().empty());
  MsgBugReport("Here", "one CRLF two");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].caption, "Error in Here");
  // Finding the text at position 0 tests the beginning only and leaves the rest of the message
  // free.
  EXPECT_EQ(ui.Boxes()[0].text.rfind("one \r\ntwo\r\n\r\nPlease report this error to us", 0), 0u);
}

TEST(OldRoutines, ExtractOnlyNameCutsAtTheLastPoint) {
  EXPECT_EQ(ExtractOnlyName("/x/readme"), "readme");
  EXPECT_EQ(ExtractOnlyName("/x/a.b.fasta"), "a.b");
  EXPECT_EQ(ExtractOnlyName("/x/.FASTA"), "");
}

TEST(OldRoutines, CreateFolderNeedsAFullPath) {
  EXPECT_FALSE(CreateFolder("abc"));
  EXPECT_TRUE(CreateFolder("/"));
  const std::string deep = (TestHome() / "a/b/c/").string();
  EXPECT_TRUE(CreateFolder(deep));
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  // 0 means that the folder is already there, which holds here because of the CreateFolder call
  // above.
  EXPECT_EQ(ForceDirectories(deep), 0);
}

TEST(OldRoutines, StringToFileAppendsOrCreates) {
  const std::string file = (TestHome() / "log.txt").string();
  // The third argument chooses replacing: with false the text is appended, and a missing file is
  // created.
  EXPECT_TRUE(StringToFile(file, "one", false));
  EXPECT_TRUE(StringToFile(file, "two", false));
  EXPECT_EQ(ReadFileBytes(file), "onetwo");
  EXPECT_TRUE(StringToFile(file, "new", true));
  EXPECT_EQ(ReadFileBytes(file), "new");
  // 8-bit text: a character of the code page is one byte.
  EXPECT_TRUE(StringToFile(file, "\xC3\xA9", true));
  EXPECT_EQ(ReadFileBytes(file), "\xE9");
}

TEST(OldRoutines, StringToFileIntoAMissingFolderFailsWithTheWriteMessage) {
  platform::ScopedRecordingUI ui;
  const std::string file = (TestHome() / "missing/x.txt").string();
  // The fourth argument asks for the message box when the write fails, here because the parent
  // folder is missing.
  EXPECT_FALSE(StringToFile(file, "x", true, true));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text.rfind("Cannot write to \"" + file + "\" because you don't", 0), 0u);
}

// Error and warning boxes carry the program's name, as the newer libraries' boxes do.
TEST(OldRoutines, MessageBoxesNameTheProgram) {
  platform::ScopedRecordingUI ui;
  ShowError("");
  ShowError("First. CRLF Second.");
  ShowWarning("w");
  ShowMsg("m");
  // Four calls give three boxes, because the empty text shows none.
  ASSERT_EQ(ui.Boxes().size(), 3u);
  EXPECT_EQ(ui.Boxes()[0].text, "First. \r\nSecond.");
  EXPECT_EQ(ui.Boxes()[0].caption, "oldlib_core_tests - Error");
  EXPECT_EQ(ui.Boxes()[0].flags & platform::MB_ICONMASK, platform::MB_ICONERROR);
  EXPECT_EQ(ui.Boxes()[1].caption, "oldlib_core_tests - Warning");
  EXPECT_EQ(ui.Boxes()[2].caption, platform::ApplicationTitle());
}

TEST(OldRamLog, GivesEachLevelAsOneText) {
  TRamLog log;
  log.AddInfo("i1");
  log.AddError("e1");
  log.AddWarn("w1");
  log.AddError("e2");
  EXPECT_EQ(log.Lines()[0], "#I#i1");
  EXPECT_EQ(log.ErrorText(), "e1\r\ne2");
  EXPECT_EQ(log.WarningText(), "w1");
  // AllText keeps the order of adding across the levels, and the "#I#" mark seen in Lines is left
  // out.
  EXPECT_EQ(log.AllText(), "i1\r\ne1\r\nw1\r\ne2");
  TRamLog other;
  other.Assign(log);
  EXPECT_EQ(other.Count(), 4);
}
