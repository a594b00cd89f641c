#pragma once
// A virtual X display with a window manager (Xvfb and openbox) for the few tests that need what
// only a real desktop does: closing a window through the window manager, raising and activating
// windows, a maximise that arrives late. Programs started for such a test get the session's
// environment; xdotool drives them as a user would.
//
// Widget test binaries run offscreen; a test that must run its own widgets on the display starts
// its binary again with RunOnDisplay (the test main then leaves Qt on the display).
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <memory>
#include <string>

class QProcess;

namespace testing_support {

class XSession {
public:
  // Starts Xvfb (a free display of its choosing) and openbox on it.
  XSession();
  // Uses the display the process runs on ($DISPLAY), starting nothing.
  struct Attach {};
  explicit XSession(Attach);
  ~XSession();
  XSession(const XSession&) = delete;
  XSession& operator=(const XSession&) = delete;

  // False, with the reason in Problem(), when the display or the window manager is missing.
  bool Available() const { return FProblem.isEmpty(); }
  const QString& Problem() const { return FProblem; }
  // ":N".
  const QString& Display() const { return FDisplay; }
  // The caller's environment with the display set and Qt on it.
  QProcessEnvironment Environment() const;

  // Runs xdotool with Args; false when it failed. Output (when given) gets its trimmed output.
  bool XDoTool(const QStringList& Args, QString* Output = nullptr) const;
  // The id of a shown window whose title matches the regular expression, once there is one
  // (empty when none came within the time).
  QString WaitForWindow(const QString& TitlePattern, int TimeoutMs = 20000) const;
  // True once the window is the active one (at most TimeoutMs).
  bool WaitUntilActive(const QString& Window, int TimeoutMs = 5000) const;
  // Activates the window (waiting until it stays active), then presses the keys ("ctrl+t").
  bool Keys(const QString& Window, const QString& Keys) const;
  // Closes the window as a user would (Alt+F4) and waits for Program to end; true when it ended.
  // On a loaded machine a key can reach the window before the window manager takes it, so the
  // keys go again while the window still takes them (a real hang still fails).
  bool CloseAndWaitForEnd(const QString& Window, QProcess& Program, int TimeoutMs = 20000) const;

  // Runs the test TestName of the running test binary (also a disabled one) on this display;
  // its exit code (0: passed), its output in Output.
  int RunOnDisplay(const QString& TestName, QString& Output) const;
  // True inside a binary that RunOnDisplay started.
  static bool OnDisplay();

private:
  QString FProblem;
  QString FDisplay;
  std::unique_ptr<QProcess> FServer;
  std::unique_ptr<QProcess> FWindowManager;
};

// A program started on a session's display with its environment, stdout and stderr merged;
// killed when the test leaves before it has ended.
class TProgramOnDisplay {
public:
  TProgramOnDisplay(const XSession& X, const QString& Program, const QStringList& Args = {});
  ~TProgramOnDisplay();
  TProgramOnDisplay(const TProgramOnDisplay&) = delete;
  TProgramOnDisplay& operator=(const TProgramOnDisplay&) = delete;

  QProcess& Process() { return FProcess; }
  // What the program wrote so far.
  std::string Log() { return FProcess.readAll().toStdString(); }

private:
  QProcess FProcess;
};

} // namespace testing_support
