/*
 * Runs the genome download task against a fake FTP server on this machine and checks table cells,
 * files on disk, log lines and the commands the server received. The fixture points the task at
 * that server, and each test fills server folders and table rows, starts the task once and then
 * looks at what it left behind. A derived fixture swaps in a throttled server to test the time
 * limit and aborting in the middle of a transfer. The last three tests need no server: they cover
 * the statistics parser, the FTP listing and name helpers, and the saved form of the settings.
 */
#include "PipelineTestSupport.h"
#include "download/tests/fakes/FakeFtpServer.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/CachedFileStream.h"
#include "foundation/ciInternet.h"
#include "platform/Folders.h"
#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

namespace fs = std::filesystem;
using namespace pipeline;
using namespace pipeline_test;
using download_test::FakeFtpServer;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The unit "Primary Assembly" has a contig-count of 99 ahead of the 3 of unit "all", so a parser
// that took the first contig-count it met would give the wrong number. The first line is a comment
// without column names; the second names the columns.
constexpr const char* kStats = "# Assembly name:  B\n"
                               "# unit-name\tmolecule-name\tmolecule-type/loc\tsequence-type\t"
                               "statistic\tvalue\n"
                               "all\tall\tall\tall\ttotal-length\t4641652\n"
                               "Primary Assembly\tall\tall\tall\tcontig-count\t99\n"
                               "all\tall\tall\tall\tmolecule-count\t1\n"
                               "all\tall\tall\tall\tcontig-count\t3\n"
                               "all\tall\tall\tall\tscaffold-count\t2\n";

// A port on 127.0.0.1 that nothing listens on.
int ClosedPort() {
  // Binding with port 0 lets the system pick a free port, getsockname reads it back, and closing
  // the socket without ever calling listen leaves a number on which connections are refused.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // The port is stored in network byte order, so it has to be converted before it goes into a URL
  // as text.
  return ntohs(address.sin_port);
}

// Row 0 of the table holds the headers, so the first AddRow gives row 1, the number that both the
// cell checks and the "(row N)" messages use. The server starts with no folders; a test must call
// ServeFolder before it starts the task.
class GenomeTask : public PipelineTest {
protected:
  GenomeTask() {
    task.ProjectPath = (TestHome() / "project").string() + "/";
    // The cells name the host ftp.example, yet the files come from this address: the task connects
    // here and takes just the folder path from a cell.
    task.NcbiFtpUrl = server.Address();
    // A short wait keeps the tests that reconnect after a failure quick.
    task.ReconnectDelayMs = 10;
    table.SetColCount(3);
    table.setRow(0, {"RefSeq FTP folder", "GenBank FTP folder", "Synonym Similarity"});
  }
  // A server folder "/genomes/all/<assembly>/" with files (".gz" names are gzipped).
  void ServeFolder(const std::string& assembly,
                   const std::vector<std::pair<std::string, std::string>>& files) {
    // Names may contain a subfolder, as in "sub/inner.fna.gz". Content that begins with "not gzip"
    // is written as it stands under its .gz name, which is how a test makes a damaged archive.
    const fs::path folder = server.Root() / "genomes/all" / assembly;
    for (const auto& [name, content] : files) {
      if (name.ends_with(".gz") && !content.starts_with("not gzip")) {
        const fs::path plain = folder / name.substr(0, name.size() - 3);
        // WriteTestFile takes a path relative to the test home, so the absolute server path is
        // converted first.
        WriteTestFile(fs::relative(plain, TestHome()).string(), content);
        pid_t pid = -1;
        std::string error;
        // gzip replaces the plain file with one ending in .gz, so the server lists just the
        // archive. An ASSERT in this helper ends the helper, not the test that called it.
        ASSERT_TRUE(platform::SpawnProcess({"gzip", "-n", plain.string()}, {}, pid, error));
        int code = -1;
        // Without waiting, the task could list the folder while gzip is still writing.
        platform::WaitForProcess(pid, code);
        ASSERT_EQ(code, 0);
      } else {
        WriteTestFile(fs::relative(folder / name, TestHome()).string(), content);
      }
    }
  }
  void AddRow(const std::string& refseq, const std::string& genbank,
              const std::string& similarity) {
    const int row = table.AddRow();
    table.setRow(row, {refseq, genbank, similarity});
  }
  std::string Url(const std::string& assembly) const {
    return "ftp://ftp.example/genomes/all/" + assembly;
  }
  std::vector<std::string> Retrieved() const {
    std::vector<std::string> names;
    // The recorded commands show what was really asked for, which the files on disk alone cannot.
    // "RETR " has five characters, so the name starts at index 5.
    for (const std::string& command : server.Commands())
      if (command.starts_with("RETR ")) names.push_back(command.substr(5));
    return names;
  }
  bool Logged(const std::string& text) const {
    return std::any_of(log.Lines().begin(), log.Lines().end(), [&](const std::string& line) {
      return line.find(text) != std::string::npos;
    });
  }

  FakeFtpServer server;
  TTorvaneTable table;
  // The task keeps pointers to the table and the log. Members are built in order of declaration
  // and destroyed in reverse, so the table must stay above the task.
  TGenome task{&table, &log};
};

// Row 1 has both addresses, and the RefSeq one decides the folder. Row 2 has neither, so it gets
// an empty cell and does not count as a failure.
TEST_F(GenomeTask, FetchesOnlyThePlainSequenceFilesAndUnpacksThem) {
  ServeFolder("GCF_1_A", {{"README", "read me"},
                          {"md5checksums.txt", "0123 x"},
                          {"x_genomic.fna.gz", ">x\nACGT\n"},
                          {"sub/inner.fna.gz", ">y\nGG\n"},
                          {"extra-listing.txt", "type=file;size=5; ../evil\n"
                                                "type=file;size=5; a\\b.fna\n"}});
  AddRow(Url("GCF_1_A"), Url("GCA_9_Z"), "IDENTICAL");
  AddRow("N/A", "N/A", "");

  ASSERT_TRUE(task.Start());
  const std::string folder = task.ProjectPath + "Genome_GCF_1_A/";
  EXPECT_EQ(table.getCellByCol(1, "Local genome folder"), folder + "x_genomic.fna");
  EXPECT_EQ(ReadFileBytes(folder + "x_genomic.fna"), ">x\nACGT\n");
  // The archive is removed once it has been unpacked, and the cell names the unpacked file.
  EXPECT_FALSE(fs::exists(folder + "x_genomic.fna.gz"));
  EXPECT_EQ(Retrieved(), std::vector<std::string>{"x_genomic.fna.gz"});
  EXPECT_EQ(table.getCellByCol(2, "Local genome folder"), "");
  // Names that would leave the folder or carry a separator never reach the server.
  EXPECT_TRUE(Logged("Refused a file name from the server: ../evil"));
  EXPECT_TRUE(Logged("Refused a file name from the server: a\\b.fna"));
  EXPECT_FALSE(fs::exists(task.ProjectPath + "evil"));
  // The closing message shows the project path with the bare folder prefix, not the folder of one
  // row, hence "Genome_/" with no assembly name.
  EXPECT_TRUE(Logged("Done. Genome data downloaded to " + task.ProjectPath + "Genome_/"));
}

// Both rows lack a RefSeq address, once as "N/A" and once as an empty cell, so the GenBank column
// is used. The second address ends in a slash, which must not change the folder name taken from
// it.
TEST_F(GenomeTask, TheWholeGenomeWinsAndStatisticsOfUnitAllAreCopied) {
  ServeFolder("GCF_2_B", {{"GCF_2_B_assembly_stats.txt", kStats},
                          {"GCF_2_B_genomic.fna.gz", ">chr\nACGTACGT\n"},
                          {"GCF_2_B_rna_from_genomic.fna.gz", ">rna\nACGU\n"}});
  ServeFolder("GCA_3_C", {{"bad_genomic.fna.gz", "not gzip at all"}});
  AddRow("N/A", Url("GCF_2_B"), "similar");
  AddRow("", Url("GCA_3_C") + "/", "");

  // A damaged archive does not fail the run: Start still returns true, and the trouble shows just
  // in the cell and the log.
  ASSERT_TRUE(task.Start());
  const std::string folder = task.ProjectPath + "Genome_GCF_2_B/";
  // Both unpacked names end in "_genomic.fna", so that ending alone cannot tell the whole genome
  // from the RNA file; the cell must name the genome.
  EXPECT_EQ(table.getCellByCol(1, "Local genome folder"), folder + "GCF_2_B_genomic.fna");
  EXPECT_TRUE(fs::exists(folder + "GCF_2_B_rna_from_genomic.fna"));
  EXPECT_EQ(table.getCellByCol(1, "total-length"), "4641652");
  EXPECT_EQ(table.getCellByCol(1, "molecule-count"), "1");
  EXPECT_EQ(table.getCellByCol(1, "contig-count"), "3");
  EXPECT_EQ(table.getCellByCol(1, "scaffold-count"), "2");
  // A damaged archive: the cell says so, the archive stays for a look.
  EXPECT_EQ(table.getCellByCol(2, "Local genome folder"), "ERROR");
  EXPECT_TRUE(
      Logged("Cannot unpack file: " + task.ProjectPath + "Genome_GCA_3_C/bad_genomic.fna.gz"));
  EXPECT_TRUE(fs::exists(task.ProjectPath + "Genome_GCA_3_C/bad_genomic.fna.gz"));
  // The extractor's log was a private temporary file and is gone.
  EXPECT_TRUE(fs::is_empty(platform::TempFolder()));
}

// In update mode a row is skipped when its output cell already holds a value. "/kept/path" stays
// although no such file exists, while "N/A" counts as no value and is fetched. The single RETR
// command proves that row 1 caused no transfer.
TEST_F(GenomeTask, UpdateModeSkipsRowsThatHaveAFileAndUnsafeFoldersAreRefused) {
  ServeFolder("GCF_4_D", {{"d_genomic.fna.gz", ">d\nTT\n"}});
  table.ImportCSV(std::vector<std::string>{"RefSeq FTP folder;GenBank FTP folder;Synonym "
                                           "Similarity;Local genome folder",
                                           "N/A;" + Url("GCF_4_D") + ";;/kept/path",
                                           "N/A;" + Url("GCF_4_D") + ";;N/A",
                                           "N/A;ftp://ftp.example/genomes/all/..;;"},
                  ";");
  task.UpdateMode = true;
  // The refused row counts as failed; the others are done.
  EXPECT_FALSE(task.Start());
  EXPECT_EQ(task.FailedRows, 1);
  EXPECT_EQ(table.getCellByCol(1, "Local genome folder"), "/kept/path");
  EXPECT_EQ(table.getCellByCol(2, "Local genome folder"),
            task.ProjectPath + "Genome_GCF_4_D/d_genomic.fna");
  EXPECT_EQ(Retrieved(), std::vector<std::string>{"d_genomic.fna.gz"});
  EXPECT_TRUE(Logged("Refused the genome folder name of ftp://ftp.example/genomes/all/.."));
}

// The local file holds "kept", which is not a gzip archive, so both a fetch and an attempt to
// unpack would show. As nothing is unpacked, the output cell stays empty, yet the run succeeds.
TEST_F(GenomeTask, AFilePresentLocallyIsNeitherFetchedNorUnpacked) {
  ServeFolder("GCF_5_E", {{"e_genomic.fna.gz", ">e\nAA\n"}});
  WriteTestFile("project/Genome_GCF_5_E/e_genomic.fna.gz", "kept");
  AddRow("N/A", Url("GCF_5_E"), "");
  ASSERT_TRUE(task.Start());
  EXPECT_TRUE(Retrieved().empty());
  EXPECT_EQ(table.getCellByCol(1, "Local genome folder"), "");
  EXPECT_EQ(ReadFileBytes(task.ProjectPath + "Genome_GCF_5_E/e_genomic.fna.gz"), "kept");
}

// Row 2 fails at the listing and row 3 at two of its three files, while rows 1 and 4 must come
// through untouched. A failure must neither end the run nor spoil the connection for the rows
// after it.
TEST_F(GenomeTask, AMissingFolderOrAnUnfetchableFileFailsOnlyItsRow) {
  // 307 characters in all, more than the 255 that common file systems allow for one name, so
  // creating the local file fails.
  const std::string longName = std::string(300, 'n') + ".fna.gz";
  ServeFolder("GCF_1_A", {{"a_genomic.fna.gz", ">a\nAC\n"}});
  // Listed, harmless names that cannot be fetched (gone from the server) or written (too long).
  ServeFolder("GCF_2_B", {{"b_genomic.fna.gz", ">b\nGG\n"},
                          {"extra-listing.txt", "type=file;size=5; ghost.fna.gz\n"
                                                "type=file;size=5; " +
                                                    longName + "\n"}});
  ServeFolder("GCF_4_D", {{"d_genomic.fna.gz", ">d\nTT\n"}});
  for (const char* assembly : {"GCF_1_A", "GCF_0_missing", "GCF_2_B", "GCF_4_D"})
    AddRow("N/A", Url(assembly), "");

  EXPECT_FALSE(task.Start());
  // Rows are counted, not files: the two failed files of row 3 add one, and the missing folder of
  // row 2 adds the other.
  EXPECT_EQ(task.FailedRows, 2);
  EXPECT_EQ(table.getCellByCol(1, "Local genome folder"),
            task.ProjectPath + "Genome_GCF_1_A/a_genomic.fna");
  EXPECT_EQ(table.getCellByCol(2, "Local genome folder"), "");
  // The file that did arrive is still unpacked and entered, although its row counts as failed.
  EXPECT_EQ(table.getCellByCol(3, "Local genome folder"),
            task.ProjectPath + "Genome_GCF_2_B/b_genomic.fna");
  EXPECT_EQ(table.getCellByCol(4, "Local genome folder"),
            task.ProjectPath + "Genome_GCF_4_D/d_genomic.fna");
  const std::vector<std::string> errors = Errors();
  // One listing error, two download errors and the closing summary, in the order of the rows.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_TRUE(errors[0].starts_with("Cannot list /genomes/all/GCF_0_missing/ (row 2): "))
      << errors[0];
  EXPECT_TRUE(errors[1].starts_with("Cannot download ghost.fna.gz (row 3): ")) << errors[1];
  EXPECT_TRUE(errors[2].starts_with("Cannot download " + longName + " (row 3): Cannot write"))
      << errors[2];
  EXPECT_EQ(errors[3], "2 rows could not be downloaded completely.");
  EXPECT_FALSE(task.FTP.Connected());
  EXPECT_TRUE(Logged("Done. Genome data downloaded to "));
  // The local folder is made before the server is asked for its listing, so it stays behind empty.
  EXPECT_TRUE(fs::is_empty(task.ProjectPath + "Genome_GCF_0_missing"));
}

// A server that sends 2 KB a second: a 200 KB file would take 100 s.
class SlowGenomeServer : public GenomeTask {
protected:
  // ServeFolder writes below the root of the normal server, so the slow one has to serve that same
  // root. The second file has 8 bytes and arrives at once even at this speed.
  SlowGenomeServer() {
    task.NcbiFtpUrl = slow.Address();
    // HttpLimits gives access to one shared set of limits. It is copied before a test changes it
    // and put back in the destructor, or the short limit would leak into later tests.
    saved = foundation::HttpLimits();
    ServeFolder("GCF_5_E", {{"e_genomic.fna", std::string(200000, 'A')}});
    ServeFolder("GCF_6_F", {{"f_genomic.fna", ">f\nACGT\n"}});
    AddRow("N/A", Url("GCF_5_E"), "");
    AddRow("N/A", Url("GCF_6_F"), "");
  }
  ~SlowGenomeServer() override { foundation::HttpLimits() = saved; }

  FakeFtpServer slow{2000};
  foundation::THttpLimits saved;
};

TEST_F(SlowGenomeServer, TheOverallLimitEndsADownloadAndTheRunGoesOn) {
  // Two seconds at 2000 bytes a second let through about 4000 of the 200000 bytes. The limit
  // applies to each download, so the second row starts with a fresh one.
  foundation::HttpLimits().TotalTimeoutSec = 2;
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(task.Start());
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
  EXPECT_EQ(task.FailedRows, 1);
  EXPECT_TRUE(Logged("Cannot download e_genomic.fna (row 1): The download took longer than its "
                     "limit of 2 seconds."));
  EXPECT_FALSE(fs::exists(task.ProjectPath + "Genome_GCF_5_E/e_genomic.fna"));
  EXPECT_FALSE(fs::exists(task.ProjectPath + "Genome_GCF_5_E/e_genomic.fna.part"));
  // The next row reconnects and gets its file.
  EXPECT_TRUE(fs::exists(task.ProjectPath + "Genome_GCF_6_F/f_genomic.fna"));
}

TEST_F(SlowGenomeServer, AbortStopsATransferUnderWay) {
  ActingUI acting;
  std::chrono::steady_clock::time_point aborted{};
  acting.OnProcess = [&] {
    // Waiting for the .part file makes sure that bytes are already flowing when the abort comes.
    // The check of Aborted keeps the time of the first request.
    if (!task.Aborted && fs::exists(task.ProjectPath + "Genome_GCF_5_E/e_genomic.fna.part")) {
      task.Aborted = true;
      aborted = std::chrono::steady_clock::now();
    }
  };
  // Aborting is not a failure: Start returns true, no row is counted and no error is logged. The
  // partial file goes, and the folder of the next row is never made.
  EXPECT_TRUE(task.Start());
  ASSERT_TRUE(task.Aborted);
  EXPECT_LT(std::chrono::steady_clock::now() - aborted, std::chrono::seconds(3));
  EXPECT_EQ(task.FailedRows, 0);
  EXPECT_TRUE(Errors().empty());
  EXPECT_FALSE(fs::exists(task.ProjectPath + "Genome_GCF_5_E/e_genomic.fna.part"));
  EXPECT_FALSE(fs::exists(task.ProjectPath + "Genome_GCF_6_F"));
}

TEST_F(GenomeTask, AFailedFirstConnectionFailsTheTask) {
  AddRow("N/A", Url("GCF_1_A"), "");
  task.NcbiFtpUrl = "ftp://127.0.0.1:" + std::to_string(ClosedPort());
  EXPECT_FALSE(task.Start());
  EXPECT_EQ(Errors().size(), 1u);
  EXPECT_TRUE(Logged("Please make sure your firewall/antivirus program is not blocking the "
                     "Internet access."));
}

// The missing column is reported in a message box, and the empty command list shows that the check
// comes before the task talks to the server.
TEST_F(GenomeTask, MissingInputColumnsStopBeforeConnecting) {
  table.ImportCSV(std::vector<std::string>{"RefSeq FTP folder;x", "a;b"}, ";");
  EXPECT_FALSE(task.Start());
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "\"GenBank FTP folder\" input colum does not exist!");
  EXPECT_TRUE(server.Commands().empty());
}

TEST(GenomeStatistics, FilesWithoutTheTableOrALineEndAreRead) {
  // The first text lacks the line that names the columns, so its value is ignored. The second has
  // three columns and no final line break, so columns must be found by name and the last line
  // still read. The third shows that "all" and the statistic names are matched with their exact
  // case.
  const struct {
    const char* text;
    const char* scaffolds;
  } cases[] = {
      {"# Assembly name:  B\nall\tall\tall\tall\tscaffold-count\t5\n", ""},
      {"# unit-name\tstatistic\tvalue\nall\tscaffold-count\t7", "7"},
      {"# unit-name\tstatistic\tvalue\nALL\tscaffold-count\t7\nall\tScaffold-count\t8\n", ""},
  };
  for (const auto& c : cases) {
    TTorvaneTable table;
    // Row 0 is for the headers and row 1 receives the values.
    table.SetRowCount(2);
    const fs::path file = WriteTestFile("stats.txt", c.text);
    ASSERT_NO_THROW(TGenome::ParseAssemblyStats(file.string(), 1, table)) << c.text;
    EXPECT_EQ(table.getCellByCol(1, "scaffold-count"), c.scaffolds) << c.text;
    // The statistics columns are created even when the text supplies no value for them.
    EXPECT_GE(table.FindColumn("total-length"), 0);
  }
}

TEST(FtpListing, MachineAndUnixListingsAreRead) {
  // Two listing styles are mixed. In the first the name follows the "; " after the facts and may
  // contain spaces; in the second it is the last field, and a link loses its " -> target". The
  // "total 12" line gives no entry, so seven lines make six items, with the "." entry at index 0.
  const auto items = TFtpClient::ParseListing(
      "type=cdir;perm=el; .\r\ntype=file;size=1234;modify=20200101; a b.fna.gz\r\n"
      "type=dir;modify=1; sub\r\n"
      "-rw-r--r--   1 ftp ftp      77 Jan 01 12:00 README\n"
      "drwxr-xr-x   2 ftp ftp    4096 Jan 01 12:00 folder\n"
      "lrwxrwxrwx   1 ftp ftp      10 Jan 01 12:00 link -> target\n"
      "total 12\n");
  ASSERT_EQ(items.size(), 6u);
  EXPECT_EQ(items[1].Name, "a b.fna.gz");
  EXPECT_EQ(items[1].Size, 1234);
  EXPECT_TRUE(items[1].IsFile);
  EXPECT_FALSE(items[2].IsFile);
  EXPECT_EQ(items[3].Name, "README");
  EXPECT_EQ(items[3].Size, 77);
  EXPECT_TRUE(items[3].IsFile);
  EXPECT_FALSE(items[4].IsFile);
  EXPECT_EQ(items[5].Name, "link");
  // Two dots are refused anywhere in a name, even in "x..y", where they would not leave the
  // folder.
  for (const char* bad : {"", ".", "..", "../evil", "a/b", "a\\b", "a\rb", "x..y"})
    EXPECT_FALSE(IsSafeFtpName(bad)) << bad;
  EXPECT_TRUE(IsSafeFtpName("GCF_1_A"));
  // Scheme and path are cut off, but a port stays with the host.
  EXPECT_EQ(FtpHostOf("https://ftp.ncbi.nlm.nih.gov/genomes"), "ftp.ncbi.nlm.nih.gov");
  EXPECT_EQ(FtpHostOf("ftp://127.0.0.1:2121"), "127.0.0.1:2121");
}

TEST(GenomeBlock, RoundTripAndValidation) {
  legacy::TRamLog log;
  TTorvaneTable table;
  TGenome task(&table, &log);
  EXPECT_EQ(task.ValidateUserInput(), "");
  task.DirPrefix = "G_";
  const auto file = TestHome() / "g.bin";
  {
    legacy::TWriteCachedStream out(file);
    task.WriteTo(out);
  }
  const std::string bytes = ReadFileBytes(file);
  // The last 1031 bytes belong to this class: a 4-byte count, the two characters of "G_", one 0xFF
  // byte and 1024 zeros. Just the tail is compared, because other task data comes before it.
  const std::string level = Counted("G_") + std::string(1, '\xFF') + std::string(1024, '\0');
  EXPECT_EQ(bytes.substr(bytes.size() - level.size()), level);
  TGenome loaded(&table, &log);
  {
    legacy::TReadCachedStream in(file);
    ASSERT_TRUE(loaded.ReadFrom(in));
  }
  EXPECT_EQ(loaded.DirPrefix, "G_");
  EXPECT_EQ(loaded.ColOutput, "Local genome folder");
  loaded.DirPrefix.clear();
  EXPECT_EQ(loaded.ValidateUserInput(), "\"Outpu folder prefix\" field is empty!");
}

} // namespace
