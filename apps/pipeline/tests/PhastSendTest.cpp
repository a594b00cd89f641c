/*
 * Runs the send task against a fake Phast service and checks what it leaves in the job files, the
 * results folders, the log and the requests the fake recorded. Genome files are turned into job
 * files by the builder, the fake is given a script, and Start then posts the jobs, asks for their
 * progress and stores the results. The jobs folder is the state that links one run to the next, so
 * several tests start a task twice and change the script in between. A script has to be set before
 * the run that should meet it.
 */
#include "PhastTestSupport.h"

#include "apps/pipeline/PhastBuild.h"
#include "apps/pipeline/PhastSend.h"
#include "platform/Clock.h"

#include <chrono>
#include <functional>

using namespace pipeline;
using namespace pipeline_test;
using testing_support::ReadFileBytes;

namespace {

namespace fs = std::filesystem;

// A missing folder gives an empty list, because the error code keeps the iterator's constructor
// from throwing; an empty result does not prove that the folder exists. The names are sorted as
// text, since directory order is unspecified, which puts g10_10.job before g2_2.job.
std::vector<std::string> JobFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().extension() == ".job") names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class PhastSendTask : public PhastTest {
protected:
  PhastSendTask() {
    sender.JobsFolder = JobsFolder();
    sender.PhastUrl = fake.BaseUrl();
    sender.MaxJobs = 2;
    sender.JobInterval = 1;
    // A quick pace; the scheduling is the same as with seconds.
    sender.FirstPauseMs = 20;
    sender.TickMs = 20;
  }

  // Jobs built from genome files g1 .. gn, each in its own folder; gk holds 10 + k bases "A".
  void BuildJobs(int n) {
    std::vector<std::string> files;
    for (int k = 1; k <= n; ++k) {
      const std::string name = "g" + std::to_string(k);
      files.push_back(WriteProjectFile("genomes/" + name + "/" + name + ".fna",
                                       ">" + name + "\n" + std::string(10 + k, 'A') + "\n"));
    }
    // The files become table rows 1 to n, and the row number returns as the job's ID and in its
    // file name: g3 in row 3 gives g3_3.job.
    OneColumn("Local genome folder", files);
    TPhastBuild builder(&table, &log);
    builder.JobsFolder = JobsFolder();
    // A failed assertion leaves only this helper; the calling test would go on without jobs.
    ASSERT_TRUE(builder.Start());
    // Drops the builder's lines, so that tests can compare whole lists of log lines with what the
    // sender wrote.
    log.Clear();
  }
  // Where the results of the jobs of genome gk go: the project's own jobs folder.
  static std::string Results(int k) { return JobsFolder() + "Results/g" + std::to_string(k) + "/"; }
  // Returns a value, so it cannot use ASSERT, which needs a void function: a failed load is
  // recorded and the test goes on with the job as it is.
  static TJob Load(const std::string& file) {
    TJob job;
    EXPECT_TRUE(job.LoadFromFile(file)) << file;
    return job;
  }
  static nlohmann::json ResultFiles() {
    return {{"summary.txt", "S"}, {"detail.txt", "D"}, {"image.png", "P"}};
  }

  FakePhastServer fake;
  TPhastSend sender{&table, &log};
};

} // namespace

TEST_F(PhastSendTask, FiveJobsTwoAtATimeAllFinish) {
  BuildJobs(5);
  fake.SetScript({{"progress", {"queue", "running", "ready"}}, {"files", ResultFiles()}});
  std::vector<int32_t> closed;
  sender.SetOnProgress([&closed](TTask*, int32_t current, int32_t) { closed.push_back(current); });
  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(sender.Start());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));

  EXPECT_EQ(sender.ClosedJobs, 5);
  EXPECT_EQ(closed, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(JobFilesIn(JobsFolder()).empty());
  for (int k = 1; k <= 5; ++k) {
    SCOPED_TRACE(k);
    const std::string name = "g" + std::to_string(k) + "_" + std::to_string(k) + ".job";
    const TJob job = Load(Results(k) + "Finished jobs/" + name);
    EXPECT_EQ(job.Status, jsReady);
    // The fake numbers its IDs in the order of posting, so this also shows that genome k was
    // posted k-th.
    EXPECT_EQ(job.Server.ID, "job" + std::to_string(k));
    EXPECT_EQ(ReadFileBytes(Results(k) + job.Server.ID + "/summary.txt"), "S");
    EXPECT_EQ(ReadFileBytes(Results(k) + job.Server.ID + "/image.png"), "P");
    EXPECT_TRUE(Exists(Results(k) + job.JobName() + " Post.txt"));
  }

  // Never more than two jobs at the service; the files were posted in their order.
  int running = 0;
  int most = 0;
  int posts = 0;
  // Replays the requests in the order they came: a post adds a running job, the fetch of a summary
  // takes one away. Post, post, fetch, post gives 1, 2, 1, 2, so the peak is 2. This holds only
  // while each summary is fetched once.
  for (const PhastRequest& r : fake.Requests()) {
    if (r.method == "POST") {
      ++posts;
      // The counter is already raised here: for the first post 12 characters are compared, 11
      // bases and the N that follows them. The one character beyond the bases shows that the
      // sequence ends there.
      EXPECT_EQ(r.fastaSeq.substr(0, 10 + posts + 1), std::string(10 + posts, 'A') + "N");
      most = std::max(most, ++running);
    } else if (r.path.ends_with("/summary.txt")) {
      --running;
    }
  }
  EXPECT_EQ(posts, 5);
  EXPECT_EQ(most, 2);
  EXPECT_EQ(Infos()[1], "5 jobs to submit to server.");
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(PhastSendTask, PostTakesTheServerIdFromTheSummaryLine) {
  std::filesystem::create_directories(JobsFolder());
  TJob job;
  job.Log = &log;
  job.PhastUrl = fake.BaseUrl();
  job.ID = 1;
  job.ParentFile = Project() + "genomes/x.fna";
  job.Bases = "ACGTACGTACGTACGTACGT";
  job.SaveToFile(JobsFolder() + "x_1.job");
  fake.SetScript({{"ids", {"123abc"}}});

  ASSERT_TRUE(sender.PostJob(job));
  EXPECT_EQ(job.Server.ID, "123abc");
  EXPECT_EQ(job.Status, jsQueue);
  // Read back from disk: a later run knows the job only by its file, so the ID must be there once
  // the post has succeeded.
  EXPECT_EQ(Load(JobsFolder() + "x_1.job").Server.ID, "123abc");
  const auto posts = fake.Requests("POST");
  ASSERT_EQ(posts.size(), 1u);
  EXPECT_EQ(posts[0].path, "/cgi-bin/phage_command_line.cgi");
  EXPECT_EQ(posts[0].contentType, "application/x-www-form-urlencoded");
  // 20 bases and 99,980 blanks.
  EXPECT_EQ(posts[0].fastaSeq, job.Bases + std::string(99980, ' '));
  // The answer as it came, whatever SaveTempData says.
  const std::string answer = ReadFileBytes(JobsFolder() + "Results/x/Job[1] 123abc Post.txt");
  EXPECT_NE(answer.find(fake.BaseUrl() + "/tmp/123abc/summary.txt<br/>"), std::string::npos);
  EXPECT_NE(job.Server.Rspns.find("/tmp/123abc/summary.txt\r\n"), std::string::npos);
  EXPECT_EQ(Verbose(), (std::vector<std::string>{" Submiting new job to server: Job[1] ",
                                                 "Phast ID for job[1]: 123abc"}));

  // Answers without a usable identifier, and a refused post.
  for (const nlohmann::json& mode : {nlohmann::json("no_summary"), nlohmann::json("bad_id")}) {
    fake.SetScript({{"post", mode}});
    // A failed job keeps the identifier of its earlier post until the answer replaces it.
    TJob other = job;
    other.Server.ID = "../../../stale";
    log.Clear();
    EXPECT_FALSE(sender.PostJob(other)) << mode;
    // The old ID is cleared before the answer is stored; otherwise its folder steps would become
    // part of the file name.
    EXPECT_EQ(other.Server.ID, "");
    EXPECT_EQ(Errors(), std::vector<std::string>{" The Phast server gave no job ID for Job[1] "});
    // Two blanks, because the empty ID stands between them: "Job[1] " + "" + " Post.txt".
    EXPECT_TRUE(Exists(JobsFolder() + "Results/x/Job[1]  Post.txt"));
    EXPECT_FALSE(Exists(Project() + "genomes/stale Post.txt"));
  }
  fake.SetScript({{"post", 500}});
  log.Clear();
  EXPECT_FALSE(sender.PostJob(job));
  EXPECT_EQ(Warnings(), std::vector<std::string>{" HTTP status 500."});
  EXPECT_FALSE(ui.Beeps().empty());
}

TEST_F(PhastSendTask, JobsThatCannotBePostedWaitForTheNextRunAndNoJobFilesMoveOut) {
  BuildJobs(11);
  const std::string junk = WriteProjectFile("Jobs/junk.job", "not a job\n");
  const std::string good = ReadFileBytes(JobsFolder() + "g1_1.job");
  // Without its last 100 bytes the file still begins like a job but reading runs out, which is
  // reported differently from a file that is no job at all.
  const std::string cut = WriteProjectFile("Jobs/cut.job", good.substr(0, good.size() - 100));
  fake.SetScript({{"post", 503}});

  // Nothing could be started: the run ends at once, and no file is read twice.
  EXPECT_FALSE(sender.Start());
  // Each job was tried once although only two may run at a time: a refused post takes no slot, so
  // the task goes on down the list.
  EXPECT_EQ(fake.Requests("POST").size(), 11u);
  // In the builder's order: g2_2 before g10_10.
  std::vector<std::string> errors;
  for (int k = 1; k <= 11; ++k)
    errors.push_back(" Job could not be posted to the Phast server: Job[" + std::to_string(k) +
                     "] ");
  errors.push_back("11 jobs were set aside in this run; the next run posts them again.");
  EXPECT_EQ(Errors(), errors);
  const std::string failed = JobsFolder() + "Failed jobs/";
  // Files are read as the queue gets to them, so the warnings follow the file names: cut.job
  // before the g files, junk.job after them.
  std::vector<std::string> warnings = {" Skipped " + cut + ": Stream read error. Moved to " +
                                       failed};
  for (int k = 1; k <= 11; ++k)
    warnings.push_back(" HTTP status 503.");
  warnings.push_back(" Skipped " + junk + ": not a job file. Moved to " + failed);
  EXPECT_EQ(Warnings(), warnings);
  EXPECT_EQ(JobFilesIn(failed), (std::vector<std::string>{"cut.job", "junk.job"}));
  EXPECT_EQ(ReadFileBytes(failed + "junk.job"), "not a job\n");
  // Only the unreadable files moved out. Refused jobs stay in place, still marked as not
  // submitted, which lets the next run pick them up.
  EXPECT_EQ(JobFilesIn(JobsFolder()).size(), 11u);
  EXPECT_EQ(Load(JobsFolder() + "g10_10.job").Status, jsNotSubmited);

  // The service is back: the next run posts every job again and finishes them.
  fake.SetScript({{"progress", {"ready"}}, {"files", ResultFiles()}});
  log.Clear();
  ASSERT_TRUE(sender.Start());
  EXPECT_EQ(sender.ClosedJobs, 11);
  EXPECT_EQ(fake.Requests("POST").size(), 22u);
  EXPECT_TRUE(JobFilesIn(JobsFolder()).empty());
  EXPECT_TRUE(Errors().empty());
  EXPECT_TRUE(Warnings().empty());
  // The 11 refused posts used up no IDs: genome 10 is the 21st post but the 10th accepted one,
  // hence job10.
  EXPECT_EQ(ReadFileBytes(Results(10) + "job10/summary.txt"), "S");
}

TEST_F(PhastSendTask, JobsThatFailAtTheServiceStayForTheNextRun) {
  BuildJobs(2);
  fake.SetScript({{"progress", {"running", "query_failed"}}});
  EXPECT_FALSE(sender.Start());
  EXPECT_EQ(sender.ClosedJobs, 0);
  EXPECT_EQ(sender.SetAsideJobs, 2);
  EXPECT_EQ(Errors().back(), "2 jobs were set aside in this run; the next run posts them again.");
  // The failure is saved in the job file, so the next run posts the job anew instead of asking
  // about the old ID.
  EXPECT_EQ(Load(JobsFolder() + "g1_1.job").Status, jsFailed);
  EXPECT_EQ(Load(JobsFolder() + "g2_2.job").Status, jsFailed);
  EXPECT_FALSE(Exists(JobsFolder() + "Failed jobs"));
  // Errors() builds a new vector at each call, and begin and end have to come from the same one.
  const auto errors = Errors();
  EXPECT_NE(std::find(errors.begin(), errors.end(), " Killing failed job: Job[1] job1"),
            errors.end());
  EXPECT_NE(std::find(errors.begin(), errors.end(), " Killing failed job: Job[2] job2"),
            errors.end());

  fake.SetScript({{"progress", {"ready"}}, {"files", ResultFiles()}});
  ASSERT_TRUE(sender.Start());
  EXPECT_EQ(sender.ClosedJobs, 2);
  EXPECT_EQ(fake.Requests("POST").size(), 4u);
}

TEST_F(PhastSendTask, ResultsStayInTheProjectWhateverTheJobFileSays) {
  std::filesystem::create_directories(JobsFolder());
  const std::string outside = (testing_support::TestHome() / "outside").string() + "/";
  TJob crafted;
  crafted.ID = 1;
  // This path leads out of the project folder. Only the bare file name counts for the results:
  // victim.fna gives Results/victim/.
  crafted.ParentFile = outside + "../outside/victim.fna";
  crafted.Bases = "ACGT";
  crafted.SaveToFile(JobsFolder() + "victim_1.job");
  fake.SetScript({{"progress", {"ready"}}, {"files", ResultFiles()}});

  ASSERT_TRUE(sender.Start());
  EXPECT_EQ(sender.ClosedJobs, 1);
  EXPECT_FALSE(Exists(outside));
  const std::string results = JobsFolder() + "Results/victim/";
  EXPECT_EQ(ReadFileBytes(results + "job1/summary.txt"), "S");
  EXPECT_TRUE(Exists(results + "Job[1] job1 Post.txt"));
  // The stored path is still the name the job shows.
  EXPECT_EQ(Load(results + "Finished jobs/victim_1.job").ParentFile, crafted.ParentFile);
}

TEST_F(PhastSendTask, AbortEndsAProgressCheckThatDrips) {
  BuildJobs(1);
  fake.SetScript({{"progress", {"drip"}}});
  ActingUI acting;
  std::chrono::steady_clock::time_point aborted{};
  // A default time point stands for "not set". The callback sets the abort time once, when the
  // first job is in the list, and raises the flag when that time has come.
  acting.OnProcess = [&] {
    // A second after the post the progress page has dripped for a while.
    if (!sender.Jobs.empty() && aborted == std::chrono::steady_clock::time_point{})
      aborted = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    if (aborted != std::chrono::steady_clock::time_point{} &&
        std::chrono::steady_clock::now() >= aborted)
      sender.Aborted = true;
  };
  EXPECT_FALSE(sender.Start());
  // Counted from the moment of the abort, not from the start: the dripping answer must be cut
  // short, not waited out.
  EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::seconds(3));
  ASSERT_EQ(acting.Boxes().size(), 1u);
  EXPECT_NE(acting.Boxes()[0].text.find("Task aborted. 1 jobs were still running."),
            std::string::npos);
  // Nothing was decided about the job: the next run asks again.
  const TJob job = Load(JobsFolder() + "g1_1.job");
  EXPECT_EQ(job.Status, jsQueue);
  EXPECT_EQ(job.Server.ID, "job1");
  EXPECT_TRUE(Warnings().empty());
  EXPECT_EQ(fake.Requests("GET").size(), 1u);
}

TEST_F(PhastSendTask, AbortedJobsAreResumedAndOldOnesPostedAgain) {
  BuildJobs(2);
  fake.SetScript({{"progress", {"queue"}}});
  {
    ActingUI acting;
    int calls = 0;
    acting.OnProcess = [&] {
      // Some ticks after both jobs were posted.
      if (sender.Jobs.size() == 2 && ++calls == 5) sender.Aborted = true;
    };
    EXPECT_FALSE(sender.Start());
    ASSERT_EQ(acting.Boxes().size(), 1u);
    const std::string& text = acting.Boxes()[0].text;
    EXPECT_NE(text.find(" - Task aborted. 2 jobs were still running. The program will resume "
                        "current running jobs next time you start it. However, the Phast server "
                        "will keep these jobs for only 4 days."),
              std::string::npos)
        << text;
  }
  EXPECT_EQ(Load(JobsFolder() + "g1_1.job").Server.ID, "job1");
  EXPECT_EQ(Load(JobsFolder() + "g1_1.job").Status, jsQueue);

  // A job posted 5 days ago is no longer at the service.
  TJob old = Load(JobsFolder() + "g2_2.job");
  // Dates count in days, so this is 5 days back, beyond the 4 days the service keeps a job. Saving
  // without a name writes to the file the job was loaded from.
  old.StartDate = platform::NowAsDateTime() - 5;
  old.SaveToFile();

  fake.SetScript({{"progress", {"ready"}}, {"files", ResultFiles()}});
  // A new task has nothing in memory from the aborted run, so what it knows of the jobs comes from
  // their files.
  TPhastSend next(&table, &log);
  next.JobsFolder = JobsFolder();
  next.PhastUrl = fake.BaseUrl();
  next.JobInterval = 1;
  next.FirstPauseMs = next.TickMs = 20;
  ASSERT_TRUE(next.Start());
  const auto posts = fake.Requests("POST");
  ASSERT_EQ(posts.size(), 3u); // two first posts, then only the old job again
  EXPECT_EQ(Load(Results(1) + "Finished jobs/g1_1.job").Server.ID, "job1");
  EXPECT_EQ(Load(Results(2) + "Finished jobs/g2_2.job").Server.ID, "job3");
}

TEST_F(PhastSendTask, ReadyJobsArePostedAgainOrPutWithTheFinished) {
  std::filesystem::create_directories(JobsFolder());
  TJob ready;
  ready.ID = 1;
  ready.ParentFile = Project() + "genomes/r.fna";
  ready.Status = jsReady;
  ready.Server.ID = "r1";
  ready.StartDate = platform::NowAsDateTime();
  ready.SaveToFile(JobsFolder() + "r_1.job");

  sender.ResendJobs = false;
  sender.FileList = {JobsFolder() + "r_1.job"};
  // False, as nothing was started: with resending off, a ready job is filed with the finished ones
  // without a post.
  EXPECT_FALSE(sender.FillJobQueue());
  EXPECT_TRUE(sender.FileList.empty());
  EXPECT_TRUE(Exists(JobsFolder() + "Results/r/Finished jobs/r_1.job"));
  EXPECT_EQ(LinesOf('4'), std::vector<std::string>{" Job " + JobsFolder() +
                                                   "r_1.job was already done in a previous "
                                                   "session. Moved to " +
                                                   JobsFolder() + "Results/r/Finished jobs/"});

  ready.SaveToFile(JobsFolder() + "r_1.job");
  sender.ResendJobs = true;
  sender.FileList = {JobsFolder() + "r_1.job"};
  EXPECT_TRUE(sender.FillJobQueue());
  ASSERT_EQ(sender.Jobs.size(), 1u);
  EXPECT_EQ(sender.Jobs[0]->Server.ID, "job1");
  EXPECT_EQ(sender.Jobs[0]->Status, jsQueue);
  // One post in the whole test, so the first half sent nothing.
  EXPECT_EQ(fake.Requests("POST").size(), 1u);
}

TEST_F(PhastSendTask, SettingsAndWhatIsMissing) {
  TPhastSend fresh(&table, &log);
  EXPECT_EQ(fresh.JobInterval, 60);
  EXPECT_EQ(fresh.MaxJobs, 10);
  EXPECT_TRUE(fresh.ResendJobs);
  EXPECT_EQ(fresh.FirstPauseMs, 3000);
  EXPECT_EQ(fresh.TickMs, 1000);
  EXPECT_EQ(fresh.ColOutput, "Phast summary");
  // No server: the task says so, before and at the start.
  fresh.JobsFolder = JobsFolder();
  // The checks run in the order jobs folder, job limit, server. The faults below are added without
  // removing the earlier ones, and each new message hides the one before.
  EXPECT_EQ(fresh.ValidateUserInput(), kNoPhastServerText);
  EXPECT_FALSE(fresh.Start());
  EXPECT_EQ(Errors(), std::vector<std::string>{kNoPhastServerText});
  fresh.MaxJobs = 0;
  EXPECT_EQ(fresh.ValidateUserInput(), "\"Max jobs\" field is empty!");
  fresh.JobsFolder = "";
  EXPECT_EQ(fresh.ValidateUserInput(), "\"Jobs Folder\" field is empty!");
  EXPECT_EQ(sender.ValidateUserInput(), "");

  // No jobs folder, then no job files in it.
  EXPECT_FALSE(sender.Start());
  std::filesystem::create_directories(JobsFolder());
  EXPECT_FALSE(sender.Start());
  ASSERT_EQ(ui.Boxes().size(), 2u);
  EXPECT_EQ(ui.Boxes()[0].text, "Folder does not exist:\r\n" + JobsFolder());
  EXPECT_EQ(ui.Boxes()[1].text, "No job files found in \r\n" + JobsFolder() +
                                    "\r\nPlese make sure you run \"Build Jobs\" first.");
  EXPECT_EQ(table.FindColumn("Phast summary"), 0);
}
