#pragma once
// A design sink that keeps what the steps tell the window, for the tests to read.
#include "apps/mixora/DesignSink.h"

#include <mutex>
#include <string>
#include <vector>

namespace mixora::testing {

class RecordingSink : public TDesignSink {
public:
  struct Entry {
    std::string Text;
    TLogColour Colour;
  };
  void Log(const std::string& Text, TLogColour Colour) override {
    Entries.push_back({Text, Colour});
  }
  void Status(const std::string& Text) override {
    const std::lock_guard lock(FLock);
    LastStatus = Text;
  }
  void Signal(TDesignSignal S) override { Signals.push_back(S); }

  std::vector<Entry> Entries;
  std::vector<TDesignSignal> Signals;
  std::string LastStatus;

  bool Logged(const std::string& Text) const {
    for (const Entry& e : Entries)
      if (e.Text == Text) return true;
    return false;
  }
  bool LoggedIn(const std::string& Text, TLogColour Colour) const {
    for (const Entry& e : Entries)
      if (e.Text == Text && e.Colour == Colour) return true;
    return false;
  }
  bool Contains(const std::string& Piece) const {
    for (const Entry& e : Entries)
      if (e.Text.find(Piece) != std::string::npos) return true;
    return false;
  }
  bool Signalled(TDesignSignal S) const {
    for (TDesignSignal s : Signals)
      if (s == S) return true;
    return false;
  }

private:
  std::mutex FLock;
};

} // namespace mixora::testing
