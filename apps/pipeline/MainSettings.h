#pragma once
// The main window's settings as the program's INI file keeps them: window place, pages, log,
// BLAST folder, project options, system options and the NCBI identity. Read with the defaults a
// first start shows; written in the same order. Autostart is off until the user ticks it: the
// value here only mirrors the box, it never creates the login entry by itself.
#include <string>

namespace platform {
class IniFile;
}

namespace pipeline {

inline constexpr const char* kProgramTitle = "Torvane Visual Flowrigline";
inline constexpr const char* kDefaultNcbiEmail = "your.name@example.org";

struct TMainSettings {
  // [MainForm]
  int Left = 60;
  int Top = 230;
  int Width = 1200;
  int Height = 560;
  int LastTab = 0;
  int LastTask = 0;
  // [Log]
  int trkVerbosity = 3;
  bool chkAutoSwitch = true;
  int pnlLog = 300;
  // [Blast]: with a trailing delimiter.
  std::string edtBlastPath;
  // [Project]
  std::string LastProject;
  bool chkSaveEndTsk = false;
  bool chkAutoSave = false;
  bool chkDelEmpty = true;
  // [System]
  bool chkRunWithWin = false;
  bool chkBipLongOp = true;
  bool chkTrayMinim = true;
  // [NCBI]: milliseconds between requests, 20 to 2000000000.
  int snpTaskDelay = 300;
  std::string edtToolName = "Quenby";
  std::string edtEmail = kDefaultNcbiEmail;

  // Missing keys give the defaults above, DefaultProject for LastProject and DefaultBlastPath for
  // the BLAST folder. Values out of their range are brought into it.
  void Load(const platform::IniFile& Ini, const std::string& DefaultProject,
            const std::string& DefaultBlastPath);
  void Save(platform::IniFile& Ini) const;
};

} // namespace pipeline
