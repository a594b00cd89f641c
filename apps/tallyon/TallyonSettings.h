#pragma once
// Tallyon's settings and its INI file "Grid Tallyon.ini" in the per-user folder "Grid Tallyon".
// Every key is read with its default when missing and brought into the range its control
// offers; saving writes every key, the window bounds only when the window is not maximised (so a
// maximised window keeps the normal bounds it had before).
#include <string>

namespace platform {
class IniFile;
}

namespace tallyon {

inline constexpr const char* kProgramName = "Grid Tallyon";
inline constexpr const char* kWindowSection = "WindowState";
inline constexpr const char* kSettingsSection = "Settings";
// The maker's addresses: empty until set, and the links stay hidden while they are.
inline constexpr const char* kLinksSection = "Links";

// The three hint choices; the last one set wins when a file marks more than one.
enum class THintMode { Off, Tooltips, StatBar };

struct TWindowBounds {
  int Left = 50;
  int Top = 50;
  int Width = 610;
  int Height = 390;
};

struct TTallyonSettings {
  int LastUsedTab = 1;
  bool Maximized = false;
  // Whether the file held bounds (the key "Left"); without them the window keeps its own place.
  bool HasBounds = false;
  TWindowBounds Bounds;
  int HideHintMs = 4100;
  int Opacity = 245;
  int DistX = 90;
  int DistY = 90;
  int LineThick = 1;
  bool TrayIcon = true;
  THintMode HintMode = THintMode::Tooltips;
  bool AutoStartUp = false;
  // Shown in the caption after "Grid Tallyon - " and on the web-site link.
  std::string WebSiteName;
  std::string WebSiteUrl;
  std::string ContactUrl;

  // Every value brought into the range of its control.
  void Normalize();
};

// The per-user folder "Grid Tallyon/" ($XDG_CONFIG_HOME), created when missing.
std::string TallyonDataFolder();
std::string TallyonIniFileName();

TTallyonSettings LoadSettings(const platform::IniFile& ini);
// Bounds only when not maximised; the file is written when the IniFile object saves it.
void SaveSettings(platform::IniFile& ini, const TTallyonSettings& settings);

} // namespace tallyon
