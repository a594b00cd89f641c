/*
 * Checks that usage counters add up over several program runs. StartSession() picks up what the
 * previous SaveToFile() stored and counts one more start, and saving adds the minutes since the
 * session began. The clock is pinned and moved by hand, so the minutes are exact.
 */
#include "apps/dnawelto/ui/UsageStats.h"

#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace dnawelto {
namespace {

using namespace std::chrono;

class UsageStatsTest : public ::testing::Test {
protected:
  void SetUp() override {
    foundation::testing_hooks::ForgetAppDataConstructed();
    app = std::make_unique<foundation::TAppData>("DNA Welto Assembler", "Welto_v5.SingleInstance");
    platform::PinClock(platform::TimePoint(seconds(1'700'000'000)));
  }
  void TearDown() override {
    platform::UnpinClock();
    app.reset();
    foundation::testing_hooks::ForgetAppDataConstructed();
  }
  // Counts from the pinned time, so successive calls add up.
  void Advance(seconds by) { platform::PinClock(platform::Now() + by); }
  std::unique_ptr<foundation::TAppData> app;
};

TEST_F(UsageStatsTest, CountersSurviveTwoRuns) {
  double installed = 0;
  {
    RUsageStats run;
    run.StartSession();
    installed = run.Instalat;
    EXPECT_EQ(run.NumarRulari, 1);
    run.AllTools += 2;
    Advance(minutes(10));
    run.SaveToFile();
  }
  Advance(hours(5)); // time between runs is not run time
  {
    RUsageStats run;
    run.StartSession();
    EXPECT_EQ(run.NumarRulari, 2);
    EXPECT_EQ(run.RunTimeTotal, 10);
    EXPECT_EQ(run.AllTools, 2);
    EXPECT_DOUBLE_EQ(run.Instalat, installed);
    ++run.AllTools;
    // The total goes from 10 to 12; rounding the half up would give 13.
    Advance(seconds(150)); // 2.5 minutes: halves go to even
    run.SaveToFile();
  }
  RUsageStats third;
  third.StartSession();
  EXPECT_EQ(third.NumarRulari, 3);
  EXPECT_EQ(third.RunTimeTotal, 12);
  EXPECT_EQ(third.AllTools, 3);
  const std::string text = third.GetUsageStatsAsText();
  EXPECT_NE(text.find("Total run time: 12 min\r\n"), std::string::npos) << text;
  EXPECT_NE(text.find("Total tools usage: 3\r\nTotal starts: 3"), std::string::npos) << text;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind("Installed on: ", 0), 0u);
  EXPECT_NE(foundation::TQuarnIniFile::AsString().find("[UsageStatistics]"), std::string::npos);
}

} // namespace
} // namespace dnawelto
