#pragma once
// Starts eutils_server.py on 127.0.0.1 for the length of a test: the answers of the E-utilities
// services are set per service (and per query value), and every request's path with its query is
// logged as the request line held it, so that tests compare the requests verbatim.
#include "platform/ProcessSpawn.h"
#include "platform/testing/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace pipeline_test {

class FakeEUtilsServer {
public:
  using TParams = std::map<std::string, std::string>;

  FakeEUtilsServer()
      : folder_(testing_support::TestHome() / "eutils-fake"), routes_(folder_ / "routes.json"),
        log_(folder_ / "requests.jsonl") {
    // Requests to the fake never go through a proxy of the environment.
    ::setenv("no_proxy", "127.0.0.1,localhost", 1);
    std::filesystem::create_directories(folder_);
    WriteRoutes();
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe failed");
    platform::SpawnOptions options;
    options.stdoutFd = fds[1];
    options.newProcessGroup = true;
    std::string error;
    const bool started = platform::SpawnProcess(
        {"python3", Script(), "--routes", routes_.string(), "--log", log_.string()}, options, pid_,
        error);
    ::close(fds[1]);
    if (started) port_ = std::atoi(ReadLine(fds[0]).c_str());
    ::close(fds[0]);
    if (!started) throw std::runtime_error("cannot start the fake E-utilities: " + error);
    if (port_ <= 0) {
      platform::KillProcess(pid_, true, 200);
      throw std::runtime_error("the fake E-utilities did not report its port");
    }
  }
  ~FakeEUtilsServer() { platform::KillProcess(pid_, true, 200); }
  FakeEUtilsServer(const FakeEUtilsServer&) = delete;
  FakeEUtilsServer& operator=(const FakeEUtilsServer&) = delete;

  // The base address that the tasks put before "/entrez/eutils/...".
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Service (e.g. "elink.fcgi") answers Body when every query value of Params matches; earlier
  // answers take precedence.
  void Serve(const std::string& Service, const std::string& Body, const TParams& Params = {},
             int Status = 200) {
    routes_json_.push_back(
        {{"service", Service}, {"params", Params}, {"body", Body}, {"status", Status}});
    WriteRoutes();
  }
  void ServeFile(const std::string& Service, const std::filesystem::path& File,
                 const TParams& Params = {}) {
    routes_json_.push_back({{"service", Service}, {"params", Params}, {"file", File.string()}});
    WriteRoutes();
  }
  void ClearAnswers() {
    routes_json_ = nlohmann::json::array();
    WriteRoutes();
  }

  // The path with its query of every request so far, oldest first.
  std::vector<std::string> Requests() const {
    std::vector<std::string> paths;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);)
      paths.push_back(nlohmann::json::parse(line).at("path").get<std::string>());
    return paths;
  }

  static std::string Script() {
    return QUARN_SOURCE_DIR "/apps/pipeline/tests/fakes/eutils_server.py";
  }

private:
  void WriteRoutes() const {
    const std::filesystem::path temporary = routes_.string() + ".new";
    std::ofstream(temporary) << routes_json_.dump();
    std::filesystem::rename(temporary, routes_); // the server never reads half a file
  }
  static std::string ReadLine(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0 && ::read(fd, &c, 1) == 1 && c != '\n')
      line += c;
    return line;
  }

  std::filesystem::path folder_;
  std::filesystem::path routes_;
  std::filesystem::path log_;
  nlohmann::json routes_json_ = nlohmann::json::array();
  pid_t pid_ = -1;
  int port_ = 0;
};

} // namespace pipeline_test
