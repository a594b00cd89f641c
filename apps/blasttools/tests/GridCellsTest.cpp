/*
 * Checks what a database row shows in the grid and how the connection to the FTP server is made.
 * GridCell turns a database, a column and an in-progress flag into a text and a colour, so the
 * first test changes one database step by step and reads the cells again. The second counts logins
 * on a local server to tell a new connection from a reused one, then tries a client that reaches
 * no server.
 */
#include "KelvaneTestSupport.h"

#include "apps/blasttools/GridCells.h"
#include "apps/blasttools/NcbiFtp.h"

using namespace blasttools;
using namespace kelvane_test;

TEST(GridCells, TextsAndColoursOfADatabaseRow) {
  TBlastKelvane catalogue;
  TBlastFile& nt = catalogue.Add();
  nt.Name = "nt";
  EXPECT_EQ(GridCell(nt, colNcbiDate, false).Text, "Not found!");
  EXPECT_EQ(GridCell(nt, colVolumes, false).Text, "File not found on server!");
  EXPECT_EQ(GridCell(nt, colDownloadDate, false).Text, "Never");
  EXPECT_EQ(GridCell(nt, colTotalSize, false).Text, "");
  for (int i = 0; i < 2; ++i)
    nt.AddVolume().Size = 3'000'000'000LL;
  nt.Volume(0).DownComplete = true;
  nt.GetIt = true;
  EXPECT_EQ(GridCell(nt, colGetIt, false).Text, "Yes");
  EXPECT_EQ(GridCell(nt, colGetIt, false).Color, kClMarked);
  EXPECT_EQ(GridCell(nt, colStatus, false).Color, kClDownloadPartial);
  EXPECT_EQ(GridCell(nt, colVolumes, false).Text, "1/2");
  // 6,000,000,000 / 1,048,576 = 5722.05, shown with one decimal; sizes of this order stay in MB.
  EXPECT_EQ(GridCell(nt, colTotalSize, false).Text, "5722.0 MB");
  // The flag takes the place of the date, though the volumes themselves have not changed.
  EXPECT_EQ(GridCell(nt, colDownloadDate, true).Text, "In progress");
  EXPECT_EQ(GridCell(nt, colDownloadDate, true).Color, kClInProgress);
  nt.UpdateAvailable = true;
  nt.DateOnFTP = 45000;
  EXPECT_EQ(GridCell(nt, colNcbiDate, false).Color, kClServerError);
  // Dates are day numbers with the time as a fraction; day 45000 is 15 March 2023.
  EXPECT_EQ(GridCell(nt, colNcbiDate, false).Text, "2023-03-15");
  // Day 44000 is before the server's 45000, so the download is old. That colour covers the whole
  // row, even the cell that was coloured as marked.
  nt.Volume(0).DateDownloaded = 44000;
  for (int col = 0; col < kGridColumns; ++col)
    EXPECT_EQ(GridCell(nt, col, false).Color, kClDownloadIsOld) << col;
  // The unit changes at 1024: 1023 stays in bytes, and 1536 / 1024 gives 1.5 KB.
  EXPECT_EQ(FormatDbSize(1023), "1023 bytes");
  EXPECT_EQ(FormatDbSize(1536), "1.5 KB");
  EXPECT_EQ(FormatDbSize(1048576), "1.0 MB");
}

TEST(NcbiFtpConnection, ConnectsOnceAndLogsWhyItCannot) {
  KelvaneFixture f;
  // The folder has to exist on the server; a missing one makes the call throw, as shown further
  // down.
  fs::create_directories(f.DbFolder());
  ASSERT_TRUE(ConnectToNcbiFtp(f.Ftp, kBlastDbFolder, f.Log));
  EXPECT_TRUE(f.Logged("Resume is supported by the server"));
  EXPECT_TRUE(f.Logged("Connected to " + f.Ftp.Host + "/blast/db/"));
  // Each login sends one USER command, so an unchanged count proves that the open connection was
  // reused.
  const size_t logins = [&] {
    size_t n = 0;
    for (const std::string& line : f.Server.Commands())
      n += line.starts_with("USER") ? 1 : 0;
    return n;
  }();
  // Connected already: true at once, whatever folder is asked for.
  EXPECT_TRUE(ConnectToNcbiFtp(f.Ftp, "/elsewhere/", f.Log));
  size_t after = 0;
  for (const std::string& line : f.Server.Commands())
    after += line.starts_with("USER") ? 1 : 0;
  EXPECT_EQ(after, logins);
  // Disconnected first, because an open connection would return true without trying the folder.
  f.Ftp.Disconnect();
  // A folder the server lacks is the caller's exception.
  EXPECT_THROW(ConnectToNcbiFtp(f.Ftp, "/elsewhere/", f.Log), download::EFtpError);

  download::TFtpClient down;
  down.Host = "127.0.0.1:1";
  down.PumpMessages = false;
  f.Log.Clear();
  // A server that cannot be reached gives false and log messages, while a missing folder throws.
  EXPECT_FALSE(ConnectToNcbiFtp(down, kBlastDbFolder, f.Log));
  EXPECT_EQ(f.Log.GetErrors().find("127.0.0.1:1/blast/db/") != std::string::npos, true);
  EXPECT_TRUE(f.Logged("Please make sure your firewall/antivirus program is not blocking this "
                       "program."));
  EXPECT_TRUE(f.Logged("Also notice that NCBI FTP server is often offline but usually not for a "
                       "long time. Try again in a few minutes."));
}
