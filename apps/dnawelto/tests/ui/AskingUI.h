#pragma once
// A recording user interaction that also runs something while a chosen question is asked: what
// happens while the user reads it (a window manager's late maximising, for one).
#include "platform/RecordingUserInteraction.h"

#include <functional>
#include <string>

namespace dnawelto_testing {

class TAskingUI : public platform::ScopedRecordingUI {
public:
  std::string Question;
  std::function<void()> WhileAsked;
  int MessageBox(const std::string& text, const std::string& caption, unsigned flags) override {
    if (WhileAsked && text.find(Question) != std::string::npos) WhileAsked();
    return RecordingUserInteraction::MessageBox(text, caption, flags);
  }
};

} // namespace dnawelto_testing
