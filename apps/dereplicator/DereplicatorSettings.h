#pragma once
// Dereplicator's settings in its INI file: the window's place and page, the options, the end
// sound and how many times the slow-run note was shown.
#include "apps/dereplicator/DereplicationRun.h"

namespace platform {
class IniFile;
}

namespace dereplicator {

// The program's name: it names the application-data folder and the INI file in it.
inline constexpr const char* kAppName = "Murrel Sequence Dereplicator";

struct TDereplicatorSettings {
  TDereplicateOptions Options;
  bool Beep = true;     // chkBeep
  int WarningShown = 0; // the slow-run note's count; only grows
  bool Maximized = false;
  int Top = 50, Left = 50, Width = 1300, Height = 900;
  int Page = 0; // pgControl's active page
};

// Sections "Form", "Input", "Dereplicate", "Scores" and "Others"; every key missing or
// unreadable keeps its default.
TDereplicatorSettings ReadSettings(const platform::IniFile& Ini);
void WriteSettings(platform::IniFile& Ini, const TDereplicatorSettings& Settings);

} // namespace dereplicator
