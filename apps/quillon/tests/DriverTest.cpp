// The driver's verbs over the engine and the file operations.
#include "QuillonTestSupport.h"

using namespace quillon_test;

namespace {

// Writes nine reads for the verbs to work on. Their lengths are 13, 16 and so on up to 37; the
// first four carry the barcode ACGTAC in their names, the other five TTGGCC.
class NgsdumpVerbs : public testing::Test {
protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running, so a build without the tool does
    // not fail.
    if (!std::filesystem::exists(Ngsdump())) GTEST_SKIP() << "ngsdump is not built";
    std::vector<RRead> reads;
    for (int i = 1; i <= 9; ++i)
      reads.push_back({"M0001:12:FC1AB:1:1101:" + std::to_string(i) +
                           ":5 1:N:0:" + (i <= 4 ? "ACGTAC" : "TTGGCC"),
                       testing_support::RandomBases(10 + 3 * i, uint32_t(i)), ""});
    File = WriteFastq("in.fastq", reads);
  }
  std::string File;
};

// Runs the verbs one after another on the same input; each writes to an output name of its own, so
// no step depends on an earlier one.
TEST_F(NgsdumpVerbs, ProcessStatsAndTheFileOperations) {
  const auto process =
      RunNgsdump("process " + Quoted(File) + " --min-len 20 --out " + Quoted(Out("p.fasta")));
  EXPECT_EQ(process["ok"], true);
  EXPECT_EQ(process["reads"], 9);
  EXPECT_EQ(process["kept"], 6); // lengths 13, 16, 19 go
  EXPECT_EQ(ReadsOf(Out("p.fasta")).size(), 6u);

  const auto stats = RunNgsdump("stats " + Quoted(File) + " --dupes");
  EXPECT_EQ(stats["before"]["reads"], 9);
  // The ninth read is the longest: 10 + 3 * 9 = 37.
  EXPECT_EQ(stats["length"]["max"], 37);
  // The first level stands for sequences seen once; no two reads are equal, so it holds all 100
  // percent.
  EXPECT_EQ(stats["before"]["duplication_levels"][0], 100);

  const auto demux = RunNgsdump("demux " + Quoted(File) + " " + Quoted(Out("d.fastq")));
  EXPECT_EQ(demux["ok"], true);
  EXPECT_EQ(demux["with_barcode"], 9);
  // The barcode is added to the given name, and this file gets the first four reads.
  EXPECT_EQ(ReadsOf(Out("d ACGTAC.fastq")).size(), 4u);

  const auto cut = RunNgsdump("cut " + Quoted(File) + " " + Quoted(Out("c.fastq")) + " 2 3");
  EXPECT_EQ(cut["ok"], true);
  EXPECT_EQ(ReadsOf(Out("c.fastq")).size(), 2u);

  const auto split = RunNgsdump("split " + Quoted(File) + " " + Quoted(Out("s.fastq")) + " 4");
  EXPECT_EQ(split["ok"], true);
  // Nine reads at up to four a part need three parts.
  EXPECT_EQ(split["parts"].size(), 3u);

  const auto compact = RunNgsdump("compact " + Quoted(File) + " " + Quoted(Out("k.fastq")));
  EXPECT_EQ(compact["ok"], true);
  // A usage error exits 2 without JSON.
  std::string out;
  int status = 0;
  command_test::RunCommand(Quoted(Ngsdump().string()) + " process " + Quoted(File) +
                               " --no-such-option 2>/dev/null",
                           out, status);
  // The status is in the form that wait gives, so the exit code has to be taken out of it.
  EXPECT_EQ(WEXITSTATUS(status), 2);
}

} // namespace
