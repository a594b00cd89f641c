#pragma once
// Starts eutils_server.py on 127.0.0.1 for the length of a test: the answers of the E-utilities
// services are set per service (and per query value), and every request's path with its query is
// logged as the request line held it, so that tests compare the requests verbatim.
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/testing/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace pipeline_test {

class FakeEUtilsServer {
public:
  using TParams = std::map<std::string, std::string>;

  FakeEUtilsServer()
      : folder_(testing_support::TestHome() / "eutils-fake"), routes_(folder_ / "routes.json"),
        log_(folder_ / "requests.jsonl"), process_(Argv(), "fake E-utilities") {}

  // The base address that the tasks put before "/entrez/eutils/...".
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(process_.Port()); }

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
  // Called before the server starts: the folder and an empty answer list exist.
  std::vector<std::string> Argv() const {
    std::filesystem::create_directories(folder_);
    WriteRoutes();
    return {"python3", Script(), "--routes", routes_.string(), "--log", log_.string()};
  }

  std::filesystem::path folder_;
  std::filesystem::path routes_;
  std::filesystem::path log_;
  nlohmann::json routes_json_ = nlohmann::json::array();
  testing_support::FakeServerProcess process_;
};

} // namespace pipeline_test
