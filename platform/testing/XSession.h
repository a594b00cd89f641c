#pragma once
// A virtual X display with a window manager for tests that try a program as a user would:
// Xvfb on a display number it picks itself (-displayfd, so parallel tests never collide) and
// openbox on it. DISPLAY points at it while the object lives. Tests skip with Error() when no
// X server can start.
#include <filesystem>
#include <string>
#include <sys/types.h>
#include <vector>

namespace testing_support {

class XSession {
public:
  explicit XSession(int width = 1024, int height = 768);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  bool Ok() const { return error_.empty(); }
  // Why the session could not start.
  const std::string& Error() const { return error_; }
  // ":<number>"
  const std::string& Display() const { return display_; }

  // Runs a helper (xdotool, xprop, import, ...) on the display and waits up to timeoutMs;
  // returns its exit code (-1 when it could not start or took too long) and its standard output.
  int Run(const std::vector<std::string>& argv, std::string* output = nullptr,
          int timeoutMs = 10000) const;
  // Runs the command until its exit code is 0 and its output is non-empty (and holds
  // mustContain when given), or timeoutMs passes; returns that output with surrounding blanks
  // removed ("" when it never came).
  std::string WaitForOutput(const std::vector<std::string>& argv, int timeoutMs = 10000,
                            const std::string& mustContain = "") const;

  // The whole screen as a PNG file (ImageMagick's import).
  bool Screenshot(const std::filesystem::path& pngFile) const;

private:
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
  std::string error_;
  std::string oldDisplay_;
  bool hadDisplay_ = false;
};

// A Qt program started on the session's display (QT_QPA_PLATFORM=xcb) with its output in a log
// file; ended when the object goes, unless it has ended by itself.
class XProgram {
public:
  XProgram(const std::vector<std::string>& argv, const std::filesystem::path& logFile);
  ~XProgram();
  XProgram(const XProgram&) = delete;
  XProgram& operator=(const XProgram&) = delete;

  bool Started() const { return pid_ > 0; }
  // Waits up to timeoutMs for the program to end by itself; true, with its exit code, when it
  // did.
  bool WaitForExit(int timeoutMs, int& exitCode);
  // What it wrote so far.
  std::string Log() const;

private:
  pid_t pid_ = -1;
  std::filesystem::path log_;
};

} // namespace testing_support
