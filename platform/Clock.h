#pragma once
// The clock that log lines and files take their time from; tests pin it.
#include <chrono>
#include <string>

namespace platform {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint Now();
void PinClock(TimePoint t);
void UnpinClock();

// Date-time values as days since 30 December 1899, the fraction being the time of day (local time).
double ToDateTime(TimePoint t);
TimePoint FromDateTime(double dateTime);
inline double NowAsDateTime() { return ToDateTime(Now()); }

// The local time of t written by a strftime format, e.g. "2024-03-05 14:07:09" by the default.
std::string LocalTimeText(TimePoint t, const char* format = "%Y-%m-%d %H:%M:%S");

} // namespace platform
