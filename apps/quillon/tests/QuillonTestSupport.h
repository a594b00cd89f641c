#pragma once
// Helpers of the engine's tests: small read files, the reads of a file, the driver's JSON.
#include "apps/quillon/NGCubeProc.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/CommandTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace quillon_test {

struct RRead {
  std::string Name, Bases, Quality; // Quality empty: every base at ':' (25, Sanger)
};

inline std::string FastqText(const std::vector<RRead>& reads) {
  std::string text;
  for (const RRead& r : reads)
    text += "@" + r.Name + "\n" + r.Bases + "\n+\n" +
            (r.Quality.empty() ? std::string(r.Bases.size(), ':') : r.Quality) + "\n";
  return text;
}

inline std::string WriteFastq(const std::string& name, const std::vector<RRead>& reads) {
  return testing_support::WriteTestFile(name, FastqText(reads)).string();
}

inline std::string Out(const std::string& name) {
  return (testing_support::TestHome() / name).string();
}

// Every read of a file through the hub: "name bases" (the bases as written).
inline std::vector<std::string> ReadsOf(const std::string& file) {
  legacy::TNgCube hub;
  std::vector<std::string> lines;
  if (!hub.OpenFileR(file)) return {"unreadable"};
  hub.ParserR->GoToFirstSample();
  while (!hub.ParserR->ReadCompleted) {
    const legacy::TSample* read = hub.ParserR->ReadNextSample();
    lines.push_back(read->Name + " " + read->Bases);
  }
  return lines;
}

// The names of the reads of a file.
inline std::vector<std::string> NamesOf(const std::string& file) {
  std::vector<std::string> names;
  for (const std::string& line : ReadsOf(file))
    names.push_back(line.substr(0, line.find(' ')));
  return names;
}

inline std::filesystem::path Ngsdump() { return std::filesystem::path(QUARN_BIN_DIR) / "ngsdump"; }

inline std::string Quoted(const std::string& text) { return "'" + text + "'"; }

// Runs ngsdump with the arguments and parses its one JSON line.
inline nlohmann::json RunNgsdump(const std::string& args) {
  const std::string out = command_test::CommandOutput(Quoted(Ngsdump().string()) + " " + args);
  try {
    return nlohmann::json::parse(out);
  } catch (const std::exception&) {
    ADD_FAILURE() << "no JSON from ngsdump " << args << ":\n" << out;
    return {};
  }
}

// True when a program is on the PATH.
inline bool HaveProgram(const std::string& name) {
  return command_test::CommandOutput("command -v " + name + " 2>/dev/null").size() > 0;
}

} // namespace quillon_test
