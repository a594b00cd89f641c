/*
 * Compares the probes within each mix pair by pair and keeps the mixes whose closest pair differs
 * most, as percent mismatch (Pm). Two tests call ComputeCrossHybridization with groups in memory
 * and check the average and the coefficient of variation. The other two call
 * ReduceCrossHybridization, which reads the hit matrix and the Tm list from the project folder, so
 * those files must be saved first.
 */
#include "apps/mixora/Step5CrossHybridization.h"
#include "DesignFixture.h"
#include "RecordingSink.h"
#include "apps/mixora/CombinationList.h"
#include "apps/mixora/DesignFiles.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace mixora;
using namespace mixora::testing;
using testing_support::WriteTestFile;

namespace {

// Only the names and the folder matter to this step, so no hits are set. Column c + 1 holds
// Names[c], since probes count from 1.
void ProbeColumns(TMismatchGrid& Grid, const std::vector<std::string>& Names) {
  Grid.SetSize(int(Names.size()) + 1, 2);
  Grid.ProbeFolder = "Probes/";
  for (size_t c = 0; c < Names.size(); ++c)
    Grid.SetCell(int(c) + 1, 0, Names[c]);
}

} // namespace

TEST(Step5, AverageAndCoefficientOfVariation) {
  const std::string project = WriteFixtureProject();
  TMismatchGrid grid;
  ProbeColumns(grid, {"P1.fasta", "P2.fasta", "P3.fasta"});
  // Pairs of (1,2,3): 60, 65, 10 -> average 45, deviation sqrt(1850 / 3) -> 55.18 %.
  // (1,2) alone: one pair, so its coefficient is 0.
  TArrayOfGroupsOfComb groups{{1, 2, 3}, {2, 3}};
  TAverageList averages;
  TCoefOfVaria coefs;
  RecordingSink sink;
  size_t skipped = 0;
  ASSERT_TRUE(ComputeCrossHybridization(grid, project, groups, averages, coefs, sink, skipped));
  // Minimum Pm: 10 for both; both stay.
  ASSERT_EQ(groups.size(), 2u);
  // Results are matched to groups by index. The squared deviations are 225 + 400 + 1225 = 1850,
  // divided by the 3 pairs and not by 2; the root, 24.83, is then taken as a percentage of 45.
  EXPECT_NEAR(double(averages[0]), 45, 1e-12);
  EXPECT_NEAR(double(coefs[0]), std::sqrt(1850.0 / 3) * 100 / 45, 1e-9);
  EXPECT_EQ(averages[1], 10);
  EXPECT_EQ(coefs[1], 0);
  EXPECT_TRUE(sink.Logged("Minimum Pm (percent mismatch) for each probe group: 10"));
  EXPECT_TRUE(sink.Logged("Maximum average Pm (percent mismatch) for all groups: 45"));
}

TEST(Step5, MixesOfMoreThanAHundredProbes) {
  const std::string project = WriteFixtureProject();
  std::vector<std::string> names;
  TCombinMX mix;
  for (int i = 0; i < 120; ++i) { // 7,140 pairs: more than the 4,950 of a mix of 100
    names.push_back("Q" + std::to_string(i) + ".fasta");
    WriteTestFile("Proj/Probes/" + names.back(),
                  ">q\r\n" + std::string(ProbeBases[i % 2]) + "\r\n");
    // Members count from 1 and file names from 0, so member 1 is Q0.fasta.
    mix.push_back(uint16_t(i + 1));
  }
  TMismatchGrid grid;
  ProbeColumns(grid, names);
  TArrayOfGroupsOfComb groups{mix};
  TAverageList averages;
  TCoefOfVaria coefs;
  RecordingSink sink;
  size_t skipped = 0;
  ASSERT_TRUE(ComputeCrossHybridization(grid, project, groups, averages, coefs, sink, skipped));
  // 60 x 60 pairs differ by 60 %, the other 3,540 are equal.
  EXPECT_NEAR(double(averages[0]), 60.0 * 3600 / 7140, 1e-9);
}

TEST(Step5, AProbeWithoutBasesCostsOnlyTheMixesThatHoldIt) {
  const std::string project = WriteFixtureProject();
  WriteTestFile("Proj/Probes/Empty.fasta", ">empty\r\n");
  TMismatchGrid grid;
  ProbeColumns(grid, {"P1.fasta", "Empty.fasta", "P2.fasta", "Missing.fasta", "P3.fasta"});
  std::string error;
  ASSERT_TRUE(grid.SaveTable(project + HitMatrixFile, error));
  TCombinationList list{{{1, 2}, {1, 3}, {2, 3}, {1, 5}, {3, 4}}, 2, 4, 0};
  ASSERT_TRUE(WriteCombinationFile(list, project + TmListFile, error));
  RecordingSink sink;
  const TStep5Result result = ReduceCrossHybridization(grid, project, true, sink);
  ASSERT_TRUE(result.Saved) << result.Error;
  // Empty.fasta is probe 2 and Missing.fasta, which is never written, is probe 4. They take out
  // (1,2), (2,3) and (3,4); the step carries on with the other two mixes and still saves.
  EXPECT_EQ(result.SkippedMixes, 3u);
  // (1,3) has Pm 60 and (1,5) 65: the latter stays.
  EXPECT_EQ(result.Groups, (TArrayOfGroupsOfComb{{1, 5}}));
  EXPECT_TRUE(sink.LoggedIn("The probe cannot be read or has no bases; the probe mixes that hold "
                            "it are left out.\r\n" +
                                project + "Probes/Empty.fasta",
                            TLogColour::Red));
  EXPECT_TRUE(sink.Contains("Probes/Missing.fasta"));
  EXPECT_TRUE(sink.LoggedIn("3 probe mixes left out because one of their probes cannot be read or "
                            "has no bases.",
                            TLogColour::Red));
}

TEST(Step5, AMissingListOrHitMatrixIsAnError) {
  const std::string project = WriteFixtureProject();
  TMismatchGrid grid;
  RecordingSink sink;
  TStep5Result result = ReduceCrossHybridization(grid, project, true, sink);
  // The matrix is checked before the list, so with neither on disk this error comes first.
  // Comparing rfind from position 0 with 0 tests the start of the text and leaves the rest open.
  EXPECT_EQ(result.Error.rfind("Mismatch table 2 cannot be loaded!\r\n", 0), 0u);
  // One probe is enough for the matrix to load, which brings the step as far as the list that is
  // not there.
  ProbeColumns(grid, {"P1.fasta"});
  std::string error;
  ASSERT_TRUE(grid.SaveTable(project + HitMatrixFile, error));
  result = ReduceCrossHybridization(grid, project, true, sink);
  EXPECT_EQ(result.Error, project + TmListFile + "\r\nFile not found!");
  EXPECT_TRUE(sink.LoggedIn(result.Error, TLogColour::Red));
}
