/*
 * Tests the single-instance hand-over, the application data and some form and clipboard helpers.
 * What needs a process of its own, such as a second start, a crash or self-deletion, runs in a
 * separate probe program whose output and exit code are compared. The other hand-over tests open a
 * listener in this process and send it bytes from a second thread or a forked child, while the
 * test thread pumps the Qt event loop so that the listener can answer.
 */
#include "foundation/ui/ccAppDataUi.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/csSystemUi.h"
#include "platform/ConsoleRunner.h"
#include "platform/SingleInstance.h"
#include "platform/testing/TestEnvironment.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QWidget>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <future>
#include <grp.h>
#include <memory>
#include <mutex>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace foundation;
using platform::ConsoleRunner;

namespace {

const std::string kProbe = std::string(QUARN_BIN_DIR) + "/appdata_probe";

// Returns what the probe printed and puts its exit code into code, so one call gives both results
// to check.
std::string RunProbe(const std::vector<std::string>& argv, int& code) {
  return ConsoleRunner::RunAndCapture(argv, code, 20000);
}

// Pumps the event loop until done() or the time-out.
template <class F> bool PumpUntil(F done, int timeoutMs = 5000) {
  QElapsedTimer timer;
  timer.start();
  while (!done() && timer.elapsed() < timeoutMs)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Asks done() once more after the loop, so a condition met in the last round still counts.
  // done() must therefore bear being called again after it was true.
  return done();
}

// Sends raw bytes to the socket from another thread and returns the 4-byte answer (or -1).
int32_t RawExchange(const fs::path& socketPath, const std::string& bytes) {
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // snprintf cuts a path that is too long for sun_path and still ends it with a zero byte.
  std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", socketPath.c_str());
  int32_t reply = -1;
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) {
    // Without MSG_NOSIGNAL a listener that has already closed the connection would raise SIGPIPE
    // and end the test program.
    send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    unsigned char b[4];
    size_t got = 0;
    // A stream socket may deliver the four bytes in pieces. If the other side closes early, recv
    // returns 0 and the reply stays -1.
    while (got < 4) {
      const ssize_t n = recv(fd, b + got, 4 - got, 0);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    // The lowest byte comes first: 2006 is 0x07D6 and arrives as D6 07 00 00.
    if (got == 4) reply = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24);
  }
  close(fd);
  return reply;
}

class AppDataUiTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Clears the process-wide note that a TAppData was constructed, so that each test can make its
    // own.
    testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<TAppData>("Ui Test", "UiTest.Class");
  }
  void TearDown() override {
    // The object goes first, so that none is alive when the note is cleared.
    app.reset();
    testing_hooks::ForgetAppDataConstructed();
  }
  std::unique_ptr<TAppData> app;
};

} // namespace

TEST(SingleInstanceProbe, SecondStartHandsItsFileToTheFirstAndEnds) {
  // Guards firstOut, which the output callback fills while the test thread searches it.
  std::mutex m;
  std::string firstOut;
  ConsoleRunner first({kProbe, "instance", "Probe.Class"});
  first.SetTimeoutMs(20000);
  first.SetOnOutput([&](std::string_view c) {
    std::lock_guard<std::mutex> lock(m);
    firstOut.append(c);
  });
  // Run() blocks until the probe ends, so it needs a thread of its own while the second probe is
  // started here.
  auto done = std::async(std::launch::async, [&] { return first.Run(); });
  const auto seen = [&](const std::string& text) {
    std::lock_guard<std::mutex> lock(m);
    return firstOut.find(text) != std::string::npos;
  };
  // Waits up to 500 times 10 ms, about 5 seconds. A second probe started too early might find
  // nobody to take its file.
  for (int i = 0; i < 500 && !seen("listening"); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(seen("listening")) << firstOut;

  int code = -1;
  // The blank and the semicolon show that the name arrives whole and is not split into several.
  const std::string name = (testing_support::TestHome() / "reads/a b;c.ab1").string();
  EXPECT_EQ(RunProbe({kProbe, "instance", "Probe.Class", name}, code), "reply=2006\n");
  EXPECT_EQ(code, 0);
  EXPECT_EQ(done.get(), ConsoleRunner::Status::Finished);
  EXPECT_EQ(first.ExitCode(), 0);
  // Read without the lock, which is fine once done.get() has returned, because Run() has ended by
  // then.
  EXPECT_EQ(firstOut, "listening\nreceived=" + name + "\n");
}

TEST(SingleInstanceProbe, FirstRunAndKeyStoreSeenByTheNextProcess) {
  int code = -1;
  EXPECT_EQ(RunProbe({kProbe, "firstrun", "Probe App"}, code), "first-run=1\n");
  // The same question from a new process: the first run must have left its mark on disk, not just
  // in memory.
  EXPECT_EQ(RunProbe({kProbe, "firstrun", "Probe App"}, code), "first-run=0\n");
  RunProbe({kProbe, "register", "Probe App"}, code);
  EXPECT_EQ(code, 0);
  // The variable has to be set, since a std::string cannot be built from a null pointer.
  const std::string config = std::getenv("XDG_CONFIG_HOME");
  EXPECT_EQ(RunProbe({kProbe, "read-registry", "Probe App"}, code),
            "app-data=" + config + "/Probe App/\ninstall=" + QUARN_BIN_DIR + "/\n");
}

TEST(SingleInstanceProbe, MarkerFilesAreFoundIgnoringCase) {
  const fs::path folder = testing_support::TestHome() / "prog";
  fs::create_directories(folder / "system");
  const fs::path probe = folder / "appdata_probe";
  // The probe runs from a copy, so that the marker files can be put next to it and into its system
  // folder without touching the build folder.
  fs::copy_file(kProbe, probe);
  int code = -1;
  EXPECT_EQ(RunProbe({probe.string(), "markers"}, code), "tester=0 home=0\n");
  testing_support::WriteTestFile("prog/VodoDuzido", "");
  // Upper case on purpose: the probe itself is called appdata_probe, and the match must still
  // succeed on a file system that tells case apart.
  testing_support::WriteTestFile("prog/system/APPDATA_PROBE.ZVR", "");
  EXPECT_EQ(RunProbe({probe.string(), "markers"}, code), "tester=1 home=1\n");
}

TEST(SingleInstanceProbe, SelfDeleteRemovesTheExecutableAndEnds) {
  const fs::path probe = testing_support::TestHome() / "doomed_probe";
  // A copy is sacrificed because the other tests still need the original.
  fs::copy_file(kProbe, probe);
  int code = -1;
  RunProbe({probe.string(), "selfdelete"}, code);
  EXPECT_EQ(code, 0);
  EXPECT_FALSE(fs::exists(probe));
}

TEST(SingleInstanceProbe, CrashWritesAReportIntoTheDataFolder) {
  int code = -1;
  RunProbe({kProbe, "crash", "Crash Probe"}, code);
  // The usual code for a process ended by a signal: SIGSEGV is 11 on Linux, which gives 139.
  EXPECT_EQ(code, 128 + SIGSEGV);
  const fs::path data = fs::path(std::getenv("XDG_CONFIG_HOME")) / "Crash Probe";
  int reports = 0;
  for (const auto& e : fs::directory_iterator(data)) {
    // rfind with position 0 tests only the start of the name, so this skips whatever is not a
    // crash report.
    if (e.path().filename().string().rfind("crash-", 0) != 0) continue;
    ++reports;
    const std::string text = testing_support::ReadFileBytes(e.path());
    EXPECT_NE(text.find("Crash report of Crash Probe"), std::string::npos) << text;
    EXPECT_NE(text.find("Backtrace:"), std::string::npos);
  }
  EXPECT_EQ(reports, 1);
}

TEST_F(AppDataUiTest, ListenerAnswersOwnHandOversAndRestoresTheWindow) {
  ASSERT_FALSE(app->InstanceRunning());
  TSingleInstanceListener listener(*app);
  std::string error;
  ASSERT_TRUE(listener.Listen(error)) << error;
  QWidget window;
  window.showMinimized();
  // Ties the window to the application, so that the hand-over below can bring it back from its
  // minimized state.
  SetSingleInstanceName(*app, &window);
  QStringList received;
  QObject::connect(&listener, &TSingleInstanceListener::FileReceived,
                   [&](const QString& name) { received << name; });

  const fs::path socket = platform::SingleInstanceSocketPath("UiTest.Class");
  // The exchange blocks until the answer comes, and the answer needs this thread's event loop.
  // Done here directly, it would wait for itself.
  auto reply = std::async(std::launch::async, [&] {
    return RawExchange(socket, platform::EncodeHandOver(app->CopyDataID, "/data/x.ab1"));
  });
  ASSERT_TRUE(PumpUntil([&] { return received.count() == 1; }));
  EXPECT_EQ(received.at(0), "/data/x.ab1");
  EXPECT_EQ(reply.get(), 2006);
  EXPECT_FALSE(window.isMinimized());
  EXPECT_TRUE(window.isVisible());

  // A foreign tag, a text over the cap and bytes that are no text get no 2006 and no file.
  std::string header = platform::EncodeHandOver(app->CopyDataID, "");
  header[4] = '\x01';
  header[6] = '\x01';
  // The byte C3 opens a two-byte UTF-8 character that never follows, so the last text is invalid.
  for (const std::string& wire : {platform::EncodeHandOver(app->CopyDataID + 1, "/data/y.ab1"),
                                  header, platform::EncodeHandOver(app->CopyDataID, "a\xc3")}) {
    auto r = std::async(std::launch::async, [&] { return RawExchange(socket, wire); });
    // A wait of zero seconds only polls, which leaves this thread free to serve the listener.
    ASSERT_TRUE(PumpUntil(
        [&] { return r.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    // 0 and not -1: the listener does answer, but with a refusal.
    EXPECT_EQ(r.get(), 0);
  }
  // Delivers what is still queued, so that a late signal would be counted.
  QCoreApplication::processEvents();
  EXPECT_EQ(received.count(), 1);
}

// Connects as another user and sends a hand-over. Exit code 0: connected and sent, no answer;
// 1: answered; 2: could not connect; 3: could not become the other user.
[[noreturn]] void HandOverAsUser(const fs::path& socketPath, const std::string& wire, uid_t uid) {
  // The order matters: once setuid has given up root, the groups could no longer be changed. The
  // child leaves through _exit so that it does not run the exit handlers it inherited from the
  // test program.
  if (setgroups(0, nullptr) != 0 || setgid(uid) != 0 || setuid(uid) != 0) _exit(3);
  const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  std::snprintf(addr.sun_path, sizeof(addr.sun_path), "%s", socketPath.c_str());
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0) _exit(2);
  if (send(fd, wire.data(), wire.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(wire.size()))
    _exit(2);
  unsigned char answer[4];
  // recv returns 0 when the listener closes the connection without answering, which becomes exit
  // code 0.
  _exit(recv(fd, answer, sizeof(answer), MSG_WAITALL) == 4 ? 1 : 0);
}

TEST_F(AppDataUiTest, HandOverFromAnotherUserIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
  ASSERT_FALSE(app->InstanceRunning());
  TSingleInstanceListener listener(*app);
  std::string error;
  ASSERT_TRUE(listener.Listen(error)) << error;
  int received = 0;
  QObject::connect(&listener, &TSingleInstanceListener::FileReceived, [&] { ++received; });
  const fs::path socket = platform::SingleInstanceSocketPath("UiTest.Class");
  // Open the folders and the socket to everyone, so that only the peer check is left.
  for (fs::path p = socket.parent_path(); p != testing_support::TestHome().parent_path();
       p = p.parent_path())
    fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
  fs::permissions(socket, fs::perms::all);

  const std::string wire = platform::EncodeHandOver(app->CopyDataID, "/data/x.ab1");
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) HandOverAsUser(socket, wire, 65534);
  int status = -1;
  bool ended = false;
  // waitpid can collect the child only once, and PumpUntil calls the condition again after
  // success. The flag ended remembers the result and keeps a second call away.
  ASSERT_TRUE(
      PumpUntil([&] { return ended || (ended = waitpid(child, &status, WNOHANG) == child); }));
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0); // connected, sent, and got no answer
  QCoreApplication::processEvents();
  EXPECT_EQ(received, 0);
}

TEST_F(AppDataUiTest, HandOverOfAnEmptyCommandLineOnlyRestores) {
  int restored = 0;
  app->OnRestore = [&] { ++restored; };
  TSingleInstanceListener listener(*app);
  int received = 0;
  QObject::connect(&listener, &TSingleInstanceListener::FileReceived, [&] { ++received; });
  // Calls the handler directly, so no socket is opened. The result is 0 and not 2006, yet the
  // window is restored once.
  EXPECT_EQ(listener.HandleHandOver(app->CopyDataID, ""), 0);
  EXPECT_EQ(restored, 1);
  QCoreApplication::processEvents();
  EXPECT_EQ(received, 0);
}

TEST(SystemUi, ClipboardRoundTripAndReportWithScreens) {
  EXPECT_TRUE(SetClipboardText("Quarn clip ä", 3));
  EXPECT_EQ(GetClipboardText(500), "Quarn clip ä");
  EXPECT_FALSE(InstallFont("/no/such/font.ttf"));
  const TScreenSummary s = CurrentScreens();
  EXPECT_GE(s.Monitors, 1);
  EXPECT_GT(s.Width, 0);
}

TEST(AppDataForms, NewFormsTakeTheMainWindowsFont) {
  QWidget main;
  QFont font("Serif", 17);
  main.setFont(font);
  SetMainForm(&main);
  std::unique_ptr<QWidget> form(CreateForm<QWidget>(false));
  EXPECT_EQ(form->font().pointSize(), 17);
  EXPECT_FALSE(form->isVisible());
  // The main form is kept as a plain pointer, so it is cleared before main goes. The next form
  // then shows that the size 17 came from the main window.
  SetMainForm(nullptr);
  std::unique_ptr<QWidget> plain(CreateForm<QWidget>(false));
  EXPECT_NE(plain->font().pointSize(), 17);
}
