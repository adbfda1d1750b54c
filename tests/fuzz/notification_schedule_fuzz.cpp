// The notification schedule reader and what the host does with a schedule: list it, find
// each repeat's next turn. Times from the file never overflow the clock.
#include <sstream>

#include "engine/host/json_file.h"
#include "engine/host/local_notifications.h"
#include "engine/json/bounded_json.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLog();
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Text(data, size);
  // The input is also tried as a single time text.
  if (auto t = engine::ParseIsoTime(text)) FUZZ_CHECK(engine::IsSupportedTime(*t));

  const engine::JsonParse parsed = engine::ParseBoundedJson(text, engine::kHostFileMaxBytes);
  if (!parsed.ok()) return 0;
  engine::NotificationSchedule schedule;
  engine::ScheduleFromJson(parsed.value, schedule, "fuzz");
  const engine::WallTime now = *engine::ParseIsoTime("2026-03-29T01:30:00Z");
  for (const auto& s : schedule.scheduled) {
    FUZZ_CHECK(engine::IsSupportedTime(s.notification.fireTime));
    FUZZ_CHECK(s.notification.repeatInterval <= engine::kMaxRepeatInterval);
    const engine::WallTime next = engine::NextFireTime(s.notification, now);
    if (s.notification.repeatInterval.count() > 0) FUZZ_CHECK(next > now);
    engine::FormatIsoTime(next);
  }
  std::ostringstream listing;
  engine::PrintNotificationSchedule(listing, "fuzz", schedule, now);
  return 0;
}
