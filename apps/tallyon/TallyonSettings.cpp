/*
 * Moves the settings between a TTallyonSettings value and an INI file, and builds the path of the
 * per-user file. Loading starts from the struct's defaults, passes each one as the fallback for
 * its key and ends in Normalize; saving writes the values as they are, without that step. Both
 * work on an IniFile the caller supplies, and they must agree on section and key names or a
 * setting is lost between runs.
 */
#include "apps/tallyon/TallyonSettings.h"

#include "apps/tallyon/CellGridLines.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace tallyon {

namespace {

const char* const W = kWindowSection;
const char* const S = kSettingsSection;
const char* const L = kLinksSection;

} // namespace

// Numbers outside their range go to the nearest limit, so an Opacity of 20 becomes 50; a tab of 7
// goes to 1, not to 2.
void TTallyonSettings::Normalize() {
  // Grid, Settings or About; the license page is no place to come back to.
  if (LastUsedTab < 0 || LastUsedTab > 2) LastUsedTab = 1;
  HideHintMs = std::clamp(HideHintMs, 800, 20000);
  Opacity = std::clamp(Opacity, 50, 255);
  // The lower limit is the one GridLinePositions applies, so the stored distance matches the drawn
  // one.
  DistX = std::clamp(DistX, kMinCellSize, 10000);
  DistY = std::clamp(DistY, kMinCellSize, 10000);
  LineThick = std::clamp(LineThick, 1, 10);
  // Left and Top are left alone, so negative positions are kept.
  Bounds.Width = std::max(Bounds.Width, 1);
  Bounds.Height = std::max(Bounds.Height, 1);
}

std::string TallyonDataFolder() {
  // Per user, also for root: the program folder is shared by every user of the machine.
  const std::string folder =
      oldlib::TrailPathDelimiter(oldlib::GetSpecialFolder(26) + kProgramName);
  // Asking for the path creates the folder, so TallyonIniFileName can touch the disk too.
  if (!oldlib::FolderExists(folder)) oldlib::CreateFolder(folder);
  return folder;
}

std::string TallyonIniFileName() { return TallyonDataFolder() + kProgramName + ".ini"; }

TTallyonSettings LoadSettings(const platform::IniFile& ini) {
  TTallyonSettings s;
  s.LastUsedTab = ini.ReadInteger(W, "Last_used_tab", s.LastUsedTab);
  s.Maximized = ini.ReadBool(W, "Maximized", s.Maximized);
  // Left stands for all four bounds: without it the other three keys are not read, even when
  // present.
  s.HasBounds = ini.ValueExists(W, "Left");
  if (s.HasBounds) {
    s.Bounds.Left = ini.ReadInteger(W, "Left", s.Bounds.Left);
    s.Bounds.Top = ini.ReadInteger(W, "Top", s.Bounds.Top);
    s.Bounds.Width = ini.ReadInteger(W, "Width", s.Bounds.Width);
    s.Bounds.Height = ini.ReadInteger(W, "Height", s.Bounds.Height);
  }
  s.HideHintMs = ini.ReadInteger(S, "spnHideHint", s.HideHintMs);
  s.Opacity = ini.ReadInteger(S, "spnOpacity", s.Opacity);
  s.DistX = ini.ReadInteger(S, "spnDistX", s.DistX);
  s.DistY = ini.ReadInteger(S, "spnDistY", s.DistY);
  s.LineThick = ini.ReadInteger(S, "spnLineThick", s.LineThick);
  s.TrayIcon = ini.ReadBool(S, "chkTrayIcon", s.TrayIcon);
  const bool off = ini.ReadBool(S, "radHintsOff", false);
  const bool tips = ini.ReadBool(S, "radHintsTooltips", true);
  const bool statBar = ini.ReadBool(S, "radHintsStatBar", false);
  // The status bar is tested first, then tooltips, then off; with none marked, tooltips win.
  s.HintMode = statBar ? THintMode::StatBar
               : tips  ? THintMode::Tooltips
               : off   ? THintMode::Off
                       : THintMode::Tooltips;
  s.AutoStartUp = ini.ReadBool(S, "chkAutoStartUp", s.AutoStartUp);
  s.WebSiteName = ini.ReadString(L, "WebSiteName", s.WebSiteName);
  s.WebSiteUrl = ini.ReadString(L, "WebSite", s.WebSiteUrl);
  s.ContactUrl = ini.ReadString(L, "Contact", s.ContactUrl);
  s.Normalize();
  return s;
}

void SaveSettings(platform::IniFile& ini, const TTallyonSettings& s) {
  ini.WriteInteger(W, "Last_used_tab", s.LastUsedTab);
  ini.WriteBool(W, "Maximized", s.Maximized);
  if (!s.Maximized) {
    ini.WriteInteger(W, "Left", s.Bounds.Left);
    ini.WriteInteger(W, "Top", s.Bounds.Top);
    ini.WriteInteger(W, "Width", s.Bounds.Width);
    ini.WriteInteger(W, "Height", s.Bounds.Height);
  }
  ini.WriteInteger(S, "spnHideHint", s.HideHintMs);
  ini.WriteInteger(S, "spnOpacity", s.Opacity);
  ini.WriteInteger(S, "spnDistX", s.DistX);
  ini.WriteInteger(S, "spnDistY", s.DistY);
  ini.WriteInteger(S, "spnLineThick", s.LineThick);
  ini.WriteBool(S, "chkTrayIcon", s.TrayIcon);
  // The false flags are written too: radHintsTooltips reads as true when missing, so Off would
  // come back as Tooltips if only radHintsOff were stored.
  ini.WriteBool(S, "radHintsOff", s.HintMode == THintMode::Off);
  ini.WriteBool(S, "radHintsTooltips", s.HintMode == THintMode::Tooltips);
  ini.WriteBool(S, "radHintsStatBar", s.HintMode == THintMode::StatBar);
  ini.WriteBool(S, "chkAutoStartUp", s.AutoStartUp);
  // Written back so that the addresses can be found and filled in.
  ini.WriteString(L, "WebSiteName", s.WebSiteName);
  ini.WriteString(L, "WebSite", s.WebSiteUrl);
  ini.WriteString(L, "Contact", s.ContactUrl);
}

} // namespace tallyon
