/*
 * Tests the combination list from its bytes on disk up to the checks made when a project loads it.
 * One generated list serves both the exact layout test and the damaged-file cases, which are made
 * by altering its bytes. The loading test works on real files in the test home and moves from a
 * missing hit matrix to a bad column number and then to a valid list. Text exports are compared as
 * whole strings, line ends included.
 */
#include "apps/mixora/CombinationList.h"
#include "RecordingSink.h"
#include "apps/mixora/DesignFiles.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace mixora;
using mixora::testing::RecordingSink;
using mixora::testing::Words;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The last column reaches 599, so column numbers above 255 are covered, and 300 groups need both
// count words of the header.
TCombinationList ThreeHundredGroupsOfFour() {
  TCombinationList list;
  list.Step = 4;
  list.MaxHit = 57;
  for (uint16_t g = 0; g < 300; ++g)
    list.Groups.push_back({uint16_t(g + 1), uint16_t(g + 2), uint16_t(g + 3), uint16_t(g + 300)});
  return list;
}

} // namespace

TEST(CombinationList, ThreeHundredGroupsOfFourMakeA2612ByteFile) {
  const TCombinationList list = ThreeHundredGroupsOfFour();
  const std::string file = (TestHome() / "ProbeMixes.step3a").string();
  std::string error;
  ASSERT_TRUE(WriteCombinationFile(list, file, error)) << error;
  const std::string bytes = ReadFileBytes(file);
  // A header of 212 bytes plus 300 groups x 4 columns x 2 bytes = 2612.
  ASSERT_EQ(bytes.size(), 2612u);
  // 300 = 1 x 256 + 44.
  EXPECT_EQ(bytes.substr(0, 14), Words({4, 4, 1, 44, 57, 4, 0}));
  EXPECT_EQ(bytes.substr(14, 198), std::string(198, '\0'));
  EXPECT_EQ(bytes.substr(212, 8), Words({1, 2, 3, 300}));
  // The last group starts at 212 + 299 x 8 = 2604.
  EXPECT_EQ(bytes.substr(2604), Words({300, 301, 302, 599}));

  TCombinationList back;
  ASSERT_TRUE(ReadCombinationFile(back, error, file));
  EXPECT_EQ(error, "");
  EXPECT_EQ(back.Groups, list.Groups);
  EXPECT_EQ(back.Step, 4);
  EXPECT_EQ(back.MaxHit, 57);
  EXPECT_EQ(back.Optimized, 0);
}

TEST(CombinationList, ReaderRefusesWhatItCannotTrust) {
  std::string good;
  {
    std::string error;
    good = CombinationFileBytes(ThreeHundredGroupsOfFour(), error);
  }
  // Bytes 212 and 213 are the first column number after the header. Columns count from 1, because
  // column 0 of the grid holds the target names.
  std::string zeroColumn = good;
  zeroColumn[212] = zeroColumn[213] = 0;
  struct Case {
    std::string bytes, error;
  } cases[] = {
      {Words({3}) + good.substr(2), "Invalid file version\r\n"},
      {good.substr(0, 100), "The file is shorter than its header\r\n"},
      {good.substr(0, good.size() - 2),
       "The file holds fewer probe mixes than its header announces (300)\r\n"},
      {zeroColumn, "Invalid probe number 0 in the list\r\n"},
  };
  for (const Case& c : cases) {
    // The cases break the version word, the header, the last group (cut short by one word) and a
    // column number. Each must leave the list empty and name the file after the message, whereas a
    // missing file is named before it.
    const auto file = WriteTestFile("bad.step3", c.bytes);
    TCombinationList list;
    std::string error;
    EXPECT_FALSE(ReadCombinationFile(list, error, file.string()));
    EXPECT_EQ(error, c.error + file.string());
    EXPECT_TRUE(list.Groups.empty());
  }
  TCombinationList list;
  std::string error;
  const std::string missing = (TestHome() / "none.step3").string();
  EXPECT_FALSE(ReadCombinationFile(list, error, missing));
  EXPECT_EQ(error, missing + "\r\nFile not found!");
}

// An empty list must be refused before the file is opened for writing, or the earlier content
// would be lost.
TEST(CombinationList, AnEmptyListLeavesTheOldFileAlone) {
  const auto file = WriteTestFile("ProbeMixes.step3b", "old");
  std::string error;
  EXPECT_FALSE(WriteCombinationFile({}, file.string(), error));
  EXPECT_EQ(error, "No probe mix was found !");
  EXPECT_EQ(ReadFileBytes(file), "old");
  RecordingSink sink;
  EXPECT_FALSE(SaveCombinationList({}, file.string(), sink));
  EXPECT_TRUE(sink.LoggedIn("Error saving combinations as ProbeMixes.step3b", TLogColour::Red));
}

TEST(CombinationList, ListsBeyondTheHeaderWordsAreRefused) {
  // Words 2 and 3 hold 24 bits: the largest count they can carry is 2^24 - 1.
  EXPECT_EQ(MaxCombinationGroups, 16777215u);
  EXPECT_EQ(CombinationCountError(MaxCombinationGroups), "");
  EXPECT_EQ(CombinationCountError(MaxCombinationGroups + 1),
            "Too many probe mixes for a combination file: 16777216 (at most 16777215)");
}

TEST(CombinationList, LoadingChecksTheHitMatrixAndTheColumnNumbers) {
  const std::string project = (TestHome() / "Proj").string() + "/";
  RecordingSink sink;
  TMismatchGrid grid;
  TCombinationList list;
  std::string error;
  // No hit matrix: an error, never an empty error with an empty list.
  EXPECT_FALSE(LoadCombinations(grid, project, project + FinalListFile, list, error, sink));
  // Only the start of the message is compared; searching from position 0 makes this a prefix test.
  EXPECT_EQ(error.rfind("Mismatch table 2 cannot be loaded!\r\n", 0), 0u);

  TMismatchGrid matrix;
  matrix.SetSize(3, 2); // two probes
  std::filesystem::create_directories(project);
  ASSERT_TRUE(matrix.SaveTable(project + HitMatrixFile, error));
  // The braces hold groups, step, biggest hit and the optimized flag. Width 3 means one name
  // column plus two probes, so column 3 lies one past the end, while the pair 1 and 2 written
  // later passes.
  ASSERT_TRUE(WriteCombinationFile({{{1, 3}}, 2, 1, 0}, project + FinalListFile, error));
  EXPECT_FALSE(LoadCombinations(grid, project, project + FinalListFile, list, error, sink));
  EXPECT_EQ(error,
            "The list names probe 3 but the hit matrix has 2 probes\r\n" + project + FinalListFile);
  ASSERT_TRUE(WriteCombinationFile({{{1, 2}}, 2, 1, 0}, project + FinalListFile, error));
  EXPECT_TRUE(LoadCombinations(grid, project, project + FinalListFile, list, error, sink));
  EXPECT_TRUE(sink.LoggedIn("\r\nSTATISTICS: \r\n Number of probe mixes: 1\r\n Number of probes in "
                            "one group: 2\r\n Biggest hit: 1\r\n Optimizate: 0\r\n Step: 2",
                            TLogColour::Green));
}

TEST(CombinationList, TextExports) {
  TMismatchGrid grid;
  grid.SetSize(3, 2);
  grid.SetCell(1, 0, "a.fasta");
  grid.SetCell(2, 0, "b.fasta");
  // The delta is cut, not rounded, to two decimals: 1.456 appears as 1.45, where rounding would
  // give 1.46.
  EXPECT_EQ(FinalListText(grid, {{1, 2}}, {1.456L}, "R\r\nS"),
            "R\r\nS\r\n\r\n\r\n\r\na.fasta\r\nb.fasta\r\nDelta Tm: 1.45\r\n \r\n");
  // This export prints bare column numbers, so unlike the final list it needs no grid to look up
  // names.
  EXPECT_EQ(
      CombinationsText({{1, 2}, {2, 7}}),
      "List of gropus of probes after the cleaning the crosshybridized ones\r\n 1 2\r\n 2 7\r\n");
}
