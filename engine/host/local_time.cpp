/*
 * Converts between instants and calendar text, and moves instants by calendar days in the
 * machine's time zone. Parsing reads the fields by hand, then takes one of two paths: text without
 * a zone goes through mktime as local time, while text with Z or an offset is worked out in UTC by
 * day counting. Both paths end in the same check against the supported years. Day steps change the
 * calendar fields and let mktime find the instant, so the time of day holds when the clocks
 * change.
 */
#include "engine/host/local_time.h"

#include <cstdint>
#include <ctime>

namespace engine {
namespace {

std::tm LocalTm(WallTime t) {
  std::time_t secs = WallClock::to_time_t(t);
  std::tm tm{};
  localtime_r(&secs, &tm);
  return tm;
}

// Days since 1970-01-01 of a proleptic Gregorian date.
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
  // Counts January and February as part of the year before, so a leap day falls at the year's end
  // and needs no special case.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // The -3 wraps in unsigned arithmetic and the sum wraps back, so March is 0 and February 11. For
  // 1970-01-01 the year is 1969, era 4, yoe 369 and doy 306, so doe is 135080; 4 * 146097 + 135080
  // - 719468 = 0.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// Reads exactly n digits at pos.
bool Digits(std::string_view text, std::size_t& pos, int n, int& out) {
  if (pos + static_cast<std::size_t>(n) > text.size()) return false;
  int value = 0;
  for (int i = 0; i < n; ++i) {
    char c = text[pos + static_cast<std::size_t>(i)];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += static_cast<std::size_t>(n);
  out = value;
  return true;
}

bool Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) return false;
  ++pos;
  return true;
}

// Seconds since the epoch of the first and the last second of the supported years (UTC).
std::int64_t EarliestSeconds() { return DaysFromCivil(kEarliestYear, 1, 1) * 86400; }
// One second before the following year starts, so the whole last year is included.
std::int64_t LatestSeconds() { return DaysFromCivil(kLatestYear + 1, 1, 1) * 86400 - 1; }

std::optional<WallTime> Refuse(std::string* problem, std::string why) {
  if (problem) *problem = std::move(why);
  return std::nullopt;
}

std::string YearRangeText() { return std::to_string(kEarliestYear) + " to " + std::to_string(kLatestYear); }

// The instant secs seconds after the epoch, refused outside the supported years.
std::optional<WallTime> InRange(std::int64_t secs, std::string* problem) {
  if (secs < EarliestSeconds() || secs > LatestSeconds())
    return Refuse(problem, "the time is outside the years " + YearRangeText());
  return WallTime(std::chrono::seconds(secs));
}

// A refusal for the year range fills problem; a malformed text leaves it empty, and ParseIsoTime
// then supplies the general reason.
std::optional<WallTime> ParseIso(std::string_view text, std::string* problem) {
  std::size_t pos = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  if (!Digits(text, pos, 4, year) || !Expect(text, pos, '-') || !Digits(text, pos, 2, month) ||
      !Expect(text, pos, '-') || !Digits(text, pos, 2, day))
    return std::nullopt;
  if (pos >= text.size() || (text[pos] != 'T' && text[pos] != ' ')) return std::nullopt;
  ++pos;
  if (!Digits(text, pos, 2, hour) || !Expect(text, pos, ':') || !Digits(text, pos, 2, minute))
    return std::nullopt;
  // Seconds are optional, but a colon must be followed by two digits; the comma expression steps
  // over the colon first.
  if (pos < text.size() && text[pos] == ':' && !(++pos, Digits(text, pos, 2, second)))
    return std::nullopt;
  // Fractions of a second are accepted and dropped.
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') ++pos;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
    return std::nullopt;
  // InRange still has to check the result, since an offset can carry an allowed year over the
  // edge: 23:30-01:00 on the last day is 00:30 UTC in the next year.
  if (year < kEarliestYear || year > kLatestYear)
    return Refuse(problem, "year " + std::to_string(year) + " is outside " + YearRangeText());

  if (pos == text.size()) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    // A value of -1 lets mktime decide whether daylight-saving time applies on that date.
    tm.tm_isdst = -1;
    std::time_t secs = std::mktime(&tm);
    if (secs == static_cast<std::time_t>(-1)) return std::nullopt;
    return InRange(secs, problem);
  }
  int offsetSeconds = 0;
  if (text[pos] == 'Z' || text[pos] == 'z') {
    ++pos;
  } else if (text[pos] == '+' || text[pos] == '-') {
    int sign = text[pos] == '-' ? -1 : 1;
    ++pos;
    int oh = 0, om = 0;
    if (!Digits(text, pos, 2, oh)) return std::nullopt;
    // Both "+0200" and "+02:00" are accepted.
    if (pos < text.size() && text[pos] == ':') ++pos;
    if (!Digits(text, pos, 2, om) || oh > 23 || om > 59) return std::nullopt;
    offsetSeconds = sign * (oh * 3600 + om * 60);
  } else {
    return std::nullopt;
  }
  if (pos != text.size()) return std::nullopt;
  std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
  // The offset is subtracted to reach UTC: 20:00+02:00 is 72000 - 7200 = 64800 s, or 18:00 UTC.
  return InRange(days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds, problem);
}

}  // namespace

WallTime SystemNow() { return WallClock::now(); }

std::string FormatIsoTime(WallTime t) {
  std::tm tm = LocalTm(t);
  char buf[40] = {};
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &tm);
  std::string out = buf;
  // "+0200" -> "+02:00"
  if (out.size() >= 5) out.insert(out.size() - 2, ":");
  return out;
}

std::optional<WallTime> ParseIsoTime(std::string_view text, std::string* problem) {
  std::string why;
  std::optional<WallTime> t = ParseIso(text, &why);
  if (!t && problem) *problem = why.empty() ? "not an ISO 8601 time" : why;
  return t;
}

bool IsSupportedTime(WallTime t) {
  const auto secs = std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
  return secs >= EarliestSeconds() && secs <= LatestSeconds();
}

std::string FormatLocalTime(WallTime t) {
  std::tm tm = LocalTm(t);
  char buf[32] = {};
  std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
  return buf;
}

// A day past the month's end is fine, as mktime carries it over: January 31 plus 1 is day 32,
// which becomes February 1.
WallTime LocalTimeAt(WallTime date, int days, int hours, int minutes) {
  std::tm tm = LocalTm(date);
  tm.tm_mday += days;
  tm.tm_hour = hours;
  tm.tm_min = minutes;
  tm.tm_sec = 0;
  tm.tm_isdst = -1;
  return WallClock::from_time_t(std::mktime(&tm));
}

WallTime AddLocalDays(WallTime t, long long days) {
  // std::tm holds whole seconds, so the fraction is set aside here and added back at the end.
  const auto fraction = t - WallClock::from_time_t(WallClock::to_time_t(t));
  std::tm tm = LocalTm(t);
  tm.tm_mday += static_cast<int>(days);
  // Keeping the old flag would shift the time by an hour when the step crosses a daylight-saving
  // change.
  tm.tm_isdst = -1;
  return WallClock::from_time_t(std::mktime(&tm)) + fraction;
}

int LocalWeekday(WallTime t) { return LocalTm(t).tm_wday; }

}  // namespace engine
