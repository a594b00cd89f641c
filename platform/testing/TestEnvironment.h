#pragma once
// Hermetic tests: every test runs with HOME, the XDG folders and TMPDIR inside a fresh temporary
// folder of its own, removed after the test.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <string>

namespace testing_support {

// The fresh folder of the running test (its HOME).
const std::filesystem::path& TestHome();

// Root folder of the shared sample files (../shared/testdata beside the project).
std::filesystem::path TestDataDir();

// Writes bytes to a file below TestHome() and returns its path.
std::filesystem::path WriteTestFile(const std::string& relativeName, const std::string& bytes);

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// True while a process runs whose command line (its arguments joined by zero bytes) holds Text.
bool ProcessRunsWith(const std::string& Text);

// True when no such process is left within the time: a killed process takes a moment to go on a
// busy machine.
bool NoProcessWithin(const std::string& Text, int Milliseconds);

// The message of the exception that fn throws, or "(no exception)".
template <class F> std::string MessageOf(F&& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(no exception)";
}

// Deterministic pseudo-random bases.
inline std::string RandomBases(int length, uint32_t seed) {
  std::string bases;
  for (int i = 0; i < length; ++i) {
    seed = seed * 1664525u + 1013904223u;
    bases += "ACGT"[(seed >> 24) & 3];
  }
  return bases;
}

// Installs the listener that sets up the per-test folders; called by the test mains.
void InstallTestEnvironment();

} // namespace testing_support
