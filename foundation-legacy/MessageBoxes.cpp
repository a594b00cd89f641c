/*
 * Shows the library's message boxes and plays its end signal through platform::UI(). The error,
 * warning and information routines add their caption and icon and meet in Show, which drops empty
 * texts and turns the line break markers into real breaks.
 */
#include "foundation-legacy/MessageBoxes.h"

#include "foundation/ccCore.h"
#include "platform/Folders.h"
#include "platform/UserInteraction.h"

#include <chrono>
#include <thread>

namespace legacy {

std::string ProgramShortName() { return platform::ProgramName(); }

namespace {

void Show(const std::string& text, const std::string& caption, unsigned icon) {
  if (text.empty()) return;
  platform::UI().MessageBox(foundation::UnescapeEnters(text), caption, platform::MB_OK | icon);
}

} // namespace

void ShowError(const std::string& Text) {
  Show(Text, ProgramShortName() + " - Error", platform::MB_ICONERROR);
}

void ShowWarning(const std::string& Text) {
  Show(Text, ProgramShortName() + " - Warning", platform::MB_ICONWARNING);
}

void ShowInfo(const std::string& Text, const std::string& Title) {
  // Tested here as well as in Show, because a title in front would make an empty text look filled.
  if (Text.empty()) return;
  Show(Title.empty() ? Text : Title + "\r\n\r\n" + Text, ProgramShortName(),
       platform::MB_ICONINFORMATION);
}

void ShowInfo(const std::string& Text) { ShowInfo(Text, ""); }

void BeepDone() {
  platform::UI().Beep(1100, 120);
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  platform::UI().Beep(16000, 70);
}

void MsgBugReport(const std::string& Where, const std::string& Text) {
  // The newer routine takes the text first and the place second, the reverse of this one; both are
  // strings, so the compiler would not notice a swap.
  foundation::MsgBugReport(Text, Where);
}

} // namespace legacy
