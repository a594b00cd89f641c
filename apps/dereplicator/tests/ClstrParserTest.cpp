/*
 * Checks the reader of CD-HIT's cluster files at three levels: a single member line, a whole file
 * with its report and graph series, and files that are empty, oddly ended or partly garbled. Load
 * writes a text to a test file and parses it, so the tests take the same LoadFromFile path as a
 * real run. Most figures rest on one shared fixture with two clusters of one sequence and one of
 * three. The graph series are filled by their GenerateGraph calls, which therefore come before the
 * comparisons.
 */
#include "apps/dereplicator/ClstrParser.h"
#include "apps/dereplicator/tests/DereplicatorFixtures.h"

#include "foundation/StreamErrors.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace dereplicator;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

const char* kOneOneThree = fixtures::kOneOneThreeClusters;

TClstrParser Load(const std::string& Text) {
  TClstrParser parser;
  parser.LoadFromFile(WriteTestFile("c.clstr", Text));
  return parser;
}

} // namespace

TEST(ClstrParser, MemberLines) {
  TSequence s;
  ASSERT_TRUE(ParseMemberLine("0\t450nt, >big... *", s));
  EXPECT_TRUE(s.IsMain);
  EXPECT_EQ(s.NoOfBases, 450);
  // The main sequence carries "*" in place of a percentage and counts as 100 % identical.
  EXPECT_EQ(s.Identity, 100.0f);
  // A name holding "/" and "%": the identity is the one after the last "/".
  ASSERT_TRUE(ParseMemberLine("1\t440nt, >big/2 50%... at 1:440:1:440/+/95.50%", s));
  EXPECT_FALSE(s.IsMain);
  EXPECT_EQ(s.NoOfBases, 440);
  EXPECT_FLOAT_EQ(s.Identity, 95.5f);
  ASSERT_TRUE(ParseMemberLine("3\t12nt, >x... at 88.10%", s)); // written without alignments
  EXPECT_FLOAT_EQ(s.Identity, 88.1f);
  // Each line breaks one part: no tab, a length that is no number, a length without "nt", an
  // identity that is no number, and an identity without "%".
  for (const char* bad : {"no tab here", "0\tlongnt, >x... *", "0\t12, >x... *",
                          "1\t12nt, >x... at +/high%", "1\t12nt, >x... at +/97.0"})
    EXPECT_FALSE(ParseMemberLine(bad, s)) << bad;
}

TEST(ClstrParser, ClustersOfOneOneAndThree) {
  TClstrParser p = Load(kOneOneThree);
  ASSERT_EQ(p.ClstrList.Count(), 3);
  EXPECT_EQ(p.BiggestCluster, 3);
  EXPECT_EQ(p.ClstrList.TotalClustersOfSize(1), 2);
  EXPECT_EQ(p.ClstrList.SequencesInCluster(3), 3);
  // Both bounds are inclusive: of the lengths 450, 440 and 430 the last two count.
  EXPECT_EQ(p.ClstrList.SequencesOfLength(3, 430, 440), 2);
  EXPECT_EQ(p.ClstrList.GetClustersOf(3).front().MedianSeqLen(), 440);

  TReport report;
  p.GenerateReport(report);
  // The header and one row for each size from 1 to the biggest, so size 2 has a row although no
  // cluster has that size.
  ASSERT_EQ(report.size(), 4u);
  // The first band counts from length 1, and its header says so.
  EXPECT_EQ(report[0], (std::vector<std::string>{"Cluster size", "No of seq", "No of clusters",
                                                 "Sq of len: 1-59", "60-149", "150-399", "400-1599",
                                                 "1600-up", ""}));
  // The two single sequences are 5 and 300 bases long and fall into the first and the third band.
  // The last cell of a row is empty.
  EXPECT_EQ(report[1], (std::vector<std::string>{"1", "2", "2", "1", "0", "1", "0", "0", ""}));
  EXPECT_EQ(report[2], (std::vector<std::string>{"2", "0", "0", "0", "0", "0", "0", "0", ""}));
  EXPECT_EQ(report[3], (std::vector<std::string>{"3", "3", "1", "0", "0", "0", "3", "0", ""}));

  p.GenerateGraph1();
  p.GenerateGraph2();
  // Entry i stands for cluster size i + 1. This series counts sequences (2, 0, 3), while
  // MXClustSizeSeq below counts clusters (2, 0, 1).
  EXPECT_EQ(p.MXDuplicates, (TDataPoints{2, 0, 3}));
  EXPECT_EQ(p.MXDuplicates2, (TDataPoints{0, 0, 0}));
  EXPECT_EQ(p.MXClustSizeSeq, (TDataPoints{2, 0, 1}));
  p.GenerateGraph3();
  p.GenerateGraph4();
  p.GenerateGraph5();
  p.GenerateGraph6();
  EXPECT_EQ(p.SeqLenMean, (TDataPoints{0, 0, 20}));     // 450 - 430
  EXPECT_EQ(p.MeanLenMean, (TDataPoints{152, 0, 440})); // (5 + 300) / 2 = 152.5 rounds down
  EXPECT_EQ(p.MeanLenMedian, (TDataPoints{152, 0, 440}));
  EXPECT_EQ(p.MeanLenInterQ10, (TDataPoints{5, 0, 440}));
  EXPECT_EQ(p.MeanLenInterQ90, (TDataPoints{152, 0, 440})); // even n: mean of both
  // Identities 100, 95.5 and 97: mean 97.5 rounds to 97; range 100 - 95.5 = 4.5 rounds to 4.
  EXPECT_EQ(p.SeqIdentMean, (TDataPoints{100, 0, 97}));
  EXPECT_EQ(p.SeqRangeMean, (TDataPoints{0, 0, 4}));
  // A size without clusters gives a default-built result and no error.
  EXPECT_EQ(p.ClstrList.GetGraphic(2, gtIdentityMean), RQuartiles{});
}

TEST(ClstrParser, EndsOfFile) {
  // Trailing empty line, CR LF line ends, no final line break: the last cluster counts.
  for (const std::string tail : {"\n\n", "\r\n", ""}) {
    std::string text = kOneOneThree;
    // Takes off the fixture's own final line break, so that the tail alone decides how the file
    // ends.
    text.pop_back();
    TClstrParser p = Load(text + tail);
    EXPECT_EQ(p.ClstrList.Count(), 3) << tail.size();
    EXPECT_EQ(p.SkippedLines, 0);
  }
  // A header as the very last line: no empty cluster, no reading past the end.
  TClstrParser p = Load(std::string(kOneOneThree) + ">Cluster 3\n");
  EXPECT_EQ(p.ClstrList.Count(), 3);
  EXPECT_EQ(p.SkippedLines, 1);
  ASSERT_EQ(p.Problems.size(), 1u);
  EXPECT_EQ(p.Problems[0], "Line 9: cluster without sequences");

  // An empty file is valid input: the report is its header alone and the series are empty.
  TClstrParser empty = Load("");
  EXPECT_EQ(empty.BiggestCluster, 0);
  TReport report;
  empty.GenerateReport(report);
  EXPECT_EQ(report.size(), 1u);
  empty.GenerateGraph1();
  empty.GenerateGraph2();
  empty.GenerateGraph3();
  EXPECT_TRUE(empty.MXDuplicates.empty());
  EXPECT_TRUE(empty.MXClustSizeSeq.empty());
  EXPECT_TRUE(empty.SeqLenMean.empty());
}

TEST(ClstrParser, ABadLineIsSkippedAndTheRestIsRead) {
  TClstrParser p = Load(">Cluster 0\n"
                        "0\t100nt, >a... *\n"
                        "1\tgarbled line\n"
                        ">Cluster 1\n"
                        "0\t80nt, >b... *\n");
  // The garbled member is left out of its cluster, which keeps one sequence; the biggest size is
  // therefore 1, not 2. Lines are numbered from 1, headers included.
  EXPECT_EQ(p.ClstrList.Count(), 2);
  EXPECT_EQ(p.BiggestCluster, 1);
  EXPECT_EQ(p.SkippedLines, 1);
  ASSERT_EQ(p.Problems.size(), 1u);
  EXPECT_EQ(p.Problems[0], "Line 3: not a cluster member: 1\tgarbled line");
  // A file that cannot be opened raises, unlike a bad line, which is only recorded.
  EXPECT_THROW(p.LoadFromFile(TestHome() / "missing.clstr"), foundation::EStreamError);
}
