#pragma once
// Crash reports: a fatal signal or an uncaught exception writes a text report with a backtrace
// into the given folder ("crash-<date>-<time>-<pid>.txt"), then the program ends as it would
// have. Nothing is sent anywhere.
#include <filesystem>
#include <string>

namespace platform {

// Installs the handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT and std::terminate. The
// folder is created when missing. Calling it again replaces the folder and the program name.
void InstallCrashHandler(const std::filesystem::path& reportFolder, const std::string& programName);

// The folder reports go to (empty before installation).
std::filesystem::path CrashReportFolder();

} // namespace platform
