// The program itself under a virtual X display with a window manager, driven with xdotool as a
// user would drive it. Skips when no X server can start.
#include "apps/tallyon/TallyonSettings.h"
#include "platform/IniFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/XSession.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace {

std::string IniValue(const std::string& file, const char* section, const char* key) {
  platform::IniFile ini(file);
  return ini.ReadString(section, key, "(missing)");
}

} // namespace

TEST(TallyonProgram, FirstStartAgreeingPaintingAndClosingEndsTheProgramAndWritesItsIni) {
  testing_support::XSession x;
  if (!x.Ok()) GTEST_SKIP() << "no X server: " << x.Error();
  testing_support::XProgram program({std::string(QUARN_BIN_DIR) + "/Tallyon"},
                                    testing_support::TestHome() / "tallyon.log");
  ASSERT_TRUE(program.Started());

  const std::string window =
      x.WaitForOutput({"xdotool", "search", "--onlyvisible", "--name", "^Grid Tallyon$"}, 20000);
  ASSERT_FALSE(window.empty()) << program.Log();
  ASSERT_EQ(window.find('\n'), std::string::npos) << "one main window: " << window;
  ASSERT_EQ(x.Run({"xdotool", "windowactivate", "--sync", window}), 0);

  // The first start shows the license; "I agree" has the focus.
  ASSERT_EQ(x.Run({"xdotool", "key", "--clearmodifiers", "Return"}), 0);
  // Ctrl+P lays the grid over the screen, Ctrl+R takes it away.
  ASSERT_EQ(x.Run({"xdotool", "key", "--clearmodifiers", "ctrl+p"}), 0);
  const std::vector<std::string> findOverlay = {"xdotool", "search", "--onlyvisible", "--name",
                                                "desktop grid"};
  EXPECT_FALSE(x.WaitForOutput(findOverlay, 5000).empty());
  ASSERT_EQ(x.Run({"xdotool", "key", "--clearmodifiers", "ctrl+r"}), 0);
  std::string overlay = "?";
  for (int i = 0; i < 50 && !overlay.empty(); ++i) {
    x.Run(findOverlay, &overlay);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(overlay.empty()) << "the desktop grid is still shown";

  // Closing the main window (Alt+F4 through the window manager) ends the program.
  ASSERT_EQ(x.Run({"xdotool", "windowactivate", "--sync", window}), 0);
  ASSERT_EQ(x.Run({"xdotool", "key", "--clearmodifiers", "alt+F4"}), 0);
  int exitCode = -1;
  ASSERT_TRUE(program.WaitForExit(15000, exitCode)) << program.Log();
  EXPECT_EQ(exitCode, 0) << program.Log();

  const std::string ini = tallyon::TallyonIniFileName();
  ASSERT_TRUE(std::filesystem::exists(ini));
  EXPECT_EQ(IniValue(ini, "WindowState", "Last_used_tab"), "0"); // the grid, after agreeing
  EXPECT_EQ(IniValue(ini, "WindowState", "Maximized"), "0");
  EXPECT_EQ(IniValue(ini, "WindowState", "Width"), "610");
  EXPECT_EQ(IniValue(ini, "Settings", "spnDistX"), "90");
  EXPECT_EQ(IniValue(ini, "Settings", "spnOpacity"), "245");
}
