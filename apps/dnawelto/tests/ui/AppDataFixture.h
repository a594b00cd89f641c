#pragma once
// The program object that window positions, the settings window and the tool windows need.
// As a fixture member, declare it last: it then starts with the other members in place (a
// recording user interface catches its messages) and ends before them.
#include "foundation/ccAppData.h"
#include "foundation/ui/ccAppDataUi.h"

#include <memory>

namespace dnawelto_testing {

class ScopedAppData {
public:
  ScopedAppData() {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>("DNA Welto Assembler", "Welto_v5.SingleInstance");
    foundation::AppInitializing = false;
  }
  ~ScopedAppData() {
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }

private:
  std::unique_ptr<foundation::TAppData> app;
};

} // namespace dnawelto_testing
