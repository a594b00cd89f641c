// Ostrel's engine against a local FTP server: the archive for this machine is chosen, fetched,
// verified by its published checksum, unpacked into the user's data folder and recorded in the
// key store; a damaged download is refused.
#include "KelvaneTestSupport.h"

#include "apps/blasttools/BlastPlusInstaller.h"
#include "apps/pipeline/TorvaneCommon.h"
#include "platform/ConsoleRunner.h"

using namespace kelvane_test;
using blasttools::TBlastPlusInstaller;

namespace {

// Joins a local server, an FTP client, a log and the installer under test. The order of the
// members counts: Installer is built from Ftp and Log, so both must be declared before it, and it
// is destroyed before them.
struct InstallerFixture {
  InstallerFixture() : Installer(Ftp, Log) {
    Ftp.Host = download::FtpHostOf(Server.Address());
    Ftp.PumpMessages = false;
    // Both folders end in a slash because names are appended to them as plain text, as in
    // InstallRoot + "ncbi-blast-2.16.0+/".
    Installer.TempFolder = (testing_support::TestHome() / "tmp").string() + "/";
    Installer.InstallRoot = (testing_support::TestHome() / "data/ncbi-blast").string() + "/";
    // InstallRoot is not created here; making it is left to the installation.
    fs::create_directories(Installer.TempFolder);
  }

  fs::path Folder() const { return Server.Root() / "blast/executables/blast+/LATEST"; }
  // The version includes its plus sign: "2.16.0+" with the tag "x64-linux" gives
  // "ncbi-blast-2.16.0+-x64-linux.tar.gz".
  std::string Archive(const std::string& version) const {
    return "ncbi-blast-" + version + "-" + blasttools::PlatformTag() + ".tar.gz";
  }
  // A BLAST+ archive as NCBI publishes it: one folder with the programs in "bin".
  fs::path Publish(const std::string& version) {
    // The folder inside must carry the same version as the archive's name, or the installer
    // rejects the layout.
    const std::string top = "ncbi-blast-" + version;
    const fs::path archive = MakeVolume(Folder(), Archive(version),
                                        {{top + "/bin/blastn", "#!/bin/sh\necho never run\n"},
                                         {top + "/bin/makeblastdb", "#!/bin/sh\nexit 1\n"},
                                         {top + "/README", "BLAST+ " + version + "\n"}});
    WriteChecksum(archive);
    return archive;
  }
  // Searches everything logged since the last Clear, so a text that an earlier step also wrote
  // would be found again.
  bool Logged(const std::string& text) const {
    return Log.GetText().find(text) != std::string::npos;
  }

  download_test::FakeFtpServer Server;
  download::TFtpClient Ftp;
  legacy::TRamLog Log;
  TBlastPlusInstaller Installer;
};

// The items differ in nothing but their names, so filter and choice can rest on the name alone.
download::TFtpItem Item(const std::string& name) { return {name, 100, true, 0}; }

} // namespace

TEST(BlastPlusInstaller, TheFilterKeepsThisMachinesArchivesAndTheGreatestVersionWins) {
  const std::vector<download::TFtpItem> listing = {
      Item("ChangeLog"),
      Item("ncbi-blast-2.9.0+-x64-linux.tar.gz"),
      Item("ncbi-blast-2.16.0+-x64-linux.tar.gz"),
      Item("ncbi-blast-2.16.0+-x64-linux.tar.gz.md5"),
      Item("ncbi-blast-2.16.0+-win64.exe"),
      Item("ncbi-blast-2.16.0+-x64-macosx.tar.gz"),
      Item("ncbi-blast-2.16.0+-aarch64-linux.tar.gz"),
      Item("ncbi-blast-2.16.0+-src.tar.gz"),
  };
  // Two of the eight entries remain, 2.9.0 and 2.16.0. The checksum file, the change log, the
  // sources and the builds for other systems drop out.
  const auto x64 = blasttools::FilterInstallers(listing, "x64-linux");
  ASSERT_EQ(x64.size(), 2u);
  // 2.16 is newer than 2.9, though "2.9" sorts after "2.16" as plain text.
  EXPECT_EQ(x64[blasttools::ChooseInstaller(x64)].Name, "ncbi-blast-2.16.0+-x64-linux.tar.gz");
  const auto arm = blasttools::FilterInstallers(listing, "aarch64-linux");
  ASSERT_EQ(arm.size(), 1u);
  EXPECT_EQ(arm[0].Name, "ncbi-blast-2.16.0+-aarch64-linux.tar.gz");
  // An empty tag matches nothing, not everything; a machine without a BLAST+ build gets no archive
  // offered.
  EXPECT_TRUE(blasttools::FilterInstallers(listing, "").empty());
  // An empty list gives -1, which a caller must rule out before using the result as an index.
  EXPECT_EQ(blasttools::ChooseInstaller({}), -1);

  // Only the leading "ncbi-" is dropped. The folder names below give an empty key, since they lack
  // the prefix or a proper version, or step out of the folder.
  EXPECT_EQ(blasttools::BlastKeyOfFolder("ncbi-blast-2.16.0+"), "blast-2.16.0+");
  for (const char* bad : {"", "ncbi-blast-", "blast-2.16.0+", "ncbi-blast-x", "ncbi-blast-2/.."})
    EXPECT_EQ(blasttools::BlastKeyOfFolder(bad), "") << bad;
}

// Follows the whole path: check, download, unpack and record. Each step uses what the one before
// left in the installer, so a failed step ends the test.
TEST(BlastPlusInstaller, ChecksDownloadsVerifiesUnpacksAndRecordsTheNewestArchive) {
  if (blasttools::PlatformTag().empty()) GTEST_SKIP() << "NCBI builds no BLAST+ for this machine";
  InstallerFixture f;
  // With an older version also on the server, the check has to choose and cannot simply take the
  // only archive.
  f.Publish("2.9.0+");
  const fs::path newest = f.Publish("2.16.0+");
  WriteFile(f.Folder() / "ChangeLog", "changes\n");
  WriteFile(f.Folder() / "ncbi-blast-2.16.0+-win64.exe", "MZ");

  f.Installer.ReportBlastInstall();
  ASSERT_TRUE(f.Installer.CheckForLatestVersion()) << f.Log.GetText();
  EXPECT_EQ(f.Installer.FtpFile, f.Archive("2.16.0+"));
  EXPECT_EQ(f.Installer.FtpFileSize, static_cast<int64_t>(fs::file_size(newest)));
  EXPECT_TRUE(f.Logged("Press \"Download & install\" to retrieve: " + f.Archive("2.16.0+")));
  // The check closes its connection, and the download opens its own.
  EXPECT_FALSE(f.Ftp.Connected());

  ASSERT_TRUE(f.Installer.DownloadInstaller()) << f.Log.GetText();
  EXPECT_TRUE(f.Logged("MD5 checksum verified"));
  const std::string folder = f.Installer.UnpackAndRegister();
  ASSERT_FALSE(folder.empty()) << f.Log.GetText();
  EXPECT_EQ(folder, f.Installer.InstallRoot + "ncbi-blast-2.16.0+/");
  EXPECT_TRUE(fs::is_regular_file(folder + "bin/blastn"));
  EXPECT_TRUE(fs::is_regular_file(folder + "README"));
  // Nothing of the work is left beside the installation or in the temporary folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(f.Installer.InstallRoot), {}), 1);
  // The downloaded archive is removed once it has been unpacked.
  EXPECT_FALSE(fs::exists(f.Installer.InstallerTempPath()));

  // The key is read back through the pipeline's own functions, which shows that the pipeline will
  // find the new programs.
  EXPECT_EQ(pipeline::GetLatestBlastKey(), "blast-2.16.0+");
  EXPECT_EQ(pipeline::GetBlastInstallFolder(), folder);
  EXPECT_EQ(pipeline::GetBlastBinFolder(), folder + "bin/");
  // Cleared so that the messages below must come from the second report.
  f.Log.Clear();
  f.Installer.ReportBlastInstall();
  EXPECT_TRUE(f.Logged("blast-2.16.0+ was detected in your computer."));
  EXPECT_TRUE(f.Logged("Location: " + folder));
}

// Covers a wrong and a missing checksum. Either way the download returns false, and the archive is
// deleted.
TEST(BlastPlusInstaller, ADownloadWhoseChecksumDiffersIsRefusedAndDeleted) {
  if (blasttools::PlatformTag().empty()) GTEST_SKIP() << "NCBI builds no BLAST+ for this machine";
  InstallerFixture f;
  const fs::path archive = f.Publish("2.16.0+");
  WriteFile(f.Folder() / "ChangeLog", "changes\n");
  // Replaces the right checksum with a well-formed one of 32 digits, so the refusal comes from the
  // comparison and not from an unreadable file.
  WriteFile(archive.string() + ".md5",
            "0123456789abcdef0123456789abcdef  " + archive.filename().string() + "\n");

  ASSERT_TRUE(f.Installer.CheckForLatestVersion()) << f.Log.GetText();
  EXPECT_FALSE(f.Installer.DownloadInstaller());
  EXPECT_TRUE(f.Logged("its MD5 checksum does not match")) << f.Log.GetText();
  EXPECT_FALSE(fs::exists(f.Installer.InstallerTempPath()));
  // An empty key means that nothing was recorded in the key store.
  EXPECT_EQ(pipeline::GetLatestBlastKey(), "");

  // Without a published checksum nothing is installed either.
  fs::remove(archive.string() + ".md5");
  ASSERT_TRUE(f.Installer.CheckForLatestVersion());
  EXPECT_FALSE(f.Installer.DownloadInstaller());
  EXPECT_TRUE(f.Logged("will not be installed"));
  EXPECT_FALSE(fs::exists(f.Installer.InstallerTempPath()));
}

// Each case publishes a higher version than the last, 2.16, 2.17 and 2.18, so every check chooses
// the new archive though the old ones are still there.
TEST(BlastPlusInstaller, UnsafeArchivesAreNotInstalled) {
  if (blasttools::PlatformTag().empty()) GTEST_SKIP() << "NCBI builds no BLAST+ for this machine";
  InstallerFixture f;
  // A link in the archive, and an archive without the one "ncbi-blast-<version>" folder.
  const fs::path source = testing_support::TestHome() / "evil/ncbi-blast-2.16.0+/bin";
  fs::create_directories(source);
  fs::create_symlink("/etc/passwd", source / "blastn");
  const fs::path linked = f.Folder() / f.Archive("2.16.0+");
  fs::create_directories(f.Folder());
  int code = -1;
  // The archive is made with tar itself, which stores a symbolic link as a link. The -C option
  // makes the stored names start at the version folder.
  platform::ConsoleRunner::RunAndCapture({"tar", "-czf", linked.string(), "-C",
                                          (testing_support::TestHome() / "evil").string(),
                                          "ncbi-blast-2.16.0+"},
                                         code);
  ASSERT_EQ(code, 0);
  // The checksum is correct, so the download succeeds and it is the unpacking that must refuse the
  // archive.
  WriteChecksum(linked);
  WriteFile(f.Folder() / "ChangeLog", "changes\n");
  ASSERT_TRUE(f.Installer.CheckForLatestVersion());
  ASSERT_TRUE(f.Installer.DownloadInstaller()) << f.Log.GetText();
  EXPECT_EQ(f.Installer.UnpackAndRegister(), "");
  EXPECT_TRUE(f.Logged("link in the archive")) << f.Log.GetText();

  // The programs lie in "bin" at the top, without the version folder around them.
  MakeVolume(f.Folder(), f.Archive("2.17.0+"), {{"bin/blastn", "x"}});
  WriteChecksum(f.Folder() / f.Archive("2.17.0+"));
  ASSERT_TRUE(f.Installer.CheckForLatestVersion());
  ASSERT_TRUE(f.Installer.DownloadInstaller()) << f.Log.GetText();
  EXPECT_EQ(f.Installer.UnpackAndRegister(), "");
  EXPECT_TRUE(f.Logged("Unexpected archive layout")) << f.Log.GetText();

  // A folder whose version is not the archive's would be recorded as another BLAST+.
  f.Log.Clear();
  MakeVolume(f.Folder(), f.Archive("2.18.0+"), {{"ncbi-blast-9.0.0+/bin/blastn", "x"}});
  WriteChecksum(f.Folder() / f.Archive("2.18.0+"));
  ASSERT_TRUE(f.Installer.CheckForLatestVersion());
  ASSERT_EQ(f.Installer.FtpFile, f.Archive("2.18.0+"));
  ASSERT_TRUE(f.Installer.DownloadInstaller()) << f.Log.GetText();
  EXPECT_EQ(f.Installer.UnpackAndRegister(), "");
  // The case before logged the same text, which is why the log was cleared in between.
  EXPECT_TRUE(f.Logged("Unexpected archive layout")) << f.Log.GetText();
  EXPECT_FALSE(fs::exists(f.Installer.InstallRoot + "ncbi-blast-9.0.0+"));
  EXPECT_EQ(pipeline::GetLatestBlastKey(), "");
  // The refused first archive must leave no folder under its final name either.
  EXPECT_FALSE(fs::exists(f.Installer.InstallRoot + "ncbi-blast-2.16.0+"));
}

// No skip is needed on a machine without a build, because an empty tag leaves no archive in the
// list either.
TEST(BlastPlusInstaller, AListingWithoutArchivesForThisMachineIsReported) {
  InstallerFixture f;
  WriteFile(f.Folder() / "ChangeLog", "changes\n");
  WriteFile(f.Folder() / "ncbi-blast-2.16.0+-win64.exe", "MZ");
  // The inner handler checks the text and throws the exception on, so that the outer check still
  // sees its type.
  EXPECT_THROW(
      {
        try {
          f.Installer.CheckForLatestVersion();
        } catch (const blasttools::EInstallError& e) {
          EXPECT_STREQ(e.what(), "No installers left after filtering!");
          throw;
        }
      },
      blasttools::EInstallError);
  EXPECT_FALSE(f.Ftp.Connected());
  // Without a chosen archive the download throws; false is kept for a download that was tried and
  // failed.
  EXPECT_THROW(f.Installer.DownloadInstaller(), blasttools::EInstallError);
}
