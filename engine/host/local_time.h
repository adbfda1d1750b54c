// engine/host/local_time: wall-clock times as the host shows and stores them.
//
//   engine::SystemNow()                        the system clock
//   engine::FormatIsoTime(t)                   "2024-06-10T20:00:00+02:00" (local time with offset)
//   engine::ParseIsoTime(text[, &problem])     inverse; also "...Z" (UTC) and no offset (local time);
//                                              nullopt (and why in problem) for a text that is not
//                                              such a time or lies outside the supported years
//   engine::IsSupportedTime(t)                 t lies in the supported years
//   engine::FormatLocalTime(t)                 "2024-06-10 20:00:00" for logs and listings
//   engine::LocalTimeAt(date, days, h, m)      local midnight of date plus days, then h:m (DST-safe)
//   engine::AddLocalDays(t, days)              the same local time of day, days later (DST-safe)
//   engine::LocalWeekday(t)                    0 Sunday .. 6 Saturday
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

using WallClock = std::chrono::system_clock;
using WallTime = std::chrono::system_clock::time_point;

// The years a time from outside may fall in. WallTime counts nanoseconds in 64 bits (1677 to
// 2262); within these years the distance between two times, and a time plus a repeat interval
// of ten years, still fit, so the schedule's arithmetic cannot overflow.
inline constexpr int kEarliestYear = 1970;
inline constexpr int kLatestYear = 2200;

WallTime SystemNow();
std::string FormatIsoTime(WallTime t);
std::optional<WallTime> ParseIsoTime(std::string_view text, std::string* problem = nullptr);
bool IsSupportedTime(WallTime t);
std::string FormatLocalTime(WallTime t);
WallTime LocalTimeAt(WallTime date, int days, int hours, int minutes);
WallTime AddLocalDays(WallTime t, long long days);
int LocalWeekday(WallTime t);

}  // namespace engine
