#pragma once
// Skins: Qt style sheets ("*.qss") in the system folder's "skins/" that restyle the whole
// program. The programs' skin selectors list and load them through these routines.
#include <string>
#include <vector>

namespace foundation {

inline constexpr const char* DefaultSkinName = "Windows default theme";

// System folder + "skins/".
std::string SkinsFolder();
// The names of the "*.qss" files directly in Folder, sorted; empty when it is missing.
std::vector<std::string> ListSkinFiles(const std::string& Folder);
// The name of the style sheet the application shows now; DefaultSkinName for none.
std::string ActiveSkinName();
// The program's own look: no style sheet.
void SwitchToDefaultSkin();

// Loads Folder + FileName (Folder: the skins folder when empty). False when there is no such
// file, or when the skin was loaded before in this run: then it is switched to without reading it
// again. An unreadable or empty sheet shows "Style is not valid: " + path and returns true, the
// current style staying. "%SKINDIR%" in the sheet stands for the skin's folder (for its pictures).
bool LoadSkin(const std::string& FileName, const std::string& Folder = "");

} // namespace foundation
