#pragma once
// Starts tests/fakes/http_server.py on 127.0.0.1 for the length of a test: files of a folder,
// an echo of the request, chosen statuses, large, endless and stalling answers, redirects, and a
// log of every request. FakeServerProcess starts any such local server script. Header-only, so
// that any test binary can include it.
#include "platform/ProcessSpawn.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct FakeHttpRequest {
  std::string method;
  std::string path;
  std::vector<std::pair<std::string, std::string>> headers; // in the order received
  std::string body;
  // The value of the first header of that name (ASCII case ignored), empty when absent.
  std::string Header(const std::string& name) const {
    for (const auto& [key, value] : headers)
      if (key.size() == name.size() &&
          std::equal(key.begin(), key.end(), name.begin(),
                     [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
        return value;
    return {};
  }
};

// A local test server started as a process of its own: argv starts it, it prints its port on
// the first line of its output, and it is ended with the object.
class FakeServerProcess {
public:
  FakeServerProcess(const std::vector<std::string>& argv, const std::string& what) {
    // Requests to a fake server never go through a proxy of the environment.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    platform::SpawnOptions options;
    options.stdoutFd = fds[1];
    options.newProcessGroup = true;
    std::string error;
    const bool started = platform::SpawnProcess(argv, options, pid_, error);
    ::close(fds[1]);
    if (!started) {
      ::close(fds[0]);
      throw std::runtime_error("cannot start the " + what + ": " + error);
    }
    port_ = std::atoi(ReadLine(fds[0]).c_str());
    ::close(fds[0]);
    if (port_ <= 0) {
      platform::KillProcess(pid_, true, 200);
      throw std::runtime_error("the " + what + " did not report its port");
    }
  }
  ~FakeServerProcess() { platform::KillProcess(pid_, true, 200); }
  FakeServerProcess(const FakeServerProcess&) = delete;
  FakeServerProcess& operator=(const FakeServerProcess&) = delete;

  int Port() const { return port_; }

private:
  static std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }

  pid_t pid_ = -1;
  int port_ = 0;
};

class FakeHttpServer {
public:
  // Serves the files of root; with a certificate and key it speaks https.
  explicit FakeHttpServer(const std::filesystem::path& root,
                          const std::filesystem::path& tlsCert = {},
                          const std::filesystem::path& tlsKey = {})
      : log_(root / ".requests.jsonl"),
        process_(Argv(root, log_, tlsCert, tlsKey), "fake HTTP server") {}

  int Port() const { return process_.Port(); }
  // "http://127.0.0.1:<port>" + path (path starts with '/').
  std::string Url(const std::string& path, const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(Port()) + path;
  }

  // Every request received so far, oldest first.
  std::vector<FakeHttpRequest> Requests() const {
    std::vector<FakeHttpRequest> requests;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      const auto entry = nlohmann::json::parse(line);
      FakeHttpRequest r;
      r.method = entry.at("method").get<std::string>();
      r.path = entry.at("path").get<std::string>();
      for (const auto& h : entry.at("headers"))
        r.headers.emplace_back(h.at(0).get<std::string>(), h.at(1).get<std::string>());
      r.body = entry.at("body").get<std::string>();
      requests.push_back(std::move(r));
    }
    return requests;
  }

  static std::string Script() { return QUARN_SOURCE_DIR "/foundation/tests/fakes/http_server.py"; }

private:
  static std::vector<std::string> Argv(const std::filesystem::path& root,
                                       const std::filesystem::path& log,
                                       const std::filesystem::path& tlsCert,
                                       const std::filesystem::path& tlsKey) {
    std::filesystem::create_directories(root);
    std::vector<std::string> argv = {"python3",     Script(), "--root",
                                     root.string(), "--log",  log.string()};
    if (!tlsCert.empty()) argv.insert(argv.end(), {"--tls", tlsCert.string(), tlsKey.string()});
    return argv;
  }

  std::filesystem::path log_;
  FakeServerProcess process_;
};

} // namespace testing_support
