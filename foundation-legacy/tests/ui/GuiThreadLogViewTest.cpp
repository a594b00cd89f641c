#include "foundation-legacy/ui/GuiThreadLogView.h"

#include "foundation-legacy/ui/RichLog.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <thread>

using legacy::TGuiThreadLogView;
using legacy::TRichLog;
using V = std::vector<std::string>;

namespace {

void Settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

void OnAWorker(const std::function<void()>& Work) { std::thread(Work).join(); }

} // namespace

// A worker's lines reach the window's log in order, filtered by the log's own verbosity; a clear
// passes too, and lines queued for a log that is gone are dropped.
TEST(GuiThreadLogView, HandsAWorkersLinesToTheWindowsLog) {
  auto log = std::make_unique<TRichLog>();
  log->SetVerbosity(legacy::lvlHints);
  TGuiThreadLogView view(log.get());
  OnAWorker([&] {
    view.SetVerbosity(legacy::lvlErrors);
    view.AddInfo("gone");
    view.Clear();
    view.AddVerb("verbose");
    view.AddHint("hint");
    view.AddWarn("warn");
    view.AddMsg("plain");
  });
  EXPECT_TRUE(log->Lines().empty()); // nothing before the GUI thread runs its events
  Settle();
  log->FlushPending();
  EXPECT_EQ(log->Lines(), (V{"hint", "warn", "plain"}));
  OnAWorker([&] { view.AddError("late"); });
  log.reset();
  Settle();
  view.AddInfo("after");
  Settle();
}

// A tool's lines: dropped once the caller is closing, and the engine clearing its log leaves the
// window's log alone.
TEST(GuiThreadLogView, DropsLinesWhileClosingAndCanKeepClearsBack) {
  TRichLog log;
  QObject context;
  bool closing = false;
  TGuiThreadLogView view(&context, &log, &closing, false);
  log.AddMsg("before");
  OnAWorker([&] {
    view.Clear();
    view.AddInfo("kept");
  });
  Settle();
  OnAWorker([&] { view.AddInfo("dropped"); });
  closing = true;
  Settle();
  log.FlushPending();
  EXPECT_EQ(log.Lines(), (V{"before", "kept"}));
}
