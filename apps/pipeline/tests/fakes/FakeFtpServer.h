#pragma once
// Starts ftp_server.py (Debian's python3-pyftpdlib) on 127.0.0.1 for the length of a test: an
// anonymous, read-only server over a folder of the test's home, with a log of every command.
#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace pipeline_test {

class FakeFtpServer {
public:
  FakeFtpServer()
      : root_(testing_support::TestHome() / "ftp-root"),
        log_(testing_support::TestHome() / "ftp-commands.log") {
    std::filesystem::create_directories(root_);
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    platform::SpawnOptions options;
    options.stdoutFd = fds[1];
    options.newProcessGroup = true;
    std::string error;
    // The Debian interpreter, which has the Debian package's modules.
    const bool started = platform::SpawnProcess(
        {"/usr/bin/python3", Script(), "--root", root_.string(), "--log", log_.string()}, options,
        pid_, error);
    ::close(fds[1]);
    if (started) port_ = std::atoi(ReadLine(fds[0]).c_str());
    ::close(fds[0]);
    if (!started) throw std::runtime_error("cannot start the fake FTP server: " + error);
    if (port_ <= 0) {
      platform::KillProcess(pid_, true, 200);
      throw std::runtime_error("the fake FTP server did not report its port");
    }
  }
  ~FakeFtpServer() { platform::KillProcess(pid_, true, 200); }
  FakeFtpServer(const FakeFtpServer&) = delete;
  FakeFtpServer& operator=(const FakeFtpServer&) = delete;

  std::string Address() const { return "ftp://127.0.0.1:" + std::to_string(port_); }
  const std::filesystem::path& Root() const { return root_; }
  // Every command line received so far.
  std::vector<std::string> Commands() const {
    std::vector<std::string> lines;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }

  static std::string Script() {
    return QUARN_SOURCE_DIR "/apps/pipeline/tests/fakes/ftp_server.py";
  }

private:
  static std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }

  std::filesystem::path root_;
  std::filesystem::path log_;
  pid_t pid_ = -1;
  int port_ = 0;
};

} // namespace pipeline_test
