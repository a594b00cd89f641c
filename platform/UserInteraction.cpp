/*
 * Routes message boxes to one process-wide current object and keeps the application title beside
 * it. The pointer starts at a static headless object, so UI() works before anything is installed,
 * and an installed object must outlive its use here.
 */
#include "platform/UserInteraction.h"

#include <iostream>

namespace platform {
namespace {

HeadlessUserInteraction g_headless;
UserInteraction* g_current = &g_headless;
std::string g_title;

} // namespace

std::vector<int> ButtonsOf(unsigned flags) {
  switch (flags & MB_TYPEMASK) {
  case MB_OKCANCEL:
    return {IDOK, IDCANCEL};
  case MB_ABORTRETRYIGNORE:
    return {IDABORT, IDRETRY, IDIGNORE};
  case MB_YESNOCANCEL:
    return {IDYES, IDNO, IDCANCEL};
  case MB_YESNO:
    return {IDYES, IDNO};
  case MB_RETRYCANCEL:
    return {IDRETRY, IDCANCEL};
  default:
    return {IDOK};
  }
}

int DefaultButtonOf(unsigned flags) {
  const auto buttons = ButtonsOf(flags);
  // The shift turns the default-button bits into a zero-based index: MB_YESNO | MB_DEFBUTTON2
  // gives 1, so IDNO. An index past the last button falls back to the first.
  const size_t index = (flags & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons.front();
}

int HeadlessUserInteraction::MessageBox(const std::string& text, const std::string& caption,
                                        unsigned flags) {
  std::cerr << "[" << caption << "] " << text << '\n';
  return DefaultButtonOf(flags);
}

UserInteraction& UI() { return *g_current; }

void InstallUserInteraction(UserInteraction* ui) { g_current = ui ? ui : &g_headless; }

const std::string& ApplicationTitle() { return g_title; }

void SetApplicationTitle(const std::string& title) { g_title = title; }

} // namespace platform
