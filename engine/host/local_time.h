// engine/host/local_time: wall-clock times as the host shows and stores them.
//
//   engine::SystemNow()                        the system clock
//   engine::FormatIsoTime(t)                   "2024-06-10T20:00:00+02:00" (local time with offset)
//   engine::ParseIsoTime(text)                 inverse; also "...Z" (UTC) and no offset (local time)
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

WallTime SystemNow();
std::string FormatIsoTime(WallTime t);
std::optional<WallTime> ParseIsoTime(std::string_view text);
std::string FormatLocalTime(WallTime t);
WallTime LocalTimeAt(WallTime date, int days, int hours, int minutes);
WallTime AddLocalDays(WallTime t, long long days);
int LocalWeekday(WallTime t);

}  // namespace engine
