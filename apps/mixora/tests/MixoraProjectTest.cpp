/*
 * Checks where a Mixora project lives on disk and how files are brought into it. The first test
 * builds the demo project under the test home and looks up an earlier result file there; the
 * second imports over existing files with two different overwrite answers and reads the bytes
 * back.
 */
#include "apps/mixora/MixoraProject.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mixora;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(MixoraProject, DemoFolderAndSubfoldersLiveInTheUsersDataFolder) {
  const std::string demo = GetDemoProjectFolder();
  // The path ends in a slash, so sub-folder and file names can be appended to it directly.
  EXPECT_EQ(demo, (TestHome() / ".config/Mixora/Demo project/").string());
  CreateProjectSubfolders(demo);
  for (const char* sub : ProjectSubfolders)
    EXPECT_TRUE(std::filesystem::is_directory(demo + sub)) << sub;
  EXPECT_EQ(MixoraIniFile(), (TestHome() / ".config/Mixora/Mixora.INI").string());
  EXPECT_EQ(EarlierResultFile(demo), "");
  WriteTestFile(".config/Mixora/Demo project/ProbeMixes.step3a", "x");
  EXPECT_EQ(EarlierResultFile(demo), "ProbeMixes.step3a");
}

TEST(MixoraProject, NoToAllKeepsEveryExistingFileAndCopiesTheNewOnes) {
  const auto a = WriteTestFile("in/a.fasta", "new a");
  const auto b = WriteTestFile("in/b.fasta", "new b");
  const auto c = WriteTestFile("in/c.fasta", "new c");
  WriteTestFile("dest/a.fasta", "old a");
  WriteTestFile("dest/b.fasta", "old b");
  int questions = 0;
  const int copied = ImportFiles({a.string(), b.string(), c.string()},
                                 (TestHome() / "dest").string(), [&](const std::string&) {
                                   ++questions;
                                   return TOverwriteAnswer::NoToAll;
                                 });
  // One question settles both a.fasta and b.fasta; c.fasta has no namesake in dest, so it is
  // copied unasked.
  EXPECT_EQ(copied, 1);
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(ReadFileBytes(TestHome() / "dest/a.fasta"), "old a");
  EXPECT_EQ(ReadFileBytes(TestHome() / "dest/b.fasta"), "old b");
  EXPECT_EQ(ReadFileBytes(TestHome() / "dest/c.fasta"), "new c");

  // The earlier NoToAll does not outlast its call: here both existing files are replaced.
  EXPECT_EQ(ImportFiles({a.string(), b.string()}, (TestHome() / "dest").string(),
                        [](const std::string&) { return TOverwriteAnswer::YesToAll; }),
            2);
  EXPECT_EQ(ReadFileBytes(TestHome() / "dest/b.fasta"), "new b");
}
