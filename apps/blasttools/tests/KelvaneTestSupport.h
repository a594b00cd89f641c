/*
 * Builds what the catalogue tests need: a local FTP server, a client pointed at it, a log in
 * memory and a catalogue joined to both. A test puts volumes, and checksum files where it wants
 * them, into the server's database folder, then works on the catalogue and reads the log text. The
 * catalogue's own temporary and database folders lie under the test home and exist before the
 * first call.
 */
#pragma once
// A catalogue wired to a local FTP server with a "/blast/db/" folder, and real volumes made with
// the system's tar.
#include "apps/blasttools/uBlastKelvane.h"
#include "download/FtpClient.h"
#include "download/Md5.h"
#include "download/tests/fakes/FakeFtpServer.h"
#include "foundation-legacy/RamLog.h"
#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace kelvane_test {

namespace fs = std::filesystem;

inline void WriteFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// A gzip-compressed tar in Folder holding the named files with the given contents.
inline fs::path MakeVolume(const fs::path& Folder, const std::string& Name,
                           const std::vector<std::pair<std::string, std::string>>& Files) {
  const fs::path source = testing_support::TestHome() / ("src-" + Name);
  // The -C switch makes tar read from the source folder, so the names appended below enter the
  // archive as given: nt.00.nhr, without the src- folder in front.
  std::vector<std::string> argv = {"tar", "-czf", (Folder / Name).string(), "-C", source.string()};
  for (const auto& [file, bytes] : Files) {
    WriteFile(source / file, bytes);
    argv.push_back(file);
  }
  fs::create_directories(Folder);
  pid_t pid = -1;
  std::string error;
  EXPECT_TRUE(platform::SpawnProcess(argv, {}, pid, error)) << error;
  int code = -1;
  platform::WaitForProcess(pid, code);
  EXPECT_EQ(code, 0);
  return Folder / Name;
}

// The checksum file a server publishes beside a volume.
inline void WriteChecksum(const fs::path& Volume) {
  // The digest is taken from the bytes on disk, so the volume must be complete before this is
  // called. For nt.00.tar.gz the checksum file is nt.00.tar.gz.md5.
  WriteFile(Volume.string() + ".md5",
            download::Md5OfFile(Volume) + "  " + Volume.filename().string() + "\n");
}

struct KelvaneFixture {
  explicit KelvaneFixture(int RateBytesPerSec = 0) : Server(RateBytesPerSec) {
    fs::create_directories(DbFolder());
    Ftp.Host = download::FtpHostOf(Server.Address());
    Ftp.PumpMessages = false;
    Ftp.TotalTimeoutSec = 0;
    Catalogue.Log = &Log;
    Catalogue.FTP = &Ftp;
    Catalogue.ReconnectDelayMs = 50;
    Catalogue.TempFolder = (testing_support::TestHome() / "temp").string() + "/";
    Catalogue.BlastDBFolder = (testing_support::TestHome() / "db").string() + "/";
    fs::create_directories(Catalogue.TempFolder);
    fs::create_directories(Catalogue.BlastDBFolder);
  }

  fs::path DbFolder() const { return Server.Root() / "blast/db"; }
  std::string LogText() const { return Log.GetText(); }
  bool Logged(const std::string& text) const { return LogText().find(text) != std::string::npos; }

  // The order of these members matters. Catalogue holds pointers to Log and Ftp, and as the last
  // one declared it is destroyed before them. A copied fixture would still point into the one it
  // was copied from.
  download_test::FakeFtpServer Server;
  download::TFtpClient Ftp;
  legacy::TRamLog Log;
  blasttools::TBlastKelvane Catalogue;
};

} // namespace kelvane_test
