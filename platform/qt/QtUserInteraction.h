#pragma once
// The UserInteraction of the programs: Qt message boxes owned by the active window (shown on the
// GUI thread also when a worker thread asks), the system beep, the busy cursor as an override
// cursor, and the event loop for "process messages".
#include "platform/UserInteraction.h"

namespace platform {

class QtUserInteraction : public UserInteraction {
public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  // Qt has no tone generator: every beep is the system beep.
  void Beep(int frequencyHz, int durationMs) override;
  // Without a sound library in the build the file is announced by the system beep.
  void PlaySound(const std::filesystem::path& wavFile) override;
  void SetBusyCursor(bool busy) override;
  void ProcessMessages() override;

private:
  bool busy_ = false;
};

// Installs one QtUserInteraction for the whole program (call after creating the QApplication).
void InstallQtUserInteraction();

} // namespace platform
