#pragma once
// The one way core code talks to the person at the screen: message boxes, beeps and sounds, the
// busy cursor and "process messages". Programs install the Qt implementation at start; tests
// install a recording one; without either, a headless default answers with the default button.
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

// Message-box flags and results keep their Windows values, since callers pass and compare them.
enum MsgBoxFlags : unsigned {
  MB_OK = 0x0,
  MB_OKCANCEL = 0x1,
  MB_ABORTRETRYIGNORE = 0x2,
  MB_YESNOCANCEL = 0x3,
  MB_YESNO = 0x4,
  MB_RETRYCANCEL = 0x5,
  MB_ICONERROR = 0x10,
  MB_ICONQUESTION = 0x20,
  MB_ICONWARNING = 0x30,
  MB_ICONINFORMATION = 0x40,
  MB_DEFBUTTON1 = 0x000,
  MB_DEFBUTTON2 = 0x100,
  MB_DEFBUTTON3 = 0x200,
  MB_TYPEMASK = 0xF,
  MB_ICONMASK = 0xF0,
  MB_DEFMASK = 0xF00,
};

enum MsgBoxResult : int {
  IDOK = 1,
  IDCANCEL = 2,
  IDABORT = 3,
  IDRETRY = 4,
  IDIGNORE = 5,
  IDYES = 6,
  IDNO = 7,
};

// The buttons a flag set shows, in order, and the one pressed by default.
std::vector<int> ButtonsOf(unsigned flags);
int DefaultButtonOf(unsigned flags);

class UserInteraction {
public:
  virtual ~UserInteraction() = default;
  // Modal message box; returns the button pressed (IDOK, IDYES, ...).
  virtual int MessageBox(const std::string& text, const std::string& caption, unsigned flags) = 0;
  virtual void Beep(int frequencyHz, int durationMs) = 0;
  // Plays a WAV file without waiting for it.
  virtual void PlaySound(const std::filesystem::path& wavFile) = 0;
  virtual void SetBusyCursor(bool busy) = 0;
  // Lets the event loop run pending events (repaints, input) during a long operation.
  virtual void ProcessMessages() = 0;
};

// Writes boxes to stderr and answers with the default button; silent for sounds.
class HeadlessUserInteraction : public UserInteraction {
public:
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override;
  void Beep(int, int) override {}
  void PlaySound(const std::filesystem::path&) override {}
  void SetBusyCursor(bool) override {}
  void ProcessMessages() override {}
};

// The installed implementation (never null). Install does not take ownership; nullptr restores
// the headless default.
UserInteraction& UI();
void InstallUserInteraction(UserInteraction* ui);

// The application title that message-box captions are built from.
const std::string& ApplicationTitle();
void SetApplicationTitle(const std::string& title);

} // namespace platform
