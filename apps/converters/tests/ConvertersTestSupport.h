#pragma once
// Helpers of the converters' tests: running a program and reading what it printed, io_lib's
// scf_dump, and small SCF files.
#include "apps/converters/ScfObj.h"

#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace converters_test {

// Runs a shell command; its standard output and the exit code.
inline int RunCommand(const std::string& command, std::string* out = nullptr) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return -1;
  std::string text;
  char buffer[65536];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
    text.append(buffer, n);
  const int status = pclose(pipe);
  if (out) *out = text;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string Quote(const std::string& text) { return "'" + text + "'"; }

// The built Varnex program.
inline std::string VarnexProgram() {
  return (std::filesystem::path(QUARN_BIN_DIR) / "Varnex").string();
}

// What scf_dump prints of one section ("Bases", "A_Trace", ...), one line per entry.
inline std::vector<std::string> ScfDumpSection(const std::filesystem::path& file,
                                               const std::string& section) {
  std::string out;
  RunCommand("scf_dump " + Quote(file.string()), &out);
  std::istringstream in(out);
  std::vector<std::string> lines;
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (line.starts_with("[")) {
      inside = line == "[" + section + "]";
      continue;
    }
    if (inside && !line.empty()) lines.push_back(line);
  }
  return lines;
}

// An SCF object with the bases, one peak every 3 points, and trace A as given (C, G, T derived).
inline void FillScf(converters::TScfObj& scf, const std::string& bases,
                    const std::vector<uint16_t>& trace) {
  scf.SetNrOfSamples(uint32_t(trace.size()));
  scf.SetNrOfBases(uint32_t(bases.size()));
  scf.SetVersion("3.00");
  scf.H.SampleSize = 2;
  scf.TraceA = trace;
  scf.TraceC.assign(trace.rbegin(), trace.rend());
  for (size_t k = 0; k < trace.size(); ++k) {
    scf.TraceG[k] = uint16_t(trace[k] + 1000);
    scf.TraceT[k] = uint16_t(trace[k] / 2);
  }
  for (size_t i = 1; i <= bases.size(); ++i) {
    scf.BaseArray[i].Ptr2Smpl = uint32_t(3 * i);
    scf.BaseArray[i].Base = bases[i - 1];
    scf.BaseArray[i].prob_A = uint8_t(i);
  }
}

} // namespace converters_test
