#include <gtest/gtest.h>

#include "engine/host/local_time.h"
#include "engine_host/host_test_env.h"

namespace {

using engine::WallTime;
using host_test::Local;

struct LocalTimeTest : ::testing::Test {
  host_test::ScopedTimeZone tz{host_test::kBerlin};
};

TEST_F(LocalTimeTest, IsoTextsReadAsTheSameInstant) {
  struct Case {
    const char* text;
    const char* utc;  // the same instant in UTC
  };
  const Case cases[] = {
      {"2026-12-21T20:00:00+01:00", "2026-12-21T19:00:00Z"},
      {"2026-12-21T20:00:00+0100", "2026-12-21T19:00:00Z"},
      {"2026-12-21T20:00:00", "2026-12-21T19:00:00Z"},        // local winter time
      {"2026-07-01T20:00:00", "2026-07-01T18:00:00Z"},        // local summer time
      {"2026-07-01 20:00", "2026-07-01T18:00:00Z"},
      {"2026-07-01T20:00:00.750Z", "2026-07-01T20:00:00Z"},   // fraction dropped
      {"2026-07-01T05:30:00-03:30", "2026-07-01T09:00:00Z"},
  };
  for (const Case& c : cases) {
    auto parsed = engine::ParseIsoTime(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, *engine::ParseIsoTime(c.utc)) << c.text;
  }
}

TEST_F(LocalTimeTest, MalformedTimesAreRefused) {
  for (const char* text : {"", "2026-12-21", "2026-13-01T10:00", "2026-12-21T24:00", "2026-12-21T10:60",
                           "2026-12-21T10:00+25:00", "2026-12-21T10:00:00 junk", "21.12.2026 10:00"}) {
    EXPECT_FALSE(engine::ParseIsoTime(text)) << text;
  }
}

TEST_F(LocalTimeTest, TimesOutsideTheSupportedYearsAreRefusedWithTheReason) {
  struct Case {
    const char* text;
    const char* problem;  // "" = accepted
  };
  const Case cases[] = {
      {"2300-01-01T00:00:00Z", "year 2300 is outside 1970 to 2200"},
      {"9999-12-31T23:59:59", "year 9999 is outside 1970 to 2200"},
      {"1677-01-01T00:00:00Z", "year 1677 is outside 1970 to 2200"},
      {"2200-12-31T23:30:00-01:00", "the time is outside the years 1970 to 2200"},
      {"1970-01-01T00:30:00+01:00", "the time is outside the years 1970 to 2200"},
      {"2200-12-31T23:59:59Z", ""},
      {"1970-01-01T00:00:00Z", ""},
      {"tonight", "not an ISO 8601 time"},
  };
  for (const Case& c : cases) {
    std::string problem;
    const auto parsed = engine::ParseIsoTime(c.text, &problem);
    EXPECT_EQ(parsed.has_value(), std::string(c.problem).empty()) << c.text;
    if (!parsed) {
      EXPECT_EQ(problem, c.problem) << c.text;
    }
  }
  EXPECT_TRUE(engine::IsSupportedTime(*engine::ParseIsoTime("2200-12-31T23:59:59Z")));
  EXPECT_FALSE(engine::IsSupportedTime(engine::WallTime::max()));
  EXPECT_FALSE(engine::IsSupportedTime(engine::WallTime{} - std::chrono::seconds(1)));
}

TEST_F(LocalTimeTest, FormattedTimesReadBack) {
  const WallTime summer = Local("2026-07-01 20:15:07");
  EXPECT_EQ(engine::FormatIsoTime(summer), "2026-07-01T20:15:07+02:00");
  EXPECT_EQ(engine::FormatLocalTime(summer), "2026-07-01 20:15:07");
  EXPECT_EQ(engine::ParseIsoTime(engine::FormatIsoTime(summer)), summer);
  const WallTime winter = Local("2026-12-21 09:30:00");
  EXPECT_EQ(engine::FormatIsoTime(winter), "2026-12-21T09:30:00+01:00");
}

// The summer-time switch of 2026 is Sunday 29 March, 02:00 -> 03:00.
TEST_F(LocalTimeTest, CalendarArithmeticKeepsTheLocalTimeAcrossTheSwitch) {
  const WallTime monday = Local("2026-03-23 10:00:00");
  EXPECT_EQ(engine::LocalWeekday(monday), 1);
  EXPECT_EQ(engine::FormatLocalTime(engine::LocalTimeAt(monday, 6, 11, 0)), "2026-03-29 11:00:00");
  EXPECT_EQ(engine::LocalWeekday(engine::LocalTimeAt(monday, 6, 0, 0)), 0);
  EXPECT_EQ(engine::FormatLocalTime(engine::LocalTimeAt(monday, 7, 20, 0)), "2026-03-30 20:00:00");
  const WallTime evening = Local("2026-03-23 20:00:00");
  EXPECT_EQ(engine::FormatLocalTime(engine::AddLocalDays(evening, 7)), "2026-03-30 20:00:00");
  EXPECT_EQ(engine::AddLocalDays(evening, 7) - evening, std::chrono::hours(7 * 24 - 1));
  EXPECT_EQ(engine::FormatLocalTime(engine::AddLocalDays(evening, -7)), "2026-03-16 20:00:00");
}

}  // namespace
