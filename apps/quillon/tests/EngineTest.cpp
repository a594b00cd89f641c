// The engine's pass: clipping, filtering, what is written, the statistics' edge cases and the
// faults of the pass that are mended here.
#include "QuillonTestSupport.h"

#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/WorkbenchRoutines.h"

using namespace quillon_test;
using quillon::TCubeProces;

namespace {

// The kept reads of one pass written as FASTQ: "name bases" each.
std::vector<std::string> Kept(TCubeProces& engine, const std::string& input) {
  // Uses EXPECT because ASSERT can only stand in a function that returns void. The file is opened
  // anew at each call, so one engine can be run with changed settings.
  EXPECT_TRUE(engine.OpenFileR(input));
  const std::string out = Out("kept.fastq");
  // Removes the output of an earlier call, so that old reads cannot pass for this one's.
  std::filesystem::remove(out);
  EXPECT_TRUE(engine.Process(out));
  // When no read was kept there is nothing to read back, and the output is not touched.
  if (engine.NoOfGoodSamples == 0) return {};
  return ReadsOf(out);
}

const std::string kInsert = "GATTACAGATTACACCGGTTAACCGGTT"; // 28 bases, no poly run

// Runs a table of reads through one pass. The insert has no run longer than two equal bases, so a
// clip length of 5 can act only on the five bases added to it.
TEST(PolyRun, AOrTRunOfLengthLGoesExactlyAtOneEnd) {
  // Each row: the read, what stays after a poly-A/T clip of 5.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"AAAAA" + kInsert, kInsert},
      {"TTTTT" + kInsert, kInsert}, // the second run is T, not C
      {"ttttt" + kInsert, kInsert}, // either case
      {kInsert + "AAAAA", kInsert}, // exactly L bases at the end
      {kInsert + "TTTTT", kInsert},
      {"CCCCC" + kInsert, "CCCCC" + kInsert},           // no C run
      {"AAAAA" + kInsert + "TTTTT", kInsert + "TTTTT"}, // only one end
  };
  // Each name carries its row number, which ties a kept read back to its row.
  std::vector<RRead> reads;
  for (size_t i = 0; i < cases.size(); ++i)
    reads.push_back({"r" + std::to_string(i), cases[i].first, ""});
  TCubeProces engine;
  engine.TrimPolyAT = true;
  engine.PolyATLength = 5;
  const auto kept = Kept(engine, WriteFastq("poly.fastq", reads));
  // Clipping must not drop reads. The count is checked first because the loop below indexes kept
  // by row.
  ASSERT_EQ(kept.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i)
    EXPECT_EQ(kept[i], "r" + std::to_string(i) + " " + cases[i].second) << cases[i].first;
}

// Cutting 3 of 10 bases must take the same 3 positions from the qualities: "0123456789" becomes
// "3456789".
TEST(SavedOutput, HoldsTheGoodBasesAndTheirQualitiesWhenAnythingClips) {
  // Ten different characters, so that qualities shifted against their bases would show.
  const std::string quality = "0123456789";
  const std::string file =
      WriteFastq("q.fastq", {{"read-with-a-long-name", "ACGTACGTAC", quality}});
  TCubeProces engine;
  engine.AdaptorOpp = quillon::aoCutBases;
  engine.AdaptCutCount = 3;
  ASSERT_TRUE(engine.OpenFileR(file));
  const std::string out = Out("cut.fastq");
  ASSERT_TRUE(engine.Process(out));
  EXPECT_EQ(testing_support::ReadFileBytes(out), "@read-with-a-long-name\nTACGTAC\n+\n3456789\n");
  // Without a clip the whole read is written.
  engine.AdaptorOpp = quillon::aoNone;
  // Runs again on the opened file without opening it anew; the clip of the pass before must leave
  // no trace.
  ASSERT_TRUE(engine.Process(out));
  EXPECT_EQ(testing_support::ReadFileBytes(out),
            "@read-with-a-long-name\nACGTACGTAC\n+\n0123456789\n");
}

// The same five reads go through three filter settings, with the adaptor's place unknown and its
// reverse complement searched as well.
TEST(AdaptorDetection, ClipsAtTheFoundPositionAndFiltersAsAsked) {
  const std::string adaptor = "ACGTAC";
  const std::string body = "GGGGTTTTCCCCAAAAGGGGTTTT"; // holds no adaptor
  const std::vector<RRead> reads = {
      {"atStart", adaptor + body, ""},
      {"atThree", "GG" + adaptor + body, ""}, // found at p = 3: bases 1 to 8 go
      {"atEnd", body + adaptor + "CC", ""},   // found near the end: from p on goes
      {"none", body, ""},
      {"rc", "T" + std::string("GTACGT") + body, ""}, // the reverse complement at p = 2
  };
  const std::string file = WriteFastq("adaptor.fastq", reads);
  TCubeProces engine;
  engine.AdaptorOpp = quillon::aoSeqDetection;
  engine.AdaptorSeq = adaptor;
  engine.AdaptorPos = quillon::apUnknown;
  // Needed for the read "rc": ACGTAC read backwards and complemented is GTACGT.
  engine.AdaptorRC = true;
  engine.AdaptorFilter = quillon::afKeepBoth;
  // All five reads come out as the bare body. In "atThree" the 6-base adaptor starts at base 3, so
  // bases 1 to 8 go; in "rc" it starts at 2, so 1 to 7 go. In "atEnd" it starts at 25 and
  // everything from there goes.
  EXPECT_EQ(Kept(engine, file),
            (std::vector<std::string>{"atStart " + body, "atThree " + body, "atEnd " + body,
                                      "none " + body, "rc " + body}));
  // Keep reads containing the adaptor: the read without one goes.
  engine.AdaptorFilter = quillon::afKeepSeq;
  // A match on the reverse complement counts as containing the adaptor, so only "none" is missing.
  EXPECT_EQ(Kept(engine, file).size(), 4u);
  // Keep reads without it; a read with it at the start is dropped without looking at the end.
  engine.AdaptorFilter = quillon::afThrowSeq;
  // The opposite choice: just the read without a match is left.
  EXPECT_EQ(Kept(engine, file), (std::vector<std::string>{"none " + body}));
}

// The column is indexed by quality, with 41 bins for 0 to 40. Bin 0 has to count as a value like
// the others and not as "no data".
TEST(QualityPercentiles, CountQualityZero) {
  // Half the bases at 0, half at 30: the lower percentiles and the median are 0.
  quillon::TColumn counts(41, 0);
  counts[0] = 5;
  counts[30] = 5;
  // Of ten bases in order the first five are 0, so the 10, 25 and 50 percent points fall on 0 and
  // the 75 and 90 percent points on 30. The mean is 5 * 30 / 10 = 15.
  const quillon::RQualitySummary s = quillon::CalcQualityPercentiles(counts);
  EXPECT_EQ(s.P10, 0);
  EXPECT_EQ(s.P25, 0);
  EXPECT_EQ(s.P50, 0);
  EXPECT_EQ(s.P75, 30);
  EXPECT_EQ(s.P90, 30);
  EXPECT_EQ(s.Mean, 15);
  // One read with quality 0 at a position: mean and percentiles 0; all 40: all 40.
  quillon::TColumn one(41, 0);
  one[0] = 1;
  const auto zero = quillon::CalcQualityPercentiles(one);
  // One sum checks all six values at once, since each of them should be 0.
  EXPECT_EQ(zero.Mean + zero.P10 + zero.P25 + zero.P50 + zero.P75 + zero.P90, 0);
  quillon::TColumn forty(41, 0);
  forty[40] = 7;
  const auto high = quillon::CalcQualityPercentiles(forty);
  for (int v : {high.Mean, high.P10, high.P25, high.P50, high.P75, high.P90})
    EXPECT_EQ(v, 40);
}

// With skipping on, the two sampled reads are the whole population for the percentages, not the
// hundred in the file.
TEST(SkipReads, PercentagesAndGcDivideByTheSampledReads) {
  // 100 reads: the sampled ones (50 and 100) are "GGCC..." (100 % GC), the others "AATT...".
  std::vector<RRead> reads;
  // The two kinds of read differ completely in GC, so a single wrongly sampled read would move the
  // result.
  for (int i = 1; i <= 100; ++i)
    reads.push_back({"r" + std::to_string(i), i % 50 == 0 ? "GGCCGGCCGG" : "AATTAATTAA", ""});
  const std::string file = WriteFastq("skip.fastq", reads);
  TCubeProces engine;
  engine.PerSeqGC = true;
  engine.DoSeqDupeGraph = true;
  engine.SetSkipReads(true);
  ASSERT_TRUE(engine.OpenFileR(file));
  ASSERT_TRUE(engine.Process(""));
  EXPECT_EQ(engine.ReadsProcessed, 2u);
  // Dividing by all 100 reads instead of the 2 sampled ones would give 2 percent here.
  EXPECT_DOUBLE_EQ(engine.PerFileGCPercent(), 100.0);
  ASSERT_EQ(engine.OverrepRows.size(), 1u);
  EXPECT_EQ(engine.OverrepRows[0].Sequence, "GGCCGGCCGG");
  // The percentages are ready-made strings, hence the comparison with text.
  EXPECT_EQ(engine.OverrepRows[0].PercentBefore, "100");
  EXPECT_EQ(engine.OverrepRows[0].PercentAfter, "100");
}

// Sampling may thin out the statistics but not a file the user asked for: 120 reads go in and 120
// must come out.
TEST(SkipReads, ANamedOutputGetsEveryRead) {
  std::vector<RRead> reads;
  for (int i = 1; i <= 120; ++i)
    reads.push_back({"r" + std::to_string(i), "ACGTACGTAC", ""});
  const std::string file = WriteFastq("all.fastq", reads);
  TCubeProces engine;
  engine.SetSkipReads(true);
  ASSERT_TRUE(engine.OpenFileR(file));
  // An empty name means a pass for the statistics alone, and there skipping applies.
  ASSERT_TRUE(engine.Process(""));
  EXPECT_EQ(engine.NoOfGoodSamples, 2u); // reads 50 and 100
  EXPECT_EQ(Kept(engine, file).size(), 120u);
  // The count starts anew with each pass: 120, not 120 added to the 2 from before.
  EXPECT_EQ(engine.NoOfGoodSamples, 120u);
}

// Lengths, averages and percentages all have a zero divisor here; the results must be 0 and the
// pass must still succeed.
TEST(EmptyReads, ReadsWithoutBasesAndFilesWithoutReadsDivideByNothing) {
  EXPECT_EQ(quillon::ReadGCPercent(""), 0);
  EXPECT_EQ(quillon::NPercent(""), 0);
  EXPECT_FALSE(quillon::IsLowComplexity("", 50));
  // A FASTA file whose records hold no bases: every statistic on, every filter on.
  const std::string file =
      testing_support::WriteTestFile(
          "empty.fasta", ">first record without bases\n\n>second record without bases\n")
          .string();
  TCubeProces engine;
  // Every statistic and filter switched on here has to cope with a read of length 0.
  engine.PerSeqQualScr = engine.PerBaseQual = engine.PerBaseContent = true;
  engine.PerSeqGC = engine.SeqLenDistrib = engine.DoSeqDupeGraph = true;
  engine.CutGcPercent = engine.CutAmbigReads = engine.CutAmbigReads2 = true;
  engine.CutLowComplex = true;
  ASSERT_TRUE(engine.OpenFileR(file));
  // Dropping every read is not a failure: Process returns true and leaves a warning in the log.
  ASSERT_TRUE(engine.Process(""));
  EXPECT_EQ(engine.NoOfGoodSamples, 0u);
  EXPECT_EQ(engine.PerFileGCPercent(), 0);
  // The empty sequence makes up every read read, and none kept.
  ASSERT_EQ(engine.OverrepRows.size(), 1u);
  EXPECT_EQ(engine.OverrepRows[0].PercentBefore, "100");
  EXPECT_EQ(engine.OverrepRows[0].PercentAfter, "0");
  EXPECT_NE(engine.Log.GetWarnings().find("All reads were filtered."), std::string::npos);
}

// Each case switches on one filter and runs the whole set of reads, which shows both that the
// right reads go and that the others stay.
TEST(Filters, EachFilterDropsWhatItShould) {
  const std::vector<RRead> reads = {
      {"short", "ACGTACG", ""},                                  // 7 bases
      {"long", std::string(40, 'A') + "CGT", ""},                // 43 bases, low complexity
      {"lowqv", "ACGTACGTACGTACGTACGTAC", std::string(22, '+')}, // QV 10
      {"withN", "ACGTNCGTACGTACGTACGTAC", ""},
      {"gcrich", "GCGCGCGCGCGCGCGCGCGCGA", ""},
      {"fine", "ACGTACGTACGTACGTACGTAC", ""},
  };
  const std::string file = WriteFastq("filters.fastq", reads);
  struct RCase {
    const char* Name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*Set)(TCubeProces&);
    std::vector<std::string> Dropped;
  };
  // The limits lie just beside the reads: 7 bases against a minimum of 8, 43 against a maximum of
  // 42. A '+' is quality 43 - 33 = 10, below 18. In the GC case "long" has 2 of 43 bases G or C,
  // about 5 percent and under 10, while "gcrich" is far above 80.
  const std::vector<RCase> cases = {
      {"short", [](TCubeProces& e) { e.CutShortReads = true, e.CutSeqUnder = 8; }, {"short"}},
      {"long", [](TCubeProces& e) { e.CutLongReads = true, e.CutSeqOver = 42; }, {"long"}},
      {"qv", [](TCubeProces& e) { e.CutLowQVReads = true, e.MinAverageQv = 18; }, {"lowqv"}},
      {"anyN", [](TCubeProces& e) { e.CutAmbigReads = e.CutAmbigReads1 = true; }, {"withN"}},
      {"complex", [](TCubeProces& e) { e.CutLowComplex = true, e.LowComplPercent = 75; }, {"long"}},
      {"gc",
       [](TCubeProces& e) { e.CutGcPercent = true, e.CutGCPercentUn = 10, e.CutGCPercentOv = 80; },
       {"long", "gcrich"}},
  };
  for (const RCase& c : cases) {
    // A new engine for each case, so that the filter of the case before is not still on.
    TCubeProces engine;
    c.Set(engine);
    std::vector<std::string> expected;
    // Builds the expected list in input order, which the pass has to keep.
    for (const RRead& r : reads)
      if (std::find(c.Dropped.begin(), c.Dropped.end(), r.Name) == c.Dropped.end())
        expected.push_back(r.Name + " " + r.Bases);
    EXPECT_EQ(Kept(engine, file), expected) << c.Name;
  }
}

// The "before" side is filled by the first pass over a file and then left alone; the "after" side
// is counted anew in each pass.
TEST(Statistics, BeforeOnTheFirstPassAfterOnEveryPass) {
  std::vector<RRead> reads;
  // The lengths run from 13 to 22, one read of each. Even reads begin with G, odd ones with A.
  for (int i = 0; i < 10; ++i)
    reads.push_back({"r" + std::to_string(i), std::string(10 + i, i % 2 ? 'A' : 'G') + "CGT", ""});
  const std::string file = WriteFastq("passes.fastq", reads);
  TCubeProces engine;
  engine.SeqLenDistrib = engine.PerSeqGC = engine.PerBaseContent = true;
  ASSERT_TRUE(engine.OpenFileR(file));
  ASSERT_TRUE(engine.Process(""));
  EXPECT_EQ(engine.Before.Reads, 10u);
  EXPECT_EQ(engine.After.Reads, 10u);
  engine.CutShortReads = true;
  engine.CutSeqUnder = 18;
  // The file is not opened again, so this is a second pass: "before" stays at 10, while "after"
  // keeps the lengths 18 to 22, five reads.
  ASSERT_TRUE(engine.Process(""));
  EXPECT_EQ(engine.Before.Reads, 10u);
  EXPECT_EQ(engine.After.Reads, 5u);
  // The "after" arrays keep the lengths the "before" ones give.
  EXPECT_EQ(engine.After.SeqLenDist.size(), engine.Before.SeqLenDist.size());
  EXPECT_EQ(engine.MXPerBsCont2.size(), engine.MXPerBsCont1.size());
  // One entry for each position of the longest read, 10 + 9 + 3 = 22 bases.
  EXPECT_EQ(engine.MXPerBsCont1.size(), 22u);
  // A first pass that drops reads: the "before" side still holds every read.
  TCubeProces first;
  // This engine has the filter on from its first pass, so it must reach in one pass what the other
  // reached in two.
  first.SeqLenDistrib = first.PerBaseContent = true;
  first.CutShortReads = true;
  first.CutSeqUnder = 18;
  ASSERT_TRUE(first.OpenFileR(file));
  ASSERT_TRUE(first.Process(""));
  EXPECT_EQ(first.Before.Reads, 10u);
  EXPECT_EQ(first.After.Reads, 5u);
  EXPECT_EQ(first.Before.SeqLenDist, engine.Before.SeqLenDist);
  EXPECT_EQ(first.After.SeqLenDist, engine.After.SeqLenDist);
  int64_t firstBase = 0;
  // Every read begins with A or G, so A + G at the first position counts the reads: 10 before and
  // 5 after make 15.
  for (const auto* side : {&first.MXPerBsCont1, &first.MXPerBsCont2})
    firstBase += (*side)[0].A + (*side)[0].G;
  EXPECT_EQ(firstBase, 15);
  // GC 50 % falls in bin 50, 2 of 3 in bin 67.
  EXPECT_EQ(legacy::round51(quillon::ReadGCPercent("ACGT")), 50);
  // 2 of 3 is 66.67 percent, which rounds up to 67.
  EXPECT_EQ(legacy::round51(quillon::ReadGCPercent("GCA")), 67);
}

// AA, CC and GG fill the limit of 3. TT comes too late and is refused both times, while the second
// AA still counts because AA is already known.
TEST(Duplication, NewSequencesBeyondTheLimitAreNeverCounted) {
  quillon::TDuplicationCounter counter(3);
  for (const char* s : {"AA", "CC", "GG", "TT", "TT", "AA"})
    counter.Add(s);
  EXPECT_EQ(counter.Distinct(), 3u);
  EXPECT_EQ(counter.CountOf("AA"), 2);
  EXPECT_EQ(counter.CountOf("TT"), 0);
  // Levels: 1 of 3 seen twice (33 %), 2 of 3 once (67 %).
  const quillon::TDataPoints levels = quillon::CalcDupeLevels(&counter);
  // The list has a fixed length; index 0 stands for sequences seen once, index 1 for those seen
  // twice.
  ASSERT_EQ(levels.size(), 25u);
  EXPECT_EQ(levels[0], 67);
  EXPECT_EQ(levels[1], 33);
  // Without a counter the result is a single 0, not an empty list.
  EXPECT_EQ(quillon::CalcDupeLevels(nullptr), quillon::TDataPoints{0});
}

// As read, the four sequences are all different, 25 percent each and under the threshold of 30.
// After the clip they are one sequence with 4 of 4 reads.
TEST(Overrepresented, ASequenceOverrepresentedOnlyAfterFilteringIsListedOnce) {
  // Clipping 2 bases makes four different reads equal.
  const std::vector<RRead> reads = {{"a", "AAGATTACAGATTACA", ""},
                                    {"c", "CCGATTACAGATTACA", ""},
                                    {"g", "GGGATTACAGATTACA", ""},
                                    {"t", "TCGATTACAGATTACA", ""}};
  TCubeProces engine;
  engine.DoSeqDupeGraph = true;
  engine.OverrepThresh = 30;
  engine.AdaptorOpp = quillon::aoCutBases;
  engine.AdaptCutCount = 2;
  ASSERT_TRUE(engine.OpenFileR(WriteFastq("over.fastq", reads)));
  ASSERT_TRUE(engine.Process(""));
  // The row is found on the "after" side alone, and the four reads that became equal must not give
  // a row each.
  ASSERT_EQ(engine.OverrepRows.size(), 1u);
  EXPECT_EQ(engine.OverrepRows[0].Sequence, "GATTACAGATTACA");
  // The clipped sequence does not occur among the reads as they came, so its count before is 0.
  EXPECT_EQ(engine.OverrepRows[0].CountBefore, 0);
  EXPECT_EQ(engine.OverrepRows[0].CountAfter, 4);
  EXPECT_EQ(engine.OverrepRows[0].PercentAfter, "100");
}

// The lines hold a sequence and its percentage, with or without a space after the comma. At a
// cut-off of 1.0 the first line (50.0) applies and the second (0.5) does not, so "b" stays
// although it is listed.
TEST(RemOverrepresented, RemovesListedSequencesAboveTheCutOffAndContaminants) {
  const std::vector<RRead> reads = {{"a", "AAAACCCC", ""},
                                    {"b-with-a-longer-name", "GGGGTTTT", ""},
                                    {"c", "ACACACAC", ""},
                                    {"d", "AAAACCCC", ""}};
  const std::string file = WriteFastq("rem.fastq", reads);
  TCubeProces engine;
  ASSERT_TRUE(engine.OpenFileR(file));
  const std::string out = Out("rem-out.fastq");
  const std::vector<std::string> contaminants = {"ACACACAC"};
  ASSERT_TRUE(
      engine.RemOverrepresented(out, {"AAAACCCC, 50.0", "GGGGTTTT,0.5"}, 1.0f, &contaminants));
  EXPECT_EQ(ReadsOf(out), (std::vector<std::string>{"b-with-a-longer-name GGGGTTTT"}));
  // Reads "a" and "d" make the 2; "c" went as a contaminant and is not in this number.
  EXPECT_NE(engine.Log.GetInfo().find("2 overrepresented seq removed"), std::string::npos);
  // Cut-off 0 and no contaminants: every read is copied.
  ASSERT_TRUE(engine.RemOverrepresented(out, {"AAAACCCC,50"}, 0, nullptr));
  // Four and not five reads: the output of the call before is replaced, not added to.
  EXPECT_EQ(ReadsOf(out).size(), 4u);
}

// The '#' among the bases of "b" makes that read unacceptable. It is left out and counted in a
// warning, and the pass goes on with "c".
TEST(Process, ARefusedReadIsLoggedAndTheOthersGoOn) {
  const std::string file =
      testing_support::WriteTestFile("bad.fastq",
                                     "@a\nACGT\n+\n5555\n@b\nAC#T\n+\n5555\n@c\nGGCC\n+\n5555\n")
          .string();
  TCubeProces engine;
  EXPECT_EQ(Kept(engine, file), (std::vector<std::string>{"a ACGT", "c GGCC"}));
  EXPECT_NE(engine.Log.GetWarnings().find("1 read was refused"), std::string::npos);
}

// A value outside the known encodings throws instead of returning some name; MessageOf gives back
// the text of the exception.
TEST(EncodingNames, AsTheWorkbenchShowsThem) {
  EXPECT_EQ(quillon::EncodingAsString(legacy::encSanger), "Sanger");
  EXPECT_EQ(quillon::EncodingAsString(legacy::encIllumina18), "Illumina1.8");
  EXPECT_EQ(testing_support::MessageOf(
                [] { quillon::EncodingAsString(static_cast<legacy::TFastqEncoding>(40)); }),
            "EncodingAsString: Invalid encoding.");
}

} // namespace

namespace {

// Runs the same two passes once without worker threads and once with three, then compares the
// results side by side.
TEST(StatisticsThreads, CountTheSameAsThePassAlone) {
  std::vector<RRead> reads;
  // 6000 reads are more than one batch of 2048, so the counting is really split. The lengths run
  // from 20 to 109, which leaves the two length limits something to drop.
  for (int i = 0; i < 6000; ++i) {
    std::string bases = testing_support::RandomBases(20 + i % 90, uint32_t(i));
    std::string quality;
    // The characters run from '!' to 'J', qualities 0 to 41, and change from base to base and from
    // read to read, so counts put in a wrong place would show.
    for (size_t k = 0; k < bases.size(); ++k)
      quality += static_cast<char>('!' + (k * 7 + size_t(i)) % 42);
    reads.push_back({"r" + std::to_string(i), bases, quality});
  }
  const std::string file = WriteFastq("threads.fastq", reads);
  // The lambda returns nothing, as ASSERT requires. Both engines get the same settings apart from
  // the number of threads.
  auto run = [&](int threads, TCubeProces& e) {
    e.StatThreads = threads;
    e.PerSeqQualScr = e.PerBaseQual = e.PerBaseContent = e.PerSeqGC = e.SeqLenDistrib = true;
    e.TrimEnds = true;
    legacy::SetDefaultNgsTrim(e.EngTrim);
    e.CutShortReads = true;
    e.CutSeqUnder = 40;
    ASSERT_TRUE(e.OpenFileR(file));
    ASSERT_TRUE(e.Process(""));
    e.CutSeqUnder = 60; // a second pass: "after" only
    ASSERT_TRUE(e.Process(""));
  };
  TCubeProces alone, pooled;
  run(0, alone);
  run(3, pooled);
  // Pointers to members let one loop compare both sides of the two engines.
  for (auto side : {&TCubeProces::Before, &TCubeProces::After}) {
    const quillon::TReadStatistics& a = alone.*side;
    const quillon::TReadStatistics& b = pooled.*side;
    EXPECT_EQ(a.Reads, b.Reads);
    EXPECT_EQ(a.PerSeqQV, b.PerSeqQV);
    EXPECT_EQ(a.SeqLenDist, b.SeqLenDist);
    EXPECT_EQ(a.PerSeqGCMX, b.PerSeqGCMX);
    EXPECT_EQ(a.QAv, b.QAv);
    EXPECT_EQ(a.Q10, b.Q10);
    EXPECT_EQ(a.Q90, b.Q90);
  }
  EXPECT_EQ(alone.MXPerBaseQV1, pooled.MXPerBaseQV1);
  EXPECT_EQ(alone.MXPerBaseQV2, pooled.MXPerBaseQV2);
  // The sizes must agree before the loop below indexes both lists by the same position.
  ASSERT_EQ(alone.MXPerBsCont2.size(), pooled.MXPerBsCont2.size());
  // One weighted sum checks A and T together, and the factor 7 makes swapped counts show: A = 1
  // and T = 2 give 15, the other way round 9.
  for (size_t p = 0; p < alone.MXPerBsCont2.size(); ++p)
    EXPECT_EQ(alone.MXPerBsCont2[p].A + 7 * alone.MXPerBsCont2[p].T,
              pooled.MXPerBsCont2[p].A + 7 * pooled.MXPerBsCont2[p].T);
  // Guards against an empty comparison: some reads must be kept and some dropped, or equal results
  // would say little.
  EXPECT_GT(alone.After.Reads, 0u);
  EXPECT_LT(alone.After.Reads, alone.Before.Reads);
}

} // namespace
