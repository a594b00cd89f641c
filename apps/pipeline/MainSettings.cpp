/*
 * Moves the main window's settings between TMainSettings and an INI file, one key per field. Load
 * and Save must use the same section and key for a field, or a saved value comes back as its
 * default. Ranges are enforced only while loading, so the rest of the program gets bounded values
 * from a file edited by hand.
 */
#include "apps/pipeline/MainSettings.h"

#include "foundation-legacy/FoundationServices.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace pipeline {

void TMainSettings::Load(const platform::IniFile& Ini, const std::string& DefaultProject,
                         const std::string& DefaultBlastPath) {
  // The literals here repeat the initialisers in the header, so a changed default has to be
  // changed in both places. The position is taken as stored, even when negative.
  Left = Ini.ReadInteger("MainForm", "Left", 60);
  Top = Ini.ReadInteger("MainForm", "Top", 230);
  // Width and height have a lower limit only: a stored width of 50 becomes 200, while 5000 stays.
  Width = std::max(200, Ini.ReadInteger("MainForm", "Width", 1200));
  Height = std::max(150, Ini.ReadInteger("MainForm", "Height", 560));
  LastTab = Ini.ReadInteger("MainForm", "LastTab", 0);
  LastTask = Ini.ReadInteger("MainForm", "LastTask", 0);
  // A stored 0 becomes 1 and a stored 9 becomes 6.
  trkVerbosity = std::clamp(Ini.ReadInteger("Log", "trkVerbosity", 3), 1, 6);
  chkAutoSwitch = Ini.ReadBool("Log", "chkAutoSwitch", true);
  pnlLog = std::max(20, Ini.ReadInteger("Log", "pnlLog", 300));
  edtBlastPath =
      legacy::TrailPathDelimiter(Ini.ReadString("Blast", "edtBlastPath", DefaultBlastPath));
  LastProject = Ini.ReadString("Project", "LastProject", DefaultProject);
  chkSaveEndTsk = Ini.ReadBool("Project", "chkSaveEndTsk", false);
  chkAutoSave = Ini.ReadBool("Project", "chkAutoSave", false);
  chkDelEmpty = Ini.ReadBool("Project", "chkDelEmpty", true);
  chkRunWithWin = Ini.ReadBool("System", "chkRunWithWin", false);
  chkBipLongOp = Ini.ReadBool("System", "chkBipLongOp", true);
  chkTrayMinim = Ini.ReadBool("System", "chkTrayMinim", true);
  // The lower limit keeps a stored 0 or negative number from removing the pause between requests;
  // the upper one still fits a 32-bit int.
  snpTaskDelay = std::clamp(Ini.ReadInteger("NCBI", "snpTaskDelay", 300), 20, 2000000000);
  edtToolName = Ini.ReadString("NCBI", "edtToolName", "Quenby");
  edtEmail = Ini.ReadString("NCBI", "edtEmail", kDefaultNcbiEmail);
}

void TMainSettings::Save(platform::IniFile& Ini) const {
  // Values are written unchecked: a width of 120 set in memory is stored as 120 and becomes 200 at
  // the next Load.
  Ini.WriteInteger("MainForm", "Top", Top);
  Ini.WriteInteger("MainForm", "Left", Left);
  Ini.WriteInteger("MainForm", "Width", Width);
  Ini.WriteInteger("MainForm", "Height", Height);
  Ini.WriteInteger("MainForm", "LastTab", LastTab);
  Ini.WriteInteger("MainForm", "LastTask", LastTask);
  Ini.WriteInteger("Log", "trkVerbosity", trkVerbosity);
  Ini.WriteBool("Log", "chkAutoSwitch", chkAutoSwitch);
  Ini.WriteInteger("Log", "pnlLog", pnlLog);
  Ini.WriteString("Blast", "edtBlastPath", legacy::TrailPathDelimiter(edtBlastPath));
  Ini.WriteString("Project", "LastProject", LastProject);
  Ini.WriteBool("Project", "chkSaveEndTsk", chkSaveEndTsk);
  Ini.WriteBool("Project", "chkAutoSave", chkAutoSave);
  Ini.WriteBool("Project", "chkDelEmpty", chkDelEmpty);
  Ini.WriteBool("System", "chkRunWithWin", chkRunWithWin);
  Ini.WriteBool("System", "chkBipLongOp", chkBipLongOp);
  Ini.WriteBool("System", "chkTrayMinim", chkTrayMinim);
  Ini.WriteInteger("NCBI", "snpTaskDelay", snpTaskDelay);
  Ini.WriteString("NCBI", "edtToolName", edtToolName);
  Ini.WriteString("NCBI", "edtEmail", edtEmail);
}

} // namespace pipeline
