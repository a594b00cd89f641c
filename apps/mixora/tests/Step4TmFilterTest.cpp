/*
 * Filters the final step 3 list by the GC spread within each mix and checks what is saved and
 * logged. Each test first writes a hit matrix, and a final list if it has groups, into a project
 * folder; OptimizeTm then gets an empty grid and works from those files. The outcomes covered are
 * a saved list, no mix left and no input list.
 */
#include "apps/mixora/Step4TmFilter.h"
#include "RecordingSink.h"
#include "apps/mixora/CombinationList.h"
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/Step3Combinations.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mixora;
using mixora::testing::RecordingSink;
using testing_support::TestHome;

namespace {

// Hit matrix of three probes with GC 40, 41.4 and 41.5 (GC constant 1: deltas 1.4 and 1.5).
std::string ProjectWithList(const TCombinationList& List) {
  const std::string project = (TestHome() / "Proj").string() + "/";
  std::filesystem::create_directories(project);
  TMismatchGrid grid;
  grid.SetSize(4, 2);
  const long double gc[] = {0, 40, 41.4L, 41.5L};
  for (int c = 1; c <= 3; ++c) {
    grid.SetCell(c, 0, "p" + std::to_string(c) + ".fasta");
    grid.SetProbeGc(c, gc[c]);
  }
  std::string error;
  // EXPECT, not ASSERT: a failed ASSERT returns without a value, which a function returning a
  // string cannot do.
  EXPECT_TRUE(grid.SaveTable(project + HitMatrixFile, error));
  // A list without groups writes no file, which is how the last test gets its missing input.
  if (!List.Groups.empty()) {
    EXPECT_TRUE(WriteCombinationFile(List, project + FinalListFile, error));
  }
  return project;
}

} // namespace

TEST(Step4, KeepsTheMixesAtOrUnderTheThreshold) {
  const std::string project = ProjectWithList({{{1, 2}, {1, 3}}, 3, 9, 1});
  TMismatchGrid grid;
  RecordingSink sink;
  // The threshold is 1 + 45 / 100 = 1.45, between the two spreads: (1,2) at 1.4 stays and (1,3) at
  // 1.5 goes.
  const TStep4Result result = OptimizeTm(grid, project, TmTolerance("1", "45"), 1, sink);
  EXPECT_TRUE(result.Saved);
  EXPECT_EQ(result.Kept, 1u);
  TCombinationList kept;
  std::string error;
  ASSERT_TRUE(ReadCombinationFile(kept, error, project + TmListFile));
  EXPECT_EQ(kept.Groups, (TArrayOfGroupsOfComb{{1, 2}}));
  EXPECT_EQ(kept.Step, 3);
  // The matrix has a single target, so 9 can only come from the input list: the filter passes
  // Step, MaxHit and Optimized on and does not work them out again.
  EXPECT_EQ(kept.MaxHit, 9);
  EXPECT_EQ(kept.Optimized, 1);
  EXPECT_TRUE(sink.LoggedIn("\r\n\r\nList of filtered (by Tm) groups saved as " + project +
                                TmListFile + ".TXT",
                            TLogColour::Blue));
}

TEST(Step4, NoMixUnderTheThresholdSavesNothing) {
  const std::string project = ProjectWithList({{{1, 3}}, 2, 9, 0});
  TMismatchGrid grid;
  RecordingSink sink;
  // The only mix has a spread of 1.5, over the threshold of 1.
  const TStep4Result result = OptimizeTm(grid, project, 1, 1, sink);
  EXPECT_FALSE(result.Saved);
  EXPECT_FALSE(std::filesystem::exists(project + TmListFile));
  EXPECT_FALSE(std::filesystem::exists(project + TmListFile + ".TXT"));
  EXPECT_TRUE(sink.LoggedIn("No probe mix was found !", TLogColour::Red));
  EXPECT_TRUE(sink.LoggedIn("List of filtered (by Tm) groups was not saved!", TLogColour::Red));
}

TEST(Step4, AMissingStep3ListStopsTheStep) {
  const std::string project = ProjectWithList({});
  TMismatchGrid grid;
  RecordingSink sink;
  const TStep4Result result = OptimizeTm(grid, project, 1, 1, sink);
  EXPECT_EQ(result.Error, project + FinalListFile + "\r\nFile not found!");
  EXPECT_TRUE(sink.LoggedIn(result.Error, TLogColour::Red));
}
