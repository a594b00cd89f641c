/*
 * Stores in memory the log lines, signals and latest status text that a design step sends, so a
 * test can run the step and then search what it reported. A derived sink also requests a cancel
 * from inside a status call, and a helper builds binary test data.
 */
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

  // The whole text must match, leading spaces and line breaks included; Contains accepts a piece
  // of it.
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

// Sets the cancel flag when a status line starts with Prefix.
class CancelOnStatus : public RecordingSink {
public:
  explicit CancelOnStatus(std::string Prefix) : FPrefix(std::move(Prefix)) {}
  void Status(const std::string& Text) override {
    // With position 0, rfind can match at the start only. The base method is not called, so
    // LastStatus stays empty in this sink.
    if (Text.rfind(FPrefix, 0) == 0) Cancel();
  }

private:
  std::string FPrefix;
};

// 16-bit little-endian words as bytes.
inline std::string Words(std::initializer_list<unsigned> Values) {
  std::string bytes;
  for (unsigned w : Values) {
    // Low byte first: 0x1234 becomes 0x34, 0x12.
    bytes += char(w & 0xFF);
    bytes += char(w >> 8);
  }
  return bytes;
}

} // namespace mixora::testing
