#pragma once
// DnaWelto's start: the installation check, the application object, the single instance (a later
// start hands its file to the first and ends), the windows and the event loop.
#include <string>

namespace dnawelto {

inline constexpr const char* kWeltoAppName = "DNA Welto Assembler";
inline constexpr const char* kWeltoWindowClass = "Welto_v5.SingleInstance";

// True when the system folder exists; else its own message, then "The Program was not properly
// installed!".
bool CheckInstallation(const std::string& SysDir);

// The program: returns its exit code.
int RunMainProgram(int argc, char** argv);

} // namespace dnawelto
