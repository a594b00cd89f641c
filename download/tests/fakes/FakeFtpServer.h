#pragma once
// Starts ftp_server.py (Debian's python3-pyftpdlib) on 127.0.0.1 for the length of a test: an
// anonymous, read-only server over a folder of the test's home, with a log of every command;
// RateBytesPerSec > 0 sends files that slowly.
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/testing/TestEnvironment.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace download_test {

class FakeFtpServer {
public:
  explicit FakeFtpServer(int RateBytesPerSec = 0)
      : root_(testing_support::TestHome() / "ftp-root"),
        log_(testing_support::TestHome() / "ftp-commands.log"),
        process_(Argv(root_, log_, RateBytesPerSec), "fake FTP server") {}

  std::string Address() const { return "ftp://127.0.0.1:" + std::to_string(process_.Port()); }
  const std::filesystem::path& Root() const { return root_; }
  // Every command line received so far.
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  static std::string Script() { return QUARN_SOURCE_DIR "/download/tests/fakes/ftp_server.py"; }

private:
  static std::vector<std::string> Argv(const std::filesystem::path& root,
                                       const std::filesystem::path& log, int rate) {
    std::filesystem::create_directories(root);
    // The Debian interpreter, which has the Debian package's modules.
    return {"/usr/bin/python3",  Script(), "--root", root.string(), "--log", log.string(), "--rate",
            std::to_string(rate)};
  }

  std::filesystem::path root_;
  std::filesystem::path log_;
  testing_support::FakeServerProcess process_;
};

} // namespace download_test
