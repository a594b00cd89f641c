// The developer driver asmrun: one assembly run over files, printed as one JSON object.
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/CommandTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing_support::TestDataDir;
using testing_support::TestHome;

fs::path Asmrun() { return fs::path(QUARN_BIN_DIR) / "asmrun"; }

std::string Quoted(const std::string& Text) { return "'" + Text + "'"; }

// Runs asmrun in Folder with the arguments and parses what it prints.
json RunAsmrun(const fs::path& Folder, const std::vector<std::string>& Args) {
  std::string command = "cd " + Quoted(Folder.string()) + " && " + Quoted(Asmrun().string());
  for (const std::string& arg : Args)
    command += " " + Quoted(arg);
  const std::string out = command_test::CommandOutput(command);
  EXPECT_TRUE(json::accept(out)) << command << "\n" << out;
  return json::accept(out) ? json::parse(out) : json();
}

std::string SangerPair(const std::string& Side) {
  return (TestDataDir() / "sanger-pairs" / ("Dmel_BBDCN941-10_" + Side + ".ab1")).string();
}

class AsmrunTest : public ::testing::Test {
protected:
  void SetUp() override {
    if (!fs::exists(Asmrun())) GTEST_SKIP() << "asmrun is not built";
  }
};

// File names and texts that are not valid UTF-8 come out with U+FFFD, not as an abort.
TEST_F(AsmrunTest, BytesThatAreNotUtf8AreReplaced) {
  const fs::path folder = TestHome() / "in";
  fs::create_directories(folder);
  const fs::path odd = folder / "r\xE9"
                                "ad_F.ab1";
  fs::copy_file(SangerPair("1_F"), odd);
  const json out = RunAsmrun(TestHome(), {"--out", "out", odd.string(), SangerPair("2_R")});
  ASSERT_TRUE(out.is_object());
  EXPECT_TRUE(out["ok"]);
  EXPECT_EQ(out["assembled"], 2);
  EXPECT_NE(out.dump().find("r\xEF\xBF\xBD"
                            "ad_F"),
            std::string::npos);
}

// "." and "x/.." name the project after the folder they stand for.
TEST_F(AsmrunTest, TheProjectIsNamedAfterTheFoldersRealName) {
  for (const std::string& out : {std::string("."), std::string("sub/..")}) {
    SCOPED_TRACE(out);
    const fs::path folder = TestHome() / ("job" + std::to_string(out.size()));
    fs::create_directories(folder / "sub");
    const json result = RunAsmrun(folder, {"--out", out, SangerPair("1_F"), SangerPair("2_R")});
    ASSERT_TRUE(result.is_object());
    EXPECT_TRUE(result["ok"]);
    EXPECT_TRUE(fs::is_regular_file(folder / folder.filename()));
    EXPECT_TRUE(fs::is_regular_file(folder / ("Log - " + folder.filename().string() + ".txt")));
  }
}

// --reopen loads the saved project into a new job, recomputes its consensus and reports the
// contig it gets: the run's own, in a mutation task too.
TEST_F(AsmrunTest, AReopenedProjectGivesTheSameContig) {
  for (const std::string task : {"1", "2"}) {
    SCOPED_TRACE(task);
    const json out = RunAsmrun(TestHome(), {"--task", task, "--reopen", "--out", "t" + task,
                                            SangerPair("1_F"), SangerPair("2_R")});
    ASSERT_TRUE(out.is_object());
    EXPECT_TRUE(out["ok"]);
    ASSERT_TRUE(out.contains("reopened_contig"));
    EXPECT_FALSE(out["contig"].get<std::string>().empty());
    EXPECT_EQ(out["reopened_contig"], out["contig"]);
  }
  const json plain =
      RunAsmrun(TestHome(), {"--out", "plain", SangerPair("1_F"), SangerPair("2_R")});
  EXPECT_FALSE(plain.contains("reopened_contig"));
}

} // namespace
