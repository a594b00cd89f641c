/*
 * Checks number texts, searching and cutting, then file names, folders, masks and copying, mostly
 * against literal results. Tests that need files of their own make them with WriteTestFile, and
 * message boxes are collected by ScopedRecordingUI.
 */
#include "oldlib/FindFile.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace oldlib;
using testing_support::TestHome;
using testing_support::WriteTestFile;

// Cutting goes toward zero, so -7.125 gives "-7.12". 0.3 is passed as a double, which lies a
// little below 0.3; with 15 significant digits it becomes 0.3 again before the cut, which
// otherwise would give "0.29". A text without a point, such as that of 1e20, has nothing to cut.
TEST(OldStrings, Real2StrCutsFixedPointText) {
  struct Case {
    int decimals;
    long double value;
    const char* text;
  } cases[] = {
      {1, 3.99L, "3.9"},
      {2, 5.0L, "5"},
      {1, 12.3456L, "12.3"},
      {0, 12.3456L, "12."},
      {2, 0.3, "0.3"},
      {2, -7.125L, "-7.12"},
      // A small number is never written with an exponent, so it is never cut to "1.5E".
      {6, 1.5e-5L, "0.000015"},
      {2, 1.5e-5L, "0.00"},
      {2, 1e20L, "100000000000000000000"},
      {2, 0.0L, "0"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Real2Str(c.decimals, c.value), c.text) << double(c.value);
}

TEST(OldStrings, SearchingAndCutting) {
  EXPECT_EQ(LastPos(".", "a.b.c"), 4);
  EXPECT_EQ(LastPos("x", "a.b.c"), 0);
  EXPECT_EQ(PosFrom("b", "abcabc", 1), 2);
  // Starting at the first "c" skips the "b" at 2, yet the result still counts from the start of
  // the text.
  EXPECT_EQ(PosFrom("b", "abcabc", 3), 5);
  EXPECT_EQ(PosFrom("", "abc", 1), 0);
  EXPECT_EQ(CopyFromTo("abcdef", 2, 4), "bcd");
  EXPECT_EQ(CutPrefix("abcdef", "xyz"), "def");
  EXPECT_EQ(ReverseText("abc"), "cba");
  EXPECT_EQ(ReplaceString("aXbxc", "x", "--"), "a--b--c");
  EXPECT_EQ(SplitToStringList("a|b||c|", "|"), (std::vector<std::string>{"a", "b", "", "c"}));
  EXPECT_EQ(Min3(3, -1, 2), -1);
  EXPECT_EQ(Int2Str64(-5000000000LL), "-5000000000");
}

TEST(OldFiles, NamesAndFolders) {
  EXPECT_EQ(ExtractLastFolder("/a/b/c/"), "c");
  EXPECT_EQ(ExtractLastFolder("plain"), "plain");
  // Each of ":", "/", "?" and 0x01 becomes one "_", so the length stays the same.
  EXPECT_EQ(CorrectFilename("a:b/c?\x01", '_'), "a_b_c__");
  platform::ScopedRecordingUI ui;
  EXPECT_FALSE(FolderExistsMsg("relative/path"));
  EXPECT_FALSE(FileExistsMsg(""));
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text, "A relative path was provided instead of a full path!\r\n"
                                "relative/path");
  EXPECT_EQ(ui.Boxes()[1].text, "No file specified!");
}

TEST(OldFiles, AppFoldersAndVersion) {
  EXPECT_EQ(GetAppSystemFolder(), TrailPathDelimiter(GetAppFolder()) + "system/");
  if (!IsAdmin()) {
    const std::string data = GetAppDataFolder("Mixora");
    EXPECT_EQ(data, GetSpecialFolder(26) + "Mixora/");
    EXPECT_TRUE(FolderExists(data));
  }
  EXPECT_EQ(GetSpecialFolder(99), "");
  const std::string full = GetAppVersionFull();
  EXPECT_EQ(std::count(full.begin(), full.end(), '.'), 3);
  // Holds as long as the fourth part of the program's version is 0.
  EXPECT_EQ(GetAppVersion() + ".0", full);
}

TEST(OldFiles, FindFilesMatchesMasksBelowTheFolder) {
  // The file below ".hid" matches the mask but must not turn up in the results, as hidden folders
  // are skipped.
  for (const char* name : {"a.gb", "sub/b.gbk", "sub/c.gbwithparts", "d.fasta", "sub/.hid/e.gb"})
    WriteTestFile(std::string("find/") + name, "x");
  const std::string root = (TestHome() / "find").string();
  std::vector<std::string> list;
  // With true, false the subfolders are searched and bare names come back; with false, true the
  // search stays in the top folder and gives full paths.
  FindFiles(root, "*.gb*", list, true, false);
  EXPECT_EQ(list, (std::vector<std::string>{"a.gb", "b.gbk", "c.gbwithparts"}));
  list.clear();
  FindFiles(root, "*.gb*", list, false, true);
  EXPECT_EQ(list, (std::vector<std::string>{root + "/a.gb"}));
  EXPECT_TRUE(MatchesMask("X.FASTA", "*.fasta"));
  EXPECT_FALSE(MatchesMask("x.fast", "*.fasta"));
  EXPECT_TRUE(MatchesMask("ab", "a?"));
}

TEST(OldFiles, CopyFileToKeepsAnExistingTargetUnlessAsked) {
  const auto a = WriteTestFile("a.txt", "new");
  const auto b = WriteTestFile("b.txt", "old");
  // A refused copy reports false and leaves the target's bytes alone.
  EXPECT_FALSE(CopyFileTo(a.string(), b.string(), false));
  EXPECT_EQ(testing_support::ReadFileBytes(b), "old");
  EXPECT_TRUE(CopyFileTo(a.string(), b.string(), true));
  EXPECT_EQ(testing_support::ReadFileBytes(b), "new");
}
