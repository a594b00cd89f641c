#pragma once
// JSON helpers shared by the seqdump commands.
#include "foundation/clLogUtils.h"
#include "foundation/clRamLog.h"

#include <nlohmann/json.hpp>

#include <string>

namespace seqdump {

using json = nlohmann::ordered_json;

// The log as [{"level", "text"}], empty rows left out.
inline json LogJson(const foundation::TRamLog& log) {
  json lines = json::array();
  for (const std::string& raw : log.Lines()) {
    if (raw.size() < 2) continue; // empty rows
    lines.push_back(
        {{"level", foundation::VerbosityToText(foundation::TRamLog::LevelOfRawLine(raw))},
         {"text", foundation::TRamLog::TextOfRawLine(raw)}});
  }
  return lines;
}

// seqdump import|export|record ...: true when argv names one of them; Rc is then the exit code.
bool RunImportCommand(int argc, char** argv, int& Rc);

} // namespace seqdump
