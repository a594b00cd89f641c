#pragma once
// A UserInteraction for tests: records every message box, beep, sound, busy-cursor change and
// "process messages" call, and answers boxes with queued answers, else the default button.
#include "platform/UserInteraction.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct RecordedBox {
  std::string text;
  std::string caption;
  unsigned flags = 0;
  int answer = 0;
};

struct RecordedBeep {
  int frequencyHz = 0;
  int durationMs = 0;
  bool operator==(const RecordedBeep&) const = default;
};

class RecordingUserInteraction : public UserInteraction {
public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void Beep(int frequencyHz, int durationMs) override;
  void PlaySound(const std::filesystem::path& wavFile) override;
  void SetBusyCursor(bool busy) override;
  void ProcessMessages() override { ++processMessagesCalls_; }

  // The next box is answered with button (first queued, first used).
  void QueueAnswer(int button) { answers_.push_back(button); }

  const std::vector<RecordedBox>& Boxes() const { return boxes_; }
  const std::vector<RecordedBeep>& Beeps() const { return beeps_; }
  const std::vector<std::filesystem::path>& Sounds() const { return sounds_; }
  // Every SetBusyCursor call in order.
  const std::vector<bool>& CursorCalls() const { return cursorCalls_; }
  bool Busy() const { return !cursorCalls_.empty() && cursorCalls_.back(); }
  int ProcessMessagesCalls() const { return processMessagesCalls_; }

  void Clear();

private:
  std::deque<int> answers_;
  std::vector<RecordedBox> boxes_;
  std::vector<RecordedBeep> beeps_;
  std::vector<std::filesystem::path> sounds_;
  std::vector<bool> cursorCalls_;
  int processMessagesCalls_ = 0;
};

// Installs itself as the UserInteraction for its lifetime (a test's scope) and then puts back
// the one that was installed before.
class ScopedRecordingUI : public RecordingUserInteraction {
public:
  ScopedRecordingUI();
  ~ScopedRecordingUI() override;
  ScopedRecordingUI(const ScopedRecordingUI&) = delete;
  ScopedRecordingUI& operator=(const ScopedRecordingUI&) = delete;

private:
  UserInteraction* previous_;
};

} // namespace platform
