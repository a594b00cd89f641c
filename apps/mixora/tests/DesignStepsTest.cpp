/*
 * Runs the five design steps on a small fixture project and compares the files they write with
 * bytes put together here. One grid carries the data: step 1 fills it, step 2 deletes rows and
 * columns from it, and the later steps read what is left. The project folder is the second link,
 * since one step saves a list of probe groups that a later one picks up, so the calls have to keep
 * their order. Smaller tests cover mirrored values, unreadable input, cancelling, clade marks and
 * bad number text.
 */
#include "DesignFixture.h"
#include "RecordingSink.h"
#include "apps/mixora/DesignFiles.h"
#include "apps/mixora/Step1Mismatches.h"
#include "apps/mixora/Step2Thresholds.h"
#include "apps/mixora/Step3Combinations.h"
#include "apps/mixora/Step4TmFilter.h"
#include "apps/mixora/Step5CrossHybridization.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace mixora;
using namespace mixora::testing;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The x87 bytes of a whole number, worked out from its bits: the significand is the number
// shifted up to bit 63, the exponent 16383 + the index of its top bit.
std::string X87(unsigned Value) {
  std::string bytes(10, '\0');
  // Zero has no top bit, so the search below would run past bit 0 and shift by a negative count.
  // Ten zero bytes are its x87 form.
  if (Value == 0) return bytes;
  int top = 31;
  while (!(Value >> top))
    --top;
  // 50 has its top bit at index 5: shifted up by 58 it becomes C8 00 .. 00, and the exponent is
  // 16383 + 5 = 0x4004.
  const uint64_t significand = uint64_t(Value) << (63 - top);
  for (int i = 0; i < 8; ++i)
    bytes[size_t(i)] = char(significand >> (8 * i));
  bytes[8] = char((16383 + top) & 0xFF);
  bytes[9] = char((16383 + top) >> 8);
  return bytes;
}

// The group count is split into its high and low part, so 300 would go in as 1 and 44. Columns
// holds the groups end to end: with a Length of 2, {1, 2, 1, 3} means the groups (1,2) and (1,3).
std::string ListFile(unsigned Step, unsigned Groups, unsigned MaxHit, unsigned Length,
                     unsigned Optimized, std::initializer_list<unsigned> Columns) {
  return Words({4, Step, Groups >> 8, Groups & 255, MaxHit, Length, Optimized}) +
         std::string(198, '\0') + Words(Columns);
}

// A table file from its text lines: version, J, the lines, "?" up to a multiple of ten, then
// the numbers.
std::string TableFile(const std::string& Lines, const std::string& Numbers) {
  std::string text = "4000000" + Lines;
  // The outer remainder makes the padding 0 instead of 10 when the text already ends on a multiple
  // of ten.
  text.append((10 - text.size() % 10) % 10, '?');
  // J counts tens of bytes: 120 bytes of text give 12, written over the last zeros as 4000012.
  // Replacing as many characters as are written keeps the length, and so J itself, valid.
  const std::string jump = std::to_string(text.size() / 10);
  text.replace(7 - jump.size(), jump.size(), jump);
  return text + Numbers;
}

const std::string Comment = "{1= RowCount, 2= ColCount, columns width, cells' content }\r\n";

// One grid column from the header row down. In a probe's column the first number is its GC
// percentage and the mismatch percentages follow, one for each target.
std::string Column(std::initializer_list<unsigned> Values) {
  std::string bytes;
  for (unsigned v : Values)
    bytes += X87(v);
  return bytes;
}

TStep3Settings FixtureStep3() {
  TStep3Settings s;
  s.K = 2;
  s.ToleranceInt = "10";
  s.ToleranceDec = "1";
  s.Thresh1 = 25;
  s.Thresh2 = 30;
  s.GcConstant = 0.8L;
  return s;
}

} // namespace

TEST(DesignSteps, FixtureProjectGivesTheGoldenFilesOfEveryStep) {
  const std::string project = WriteFixtureProject();
  TMismatchGrid grid;
  FillFixtureGrid(grid);
  RecordingSink sink;

  // Step 1.
  const TStep1Result step1 = ComputeMisTable(grid, project, 25, sink, 3);
  ASSERT_TRUE(step1.Saved) << step1.Error;
  // 6 rows and 5 columns count the header row and the name column, and five widths follow. The
  // text runs row by row but the numbers column by column: the name column is all zeros, and P1
  // then starts with its GC of 50 before 15, 55, 65, 100 and 0.
  const std::string full =
      TableFile("Probes\\\r\nTargets\\\r\n" + Comment +
                    "6\r\n5\r\n20\r\n20\r\n20\r\n20\r\n20\r\n"
                    " | P1.fasta | P2.fasta | P3.fasta | P4.fasta | \r\n"
                    "T1.fasta | 15 | 60 | 65 | 20 | \r\n"
                    "T2.fasta | 55 | 20 | 25 | 60 | \r\n"
                    "T3.fasta | 65 | 5 | 5 | 65 | \r\n"
                    "T4.fasta | 100 | 100 | 100 | 100 | \r\n"
                    "T5.fasta | 0 | 60 | 65 | 5 | \r\n",
                Column({0, 0, 0, 0, 0, 0}) + Column({50, 15, 55, 65, 100, 0}) +
                    Column({50, 60, 20, 5, 100, 60}) + Column({40, 65, 25, 5, 100, 65}) +
                    Column({50, 20, 60, 65, 100, 5}));
  EXPECT_EQ(ReadFileBytes(project + FullTableFile), full);
  EXPECT_TRUE(sink.Signalled(TDesignSignal::Done));

  // Step 2: threshold 25; T4 is hit by no probe; P4 hits what P1 hits at the same Tm.
  TStep2Settings settings2;
  // A value equal to the threshold is a hit: P3 against T2 is exactly 25 and gets its # below.
  settings2.Thresh1 = 25;
  const TStep2Result step2 = ApplyThresholds(grid, settings2, project, sink);
  ASSERT_TRUE(step2.Saved) << step2.Error;
  EXPECT_EQ(step2.RemovedTargets, 1);
  // P3 has the same hits as P2, but a GC of 40 against 50 gives it another Tm, so it is not
  // counted as a replicate.
  EXPECT_EQ(step2.RemovedProbes, 1);
  EXPECT_TRUE(sink.Logged("Targets removed because they are not hit by any probes  (bad "
                          "coverage): \r\nTarget no 4 = T4\r\n"));
  EXPECT_TRUE(sink.Logged("1 replicate sequences found. 3 left after dereplication."));
  // Only the text turns into hit marks; the number part keeps the percentages. T5 moves up into
  // T4's row, and the counts drop to 5 rows and 4 columns.
  const std::string comb = TableFile("Probes\\\r\nTargets\\\r\n" + Comment +
                                         "5\r\n4\r\n20\r\n20\r\n20\r\n20\r\n"
                                         " | P1.fasta | P2.fasta | P3.fasta | \r\n"
                                         "T1.fasta | # |  |  | \r\n"
                                         "T2.fasta |  | # | # | \r\n"
                                         "T3.fasta |  | # | # | \r\n"
                                         "T5.fasta | # |  |  | \r\n",
                                     Column({0, 0, 0, 0, 0}) + Column({50, 15, 55, 65, 0}) +
                                         Column({50, 60, 20, 5, 60}) + Column({40, 65, 25, 5, 65}));
  EXPECT_EQ(ReadFileBytes(project + HitMatrixFile), comb);

  // Step 3, combinations of 2: (1,2) and (1,3) hit all four targets, (2,3) two. Their delta Tm
  // are 0 and (50 - 40) x 0.8 = 8, both within 0 + 10.1.
  TStep3 step3(grid, project, FixtureStep3(), sink);
  const TStep3Outcome outcome = step3.StartCombinations();
  ASSERT_EQ(outcome.Result, TStep3Result::Complete) << outcome.Error;
  EXPECT_EQ(outcome.TotalMixes, 2u);
  EXPECT_TRUE(sink.Logged(" Maximum hit: 4 of 4"));
  EXPECT_TRUE(sink.Logged(" Total probe mixes: 2"));
  // The list stores grid columns, not probe names. Steps 4 and 5 read it against the same grid, so
  // deleting a column in between would make 1, 2 and 3 point at other probes.
  EXPECT_EQ(ReadFileBytes(project + FinalListFile), ListFile(2, 2, 4, 2, 0, {1, 2, 1, 3}));
  const std::string finalText = ReadFileBytes(project + FinalListFile + ".TXT");
  EXPECT_NE(finalText.find(" Number of probe mixes that hit all targets: 2\r\n Hits: 4 of 4\r\n"
                           " Minimum delta Tm between the resulted probe mixes: 0\r\n\r\n"
                           " Maximum delta Tm between the resulted probe mixes: 8\r\n"),
            std::string::npos);
  EXPECT_NE(finalText.find(" Combinations of 2: True\r\n Combinations of 3: False\r\n Combinations "
                           "of 4: False\r\n Combinations of 5: False\r\n\r\n\r\n\r\n"
                           "P1.fasta\r\nP2.fasta\r\nDelta Tm: 0\r\n \r\n"
                           "P1.fasta\r\nP3.fasta\r\nDelta Tm: 8\r\n \r\n"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(project + StandardListFile));

  // Step 4 at 5.00: only (1,2) stays.
  const TStep4Result step4 = OptimizeTm(grid, project, TmTolerance("5", "0"), 0.8L, sink);
  ASSERT_TRUE(step4.Saved) << step4.Error;
  // The mix (1,3) has a delta of 8, above 5, so one group is left. The result goes to a file of
  // its own, and step 3's list stays in place for step 5.
  EXPECT_EQ(ReadFileBytes(project + TmListFile), ListFile(2, 1, 4, 2, 0, {1, 2}));
  const std::string tmText = ReadFileBytes(project + TmListFile + ".TXT");
  // Lowest and highest are taken before filtering: 8 belongs to the mix that was just dropped.
  EXPECT_NE(tmText.find("Initial probe mixes: 2\r\nprobe mixes left after Tm filtering: 1\r\n\r\n"
                        "Tm threshold used for filtering: 5\r\n"
                        "Lowest  Tm difference among all probe mixes: 0\r\n"
                        "Highest Tm difference among all probe mixes: 8\r\n \r\n"
                        "Groups of probes with Tm below the threshold specified by user: \r\n\r\n"
                        "P1.fasta\r\nP2.fasta\r\nDelta Tm: 0\r\n \r\n"),
            std::string::npos);

  // Step 5 on step 3's list: the smallest Pm of (1,2) is 60, of (1,3) 65; (1,3) stays.
  RecordingSink sink5;
  const TStep5Result step5 = ReduceCrossHybridization(grid, project, false, sink5, 2);
  ASSERT_TRUE(step5.Saved) << step5.Error;
  EXPECT_EQ(ReadFileBytes(project + Step5ReportFile),
            "P1.fasta\r\nP3.fasta\r\nAverage Pm: 65\r\nCoef of variation: 0%\r\n \r\n"
            "probe mixes after reducing crosshybridization: 1\r\n");
  EXPECT_TRUE(sink5.Logged("Minimum Pm (percent mismatch) for each probe group: 65"));
  EXPECT_TRUE(
      sink5.LoggedIn("probe mixes after reducing crosshybridization: 1", TLogColour::DarkGreen));
  // ... and on step 4's list.
  const TStep5Result fromStep4 = ReduceCrossHybridization(grid, project, true, sink5, 2);
  ASSERT_TRUE(fromStep4.Saved);
  // Step 4 left a single mix, so (1,2) stays although its 60 lost against 65 before. Both runs
  // write the same report file, which is why the first report is compared before this run.
  EXPECT_EQ(ReadFileBytes(project + Step5ReportFile),
            "P1.fasta\r\nP2.fasta\r\nAverage Pm: 60\r\nCoef of variation: 0%\r\n \r\n"
            "probe mixes after reducing crosshybridization: 1\r\n");

  // Th2-Th1 on step 3's mixes against the full table (threshold 1 25, threshold 2 30, Tm terms
  // 40, 40, 32). (1,2): hits at most 20, non-hits from 55: 35. (1,3): P3's values move up by
  // 8, so 33 counts as a hit: 55 - 33 = 22.
  RecordingSink sinkTh;
  TStep3 th(grid, project, FixtureStep3(), sinkTh);
  ASSERT_TRUE(th.SelectMaxTh2Th1(outcome.Groups, outcome.Deltas));
  EXPECT_EQ(ReadFileBytes(project + FinalListFile + "-Corrected.TXT"),
            "\r\n\r\nSelecting groups according to Th2-Th1 after correction based on Tm "
            "difference between probes...\r\nThe probe mixes are:\r\n   P1.fasta\r\n   "
            "P2.fasta\r\n   Delta Tm: 0\r\n   Corrected Th2-Th1: 35\r\n");
  // The file step 4 wrote now holds both mixes again, with 5 as its step and the optimized mark
  // set. Anything that needs step 4's own list therefore has to run before this point.
  EXPECT_EQ(ReadFileBytes(project + TmListFile), ListFile(5, 2, 4, 2, 1, {1, 2, 1, 3}));
}

// Two probes against two targets: a square table.
static void FillSquareGrid(TMismatchGrid& Grid, const std::string& SecondProbe) {
  Grid.SetSize(3, 3);
  Grid.ProbeFolder = "Probes/";
  Grid.TargetFolder = "Targets/";
  Grid.SetCell(1, 0, "P1.fasta");
  Grid.SetCell(2, 0, SecondProbe);
  Grid.SetCell(0, 1, "T1.fasta");
  Grid.SetCell(0, 2, "T2.fasta");
}

TEST(Step1, ASquareTableAlignsBelowTheDiagonalAndMirrors) {
  const std::string project = WriteFixtureProject();
  TMismatchGrid grid;
  FillSquareGrid(grid, "P2.fasta");
  RecordingSink sink;
  ASSERT_TRUE(ComputeMisTable(grid, project, 8, sink).Saved);
  EXPECT_EQ(grid.GetValue(1, 1), 15); // P1 / T1
  EXPECT_EQ(grid.GetValue(2, 1), 60); // P2 / T1
  // Aligning P1 with T2 directly gives 55, as in the full fixture table, so 60 can only be the
  // copied value of P2 / T1.
  EXPECT_EQ(grid.GetValue(1, 2), 60); // mirrored, P1 / T2 is never aligned
  EXPECT_EQ(grid.GetValue(2, 2), 20);

  // A value that would be mirrored from a left-out probe is aligned directly instead.
  TMismatchGrid missing;
  FillSquareGrid(missing, "Missing.fasta");
  ASSERT_TRUE(ComputeMisTable(missing, project, 8, sink).Saved);
  // The names and P1 are left. With the second probe gone there is no P2 / T1 value to copy, so P1
  // / T2 comes out as its own 55.
  ASSERT_EQ(missing.ColCount(), 2);
  EXPECT_EQ(missing.GetValue(1, 1), 15);
  EXPECT_EQ(missing.GetValue(1, 2), 55); // P1 / T2
}

// Each block starts from a new grid, but all of them share the project folder. A block that saves
// a table deletes it at the end, or the checks that no file exists would find an old one.
TEST(Step1, BadProbesAndTargetsCostOnlyThemselvesAndCancelSavesNothing) {
  const std::string project = WriteFixtureProject();
  WriteTestFile("Proj/Probes/Empty.fasta", ">empty\r\n");
  WriteTestFile("Proj/Targets/Broken.fasta", ">no bases\r\n");
  {
    // A probe without bases would divide by zero, and one that cannot be read has no bases
    // either: each is logged and its column left out, the others are computed and saved.
    TMismatchGrid grid;
    FillFixtureGrid(grid);
    grid.SetCell(2, 0, "Empty.fasta");
    grid.SetCell(4, 0, "Missing.fasta");
    RecordingSink sink;
    const TStep1Result result = ComputeMisTable(grid, project, 8, sink);
    ASSERT_TRUE(result.Saved) << result.Error;
    EXPECT_EQ(result.SkippedProbes, 2u);
    EXPECT_TRUE(sink.LoggedIn("The probe has no bases, so its mismatch percentages cannot be "
                              "computed.\r\n" +
                                  project +
                                  "Probes/Empty.fasta\r\nThe probe is left out of the table.",
                              TLogColour::Red));
    EXPECT_TRUE(sink.LoggedIn("Cannot load FASTA file.\r\n" + project +
                                  "Probes/Missing.fasta\r\nThe probe is left out of the table.",
                              TLogColour::Red));
    EXPECT_TRUE(sink.LoggedIn(
        "2 probes left out of the table because they cannot be read or have no bases.",
        TLogColour::Red));
    TMismatchGrid saved;
    std::string error;
    ASSERT_TRUE(saved.LoadTable(project + FullTableFile, error)) << error;
    ASSERT_EQ(saved.ColCount(), 3);
    EXPECT_EQ(saved.Cells(1, 0), "P1.fasta");
    // P3 moves from column 3 to column 2, and its mismatch of 25 against T2 and its GC of 40 have
    // to move with it.
    EXPECT_EQ(saved.Cells(2, 0), "P3.fasta");
    EXPECT_EQ(saved.GetValue(1, 1), 15);
    EXPECT_EQ(saved.GetValue(2, 2), 25);
    EXPECT_EQ(saved.ProbeGc(2), 40);
    std::filesystem::remove(project + FullTableFile);
  }
  {
    // With no probe left there is nothing to compute.
    TMismatchGrid grid;
    grid.SetSize(2, 2);
    grid.ProbeFolder = "Probes/";
    grid.SetCell(1, 0, "Empty.fasta");
    RecordingSink sink;
    const TStep1Result result = ComputeMisTable(grid, project, 8, sink);
    EXPECT_FALSE(result.Saved);
    EXPECT_EQ(result.Error, "No probe can be read: the mismatch table cannot be computed.");
    EXPECT_FALSE(std::filesystem::exists(project + FullTableFile));
  }
  {
    // A target that cannot be read scores 100 for every probe, with a warning.
    TMismatchGrid grid;
    FillFixtureGrid(grid);
    grid.SetCell(0, 2, "Broken.fasta");
    grid.SetCell(0, 3, "Missing.fasta");
    RecordingSink sink;
    const TStep1Result result = ComputeMisTable(grid, project, 8, sink);
    EXPECT_TRUE(result.Saved);
    EXPECT_EQ(result.UnreadableTargets, 2u);
    EXPECT_TRUE(sink.LoggedIn("Cannot read the target (every probe scores 100 % against it): " +
                                  project + "Targets/Missing.fasta",
                              TLogColour::Red));
    for (int c = 1; c <= 4; ++c)
      EXPECT_EQ(grid.GetValue(c, 3), 100);
    std::filesystem::remove(project + FullTableFile);
  }
  {
    TMismatchGrid grid;
    FillFixtureGrid(grid);
    CancelOnStatus sink("1 of");
    const TStep1Result result = ComputeMisTable(grid, project, 8, sink, 1);
    EXPECT_TRUE(result.Cancelled);
    EXPECT_FALSE(std::filesystem::exists(project + FullTableFile));
    EXPECT_TRUE(sink.Contains("COMPUTE MISMATCH TABLE aborted after "));
  }
}

TEST(Step2, CladeFilterAndTmDifference) {
  TEnhancedStrGrid taxonomy;
  taxonomy.SetSize(9, 3);
  taxonomy.SetCell(StrainColumn, 0, "Strain");
  taxonomy.SetCell(6, 1, "bacillus");
  taxonomy.SetCell(StrainColumn, 1, "T1");
  taxonomy.SetCell(6, 2, "vibrio");
  taxonomy.SetCell(StrainColumn, 2, "T2");
  EXPECT_EQ(GetTaxon(taxonomy, "t1", 6), "bacillus");
  std::set<std::string> missing;
  EXPECT_EQ(GetTaxon(taxonomy, "Strain", 6, &missing), "ERROR"); // the header row does not count
  EXPECT_EQ(missing.count("Strain"), 1u);

  TMismatchGrid grid;
  grid.SetSize(3, 3);
  // The taxonomy table knows this target as T1, so the folder and the extension have to be taken
  // off before the lookup.
  grid.SetCell(0, 1, "Targets/T1.fasta");
  grid.SetCell(0, 2, "Targets/T2.fasta");
  grid.SetValue(1, 1, 5); // probe 1 hits T1 only
  grid.SetValue(1, 2, 50);
  grid.SetValue(2, 1, 5); // probe 2 hits both
  grid.SetValue(2, 2, 5);
  std::string error;
  // Genus (item 7): a clade typed in capitals matches the table's lower case.
  ASSERT_TRUE(MarkCladeOutsiders(grid, taxonomy, 7, " BACILLUS ", 15, error));
  // Item 7 is column 6 of the table. At a threshold of 15 probe 1 hits only T1, which is inside;
  // probe 2 also hits T2, a vibrio, with its 5, so its column is marked along with T2's row.
  EXPECT_FALSE(grid.ColumnMarked(1));
  EXPECT_TRUE(grid.ColumnMarked(2));
  EXPECT_FALSE(grid.RowMarked(1));
  EXPECT_TRUE(grid.RowMarked(2));
  // Several names: a target inside any of them is inside.
  ASSERT_TRUE(MarkCladeOutsiders(grid, taxonomy, 7, "bacillus, Vibrio", 15, error));
  // The marks set by the call before are cleared, not added to.
  EXPECT_FALSE(grid.ColumnMarked(2));
  EXPECT_FALSE(grid.RowMarked(2));
  EXPECT_FALSE(MarkCladeOutsiders(grid, taxonomy, 0, "x", 15, error));

  // With "N/A" nothing is deleted for taxonomy, whatever marks are set.
  const std::string project = (TestHome() / "P").string() + "/";
  std::filesystem::create_directories(project);
  grid.MarkColumn(1, true);
  TStep2Settings settings;
  settings.TmDiffText = "0,05";
  RecordingSink sink;
  EXPECT_TRUE(ApplyThresholds(grid, settings, project, sink).Saved);
  EXPECT_EQ(grid.ProbeCount(), 2);

  settings.TmDiffText = "abc";
  // The run before saved this file; without removing it the last check could not show that the bad
  // number stops the step before it saves.
  std::filesystem::remove(project + HitMatrixFile);
  const TStep2Result bad = ApplyThresholds(grid, settings, project, sink);
  EXPECT_EQ(bad.Error, "'abc' is not a valid floating point value");
  EXPECT_FALSE(std::filesystem::exists(project + HitMatrixFile));
}
