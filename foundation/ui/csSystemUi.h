#pragma once
// Clipboard, fonts and the screen part of the system report.
#include "foundation/csSystem.h"

#include <string>

namespace foundation {

// The clipboard's text; empty when it holds none. Retries while the clipboard cannot be read,
// waiting 30 ms, then 60, 120, ... until more than TimeoutMs have passed.
std::string GetClipboardText(int TimeoutMs = 1000);
// Puts the text on the clipboard, up to Attempts tries 30 ms apart; true on success.
bool SetClipboardText(const std::string& Text, int Attempts = 5);

// Makes the font file usable by this program (not system-wide); true when it was loaded.
bool InstallFont(const std::string& FontFile);

TScreenSummary CurrentScreens();
// The system report with the current screens.
std::string BuildSystemReport();

} // namespace foundation
