/*
 * Checks reading, editing and saving of INI files, down to the exact bytes on disk. An IniFile
 * holds changes in memory until UpdateFile, Save or its destruction writes them, so the tests read
 * the bytes or open a second IniFile on the same path to see what was stored. Save reports a
 * failure by its result and LastError, while UpdateFile throws.
 */
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/RegularFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TestFifo.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace platform;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;

TEST(IniFile, SectionsAndKeysIgnoreCaseAndKeepTheirFirstSpelling) {
  const fs::path file = TestHome() / "a.ini";
  {
    IniFile ini(file);
    ini.WriteString("MainForm", "LastUsedFolder", "/data/");
    // Finds the entry written above in spite of the other case: the value is replaced, the first
    // spelling of section and key stays.
    ini.WriteString("MAINFORM", "lastusedfolder", "/other/");
    ini.WriteInteger("mainform", "Top", 12);
    ini.UpdateFile();
  }
  EXPECT_EQ(ReadFileBytes(file), "[MainForm]\r\nLastUsedFolder=/other/\r\nTop=12\r\n");
  IniFile ini(file);
  EXPECT_EQ(ini.ReadString("mainFORM", "LASTUSEDFOLDER", ""), "/other/");
  EXPECT_TRUE(ini.SectionExists("MAINFORM"));
  EXPECT_TRUE(ini.ValueExists("mainform", "top"));
  EXPECT_FALSE(ini.ValueExists("mainform", "Left"));
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"MainForm"});
}

TEST(IniFile, WritesCrLfUtf8WithoutBomAndBlankLinesBetweenSections) {
  const fs::path file = TestHome() / "b.ini";
  IniFile ini(file);
  ini.WriteString("A", "Name", "caf\xC3\xA9");
  ini.WriteBool("A", "On", true);
  ini.WriteBool("B", "Off", false);
  ini.WriteFloat("B", "Ratio", 1.5);
  // A line break inside a value would make the rest a line of its own. CR and LF each become a
  // space, hence the two spaces in "one  two".
  ini.WriteString("B", "Broken", "one\r\ntwo");
  ini.UpdateFile();
  EXPECT_EQ(ReadFileBytes(file), "[A]\r\nName=caf\xC3\xA9\r\nOn=1\r\n\r\n[B]\r\nOff=0\r\n"
                                 "Ratio=1.5\r\nBroken=one  two\r\n");
}

TEST(IniFile, ReadsTypedValuesLikeWindows) {
  // Starts with a UTF-8 byte order mark, which must not hide the first section header, and ends
  // its lines with LF alone.
  const fs::path file = WriteTestFile("c.ini", "\xEF\xBB\xBF[S]\n"
                                               "  Int = 42 \n"
                                               "Hex=0x1F\n"
                                               "Neg=-7\n"
                                               "Big=99999999999\n"
                                               "Two=2\n"
                                               "Word=true\n"
                                               "Zero=0\n"
                                               "Dot=2.25\n"
                                               "Comma=2,5\n"
                                               "Eq=a=b\n"
                                               "=default\n");
  IniFile ini(file);
  // Spaces around the key and the value do not count.
  EXPECT_EQ(ini.ReadInteger("S", "Int", -1), 42);
  EXPECT_EQ(ini.ReadInteger("S", "Hex", -1), 31);
  EXPECT_EQ(ini.ReadInteger("S", "Neg", -1), -7);
  EXPECT_EQ(ini.ReadInteger("S", "Big", -1), -1); // out of range gives the default
  // Above 2147483647, the highest 32-bit value, but well within 64 bits.
  EXPECT_EQ(ini.ReadInt64("S", "Big", -1), 99999999999);
  EXPECT_EQ(ini.ReadInteger("S", "Word", -1), -1);
  EXPECT_TRUE(ini.ReadBool("S", "Two", false)); // any integer other than 0
  EXPECT_FALSE(ini.ReadBool("S", "Zero", true));
  EXPECT_TRUE(ini.ReadBool("S", "Word", true)); // not a number: the default
  EXPECT_FALSE(ini.ReadBool("S", "Word", false));
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Dot", 0), 2.25);
  // A comma is taken as the decimal sign as well as a dot.
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Comma", 0), 2.5);
  EXPECT_DOUBLE_EQ(ini.ReadFloat("S", "Word", -3), -3);
  // Only the first equals sign separates key and value.
  EXPECT_EQ(ini.ReadString("S", "Eq", ""), "a=b");
  // A line starting with the equals sign has the empty key, which can be read like another key.
  EXPECT_EQ(ini.ReadString("S", "", ""), "default");
  EXPECT_EQ(ini.ReadString("S", "Missing", "dflt"), "dflt");
}

TEST(IniFile, MalformedLinesAreSkippedButKept) {
  // The unterminated header starts no section, so L still belongs to S. The header [s] continues S
  // instead of starting a second section, and the last line ends with a lone CR.
  const fs::path file = WriteTestFile("d.ini", "orphan=1\r\n"
                                               "[S]\r\n"
                                               "garbage line\r\n"
                                               "; comment=1\r\n"
                                               "\x01\x02\r\n"
                                               "K=V\r\n"
                                               "[unterminated\r\n"
                                               "L=W\r\n"
                                               "[s]\r\n"
                                               "M=X\r");
  IniFile ini(file);
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"S"});
  EXPECT_EQ(ini.ReadSection("S"), (std::vector<std::string>{"K", "L", "M"}));
  EXPECT_EQ(ini.ReadSectionValues("S"), (std::vector<std::string>{"K=V", "L=W", "M=X"}));
  EXPECT_FALSE(ini.ValueExists("S", "; comment"));
  // A key before the first header belongs to no section, not even to one with an empty name.
  EXPECT_EQ(ini.ReadString("", "orphan", "none"), "none");
  // One changed value makes the file be written again; the lines that reading skipped must come
  // through that.
  ini.WriteString("S", "K", "V2");
  ini.UpdateFile();
  const std::string text = ReadFileBytes(file);
  EXPECT_NE(text.find("garbage line\r\n"), std::string::npos);
  EXPECT_NE(text.find("; comment=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("orphan=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("K=V2\r\n"), std::string::npos);
}

TEST(IniFile, Windows1252FileReadsAsText) {
  // A lone E9 byte is not valid UTF-8, so the file is read as Windows-1252 and the letter comes
  // back as the two bytes C3 A9.
  const fs::path file = WriteTestFile("e.ini", "[S]\r\nName=caf\xE9\r\n");
  EXPECT_EQ(IniFile(file).ReadString("S", "Name", ""), "caf\xC3\xA9");
}

TEST(IniFile, EraseSectionAndDeleteKey) {
  IniFile ini(TestHome() / "f.ini");
  ini.WriteString("A", "x", "1");
  ini.WriteString("A", "y", "2");
  ini.WriteString("B", "z", "3");
  // Both removals use another case than the writes. The checks below see the state in memory, as
  // nothing has been saved yet.
  ini.DeleteKey("a", "X");
  ini.EraseSection("b");
  EXPECT_EQ(ini.ReadSectionValues("A"), std::vector<std::string>{"y=2"});
  EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
  ini.DeleteKey("missing", "x"); // no effect, no failure
}

TEST(IniFile, DestructorSavesPendingChanges) {
  // The folder "sub" does not exist yet, so the save on destruction has to make it too.
  const fs::path file = TestHome() / "sub" / "g.ini";
  { IniFile(file).WriteInteger("S", "N", 5); }
  EXPECT_EQ(IniFile(file).ReadInteger("S", "N", 0), 5);
}

TEST(IniFile, FailedSaveKeepsTheOldFile) {
  const fs::path file = WriteTestFile("ini/h.ini", "[S]\r\nOld=1\r\n");
  IniFile ini(file);
  // 4096 characters go far beyond the limit of 100 bytes set below.
  ini.WriteString("S", "New", std::string(4096, 'x'));

  // A file-size limit below the new content makes the write fail half-way, as a full disk does.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. With the signal
  // ignored, the write fails with an error instead.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered; the hard limit stays, so the process may raise the soft one
  // again afterwards.
  small.rlim_cur = 100;
  setrlimit(RLIMIT_FSIZE, &small);
  // The limit holds for every file this process writes, so the result is kept and checked once the
  // limit and the signal handler are back.
  const bool saved_ok = ini.Save();
  EXPECT_THROW(ini.UpdateFile(), EIniFileException);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_FALSE(saved_ok);
  EXPECT_FALSE(ini.LastError().empty());
  EXPECT_EQ(ReadFileBytes(file), "[S]\r\nOld=1\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
      << "no temporary file left behind";
  EXPECT_TRUE(ini.Save()); // the change is still in memory
  EXPECT_EQ(IniFile(file).ReadString("S", "New", "").size(), 4096u);
}

// A pipe in the INI file's place is never opened (which would wait for a writer), a folder is
// never read: the user is told what it is, values read as defaults, and nothing replaces it.
TEST(IniFile, PipesAndFoldersAreRefusedForWhatTheyAre) {
  const testing_support::TTestFifo fifo(TestHome() / "pipe.ini");
  fs::create_directory(TestHome() / "folder.ini");
  const std::pair<fs::path, const char*> cases[] = {{fifo.Path(), kNotRegularFile},
                                                    {TestHome() / "folder.ini", kFolderNotFile}};
  for (const auto& [path, reason] : cases) {
    ScopedRecordingUI ui;
    std::unique_ptr<IniFile> ini;
    // Made on the heap because the object is created inside the lambda, used after it, and
    // destroyed before the last check of the round.
    ASSERT_TRUE(fifo.Finishes([&] { ini = std::make_unique<IniFile>(path); })) << path;
    EXPECT_EQ(ini->ReadString("S", "K", "default"), "default");
    // Loading shows exactly one box, and the read above adds no second one.
    ASSERT_EQ(ui.Boxes().size(), 1u);
    EXPECT_EQ(ui.Boxes()[0].text,
              "The settings file cannot be used. " + path.string() + ": " + reason);
    ini->WriteString("S", "K", "v");
    EXPECT_FALSE(ini->Save());
    EXPECT_EQ(ini->LastError(), path.string() + ": " + reason);
    // The change is still unsaved, so destruction is one more chance to write it. The check after
    // it shows that the pipe or folder outlasts that too.
    ini.reset();
    EXPECT_EQ(NotRegularFileReason(path), reason) << "still what it was";
  }
}

TEST(IniFile, FloatTextIsShortAndUsesDot) {
  // Text has at most 15 significant digits: 17 would show 0.1 as 0.10000000000000001, and 1.0 / 3
  // ends after fifteen threes. A whole number has no decimal part.
  EXPECT_EQ(IniFile::FloatToText(0.1), "0.1");
  EXPECT_EQ(IniFile::FloatToText(-2.0), "-2");
  EXPECT_EQ(IniFile::FloatToText(1.0 / 3), "0.333333333333333");
}
