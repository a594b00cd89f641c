#pragma once
// The calculator's main and wire windows over a fresh application data object, set up as the
// program does, for the window tests and the screenshots.
#include "apps/tarifex/ui/FrmWire.h"
#include "apps/tarifex/ui/MainForm.h"
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"
#include "platform/RecordingUserInteraction.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace tarifex_test {

class TarifexWindowsFixture : public ::testing::Test {
protected:
  // appClass names the application data's own settings class.
  void OpenWindows(const std::string& appClass) {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>(tarifex::kAppName, appClass);
    form = std::make_unique<tarifex::TMainForm>();
    foundation::SetMainForm(form.get());
    wire = std::make_unique<tarifex::TfrmWire>();
    form->SetWireForm(wire.get());
  }
  // Takes the windows and the application data down in reverse order, saving nothing.
  void CloseWindows() {
    form->SetWireForm(nullptr);
    wire.reset();
    form.reset();
    foundation::SetMainForm(nullptr);
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }

  platform::ScopedRecordingUI ui;
  std::unique_ptr<foundation::TAppData> app;
  std::unique_ptr<tarifex::TMainForm> form;
  std::unique_ptr<tarifex::TfrmWire> wire;
};

} // namespace tarifex_test
