/*
 * Tests the BLAST task from its command line to the imported table, partly with the real BLAST+
 * programs and partly with small shell scripts in their place. A run writes each accepted read to
 * TempQuerySeq.txt in the project folder, starts the command, and imports Blast.result into the
 * table; other tests give hand-made result files straight to the import. The searching tests need
 * makeblastdb on the path and blastn in /usr/bin.
 */
#include "PipelineTestSupport.h"

#include "apps/pipeline/TaskBlast.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/ShellRoutines.h"
#include "platform/ConsoleRunner.h"
#include "platform/testing/TestEnvironment.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <set>

namespace fs = std::filesystem;
using namespace pipeline;
using namespace pipeline_test;
using testing_support::ProcessRunsWith;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The standard fixes the output of mt19937 for a given seed, so the same seed gives the same bases
// on every platform, and different seeds give unrelated sequences that do not match each other by
// accident.
std::string RandomBases(uint32_t seed, size_t length) {
  std::mt19937 random(seed);
  std::string bases;
  for (size_t i = 0; i < length; ++i)
    bases += "ACGT"[random() % 4];
  return bases;
}

// One result line: 43 fields, the accession and GI lists at fields 25 and 26.
std::string ResultLine(const std::string& query, const std::string& accs, const std::string& gis,
                       int fields = kBlastFieldCount) {
  std::string line;
  // Fields count from 1 and table columns from 0: the query in field 12 lands in column 11, the
  // accessions in column 24 and the GIs in column 25. A count other than 43 makes a malformed
  // line.
  for (int i = 1; i <= fields; ++i) {
    std::string value = i == 12 ? query : i == 25 ? accs : i == 26 ? gis : "f" + std::to_string(i);
    line += (i > 1 ? "\t" : "") + value;
  }
  return line;
}

class BlastTask : public PipelineTest {
protected:
  // The path ends in a slash because file names are appended to it directly.
  BlastTask() { task.ProjectPath = (TestHome() / "project").string() + "/"; }

  std::string Project(const std::string& name) const { return task.ProjectPath + name; }
  // A "blastn" in the BLAST+ folder of the settings that ends at once and writes nothing.
  void UseSilentBlast() {
    const fs::path program = WriteTestFile("blastbin/blastn", "#!/bin/sh\nexit 0\n");
    fs::permissions(program, fs::perms::owner_all);
    // The folder has to match the program's own, or the task refuses to run it.
    task.BlastFolder = program.parent_path().string() + "/";
    task.CmdLine = "\"" + program.string() + "\" -db nr";
  }
  std::vector<std::string> Column(const std::string& name) const {
    return table.GetColumnData(name);
  }
  bool Logged(const std::string& text) const {
    for (const std::string& line : log.Lines())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }

  // Declared before the task, which holds its address, so the table is built first and destroyed
  // last.
  TTorvaneTable table;
  TEBlastTask task{&table, &log};
};

TEST_F(BlastTask, CommandLineQuotesItsFilesAndPutsRemoteFirst) {
  task.CmdLine = "\"/usr/bin/blastn\" -db nt";
  // Output format 6 is BLAST's tabular form, one line per hit, with the columns listed after the
  // number.
  const std::string tail = " -query \"" + Project("TempQuerySeq.txt") + "\" -out \"" +
                           Project("Blast.result") + "\" -outfmt \"6 " + kBlastFields + "\"";
  EXPECT_EQ(task.BuildCommandLine("1"), task.CmdLine + tail);
  task.OnlineBlast = true;
  EXPECT_EQ(task.BuildCommandLine("1"), task.CmdLine + " -remote" + tail);
}

TEST_F(BlastTask, ValidationReportsTheLastFailingTest) {
  // Only one message comes back, even when several fields are unfilled. An empty string, as below,
  // means that the input is valid.
  EXPECT_EQ(task.ValidateUserInput(), "Invalid input file");
  task.ColInput = "Seq";
  task.ColOutput = "Hits";
  task.InputFile = WriteTestFile("reads.fasta", ">r\nACGT\n").string();
  EXPECT_EQ(task.ValidateUserInput(), "");
  task.ColOutput.clear();
  EXPECT_EQ(task.ValidateUserInput(), "\"Output column\" field is empty!");
}

TEST_F(BlastTask, TwoQueriesAgainstALocalDatabaseKeepTheHitsOfBoth) {
  // The queries are cut from a and c only, so seqB must not turn up among the hits.
  const std::string a = RandomBases(1, 400), b = RandomBases(2, 400), c = RandomBases(3, 400);
  const fs::path db =
      WriteTestFile("db/three.fasta", ">seqA\n" + a + "\n>seqB\n" + b + "\n>seqC\n" + c + "\n");
  legacy::CaptureConsoleOutput("makeblastdb -in \"" + db.string() +
                                   "\" -dbtype nucl -parse_seqids -out \"" +
                                   (db.parent_path() / "three").string() + "\"",
                               {}, false, false, 100);
  // A query the reader refuses (a control byte among its bases) costs that query only.
  task.InputFile = WriteTestFile("queries.fasta", ">q1 first\n" + a.substr(50, 200) +
                                                      "\n>bad\nAC\x01GT\n>q2 second\n" +
                                                      c.substr(100, 250) + "\n")
                       .string();
  task.CmdLine = "\"/usr/bin/blastn\" -db \"" + (db.parent_path() / "three").string() + "\"";
  std::vector<int32_t> progress;
  task.SetOnProgress([&](TTask*, int32_t current, int32_t) { progress.push_back(current); });

  ASSERT_TRUE(task.Start());
  ASSERT_EQ(table.ColCount(), 43);
  EXPECT_EQ(table.getCell(0, 24), "sAcc-NucCore");
  EXPECT_EQ(table.getCell(0, 25), "sGI-NucCore");
  EXPECT_EQ(table.getCell(0, 0), "bitscore");
  EXPECT_EQ(table.getCell(0, 42), "staxids");
  const std::vector<std::string> accs = Column("sAcc-NucCore");
  // Compared as a set because a query may give more than one line per sequence. The check of the
  // first entry then shows that the hits of q1 come before those of q2.
  EXPECT_EQ(std::set<std::string>(accs.begin(), accs.end()),
            (std::set<std::string>{"seqA", "seqC"}));
  EXPECT_EQ(accs.front(), "seqA");
  // Progress counts the accepted reads, so q2 is number 2, while the log message counts records in
  // the file, where "bad" is number 2.
  EXPECT_EQ(progress, (std::vector<int32_t>{1, 2}));
  EXPECT_TRUE(Logged("(record 2 \"bad\" of " + task.InputFile + ")"));
  EXPECT_TRUE(Logged("1 read was refused and left out."));
  // The files of the last query stay as a record; the command file is never run.
  EXPECT_EQ(testing_support::ReadFileBytes(Project("TempQuerySeq.txt")), c.substr(100, 250));
  EXPECT_EQ(testing_support::ReadFileBytes(Project("BlastCommand.cmd")),
            task.BuildCommandLine("2"));
}

TEST_F(BlastTask, AbortEndsTheRunningSearchAndKeepsTheFinishedQueries) {
  // 10 MB of random bases: a long query with short words takes many seconds to search.
  std::string fasta;
  for (uint32_t s = 0; s < 40; ++s)
    fasta += ">big" + std::to_string(s) + "\n" + RandomBases(100 + s, 250000) + "\n";
  const fs::path db = WriteTestFile("bigdb/big.fasta", fasta);
  const std::string dbName = (db.parent_path() / "big").string();
  ASSERT_EQ(legacy::CaptureConsoleOutput("makeblastdb -in \"" + db.string() +
                                             "\" -dbtype nucl -parse_seqids -out \"" + dbName +
                                             "\"",
                                         {}, false, false, 100),
            0);
  // The search finds the end of the first header line; adding 1001 skips the line break and 1000
  // bases. The query is therefore 300 bases of big0 and is found quickly.
  const std::string first = fasta.substr(fasta.find('\n') + 1001, 300);
  task.InputFile = WriteTestFile("queries.fasta", ">quick\n" + first + "\n>slow\n" +
                                                      RandomBases(7, 80000) + "\n>never\nACGT\n")
                       .string();
  // Short words give the search a great many starting points and make it slow, while the strict
  // e-value keeps chance matches of the random query out of the result.
  task.CmdLine = "\"/usr/bin/blastn\" -db \"" + dbName + "\" -word_size 7 -evalue 1e-20";

  ActingUI acting;
  using Clock = std::chrono::steady_clock;
  // A default time point means "not yet", both for the start of the slow query and for the abort.
  Clock::time_point slowStarted{}, aborted{}, last = Clock::now();
  Clock::duration longestGap{};
  task.SetOnProgress([&](TTask*, int32_t current, int32_t) {
    if (current == 2) slowStarted = Clock::now();
  });
  acting.OnProcess = [&] {
    // Runs each time the task lets the window process messages. Gaps are counted only between the
    // start of the second query and the abort, but the last time is always updated, so earlier
    // waiting does not enter the first gap.
    const Clock::time_point now = Clock::now();
    if (slowStarted != Clock::time_point{} && !task.Aborted)
      longestGap = std::max(longestGap, now - last);
    last = now;
    if (slowStarted != Clock::time_point{} && !task.Aborted &&
        now - slowStarted > std::chrono::seconds(1)) {
      // The database name is in the program's command line and so identifies the process. A failed
      // assertion leaves only this lambda, before the abort is set.
      ASSERT_TRUE(ProcessRunsWith(dbName));
      task.Aborted = true;
      aborted = now;
    }
  };

  EXPECT_TRUE(task.Start());
  // Must hold before the timing below is read: without an abort the recorded time would still be
  // the default one.
  ASSERT_TRUE(task.Aborted);
  // Ended within a second, program and all.
  EXPECT_LT(Clock::now() - aborted, std::chrono::seconds(2));
  EXPECT_TRUE(testing_support::NoProcessWithin(dbName, 1000));
  // The window was served all along.
  EXPECT_LT(longestGap, std::chrono::milliseconds(500));
  // The hit of the finished query; the stopped one left nothing.
  EXPECT_EQ(Column("sAcc-NucCore"), std::vector<std::string>{"big0"});
  EXPECT_EQ(Column("qlen"), std::vector<std::string>{"300"});
  EXPECT_FALSE(fs::exists(Project("Blast.result")));
  EXPECT_TRUE(Logged("Blast aborted at sequence 2."));
}

TEST_F(BlastTask, ARunThatWritesNoResultDoesNotImportAStaleOne) {
  // Lies in the project folder under the very name the task uses for its output, so a run that
  // failed to remove it would import the "old" row.
  WriteTestFile("project/Blast.result", ResultLine("old", "X1", "1") + "\n");
  task.InputFile = WriteTestFile("one.fasta", ">q\nACGTACGT\n").string();
  UseSilentBlast();
  table.ImportCSV(std::vector<std::string>{"a;b", "1;2"}, ";");
  EXPECT_FALSE(task.Start());
  EXPECT_FALSE(fs::exists(Project("Blast.result")));
  // An empty table still counts one row; the two lines imported above are gone.
  EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(BlastTask, TrimmedQueriesKeepOnlyTheirGoodBases) {
  // 20 bases of quality 2, 30 of quality 40, 20 of quality 2.
  const std::string bases = RandomBases(4, 70);
  // FASTQ stores a quality as a character 33 above its value: '#' is 35, so 2, and 'I' is 73, so
  // 40.
  const std::string qualities = std::string(20, '#') + std::string(30, 'I') + std::string(20, '#');
  task.InputFile =
      WriteTestFile("reads.fastq", "@r1\n" + bases + "\n+\n" + qualities + "\n").string();
  UseSilentBlast();
  task.TrimEnds = true;
  // False because the silent program yields no hits; the query file it was given remains and can
  // be examined.
  EXPECT_FALSE(task.Start());
  const std::string query = testing_support::ReadFileBytes(Project("TempQuerySeq.txt"));
  EXPECT_LT(query.size(), bases.size());
  EXPECT_NE(bases.find(query), std::string::npos);
}

TEST_F(BlastTask, AMissingProgramStopsTheRunWithTheSystemError) {
  task.InputFile = WriteTestFile("one.fasta", ">q\nACGTACGT\n").string();
  task.CmdLine = "\"/nonexistent/blastn\" -db x";
  // Set to the folder of the missing program so that the folder check lets it through and the
  // error comes from starting it.
  task.BlastFolder = "/nonexistent/";
  table.ImportCSV(std::vector<std::string>{"a;b", "1;2"}, ";");
  EXPECT_THROW(task.Start(), legacy::EOSError);
  // Nothing ran: the table is the one the run found.
  EXPECT_EQ(table.getCellByCol(1, "b"), "2");
}

TEST_F(BlastTask, OnlyABlastPlusProgramFromTheBlastFolderRuns) {
  task.InputFile = WriteTestFile("one.fasta", ">q\nACGTACGT\n").string();
  table.ImportCSV(std::vector<std::string>{"a;b", "1;2"}, ";");
  const fs::path fake = WriteTestFile("elsewhere/blastn", "#!/bin/sh\ntouch ran\n");
  fs::permissions(fake, fs::perms::owner_all);
  // The three cases are a program with the right name in the wrong folder, a program that is not
  // part of BLAST+, and a valid name followed by shell syntax.
  for (const std::string& cmd : {"\"" + fake.string() + "\" -db nr", std::string("/bin/sh -c true"),
                                 std::string("blastn; rm -rf x")}) {
    // Cleared so that each round depends on its own command line alone.
    task.CmdArgs.clear();
    task.CmdLine = cmd;
    EXPECT_FALSE(task.Start()) << cmd;
    EXPECT_FALSE(task.CheckProgram().empty()) << cmd;
  }
  EXPECT_FALSE(fs::exists(fake.parent_path() / "ran"));
  EXPECT_EQ(table.getCellByCol(1, "b"), "2");
  // The program from the BLAST+ folder of the settings, or from PATH, may run.
  task.CmdLine = "\"/usr/bin/blastn\" -db nr";
  EXPECT_EQ(task.CheckProgram(), "");
  // The same script is accepted once its folder is the configured one: the location decides,
  // together with the name.
  task.BlastFolder = fake.parent_path().string() + "/";
  task.CmdLine = "\"" + fake.string() + "\" -db nr";
  EXPECT_EQ(task.CheckProgram(), "");
}

TEST_F(BlastTask, ATaskWithoutACommandRebuildsItFromItsParameters) {
  const std::string a = RandomBases(4, 600);
  const fs::path db = WriteTestFile("dbs/nt.fasta", ">seqA\n" + a + "\n");
  int code = -1;
  platform::ConsoleRunner::RunAndCapture({"makeblastdb", "-in", db.string(), "-dbtype", "nucl",
                                          "-out", (db.parent_path() / "nr").string()},
                                         code);
  ASSERT_EQ(code, 0);
  // BLASTDB tells blastn where to look for databases given by bare name. The one built above is
  // called "nr" because the rebuilt command asks for that name.
  setenv("BLASTDB", db.parent_path().c_str(), 1);
  task.InputFile = WriteTestFile("q.fasta", ">q1\n" + a.substr(100, 300) + "\n").string();
  task.ColInput = "in";
  task.ColOutput = "out";
  // As loaded from a project: type and parameters, no command.
  ASSERT_TRUE(task.CmdLine.empty());
  ASSERT_TRUE(task.Start());
  unsetenv("BLASTDB");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(task.CmdLine.rfind("\"/usr/bin/blastn\" -db nr -task megablast", 0), 0u);
  EXPECT_EQ(Column("sAcc-NucCore").front(), "seqA");
}

TEST_F(BlastTask, ImportSplitsEntryListsIntoRowsOnEveryImport) {
  const fs::path file = WriteTestFile("r.result", ResultLine("q1", "A1;A2;A3", "11;12;13") + "\n" +
                                                      ResultLine("q1", "B1", "21") + "\n");
  // The second round must give the same table as the first: the import replaces the rows and
  // splits the lists again.
  for (int import = 0; import < 2; ++import) {
    ASSERT_TRUE(task.ImportBlastResFile(file.string(), TBlastType::BlastP)) << import;
    // One header, two lines from the file and two added rows for A2 and A3.
    ASSERT_EQ(table.RowCount(), 5) << import;
    // The added rows go to the end of the table, after B1, and not next to the row they come from.
    EXPECT_EQ(Column("sAcc-Prot"), (std::vector<std::string>{"A1", "B1", "A2", "A3"}));
    EXPECT_EQ(Column("sGI-Prot"), (std::vector<std::string>{"11", "21", "12", "13"}));
    // An added row copies the other fields of its source line, so row 3 (A2) agrees with row 1
    // (A1).
    EXPECT_EQ(table.getCell(3, 0), table.getCell(1, 0));
    EXPECT_EQ(table.getCell(4, 11), "q1");
  }
}

TEST_F(BlastTask, ImportAppendsUnderOneHeaderWhenAsked) {
  const fs::path first = WriteTestFile("1.result", ResultLine("q1", "A1;A2", "1;2") + "\n");
  const fs::path second = WriteTestFile("2.result", ResultLine("q2", "B1", "3") + "\n");
  ASSERT_TRUE(task.ImportBlastResFile(first.string(), TBlastType::BlastN));
  ASSERT_TRUE(task.ImportBlastResFile(second.string(), TBlastType::BlastN, true));
  // A2 stands before B1 because the first file was already split when the second was appended.
  EXPECT_EQ(Column("sAcc-NucCore"), (std::vector<std::string>{"A1", "A2", "B1"}));
  EXPECT_EQ(Column("qseqid"), (std::vector<std::string>{"q1", "q1", "q2"}));
  // Without Append the file replaces the table.
  ASSERT_TRUE(task.ImportBlastResFile(second.string(), TBlastType::BlastN));
  EXPECT_EQ(Column("qseqid"), std::vector<std::string>{"q2"});
}

TEST_F(BlastTask, TranslatingProgramsKeepTheGenericColumnNames) {
  const fs::path file = WriteTestFile("x.result", ResultLine("q1", "P1;P2", "1;2") + "\n");
  for (TBlastType type : {TBlastType::BlastX, TBlastType::TBlastN, TBlastType::TBlastX}) {
    ASSERT_NO_THROW(task.ImportBlastResFile(file.string(), type));
    // These types keep the names sallacc and sallgi, but the lists are still split into rows.
    EXPECT_EQ(Column("sallacc"), (std::vector<std::string>{"P1", "P2"}));
    EXPECT_EQ(table.getCell(0, 25), "sallgi");
  }
}

TEST_F(BlastTask, ALineWithoutFortyThreeFieldsStopsTheImport) {
  for (int fields : {42, 44}) {
    const fs::path file =
        WriteTestFile("bad.result", ResultLine("q1", "A", "1") + "\n" +
                                        ResultLine("q2", "B", "2", fields) + "\n");
    // The try block is used to check the message as well as the throw; FAIL is reached only if
    // nothing was thrown.
    try {
      task.ImportBlastResFile(file.string(), TBlastType::BlastN);
      FAIL() << fields;
    } catch (const std::runtime_error& e) {
      EXPECT_STREQ(e.what(), "Invalid ColumnsArray count.");
    }
    // The import stops at the second line: the first is already in the table, and the header still
    // has its generic name because the renaming comes later.
    EXPECT_EQ(table.getCell(0, 24), "sallacc");
    EXPECT_EQ(table.getCell(1, 24), "A");
  }
  // A missing file leaves the table empty.
  EXPECT_FALSE(task.ImportBlastResFile((TestHome() / "none.result").string(), TBlastType::BlastN));
  // An empty table reports one row and one column, not zero.
  EXPECT_EQ(table.RowCount(), 1);
  EXPECT_EQ(table.ColCount(), 1);
}

} // namespace
