#pragma once
// Key presses and waits for widget tests, sent straight to the widget (no window focus needed).
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QString>
#include <QThread>
#include <QWidget>

#include <functional>

namespace test_ui {

inline void KeyClick(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                     const QString& text = QString()) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(widget, &release);
}

inline void KeyClicks(QWidget* widget, const QString& text) {
  for (QChar ch : text)
    KeyClick(widget, 0, Qt::NoModifier, QString(ch));
}

// Runs the event loop until the condition holds or the time is up; true when it held.
inline bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  while (!condition()) {
    if (clock.elapsed() > timeoutMs) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(2);
  }
  return true;
}

inline void Wait(int ms) {
  WaitFor([] { return false; }, ms);
}

} // namespace test_ui
