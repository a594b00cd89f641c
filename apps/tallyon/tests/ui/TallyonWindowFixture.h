#pragma once
// Tallyon's main window over a recording user interaction, started as the program starts it.
#include "apps/tallyon/ui/MainForm.h"
#include "platform/RecordingUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>

namespace tallyon_test {

class TallyonWindowFixture : public ::testing::Test {
protected:
  void OpenWindow(bool FirstRun = false) {
    form = std::make_unique<tallyon::TMainForm>();
    form->LateInitialize(FirstRun);
  }
  // Closes the window as the user does (the settings are written).
  void CloseWindow() {
    form->close();
    form.reset();
  }
  void TearDown() override { form.reset(); }

  platform::ScopedRecordingUI ui;
  std::unique_ptr<tallyon::TMainForm> form;
};

} // namespace tallyon_test
