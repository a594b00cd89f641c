#pragma once
// Starting programs: always from an argv vector (program path first), never through a shell, so
// no argument can change what runs.
#include <string>
#include <vector>

namespace foundation {

// Window show modes callers pass along; a console program has no window, so they are kept only
// for the callers' sake.
enum TShowCmd : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3 };

// Starts the program with the caller's environment and current folder and does not wait; true
// when it started.
bool ExecuteProcess(const std::vector<std::string>& argv, int ShowWindow = SW_SHOWNORMAL);

// ExecuteProcess; on failure shows the error "Cannot execute file \r\n" + the command.
bool RunProgram(const std::vector<std::string>& argv);

// Starts the program and waits for it while the event loop keeps running (the interface's
// ProcessMessages). timeoutMs <= 0 waits without limit; on time-out the program is ended.
// Returns false when it could not start or ran out of time; exitCode gets its exit code.
bool ExecuteAndWait(const std::vector<std::string>& argv, int& exitCode, int timeoutMs = 0);

} // namespace foundation
