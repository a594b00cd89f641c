/*
 * Checks that Win32-style message box calls, the busy cursor and event processing behave as
 * expected on top of Qt. A message box blocks its caller until it is answered, so each test
 * arranges the answer first, with a timer that fires inside the box's own event loop. All of this
 * needs a running QApplication, and the tests themselves run on its GUI thread.
 */
#include "platform/qt/QtUserInteraction.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Runs inspect on the message box once it is shown, then closes it by clicking `press`.
void OnNextBox(std::function<void(QMessageBox&)> inspect, QMessageBox::StandardButton press) {
  // Must be called before the box is opened: the timer cannot fire until an event loop runs, and
  // the next one to run is the box's own. The button in `press` has to be on the box, as button()
  // gives null for one that is not.
  QTimer::singleShot(0, [inspect, press] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    inspect(*box);
    box->button(press)->click();
  });
}

} // namespace

TEST(QtUserInteraction, MessageBoxShowsTheFlagsButtonsIconAndDefault) {
  QtUserInteraction ui;
  OnNextBox(
      [](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), "Title - Warning");
        EXPECT_EQ(box.text(), "one\ntwo");
        EXPECT_EQ(box.icon(), QMessageBox::Warning);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::No));
        EXPECT_EQ(box.escapeButton(), box.button(QMessageBox::Cancel));
      },
      QMessageBox::Yes);
  // Yes is neither the default (MB_DEFBUTTON2 picks the second button, No) nor the escape button,
  // so IDYES can only come from the click. The CR LF in the text reaches the box as a plain line
  // feed.
  EXPECT_EQ(ui.MessageBox("one\r\ntwo", "Title - Warning",
                          MB_YESNOCANCEL | MB_ICONWARNING | MB_DEFBUTTON2),
            IDYES);

  OnNextBox([](QMessageBox& box) { EXPECT_EQ(box.icon(), QMessageBox::Critical); },
            QMessageBox::Retry);
  EXPECT_EQ(ui.MessageBox("x", "c", MB_RETRYCANCEL | MB_ICONERROR), IDRETRY);
}

// A box asked for by a worker thread is shown on the GUI thread; the worker gets the answer.
TEST(QtUserInteraction, AWorkersBoxIsShownOnTheGuiThread) {
  QtUserInteraction ui;
  QThread* boxThread = nullptr;
  QTimer poll;
  // When the worker's box will appear is not known, so the timer looks every 5 ms and does nothing
  // until there is one.
  QObject::connect(&poll, &QTimer::timeout, [&boxThread] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    boxThread = box->thread();
    box->button(QMessageBox::No)->click();
  });
  poll.start(5);
  int answer = 0;
  QThread* worker =
      QThread::create([&ui, &answer] { answer = ui.MessageBox("from a worker", "c", MB_YESNO); });
  worker->start();
  // The GUI thread has to keep handling events here. Blocking in wait() at once would leave the
  // worker waiting for a box that this thread could never show.
  while (!worker->isFinished())
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  // Makes sure the thread has ended before it is deleted and before `answer` is read.
  worker->wait();
  delete worker;
  EXPECT_EQ(answer, IDNO);
  EXPECT_EQ(boxThread, qApp->thread());
}

// Qt stacks override cursors, so two plain sets would need two restores. Here a single false
// undoes both, and another false with no cursor set changes nothing.
TEST(QtUserInteraction, BusyCursorIsOneStateNotAStack) {
  QtUserInteraction ui;
  ui.SetBusyCursor(true);
  ui.SetBusyCursor(true);
  ASSERT_NE(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  ui.SetBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  ui.SetBusyCursor(false);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtUserInteraction, ProcessMessagesRunsPendingEvents) {
  QtUserInteraction ui;
  bool ran = false;
  // A queued call waits for the event loop even on the same thread, so `ran` can only turn true
  // inside ProcessMessages.
  QMetaObject::invokeMethod(
      qApp, [&ran] { ran = true; }, Qt::QueuedConnection);
  ui.ProcessMessages();
  EXPECT_TRUE(ran);
}
