/*
 * Checks the melting temperature formula against Biopython, solves it back for formamide and
 * sodium, and runs the whole calculation on small FASTA files. Probe terms are worked out from a
 * sequence or set by hand and then go into the temperature function and its two inverses, which
 * give no value when no concentration fits. The Biopython comparison is skipped when that library
 * gives no output.
 */
#include "apps/mixora/HpcCalculator.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

using namespace mixora;
using testing_support::WriteTestFile;

namespace {

// GC and mm are percentages of the length, so Seq must not be empty. GGGCCCATATGCGCAXTAXA has 20
// letters, 10 of them G or C and 2 X: GC is 50 and mm 10. Only capitals are counted.
TProbeTerms TermsOf(const std::string& Seq, double X = 1) {
  TProbeTerms p;
  p.L = int(Seq.size());
  int gc = 0, mismatches = 0;
  for (char c : Seq) {
    gc += c == 'G' || c == 'C';
    mismatches += c == 'X';
  }
  p.GC = gc * 100.0 / p.L;
  p.mm = mismatches * 100.0 / p.L; // Biopython marks each mismatch with an X
  p.x = X;
  return p;
}

// Tm_GC of Biopython for each sequence and sodium value; empty when Python or Biopython is missing.
std::vector<double> BiopythonTm(int ValueSet, const std::vector<std::string>& Seqs,
                                const std::vector<int>& Sodium) {
  const char* python = "/usr/bin/python3";
  if (!std::filesystem::exists(python)) return {};
  std::ostringstream script;
  script << "from Bio.SeqUtils import MeltingTemp as mt\n";
  // Sequences outside, sodium values inside: the printed lines carry no labels, so the test has to
  // walk its loops in the same order.
  for (const std::string& s : Seqs)
    for (int na : Sodium)
      script << "print(repr(mt.Tm_GC('" << s << "', valueset=" << ValueSet << ", Na=" << na
             << ", strict=False)))\n";
  const auto file = WriteTestFile("tm.py", script.str());
  // Error output is thrown away. If the import fails nothing is printed, and the empty result
  // makes the test skip.
  FILE* pipe = popen((std::string(python) + " " + file.string() + " 2>/dev/null").c_str(), "r");
  if (!pipe) return {};
  std::vector<double> values;
  char line[128];
  while (fgets(line, sizeof line, pipe))
    values.push_back(std::strtod(line, nullptr));
  pclose(pipe);
  return values;
}

} // namespace

TEST(HpcCalculator, TmEqualsBiopythonTmGcForTheThreeHybridTypes) {
  const std::vector<std::string> seqs = {"ACGTACGTACGTACGTACGT", "GGGCCCATATGCGCAXTAXA",
                                         "ATATATATTTAAAGC", "GCGCGGCCGCGGCCGGCGCCGGCGCGCCGG"};
  const std::vector<int> sodium = {1, 50, 165, 1000, 10000};
  const std::pair<int, THybridType> sets[] = {
      {4, THybridType::DnaDna}, {5, THybridType::RnaRna}, {6, THybridType::DnaRna}};
  for (const auto& [valueSet, type] : sets) {
    const std::vector<double> expected = BiopythonTm(valueSet, seqs, sodium);
    if (expected.empty()) GTEST_SKIP() << "Biopython is not installed";
    // A script that broke off halfway gives fewer values than 4 x 5 and fails here, before k could
    // run past the end.
    ASSERT_EQ(expected.size(), seqs.size() * sodium.size());
    size_t k = 0;
    for (const std::string& s : seqs)
      for (int na : sodium) {
        // Biopython takes sodium in mmol/l, ComputeTm in mol/l.
        const double tm = ComputeTm(type, 0, TermsOf(s), na / 1000.0);
        EXPECT_NEAR(tm, expected[k++], 1e-9) << "valueset " << valueSet << " " << s << " " << na;
      }
  }
}

TEST(HpcCalculator, FormamideAndSodiumSolveBackToTheirInputs) {
  for (THybridType type : {THybridType::RnaRna, THybridType::DnaRna, THybridType::DnaDna})
    for (int f : {0, 10, 35})
      for (int n : {10, 300, 1000}) {
        TProbeTerms p = TermsOf("ACGTTGCAAGCTAGCTAGGA", 1.5);
        p.mm = 5;
        const double tm = ComputeTm(type, f, p, n / 1000.0);
        // Tt is whole degrees: solve at the Tm with F shifted to make Tm whole.
        const int tt = int(std::floor(tm));
        // Formamide lowers Tm by f for each percent, so the surplus over tt divided by f is what
        // has to be added. If f were 0.6, a Tm of 60.3 would need 0.5 % more to come down to 60.
        const double fAtTt = f + (tm - tt) / ConstantsOf(type).f;
        EXPECT_NEAR(ComputeTm(type, 0, p, n / 1000.0) - ConstantsOf(type).f * fAtTt, tt, 1e-9);
        const auto formamide = ComputeFormamide(type, tt, p, n / 1000.0);
        ASSERT_TRUE(formamide);
        EXPECT_NEAR(*formamide, fAtTt, 1e-9);
        // Sodium: the concentration at which Tm(F) equals the whole Tt below it.
        const auto molar = ComputeSodium(type, f, tt, p);
        ASSERT_TRUE(molar);
        EXPECT_NEAR(ComputeTm(type, f, p, *molar), tt, 1e-9);
      }
}

TEST(HpcCalculator, WorkedExampleAndUnreachableConcentrations) {
  TProbeTerms p;
  p.L = 20, p.GC = 50, p.mm = 0, p.x = 1;
  // 1 / 1.7 is 1 / (1 + 0.7 x 1), 40 is 0.8 x the GC of 50 and 25 is 500 / 20, about 78.2 in all.
  // With rising sodium the fraction only approaches 1 / 0.7, so Tm stays below about 84.6 and the
  // Tt of 100 is out of reach.
  EXPECT_NEAR(ComputeTm(THybridType::DnaRna, 0, p, 1.0), 16.6 * std::log10(1 / 1.7) + 67 + 40 - 25,
              1e-12);
  // 0.7 x 10^m above 1: no sodium concentration reaches such a Tt.
  EXPECT_FALSE(ComputeSodium(THybridType::DnaRna, 0, 100, p));
  // A Tt above Tm at 0 % formamide would need negative formamide.
  EXPECT_FALSE(ComputeFormamide(THybridType::DnaRna, 99, p, 1.0));
  EXPECT_TRUE(ComputeFormamide(THybridType::DnaRna, 40, p, 1.0));
}

TEST(HpcCalculator, RunWritesTheReportWithNotReachableValues) {
  const auto probe = WriteTestFile("p/P1.fasta", ">P1\r\nACGTACGTACGTACGTACGT\r\n");
  const auto same = WriteTestFile("t/T1.fasta", ">T1\r\nACGTACGTACGTACGTACGT\r\n");
  const auto other = WriteTestFile("t/T2.fasta", ">T2\r\nACGTACGTACGTACGTAAAA\r\n");
  THpcInputs in;
  in.Mode = THpcMode::Na;
  in.T = 95, in.Z1 = 5, in.F1 = 0;
  THpcRunResult run = RunHpc(in, probe.string(), {same.string(), other.string()});
  ASSERT_TRUE(run.Ok) << run.Error;
  ASSERT_GE(run.Report.size(), 3u);
  EXPECT_EQ(run.Report[run.Report.size() - 3], " T1\t\tnot reachable\t\t100");
  // The last three of T2's 20 bases differ from the probe, so 17 match and the last column says
  // 85. One more line follows the two target rows.
  EXPECT_EQ(run.Report[run.Report.size() - 2], " T2\t\tnot reachable\t\t85");

  in.Mode = THpcMode::Tm_F;
  in.F1 = 10, in.F2 = 12, in.Z1 = 2, in.N1 = 1000;
  run = RunHpc(in, probe.string(), {same.string()});
  ASSERT_TRUE(run.Ok);
  ASSERT_EQ(run.Series.size(), 1u);
  EXPECT_EQ(run.Series[0].Points.size(), 3u);
  EXPECT_EQ(run.Series[0].Title, "T1");
  EXPECT_NE(std::find(run.Report.begin(), run.Report.end(), " Formamide concentration: 10-12 %"),
            run.Report.end());

  // Inputs below the lowest concentrations are refused instead of computed.
  in.N1 = 0;
  run = RunHpc(in, probe.string(), {same.string()});
  EXPECT_FALSE(run.Ok);
  // N1 goes back to a valid value, so that only F1 can be the reason for the refusal.
  in.N1 = 1, in.F1 = -1;
  EXPECT_FALSE(RunHpc(in, probe.string(), {same.string()}).Ok);
  in.F1 = 0, in.XText = "abc";
  EXPECT_EQ(RunHpc(in, probe.string(), {same.string()}).Error,
            "'abc' is not a valid floating point value");
}
