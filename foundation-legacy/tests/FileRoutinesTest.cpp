/*
 * Checks the path, file, folder, text and number helpers of the legacy layer against literal
 * results. The tests share no objects of their own; those that need files create them below the
 * test home folder and read them back byte for byte. Failures come in three forms, and the tests
 * tell them apart: an exception whose text is compared, a special return value such as 0, -1 or an
 * empty optional, and a message box caught by the recording UI. Within a test the order of steps
 * matters, because later calls work on the files that earlier ones left.
 */
#include "foundation-legacy/FileRoutines.h"

#include "platform/Assert.h"
#include "platform/Folders.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using namespace legacy;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// Takes its list by value, so the caller's stays as it was. Sorting makes the comparisons
// independent of the order in which a folder's entries are listed.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

} // namespace

TEST(FileRoutines, PathsAndNames) {
  EXPECT_EQ(ExtractFolder("name.txt"), "");
  EXPECT_EQ(ExtractFolder("/a/b/name.txt"), "/a/b/");
  EXPECT_EQ(MessageOf([] { ExtractFolder(""); }), "The path cannot be empty!");
  // Without an extension the text comes back whole, folder included. With one, the folder and only
  // the last extension go.
  EXPECT_EQ(ExtractNameNoExt("/a/folder"), "/a/folder");
  EXPECT_EQ(ExtractNameNoExt("/a/reads.fastq.gz"), "reads.fastq");
  // Each forbidden character, the tab included, becomes one "_", so "?\t" gives "__". The drive
  // colon and both kinds of slash stay.
  EXPECT_EQ(CorrectPath("C:\\data/why?\tnot|*.txt", '_'), "C:\\data/why__not__.txt");

  const fs::path file = WriteTestFile("isfolder/file", "x");
  EXPECT_FALSE(IsFolder(file));
  EXPECT_TRUE(IsFolder(file.parent_path()));
  EXPECT_FALSE(IsFolder(TestHome() / "none"));

  // AppName is a global that the ini path is built from, as folder and as file name, so it has to
  // be set before the call.
  AppName = "Torvane Visual Flowrigline";
  const fs::path ini = GetAppIniFileName(true);
  EXPECT_EQ(ini, platform::ConfigHomeFolder() / AppName / (AppName + ".ini"));
  EXPECT_TRUE(fs::is_directory(ini.parent_path()));
  EXPECT_EQ(MessageOf([] { GetAppDataFolder("a/b", false); }), "Invalid chars in AppName2: a/b");
  // An empty filename() means that the path ends in a separator; the folder's own name is then
  // found through parent_path().
  EXPECT_EQ(GetAppSystemFolder().filename(), "");
  EXPECT_EQ(GetAppSystemFolder().parent_path().filename(), "system");
}

TEST(FileRoutines, GetFileSizeAndFilesInUse) {
  platform::ScopedRecordingUI ui;
  const fs::path file = WriteTestFile("size.bin", std::string(1234, 'x'));
  EXPECT_EQ(GetFileSize(file), 1234);
  EXPECT_FALSE(IsFileInUse(file));
  EXPECT_FALSE(IsFileInUse(TestHome() / "none"));
  // A missing file is reported twice, by an exception and by a box. Exactly one box also shows
  // that the IsFileInUse calls above stayed silent.
  EXPECT_EQ(MessageOf([&] { GetFileSize(TestHome() / "none"); }),
            "GetFileSize - File does not exist!");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "File \"" + (TestHome() / "none").string() + "\" does not exist");
  EXPECT_EQ(ui.Boxes()[0].flags & platform::MB_ICONMASK, platform::MB_ICONINFORMATION);
}

TEST(FileRoutines, StringToFileWritesAndAppends) {
  platform::ScopedRecordingUI ui;
  const fs::path file = TestHome() / "deep" / "folder" / "text.txt";
  // Without ForceFolder a missing folder is an error, and nothing is written.
  EXPECT_THROW(StringToFile(file, "x", true, false), EFileError);
  EXPECT_FALSE(fs::exists(file.parent_path()));
  StringToFile(file, "h\xC3\xA9llo", true, true);
  EXPECT_EQ(ReadFileBytes(file), "h\xC3\xA9llo"); // UTF-8 without a byte-order mark

  // Appending to 8-bit text: ASCII goes in byte for byte, anything else converts the file.
  const fs::path ansi = WriteTestFile("ansi.txt", "caf\xE9");
  // With the third argument false the text is appended; with true the file is written anew.
  StringToFile(ansi, " ok", false, false);
  EXPECT_EQ(ReadFileBytes(ansi), "caf\xE9 ok");
  StringToFile(ansi, " \xC3\xA0", false, false);
  // The old byte E9 becomes C3 A9 behind a new byte-order mark. The literal is split after \xBF
  // because a hex escape takes in every hex digit that follows, and "caf" consists of such digits.
  EXPECT_EQ(ReadFileBytes(ansi), "\xEF\xBB\xBF"
                                 "caf\xC3\xA9 ok \xC3\xA0");
  // The file is UTF-8 by now, so this append must neither add a second mark nor convert the
  // earlier text again.
  StringToFile(ansi, " \xC3\xA8", false, false);
  EXPECT_EQ(ReadFileBytes(ansi), "\xEF\xBB\xBF"
                                 "caf\xC3\xA9 ok \xC3\xA0 \xC3\xA8");

  // A folder that cannot be made: the box tells why and nothing is written.
  const fs::path blocked = WriteTestFile("blocker", "file") / "sub" / "t.txt";
  // "blocker" is a plain file, so no folder can exist below it. Unlike the missing folder without
  // ForceFolder, this does not throw.
  StringToFile(blocked, "x", true, true);
  EXPECT_FALSE(fs::exists(blocked));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text.rfind("Cannot create folder: ", 0), 0u);
}

TEST(FileRoutines, StringToFileAKeepsEveryByte) {
  const fs::path file = TestHome() / "a.txt";
  StringToFileA(file, "\xE9\xFF\x80", true, false);
  // These two bytes would be one letter in UTF-8, but here they are added as they are, with no
  // mark and no conversion.
  StringToFileA(file, "\xC3\xA9", false, false);
  EXPECT_EQ(ReadFileBytes(file), "\xE9\xFF\x80\xC3\xA9");
}

TEST(FileRoutines, MergeFilesNeverTakesItsOwnOutput) {
  const fs::path folder = TestHome() / "fna";
  WriteTestFile("fna/a.fna", ">a\r\nACGT");
  WriteTestFile("fna/b.FNA", ">b\r\nTTTT");
  WriteTestFile("fna/c.txt", "not merged");
  const fs::path out = folder / "merged.fna";
  // The mask ignores case, so b.FNA counts. The separator goes before each file, the first
  // included, and either file may come first.
  EXPECT_EQ(MergeFiles(folder, "*.fna", out, false, "\r\n"), 2);
  const std::string merged = ReadFileBytes(out);
  EXPECT_TRUE(merged == "\r\n>a\r\nACGT\r\n>b\r\nTTTT" || merged == "\r\n>b\r\nTTTT\r\n>a\r\nACGT");
  // Again: the output now matches the mask too, and is still left out.
  fs::remove(out);
  StringToFile(out, "", true, false);
  EXPECT_EQ(MergeFiles(folder, "*.fna", out, false, "\r\n"), 2);
  // Only the size is compared, since the order may differ: twice 2 bytes of separator and 8 of
  // content, 20 in all.
  EXPECT_EQ(ReadFileBytes(out).size(), merged.size());

  // Appended to itself, a file takes its content once (it is not read while it grows).
  const fs::path self = WriteTestFile("self.txt", "ab");
  AppendFileTo(self, self, "|");
  EXPECT_EQ(ReadFileBytes(self), "ab|ab");

  EXPECT_EQ(MergeFiles(TestHome() / "none", "*", TestHome() / "none.out", false, ""), 0);
  EXPECT_FALSE(fs::exists(TestHome() / "none.out"));
}

TEST(FileRoutines, ListFilesOfAndFolderCopies) {
  WriteTestFile("list/a.job", "1");
  WriteTestFile("list/b.txt", "2");
  WriteTestFile("list/c.dat", "3");
  WriteTestFile("list/sub/d.JOB", "4");
  WriteTestFile("list/sub/deeper/e.txt", "5");
  const fs::path folder = TestHome() / "list";
  EXPECT_EQ(Sorted(*ListFilesOf(folder, "*.job;*.txt", false, false)),
            (std::vector<std::string>{"a.job", "b.txt"}));
  // Masks are separated by ";" and ignore case. The last argument takes in subfolders, the one
  // before it asks for full paths.
  EXPECT_EQ(Sorted(*ListFilesOf(folder, "*.job;*.txt", false, true)),
            (std::vector<std::string>{"a.job", "b.txt", "d.JOB", "e.txt"}));
  EXPECT_EQ(ListFilesOf(folder, "*.dat", true, false)->front(), (folder / "c.dat").string());
  // A missing folder gives no value at all, which a caller can tell from an empty list.
  EXPECT_FALSE(ListFilesOf(TestHome() / "none", "*", true, true).has_value());

  EXPECT_EQ(CopyFolderContent(folder, TestHome() / "copy", false), 0);
  EXPECT_EQ(ReadFileBytes(TestHome() / "copy/sub/deeper/e.txt"), "5");
  WriteTestFile("list/a.job", "changed");
  // The result counts the files not copied: all five already exist in the target. A missing source
  // gives -1 instead.
  EXPECT_EQ(CopyFolderContent(folder, TestHome() / "copy", false), 5); // nothing replaced
  EXPECT_EQ(CopyFolderContent(TestHome() / "none", TestHome() / "copy2", false), -1);
}

TEST(FileRoutines, RenameFolderMovesOrMergesAndRefusesPaths) {
  WriteTestFile("run/old/x.txt", "new x");
  WriteTestFile("run/old/y.txt", "y");
  WriteTestFile("run/target/x.txt", "old x");
  fs::path newPath;
  // The target exists, so the folders are merged: x.txt is replaced, y.txt is added and the old
  // folder disappears.
  RenameFolder(TestHome() / "run" / "old", "target", true, newPath);
  EXPECT_EQ(newPath, TestHome() / "run" / "target");
  EXPECT_FALSE(fs::exists(TestHome() / "run" / "old"));
  EXPECT_EQ(ReadFileBytes(newPath / "x.txt"), "new x");
  EXPECT_EQ(ReadFileBytes(newPath / "y.txt"), "y");

  RenameFolder(newPath, "renamed", false, newPath);
  EXPECT_TRUE(fs::is_directory(TestHome() / "run" / "renamed"));
  // A folder renamed to its own name keeps its content.
  RenameFolder(newPath, "renamed", true, newPath);
  EXPECT_EQ(ReadFileBytes(TestHome() / "run" / "renamed" / "y.txt"), "y");
  // ".." holds no separator and "C:x" no slash, yet both are refused like the real paths.
  for (const std::string name : {"C:x", "../escape", "a/b", ".."})
    EXPECT_EQ(MessageOf([&] { RenameFolder(newPath, name, true, newPath); }),
              "The input folder cannot be a full path!\r\n" + name);
  EXPECT_TRUE(fs::is_directory(TestHome() / "run" / "renamed"));
}

TEST(FileRoutines, Texts) {
  EXPECT_EQ(FindLineWith("one\r\ntwo words\nthree", "wo"), "two words");
  EXPECT_EQ(FindLineWith("one", "x"), "");
  EXPECT_EQ(CopyBetween("a<b>c<d>", "<", ">"), "b");
  EXPECT_EQ(CopyBetween("a<b", "<", ">"), "");
  // Positions count from 1, which leaves 0 free for "not found".
  EXPECT_EQ(LastPos("/", "a/b/c"), 4);
  EXPECT_EQ(LastPos("/", "abc"), 0);
  EXPECT_EQ(WrapText("ACGTAC", 3), "ACG\r\nTAC\r\n");
  // Unlike WrapText, no line break follows the last piece here.
  EXPECT_EQ(WrapTextA("ACGTA", 3), "ACG\r\nTA");
  std::string s = "abcdefgh";
  InsertEvery(" ", s, 3);
  // The short group comes first: 8 letters split as 2, 3 and 3.
  EXPECT_EQ(s, "ab cde fgh");
  // Only line breaks go, never a letter.
  const std::vector<std::pair<std::string, std::string>> enters = {
      {"a\r\n", "a"}, {"a\r", "a"}, {"a\n", "a"}, {"a\nb", "a\nb"}, {"ab", "ab"}, {"", ""}};
  for (const auto& [text, expected] : enters)
    EXPECT_EQ(RemoveLastEnter(text), expected) << text;
  EXPECT_EQ(RemoveDigitsA("a1b22c"), "abc");
  EXPECT_EQ(CopyTo("key=value;rest", 1, ";"), "key=value");
  EXPECT_EQ(CopyTo("key=value", 1, ";"), "");
  // An empty field in the middle is kept, but the one after a closing separator is not.
  EXPECT_EQ(SplitToStringList("a;;b;", ";"), (std::vector<std::string>{"a", "", "b"}));
  // The first argument is the number of decimals; below 1000 the number stays plain.
  EXPECT_EQ(FormatBigNumber(1, 1500), "1.5 K");
  EXPECT_EQ(FormatBigNumber(2, 2500000), "2.50 M");
  EXPECT_EQ(FormatBigNumber(1, 999), "999");
}

TEST(FileRoutines, NumbersBasesAndDurations) {
  EXPECT_EQ(Min3(3, -1, 2), -1);
  EXPECT_EQ(Max3(3, 9, 2), 9u);
  uint16_t word = 0x1234;
  SwapBytes16(word);
  EXPECT_EQ(word, 0x3412);
  EXPECT_EQ(ByteSwap32(0x11223344u), 0x44332211u);
  EXPECT_EQ(ByteSwap64(0x1122334455667788ull), 0x8877665544332211ull);
  // Bytes are numbered from the most significant, 1 to 4.
  EXPECT_EQ(GetByteOf(1, 0x11223344u), 0x11);
  EXPECT_EQ(GetByteOf(4, 0x11223344u), 0x44);
  EXPECT_THROW(GetByteOf(5, 1), platform::EAssertionFailed);

  EXPECT_EQ(ComplementBase('A'), 'T');
  EXPECT_EQ(ComplementBase('g'), 'c');
  EXPECT_EQ(ComplementBase('U'), 'A');
  EXPECT_EQ(ComplementBase('N'), 'N');
  EXPECT_EQ(ComplementBase('-'), '-');
  EXPECT_TRUE(SameBase('a', 'A'));
  EXPECT_FALSE(SameBase('a', 'C'));
  // Gives the other base of a two-base code: R stands for A or G, so without A it is G. A base
  // outside the code, such as C for R, fails the assertion.
  EXPECT_EQ(ExtractBase('R', 'A'), 'G');
  EXPECT_EQ(ExtractBase('Y', 'T'), 'C');
  EXPECT_EQ(MessageOf([] { ExtractBase('r', 'A'); }), "Low case base in ExtractBase! Base1: r");
  EXPECT_EQ(MessageOf([] { ExtractBase('R', 'a'); }), "Low case base in ExtractBase! Base2: a");
  EXPECT_THROW(ExtractBase('R', 'C'), platform::EAssertionFailed);

  EXPECT_EQ(FormatDuration(59), "0m  59s");
  EXPECT_EQ(FormatDuration(3725), "1h 2m  5s");
  // 90061 is 86400 + 3600 + 60 + 1; once days appear, the seconds are left out.
  EXPECT_EQ(FormatDuration(90061), "1 days 1h 1m ");
  EXPECT_EQ(FormatDuration(8 * 86400 + 2 * 3600), "8 days 2h ");
}
