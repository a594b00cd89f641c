#pragma once
// Starts phast_server.py on 127.0.0.1 for the length of a test: posts get job IDs (chosen or
// numbered), progress requests walk through scripted states, result files are served as set,
// and every request is logged (a post with its decoded sequence).
#include "foundation/tests/fakes/FakeHttpServer.h"
#include "platform/testing/TestEnvironment.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pipeline_test {

struct PhastRequest {
  std::string method;
  std::string path;
  std::string contentType;
  std::string fastaSeq; // posts only
};

class FakePhastServer {
public:
  FakePhastServer()
      : folder_(Folder()), script_(folder_ / "script.json"), log_(folder_ / "requests.jsonl"),
        process_(Argv(script_, log_), "fake PHAST server") {}

  // The service's address (what the PHAST setting holds).
  std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(process_.Port()); }

  // Replaces the script (see phast_server.py); the next request reads it.
  void SetScript(const nlohmann::json& Script) {
    const std::filesystem::path temporary = script_.string() + ".new";
    std::ofstream(temporary) << Script.dump();
    std::filesystem::rename(temporary, script_); // the server never reads half a file
  }

  std::vector<PhastRequest> Requests() const {
    std::vector<PhastRequest> requests;
    std::ifstream in(log_);
    for (std::string line; std::getline(in, line);) {
      // A line the server is still writing is left for the next look.
      const auto entry = nlohmann::json::parse(line, nullptr, false);
      if (entry.is_discarded()) continue;
      requests.push_back({entry.at("method"), entry.at("path"), entry.at("content_type"),
                          entry.value("fasta_seq", std::string())});
    }
    return requests;
  }
  // The requests of one method.
  std::vector<PhastRequest> Requests(const std::string& Method) const {
    std::vector<PhastRequest> out;
    for (PhastRequest& r : Requests())
      if (r.method == Method) out.push_back(std::move(r));
    return out;
  }

  static std::string Script() {
    return QUARN_SOURCE_DIR "/apps/pipeline/tests/fakes/phast_server.py";
  }

private:
  static std::filesystem::path Folder() {
    const auto folder = testing_support::TestHome() / "phast-fake";
    std::filesystem::create_directories(folder);
    return folder;
  }
  // Starts with an empty script: every post "ok", every job ready at once, no result files.
  static std::vector<std::string> Argv(const std::filesystem::path& script,
                                       const std::filesystem::path& log) {
    std::ofstream(script) << "{}";
    return {"python3", Script(), "--script", script.string(), "--log", log.string()};
  }

  std::filesystem::path folder_;
  std::filesystem::path script_;
  std::filesystem::path log_;
  testing_support::FakeServerProcess process_;
};

} // namespace pipeline_test
