// The engine's statistics, clipping and conversion against independent programs on real files
// and a generated one: a Python oracle for per-position qualities and bases, seqkit for counts
// and lengths, sort | uniq for duplication levels, fastp for the reads a filter keeps, seqkit
// fq2fa for the FASTA conversion.
#include "QuillonTestSupport.h"

#include "foundation-legacy/WorkbenchRoutines.h"

#include <map>
#include <sstream>

using namespace quillon_test;
using command_test::CommandOutput;
using json = nlohmann::json;

namespace {

std::string Testdata(const std::string& name) {
  return (testing_support::TestDataDir() / "fastq" / name).string();
}

// Reads of random length (1 to 100), a third of them drawn from a small pool so that sequences
// repeat, with N bases and qualities down to 0.
std::string GeneratedFastq(int reads) {
  uint32_t seed = 12345;
  auto next = [&](uint32_t range) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % range;
  };
  std::vector<std::string> pool;
  for (int i = 0; i < 300; ++i)
    pool.push_back(testing_support::RandomBases(20 + int(next(60)), seed + uint32_t(i)));
  std::vector<RRead> list;
  for (int i = 0; i < reads; ++i) {
    std::string bases;
    if (next(3) == 0) {
      bases = pool[next(uint32_t(pool.size()))];
    } else {
      bases = testing_support::RandomBases(1 + int(next(100)), seed);
      for (char& c : bases)
        if (next(60) == 0) c = 'N';
    }
    std::string quality;
    for (size_t k = 0; k < bases.size(); ++k)
      quality += static_cast<char>('!' + (next(8) == 0 ? 0 : 2 + next(39)));
    list.push_back(
        {"gen" + std::to_string(i) + " sample=" + std::to_string(i % 7), bases, quality});
  }
  return testing_support::WriteTestFile("generated.fastq", FastqText(list)).string();
}

class EngineOracles : public testing::TestWithParam<std::string> {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Ngsdump())) GTEST_SKIP() << "ngsdump is not built";
    File = GetParam() == "generated" ? GeneratedFastq(4000) : Testdata(GetParam());
  }
  std::string File;
};

TEST_P(EngineOracles, PerPositionQualityAndBasesEqualThePythonOracle) {
  const json ours = RunNgsdump("stats " + Quoted(File));
  ASSERT_TRUE(ours.value("ok", false)) << ours.dump();
  const std::string script = std::string(QUARN_SOURCE_DIR) + "/apps/quillon/tests/stats_oracle.py";
  const json oracle = json::parse(CommandOutput("python3 " + Quoted(script) + " " + Quoted(File)));
  const json& before = ours["before"];
  EXPECT_EQ(before["reads"], oracle["reads"]);
  EXPECT_EQ(before["per_base_quality"]["mean"], oracle["mean"]);
  ASSERT_EQ(before["per_base_content"].size(), oracle["content"].size());
  for (size_t p = 0; p < oracle["content"].size(); ++p)
    for (const char* letter : {"A", "C", "G", "T", "N"})
      EXPECT_DOUBLE_EQ(before["per_base_content"][p][letter].get<double>(),
                       oracle["content"][p][letter].get<double>())
          << "position " << p + 1 << " " << letter;
  // Nothing clips or filters: the kept reads give the same figures.
  EXPECT_EQ(ours["after"]["per_base_quality"], before["per_base_quality"]);
}

TEST_P(EngineOracles, ReadCountAndLengthsEqualSeqkitStats) {
  if (!HaveProgram("seqkit")) GTEST_SKIP() << "seqkit is not installed";
  const json ours = RunNgsdump("stats " + Quoted(File));
  std::istringstream table(CommandOutput("seqkit stats -T " + Quoted(File)));
  std::string header, row;
  std::getline(table, header);
  std::getline(table, row);
  std::vector<std::string> cells;
  std::istringstream fields(row);
  for (std::string cell; std::getline(fields, cell, '\t');)
    cells.push_back(cell);
  ASSERT_GE(cells.size(), 8u) << row; // file format type num_seqs sum_len min_len avg_len max_len
  EXPECT_EQ(ours["before"]["reads"].get<int64_t>(), std::stoll(cells[3]));
  EXPECT_EQ(ours["length"]["sum"].get<int64_t>(), std::stoll(cells[4]));
  EXPECT_EQ(ours["length"]["min"].get<int64_t>(), std::stoll(cells[5]));
  EXPECT_EQ(ours["length"]["max"].get<int64_t>(), std::stoll(cells[7]));
}

TEST_P(EngineOracles, DuplicationLevelsEqualSortUniq) {
  const json ours = RunNgsdump("stats " + Quoted(File) + " --dupes --max-unique 1000000");
  // The sequences of the file, one a line, counted by sort | uniq -c (the oracle reads the
  // records as the Python script does, multi-line records included).
  const std::string script = "import sys\n"
                             "lines=[l.rstrip(b'\\r\\n') for l in open(sys.argv[1],'rb')]\n"
                             "i=0\n"
                             "while i<len(lines):\n"
                             "  if not lines[i]: i+=1; continue\n"
                             "  i+=1; s=b''\n"
                             "  while not lines[i].startswith(b'+'): s+=lines[i]; i+=1\n"
                             "  i+=1; q=b''\n"
                             "  while len(q)<len(s): q+=lines[i]; i+=1\n"
                             "  sys.stdout.buffer.write(s+b'\\n')\n";
  const std::string py = testing_support::WriteTestFile("seqs.py", script).string();
  std::istringstream counts(CommandOutput("python3 " + Quoted(py) + " " + Quoted(File) +
                                          " | LC_ALL=C sort | LC_ALL=C uniq -c"));
  std::map<int64_t, int64_t> sequencesSeen; // times seen -> distinct sequences
  int64_t distinct = 0;
  for (std::string line; std::getline(counts, line);) {
    std::istringstream fields(line);
    int64_t n = 0;
    fields >> n;
    ++sequencesSeen[n];
    ++distinct;
  }
  ASSERT_GT(distinct, 0);
  std::vector<int64_t> expected(25, 0);
  for (const auto& [times, sequences] : sequencesSeen) {
    const double share = 100.0 * double(sequences) / double(distinct);
    if (times <= 25) expected[size_t(times - 1)] = legacy::round51(share);
  }
  const auto levels = ours["before"]["duplication_levels"].get<std::vector<int64_t>>();
  ASSERT_GE(levels.size(), 25u);
  EXPECT_EQ(std::vector<int64_t>(levels.begin(), levels.begin() + 25), expected);
}

INSTANTIATE_TEST_SUITE_P(RealAndGenerated, EngineOracles,
                         testing::Values("longreads_original_sanger.fastq",
                                         "misc_dna_original_sanger.fastq", "example.fastq",
                                         "sanger_full_range_original_sanger.fastq", "generated"),
                         [](const auto& info) {
                           std::string name = info.param.substr(0, info.param.find('.'));
                           for (char& c : name)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });

TEST(EngineAgainstFastp, LengthAndNFiltersKeepTheReadsFastpKeeps) {
  if (!HaveProgram("fastp")) GTEST_SKIP() << "fastp is not installed";
  // Files of one-line records only: fastp reads a wrapped record as something else. Each file
  // holds a read with N; the generated one also reads shorter than 25.
  for (const std::string& file : {GeneratedFastq(3000), Testdata("misc_rna_original_sanger.fastq"),
                                  Testdata("misc_dna_original_sanger.fastq")}) {
    const std::string fastpOut = Out("fastp.fastq");
    CommandOutput("fastp -i " + Quoted(file) + " -o " + Quoted(fastpOut) +
                  " -A -G -q 0 -u 100 -l 25 -n 0 -w 1 -j /dev/null -h /dev/null 2>/dev/null");
    const std::string ours = Out("ours.fastq");
    const json result =
        RunNgsdump("process " + Quoted(file) + " --min-len 25 --no-n --out " + Quoted(ours));
    ASSERT_TRUE(result.value("ok", false)) << result.dump();
    const std::vector<std::string> expected = NamesOf(fastpOut);
    // An output that cannot be read (an empty one included) must not pass as a match.
    ASSERT_FALSE(expected.empty() || expected.front() == "unreadable") << file;
    EXPECT_LT(expected.size(), size_t(result.value("reads", 0))) << "nothing filtered: " << file;
    EXPECT_EQ(NamesOf(ours), expected) << file;
  }
}

TEST(EngineAgainstFastp, CuttingBasesAtTheStartKeepsWhatFastpKeeps) {
  if (!HaveProgram("fastp")) GTEST_SKIP() << "fastp is not installed";
  const std::string file = GeneratedFastq(2000);
  const std::string fastpOut = Out("fastp.fastq");
  CommandOutput("fastp -i " + Quoted(file) + " -o " + Quoted(fastpOut) +
                " -A -G -q 0 -u 100 -l 25 -n 50 -f 7 -w 1 -j /dev/null -h /dev/null 2>/dev/null");
  // A cut applies before the length filter, so the good bases are measured (trim-ends on with
  // a window that keeps every base). The N filter is left out: it looks at the whole read here
  // and at the cut read in fastp.
  const std::string ours = Out("ours.fastq");
  const json result = RunNgsdump(
      "process " + Quoted(file) +
      " --adaptor-op cut-bases --cut-count 7 --trim-ends --trim-percent 1 --trim-window 0"
      " --trim-qv 0 --min-len 25 --out " +
      Quoted(ours));
  ASSERT_TRUE(result.value("ok", false)) << result.dump();
  EXPECT_EQ(ReadsOf(ours), ReadsOf(fastpOut));
}

TEST(ConversionAgainstSeqkit, FastqToFastaIsByteIdentical) {
  if (!HaveProgram("seqkit")) GTEST_SKIP() << "seqkit is not installed";
  for (const std::string& file : {GeneratedFastq(1000), Testdata("longreads_original_sanger.fastq"),
                                  Testdata("misc_rna_original_sanger.fastq")}) {
    const std::string theirs = Out("seqkit.fa");
    CommandOutput("seqkit fq2fa -w 0 " + Quoted(file) + " -o " + Quoted(theirs) + " 2>/dev/null");
    quillon::TCubeEx cube;
    ASSERT_TRUE(cube.OpenFileR(file));
    const std::string ours = Out("ours.fasta");
    ASSERT_TRUE(cube.Convert(ours));
    EXPECT_EQ(testing_support::ReadFileBytes(ours), testing_support::ReadFileBytes(theirs)) << file;
  }
}

} // namespace
