/*
 * Gives each test its own folder through a gtest listener: the start hook makes it and points the
 * environment at it, the end hook deletes it, and g_home carries the path between them and to the
 * file helpers. Outside a running test g_home is empty, so WriteTestFile() would then write
 * relative to the current folder. The process helpers read /proc and need no test folder.
 */
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {
namespace {

fs::path g_home;

class FreshHomeListener : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override {
    // The temp folder of the process, not the previous test's (TMPDIR points there).
    static const fs::path baseTemp = fs::temp_directory_path();
    // mkdtemp replaces the six X in place, so the string must be writable and holds the real path
    // afterwards.
    std::string templ = (baseTemp / "quarn-test-XXXXXX").string();
    if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
    g_home = templ;
    const std::pair<const char*, const char*> dirs[] = {
        {"XDG_CONFIG_HOME", ".config"},     {"XDG_DATA_HOME", ".local/share"},
        {"XDG_CACHE_HOME", ".cache"},       {"XDG_RUNTIME_DIR", "run"},
        {"XDG_STATE_HOME", ".local/state"}, {"TMPDIR", "tmp"}};
    setenv("HOME", g_home.c_str(), 1);
    for (const auto& [var, sub] : dirs) {
      const fs::path p = g_home / sub;
      fs::create_directories(p);
      setenv(var, p.c_str(), 1);
    }
    // create_directories follows the umask, but a runtime folder has to be open to its owner alone
    // (0700).
    fs::permissions(g_home / "run", fs::perms::owner_all, fs::perm_options::replace);
  }
  void OnTestEnd(const ::testing::TestInfo&) override {
    // With an error code, a folder that cannot be fully removed does not throw out of the
    // listener.
    std::error_code ec;
    if (!g_home.empty()) fs::remove_all(g_home, ec);
    g_home.clear();
  }
};

} // namespace

const fs::path& TestHome() { return g_home; }

fs::path TestDataDir() {
#ifdef QUARN_TESTDATA_DIR
  return fs::path(QUARN_TESTDATA_DIR);
#else
  return fs::path("../shared/testdata");
#endif
}

fs::path WriteTestFile(const std::string& relativeName, const std::string& bytes) {
  const fs::path p = g_home / relativeName;
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return p;
}

std::string ReadFileBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The calling process is looked at too, so Text must not be part of its own command line.
bool ProcessRunsWith(const std::string& Text) {
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator("/proc", ec))
    if (ReadFileBytes(entry.path() / "cmdline").find(Text) != std::string::npos) return true;
  return false;
}

// Looks before it checks the time, so a limit of 0 still gives one look.
bool NoProcessWithin(const std::string& Text, int Milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Milliseconds);
  while (ProcessRunsWith(Text)) {
    if (std::chrono::steady_clock::now() > end) return false;
    ::usleep(10000);
  }
  return true;
}

void InstallTestEnvironment() {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshHomeListener);
}

} // namespace testing_support
