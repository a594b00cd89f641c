/*
 * Stands in for the real user interface: it shows and plays nothing, but records each call for
 * later inspection. Message boxes take prepared answers in order, then fall back to the default
 * button.
 */
#include "platform/RecordingUserInteraction.h"

namespace platform {

int RecordingUserInteraction::MessageBox(const std::string& text, const std::string& caption,
                                         unsigned flags) {
  int answer = DefaultButtonOf(flags);
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  boxes_.push_back(RecordedBox{text, caption, flags, answer});
  return answer;
}

void RecordingUserInteraction::Beep(int frequencyHz, int durationMs) {
  beeps_.push_back(RecordedBeep{frequencyHz, durationMs});
}

void RecordingUserInteraction::PlaySound(const std::filesystem::path& wavFile) {
  sounds_.push_back(wavFile);
}

void RecordingUserInteraction::SetBusyCursor(bool busy) { cursorCalls_.push_back(busy); }

void RecordingUserInteraction::Clear() {
  answers_.clear();
  boxes_.clear();
  beeps_.clear();
  sounds_.clear();
  cursorCalls_.clear();
  processMessagesCalls_ = 0;
}

// Remembers the interface in use and installs this one until destruction. Nested objects must end
// in reverse order, or the wrong interface is restored.
ScopedRecordingUI::ScopedRecordingUI() : previous_(&UI()) { InstallUserInteraction(this); }

ScopedRecordingUI::~ScopedRecordingUI() { InstallUserInteraction(previous_); }

} // namespace platform
