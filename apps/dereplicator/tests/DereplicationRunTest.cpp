/*
 * Follows a dereplication from its options to the parsed clusters: the command line and its
 * quoting, the tester script, the settings file, and runs of real programs. The command line is
 * checked both as the user's text and as the argv, since only the text puts quotes round file
 * names. Runs of /bin/sh stand in where quoting, stopping or output is the point. One test needs
 * CD-HIT itself and is skipped without it; it goes through the program search, the run, the repair
 * of CR characters and the parser in that order.
 */
#include "apps/dereplicator/DereplicationRun.h"
#include "apps/dereplicator/ClstrParser.h"
#include "apps/dereplicator/DereplicatorSettings.h"
#include "apps/dereplicator/tests/DereplicatorFixtures.h"

#include "foundation-legacy/ShellRoutines.h"
#include "foundation-legacy/StrayCR.h"
#include "platform/IniFile.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace fs = std::filesystem;
using namespace dereplicator;
using testing_support::TestHome;
using testing_support::WriteTestFile;

using Argv = std::vector<std::string>;

TEST(DereplicationRun, TheDefaultsGiveTheDefaultLine) {
  const TDereplicateOptions defaults;
  // The -n 7 follows from the identity of 90. Global identity is on, so none of the local options
  // from -s to -U appear between -G and -B.
  EXPECT_EQ(CommandLineParams(defaults),
            " -l 10 -c 0.9 -n 7 -g 0 -r 0 -G 1 -B 0 -M 1024 -T 1 -p 1 -d 0 -b 20 -t 2 -match 2"
            " -mismatch -2 -gap -6 -gap-ext -1 -i \"Input.fasta\" -o \"Output.fasta\"");
  // The same arguments as the program gets them: the file names carry no quotes, because no shell
  // takes them apart.
  EXPECT_EQ(BuildArgv("cd-hit-est", defaults),
            (Argv{"cd-hit-est",  "-l", "10",          "-c", "0.9",  "-n", "7",        "-g",   "0",
                  "-r",          "0",  "-G",          "1",  "-B",   "0",  "-M",       "1024", "-T",
                  "1",           "-p", "1",           "-d", "0",    "-b", "20",       "-t",   "2",
                  "-match",      "2",  "-mismatch",   "-2", "-gap", "-6", "-gap-ext", "-1",   "-i",
                  "Input.fasta", "-o", "Output.fasta"}));
}

TEST(DereplicationRun, IdentityGivesFractionAndWordLength) {
  struct Case {
    int Identity;
    const char* Fraction;
    int Word;
  };
  // Holds both sides of each step in word length (90 and 91, 87 and 88, 84 and 85, 79 and 80) and
  // both ends of the range, 75 and 100.
  for (const Case c :
       {Case{90, "0.9", 7}, Case{91, "0.91", 8}, Case{100, "1", 8}, Case{95, "0.95", 8},
        Case{88, "0.88", 7}, Case{87, "0.87", 6}, Case{85, "0.85", 6}, Case{84, "0.84", 5},
        Case{80, "0.8", 5}, Case{79, "0.79", 4}, Case{75, "0.75", 4}}) {
    EXPECT_EQ(PercentAsFraction(c.Identity), c.Fraction) << c.Identity;
    EXPECT_EQ(WordLength(c.Identity), c.Word) << c.Identity;
  }
  EXPECT_EQ(PercentAsFraction(0), "0");
  EXPECT_EQ(PercentAsFraction(1), "0.01");
  EXPECT_EQ(PercentAsFraction(29), "0.29"); // no binary fraction cuts it to 0.28
  for (const int bad : {74, 101, 0})
    EXPECT_THROW(WordLength(bad), std::invalid_argument) << bad;
  // The error passes through CommandLineArgs, so an identity without a word length yields no
  // command line at all.
  TDereplicateOptions o;
  o.Identity = 74;
  EXPECT_THROW(CommandLineArgs(o), std::invalid_argument);
}

TEST(DereplicationRun, LocalIdentityAddsItsOptionsAndGlobalLeavesThemOut) {
  TDereplicateOptions o;
  o.AllCores = true;
  o.FastClustering = false;
  o.BothStrands = true;
  o.SequencesInRam = false;
  o.PrintOverlap = false;
  std::string params = CommandLineParams(o);
  // The blanks on both sides keep " -A " from matching "-AL" or "-AS", and the search tells "-s"
  // from "-S".
  for (const char* local :
       {" -s ", " -S ", " -aL ", " -AL ", " -aS ", " -AS ", " -A ", " -uL ", " -uS ", " -U "})
    EXPECT_EQ(params.find(local), std::string::npos) << local;
  // -B follows -G directly, with nothing local in between. AllCores gives -T 0 although Cores is
  // still 1.
  EXPECT_NE(params.find(" -g 1 -r 1 -G 1 -B 1 -M 1024 -T 0 -p 0 "), std::string::npos);

  o.GlobalIdentity = false;
  o.LengthDiffPercent = 50;
  o.CoverShorterPercent = 100;
  // Percentages become fractions (50 gives 0.5, 100 gives 1, 0 stays 0), while the limits in bases
  // pass through as whole numbers.
  EXPECT_NE(CommandLineParams(o).find(" -G 0 -s 0.5 -S 999999 -aL 0 -AL 999999 -aS 1 -AS 999999"
                                      " -A 0 -uL 1 -uS 1 -U 999999 -B 1 "),
            std::string::npos);
}

TEST(DereplicationRun, FileNamesStayOneArgumentAndScriptsQuoteThem) {
  TDereplicateOptions o;
  // Blanks, a command substitution, a semicolon and single quotes: each would split or change the
  // name if a shell saw it unquoted.
  o.InputFile = "/data/my reads $(touch x); 'q'.fa";
  o.OutputFile = OutputNameOf(o.InputFile);
  EXPECT_EQ(o.OutputFile, "/data/my reads $(touch x); 'q'-Dereplicated.fa");
  const Argv argv = BuildArgv("/usr/bin/cd-hit-est", o);
  // The argv ends with -i, input, -o, output, so the input is third from the end.
  EXPECT_EQ(argv[argv.size() - 3], o.InputFile);
  EXPECT_EQ(argv.back(), o.OutputFile);
  EXPECT_EQ(ClusterFileOf(o.OutputFile), o.OutputFile + ".clstr");

  const std::string line = ShellQuotedLine({"/usr/bin/cd-hit-est", "-i", o.InputFile});
  // Inside single quotes a shell cannot escape a single quote, so each one closes the quoting,
  // adds an escaped quote and opens it again. The plain arguments stay as they are.
  EXPECT_EQ(line, "/usr/bin/cd-hit-est -i '/data/my reads $(touch x); '\\''q'\\''.fa'");
  EXPECT_NE(CmdLineTesterScript(argv).find(ShellQuotedLine(argv)), std::string::npos);

  // The shell runs exactly the argv.
  std::vector<std::string> printed;
  // printf repeats its format for each further argument, so every argument comes back as one line;
  // a split or expanded one would change the list. The empty Stop lets the program run to its end.
  RunCdHit({"/bin/sh", "-c", ShellQuotedLine({"printf", "%s\\n", "a b", "$(x);", "'q'"})},
           [&](const std::string& line) { printed.push_back(line); }, {});
  EXPECT_EQ(printed, (std::vector<std::string>{"a b", "$(x);", "'q'"}));

  std::string error;
  ASSERT_TRUE(WriteCmdLineTester(TestHome().string(), argv, error)) << error;
  const fs::path script = TestHome() / "CmdLineTester.sh";
  EXPECT_EQ(testing_support::ReadFileBytes(script), CmdLineTesterScript(argv));
  EXPECT_NE(fs::status(script).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST(DereplicatorSettings, DefaultsAndRoundTrip) {
  const fs::path file = TestHome() / "Dereplicator.ini";
  {
    // The file has not been written yet, so every value comes from its default.
    platform::IniFile ini(file);
    const TDereplicatorSettings s = ReadSettings(ini);
    EXPECT_EQ(s.Top, 50);
    EXPECT_EQ(s.Width, 1300);
    EXPECT_EQ(s.Height, 900);
    EXPECT_TRUE(s.Beep);
    EXPECT_EQ(s.WarningShown, 0);
    // Compares the options through their command line. With global identity on, the local options
    // are not part of this comparison.
    EXPECT_EQ(CommandLineParams(s.Options), CommandLineParams(TDereplicateOptions{}));
  }
  TDereplicatorSettings changed;
  changed.Options.Identity = 97;
  // Besides being a changed value, this brings the local options into the command lines compared
  // after the round trip.
  changed.Options.GlobalIdentity = false;
  changed.Options.InputFile = "/x/reads.fa";
  changed.Options.GapExtScore = -3;
  changed.WarningShown = 2;
  changed.Page = 3;
  {
    platform::IniFile ini(file);
    WriteSettings(ini, changed);
    // Saved explicitly and then read through a new IniFile, so the values compared below come from
    // the disk.
    ASSERT_TRUE(ini.Save());
  }
  platform::IniFile ini(file);
  // radG0 is the inverse of GlobalIdentity, written beside radG1.
  EXPECT_TRUE(ini.ReadBool("Dereplicate", "radG0", false));
  EXPECT_EQ(ini.ReadInteger("Others", "WarningShown", 0), 2);
  const TDereplicatorSettings back = ReadSettings(ini);
  EXPECT_EQ(CommandLineParams(back.Options), CommandLineParams(changed.Options));
  EXPECT_EQ(back.Page, 3);
}

// CD-HIT itself on a FASTA file with CR LF line ends: after the repair (builds of CD-HIT that
// keep the CR of a name in the cluster file need it) the clusters read back as 1, 1 and 3.
TEST(DereplicationRun, CdHitOnACrLfFastaGivesClustersOfOneOneAndThree) {
  // A folder given a name that should not exist, so the search goes on to cd-hit-est on the PATH.
  const std::string program = FindCdHitProgram((TestHome() / "no-system").string());
  if (program.empty()) GTEST_SKIP() << "cd-hit-est is not installed";
  const fs::path input = fixtures::WriteOneOneThreeFasta("run/reads.fa");
  TDereplicateOptions o;
  o.InputFile = input.string();
  o.OutputFile = OutputNameOf(o.InputFile);
  o.DescriptionLength = 0;
  // Collects the program's output so that a failed run shows it in the test's message.
  std::string log;
  const int code =
      RunCdHit(BuildArgv(program, o), [&](const std::string& line) { log += line + "\n"; }, {});
  ASSERT_EQ(code, 0) << log;
  const fs::path clusters = ClusterFileOf(o.OutputFile);
  ASSERT_TRUE(fs::exists(clusters)) << log;
  EXPECT_EQ(clusters.filename(), "reads-Dereplicated.fa.clstr");
  // Records message boxes during the repair, which is expected to show none.
  platform::ScopedRecordingUI ui;
  // Comes before the parser, which reads the repaired file.
  legacy::RepairStrayCR(clusters);
  EXPECT_EQ(testing_support::ReadFileBytes(clusters).find('\r'), std::string::npos);
  EXPECT_TRUE(ui.Boxes().empty());

  TClstrParser parser;
  parser.LoadFromFile(clusters);
  EXPECT_EQ(parser.SkippedLines, 0);
  ASSERT_EQ(parser.BiggestCluster, 3);
  TReport report;
  parser.GenerateReport(report);
  ASSERT_EQ(report.size(), 4u);
  // Both single sequences are in the band 150-399 and all three of the large cluster in 400-1599,
  // in line with the mean lengths 310 and 450 below.
  EXPECT_EQ(report[1], (std::vector<std::string>{"1", "2", "2", "0", "0", "2", "0", "0", ""}));
  EXPECT_EQ(report[2], (std::vector<std::string>{"2", "0", "0", "0", "0", "0", "0", "0", ""}));
  EXPECT_EQ(report[3], (std::vector<std::string>{"3", "3", "1", "0", "0", "0", "3", "0", ""}));
  parser.GenerateGraph1();
  parser.GenerateGraph2();
  parser.GenerateGraph4();
  EXPECT_EQ(parser.MXDuplicates, (TDataPoints{2, 0, 3}));
  EXPECT_EQ(parser.MXClustSizeSeq, (TDataPoints{2, 0, 1}));
  EXPECT_EQ(parser.MeanLenMean, (TDataPoints{310, 0, 450}));
}

TEST(DereplicationRun, StopEndsTheProgramAndAMissingOneRaises) {
  std::vector<std::string> lines;
  // Stop turns true once OnLine has stored two lines, and the sleep keeps the program running
  // until then. exec replaces the shell with sleep, so ending the started process ends the sleep
  // too and leaves no child behind.
  const int code = RunCdHit(
      {"/bin/sh", "-c", "echo first; echo second; exec sleep 30"},
      [&](const std::string& line) { lines.push_back(line); }, [&] { return lines.size() >= 2; });
  EXPECT_EQ(code, -2);
  EXPECT_EQ(lines, (std::vector<std::string>{"first", "second"}));
  // A program that cannot be started raises and gives no exit code, so a caller can tell this from
  // a failed run.
  EXPECT_THROW(RunCdHit({(TestHome() / "no-such-program").string()}, {}, {}), legacy::EOSError);
}
