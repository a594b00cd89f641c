/*
 * Starts programs from an argv vector, either detached or waited for with the event loop kept
 * running, and reports a failed start as false.
 */
#include "foundation/csExecuteProc.h"

#include "foundation/ccCore.h"
#include "platform/ProcessSpawn.h"
#include "platform/UserInteraction.h"

namespace foundation {

bool ExecuteProcess(const std::vector<std::string>& argv, int /*ShowWindow*/) {
  std::string error;
  return platform::SpawnDetached(argv, error);
}

bool RunProgram(const std::vector<std::string>& argv) {
  if (ExecuteProcess(argv, SW_SHOWNORMAL)) return true;
  ShowError("Cannot execute file \r\n" + platform::ArgvToText(argv));
  return false;
}

bool ExecuteAndWait(const std::vector<std::string>& argv, int& exitCode, int timeoutMs) {
  // Stays -1 when the start fails.
  exitCode = -1;
  pid_t pid = -1;
  std::string error;
  if (!platform::SpawnProcess(argv, {}, pid, error)) return false;
  const auto result = platform::WaitForProcess(pid, exitCode, timeoutMs, [] {
    platform::UI().ProcessMessages();
    return false;
  });
  if (result == platform::WaitResult::Exited) return true;
  // Anything but a normal exit, such as the time-out, ends the program here, and exitCode takes
  // what the kill returns.
  exitCode = platform::KillProcess(pid, false);
  return false;
}

} // namespace foundation
