/*
 * Exercises the file helpers on real files below the test home: existence checks, listing, text
 * and byte access, copying, deleting, locks, path surgery and special folders. Tests that use the
 * fixture collect message boxes in a recorder, so they can compare the exact text and caption as
 * well as the returned value. Failures surface in several ways, as a result code, a message box or
 * an exception, and the tests pin down which one a helper uses. Steps often build on files left by
 * earlier steps of the same test, so their order matters.
 */
#include "foundation/ccIO.h"

#include "platform/Assert.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace foundation;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The title set here is the first half of the expected captions, as in "Tester - Error". The
// recorder lives as long as the test, so its boxes add up over the calls.
class ccIO : public ::testing::Test {
protected:
  void SetUp() override { platform::SetApplicationTitle("Tester"); }
  platform::ScopedRecordingUI ui;
  fs::path home = TestHome();
};

std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

size_t EntriesIn(const fs::path& folder) {
  // Counts direct children without descending. The empty braces make the end iterator.
  return static_cast<size_t>(std::distance(fs::directory_iterator(folder), {}));
}

} // namespace

TEST_F(ccIO, ExistenceTestsTellWhatIsWrong) {
  fs::create_directories(home / "dir");
  EXPECT_TRUE(FolderExists(home / "dir"));
  // A trailing space is part of the name on this platform and must not be trimmed away.
  EXPECT_FALSE(FolderExists((home / "dir").string() + " "));
  EXPECT_TRUE(DirectoryExistMsg(home / "dir"));
  EXPECT_TRUE(ui.Boxes().empty());

  EXPECT_FALSE(DirectoryExistMsg(""));
  EXPECT_FALSE(DirectoryExistMsg(home / "none"));
  EXPECT_FALSE(DirectoryExistMsg("relative/none"));
  EXPECT_FALSE(FileExistsMsg(""));
  EXPECT_FALSE(FileExistsMsg(home / "none.txt"));
  // One text for each failing call above, in call order. The relative path gets its own message
  // rather than the one for a missing folder.
  const std::vector<std::string> expected = {
      "DirectoryExistMsg: No folder specified!",
      "Folder does not exist:\r\n" + (home / "none").string(),
      "A relative path was provided instead of a full path!\r\nrelative/none", "No file specified!",
      "File does not exist!\r\n" + (home / "none.txt").string()};
  ASSERT_EQ(ui.Boxes().size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(ui.Boxes()[i].text, expected[i]);
    EXPECT_EQ(ui.Boxes()[i].caption, "Tester - Error");
    EXPECT_EQ(ui.Boxes()[i].flags, platform::MB_OK | platform::MB_ICONERROR);
  }
}

// Why an input file cannot be read, found without opening it: a pipe would block the reader.
TEST_F(ccIO, InputFileProblemNamesWhatThePathIs) {
  const auto file = WriteTestFile("in.txt", "text");
  const auto pipe = TestHome() / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::pair<std::filesystem::path, std::string> cases[] = {
      {file, ""},
      {TestHome() / "missing.txt", kNoSuchFile},
      {TestHome(), kFolderNotFile},
      {pipe, kNotRegularFile},
      {"/dev/null", kNotRegularFile},
  };
  for (const auto& [path, problem] : cases)
    EXPECT_EQ(InputFileProblem(path), problem) << path;
  if (::geteuid() != 0) { // no permission keeps root out
    // With no permission bits left, the file still exists and is regular, so unreadable is the one
    // reason that remains.
    std::filesystem::permissions(file, std::filesystem::perms::none);
    EXPECT_EQ(InputFileProblem(file), kUnreadableFile);
  }
  std::string head;
  ASSERT_TRUE(ReadFileHead(WriteTestFile("head.txt", "abcdef"), 4, head));
  EXPECT_EQ(head, "abcd");
  // The buffer still holds "abcd" from the previous read. Getting "ab" shows that it is replaced,
  // and that a file shorter than the limit is no error.
  ASSERT_TRUE(ReadFileHead(WriteTestFile("short.txt", "ab"), 4, head));
  EXPECT_EQ(head, "ab");
}

// 0 means the folder was already there, 1 that it was created, parents included, and -1 that it
// could not be made. An empty path is a caller's mistake and raises an assertion instead.
TEST_F(ccIO, ForceDirectoriesHasThreeResults) {
  EXPECT_EQ(ForceDirectories(home), 0);
  EXPECT_EQ(ForceDirectories(home / "a/b/c"), 1);
  EXPECT_TRUE(FolderExists(home / "a/b/c"));
  const auto file = WriteTestFile("plain.txt", "x");
  EXPECT_EQ(ForceDirectories(file / "sub"), -1);
  EXPECT_THROW(ForceDirectories(""), platform::EAssertionFailed);

  EXPECT_FALSE(ForceDirectoriesMsg(file / "sub"));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot create folder: " + (file / "sub").string() +
                                    "\r\nProbably you are trying to write to a folder to which you "
                                    "don't have write permissions, or, the folder you want to "
                                    "create is invalid.");
}

TEST_F(ccIO, ListFilesOfMatchesMasksCaseInsensitively) {
  // abab1 ends in the right letters but has no dot, so *.ab1 must pass it over. The mixed-case
  // extensions check that case is ignored.
  for (const char* name : {"x/a.ab1", "x/B.SCF", "x/notes.txt", "x/abab1", "x/sub/c.Ab1",
                           "x/sub/deeper/d.scf", "x/sub/e.txt"})
    WriteTestFile(name, "");
  const auto x = home / "x";
  // The third argument selects full paths over bare names, the fourth descends into subfolders.
  // Results are sorted because directory order is not fixed.
  EXPECT_EQ(Sorted(ListFilesOf(x, "*.ab1;*.scf", false, false)),
            (std::vector<std::string>{"B.SCF", "a.ab1"}));
  EXPECT_EQ(Sorted(ListFilesOf(x, "*.ab1; *.scf", true, true)),
            Sorted({(x / "a.ab1").string(), (x / "B.SCF").string(), (x / "sub/c.Ab1").string(),
                    (x / "sub/deeper/d.scf").string()}));
  // Seven is the whole tree, abab1 included: *.* also matches names without a dot.
  EXPECT_EQ(ListFilesOf(x, "*.*", false, true).size(), 7u);
  // Folders listed with full paths end in a delimiter; the bare names in the next check do not.
  EXPECT_EQ(Sorted(ListSubFolders(x, true, true)),
            Sorted({(x / "sub/").string(), (x / "sub/deeper/").string()}));
  EXPECT_EQ(ListSubFolders(x, false, false), std::vector<std::string>{"sub"});

  EXPECT_THROW(ListFilesOf(home / "none", "*", true, false), EFileError);
  try {
    ListSubFolders(home / "none", true, false);
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "Folder does not exist! \r\n" + (home / "none").string());
  }
  // Exactly 248 characters is already refused, with a message box and an empty list, where a
  // missing folder raises EFileError.
  EXPECT_TRUE(ListFilesOf(std::string(248, 'a'), "*", true, false).empty());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Path is longer than 248 characters!");
}

TEST(ccIOMasks, WildcardMatching) {
  // A question mark stands for exactly one character, so a?c accepts abc but not ac. A star may
  // cover dots, as in x.tar.gz, and a mask must cover the whole name, so a.ab1x fails.
  const std::vector<std::tuple<const char*, const char*, bool>> cases = {
      {"a.ab1", "*.AB1", true},   {"a.ab1x", "*.ab1", false}, {"noext", "*.*", true},
      {"abc", "a?c", true},       {"ac", "a?c", false},       {"x.tar.gz", "*.gz", true},
      {"report", "rep*rt", true}, {"a.scf", "*.ab1", false}};
  for (const auto& [name, mask, expected] : cases)
    EXPECT_EQ(MatchesMask(name, mask), expected) << name << " ~ " << mask;
}

TEST_F(ccIO, WriteTestLeavesNothingBehindAndKeepsFiles) {
  fs::create_directories(home / "w");
  // The argument may be a folder, an existing file or a file yet to be made. Checking must leave
  // no probe file in the folder, keep the existing file's data and not create the new one.
  EXPECT_TRUE(CanWriteToFolder(home / "w"));
  EXPECT_EQ(EntriesIn(home / "w"), 0u);
  const auto file = WriteTestFile("w/keep.txt", "data");
  EXPECT_TRUE(CanWriteToFolder(file));
  EXPECT_EQ(ReadFileBytes(file), "data");
  EXPECT_TRUE(CanWriteToFolder(home / "w/new.txt"));
  EXPECT_FALSE(fs::exists(home / "w/new.txt"));
  EXPECT_FALSE(CanWriteToFolder(home / "none/new.txt"));

  // A link planted under the probe's old fixed name is never followed.
  fs::create_symlink(home / "victim", home / "w/WriteAccessTest.DeleteMe");
  EXPECT_TRUE(CanWriteToFolder(home / "w"));
  // The link points to a file that does not exist. Opening it for creation would have made victim,
  // so its absence shows that the link was not followed.
  EXPECT_FALSE(fs::exists(home / "victim"));

  // Root can write despite the missing write bit, so this part would fail for that user.
  if (::geteuid() != 0) {
    fs::create_directories(home / "ro");
    fs::permissions(home / "ro", fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(CanWriteToFolderMsg(home / "ro"));
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].caption, "Tester - Warning");
    EXPECT_EQ(ui.Boxes()[0].text, CannotWriteToText((home / "ro").string()));
    fs::permissions(home / "ro", fs::perms::owner_all);
  }
  EXPECT_EQ(CannotWriteToText("/x"),
            "Cannot write to \"/x\"\r\n\r\nPossilbe cause:\r\n * the file/folder is read-only\r\n"
            " * the file/folder is locked by other program\r\n * you don't have necessary "
            "privileges to write there\r\n * the drive is not ready\r\n\r\nYou can try to:\r\n"
            " * use a different folder\r\n * change the privileges (or contact the admin to do "
            "it)\r\n * run the program with elevated rights (as administrator)");
}

TEST_F(ccIO, TextFilesWithAndWithoutByteOrderMark) {
  // The folder t does not exist yet; the first write has to create it.
  const auto file = home / "t/new.txt";
  StringToFile(file, "caf\xC3\xA9", true, true);
  EXPECT_EQ(ReadFileBytes(file), "\xEF\xBB\xBF"
                                 "caf\xC3\xA9");
  StringToFile(file, "\r\nmore", false, true); // appends, no mark in the middle
  EXPECT_EQ(ReadFileBytes(file), "\xEF\xBB\xBF"
                                 "caf\xC3\xA9\r\nmore");
  // The mark is stripped on reading, so callers see just the text.
  EXPECT_EQ(FileToString(file), "caf\xC3\xA9\r\nmore");
  EXPECT_EQ(FileToTSL(file), (std::vector<std::string>{"caf\xC3\xA9", "more"}));

  // The A variant stores one byte per character: é becomes E9 instead of C3 A9, and no mark is
  // written.
  StringToFileA(file, "caf\xC3\xA9", true);
  EXPECT_EQ(ReadFileBytes(file), "caf\xE9");
  // There is no mark, and a lone E9 is not valid UTF-8. The byte is decoded as a single-byte
  // character and returned as UTF-8.
  EXPECT_EQ(FileToString(file), "caf\xC3\xA9");
  // The length 6 is passed because the text contains zero bytes, which would otherwise end the
  // string early. FF FE announces little-endian units: 0068 is h and 00E9 is é.
  EXPECT_EQ(FileToString(WriteTestFile("u16.txt", std::string("\xFF\xFEh\0\xE9\0", 6))),
            "h\xC3\xA9");
  // FE FF announces big-endian units. D83D DE00 join into U+1F600, the four bytes F0 9F 98 80,
  // while DC00 has no partner and becomes the replacement character EF BF BD.
  EXPECT_EQ(
      FileToString(WriteTestFile("u16be.txt", std::string("\xFE\xFF\xD8\x3D\xDE\x00\xDC\x00", 8))),
      "\xF0\x9F\x98\x80\xEF\xBF\xBD"); // a pair, then a lone surrogate
  EXPECT_EQ(FileSizeOf(file), 4);
  EXPECT_EQ(FileSizeOf(home / "none"), -1);
  EXPECT_EQ(FileSizeAsText(file), "4 bytes");
  EXPECT_EQ(FileSizeAsText(home / "none"), "0 (file does not exist)");
  // Returns the stored bytes as they are, whereas FileToString above converted the same file to
  // UTF-8.
  EXPECT_EQ(ReadFileToString(file), "caf\xE9");
  // Dates are counted in days, and 40000 falls in 2009, so a file written now lies well above it.
  // A missing file gives -1 instead of an exception.
  EXPECT_GT(FileDateTime(file), 40000.0);
  EXPECT_EQ(FileDateTime(home / "none"), -1);
  EXPECT_EQ(EntriesIn(home / "t"), 1u); // no temporary files left

  // The last argument chooses between appending (false) and replacing the content (true).
  EXPECT_TRUE(AppendBytesToFile(file, "!", false));
  EXPECT_EQ(ReadFileBytes(file), "caf\xE9!");
  EXPECT_TRUE(AppendBytesToFile(file, "new", true));
  EXPECT_EQ(ReadFileBytes(file), "new");
}

TEST_F(ccIO, FilesOf2GBAndMoreAreNotRead) {
  // A sparse file: the size is there without the bytes.
  const auto big = home / "big.bin";
  const int fd = ::open(big.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  // 2147483647 is 2^31 - 1, one byte short of 2 GB, and is already refused. The result is an empty
  // string plus a message box.
  const bool sized = ::ftruncate(fd, 2147483647) == 0;
  ::close(fd);
  // The skip leaves the test at once, so the descriptor is closed before it.
  if (!sized) GTEST_SKIP() << "no sparse files here";
  EXPECT_EQ(ReadFileToString(big), "");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text,
            "File is larger than 2GB! Only files below 2GB are supported.\r\n" + big.string());
  EXPECT_EQ(ui.Boxes()[0].caption, "Tester - Error");
}

TEST_F(ccIO, CopyMoveAndDelete) {
  const auto src = WriteTestFile("src/a.ab1", "A");
  WriteTestFile("src/sub/b.ab1", "B");
  WriteTestFile("dst/a.ab1", "old");
  // With false as last argument an existing target is kept and the copy reports failure; the next
  // copy passes true and replaces it.
  EXPECT_FALSE(CopyFileAs(src, home / "dst/a.ab1", false));
  EXPECT_EQ(ReadFileBytes(home / "dst/a.ab1"), "old");
  EXPECT_TRUE(CopyFileToFolder(src, home / "dst", true));
  EXPECT_EQ(ReadFileBytes(home / "dst/a.ab1"), "A");
  EXPECT_FALSE(CopyFileAs(home / "none", home / "dst/x", true));

  // The result counts the files that were not copied. Subfolders are searched but flattened, so
  // sub/b.ab1 lands directly in flat. In the second run both targets exist and may not be
  // overwritten, hence 2.
  EXPECT_EQ(CopyFilesToFolder(home / "src", home / "flat", false, "*.ab1"), 0);
  EXPECT_EQ(ReadFileBytes(home / "flat/b.ab1"), "B");
  EXPECT_EQ(CopyFilesToFolder(home / "src", home / "flat", false, "*.ab1"), 2);

  EXPECT_TRUE(MoveFileToFolder(home / "flat/b.ab1", home / "moved", false));
  EXPECT_FALSE(fs::exists(home / "flat/b.ab1"));
  // dst already holds a.ab1, so the move is refused and the source stays, which leaves the
  // following MoveFileReplace something to move.
  EXPECT_FALSE(MoveFileToFolder(home / "flat/a.ab1", home / "dst", false));
  EXPECT_TRUE(MoveFileReplace(home / "flat/a.ab1", home / "dst/a.ab1"));

  // A folder goes together with its contents, here without the recycle bin and without a question.
  EXPECT_TRUE(ShellDeleteFile(home / "moved", false, false, true));
  EXPECT_FALSE(fs::exists(home / "moved"));
  // The answer has to be queued before the call that asks. No makes the call return false and
  // leaves the folder in place.
  ui.QueueAnswer(platform::IDNO);
  EXPECT_FALSE(ShellDeleteFile(home / "dst", false, true, false));
  EXPECT_TRUE(fs::exists(home / "dst"));
}

TEST_F(ccIO, RecycleBinIsTheFreedesktopTrash) {
  // The space and the percent sign are there to test escaping in the trash record. The second file
  // has the same name in another folder, to force a clash.
  const auto file = WriteTestFile("doc s/r%1.txt", "x");
  WriteTestFile("other/r%1.txt", "y");
  EXPECT_TRUE(ShellDeleteFile(file, true, false, true));
  EXPECT_TRUE(ShellDeleteFile(home / "other/r%1.txt", true, false, true));
  const auto trash = home / ".local/share/Trash";
  EXPECT_EQ(ReadFileBytes(trash / "files/r%1.txt"), "x");
  // The clash is solved by adding a number, so the first trashed file is not overwritten.
  EXPECT_EQ(ReadFileBytes(trash / "files/r%1.txt 2"), "y");
  // The record holds the original path percent-encoded: the space becomes %20 and the percent sign
  // %25. The stored file itself keeps its plain name. Just the start is compared, as the deletion
  // date varies.
  const std::string info = ReadFileBytes(trash / "info/r%1.txt.trashinfo");
  EXPECT_EQ(
      info.rfind("[Trash Info]\nPath=" + (home / "doc%20s/r%251.txt").string() + "\nDeletionDate=",
                 0),
      0u)
      << info;
  EXPECT_FALSE(MoveToTrash(home / "none"));
}

TEST_F(ccIO, FileIsLockedSeesLocksOfOthers) {
  const auto file = WriteTestFile("lock.txt", "x");
  EXPECT_FALSE(FileIsLocked(file));
  const int fd = ::open(file.c_str(), O_RDONLY);
  // A flock lock belongs to the open file description, not to the process. A separate open of the
  // same file therefore meets the lock even within this one process.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(FileIsLocked(file));
  ::close(fd);
  EXPECT_THROW(FileIsLocked(home / "none"), EFileError);
}

TEST(ccIOPaths, SurgeryAndChecks) {
  EXPECT_EQ(TrailPathDelimiter("/a/b"), "/a/b/");
  EXPECT_EQ(TrailPathDelimiter(""), "");
  EXPECT_EQ(ExtractFolder("/a/b/c.txt", false), "/a/b/");
  // The second argument silences the error: true gives an empty string for an invalid path, false
  // raises EFileError with the path in the message.
  EXPECT_EQ(ExtractFolder("/a/?.txt", true), "");
  try {
    ExtractFolder("/a/?.txt", false);
    ADD_FAILURE();
  } catch (const EFileError& e) {
    EXPECT_EQ(std::string(e.what()), "The path is invalid!\r\n/a/?.txt");
  }
  // Just the last extension is removed, and the dot in the folder a.b is not taken for one, as the
  // next check shows.
  EXPECT_EQ(ExtractOnlyName("/a.b/c.tar.gz"), "c.tar");
  EXPECT_EQ(ExtractOnlyName("/a.b/c"), "c");
  EXPECT_EQ(ExtractFileExtUp("/a/c.ab1"), ".AB1");
  EXPECT_EQ(PrefixFileName("/a/c.txt", "x_"), "/a/x_c.txt");
  EXPECT_EQ(AppendToFileName("/a/c.fasta", " RC"), "/a/c RC.fasta");
  // The outer spaces are trimmed, while the colon, star, question mark and tab each become an
  // underscore. The last two underscores stand for the question mark and the tab.
  EXPECT_EQ(CorrectFilename(" a:b*c?\t ", "_"), "a_b_c__");
  // The limit covers the whole path, and the extension survives: /ab/ and .txt take 8 of the 12
  // characters, leaving 4 for the name.
  EXPECT_EQ(ShortenFileName("/ab/cdefgh.txt", 12), "/ab/cdef.txt");
  EXPECT_EQ(ShortenFileName("/ab/c.txt", 12), "/ab/c.txt");
  // Characters, not bytes: a name of accented letters is cut between them.
  EXPECT_EQ(ShortenFileName("/ab/\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9.txt", 10),
            "/ab/\xC3\xA9\xC3\xA9.txt");
  // This path has 10 characters but 12 bytes, so it fits as it is.
  EXPECT_EQ(ShortenFileName("/ab/\xC3\xA9\xC3\xA9.txt", 10), "/ab/\xC3\xA9\xC3\xA9.txt");
  EXPECT_EQ(ExtractLastFolder("/x/yy/file.txt"), "yy");
  EXPECT_EQ(ExtractLastFolder("/x/yy/"), "yy");
  // Without a delimiter there is no folder part, so the name is not mistaken for one.
  EXPECT_EQ(ExtractLastFolder("file.txt"), "");
  EXPECT_EQ(ExtractParentFolder("/x/yy/"), "/x/");
  EXPECT_EQ(ExtractParentFolder("yy"), "");
  EXPECT_TRUE(HasValidPathChars("/a/b c.txt"));
  EXPECT_FALSE(HasValidPathChars("/a/b|c"));
  EXPECT_FALSE(HasValidPathChars(""));
  EXPECT_TRUE(HasNoStrayColon("C:\\a"));
  EXPECT_TRUE(HasNoStrayColon("\\\\?\\C:\\a"));
  EXPECT_FALSE(HasNoStrayColon("C:\\a:b"));
  EXPECT_TRUE(HasNoStrayColon("  "));
  EXPECT_TRUE(IsExecutableFile("/a/setup.exe"));
  EXPECT_TRUE(IsExecutableFile("run.Ps1"));
  EXPECT_FALSE(IsExecutableFile("/a/trace.ab1"));
  EXPECT_EQ(DriveLetterToNumber('a'), 1);
  EXPECT_EQ(DriveLetterToNumber('C'), 3);
}

TEST(ccIOPaths, NamesFromOutsideDataStayInsideTheirFolder) {
  const fs::path folder = "/data/out";
  for (const char* name : {"../../etc/passwd", "..", ".", "", "a/b", "/abs", "x\\..\\y"}) {
    const fs::path p = SafeChildPath(folder, name);
    // Joining ../../etc/passwd unchanged would give another parent, so this shows that separators
    // in the name do not survive. For ".." the parent would still be the folder, which is why the
    // last component is checked as well.
    EXPECT_EQ(p.parent_path(), folder) << name;
    EXPECT_NE(p.filename(), "..");
    EXPECT_NE(p.filename(), ".");
  }
  EXPECT_EQ(SanitizeFileName("Sample 1: ok?"), "Sample 1_ ok_");
  // The two bytes of é are bytes 255 and 256. A cut after byte 255 would split it, so the whole
  // character goes and 254 letters remain.
  const std::string longName = std::string(254, 'a') + "\xC3\xA9" + "tail";
  const std::string cut = SanitizeFileName(longName);
  EXPECT_EQ(cut, std::string(254, 'a')); // never splits a character
}

TEST_F(ccIO, TheMountThatHoldsAPath) {
  EXPECT_TRUE(DriveIsReady(home));
  EXPECT_GT(DriveFreeSpace(home), 0);
  // Free space for a missing path is -1, not 0, so a full disk can be told from a wrong path. The
  // text form shows both as zero.
  EXPECT_EQ(DriveFreeSpace(home / "none"), -1);
  EXPECT_EQ(DriveFreeSpaceText(home / "none"), "0 Bytes");
  EXPECT_EQ(GetDriveTypeOf(home / "none"), DRIVE_NO_ROOT_DIR);
  EXPECT_FALSE(DriveIsReady(home / "none"));
}

TEST_F(ccIO, SpecialFoldersEndWithADelimiter) {
  EXPECT_EQ(GetStartMenuFolder().string(), (home / ".local/share/applications/").string());
  for (const auto& folder : {GetMyDocumentsFolder(), GetDesktopFolder(), GetTempFolder()})
    EXPECT_EQ(folder.string().back(), '/') << folder;

  EXPECT_EQ(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY, false), GetDesktopFolder());
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, false), GetMyDocumentsFolder());
  EXPECT_EQ(GetSpecialFolder(CSIDL_APPDATA, false).string(), (home / ".config/").string());
  EXPECT_EQ(GetWindowsFolder().string(), "/usr/");
  // An unknown folder number yields an empty path, even when creation is requested.
  EXPECT_TRUE(GetSpecialFolder(0x7FFF, true).empty());
  const auto documents = GetMyDocumentsFolder();
  std::error_code ec;
  // The documents folder is removed first, so that the call with true has to create it again.
  fs::remove_all(documents, ec);
  EXPECT_EQ(GetSpecialFolder(CSIDL_PERSONAL, true), documents);
  EXPECT_TRUE(FolderExists(documents));
}

TEST_F(ccIO, EmptyDirectoryKeepsTheFolder) {
  WriteTestFile("e/a/b.txt", "x");
  EmptyDirectory(home / "e");
  EXPECT_TRUE(FolderExists(home / "e"));
  EXPECT_EQ(EntriesIn(home / "e"), 0u);
}
