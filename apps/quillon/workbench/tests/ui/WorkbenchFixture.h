#pragma once
// The workbench window as the program starts it, in a fresh HOME, with message boxes recorded,
// and the sample reads copied into the test's folder.
#include "apps/quillon/workbench/FrmBrevik.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <filesystem>
#include <memory>
#include <string>

namespace quillon::testing {

// A copy of a sample file of the shared test data below the test's HOME.
inline std::string SampleCopy(const std::string& Relative) {
  const auto source = testing_support::TestDataDir() / Relative;
  return testing_support::WriteTestFile("reads/" + source.filename().string(),
                                        testing_support::ReadFileBytes(source))
      .string();
}

inline std::filesystem::path IniFile() {
  return testing_support::TestHome() / ".config/Quillon/Quillon.ini";
}

// A window after its deferred start-up with File as the command line; the pass has ended.
inline std::unique_ptr<TfrmBrevik> StartedWindow(const std::string& File = "") {
  auto window = std::make_unique<TfrmBrevik>();
  window->LateInitialize(File);
  window->WaitIdle();
  return window;
}

} // namespace quillon::testing
