// The batch assembly run over sets of real Sanger reads: per-set results, summary, unpaired
// inputs, the contigs file, the output folder question and the window choices.
#include "apps/dnawelto/ui/BatchRunner.h"
#include "apps/dnawelto/ui/FrmGrid.h"

#include "assembly/AsmJobDefaults.h"
#include "foundation/clRamLog.h"
#include "foundation/ui/FormLog.h"
#include "foundation/ui/clRichLog.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/ReadFastaM.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dnawelto {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;
using testing_support::TestDataDir;
using testing_support::TestHome;

// Name stems of five forward/reverse pairs, each 16 characters long. They are in alphabetical
// order, and the tests rely on that: kPairs[0] is expected as Set 01 and kPairs[4] as Set 05.
const char* const kPairs[] = {"Dmel_BBDCN941-10", "Dmel_BBDEE689-10", "Dmel_PHDIP946-11",
                              "Dmel_TDWGB557-10", "Dmel_TDWGB669-10"};

// Joins stem and ending into one file name: "Dmel_BBDCN941-10" with "_1_F.ab1" gives
// Dmel_BBDCN941-10_1_F.ab1.
fs::path Pair(const std::string& name, const char* end) {
  return TestDataDir() / "sanger-pairs" / (name + end);
}

// Stands in for the main window and the Project Manager: the host callbacks store captions and
// flags in the fixture, where the tests read them after Execute.
class BatchRunnerTest : public ::testing::Test {
protected:
  // The runner reports to the global log window, so it must exist before Execute. A new one for
  // each test keeps LogText free of lines from earlier tests.
  void SetUp() override { foundation::CreateLogWindow(); }
  void TearDown() override { foundation::FreeLogWindow(); }

  // Each line gets a newline, the last one too, so a test can match a whole line by putting a
  // newline at both ends of the expected text.
  std::string LogText() const {
    std::string text;
    for (const std::string& line : foundation::LogWindow()->Log->Lines())
      text += line + "\n";
    return text;
  }

  // The callbacks capture the fixture, so a host must not outlive it. Both main caption callbacks
  // write to the same string, which therefore holds whichever came last.
  TBatchHost Host() {
    TBatchHost host;
    host.SetupJob = [](assembly::TAsmJobAbst& job) {
      assembly::ApplyJobDefaults(assembly::RJobDefaults(), job);
    };
    host.SetMainCaption = [this](const std::string& caption) { mainCaption = caption; };
    host.SetMainCaptionMessage = [this](const std::string& message) { mainCaption = message; };
    host.SetManagerCaption = [this](const std::string& caption) { managerCaption = caption; };
    host.ShowProjectOptions = [this] { projectOptionsShown = true; };
    host.ShowBatchOptions = [this] { batchOptionsShown = true; };
    return host;
  }

  platform::ScopedRecordingUI ui;
  TBatchSets sets;
  std::string mainCaption, managerCaption;
  bool projectOptionsShown = false, batchOptionsShown = false;
};

// Seven folders are made: five pairs, "mixed" with two unrelated reads and "single" with one. The
// first six count as sets, giving five contigs and one failure; the lone read is reported as
// unpaired and not as a set.
TEST_F(BatchRunnerTest, FolderBatchAssemblesEverySetAndMergesTheContigs) {
  const fs::path master = TestHome() / "master";
  for (const char* pair : kPairs) {
    fs::create_directories(master / pair);
    for (const char* end : {"_1_F.ab1", "_2_R.ab1"})
      fs::copy_file(Pair(pair, end), master / pair / (std::string(pair) + end));
  }
  // A read that overlaps nothing beside one of a pair: this set cannot be assembled.
  fs::create_directories(master / "mixed");
  fs::copy_file(Pair(kPairs[0], "_1_F.ab1"), master / "mixed" / "a.ab1");
  fs::copy_file(TestDataDir() / "abi" / "3730.ab1", master / "mixed" / "b.ab1");
  fs::create_directories(master / "single");
  fs::copy_file(Pair(kPairs[1], "_1_F.ab1"), master / "single" / "only.ab1");

  RBatchRun run;
  run.TaskID = 8;
  // File names are appended straight to this path, so it has to end in a slash.
  run.ProjectPath = master.string() + "/";
  run.ProjectOnlyName = "master";
  run.FilterMask = "*.ab1";
  // With this choice the window of the failed set is closed too, which is why OpenWindows is empty
  // despite one failure.
  run.Windows = bwCloseAll;
  TBatchRunner runner(sets, run, Host());
  runner.Execute();

  EXPECT_EQ(runner.Contigs(), 5);
  EXPECT_EQ(runner.Failures(), 1);
  EXPECT_TRUE(runner.OpenWindows.empty());
  EXPECT_EQ(mainCaption, "Batch assembly done.  Total sample sets: 6. Total contigs: 5");
  foundation::TRamLog readLog;
  sequence::TMultiFasta contigs(&readLog);
  // Reads the merged file back through the FASTA reader, so the count below checks its records and
  // not just the runner's own counter.
  ASSERT_TRUE(contigs.LoadFromFile(runner.ContigsFileName(), false));
  EXPECT_EQ(runner.ContigsFileName(), run.ProjectPath + "master - Multi.fasta");
  EXPECT_EQ(contigs.Count(), 5);
  // Each contig is written into its own set's folder, named after the set.
  EXPECT_TRUE(
      fs::exists(master / kPairs[0] / ("Contig - Set 01 " + std::string(kPairs[0]) + ".FASTA")));
  // Set numbers start at 1 and have two digits, so index 4 becomes "Set 05". In a folder batch the
  // folder name follows the number.
  EXPECT_TRUE(fs::exists(master / kPairs[4] / ("Set 05 " + std::string(kPairs[4]) + ".WeltoProj")));

  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("  Master folder: " + run.ProjectPath));
  EXPECT_THAT(log, HasSubstr("  Set 06 mixed\t Assembly failed!"));
  EXPECT_THAT(log, HasSubstr("  Set 01 " + std::string(kPairs[0]) + "\t Mismatch ratio: "));
  EXPECT_THAT(log, HasSubstr("\n    Total sets: 6\n"));
  EXPECT_THAT(log, HasSubstr("\n    Assembled contigs: 5\n"));
  EXPECT_THAT(log, HasSubstr("\n    Unassembled sets: 1\n"));
  EXPECT_THAT(log, HasSubstr("    1 samples could not be paired:\n       * " + run.ProjectPath +
                             "single/"));
  EXPECT_THAT(log, HasSubstr("    Individual contig files saved to the corresponding folder."));
  EXPECT_THAT(log, HasSubstr("    All contigs merged in: '" + runner.ContigsFileName() + "'"));
  EXPECT_THAT(log, HasSubstr("            Batch job done!"));
  // UnpairedOp is left at its default here as in the pattern test that copies its lone read, yet a
  // folder batch reports no copying.
  EXPECT_THAT(log, Not(HasSubstr("Unpaired files were")));
}

// Two pairs by the first 16 characters of their names, and a read that pairs with nothing.
class PatternBatchTest : public BatchRunnerTest {
protected:
  // This override replaces the base version, so the base has to be called by name or there would
  // be no log window.
  void SetUp() override {
    BatchRunnerTest::SetUp();
    fs::create_directories(reads);
    for (int p = 0; p < 2; ++p)
      for (const char* end : {"_1_F.ab1", "_2_R.ab1"}) {
        fs::copy_file(Pair(kPairs[p], end), reads / (std::string(kPairs[p]) + end));
        run.InputFiles.push_back((reads / (std::string(kPairs[p]) + end)).string());
      }
    fs::copy_file(TestDataDir() / "abi" / "3730.ab1", reads / "other.ab1");
    run.InputFiles.push_back((reads / "other.ab1").string());
    sets.PatternType = ptFixed;
    // The selection from 1 to 17 spans 17 - 1 = 16 characters, exactly the stem. The forward and
    // reverse file of a pair share it; the two pairs differ within it.
    sets.SelStart = 1;
    sets.SelStop = 17;
    run.TaskID = 7;
    run.ProjectPath = (TestHome() / "out").string() + "/";
    run.ProjectOnlyName = "out";
    run.FilterMask = "*.ab1";
  }
  fs::path reads = TestHome() / "reads";
  RBatchRun run;
};

TEST_F(PatternBatchTest, ContigsGoToOneFolderAndTheLoneReadIsCopied) {
  // A file already in this folder is what triggers the overwrite question during the run.
  fs::create_directories(TestHome() / "out" / "Assembled contigs");
  testing_support::WriteTestFile("out/Assembled contigs/old.txt", "x");
  // A different file of the same name from an earlier batch stays.
  testing_support::WriteTestFile("out/Unpaired/other.ab1", "earlier");
  // The merged contigs of an earlier batch, picked up again among the inputs, stay as they are.
  run.InputFiles.push_back(
      testing_support::WriteTestFile("out/out - Multi.fasta", ">earlier\r\nACGT\r\n").string());
  // The answer has to be queued before Execute, because the question is asked inside it.
  ui.QueueAnswer(platform::IDYES);
  run.Windows = bwCloseSuccess;
  TBatchRunner runner(sets, run, Host());
  runner.Execute();

  // Only one question is asked, although the "Unpaired" folder also holds a file already.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_THAT(ui.Boxes()[0].text, HasSubstr("The 'OUTPUT' folder already exists and it is not "
                                            "empty.\r\nExisting files may be overwritten."));
  // Two pairs give two contigs; the lone read and the earlier merged file among the inputs add
  // none.
  EXPECT_EQ(runner.Contigs(), 2);
  EXPECT_TRUE(runner.OpenWindows.empty());
  const fs::path out = TestHome() / "out" / "Assembled contigs";
  // In a pattern batch the set is named after its forward read, so "_1_F" stays in the name,
  // unlike the folder batch.
  EXPECT_TRUE(fs::exists(out / ("Contig - Set 01 " + std::string(kPairs[0]) + "_1_F.FASTA")));
  EXPECT_TRUE(fs::exists(out / ("Set 02 " + std::string(kPairs[1]) + "_1_F.WeltoProj")));
  EXPECT_EQ(testing_support::ReadFileBytes(TestHome() / "out" / "Unpaired" / "other.ab1"),
            "earlier");
  // Comparing sizes shows that the numbered copy is the actual read and not another copy of the
  // seven-byte "earlier" file.
  EXPECT_EQ(fs::file_size(TestHome() / "out" / "Unpaired" / "other (2).ab1"),
            fs::file_size(reads / "other.ab1"));
  EXPECT_TRUE(fs::exists(reads / "other.ab1")); // copied, not moved
  EXPECT_EQ(testing_support::ReadFileBytes(TestHome() / "out" / "out - Multi.fasta"),
            ">earlier\r\nACGT\r\n");
  // The name is taken, so the runner moves on to "(2)", and ContigsFileName reports the name
  // really used.
  EXPECT_EQ(runner.ContigsFileName(), run.ProjectPath + "out - Multi (2).fasta");
  EXPECT_TRUE(fs::exists(runner.ContigsFileName()));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("    Unpaired files were copied to 'UnPaired' folder."));
  EXPECT_THAT(log, HasSubstr("    Individual contig files saved to: '" + out.string() + "/'"));
  EXPECT_THAT(log, Not(HasSubstr("Unassembled sets")));
}

TEST_F(PatternBatchTest, RefusedOutputFolderAssemblesNothing) {
  testing_support::WriteTestFile("out/Assembled contigs/old.txt", "x");
  ui.QueueAnswer(platform::IDNO);
  TBatchRunner runner(sets, run, Host());
  runner.Execute();
  // A sum of zero means that no set was even tried, which a check of the contigs alone would not
  // show.
  EXPECT_EQ(runner.Contigs() + runner.Failures(), 0);
  EXPECT_EQ(managerCaption, "Job aborted");
  EXPECT_THAT(LogText(), HasSubstr("Batch job aborted by user. The 'OUTPUT' folder is not empty."));
  EXPECT_FALSE(fs::exists(runner.ContigsFileName()));
}

TEST_F(PatternBatchTest, DoNothingLeavesTheLoneReadAndEscapeEndsTheRunAfterTheSet) {
  // With this choice the lone read is still listed in the log, but no "Unpaired" folder is made.
  run.UnpairedOp = assembly::opNothing;
  // Makes the run save its log as an RTF file in the project folder, named after ProjectOnlyName;
  // checked near the end of the test.
  run.AutoSaveGlobLog = true;
  TBatchHost host = Host();
  // Escape pressed while the first set is set up: that set's job stops, the run ends after it.
  host.SetupJob = [](assembly::TAsmJobAbst& job) {
    assembly::ApplyJobDefaults(assembly::RJobDefaults(), job);
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack.
    // It goes to the application object, so no window needs the focus.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(qApp, &escape);
  };
  TBatchRunner runner(sets, run, host);
  runner.Execute();

  EXPECT_TRUE(runner.Aborted());
  // Two sets were found but only one failure is counted: the second set was never started.
  EXPECT_EQ(runner.Failures(), 1);
  EXPECT_EQ(runner.OpenWindows.size(), 1u); // kept open: the set failed
  EXPECT_FALSE(fs::exists(TestHome() / "out" / "Unpaired"));
  const std::string log = LogText();
  EXPECT_THAT(log, HasSubstr("    1 samples could not be paired:\n       * " +
                             (reads / "other.ab1").string()));
  EXPECT_THAT(log, Not(HasSubstr("Unpaired files were")));
  EXPECT_THAT(log, HasSubstr("  No contigs were made! You may want to relax the "
                             "Assembler/Trimming settings and retry."));
  EXPECT_THAT(log, HasSubstr("          Batch job aborted by user!"));
  // A run that ends without contigs brings up the project options, in line with the advice in the
  // log to relax the settings.
  EXPECT_TRUE(projectOptionsShown);
  EXPECT_FALSE(fs::exists(runner.ContigsFileName()));
  EXPECT_TRUE(fs::exists(TestHome() / "out" / "Batch assembly log - out.RTF"));
  // Windows left open outlive the runner, so the test deletes them itself. Deleting a null pointer
  // would do nothing.
  for (const auto& window : runner.OpenWindows)
    delete window.data();
}

TEST_F(PatternBatchTest, NoSetsShowsTheBatchOptions) {
  // Equal bounds select 17 - 17 = 0 or, as set here, 1 - 1 = 0 characters, so there is no name
  // part to group the reads by.
  sets.SelStop = sets.SelStart;
  TBatchRunner runner(sets, run, Host());
  runner.Execute();
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "The program could not discover any sets of samples. Please "
                                "check the Batch Assembly settings.");
  EXPECT_TRUE(batchOptionsShown);
  EXPECT_EQ(mainCaption, "Batch assembly - Discovered sets: 0");
  run.TaskID = 9;
  // Construction and Execute both sit inside the lambda, so the message is caught whichever of
  // them raises it.
  EXPECT_EQ(testing_support::MessageOf([&] { TBatchRunner(sets, run, Host()).Execute(); }),
            "Invalid task ID: 9");
}

} // namespace
} // namespace dnawelto
