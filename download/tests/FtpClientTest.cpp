/*
 * Runs the FTP client against a fake server that serves files from a folder of its own. Each
 * transfer test writes a file below the server's root, connects, and compares what arrives in the
 * test's home folder, or the times reported, with what was written. The command log of the server
 * shows what the client really sent. The parser test needs no server, since ParseListing is
 * static.
 */
#include "download/FtpClient.h"
#include "download/tests/fakes/FakeFtpServer.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>
#include <sys/time.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using download::EFtpError;
using download::TFtpClient;
using download_test::FakeFtpServer;
using testing_support::ReadFileBytes;
using testing_support::TestHome;

namespace {

// The i / 251 term keeps the pattern from repeating every 256 bytes: byte 0 is 0, while byte 256
// is (1792 + 1) & 0xFF = 1. A piece written 256 bytes off its place therefore shows up in the
// comparison.
std::string Bytes(size_t count) {
  std::string bytes(count, '\0');
  for (size_t i = 0; i < count; ++i)
    bytes[i] = static_cast<char>((i * 7 + i / 251) & 0xFF);
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(FtpClient, ResumesAPartialFileToItsExactBytesWithRest) {
  FakeFtpServer server;
  const std::string content = Bytes(300000);
  WriteFile(server.Root() / "blast/db/nt.00.tar.gz", content);
  const fs::path local = TestHome() / "nt.00.tar.gz";
  WriteFile(local, content.substr(0, 123456));

  TFtpClient ftp;
  ftp.Host = download::FtpHostOf(server.Address());
  ASSERT_TRUE(ftp.Connect()) << ftp.LastError();
  int64_t lastWork = 0;
  ftp.OnWork = [&](int64_t bytes) { lastWork = bytes; };
  ftp.DownloadResume("/blast/db/", "nt.00.tar.gz", local.string());
  EXPECT_EQ(ReadFileBytes(local), content);
  // The count includes the part already on disk; the bytes fetched alone would be 300000 - 123456
  // = 176544.
  EXPECT_EQ(lastWork, 300000);
  // Equal content does not prove a continued transfer, because fetching the whole file again would
  // give the same bytes. The REST command with the partial file's length does.
  bool rest = false;
  for (const std::string& line : server.Commands())
    rest = rest || line == "REST 123456";
  EXPECT_TRUE(rest);

  // A complete file stays as it is.
  ftp.DownloadResume("/blast/db/", "nt.00.tar.gz", local.string());
  EXPECT_EQ(ReadFileBytes(local), content);
  EXPECT_TRUE(ftp.ResumeSupported());

  // A local file longer than the server's (the server's copy was replaced by a shorter one)
  // is fetched whole.
  WriteFile(local, content + "left over from an older copy");
  ftp.DownloadResume("/blast/db/", "nt.00.tar.gz", local.string());
  EXPECT_EQ(ReadFileBytes(local), content);
}

TEST(FtpClient, ListingAndMdtmGiveTheModificationTime) {
  FakeFtpServer server;
  const fs::path file = server.Root() / "blast/db/nt.00.tar.gz";
  WriteFile(file, "abc");
  const std::time_t when = 1700000000; // 2023-11-14 22:13:20 UTC
  const timeval times[2] = {{when, 0}, {when, 0}};
  ASSERT_EQ(::utimes(file.c_str(), times), 0);
  TFtpClient ftp;
  ftp.Host = download::FtpHostOf(server.Address());
  ASSERT_TRUE(ftp.Connect());
  const auto items = ftp.List("/blast/db/");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].Modified, when);
  EXPECT_EQ(items[0].Size, 3);
  EXPECT_EQ(ftp.ModifiedTime("/blast/db/", "nt.00.tar.gz"), when);
  // A missing file has to raise; 0 is kept for a server that gives no time.
  EXPECT_THROW(ftp.ModifiedTime("/blast/db/", "missing.tar.gz"), EFtpError);
}

TEST(FtpClient, AbortFromAnotherThreadEndsADownloadAndKeepsWhatArrived) {
  FakeFtpServer slow{20000};
  WriteFile(slow.Root() / "big.tar.gz", Bytes(400000));
  const fs::path local = TestHome() / "big.tar.gz";
  TFtpClient ftp;
  ftp.Host = download::FtpHostOf(slow.Address());
  ftp.PumpMessages = false;
  // Connects before the thread starts: a failed ASSERT returns at once, and destroying a
  // std::thread that was not joined would terminate the program.
  ASSERT_TRUE(ftp.Connect());
  std::thread stopper([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    ftp.Abort();
  });
  const auto started = std::chrono::steady_clock::now();
  try {
    ftp.DownloadResume("/", "big.tar.gz", local.string());
    ADD_FAILURE() << "the download was not aborted";
  } catch (const EFtpError& e) {
    EXPECT_NE(std::string(e.what()).find("Aborted."), std::string::npos) << e.what();
  }
  stopper.join();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
  EXPECT_FALSE(ftp.Connected());
  // A size below the full 400000 shows that the abort came in mid-transfer. file_size throws when
  // the file is missing, so this also checks that the partial file was kept.
  EXPECT_LT(fs::file_size(local), 400000u);
  // The next connection starts clean.
  EXPECT_TRUE(ftp.Connect());
  EXPECT_FALSE(ftp.AbortRequested());
}

TEST(FtpClient, ParsesTheModifyFactOfAMachineListing) {
  // One text mixes both listing styles, so the style has to be recognised line by line.
  // 20240131120000 is read as UTC and gives 1706702400; an unreadable modify fact costs the item
  // its time, not its place in the list; the Unix-style line yields 0 although it shows a date.
  const auto items =
      TFtpClient::ParseListing("type=file;size=5;modify=20240131120000; nt.00.tar.gz\r\n"
                               "type=file;size=5;modify=garbage; nt.01.tar.gz\r\n"
                               "-rw-r--r-- 1 ftp ftp 7 Jan 01 12:00 old.tar.gz\r\n");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Modified, 1706702400);
  EXPECT_EQ(items[1].Modified, 0);
  EXPECT_EQ(items[2].Modified, 0);
}
