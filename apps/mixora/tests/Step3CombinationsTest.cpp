/*
 * Runs the search for probe groups that together hit the most targets, on grids small or regular
 * enough to work out the best groups by hand. Enumeration, hit counting over 64-bit words and
 * tolerance parsing are tested on their own. The other tests drive TStep3: its standard pass tries
 * the groups of K probes and saves the standard list, then optimized loops add one probe at a time
 * to the best groups until every target is hit. ContinueFromFile enters at that second stage, so
 * it needs both a saved list and the hit matrix on disk.
 */
#include "apps/mixora/Step3Combinations.h"
#include "RecordingSink.h"
#include "apps/mixora/DesignFiles.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mixora;
using mixora::testing::CancelOnStatus;
using mixora::testing::RecordingSink;
using testing_support::TestHome;

namespace {

// A hit matrix of P probes and T targets; Hits[p - 1] lists the 1-based targets probe p hits.
void FillHits(TMismatchGrid& Grid, int T, const std::vector<std::vector<int>>& Hits,
              std::vector<long double> Gc = {}) {
  // Index 0 of each dimension is set aside, with probe names in row 0, so probes and targets count
  // from 1 and the grid is one larger each way. Hits and Gc count from 0, hence p - 1. Without Gc,
  // every probe gets 50, which leaves no spread between them.
  Grid.SetSize(int(Hits.size()) + 1, T + 1);
  for (int p = 1; p <= int(Hits.size()); ++p) {
    Grid.SetCell(p, 0, "p" + std::to_string(p) + ".fasta");
    Grid.SetProbeGc(p, Gc.empty() ? 50 : Gc[size_t(p - 1)]);
    for (int t : Hits[size_t(p - 1)])
      Grid.SetCell(p, t, "#");
  }
}

// Ends in a slash because the tests append list file names directly. Calling it again for a folder
// that exists is no error.
std::string Project() {
  const std::string folder = (TestHome() / "Proj").string() + "/";
  std::filesystem::create_directories(folder);
  return folder;
}

} // namespace

TEST(Step3, SubsetsAreVisitedInLexicographicOrder) {
  TMismatchGrid grid;
  FillHits(grid, 1, {{}, {}, {}, {}});
  std::vector<TCombinMX> order;
  EnumerateCombinations(THitMatrix(grid), 2, [&](const TCombinMX& g, size_t) {
    order.push_back(g);
    return true;
  });
  EXPECT_EQ(order, (std::vector<TCombinMX>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
  std::vector<size_t> firsts;
  size_t count = 0;
  EnumerateCombinations(
      THitMatrix(grid), 3,
      [&](const TCombinMX&, size_t) {
        ++count;
        return true;
      },
      [&](size_t i) {
        firsts.push_back(i);
        return true;
      });
  // The triples are (1,2,3), (1,2,4), (1,3,4) and (2,3,4). The second callback runs once per first
  // member, not once per triple, and 3 cannot be a first member because only probe 4 follows it.
  EXPECT_EQ(count, 4u);
  EXPECT_EQ(firsts, (std::vector<size_t>{1, 2}));
}

TEST(Step3, HitsAreTheUnionOfTheMembersOverManyWords) {
  // 130 targets span three 64-bit words.
  std::vector<int> low, high;
  for (int t = 1; t <= 70; ++t)
    low.push_back(t);
  for (int t = 60; t <= 130; ++t)
    high.push_back(t);
  TMismatchGrid grid;
  FillHits(grid, 130, {low, high, {130}});
  const THitMatrix hits(grid);
  EXPECT_EQ(hits.GroupHits({1, 2}), 130u);
  // Probe 1 hits 1 to 70 and probe 3 only 130, in the third word: 70 + 1 = 71. The two wide probes
  // overlap on 60 to 70, and those targets must count once for the 130 above.
  EXPECT_EQ(hits.GroupHits({1, 3}), 71u);
  EXPECT_EQ(hits.Count(hits.Uncovered({1}).data()), 60u);

  // A matrix without targets has no words at all.
  TMismatchGrid none;
  FillHits(none, 0, {{}, {}});
  const THitMatrix empty(none);
  EXPECT_EQ(empty.Words(), 0u);
  EXPECT_EQ(empty.GroupHits({1, 2}), 0u);
}

TEST(Step3, TmTolerance) {
  EXPECT_EQ(TmTolerance("0", "1"), 0.1L);
  EXPECT_EQ(TmTolerance("1", "45"), 1 + 45 / 100.0L);
  EXPECT_EQ(TmTolerance("0", "5"), 0.5L);
  // The second text is read as the digits after the decimal point, so its length sets the divisor:
  // "10" is 10 / 100, the same as "1", while "5" is 5 / 10. Text that is no number gives 0.
  EXPECT_EQ(TmTolerance("0", "10"), 0.1L);
  EXPECT_EQ(TmTolerance("0", "0"), 0);
  EXPECT_EQ(TmTolerance("x", "y"), 0);
}

TEST(Step3, OnlyTheBestGroupsAreKeptButEveryTieIsCounted) {
  // Enumeration order (1,2) (1,3) (1,4) (2,3) ... with hits 5, 7, 7, 6 for the first four.
  TMismatchGrid grid;
  FillHits(grid, 9, {{1, 2, 3, 4, 5}, {}, {6, 7}, {8}}, {50, 50, 50, 50});
  const std::string project = Project();
  RecordingSink sink;
  TStep3Settings settings;
  // Ends the run after the standard pass. A best hit below the number of targets is then reported
  // as Incomplete, not as a failure.
  settings.AutoStartOptimized = false;
  TStep3 step(grid, project, settings, sink);
  const TStep3Outcome outcome = step.StartCombinations();
  // (1,2) 5, (1,3) 7, (1,4) 6, (2,3) 2, (2,4) 1, (3,4) 3: kept 5, 7 -> 2 counted; 7 is best.
  EXPECT_EQ(outcome.Result, TStep3Result::Incomplete);
  // A group counts when it equals or beats the best hit so far, so (1,2) stays in the total after
  // (1,3) has pushed it out of the list.
  EXPECT_EQ(outcome.TotalMixes, 2u);
  EXPECT_EQ(outcome.Groups, (TArrayOfGroupsOfComb{{1, 3}}));
  EXPECT_TRUE(sink.Logged(" Maximum hit: 7 of 9"));
  EXPECT_TRUE(std::filesystem::exists(project + StandardListFile));
}

TEST(Step3, TheTotalCountDoesNotWrapAt65535) {
  // 400 probes that all hit the same target: every one of the 79,800 pairs ties.
  std::vector<std::vector<int>> hits(400, std::vector<int>{1});
  TMismatchGrid grid;
  FillHits(grid, 2, hits);
  RecordingSink sink;
  TStep3Settings settings;
  settings.AutoStartOptimized = false;
  TStep3 step(grid, Project(), settings, sink);
  const TStep3Outcome outcome = step.StartCombinations();
  // 400 * 399 / 2 = 79,800. A 16-bit counter would show 79,800 - 65,536 = 14,264.
  EXPECT_EQ(outcome.TotalMixes, 79800u);
  EXPECT_TRUE(sink.Logged(" Total probe mixes: 79800"));
  EXPECT_EQ(outcome.Groups.size(), 79800u);
}

TEST(Step3, RefusesTooFewAndTooManyProbes) {
  TMismatchGrid grid;
  FillHits(grid, 3, {{1}, {2}});
  RecordingSink sink;
  TStep3Settings settings;
  settings.K = 3;
  TStep3 step(grid, Project(), settings, sink);
  EXPECT_EQ(step.StartCombinations().Error, "Number of probes is less than 3");

  TMismatchGrid huge;
  // Column 0 is no probe, so MaxProbes + 2 columns hold MaxProbes + 1 probes, one over the limit.
  // The refusal must come before any group is tried.
  huge.SetSize(TMismatchGrid::MaxProbes + 2, 2); // 65,536 probes
  TStep3 tooMany(huge, Project(), TStep3Settings{}, sink);
  const TStep3Outcome outcome = tooMany.StartCombinations();
  EXPECT_EQ(outcome.Result, TStep3Result::Refused);
  EXPECT_EQ(outcome.Error, "The hit matrix has 65536 probes and 1 targets; combination lists hold "
                           "at most 65535 of each.");
}

TEST(Step3, CancelStopsTheStandardPassAtOnceAndSavesNothing) {
  TMismatchGrid grid;
  FillHits(grid, 20, std::vector<std::vector<int>>(30, std::vector<int>{1}));
  CancelOnStatus sink("Step 2 of");
  TStep3Settings settings;
  settings.K = 3;
  const std::string project = Project();
  TStep3 step(grid, project, settings, sink);
  // The cancel is raised from inside a status call while the pass is running, with 4,060 triples
  // to try. Groups found up to then must not reach disk, since a partial list could later be taken
  // for a full result.
  const TStep3Outcome outcome = step.StartCombinations();
  EXPECT_EQ(outcome.Result, TStep3Result::Cancelled);
  EXPECT_FALSE(std::filesystem::exists(project + StandardListFile));
  EXPECT_FALSE(std::filesystem::exists(project + FinalListFile));
  EXPECT_FALSE(sink.Contains(" Total probe mixes: "));
  EXPECT_TRUE(sink.Signalled(TDesignSignal::Cancelled));
}

TEST(Step3, OptimizedLoopsGrowTheBestGroupsUntilEveryTargetIsHit) {
  // Pairs reach at most 3 of 4 targets; the optimized loop adds the probe that hits target 4.
  TMismatchGrid grid;
  FillHits(grid, 4, {{1, 2}, {3}, {2, 3}, {4}, {}}, {50, 50, 50, 50, 50});
  const std::string project = Project();
  RecordingSink sink;
  TStep3 step(grid, project, TStep3Settings{}, sink);
  const TStep3Outcome outcome = step.StartCombinations();
  ASSERT_EQ(outcome.Result, TStep3Result::Complete) << outcome.Error;
  // (1,2), (1,3), (1,4) and (3,4) hit 3; each grows to (1,2,4) or (1,3,4), kept once.
  EXPECT_EQ(outcome.Groups, (TArrayOfGroupsOfComb{{1, 2, 4}, {1, 3, 4}}));
  EXPECT_TRUE(sink.Logged("\r\n\r\nSTARTING OPTIMIZED COMBINATIONS. LOOP 0"));
  TCombinationList final;
  std::string error;
  ASSERT_TRUE(ReadCombinationFile(final, error, project + FinalListFile));
  // Step counts loops here, not probes: loop 0 completes the groups and the list is saved with 1.
  EXPECT_EQ(final.Step, 1);
  EXPECT_EQ(final.MaxHit, 4);
  EXPECT_EQ(final.Optimized, 1);
  TCombinationList standard;
  ASSERT_TRUE(ReadCombinationFile(standard, error, project + StandardListFile));
  EXPECT_EQ(standard.Groups, (TArrayOfGroupsOfComb{{1, 2}, {1, 3}, {1, 4}, {3, 4}}));
}

TEST(Step3, ContinuingFromTheStandardListCountsLoopsFromItsStep) {
  TMismatchGrid grid;
  FillHits(grid, 4, {{1, 2}, {3}, {2, 3}, {4}, {}}, {50, 50, 50, 50, 50});
  const std::string project = Project();
  std::string error;
  // StartCombinations works on the grid in memory, but ContinueFromFile below gets an empty one
  // and depends on this saved table.
  ASSERT_TRUE(grid.SaveTable(project + HitMatrixFile, error)) << error;
  RecordingSink sink;
  TStep3Settings settings;
  settings.AutoStartOptimized = false;
  ASSERT_EQ(TStep3(grid, project, settings, sink).StartCombinations().Result,
            TStep3Result::Incomplete);

  TMismatchGrid fresh; // the list is read against the hit matrix on disk
  RecordingSink again;
  // AutoStartOptimized is still false in these settings: it holds back the loops after
  // StartCombinations, not an explicit continuation.
  const TStep3Outcome outcome =
      TStep3(fresh, project, settings, again).ContinueFromFile(project + StandardListFile);
  ASSERT_EQ(outcome.Result, TStep3Result::Complete) << outcome.Error;
  EXPECT_EQ(outcome.Groups, (TArrayOfGroupsOfComb{{1, 2, 4}, {1, 3, 4}}));
  // The loop number carries on from the Step in the standard list, so the same single growth that
  // runs as loop 0 after a direct start is loop 2 here and saves Step 3.
  EXPECT_TRUE(again.Logged("\r\n\r\nSTARTING OPTIMIZED COMBINATIONS. LOOP 2"));
  EXPECT_TRUE(again.Contains("Total time for all optimized combinations: "));
  TCombinationList final;
  ASSERT_TRUE(ReadCombinationFile(final, error, project + FinalListFile));
  EXPECT_EQ(final.Step, 3);
  EXPECT_EQ(final.Optimized, 1);

  // Makes sure the list is absent; remove does not fail when there is no such file.
  std::filesystem::remove(project + OptimizedListFile);
  const TStep3Outcome missing =
      TStep3(fresh, project, settings, again).ContinueFromFile(project + OptimizedListFile);
  EXPECT_EQ(missing.Result, TStep3Result::Failed);
  EXPECT_TRUE(again.LoggedIn(project + OptimizedListFile + "\r\nFile not found!", TLogColour::Red));
}

TEST(Step3, AGroupReachedTwiceIsKeptOnceAndNoGainIsNeverKept) {
  TMismatchGrid grid;
  FillHits(grid, 4, {{1}, {2}, {3}, {}});
  const std::string project = Project();
  RecordingSink sink;
  TStep3 step(grid, project, TStep3Settings{}, sink);
  // (1,2) + 3 and (1,3) + 2 are the same group; probe 4 adds nothing and is never kept.
  const TStep3Outcome outcome = step.OptimizedCombinations({{1, 2}, {1, 3}}, 0, 2);
  // Target 4 is out of reach: the second loop keeps nothing, which is no success.
  EXPECT_EQ(outcome.Result, TStep3Result::Failed);
  EXPECT_FALSE(std::filesystem::exists(project + FinalListFile));
  TCombinationList grown;
  std::string error;
  // The loop that finds nothing leaves the list of the loop before it in place, so the best groups
  // reached can still be read after the failure.
  ASSERT_TRUE(ReadCombinationFile(grown, error, project + OptimizedListFile));
  EXPECT_EQ(grown.Groups, (TArrayOfGroupsOfComb{{1, 2, 3}}));
  EXPECT_EQ(grown.MaxHit, 3);
  EXPECT_TRUE(sink.LoggedIn("InputList is empty!", TLogColour::Red));
}

TEST(Step3, TheTmFilterKeepsTheSmallestSpread) {
  TMismatchGrid grid;
  FillHits(grid, 2, {{1}, {2}, {2}, {2}}, {40, 50, 41, 40.5});
  RecordingSink sink;
  TStep3Settings settings;
  settings.ToleranceInt = "0";
  settings.ToleranceDec = "0";
  settings.GcConstant = 1;
  TStep3 step(grid, Project(), settings, sink);
  TArrayOfGroupsOfComb groups{{1, 2}, {1, 3}, {1, 4}, {2, 3}};
  TDeltaTm deltas;
  long double maxDelta, minDelta;
  // (2,3) goes first because it hits 1 target instead of 2. The GC spreads of the others are 10, 1
  // and 0.5, and with a tolerance of 0 only the smallest remains. The groups are filtered in
  // place.
  EXPECT_EQ(step.FilterByHitAndTm(groups, {2, 2, 2, 1}, maxDelta, minDelta, deltas, 2), 1u);
  EXPECT_EQ(groups, (TArrayOfGroupsOfComb{{1, 4}}));
  EXPECT_EQ(minDelta, 0.5L);
}

TEST(Step3, ListsGrowByHalfAgainAndMoreAndShowTheirMemory) {
  TMismatchGrid grid;
  FillHits(grid, 2, std::vector<std::vector<int>>(6, std::vector<int>{1}));
  // RecordingSink does not keep captions, so this test adds its own list.
  struct CaptionSink : RecordingSink {
    std::vector<std::string> Captions;
    void Caption(const std::string& Text) override { Captions.push_back(Text); }
  } sink;
  TStep3Settings settings;
  settings.AutoStartOptimized = false;
  TStep3 step(grid, Project(), settings, sink);
  EXPECT_EQ(step.StartCombinations().TotalMixes, 15u); // all pairs of 6 tie
  // Room for 1, 2, 3, 5, 8, 13 and 21 groups: seven enlargements, two captions each.
  ASSERT_EQ(sink.Captions.size(), 14u);
  EXPECT_EQ(sink.Captions[0], "Allocating memory ~0.00MB");
  EXPECT_EQ(sink.Captions[1], "Polynucleotide probe design - Allocated memory ~0.00MB");
}
