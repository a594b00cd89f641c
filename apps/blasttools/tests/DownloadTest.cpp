/*
 * Runs whole database downloads against a local server: fetching volumes, resuming, checking
 * checksums, unpacking, stopping and closing. Most tests place archives on the server, let MarkNt
 * list them and mark "nt", then call ResumeDownload for all marked databases or DownloadVolumes
 * for one. Two flags of the catalogue steer a run from another thread: DownloadAborted ends it,
 * and KeepPartialVolume decides whether the unfinished file stays. The last two tests call Unpack
 * directly on volumes made by hand.
 */
#include "KelvaneTestSupport.h"

#include <thread>

using namespace blasttools;
using namespace kelvane_test;
using testing_support::ReadFileBytes;

namespace {

// The LL suffix keeps the product in 64 bits; three of these are 3,221,225,472, beyond a signed
// 32-bit number.
constexpr int64_t kGB = 1024LL * 1024 * 1024;

// "nt" marked, with the volumes of the server's listing.
TBlastFile& MarkNt(KelvaneFixture& f) {
  // Archives must be on the server before this call, since the volumes come from the listing it
  // reads.
  f.Catalogue.BuildFileList();
  TBlastFile& nt = *f.Catalogue.Find("nt");
  nt.GetIt = true;
  return nt;
}

} // namespace

// A resumed volume has to join up byte for byte, which the checksum and the unpacked files both
// confirm.
TEST(DatabaseDownload, APartialVolumeResumesToItsExactSizeVerifiesAndUnpacks) {
  KelvaneFixture f;
  const fs::path volume = MakeVolume(f.DbFolder(), "nt.00.tar.gz",
                                     {{"nt.00.nhr", std::string(70000, 'h')},
                                      {"nt.00.nsq", testing_support::RandomBases(90000, 7)}});
  WriteChecksum(volume);
  const std::string whole = ReadFileBytes(volume);
  TBlastFile& nt = MarkNt(f);
  ASSERT_EQ(nt.Count(), 1);
  // An earlier run left half of the archive.
  WriteFile(nt.Volume(0).ArchivePath(), whole.substr(0, whole.size() / 2));
  int completed = 0;
  f.Catalogue.OnDBComplete = [&](TBlastKelvane* sender) {
    // While the callback runs, CurDBFile still points to the database that was just finished.
    EXPECT_EQ(sender->CurDBFile, &nt);
    ++completed;
  };

  f.Catalogue.ResumeDownload();
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(nt.Volume(0).DownComplete);
  EXPECT_TRUE(nt.Volume(0).Unpacked);
  EXPECT_GT(nt.DateDownloaded, 0);
  EXPECT_EQ(nt.DownloadStatus(), "Download complete");
  bool resumed = false;
  // REST tells the server at which byte to start. It must equal the length of the file on disk:
  // 15000 for the first half of a 30001-byte archive, as the division rounds down.
  for (const std::string& line : f.Server.Commands())
    resumed = resumed || line == "REST " + std::to_string(whole.size() / 2);
  EXPECT_TRUE(resumed);
  EXPECT_TRUE(f.Logged("MD5 checksum verified: nt.00.tar.gz"));
  EXPECT_TRUE(f.Logged("Everything is Ok"));
  EXPECT_TRUE(f.Logged("Database saved to " + f.Catalogue.BlastDBFolder));
  EXPECT_EQ(ReadFileBytes(f.Catalogue.BlastDBFolder + "nt.00.nhr"), std::string(70000, 'h'));
  // The same length and seed give the same bases again, so the expected content need not be
  // stored.
  EXPECT_EQ(ReadFileBytes(f.Catalogue.BlastDBFolder + "nt.00.nsq"),
            testing_support::RandomBases(90000, 7));
  // Archive, tar file and extractor logs are gone.
  EXPECT_TRUE(fs::is_empty(f.Catalogue.TempFolder));
  EXPECT_FALSE(f.Ftp.Connected());
}

// One lost volume leaves its database incomplete, but the run goes on to the next volume and the
// next marked database.
TEST(DatabaseDownload, AFailedVolumeFailsTheDatabaseThoughTheLastOneSucceeds) {
  KelvaneFixture f;
  MakeVolume(f.DbFolder(), "nt.00.tar.gz", {{"nt.00.nhr", "a"}});
  MakeVolume(f.DbFolder(), "nt.01.tar.gz", {{"nt.01.nhr", "b"}});
  MakeVolume(f.DbFolder(), "pdbaa.00.tar.gz", {{"pdbaa.00.phr", "p"}});
  TBlastFile& nt = MarkNt(f);
  TBlastFile& pdbaa = *f.Catalogue.Find("pdbaa");
  pdbaa.GetIt = true;
  ASSERT_EQ(nt.Count(), 2);
  // The first volume vanishes from the server after the listing.
  fs::remove(f.DbFolder() / "nt.00.tar.gz");
  int completed = 0;
  f.Catalogue.OnDBComplete = [&](TBlastKelvane* sender) {
    // The callback must not be called for "nt", which stays incomplete.
    EXPECT_EQ(sender->CurDBFile, &pdbaa);
    ++completed;
  };

  f.Catalogue.ResumeDownload();
  EXPECT_FALSE(nt.Volume(0).DownComplete);
  EXPECT_TRUE(nt.Volume(1).DownComplete);
  EXPECT_TRUE(nt.Volume(1).Unpacked);
  // The database gets no download date while a volume is missing, even though nt.01 has arrived.
  EXPECT_EQ(nt.DateDownloaded, 0);
  EXPECT_TRUE(f.Logged("nt.00.tar.gz download failed"));
  // For a database volume a missing checksum is just logged and the volume is still unpacked,
  // whereas the BLAST+ installer refuses such an archive.
  EXPECT_TRUE(f.Logged("The server has no checksum (.md5) for nt.01.tar.gz"));
  // The other marked database still gets its turn.
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(pdbaa.DownloadComplete());
  EXPECT_TRUE(f.Logged("Database not downloaded completely: nt"));
  EXPECT_TRUE(f.Logged("1 database(s) not downloaded completely"));
}

TEST(DatabaseDownload, ADamagedVolumeFailsItsChecksumAndIsFetchedAgain) {
  KelvaneFixture f;
  const fs::path volume = MakeVolume(f.DbFolder(), "nt.00.tar.gz", {{"nt.00.nhr", "abc"}});
  // The checksum has the right form but the wrong digits, so the archive counts as damaged.
  WriteFile(volume.string() + ".md5", std::string(32, '0') + "  nt.00.tar.gz\n");
  TBlastFile& nt = MarkNt(f);
  EXPECT_FALSE(nt.DownloadVolumes());
  EXPECT_FALSE(nt.Volume(0).DownComplete);
  EXPECT_FALSE(nt.Volume(0).Unpacked);
  EXPECT_TRUE(f.Logged("nt.00.tar.gz is damaged: its MD5 checksum does not match"));
  // The damaged file is deleted; left in place, it would look like a partial volume to continue
  // from.
  EXPECT_FALSE(fs::exists(nt.Volume(0).ArchivePath()));
  EXPECT_FALSE(fs::exists(f.Catalogue.BlastDBFolder + "nt.00.nhr"));
}

TEST(DatabaseDownload, StopEndsTheRunAndIsLoggedAsAStop) {
  KelvaneFixture f{40000};
  MakeVolume(f.DbFolder(), "nt.00.tar.gz",
             {{"nt.00.nsq", testing_support::RandomBases(400000, 3)}});
  // The stop must fall inside the transfer. If the volume arrived within the 700 milliseconds
  // below, the test would fail.
  TBlastFile& nt = MarkNt(f);
  int began = 0;
  f.Catalogue.OnWorkBegin = [&](const TVolume&) { ++began; };
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    // The flag is set before the transfer is broken off, so the download finds it already set when
    // Abort takes effect.
    f.Catalogue.DownloadAborted = true;
    f.Ftp.Abort();
  });
  const auto started = std::chrono::steady_clock::now();
  f.Catalogue.ResumeDownload();
  // The thread uses the fixture by reference, so it must end before the results are read and the
  // fixture goes away.
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  // One start means that the stopped volume was not tried again.
  EXPECT_EQ(began, 1);
  EXPECT_FALSE(nt.Volume(0).DownComplete);
  EXPECT_TRUE(f.Logged("Download stopped by the user: nt.00.tar.gz"));
  EXPECT_FALSE(f.Logged("volume downloaded ok."));
  // A stop by the user discards the partial file, unlike closing the program in the next test.
  EXPECT_FALSE(fs::exists(nt.Volume(0).ArchivePath()));
  EXPECT_EQ(f.Catalogue.CurDBFile, nullptr);
}

TEST(DatabaseDownload, ClosingKeepsWhatArrivedAndTheNextStartContinuesIt) {
  KelvaneFixture f{100000};
  const fs::path volume = MakeVolume(f.DbFolder(), "nt.00.tar.gz",
                                     {{"nt.00.nsq", testing_support::RandomBases(1200000, 5)}});
  const std::string whole = ReadFileBytes(volume);
  TBlastFile& nt = MarkNt(f);
  // The program closes while the volume arrives.
  std::thread closer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // Set first, so that it already holds when the run ends. With it the partial file stays, and
    // the log speaks of an interruption, not of a stop by the user.
    f.Catalogue.KeepPartialVolume = true;
    f.Catalogue.DownloadAborted = true;
    f.Ftp.Abort();
  });
  f.Catalogue.ResumeDownload();
  closer.join();
  EXPECT_FALSE(nt.Volume(0).DownComplete);
  EXPECT_TRUE(f.Logged("Download interrupted: nt.00.tar.gz"));
  ASSERT_TRUE(fs::exists(nt.Volume(0).ArchivePath()));
  const auto arrived = static_cast<int64_t>(fs::file_size(nt.Volume(0).ArchivePath()));
  // The size must lie strictly between nothing and the whole archive; otherwise there would be
  // nothing to resume.
  EXPECT_GT(arrived, 0);
  EXPECT_LT(arrived, static_cast<int64_t>(whole.size()));

  // The next start continues the volume from where it stopped.
  f.Catalogue.KeepPartialVolume = false;
  // The flags outlast a run. With this one still set the next download would end at once, as the
  // following test shows.
  f.Catalogue.DownloadAborted = false;
  EXPECT_TRUE(nt.DownloadVolumes());
  EXPECT_TRUE(nt.Volume(0).DownComplete);
  bool resumed = false;
  for (const std::string& line : f.Server.Commands())
    resumed = resumed || line == "REST " + std::to_string(arrived);
  EXPECT_TRUE(resumed);
}

TEST(DatabaseDownload, AStopJustAfterConnectingLeavesNoConnectionForTheNextDownload) {
  KelvaneFixture f;
  MakeVolume(f.DbFolder(), "nt.00.tar.gz", {{"nt.00.nhr", "a"}});
  TBlastFile& nt = MarkNt(f);
  // Set before the download begins, so the server is reached but no volume is fetched.
  f.Catalogue.DownloadAborted = true;
  EXPECT_FALSE(nt.DownloadVolumes());
  EXPECT_TRUE(f.Logged("User abort on: nt.00.tar.gz"));
  // A connection left open here would be carried into the next download.
  EXPECT_FALSE(f.Ftp.Connected());
  f.Catalogue.DownloadAborted = false;
  EXPECT_TRUE(nt.DownloadVolumes());
  EXPECT_TRUE(nt.DownloadComplete());
}

TEST(DatabaseDownload, NoServerAndAStopEndsTheConnectionAttempts) {
  KelvaneFixture f;
  WriteFile(f.DbFolder() / "nt.00.tar.gz", "abc");
  TBlastFile& nt = MarkNt(f);
  f.Ftp.Host = "127.0.0.1:1";
  // Only the flag is set, without Abort, because there is no transfer to break off; the connection
  // attempts must look at the flag themselves.
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    f.Catalogue.DownloadAborted = true;
  });
  EXPECT_FALSE(nt.DownloadVolumes());
  stopper.join();
  EXPECT_TRUE(f.Logged("Cannot connect to NCBI"));
}

TEST(VolumeUnpack, ThreeGigabytesWithEightFreeAreNotUnpacked) {
  KelvaneFixture f;
  TBlastFile& nt = f.Catalogue.Add();
  nt.Name = "nt";
  TVolume& v = nt.AddVolume();
  v.Name = "nt.00.tar.gz";
  // The size is set by hand while the real archive is tiny, so the space check has to go by the
  // listed size.
  v.Size = 3 * kGB;
  v.DownComplete = true;
  MakeVolume(f.Catalogue.TempFolder, "nt.00.tar.gz", {{"nt.00.nhr", "x"}});
  // The database drive is short (three times the volume is needed); then the temporary one.
  for (const std::string& shortFolder : {f.Catalogue.BlastDBFolder, f.Catalogue.TempFolder}) {
    // The lambda holds a reference to the loop's string, so it must not be called after the loop;
    // FreeSpace is replaced below before the next Unpack.
    f.Catalogue.FreeSpace = [&](const fs::path& folder) {
      return folder.string() == shortFolder ? 8 * kGB : 100 * kGB;
    };
    EXPECT_FALSE(v.Unpack());
    EXPECT_FALSE(v.Unpacked);
    EXPECT_TRUE(f.Logged("Not enough free space to unpack nt.00.tar.gz in " + shortFolder));
  }
  // A refusal for lack of space keeps the archive, so the volume need not be fetched again.
  EXPECT_TRUE(fs::exists(v.ArchivePath()));
  // 3 x 3 GB = 9 GB, and exactly that much is enough; the 8 GB above were not.
  f.Catalogue.FreeSpace = [](const fs::path&) { return 9 * kGB; };
  EXPECT_TRUE(v.Unpack());
  EXPECT_TRUE(v.Unpacked);
}

TEST(VolumeUnpack, BadArchivesAndNamesAreRefused) {
  KelvaneFixture f;
  TBlastFile& nt = f.Catalogue.Add();
  nt.Name = "nt";
  TVolume& bad = nt.AddVolume();
  bad.Name = "nt.00.tar.gz";
  // Marked by hand as downloaded, so that the refusal cannot come from a missing download.
  bad.DownComplete = true;
  WriteFile(bad.ArchivePath(), "this is no archive");
  EXPECT_FALSE(bad.Unpack());
  EXPECT_TRUE(f.Logged("Cannot unpack file: " + bad.ArchivePath()));
  EXPECT_TRUE(fs::exists(bad.ArchivePath())); // kept for a later attempt

  TVolume& outside = nt.AddVolume();
  outside.Name = "../x.tar.gz";
  outside.DownComplete = true;
  EXPECT_FALSE(outside.Unpack());
  EXPECT_TRUE(f.Logged("Refused the volume name ../x.tar.gz"));
  // Among the refused names are a bare extension and one that ends in a line break, which a check
  // that stops at the end of a line would let through.
  for (const char* name : {"../x.tar.gz", "/etc/x.tar.gz", "a b.tar.gz", "x;rm.tar.gz", "nt.00",
                           ".tar.gz", "nt.00.tar.gz.md5", "nt.00.tar.gz\n"})
    EXPECT_FALSE(IsVolumeName(name)) << name;
  for (const char* name : {"nt.00.tar.gz", "16SMicrobial.tar.gz", "a+b_c-d.00.tar.gz"})
    EXPECT_TRUE(IsVolumeName(name)) << name;

  // A tar holding a link is not unpacked into the database folder.
  TVolume& linked = nt.AddVolume();
  linked.Name = "nt.02.tar.gz";
  linked.DownComplete = true;
  WriteFile(testing_support::TestHome() / "src-link/a", "a");
  fs::create_symlink("/etc/passwd", testing_support::TestHome() / "src-link/lnk");
  pid_t pid = -1;
  std::string error;
  // An ordinary file comes first, so the link has to be found beyond the first entry.
  ASSERT_TRUE(
      platform::SpawnProcess({"tar", "-czf", linked.ArchivePath(), "-C",
                              (testing_support::TestHome() / "src-link").string(), "a", "lnk"},
                             {}, pid, error));
  int code = -1;
  // The archive is complete only when tar has ended, so Unpack must wait for it.
  platform::WaitForProcess(pid, code);
  EXPECT_FALSE(linked.Unpack());
  EXPECT_TRUE(f.Logged("link in the archive: lnk"));
  EXPECT_FALSE(fs::exists(f.Catalogue.BlastDBFolder + "lnk"));
  // The check above follows links and would miss one whose target does not exist; this one looks
  // at the link itself.
  EXPECT_FALSE(fs::is_symlink(f.Catalogue.BlastDBFolder + "lnk"));
}
