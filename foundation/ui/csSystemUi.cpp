/*
 * Gives the program the clipboard's text, application fonts and the screen figures for the system
 * report, through Qt's GUI application object. Clipboard reads and writes are repeated with sleeps
 * between tries, so both block the calling thread while they wait.
 */
#include "foundation/ui/csSystemUi.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QThread>

#include <chrono>

namespace foundation {
namespace {

// Reading fails when there is no clipboard (no window system connection yet).
bool TryReadClipboard(std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  const QMimeData* data = clipboard->mimeData();
  if (!data) return false;
  // A clipboard holding something other than text counts as a successful read of an empty string,
  // so it causes no retries.
  text = data->hasText() ? data->text().toStdString() : std::string();
  return true;
}

} // namespace

std::string GetClipboardText(int TimeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  int waitMs = 30;
  std::string text;
  while (!TryReadClipboard(text)) {
    // The limit is checked before each wait, not during it: with 1000 ms, the waits
    // 30+60+120+240+480 = 930 still allow one more of 960.
    if (Clock::now() - start > std::chrono::milliseconds(TimeoutMs)) return {};
    QThread::msleep(static_cast<unsigned long>(waitMs));
    waitMs *= 2;
  }
  return text;
}

bool SetClipboardText(const std::string& Text, int Attempts) {
  const QString wanted = QString::fromStdString(Text);
  for (int i = 0; i < Attempts; ++i) {
    if (i > 0) QThread::msleep(30);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) continue;
    clipboard->setText(wanted);
    // Reading the text back is the proof of success, since setText returns nothing.
    if (clipboard->text() == wanted) return true;
  }
  return false;
}

bool InstallFont(const std::string& FontFile) {
  return QFontDatabase::addApplicationFont(QString::fromStdString(FontFile)) >= 0;
}

TScreenSummary CurrentScreens() {
  TScreenSummary s;
  const auto screens = QGuiApplication::screens();
  s.Monitors = static_cast<int>(screens.size());
  // Without a primary screen, Width and Height keep their initial values.
  if (QScreen* primary = QGuiApplication::primaryScreen()) {
    s.Width = primary->geometry().width();
    s.Height = primary->geometry().height();
  }
  return s;
}

std::string BuildSystemReport() { return BuildSystemReport(CurrentScreens()); }

} // namespace foundation
