/*
 * Runs a private X server and window manager for tests that need real windows, and drives those
 * windows through xdotool. The constructor starts the server, learns its display number and then
 * starts the window manager; a step that fails leaves its reason in FProblem. Environment() points
 * child processes at the display. RunOnDisplay() starts this same test binary again in that
 * environment, with a variable set that OnDisplay() looks for.
 */
#include "platform/testing/XSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <cstdlib>

namespace testing_support {

namespace {

constexpr const char* kOnDisplayVariable = "QUARN_TEST_ON_DISPLAY";

// Runs Program to its end (at most TimeoutMs); false when it failed. Output gets its trimmed
// standard output.
bool Run(const QString& Program, const QStringList& Args, const QProcessEnvironment& Env,
         QString* Output = nullptr, int TimeoutMs = 15000) {
  QProcess process;
  process.setProcessEnvironment(Env);
  process.start(Program, Args);
  // Also false when the program could not be started at all.
  if (!process.waitForFinished(TimeoutMs)) {
    process.kill();
    process.waitForFinished(2000);
    return false;
  }
  if (Output) *Output = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Asks the process to end before killing it, which gives it time to clean up. A null or finished
// process is left alone, so the destructor also works after a constructor that gave up early.
void Stop(std::unique_ptr<QProcess>& Process) {
  if (!Process || Process->state() == QProcess::NotRunning) return;
  Process->terminate();
  if (!Process->waitForFinished(3000)) {
    Process->kill();
    Process->waitForFinished(2000);
  }
}

} // namespace

XSession::XSession() {
  for (const char* program : {"Xvfb", "openbox", "xdotool", "xprop"})
    if (QStandardPaths::findExecutable(program).isEmpty()) {
      FProblem = QString("%1 is not installed (scripts/install-deps.sh installs it)").arg(program);
      return;
    }
  // Xvfb picks a free display and writes its number to standard output.
  FServer = std::make_unique<QProcess>();
  FServer->start("Xvfb", {"-displayfd", "1", "-screen", "0", "1400x900x24", "-nolisten", "tcp"});
  QByteArray number;
  QElapsedTimer timer;
  timer.start();
  // The number may arrive in pieces and is complete only with its newline: "9" followed by "9\n"
  // has to give display :99, not :9.
  while (!number.contains('\n') && timer.elapsed() < 15000 &&
         FServer->state() != QProcess::NotRunning) {
    FServer->waitForReadyRead(200);
    number += FServer->readAllStandardOutput();
  }
  if (!number.contains('\n')) {
    FProblem =
        "no X server could start: " + QString::fromLocal8Bit(FServer->readAllStandardError());
    Stop(FServer);
    return;
  }
  FDisplay = ":" + QString::fromLatin1(number).trimmed();

  FWindowManager = std::make_unique<QProcess>();
  // Environment() reads FDisplay, so the display number must be known by now.
  FWindowManager->setProcessEnvironment(Environment());
  FWindowManager->start("openbox", {});
  // The window manager is ready once it has announced itself on the root window.
  while (timer.elapsed() < 30000 && FWindowManager->state() != QProcess::NotRunning) {
    QString root;
    // A successful exit does not show that the property is set, so the output is checked as well.
    if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, Environment(), &root) &&
        root.contains("window id"))
      return;
    QThread::msleep(100);
  }
  FProblem = "the window manager did not start";
}

// Uses the display this process was started on. Nothing is launched, so the destructor has nothing
// to stop.
XSession::XSession(Attach) : FDisplay(qEnvironmentVariable("DISPLAY")) {
  if (FDisplay.isEmpty()) FProblem = "no display";
}

XSession::~XSession() {
  // The window manager is a client of the server and goes first.
  Stop(FWindowManager);
  Stop(FServer);
}

QProcessEnvironment XSession::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", FDisplay);
  env.insert("QT_QPA_PLATFORM", "xcb");
  // Otherwise a toolkit could open its windows in the user's own Wayland session.
  env.remove("WAYLAND_DISPLAY");
  return env;
}

bool XSession::XDoTool(const QStringList& Args, QString* Output) const {
  return Run("xdotool", Args, Environment(), Output);
}

// Searches at least once, even with a limit of 0. Several matches come as one id per line, of
// which the first is taken.
QString XSession::WaitForWindow(const QString& TitlePattern, int TimeoutMs) const {
  QElapsedTimer timer;
  timer.start();
  do {
    QString found;
    if (XDoTool({"search", "--onlyvisible", "--name", TitlePattern}, &found) && !found.isEmpty())
      return found.section('\n', 0, 0);
    QThread::msleep(100);
  } while (timer.elapsed() < TimeoutMs);
  return {};
}

// Ids are compared as text, so Window must be in the form xdotool prints, as WaitForWindow()
// returns it.
bool XSession::WaitUntilActive(const QString& Window, int TimeoutMs) const {
  QElapsedTimer timer;
  timer.start();
  do {
    QString active;
    if (XDoTool({"getactivewindow"}, &active) && active == Window) return true;
    QThread::msleep(50);
  } while (timer.elapsed() < TimeoutMs);
  return false;
}

// Keys are separated by single spaces and pressed in order: "ctrl+a Delete" sends two strokes. An
// attempt that loses the focus starts over with the activation, five times at most.
bool XSession::Keys(const QString& Window, const QString& Keys) const {
  // A window that was just mapped may still take the focus from the one activated here: the
  // keys go once the window has stayed active for a moment.
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (!XDoTool({"windowactivate", "--sync", Window}) || !WaitUntilActive(Window, 2000)) continue;
    QThread::msleep(150);
    if (WaitUntilActive(Window, 0))
      return XDoTool(QStringList{"key", "--clearmodifiers"} + Keys.split(' '));
  }
  return false;
}

bool XSession::CloseAndWaitForEnd(const QString& Window, QProcess& Program, int TimeoutMs) const {
  if (!Keys(Window, "alt+F4")) return false;
  bool ended = Program.waitForFinished(5000);
  // A window already gone takes no more keys: the program is on its way out.
  for (int press = 1; press < 3 && !ended && Keys(Window, "alt+F4"); ++press)
    ended = Program.waitForFinished(5000);
  // Three presses wait 5 seconds each, hence the 15000 taken off: a limit of 20000 leaves 5 more
  // seconds, and one below 15000 leaves none.
  return ended || Program.waitForFinished(std::max(0, TimeoutMs - 15000));
}

// Returns -1 for a run that timed out or crashed, otherwise the exit code, or 1 when the output
// does not report exactly one passed test. Disabled tests are included, so the named test can be
// one that an ordinary run skips.
int XSession::RunOnDisplay(const QString& TestName, QString& Output) const {
  QProcessEnvironment env = Environment();
  env.insert(kOnDisplayVariable, "1");
  QProcess test;
  test.setProcessEnvironment(env);
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(QCoreApplication::applicationFilePath(),
             {"--gtest_also_run_disabled_tests", "--gtest_filter=" + TestName});
  const bool finished = test.waitForFinished(180000);
  if (!finished) {
    test.kill();
    test.waitForFinished(2000);
  }
  Output = QString::fromLocal8Bit(test.readAll());
  if (!finished || test.exitStatus() != QProcess::NormalExit) return -1;
  // A filter that matches nothing passes too: the one test must have run.
  return Output.contains("[  PASSED  ] 1 test") ? test.exitCode() : 1;
}

bool XSession::OnDisplay() { return std::getenv(kOnDisplayVariable) != nullptr; }

// Does not wait for the program to start or show a window. X has to outlive this object, since its
// display is the one in use.
TProgramOnDisplay::TProgramOnDisplay(const XSession& X, const QString& Program,
                                     const QStringList& Args) {
  FProcess.setProcessEnvironment(X.Environment());
  FProcess.setProcessChannelMode(QProcess::MergedChannels);
  FProcess.start(Program, Args);
}

// Kills at once, so an open dialog cannot hold up the end of the test.
TProgramOnDisplay::~TProgramOnDisplay() {
  if (FProcess.state() == QProcess::NotRunning) return;
  FProcess.kill();
  FProcess.waitForFinished(3000);
}

} // namespace testing_support
