#include "platform/Clock.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// 2024-03-05 14:07:09 local time as a date-time value, so the text does not depend on the zone.
const TimePoint kMarch5 =
    std::chrono::round<std::chrono::seconds>(FromDateTime(45356.0 + 50829.0 / 86400.0));

TEST(LocalTimeText, DefaultAndGivenFormats) {
  EXPECT_EQ(LocalTimeText(kMarch5), "2024-03-05 14:07:09");
  EXPECT_EQ(LocalTimeText(kMarch5, "%Y-%m-%dT%H:%M:%S"), "2024-03-05T14:07:09");
  EXPECT_EQ(LocalTimeText(kMarch5, "%H:%M:%S"), "14:07:09");
  EXPECT_EQ(LocalTimeText(kMarch5, ""), "");
}

} // namespace
} // namespace platform
