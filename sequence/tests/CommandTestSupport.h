#pragma once
// Helpers of the tests that run another program: its output, and the developer driver seqdump.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

namespace command_test {

// Runs a shell command. False when it cannot be started; else its output and its exit status
// as pclose gives it.
inline bool RunCommand(const std::string& command, std::string& out, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return false;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    out.append(buffer, n);
  status = pclose(pipe);
  return true;
}

// What a command prints, whatever its exit status.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  int status = 0;
  RunCommand(command, out, status);
  return out;
}

inline std::filesystem::path Seqdump() { return std::filesystem::path(QUARN_BIN_DIR) / "seqdump"; }

// Runs seqdump with the arguments; it must exit with 0, whether or not a file was accepted, and
// print one JSON object.
inline nlohmann::json RunSeqdump(std::initializer_list<std::string> args) {
  std::string command = "'" + Seqdump().string() + "'";
  for (const std::string& a : args)
    command += " '" + a + "'";
  std::string out;
  int status = 0;
  if (!RunCommand(command, out, status)) return {};
  EXPECT_EQ(status, 0) << command;
  return nlohmann::json::parse(out);
}

// The seqdump tests are skipped where the driver is not built.
class SeqdumpTestBase : public testing::Test {
protected:
  void SetUp() override {
    if (!std::filesystem::exists(Seqdump())) GTEST_SKIP() << "seqdump is not built";
  }
};

} // namespace command_test
