/*
 * Tests a single Phast job: the exact bytes of its file, its names and folders, and its talk with
 * a fake Phast server. The file tests save a job, sometimes damage or age the bytes, and load it
 * again. The server tests script the answers, then let the job check its progress or fetch its
 * results, and look at its status, log and files. The age rule depends on the current time, so
 * those tests pin the clock and release it afterwards.
 */
#include "PhastTestSupport.h"

#include "foundation/ciInternet.h"
#include "platform/Clock.h"

#include <bit>
#include <cstring>

using namespace pipeline;
using namespace pipeline_test;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;

namespace {

// Writes the bits of the value with the lowest byte first, whatever the byte order of the machine.
// For 1.0 that gives six zero bytes, then F0 and 3F.
std::string DoubleBytes(double value) {
  std::string bytes(8, '\0');
  const auto bits = std::bit_cast<uint64_t>(value);
  for (int i = 0; i < 8; ++i)
    bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
  return bytes;
}

// Gives the file tests a suite of their own that starts no server.
class PhastJobFile : public PhastTest {};

class PhastJob : public PhastTest {
protected:
  // A job as the sending task holds it: wired to the log and the fake service.
  void Wire(TJob& job) {
    // The log and the service address are not part of the job file, so they have to be set on the
    // job itself.
    job.Log = &log;
    job.PhastUrl = fake.BaseUrl();
    job.ID = 1;
    job.ParentFile = Project() + "genomes/x/x_genomic.fna";
    job.FileName = JobsFolder() + "x_genomic_1.job";
    // The folder must exist before a test saves the job under its FileName.
    std::filesystem::create_directories(JobsFolder());
  }

  FakePhastServer fake;
};

} // namespace

TEST_F(PhastJobFile, FileHoldsItsFieldsByteForByte) {
  TJob job;
  job.ParentFile = "/data/x_genomic.fna";
  // Days with a fraction; .25 is six in the morning. The value is exact in binary, so it can be
  // compared for equality after loading.
  job.StartDate = 45000.25;
  job.Status = jsRunning;
  job.ID = 3;
  job.Server = {"123abc", "u1", "u2", "u3", "line 1\r\nline 2"};
  // A single byte above 127 that is not valid UTF-8: it must be stored and read back unchanged.
  job.Comment = "c\xE9";
  job.Bases = "ACGTNN";
  job.RestoreTbl.Append(1, 4, "a");
  job.RestoreTbl.Append(60, 2, "b \xB5");
  const std::string file = Project() + "x.job";
  job.SaveToFile(file);
  EXPECT_EQ(job.FileName, file);

  // Texts carry a 4-byte count and numbers have their lowest byte first. The separators are LF CR,
  // the reverse of the usual order. After the bases come 1000 zero bytes, then the number of
  // restore entries, the entries with a separator each, and 1024 zero bytes at the end.
  const std::string expected =
      Counted("PhaJob001") + Counted("/data/x_genomic.fna") + Counted(file) +
      DoubleBytes(45000.25) + LE32(2) + LE32(3) + Counted("123abc") + Counted("u1") +
      Counted("u2") + Counted("u3") + Counted("line 1\r\nline 2") + "\x0A\x0D" + Counted("c\xE9") +
      Counted("ACGTNN") + std::string(1000, '\0') + LE32(2) + LE32(1) + LE32(4) + Counted("a") +
      "\x0A\x0D" + LE32(60) + LE32(2) + Counted("b \xB5") + "\x0A\x0D" + std::string(1024, '\0');
  EXPECT_EQ(ReadFileBytes(file), expected);

  // Read back (the clock pinned, so that the job is not yet 4 days old).
  platform::PinClock(platform::FromDateTime(45001.0));
  TJob loaded;
  ASSERT_TRUE(loaded.LoadFromFile(file));
  platform::UnpinClock();
  EXPECT_EQ(loaded.ParentFile, job.ParentFile);
  EXPECT_EQ(loaded.FileName, file);
  EXPECT_EQ(loaded.StartDate, 45000.25);
  EXPECT_EQ(loaded.Status, jsRunning);
  EXPECT_EQ(loaded.ID, 3);
  EXPECT_EQ(loaded.Server.ID, "123abc");
  EXPECT_EQ(loaded.Server.URL1, "u1");
  EXPECT_EQ(loaded.Server.URL3, "u3");
  EXPECT_EQ(loaded.Server.Rspns, "line 1\r\nline 2");
  EXPECT_EQ(loaded.Comment, "c\xE9");
  EXPECT_EQ(loaded.Bases, "ACGTNN");
  EXPECT_EQ(loaded.RestoreTbl.Entries, job.RestoreTbl.Entries);
}

TEST_F(PhastJobFile, FileOfAnotherKindOrCutShortLoadsNothing) {
  TJob job;
  job.ParentFile = "/data/g.fna";
  job.SaveToFile(Project() + "good.job");
  const std::string good = ReadFileBytes(Project() + "good.job");

  // Nine bytes of another magic: nothing but the file name is taken.
  const std::string other = WriteProjectFile("other.job", Counted("PhaJob002") + good.substr(13));
  TJob loaded;
  loaded.Bases = "kept";
  // A wrong magic is answered with false and leaves the other fields alone. Damage behind a
  // correct magic throws instead, as the cases further down show.
  EXPECT_FALSE(loaded.LoadFromFile(other));
  EXPECT_EQ(loaded.FileName, other);
  EXPECT_EQ(loaded.Bases, "kept");
  EXPECT_EQ(loaded.ParentFile, "");
  EXPECT_FALSE(TJob().LoadFromFile(WriteProjectFile("text.job", "just some text\n")));
  EXPECT_FALSE(TJob().LoadFromFile(WriteProjectFile("empty.job", "")));

  // Cut short, or a restore table that claims more entries than the file holds.
  const std::string cut = WriteProjectFile("cut.job", good.substr(0, good.size() - 10));
  EXPECT_THROW(TJob().LoadFromFile(cut), foundation::EStreamError);
  std::string claims = good;
  // The job has no entries, so their count sits right before the 1024 closing bytes, at 1028 from
  // the end.
  claims.replace(claims.size() - 1028, 4, LE32(0x7FFFFFFF));
  EXPECT_THROW(TJob().LoadFromFile(WriteProjectFile("claims.job", claims)),
               foundation::EStreamError);
  // A state the job does not know.
  std::string state = good;
  // The offset of the status: 13 for the magic, 4 + 11 for "/data/g.fna", 4 plus the length of the
  // file name, and 8 for the date.
  state.replace(13 + 4 + 11 + 4 + (Project() + "good.job").size() + 8, 4, LE32(9));
  EXPECT_THROW(TJob().LoadFromFile(WriteProjectFile("state.job", state)), foundation::EReadError);
}

TEST_F(PhastJobFile, KeepsTheNameItWasLoadedFrom) {
  TJob job;
  job.SaveToFile(Project() + "a.job");
  std::filesystem::rename(Project() + "a.job", Project() + "moved.job");
  TJob loaded;
  ASSERT_TRUE(loaded.LoadFromFile(Project() + "moved.job"));
  // The file still contains the name a.job that was stored on saving; the path it was loaded from
  // takes its place.
  EXPECT_EQ(loaded.FileName, Project() + "moved.job");
}

TEST_F(PhastJobFile, PostedMoreThanFourDaysAgoComesBackUnposted) {
  const double now = 45000.5;
  platform::PinClock(platform::FromDateTime(now));
  struct Case {
    double age; // days
    TJobStatus status;
    std::string id;
    TJobStatus loadedStatus;
    std::string loadedId;
  } cases[] = {
      {4.0 + 1.0 / 24, jsQueue, "old", jsNotSubmited, ""},
      {4.0 + 1.0 / 24, jsReady, "old", jsNotSubmited, ""},
      {4.0 - 1.0 / 24, jsQueue, "young", jsQueue, "young"},
      {9.0, jsFailed, "", jsFailed, ""},
      {9.0, jsNotSubmited, "unposted", jsNotSubmited, "unposted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.age);
    TJob job;
    job.StartDate = now - c.age;
    job.Status = c.status;
    job.Server.ID = c.id;
    job.SaveToFile(Project() + "age.job");
    TJob loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Project() + "age.job"));
    EXPECT_EQ(loaded.Status, c.loadedStatus);
    EXPECT_EQ(loaded.Server.ID, c.loadedId);
  }
  platform::UnpinClock();
}

TEST_F(PhastJobFile, NamesAndFolders) {
  TJob job;
  job.Clear();
  EXPECT_EQ(job.ID, -1);
  job.ID = 3;
  // Without a server ID the name ends in a space.
  EXPECT_EQ(job.JobName(), "Job[3] ");
  job.Server.ID = "123abc";
  job.ParentFile = "/p/genomes/x.fna";
  job.FileName = "/p/Jobs/x_3.job";
  EXPECT_EQ(job.JobName(), "Job[3] 123abc");
  // The folder comes from the place of the job file, and only the last part, without extension,
  // from the genome file.
  EXPECT_EQ(job.ResultsFolder(), "/p/Jobs/Results/x/");
  EXPECT_EQ(job.ResultsIDFolder(), "/p/Jobs/Results/x/123abc/");
  EXPECT_EQ(job.ResFinishedJobs(), "/p/Jobs/Results/x/Finished jobs/");
  // The genome file is only a name: the results stay beside the job file whatever it says.
  for (const char* parent : {"/etc/../../tmp/x.fna", "C:\\data\\x.fna", "..\\..\\x.fna"}) {
    job.ParentFile = parent;
    EXPECT_EQ(job.ResultsFolder(), "/p/Jobs/Results/x/") << parent;
  }
  job.ParentFile = "/p/genomes/..";
  EXPECT_EQ(job.ResultsFolder().rfind("/p/Jobs/Results/", 0), 0u);
  EXPECT_EQ(job.ResultsFolder().find(".."), std::string::npos);
  EXPECT_EQ(MessageOf([] { TJob().SaveToFile(); }), "The job has no file name!");

  // Letters, digits, dot, underscore and hyphen are accepted. A name made of dots alone is
  // refused, while "..a" is an ordinary file name and passes.
  for (const char* good : {"123abc", "a.b_c-D9", "..a"})
    EXPECT_TRUE(IsValidServerID(good)) << good;
  for (const char* bad : {"", ".", "..", "...", "a/b", "..\\x", "a b", "id\xC3\xA9", "a%2F"})
    EXPECT_FALSE(IsValidServerID(bad)) << bad;
  // Spaces around the address are trimmed and the scheme may be in capitals. The whole line must
  // be one http or https address, otherwise the result is empty.
  EXPECT_EQ(ResultUrlOf("  http://h/tmp/1/summary.txt "), "http://h/tmp/1/summary.txt");
  EXPECT_EQ(ResultUrlOf("HTTPS://h/summary.txt"), "HTTPS://h/summary.txt");
  for (const char* line : {"ftp://h/summary.txt", "file:///etc/summary.txt",
                           "see http://h/summary.txt", "http://h/a b/summary.txt", ""})
    EXPECT_EQ(ResultUrlOf(line), "") << line;
  EXPECT_EQ(ReplaceBreaks("a<br>b<BR/>c<Br>"), "a\r\nb\r\nc\r\n");
}

TEST_F(PhastJob, EveryProgressStateIsHandled) {
  struct Case {
    std::string state;
    TJobStatus status;
    char level; // of the one log line; 0: none
    std::string line;
  } cases[] = {
      {"queue", jsQueue, '1', "Submitted to queue"},
      {"running", jsRunning, '1', "Job was running for "},
      {"running_then_ready", jsRunning, '1', "Job was running for "},
      {"ready", jsReady, '1', "Result is ready"},
      {"query_failed", jsFailed, '6', "Query failed: No prophage found in a short genome"},
      {"query_failed_last", jsFailed, '6', "Query failed: "},
      {"only_one", jsFailed, '6', "Error: Only one of accession number"},
      {"not_found", jsFailed, '6', "Phast server returned 404 (Page Not Found)"},
      {"not_found_ok", jsFailed, '6', "Phast server returned 404 (Page Not Found)"},
      {"no_phrase", jsFailed, 0, ""},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // A new ID for each case keeps the scripted answers apart.
    const std::string id = "id" + std::to_string(++n);
    fake.SetScript({{"jobs", {{id, {c.state}}}}});
    TJob job;
    Wire(job);
    job.Server.ID = id;
    job.Status = jsQueue;
    job.StartDate = platform::NowAsDateTime();
    log.Clear();
    job.CheckProgress();
    EXPECT_EQ(job.Status, c.status);
    const std::string prefix = " Job[1] " + id + " status: ";
    std::vector<std::string> lines;
    for (const std::string& line : log.Lines())
      if (!line.empty()) lines.push_back(line);
    if (c.level == 0) {
      EXPECT_TRUE(lines.empty());
    } else {
      ASSERT_EQ(lines.size(), 1u);
      EXPECT_EQ(lines[0].substr(0, 3), std::string("#") + c.level + "#");
      // Just the start of the message is compared, since some lines go on with a time or further
      // details. The first three characters are the level, such as "#1#".
      EXPECT_EQ(lines[0].substr(3, prefix.size() + c.line.size()), prefix + c.line);
    }
    EXPECT_FALSE(job.Server.Rspns.empty());
    // The three result addresses are filled in when the job becomes ready; FinishIt downloads from
    // them.
    if (c.status == jsReady) {
      EXPECT_EQ(job.Server.URL1, fake.BaseUrl() + "/tmp/" + id + "/summary.txt");
      EXPECT_EQ(job.Server.URL2, fake.BaseUrl() + "/tmp/" + id + "/detail.txt");
      EXPECT_EQ(job.Server.URL3, fake.BaseUrl() + "/tmp/" + id + "/image.png");
    }
  }
  const auto gets = fake.Requests("GET");
  ASSERT_FALSE(gets.empty());
  EXPECT_EQ(gets[0].path, "/cgi-bin/phage_command_line.cgi?acc=id1");
}

TEST_F(PhastJob, UnansweredProgressKeepsTheStateAndWarns) {
  TJob job;
  Wire(job);
  job.Server.ID = "up1";
  job.Status = jsRunning;
  fake.SetScript({{"jobs", {{"up1", {"down"}}}}});
  // A server that does not answer says nothing about the job, so it stays running and can be asked
  // again. Each of the three attempts adds one warning.
  job.CheckProgress();
  EXPECT_EQ(job.Status, jsRunning);
  EXPECT_EQ(Warnings(),
            std::vector<std::string>{" The Phast server did not answer.  Job: Job[1] up1"});

  // Nobody listening there, or no address at all.
  job.PhastUrl = "http://127.0.0.1:1";
  job.CheckProgress();
  job.PhastUrl = "";
  job.CheckProgress();
  EXPECT_EQ(job.Status, jsRunning);
  ASSERT_EQ(Warnings().size(), 3u);
  EXPECT_EQ(Warnings()[2],
            " Invalid URL address. The URL does not start with 'http'.  Job: Job[1] up1");

  // An identifier that could leave the results folder is never asked about.
  job.Server.ID = "../up1";
  job.CheckProgress();
  EXPECT_EQ(job.Status, jsFailed);
  EXPECT_EQ(Errors().back(), " Job[1] ../up1 status: Invalid job ID");
}

TEST_F(PhastJob, SavedProgressPageWithTempData) {
  TJob job;
  Wire(job);
  // Keeps the page of the server as a file named after the job, in the results folder of its
  // genome.
  job.SaveTempData = true;
  job.Server.ID = "t1";
  fake.SetScript({{"jobs", {{"t1", {"queue"}}}}});
  job.CheckProgress();
  EXPECT_EQ(ReadFileBytes(job.ResultsFolder() + "Job[1] t1 Post retur.txt"),
            "t1 is submitted to queue, 2 jobs ahead\r\n");
}

TEST_F(PhastJob, FinishingNeedsTheSummaryAtLeast) {
  TJob job;
  Wire(job);
  job.Server.ID = "f1";
  job.Status = jsReady;
  job.StartDate = platform::NowAsDateTime();
  job.Server.URL1 = fake.BaseUrl() + "/tmp/f1/summary.txt";
  job.Server.URL2 = fake.BaseUrl() + "/tmp/f1/detail.txt";
  job.Server.URL3 = "ftp://127.0.0.1/tmp/f1/image.png";
  // FinishIt moves the job file, so it has to exist on disk first.
  job.SaveToFile();

  // No summary yet: nothing saved or moved, the job is finished later.
  fake.SetScript({{"files", {{"detail.txt", "D"}}}});
  // The list holds one warning although the image address is bad too, so the work ends at the
  // missing summary before the other files are looked at.
  EXPECT_FALSE(job.FinishIt());
  EXPECT_TRUE(Exists(job.FileName));
  EXPECT_EQ(Warnings(), std::vector<std::string>{" Cannot download summary.txt  Job[1] f1"});

  fake.SetScript({{"files", {{"summary.txt", "S"}, {"detail.txt", "D"}}}});
  // The summary alone decides the outcome: the image cannot be fetched, which gives a warning, and
  // the job still counts as finished.
  EXPECT_TRUE(job.FinishIt());
  EXPECT_EQ(ReadFileBytes(job.ResultsIDFolder() + "summary.txt"), "S");
  EXPECT_EQ(ReadFileBytes(job.ResultsIDFolder() + "detail.txt"), "D");
  // Only web addresses are fetched.
  EXPECT_FALSE(Exists(job.ResultsIDFolder() + "image.png"));
  EXPECT_EQ(Warnings().back(), " The Phast server gave no web address of image.png  Job[1] f1");
  EXPECT_FALSE(Exists(job.FileName));
  TJob finished;
  // The job file has moved to the folder of finished jobs and can still be loaded from there.
  ASSERT_TRUE(finished.LoadFromFile(job.ResFinishedJobs() + "x_genomic_1.job"));
  EXPECT_EQ(finished.Status, jsReady);
  EXPECT_EQ(Infos().back().rfind("Finalizing job Job[1] f1. Time: ", 0), 0u);
  // Nothing outside 127.0.0.1 was asked.
  for (const PhastRequest& r : fake.Requests())
    EXPECT_EQ(r.path.rfind("/tmp/f1/", 0), 0u) << r.path;
}
