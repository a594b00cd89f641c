/*
 * Checks where grid lines fall and how the settings survive a trip through the INI file. The
 * settings cases fill the file with SaveSettings or by hand, open it anew through
 * platform::IniFile and compare what LoadSettings returns. They share the one path under the test
 * home, so the case for a missing file needs that home to start without one.
 */
#include "apps/tallyon/TallyonSettings.h"
#include "apps/tallyon/CellGridLines.h"
#include "platform/IniFile.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace tallyon;

namespace {

std::string IniPath() { return TallyonIniFileName(); }

} // namespace

TEST(GridLinePositions, FirstLineAtOneThenEveryDistanceInsideTheExtent) {
  // Positions are 1 + n * distance and must stay below the extent: 161 fits into 200 but not into
  // 161, and an extent of 1 has no room even for the line at 1.
  EXPECT_EQ(GridLinePositions(40, 200), (std::vector<int>{1, 41, 81, 121, 161}));
  EXPECT_EQ(GridLinePositions(40, 161), (std::vector<int>{1, 41, 81, 121}));
  EXPECT_EQ(GridLinePositions(90, 1), (std::vector<int>{}));
  // A cell of 2 draws a line every 2 pixels over the whole extent.
  const std::vector<int> fine = GridLinePositions(2, 1920);
  // The odd pixels 1, 3, ... 1919 make 960 lines. The size is asserted because back() on an empty
  // vector is undefined.
  ASSERT_EQ(fine.size(), 960u);
  EXPECT_EQ(fine.back(), 1919);
  // Below 2 (or a zero or negative distance) the cell stays 2: no endless loop.
  for (const int d : {1, 0, -5})
    EXPECT_EQ(GridLinePositions(d, 10), GridLinePositions(2, 10));
}

TEST(TallyonSettings, IniFileLiesInThePerUserFolderOfItsName) {
  const std::filesystem::path expected =
      testing_support::TestHome() / ".config" / "Grid Tallyon" / "Grid Tallyon.ini";
  EXPECT_EQ(std::filesystem::path(IniPath()), expected);
  // Nothing has been saved at this point, yet the folder must already be there.
  EXPECT_TRUE(std::filesystem::is_directory(expected.parent_path()));
}

TEST(TallyonSettings, DefaultsWhenTheFileIsMissingAndTheyRoundTrip) {
  TTallyonSettings s;
  {
    platform::IniFile ini(IniPath());
    s = LoadSettings(ini);
  }
  EXPECT_EQ(s.LastUsedTab, 1);
  EXPECT_FALSE(s.Maximized);
  EXPECT_FALSE(s.HasBounds);
  EXPECT_EQ(s.Bounds.Left, 50);
  EXPECT_EQ(s.Bounds.Top, 50);
  EXPECT_EQ(s.Bounds.Width, 610);
  EXPECT_EQ(s.Bounds.Height, 390);
  EXPECT_EQ(s.HideHintMs, 4100);
  EXPECT_EQ(s.Opacity, 245);
  EXPECT_EQ(s.DistX, 90);
  EXPECT_EQ(s.DistY, 90);
  EXPECT_EQ(s.LineThick, 1);
  EXPECT_TRUE(s.TrayIcon);
  EXPECT_EQ(s.HintMode, THintMode::Tooltips);
  EXPECT_FALSE(s.AutoStartUp);

  {
    platform::IniFile ini(IniPath());
    SaveSettings(ini, s);
    ASSERT_TRUE(ini.Save());
  }
  platform::IniFile ini(IniPath());
  EXPECT_EQ(ini.ReadString("WindowState", "Last_used_tab", ""), "1");
  EXPECT_EQ(ini.ReadString("WindowState", "Maximized", ""), "0");
  EXPECT_EQ(ini.ReadString("WindowState", "Left", ""), "50");
  EXPECT_EQ(ini.ReadString("WindowState", "Height", ""), "390");
  EXPECT_EQ(ini.ReadString("Settings", "spnOpacity", ""), "245");
  EXPECT_EQ(ini.ReadString("Settings", "spnDistX", ""), "90");
  EXPECT_EQ(ini.ReadString("Settings", "spnDistY", ""), "90");
  EXPECT_EQ(ini.ReadString("Settings", "spnHideHint", ""), "4100");
  EXPECT_EQ(ini.ReadString("Settings", "radHintsTooltips", ""), "1");
  EXPECT_EQ(ini.ReadString("Settings", "radHintsOff", ""), "0");
  const TTallyonSettings back = LoadSettings(ini);
  // The same numbers as the defaults, but now read from the file, which is what HasBounds tells
  // apart.
  EXPECT_TRUE(back.HasBounds);
  EXPECT_EQ(back.Bounds.Width, 610);
  EXPECT_EQ(back.Opacity, 245);
  EXPECT_EQ(back.HideHintMs, 4100);
}

TEST(TallyonSettings, MaximisedKeepsTheNormalBoundsSavedBefore) {
  TTallyonSettings s;
  s.Bounds = {120, 80, 700, 500};
  {
    // There is no explicit Save here, so the values have to be in place for the next IniFile by
    // the end of the block.
    platform::IniFile ini(IniPath());
    SaveSettings(ini, s);
  }
  s.Maximized = true;
  // The full-screen rectangle must not replace the 120, 80, 700, 500 saved above, or restoring the
  // window later would have no normal size to go back to.
  s.Bounds = {0, 0, 1920, 1080};
  {
    platform::IniFile ini(IniPath());
    SaveSettings(ini, s);
  }
  platform::IniFile ini(IniPath());
  const TTallyonSettings back = LoadSettings(ini);
  EXPECT_TRUE(back.Maximized);
  EXPECT_EQ(back.Bounds.Left, 120);
  EXPECT_EQ(back.Bounds.Top, 80);
  EXPECT_EQ(back.Bounds.Width, 700);
  EXPECT_EQ(back.Bounds.Height, 500);
}

TEST(TallyonSettings, HandEditedValuesComeBackInTheControlsRanges) {
  testing_support::WriteTestFile(".config/Grid Tallyon/Grid Tallyon.ini",
                                 "[WindowState]\r\nLast_used_tab=3\r\n[Settings]\r\n"
                                 "spnDistX=0\r\nspnDistY=-7\r\nspnOpacity=9\r\nspnLineThick=40\r\n"
                                 "spnHideHint=5\r\nradHintsOff=1\r\nradHintsTooltips=0\r\n");
  platform::IniFile ini(IniPath());
  const TTallyonSettings s = LoadSettings(ini);
  EXPECT_EQ(s.LastUsedTab, 1); // the license page is no page to return to
  // Values out of range move to the nearest limit: 0 and -7 rise to 2, opacity 9 to 50 and the
  // hint time 5 to 800, while thickness 40 drops to 10.
  EXPECT_EQ(s.DistX, 2);
  EXPECT_EQ(s.DistY, 2);
  EXPECT_EQ(s.Opacity, 50);
  EXPECT_EQ(s.LineThick, 10);
  EXPECT_EQ(s.HideHintMs, 800);
  EXPECT_EQ(s.HintMode, THintMode::Off);
}
