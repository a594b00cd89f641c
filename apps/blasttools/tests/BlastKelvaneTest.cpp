/*
 * Checks how the catalogue of BLAST databases is built from a server's folder listing and kept up
 * to date. Most tests put files on a local server through KelvaneFixture, call BuildFileList and
 * then look at databases, volumes and the log. The catalogue is the shared state: a rebuild or an
 * update check without a connection must leave it untouched. CheckForUpdates needs a filled
 * catalogue, so BuildFileList comes first. The last test works on a catalogue filled by hand and
 * needs no server.
 */
#include "KelvaneTestSupport.h"

#include "platform/Assert.h"

using namespace blasttools;
using namespace kelvane_test;
using testing_support::MessageOf;

TEST(BlastCatalogue, ListingGivesEachDatabaseItsVolumes) {
  KelvaneFixture f;
  for (const char* name : {"nt.00.tar.gz", "nt.00.tar.gz.md5", "nt.01.tar.gz", "est.00.tar.gz",
                           "est_human.00.tar.gz", "est_mouse.00.tar.gz", "README"})
    WriteFile(f.DbFolder() / name, std::string("data of ") + name);
  // Names no file system holds: a step out of the folder and a shell command.
  WriteFile(f.DbFolder() / "extra-listing.txt",
            "type=file;size=5;modify=20240101000000; ../x.tar.gz\n"
            "type=file;size=5;modify=20240101000000; nt.02.tar.gz;rm -rf ~\n");
  f.Catalogue.BuildFileList();

  // The number of databases is fixed and does not follow the listing; a database without files,
  // such as "wgs", stays in with no volumes.
  ASSERT_EQ(f.Catalogue.Count(), kDatabaseCount);
  TBlastFile* nt = f.Catalogue.Find("nt");
  ASSERT_NE(nt, nullptr);
  ASSERT_EQ(nt->Count(), 2);
  EXPECT_EQ(nt->Volume(0).Name, "nt.00.tar.gz");
  EXPECT_EQ(nt->Volume(1).Name, "nt.01.tar.gz");
  // The content is "data of " plus the file name, 8 + 12 = 20 bytes.
  EXPECT_EQ(nt->Volume(0).Size, 20);
  EXPECT_GT(nt->DateOnFTP, 0);
  EXPECT_EQ(nt->DownloadStatus(), "Not downloaded");
  // The volumes of est, est_human and est_mouse all belong to the one database "est".
  EXPECT_EQ(f.Catalogue.Find("est")->Count(), 3);
  EXPECT_EQ(f.Catalogue.Find("wgs")->Count(), 0);
  EXPECT_TRUE(f.Logged("No volumes were found for this database on server: wgs"));
  EXPECT_TRUE(f.Logged("Refused a volume name from the server: ../x.tar.gz"));
  EXPECT_TRUE(f.Logged("Refused a volume name from the server: nt.02.tar.gz;rm -rf ~"));
  // Refused names must be gone from the stored listing too, not just from the databases.
  for (const auto& item : f.Catalogue.Listing())
    EXPECT_TRUE(IsVolumeName(item.Name)) << item.Name;
  EXPECT_FALSE(f.Ftp.Connected());
}

// A missing date costs a log line, but the volume stays listed, and the database still gets its
// date from nt.00.
TEST(BlastCatalogue, AVolumeTheServerCannotDateCostsNoOtherAndSizesAre64Bit) {
  KelvaneFixture f;
  WriteFile(f.DbFolder() / "nt.00.tar.gz", "abc");
  // A listed volume without a date that the server cannot date either (it is gone), and a
  // volume beyond 4 GB.
  WriteFile(f.DbFolder() / "extra-listing.txt",
            "type=file;size=7; nt.01.tar.gz\n"
            "type=file;size=5000000000;modify=20240101000000; nr.00.tar.gz\n");
  f.Catalogue.BuildFileList();
  ASSERT_EQ(f.Catalogue.Count(), kDatabaseCount);
  const TBlastFile& nt = *f.Catalogue.Find("nt");
  ASSERT_EQ(nt.Count(), 2);
  EXPECT_EQ(nt.Volume(1).Name, "nt.01.tar.gz");
  EXPECT_GT(nt.DateOnFTP, 0);
  EXPECT_TRUE(f.Logged("No modification date for nt.01.tar.gz"));
  EXPECT_TRUE(f.Logged("1 volumes have no date from the server."));
  const TBlastFile& nr = *f.Catalogue.Find("nr");
  ASSERT_EQ(nr.Count(), 1);
  // The size is above 4,294,967,296, the range of 32 bits; cut to 32 bits it would come out as
  // 705,032,704.
  EXPECT_EQ(nr.Volume(0).Size, 5'000'000'000LL);
  EXPECT_EQ(nr.TotalSize(), 5'000'000'000LL);
}

TEST(BlastCatalogue, WithoutAConnectionTheOldCatalogueStays) {
  KelvaneFixture f;
  WriteFile(f.DbFolder() / "nt.00.tar.gz", "abc");
  f.Catalogue.BuildFileList();
  // The mark shows later that the entry itself survived the failed rebuild, not just the number of
  // databases.
  f.Catalogue.Find("nt")->GetIt = true;
  // Cleared so that the messages checked below can only come from the failed attempt.
  f.Log.Clear();

  f.Ftp.Host = "127.0.0.1:1"; // nothing listens there
  EXPECT_NO_THROW(f.Catalogue.BuildFileList());
  ASSERT_EQ(f.Catalogue.Count(), kDatabaseCount);
  EXPECT_EQ(f.Catalogue.Find("nt")->Count(), 1);
  EXPECT_TRUE(f.Catalogue.Find("nt")->GetIt);
  EXPECT_TRUE(f.Logged("Please make sure your firewall/antivirus program is not blocking this "
                       "program."));
  EXPECT_TRUE(f.Logged("Also notice that NCBI FTP server is often offline"));
  EXPECT_TRUE(f.Logged("127.0.0.1:1/blast/db/"));
  EXPECT_TRUE(f.Logged("the catalogue stays as it was"));
  // Checking for updates without the server changes nothing either.
  EXPECT_NO_THROW(f.Catalogue.CheckForUpdates());
  EXPECT_EQ(f.Catalogue.Find("nt")->Count(), 1);
}

TEST(BlastCatalogue, NewerVolumesOnTheServerMarkAnUpdate) {
  KelvaneFixture f;
  WriteFile(f.DbFolder() / "nt.00.tar.gz", "abc");
  f.Catalogue.BuildFileList();
  TBlastFile& nt = *f.Catalogue.Find("nt");
  nt.Volume(0).DownComplete = true;
  // Downloaded one day after the server's date, so there is nothing newer to fetch.
  nt.Volume(0).DateDownloaded = nt.DateOnFTP + 1;
  f.Catalogue.CheckForUpdates();
  EXPECT_FALSE(nt.UpdateAvailable);
  EXPECT_TRUE(nt.Volume(0).DownComplete);

  // The download date is still later than the file on the server, yet an update is found: the
  // server's date is compared with the one the catalogue stored, now two days too early.
  nt.DateOnFTP -= 2; // the server's copy is now newer than what the catalogue knows
  f.Catalogue.CheckForUpdates();
  EXPECT_TRUE(nt.UpdateAvailable);
  // The finished mark is taken back, so the outdated volume counts as not downloaded.
  EXPECT_FALSE(nt.Volume(0).DownComplete);
  EXPECT_TRUE(f.Logged("Done checking for updates."));
  EXPECT_EQ(MessageOf([] {
              TBlastKelvane empty;
              empty.CheckForUpdates();
            }),
            "The database list is empty!");
}

TEST(BlastCatalogue, DerivedValuesAndSorting) {
  TBlastKelvane catalogue;
  // This reference is used again after another Add and three sorts, so the catalogue must not move
  // its entries in memory.
  TBlastFile& a = catalogue.Add();
  a.Name = "nt";
  for (int i = 0; i < 3; ++i)
    a.AddVolume().Size = 3'000'000'000LL;
  a.Volume(1).DownComplete = true;
  EXPECT_EQ(a.DownloadStatus(), "Download partial (1 of 3 volumes");
  EXPECT_TRUE(a.Partial());
  EXPECT_EQ(a.TotalSize(), 9'000'000'000LL);
  a.DateOnFTP = 100;
  a.Volume(1).DateDownloaded = 99;
  // Volume 1 was fetched on day 99 and the server's copy is from day 100, so the download is old.
  EXPECT_TRUE(a.DownloadIsOld());
  TBlastFile& b = catalogue.Add();
  b.Name = "Bacteria";
  b.AddVolume().Size = 5;
  b.GetIt = true;
  EXPECT_EQ(catalogue.TotalSelected(), 1);
  // Only marked databases are summed: 5 bytes for "Bacteria", without the 9,000,000,000 of "nt".
  EXPECT_EQ(catalogue.TotalSize(), 5);
  catalogue.SortByName();
  EXPECT_EQ(catalogue.File(0).Name, "Bacteria");
  // Sizes sort upwards, so the 5 bytes come before the 9 GB.
  catalogue.SortBySize();
  EXPECT_EQ(catalogue.File(0).Name, "Bacteria");
  catalogue.SortByStat();
  EXPECT_EQ(catalogue.File(0).Name, "nt"); // "Download partial" before "Not downloaded"
  a.Clear();
  // Clear resets the download state of the volumes but keeps the volumes themselves.
  EXPECT_EQ(a.DownloadedVolumes(), 0);
  EXPECT_EQ(a.Count(), 3);
  // 27 is the last valid number; the next one throws.
  EXPECT_EQ(TBlastKelvane::GetDbName(27), "wgs");
  EXPECT_EQ(MessageOf([] { TBlastKelvane::GetDbName(28); }), "Invalid DB ID: 28");
}
