/*
 * Builds Phast job files from the genome files listed in a table column, then loads the jobs back
 * and compares their bases, restore table, numbers and log messages. A job joins the sequences of
 * one genome file with runs of 55 N after each, and its restore table remembers where each
 * sequence began. Further tests cover the size limit, rows without a usable file, and the checks
 * of settings. The last one saves all three Phast tasks in a project and loads them again.
 */
#include "PhastTestSupport.h"

#include "apps/pipeline/PhastBuild.h"
#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/PhastSum.h"

using namespace pipeline;
using namespace pipeline_test;

namespace {

class PhastBuildTask : public PhastTest {
protected:
  PhastBuildTask() {
    builder.JobsFolder = JobsFolder();
    // Each progress report is recorded as a pair of current and maximum, so a test can compare the
    // whole sequence of reports.
    builder.SetOnProgress(
        [this](TTask*, int32_t current, int32_t max) { progress.emplace_back(current, max); });
  }

  TJob LoadJob(const std::string& name) {
    TJob job;
    // A failed load is reported but does not end the test, so the caller then goes on with a job
    // that was not filled.
    EXPECT_TRUE(job.LoadFromFile(JobsFolder() + name)) << name;
    return job;
  }

  TPhastBuild builder{&table, &log};
  std::vector<std::pair<int32_t, int32_t>> progress;
};

} // namespace

TEST_F(PhastBuildTask, JoinsTheSequencesOfAFileIntoOneJob) {
  const std::string genome =
      WriteProjectFile("genomes/x/x_genomic.fna", ">a\nAC\nGT\n>b\r\nGG\r\n");
  OneColumn("Local genome folder", {genome});
  builder.SaveTempData = true;
  ASSERT_TRUE(builder.Start());
  EXPECT_TRUE(builder.JobsDone);

  const TJob job = LoadJob("x_genomic_1.job");
  // 4 bases, 55 N, 2 bases and 55 N make 116; the last sequence is followed by a spacer too.
  EXPECT_EQ(job.Bases, "ACGT" + std::string(55, 'N') + "GG" + std::string(55, 'N'));
  EXPECT_EQ(job.Bases.size(), 116u);
  // Positions count from 1 and lengths leave out the spacer. The second sequence starts after 4 +
  // 55 characters, at 60.
  const std::vector<TSeqEntry> entries = {{1, 4, "a"}, {60, 2, "b"}};
  EXPECT_EQ(job.RestoreTbl.Entries, entries);
  EXPECT_EQ(job.ID, 1);
  // Building sends nothing, so the job has no server ID yet.
  EXPECT_EQ(job.Status, jsNotSubmited);
  EXPECT_EQ(job.ParentFile, genome);
  EXPECT_EQ(job.Server.ID, "");
  EXPECT_EQ(CellOf(1, "Phast job details"), "x_genomic.fna: 2 sequences");
  EXPECT_EQ(progress, (std::vector<std::pair<int32_t, int32_t>>{{1, 2}, {2, 2}}));
  // The bases of each record, without its title.
  EXPECT_EQ(testing_support::ReadFileBytes(Project() + "genomes/x/Temp input sequences/1.fasta"),
            "ACGT");
  EXPECT_EQ(testing_support::ReadFileBytes(Project() + "genomes/x/Temp input sequences/2.fasta"),
            "GG");
  EXPECT_EQ(Verbose(), (std::vector<std::string>{" Building jobs for: x_genomic",
                                                 " The job contains 2 sequences. Size: 116"}));
  EXPECT_EQ(Infos().back(), "2 sequences (1 jobs) are ready to be submited to Phast server.");
}

TEST_F(PhastBuildTask, SkipsTooLongSequencesAndCountsOneJobPerFile) {
  // 12,582,912 bases are left out, 12,582,911 taken; the join then passes the limit once more
  // with the next sequence, which warns no further and counts no further job.
  std::string big = ">tooLong\n" + std::string(12582912, 'A') + "\n>justFits\n" +
                    std::string(12582911, 'C') + "\n>small\nGGGG\n";
  const std::string bigFile = WriteProjectFile("genomes/big.fna", big);
  // Gives back some 25 MB before the builder reads the same data from disk.
  big.clear();
  big.shrink_to_fit();
  const std::string next = WriteProjectFile("genomes/next.fasta", ">next\nTTTTTTTT\n");
  OneColumn("Local genome folder", {bigFile, next});
  ASSERT_TRUE(builder.Start());

  EXPECT_EQ(Warnings(),
            (std::vector<std::string>{
                " Sequence was skipped because it is over 12 million bases: tooLong",
                " Sequence " + bigFile + " is longer than maximum size accepted by Phast!"}));
  const TJob job = LoadJob("big_1.job");
  // The sum is 12,583,025, above the limit of 12,582,912: the job is still written whole and the
  // excess just gives a warning.
  EXPECT_EQ(job.Bases.size(), 12582911u + 55 + 4 + 55);
  // Entries in reading order; the skipped one leaves a zero entry at the end.
  const std::vector<TSeqEntry> entries = {
      {1, 12582911, "justFits"}, {12582911 + 55 + 1, 4, "small"}, {0, 0, ""}};
  EXPECT_EQ(job.RestoreTbl.Entries, entries);
  EXPECT_EQ(LoadJob("next_2.job").ID, 2);
  // The skipped sequence is counted as well: three from the first file and one from the second.
  EXPECT_EQ(Infos().back(), "4 sequences (2 jobs) are ready to be submited to Phast server.");
}

TEST_F(PhastBuildTask, RowsWithoutAGenomeFile) {
  const std::string notFasta = WriteProjectFile("genomes/notes.fna", "no FASTA file at all\n");
  const std::string good = WriteProjectFile("genomes/g.fna", ">g\nACGTACGT\n");
  // The first three cells are passed over in silence. The fourth gives a warning, the fifth an
  // error, and neither keeps Start from returning true.
  OneColumn("Local genome folder", {"", "ERROR", "N/A", "error", notFasta, good});
  ASSERT_TRUE(builder.Start());
  // Only the lower-case word is taken for a file name.
  EXPECT_EQ(Warnings(), std::vector<std::string>{" File does not exist: error"});
  ASSERT_EQ(Errors().size(), 1u);
  EXPECT_EQ(Errors()[0].rfind("Invalid file start!", 0), 0u);
  // The job number is still 1, so a file that fails to open as FASTA uses up no number.
  EXPECT_EQ(LoadJob("g_1.job").ParentFile, good);
  EXPECT_EQ(CellOf(5, "Phast job details"), "");
  EXPECT_EQ(CellOf(6, "Phast job details"), "g.fna: 1 sequences");

  // Only the header row: nothing to do, and done.
  OneColumn("Local genome folder", {});
  ASSERT_TRUE(builder.Start());
  EXPECT_TRUE(builder.JobsDone);
  EXPECT_EQ(Infos().back(), "0 sequences (0 jobs) are ready to be submited to Phast server.");
}

TEST_F(PhastBuildTask, SettingsAndMissingColumn) {
  EXPECT_EQ(builder.ValidateUserInput(), "");
  // A number of 0 is reported in the same words as an empty text field.
  builder.MinSeqLength = 0;
  EXPECT_EQ(builder.ValidateUserInput(), "\"MinSeqLength\" field is empty!");
  builder.ColInput = "";
  builder.JobsFolder = "";
  // MinSeqLength is still 0 here, but one message is returned and JobsFolder takes precedence.
  EXPECT_EQ(builder.ValidateUserInput(), "\"JobsFolder\" field is empty!");

  TPhastBuild fresh(&table, &log);
  EXPECT_EQ(fresh.JobsFolder, "Jobs");
  EXPECT_EQ(fresh.MinSeqLength, 500);
  EXPECT_EQ(fresh.ColInput, "Local genome folder");
  EXPECT_EQ(fresh.ColOutput, "Phast job details");

  OneColumn("Genomes", {"x"});
  builder.JobsFolder = JobsFolder();
  builder.ColInput = "Local genome folder";
  // JobsDone stays false after a failed start, whereas a table with just a header row sets it to
  // true.
  EXPECT_FALSE(builder.Start());
  EXPECT_FALSE(builder.JobsDone);
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Phast Job Builder-Local genome folder column does not exist!");
}

TEST_F(PhastBuildTask, ThePhastTasksKeepTheirSettingsInTheProject) {
  // The factory makes the built classes.
  EXPECT_NE(dynamic_cast<TPhastBuild*>(factory.CreateTaskByName("phast job builder", &log).get()),
            nullptr);
  EXPECT_NE(dynamic_cast<TPhastSend*>(factory.CreateTaskByType("PhastSend", &log).get()), nullptr);
  EXPECT_NE(dynamic_cast<TPhastSum*>(factory.CreateTaskByName("Phast Summary", &log).get()),
            nullptr);
  EXPECT_TRUE(ui.Boxes().empty());

  // The raw pointers serve to fill in the settings. Ownership passes to the list in Add, and after
  // list.Clear they must not be used, which is why the checks below fetch the tasks from the list
  // again.
  auto* build = new TPhastBuild(&table, &log);
  build->JobsDone = true;
  // Differs from the default of 500, so a setting that was not stored would show after loading.
  build->MinSeqLength = 8000;
  build->JobsFolder = "/p/Jobs/";
  auto* send = new TPhastSend(&table, &log);
  send->JobInterval = 7;
  send->ClosedJobs = 3;
  send->MaxJobs = 4;
  send->JobsFolder = "/p/Jobs/";
  send->ResendJobs = false;
  auto* sum = new TPhastSum(&table, &log);
  sum->ColInput = "Folders";
  list.Add(std::unique_ptr<TTask>(build));
  list.Add(std::unique_ptr<TTask>(send));
  list.Add(std::unique_ptr<TTask>(sum));
  list.RenumberTasks();
  const std::string file = Project() + "phast.tsk";
  list.SaveToFile(file);

  list.Clear();
  ASSERT_TRUE(list.LoadFromFile(file));
  ASSERT_EQ(list.Count(), 3);
  const auto* b = dynamic_cast<TPhastBuild*>(&list[0]);
  const auto* s = dynamic_cast<TPhastSend*>(&list[1]);
  const auto* m = dynamic_cast<TPhastSum*>(&list[2]);
  // Stops before the pointers are used: a dynamic_cast to the wrong class gives null.
  ASSERT_TRUE(b && s && m);
  EXPECT_TRUE(b->JobsDone);
  EXPECT_EQ(b->MinSeqLength, 8000);
  EXPECT_EQ(b->JobsFolder, "/p/Jobs/");
  EXPECT_EQ(s->JobInterval, 7);
  EXPECT_EQ(s->ClosedJobs, 3);
  EXPECT_EQ(s->MaxJobs, 4);
  EXPECT_EQ(s->JobsFolder, "/p/Jobs/");
  EXPECT_FALSE(s->ResendJobs);
  EXPECT_EQ(m->ColInput, "Folders");
  EXPECT_EQ(m->MagicNumber(), "TPhastSum.v002");
  EXPECT_TRUE(Errors().empty());
}
