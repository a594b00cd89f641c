#include "platform/testing/XSession.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <cstdlib>

namespace testing_support {

namespace {

constexpr const char* kOnDisplayVariable = "QUARN_TEST_ON_DISPLAY";

// Runs Program to its end (at most TimeoutMs); its trimmed standard output, empty on failure.
QString Run(const QString& Program, const QStringList& Args, const QProcessEnvironment& Env,
            int TimeoutMs = 15000) {
  QProcess process;
  process.setProcessEnvironment(Env);
  process.start(Program, Args);
  if (!process.waitForFinished(TimeoutMs)) {
    process.kill();
    process.waitForFinished(2000);
    return {};
  }
  if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) return {};
  return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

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
  FWindowManager->setProcessEnvironment(Environment());
  FWindowManager->start("openbox", {});
  // The window manager is ready once it has announced itself on the root window.
  while (timer.elapsed() < 30000 && FWindowManager->state() != QProcess::NotRunning) {
    if (Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, Environment()).contains("window id"))
      return;
    QThread::msleep(100);
  }
  FProblem = "the window manager did not start";
}

XSession::XSession(Attach) : FDisplay(qEnvironmentVariable("DISPLAY")) {
  if (FDisplay.isEmpty()) FProblem = "no display";
}

XSession::~XSession() {
  Stop(FWindowManager);
  Stop(FServer);
}

QProcessEnvironment XSession::Environment() const {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DISPLAY", FDisplay);
  env.insert("QT_QPA_PLATFORM", "xcb");
  env.remove("WAYLAND_DISPLAY");
  return env;
}

QString XSession::XDoTool(const QStringList& Args) const {
  return Run("xdotool", Args, Environment());
}

QString XSession::WaitForWindow(const QString& TitlePattern, int TimeoutMs) const {
  QElapsedTimer timer;
  timer.start();
  do {
    const QString found = XDoTool({"search", "--onlyvisible", "--name", TitlePattern});
    if (!found.isEmpty()) return found.section('\n', 0, 0);
    QThread::msleep(100);
  } while (timer.elapsed() < TimeoutMs);
  return {};
}

bool XSession::Keys(const QString& Window, const QString& Keys) const {
  QProcess activate;
  activate.setProcessEnvironment(Environment());
  activate.start("xdotool", {"windowactivate", "--sync", Window});
  if (!activate.waitForFinished(10000) || activate.exitCode() != 0) return false;
  QProcess press;
  press.setProcessEnvironment(Environment());
  press.start("xdotool", QStringList{"key", "--clearmodifiers"} + Keys.split(' '));
  return press.waitForFinished(10000) && press.exitCode() == 0;
}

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

} // namespace testing_support
