/*
 * Supplies the current time, which can be pinned to a fixed value, and converts between time
 * points and local day numbers. The pin is held in two atomics shared by all threads. Both
 * conversions take the local offset from one helper, so daylight saving is applied in each
 * direction.
 */
#include "platform/Clock.h"

#include <atomic>
#include <cmath>
#include <ctime>

namespace platform {
namespace {

std::atomic<bool> g_pinned{false};
std::atomic<TimePoint::rep> g_pinnedTicks{0};

// Seconds between 1899-12-30 and 1970-01-01.
constexpr double kEpochOffsetDays = 25569.0;

long LocalOffsetSeconds(std::time_t t) {
  std::tm local{};
  localtime_r(&t, &local);
  return local.tm_gmtoff;
}

} // namespace

TimePoint Now() {
  if (g_pinned) return TimePoint(TimePoint::duration(g_pinnedTicks.load()));
  return std::chrono::system_clock::now();
}

void PinClock(TimePoint t) {
  // The ticks are stored before the flag, so a thread that sees the clock pinned does not read
  // ticks from before this pin.
  g_pinnedTicks = t.time_since_epoch().count();
  g_pinned = true;
}

void UnpinClock() { g_pinned = false; }

double ToDateTime(TimePoint t) {
  const double seconds = std::chrono::duration<double>(t.time_since_epoch()).count();
  const double local = seconds + LocalOffsetSeconds(std::chrono::system_clock::to_time_t(t));
  // At UTC+1, noon UTC on 2 January 1970 is 129600 + 3600 = 133200 seconds, giving about 1.5417 +
  // 25569 = 25570.5417.
  return local / 86400.0 + kEpochOffsetDays;
}

std::string LocalTimeText(TimePoint t, const char* format) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
  std::tm local{};
  localtime_r(&seconds, &local);
  char text[64];
  // strftime returns 0 when the text and its terminator exceed 64 bytes, so the result is then
  // empty.
  const size_t length = std::strftime(text, sizeof text, format, &local);
  return std::string(text, length);
}

TimePoint FromDateTime(double dateTime) {
  const double localSeconds = (dateTime - kEpochOffsetDays) * 86400.0;
  const auto guess = static_cast<std::time_t>(std::llround(localSeconds));
  const double utc = localSeconds - LocalOffsetSeconds(guess);
  return TimePoint(
      std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(utc)));
}

} // namespace platform
