#pragma once
// The clock that log lines and files take their time from; tests pin it.
#include <chrono>

namespace platform {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint Now();
void PinClock(TimePoint t);
void UnpinClock();

// Date-time values as days since 30 December 1899, the fraction being the time of day (local time).
double ToDateTime(TimePoint t);
TimePoint FromDateTime(double dateTime);
inline double NowAsDateTime() { return ToDateTime(Now()); }

} // namespace platform
