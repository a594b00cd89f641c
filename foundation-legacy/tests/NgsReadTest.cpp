/*
 * Checks how a read stores its bases, quality values and clip positions, how its methods trim,
 * average, search, copy and save from them, and how read identifiers are decoded into fields. Fill
 * turns a list of quality values into a read, so a test can state the values and then the clips it
 * expects from them. NaiveTrim computes the trimming result by recounting each window and serves
 * as the reference for ApplyTrimEngine on random reads. Positions are 1-based throughout, in the
 * clips as well as in QVMX, whose entry 0 belongs to no base. Tests that write files put them
 * under TestHome.
 */
#include "foundation-legacy/NgsRead.h"
#include "foundation-legacy/SeqIDDecoder.h"

#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <filesystem>

#include <gtest/gtest.h>

#include <random>

using namespace legacy;
using platform::EAssertionFailed;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

namespace {

// A read with the given quality values (bases all A).
void Fill(TSample& read, const std::vector<int>& qv) {
  read.Clear();
  read.NoOfBases = static_cast<int>(qv.size());
  read.Bases.assign(qv.size(), 'A');
  // The loop below writes QVMX[1] up to QVMX[n], so the array must have n + 1 entries first, and
  // NoOfBases must already be set.
  read.SetLengthQV();
  for (size_t i = 0; i < qv.size(); ++i)
    read.QVMX[i + 1] = static_cast<int16_t>(qv[i]);
}

// The trimming steps written out the slow way, window by window.
std::pair<int, int> NaiveTrim(const std::vector<int>& qv, int W, int P, int T) {
  const int N = static_cast<int>(qv.size());
  // Takes a 1-based position, like the clips, and shifts it to the 0-based vector.
  auto good = [&](int i) { return qv[static_cast<size_t>(i - 1)] >= T; };
  // Both ends count, so count(s, s + W) looks at W + 1 bases, not W.
  auto count = [&](int from, int to) {
    int c = 0;
    for (int i = from; i <= to; ++i)
      c += good(i);
    return c;
  };
  // Kept as a fraction instead of being rounded: W = 14 and P = 63 give 8.82, so 8 good bases fail
  // and 9 pass.
  const double need = double(W * P) / 100.0;
  int f = 1;
  while (f <= N && !good(f))
    ++f;
  // With no good base, or no room for W + 1 bases from the first good one on, the result is the
  // last two bases: N = 14 and W = 14 give 13 and 14.
  if (f > N || f > N - W) return {N - 1, N};
  // Zero can stand for "no window found" because positions begin at 1.
  int left = 0;
  for (int s = f; s <= N - W && left == 0; ++s)
    if (count(s, s + W) >= need) left = s;
  if (left == 0) return {N - 1, N};
  // Stops inside the window: for W and P above 0 it holds at least one good base, and for W = 0
  // the start is good already.
  while (!good(left))
    ++left;
  int r = N;
  // Needs no lower bound, since the good base at f stops it at the latest.
  while (!good(r))
    --r;
  // A window ending at e starts at e - W, which must be at least 1. If no window qualifies, r
  // stays on the last good base.
  if (r >= W + 1) {
    for (int e = r; e >= W + 1; --e)
      if (count(e - W, e) >= need) {
        r = e;
        break;
      }
  }
  // The window found may end in poor bases, which are cut off here.
  while (r > 0 && !good(r))
    --r;
  return {left, r};
}

} // namespace

TEST(NgsRead, ClearedRecordAndEffectiveClips) {
  TSample read;
  EXPECT_EQ(read.NoOfBases, -77);
  EXPECT_EQ(read.ClipLeft(), 1);
  EXPECT_EQ(read.ClipRight(), -77);
  EXPECT_THROW(read.NoOfGoodBases(), EAssertionFailed);

  Fill(read, std::vector<int>(10, 30));
  read.Bases = "ACGTACGTAC";
  EXPECT_EQ(read.ClipLeft(), 1);
  EXPECT_EQ(read.ClipRight(), 10);
  read.FClipQualLeft = 3;
  read.FClipAdaptLeft = 2;
  read.FClipQualRight = 9;
  read.FClipAdaptRight = 8;
  // The inner clip of each pair wins: the larger of 3 and 2 on the left, the smaller of 9 and 8 on
  // the right. That leaves bases 3 to 8, six in all.
  EXPECT_EQ(read.ClipLeft(), 3);
  EXPECT_EQ(read.ClipRight(), 8);
  EXPECT_EQ(read.GoodBases(), "GTACGT");
  EXPECT_EQ(read.NoOfGoodBases(), 6);
  // Clips that cross, as a file may store them, leave no good base.
  read.FClipAdaptRight = 2;
  EXPECT_EQ(read.NoOfGoodBases(), 0);
  EXPECT_EQ(read.GoodBases(), "");
}

TEST(NgsRead, ClipSettersOnlyMoveInwards) {
  TSample read;
  Fill(read, std::vector<int>(20, 30));
  read.FClipQualLeft = 1;
  read.FClipQualRight = 20;

  read.SetClipAdaptLeft(5);
  read.SetClipAdaptLeft(3);
  EXPECT_EQ(read.FClipAdaptLeft, 5u);
  read.SetClipAdaptRight(15);
  read.SetClipAdaptRight(18); // further out: stays
  EXPECT_EQ(read.FClipAdaptRight, 15u);
  read.SetClipAdaptRight(12);
  EXPECT_EQ(read.FClipAdaptRight, 12u);
  read.ResetClipAdaptInfo();
  EXPECT_EQ(read.FClipAdaptLeft, 0u);
  EXPECT_EQ(read.FClipAdaptRight, 0u);

  // The quality setters take the outermost base to cut and store its inner neighbour, so 4 becomes
  // 5 here and 16 becomes 15 below. The adaptor setters above store their argument unchanged.
  read.SetClipQualLeft(4); // cut bases 1..4
  EXPECT_EQ(read.FClipQualLeft, 5u);
  read.SetClipQualLeft(2);
  EXPECT_EQ(read.FClipQualLeft, 5u);
  read.SetClipQualRight(16); // cut from base 16 on
  EXPECT_EQ(read.FClipQualRight, 15u);
  read.SetClipQualRight(19); // already further in: unchanged
  EXPECT_EQ(read.FClipQualRight, 15u);
  // Base 31 would lie beyond the right clip at 15, so the left clip is held one base before it, at
  // 14.
  read.SetClipQualLeft(30); // would cross the right clip
  EXPECT_EQ(read.FClipQualLeft, 14u);
  // Zero is the exception to moving inwards only: it removes the clip.
  read.SetClipQualLeft(0);
  EXPECT_EQ(read.FClipQualLeft, 0u);

  // No right clip yet: measured against the last base.
  read.FClipQualLeft = 0;
  read.FClipQualRight = 0;
  read.SetClipQualRight(11);
  EXPECT_EQ(read.FClipQualRight, 10u);
}

TEST(NgsRead, TrimmingEdgeCases) {
  TSample read;
  // No base reaches the threshold, and a read of at most W bases: two good bases remain.
  for (const std::vector<int>& qv : {std::vector<int>(30, 10), std::vector<int>(14, 40)}) {
    Fill(read, qv);
    read.ApplyTrimEngine();
    const uint32_t n = static_cast<uint32_t>(qv.size());
    EXPECT_EQ(read.FClipQualLeft, n - 1);
    EXPECT_EQ(read.FClipQualRight, n);
    EXPECT_TRUE(read.Trimmed);
  }
  // W = 14, P = 63 needs 9 good values among 15: 8 are not enough.
  std::vector<int> qv(15, 5);
  // Eight good values at every other position, against a need of 14 * 63 / 100 = 8.82. The read
  // falls back to its last two bases, so the left clip is 14 of 15.
  for (int i : {0, 2, 4, 6, 8, 10, 12, 14})
    qv[static_cast<size_t>(i)] = 30;
  Fill(read, qv);
  read.ApplyTrimEngine();
  EXPECT_EQ(read.FClipQualLeft, 14u);
  // The ninth good value makes the single window of 15 bases pass, and both of its ends are good,
  // so the whole read is kept.
  qv[1] = 30;
  Fill(read, qv);
  read.ApplyTrimEngine();
  EXPECT_EQ(read.FClipQualLeft, 1u);
  EXPECT_EQ(read.FClipQualRight, 15u);

  // A read without bases keeps none.
  Fill(read, {});
  read.ApplyTrimEngine();
  EXPECT_TRUE(read.Trimmed);
  EXPECT_EQ(read.NoOfGoodBases(), 0);

  Fill(read, qv);
  // The fields are P, W, T in that order; a percentage of 0 is refused.
  EXPECT_THROW(read.ApplyTrimEngine(REngTrim{0, 14, 20}), EAssertionFailed);
  // A read that was not filled still has NoOfBases -77 and is refused, unlike the read with zero
  // bases above.
  TSample empty;
  EXPECT_THROW(empty.ApplyTrimEngine(), EAssertionFailed);
}

// The sliding counts give the same clips as counting every window anew.
TEST(NgsRead, TrimmingMatchesWindowByWindowCount) {
  // The fixed seed gives the same reads in every run, so a reported round can be repeated.
  std::mt19937 random(7);
  TSample read;
  for (int round = 0; round < 3000; ++round) {
    const int n = static_cast<int>(random() % 80);
    std::vector<int> qv(static_cast<size_t>(n));
    // About half the values are raised by bias / 2, that is by 0 to 19, which varies the share of
    // good bases from round to round.
    const int bias = static_cast<int>(random() % 40);
    for (int& q : qv)
      q = static_cast<int>(random() % 41) - 5 + (random() % 2 ? bias / 2 : 0);
    const int W = static_cast<int>(random() % 20);
    // P goes up to 110, so some rounds ask for more than a window can hold: W = 19 needs 20.9 good
    // bases out of 20.
    const int P = 1 + static_cast<int>(random() % 110);
    const int T = static_cast<int>(random() % 40);
    Fill(read, qv);
    read.ApplyTrimEngine(REngTrim{P, W, T});
    // The empty read is still trimmed, but NaiveTrim would answer -1 and 0 for it, which is no
    // clip to compare with.
    if (n == 0) continue;
    const auto [left, right] = NaiveTrim(qv, W, P, T);
    ASSERT_EQ(read.FClipQualLeft, static_cast<uint32_t>(left)) << "round " << round;
    ASSERT_EQ(read.FClipQualRight, static_cast<uint32_t>(right)) << "round " << round;
  }
}

TEST(NgsRead, AveragesRoundFromPointFiftyOne) {
  TSample read;
  // The mean is 20.5 and goes down to 20; the next one, 20.67, goes up to 21.
  Fill(read, {20, 21});
  EXPECT_EQ(read.AvQualEntire(), 20);
  Fill(read, {20, 21, 21});
  EXPECT_EQ(read.AvQualEntire(), 21);
  EXPECT_EQ(read.HighestQV(), 21);
  // Negative values give 0, not -4 for the mean or -3 for the highest.
  Fill(read, {-5, -3});
  EXPECT_EQ(read.AvQualEntire(), 0);
  EXPECT_EQ(read.HighestQV(), 0);
  Fill(read, {});
  EXPECT_EQ(read.AvQualEntire(), 0);

  Fill(read, {2, 30, 31, 40});
  read.FClipQualLeft = 2;
  read.FClipQualRight = 3;
  EXPECT_EQ(read.AvQualGoodBases(), 30); // 30.5
  // QVMX no longer has one entry more than the read has bases, and averaging refuses that.
  read.QVMX.pop_back();
  EXPECT_THROW(read.AvQualEntire(), EAssertionFailed);
}

TEST(NgsRead, AdaptorSearchAtBothEnds) {
  TSample read;
  Fill(read, std::vector<int>(12, 30));
  read.Bases = "ttACGTacgtaa";
  // The last argument is the furthest start allowed: ACGT starts at base 3, so 3 finds it and 2
  // does not.
  EXPECT_TRUE(read.FindAdaptorLeft("ACGT", false, 3));
  EXPECT_FALSE(read.FindAdaptorLeft("ACGT", false, 2));
  EXPECT_FALSE(read.FindAdaptorLeft("acgt", false, 5)); // only the bases are upper-cased
  read.Bases = "CCGTAATTTTTT";
  EXPECT_FALSE(read.FindAdaptorLeft("TTAC", false, 5));
  EXPECT_TRUE(read.FindAdaptorLeft("TTAC", true, 3)); // its reverse complement GTAA is at 3
  EXPECT_FALSE(read.FindAdaptorLeft("TTAC", true, 2));

  // Only the first occurrence counts at the right end.
  read.Bases = "ACGTTTTTACGT";
  // The copy at bases 9 to 12 ends the read, but the search stops at the one at base 1.
  EXPECT_FALSE(read.FindAdaptorright("ACGT", false, 0));
  read.Bases = "TTTTTTTTACGT";
  EXPECT_TRUE(read.FindAdaptorright("ACGT", false, 0));
  read.Bases = "TTTTTTACGTTT";
  // At this end the last argument is the number of bases that may follow the adaptor. ACGT covers
  // bases 7 to 10 of 12, so 1 is too few and 2 is enough.
  EXPECT_FALSE(read.FindAdaptorright("ACGT", false, 1));
  EXPECT_TRUE(read.FindAdaptorright("ACGT", false, 2));
  read.Bases = "TTTTTTTACGTT";
  EXPECT_FALSE(read.FindAdaptorright("CGTA", false, 2));
  EXPECT_TRUE(read.FindAdaptorright("CGTA", true, 2)); // its reverse complement TACG is at 7
  // A read shorter than adaptor plus slack: true exactly when the adaptor occurs.
  read.Bases = "GGACGTGG";
  EXPECT_TRUE(read.FindAdaptorright("ACGT", false, 20));
  EXPECT_FALSE(read.FindAdaptorright("TTTT", false, 20));
  EXPECT_FALSE(read.FindAdaptorright("", false, 20));
}

TEST(NgsRead, AssignCopiesWithoutSharing) {
  // The pointer holds its own address and not that of a reader, so nothing in this test may call
  // through it.
  TParserR* parent = reinterpret_cast<TParserR*>(&parent); // any non-null reader
  TFastqRead source(parent);
  source.BuildSample("r1", "ACGT", 33, "IIII");
  source.Trimmed = true;
  TFastqRead copy(parent);
  copy.Assign(source);
  EXPECT_EQ(copy.Name, "r1");
  EXPECT_EQ(copy.Bases, "ACGT");
  EXPECT_EQ(copy.QualityStr, "IIII");
  EXPECT_TRUE(copy.Trimmed);
  // 'I' is 73, and 73 - 33 gives 40; the source must keep that value when the copy changes.
  copy.QVMX[1] = 3;
  EXPECT_EQ(source.QVMX[1], 40);

  TSFFRead sff1(nullptr);
  TSFFRead sff2(nullptr);
  EXPECT_THROW(sff2.Assign(sff1), EAssertionFailed); // no flows
  sff1.FlowsPerRead = 2;
  sff1.FlowValues = {100, 200};
  sff1.FlowIndex = {1};
  sff2.Assign(sff1);
  sff2.FlowValues[0] = 7;
  EXPECT_EQ(sff1.FlowValues[0], 100);
  EXPECT_EQ(sff2.FlowIndex, sff1.FlowIndex);
}

TEST(NgsRead, FastqAndFastaRecordsBuildTheirValues) {
  EXPECT_EQ(MessageOf([] { TFastqRead orphan(nullptr); }), "TFastqRead needs its parent reader");
  TParserR* parent = reinterpret_cast<TParserR*>(&parent);
  TFastqRead fastq(parent);
  EXPECT_EQ(fastq.QualityStr, "?");
  EXPECT_EQ(fastq.GetLowestQV(), '?');
  fastq.BuildSample("n", "ACG", 64, "@Jh");
  EXPECT_EQ(fastq.NoOfBases, 3);
  EXPECT_EQ(fastq.FClipQualLeft, 1u);
  EXPECT_EQ(fastq.FClipQualRight, 3u);
  // With offset 64, '@', 'J' and 'h' (64, 74 and 104) become 0, 10 and 40, after the unused entry
  // 0.
  EXPECT_EQ(fastq.QVMX, (RQual{0, 0, 10, 40}));
  EXPECT_EQ(fastq.GetLowestQV(), '@');
  fastq.QualityStr.clear();
  EXPECT_EQ(fastq.GetLowestQV(), 255);

  TFastaRead fasta;
  fasta.BuildSample("x", "ACGTN");
  // Five bases give six entries, and entry 0 is filled with 65 too.
  EXPECT_EQ(fasta.QVMX, RQual(6, 65));
  EXPECT_EQ(fasta.ClipRight(), 5);
  EXPECT_FALSE(fasta.Trimmed);
}

TEST(SeqIDDecoder, IlluminaLayouts) {
  TSeqIDDecoder decoder;
  EXPECT_EQ(decoder.SequenceID, "?");
  decoder.Decode("M0001:12:FC1AB:1:1101:15589:1333 1:N:0:ATCACG");
  EXPECT_EQ(decoder.IDType, siIllumina18);
  EXPECT_EQ(decoder.IDType2String(), "Illumina v1.8");
  const RIllumina& r = decoder.IDRec;
  EXPECT_EQ(r.Instrument, "M0001");
  EXPECT_EQ(r.RunID, 12);
  EXPECT_EQ(r.FlowcellID, "FC1AB");
  EXPECT_EQ(r.Lane, 1u);
  EXPECT_EQ(r.TileNo, 1101u);
  EXPECT_EQ(r.X, 15589);
  EXPECT_EQ(r.Y, 1333);
  EXPECT_EQ(r.Pair, 1);
  EXPECT_FALSE(r.Filtered);
  EXPECT_EQ(r.ControlBits, 0);
  EXPECT_EQ(r.MultiplexID, "ATCACG");
  EXPECT_TRUE(decoder.HasDemultiplexInfo());

  decoder.Decode("M0001:12:FC1AB:1:1101:15589:1333 2:Y:18:0");
  EXPECT_TRUE(decoder.IDRec.Filtered);
  EXPECT_EQ(decoder.IDRec.ControlBits, 18);

  // The older layout holds instrument, lane, tile, X and Y, then the multiplex after '#' and the
  // pair after '/'. A multiplex of 0 is reported as none.
  decoder.Decode("SEQ01:5:33:1201:1460#0/2");
  EXPECT_EQ(decoder.IDType, siIllumina10);
  EXPECT_EQ(decoder.IDDetails(), "Multiplexing type: Illumina v1.0\r\nInstrument: SEQ01\r\n"
                                 "Lane: 5  Tile number: 33  Pair: 2  No multiplex");
  decoder.Decode("SEQ01:5:33:1201:1460#ACGT/1");
  EXPECT_EQ(decoder.IDRec.MultiplexID, "ACGT");
  EXPECT_NE(decoder.IDDetails().find("  Multiplex ID: ACGT"), std::string::npos);
}

TEST(SeqIDDecoder, OtherIdentifiersAreUnknown) {
  TSeqIDDecoder decoder;
  for (const char* id :
       {"read_1", "", "EAS54_6_R1_2_1_413_324",
        // Illumina shapes with a field that is not a number, or a pair > 255
        "M0001:12:FC1AB:1:11x1:15589:1333 1:N:0:ATCACG",
        "M0001:12:FC1AB:1:1101:15589:1333 300:N:0:ATCACG", "SEQ01:lane:33:1201:1460#0/2"}) {
    decoder.Decode(id);
    EXPECT_EQ(decoder.IDType, siUnknown) << id;
    EXPECT_EQ(decoder.SequenceID, id);
    // Several of these begin with a readable instrument, yet one bad field later on discards the
    // whole record, not just that field.
    EXPECT_EQ(decoder.IDRec.Instrument, "?");
    EXPECT_EQ(decoder.IDDetails(), "Multiplexing type: Unknown");
    EXPECT_FALSE(decoder.HasDemultiplexInfo());
  }
}

TEST(NgsRead, SavedTextFiles) {
  TFastaRead read;
  read.BuildSample("../up/r1:x", "ACGT");
  read.SaveAsFasta((TestHome() / "one.fa").string());
  EXPECT_EQ(ReadFileBytes(TestHome() / "one.fa"), "> ../up/r1:x\r\nACGT");
  // The name becomes one file inside the folder.
  std::filesystem::create_directory(TestHome() / "out");
  read.SaveAsFastaAutoName((TestHome() / "out").string() + "/");
  // Slashes and the colon become blanks, so the name cannot lead out of the folder; the text
  // inside the file keeps the name as it is.
  EXPECT_EQ(ReadFileBytes(TestHome() / "out" / ".. up r1 x"), "> ../up/r1:x\r\nACGT");
  read.Name = "..";
  read.SaveAsFastaAutoName((TestHome() / "out").string() + "/");
  // ".." alone would mean the parent folder, so it gets an underscore in front.
  EXPECT_EQ(ReadFileBytes(TestHome() / "out" / "_.."), "> ..\r\nACGT");

  Fill(read, {30, 2});
  read.Name = "d";
  // The folder "new" does not exist yet; the writer has to create it.
  read.WriteDebugSample((TestHome() / "new" / "debug.txt").string());
  EXPECT_EQ(ReadFileBytes(TestHome() / "new" / "debug.txt"), "> d\r\nAA\r\n30\r\n2\r\n");
}
