/*
 * Drives the notification service with a clock moved by hand and a schedule file in a temporary
 * directory. A notification needs a registered channel; it is then stored in the file, delivered
 * once the clock reaches its fire time, and either dropped or moved to its next turn. A second
 * service on the same path plays the part of a restart, so what it shows must have been saved. The
 * rest covers what loading does with damaged files or entries, and how the listing is laid out.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "engine/host/json_file.h"
#include "engine/host/local_notifications.h"
#include "engine_host/host_test_env.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using engine::LocalNotification;
using engine::LocalNotificationService;
using engine::WallTime;
using host_test::Local;
using namespace std::chrono_literals;

// A whole number of days, which is what makes a repeat follow the local time of day and not an
// exact duration.
constexpr std::chrono::seconds kWeek = 7 * 24h;

// The time zone is the first member, so it is in force before a test converts a local time. The
// clock is shared: services hold their own reference to it, and moving clock->now reaches those
// already running. Until a test sets it, it stands at the epoch.
struct LocalNotificationsTest : ::testing::Test {
  host_test::ScopedTimeZone tz{host_test::kBerlin};
  testing_support::TempDir dir{"kestrel-notifications"};
  std::string path = (dir.path() / "notifications.json").string();
  std::shared_ptr<host_test::ManualClock> clock = std::make_shared<host_test::ManualClock>();

  // Each call opens the same file, so calling it again while or after another service lives shows
  // what that one has saved.
  std::unique_ptr<LocalNotificationService> Start() {
    auto service = std::make_unique<LocalNotificationService>(path, [c = clock] { return (*c)(); });
    return service;
  }
  static void AddChannel(LocalNotificationService& s) {
    s.RegisterNotificationChannel({"channel_id", "Default Channel", "Generic notifications", 3});
  }
  static LocalNotification Note(std::string title, WallTime fire, std::chrono::seconds repeat = 0s) {
    // Copies the title before the next line moves it away.
    std::string text = "text of " + title;
    return {std::move(title), std::move(text), "icon_push_1", "icon_push_0", fire, repeat};
  }
};

TEST_F(LocalNotificationsTest, TheScheduleSurvivesARestart) {
  clock->now = Local("2026-12-21 10:00:00");
  int weekly = 0;
  int once = 0;
  {
    auto service = Start();
    AddChannel(*service);
    weekly = service->SendNotification(Note("Weekly", Local("2026-12-21 20:00:00"), kWeek), "channel_id");
    once = service->SendNotification(Note("Once", Local("2026-12-21 10:00:30")), "channel_id");
    // Ids are positive, which keeps them apart from the -1 of a refused notification.
    EXPECT_GT(weekly, 0);
    EXPECT_GT(once, weekly);
  }
  auto service = Start();
  ASSERT_EQ(service->channels().size(), 1u);
  EXPECT_EQ(service->channels()[0].name, "Default Channel");
  EXPECT_EQ(service->channels()[0].description, "Generic notifications");
  EXPECT_EQ(service->channels()[0].importance, 3);
  auto list = service->scheduled();
  ASSERT_EQ(list.size(), 2u);
  // By fire time.
  EXPECT_EQ(list[0].id, once);
  // Sent second but listed first, because it fires earlier.
  EXPECT_EQ(list[0].notification.fireTime, Local("2026-12-21 10:00:30"));
  EXPECT_EQ(list[0].notification.repeatInterval, 0s);
  EXPECT_EQ(list[1].id, weekly);
  EXPECT_EQ(list[1].channelId, "channel_id");
  EXPECT_EQ(list[1].notification.title, "Weekly");
  EXPECT_EQ(list[1].notification.text, "text of Weekly");
  EXPECT_EQ(list[1].notification.smallIcon, "icon_push_1");
  EXPECT_EQ(list[1].notification.largeIcon, "icon_push_0");
  EXPECT_EQ(list[1].notification.fireTime, Local("2026-12-21 20:00:00"));
  EXPECT_EQ(list[1].notification.repeatInterval, kWeek);
  // Ids are never handed out twice, even after a restart.
  int next = service->SendNotification(Note("Later", Local("2026-12-22 10:00:00")), "channel_id");
  EXPECT_GT(next, once);
}

TEST_F(LocalNotificationsTest, AnUnregisteredChannelSchedulesNothing) {
  host_test::LogRecorder log;
  auto service = Start();
  // The refusal is reported twice over, by -1 to the caller and by one error in the log, and
  // nothing is stored.
  EXPECT_EQ(service->SendNotification(Note("Lost", Local("2026-12-21 20:00:00")), "channel_id"), -1);
  EXPECT_TRUE(service->scheduled().empty());
  EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

TEST_F(LocalNotificationsTest, CancelRemovesScheduledNotifications) {
  auto service = Start();
  AddChannel(*service);
  int a = service->SendNotification(Note("A", Local("2026-12-21 20:00:00")), "channel_id");
  service->SendNotification(Note("B", Local("2026-12-22 20:00:00")), "channel_id");
  service->CancelNotification(a);
  ASSERT_EQ(service->scheduled().size(), 1u);
  EXPECT_EQ(service->scheduled()[0].notification.title, "B");
  service->CancelAllNotifications();
  EXPECT_TRUE(service->scheduled().empty());
  // Read by a new service while the old one still runs, so cancelling writes the file at once and
  // not on shutdown.
  EXPECT_TRUE(Start()->scheduled().empty());
  // Channels stay registered.
  EXPECT_EQ(Start()->channels().size(), 1u);
}

TEST_F(LocalNotificationsTest, DueNotificationsAreDeliveredAndRepeatingOnesMoveOn) {
  clock->now = Local("2026-12-21 10:00:00");
  auto service = Start();
  AddChannel(*service);
  service->SendNotification(Note("Weekly", Local("2026-12-21 20:00:00"), kWeek), "channel_id");
  service->SendNotification(Note("Once", Local("2026-12-21 12:00:00")), "channel_id");
  EXPECT_EQ(service->DeliverDue(), 0);

  clock->now = Local("2026-12-21 12:00:00");
  // The clock stands exactly at the fire time, which already counts as due.
  EXPECT_EQ(service->DeliverDue(), 1);
  ASSERT_EQ(service->delivered().size(), 1u);
  EXPECT_EQ(service->delivered()[0].title, "Once");
  ASSERT_EQ(service->scheduled().size(), 1u);

  // Three weeks asleep: the weekly one shows once and waits for its next turn.
  clock->now = Local("2027-01-08 09:00:00");
  // By 8 January the turns of 21 and 28 December and 4 January have passed. They are delivered as
  // one, and the next turn is 11 January.
  EXPECT_EQ(service->DeliverDue(), 1);
  EXPECT_EQ(service->delivered().size(), 2u);
  EXPECT_EQ(service->scheduled()[0].notification.fireTime, Local("2027-01-11 20:00:00"));
  // The fire time has moved past the clock, so a second call finds nothing and does not show it
  // again.
  EXPECT_EQ(service->DeliverDue(), 0);

  auto reloaded = Start();
  // Deliveries are stored too, not just what is still to come.
  EXPECT_EQ(reloaded->delivered().size(), 2u);
  ASSERT_EQ(reloaded->scheduled().size(), 1u);
  EXPECT_EQ(reloaded->scheduled()[0].notification.fireTime, Local("2027-01-11 20:00:00"));
}

TEST_F(LocalNotificationsTest, WeeklyRepeatsKeepTheirLocalTimeAcrossDaylightSaving) {
  LocalNotification n = Note("Weekly", Local("2026-03-23 20:00:00"), kWeek);
  struct Case {
    const char* now;
    const char* next;
  };
  // The result lies strictly after the given time: at 20:00:00 sharp it is already the next week's
  // turn. The clocks go forward on 29 March, so adding an exact 168 hours would give 21:00 on the
  // 30th.
  const Case cases[] = {
      {"2026-03-23 19:59:59", "2026-03-23 20:00:00"},  // not yet due
      {"2026-03-23 20:00:00", "2026-03-30 20:00:00"},  // after the switch to summer time
      {"2026-03-30 19:30:00", "2026-03-30 20:00:00"},
      {"2026-10-27 08:00:00", "2026-11-02 20:00:00"},  // and back to winter time
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::FormatLocalTime(engine::NextFireTime(n, Local(c.now))), c.next) << c.now;
  // Intervals that are not whole days stay exact durations.
  LocalNotification hourly = Note("Hourly", Local("2026-03-29 01:30:00"), 1h);
  // 01:30 plus one hour would be 02:30, which is skipped that night, so the exact hour ends at
  // 03:30 summer time.
  EXPECT_EQ(engine::FormatLocalTime(engine::NextFireTime(hourly, Local("2026-03-29 01:45:00"))),
            "2026-03-29 03:30:00");
}

TEST_F(LocalNotificationsTest, ADamagedScheduleIsMovedAsideAndStartedAfresh) {
  host_test::WriteFile(path, "{\"scheduled\": [");
  engine::NotificationSchedule schedule;
  // Reading only reports the damage. Moving the file aside is left to the service, which does it
  // when it starts.
  EXPECT_EQ(engine::ReadNotificationSchedule(path, schedule), engine::ScheduleRead::Damaged);
  EXPECT_TRUE(fs::exists(path)) << "reading alone leaves the file alone";

  host_test::LogRecorder log;
  auto service = Start();
  EXPECT_TRUE(service->scheduled().empty());
  // Starting afresh does not write a new file; that happens with the first change below.
  EXPECT_FALSE(fs::exists(path));
  int aside = 0;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    if (entry.path().filename().string().rfind("notifications.json.damaged-", 0) == 0) ++aside;
  EXPECT_EQ(aside, 1);
  EXPECT_FALSE(log.Texts(engine::LogLevel::Error).empty());
  AddChannel(*service);
  EXPECT_GT(service->SendNotification(Note("Fresh", Local("2026-12-21 20:00:00")), "channel_id"), 0);
  EXPECT_EQ(Start()->scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, UnreadableEntriesAreLeftOut) {
  // Dropped are the channel without an id, the entry with an unreadable time and the one that is
  // not an object. The repeated id 4 does not cost its entry: it gets 5, which is free because the
  // entry holding it was dropped.
  host_test::WriteFile(path, R"({"channels": [{"id": "channel_id"}, {"name": "no id"}],
    "scheduled": [{"id": 4, "channel": "channel_id", "title": "Good", "fireTime": "2026-12-21T20:00:00+01:00",
                   "repeatIntervalSeconds": 604800},
                  {"id": 5, "channel": "channel_id", "title": "Bad time", "fireTime": "tonight"},
                  {"id": 4, "channel": "channel_id", "title": "Same id", "fireTime": "2026-12-22T20:00:00Z"},
                  "not an entry"],
    "nextId": 2})");
  auto service = Start();
  EXPECT_EQ(service->channels().size(), 1u);
  auto list = service->scheduled();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].notification.title, "Good");
  EXPECT_EQ(list[0].id, 4);
  EXPECT_EQ(list[1].notification.title, "Same id");
  EXPECT_EQ(list[1].id, 5) << "a repeated id is replaced";
  // The next id is past every stored one.
  EXPECT_EQ(service->SendNotification(Note("New", Local("2026-12-22 20:00:00")), "channel_id"), 6);
  // Removes one entry only, which would not hold if both had kept id 4.
  service->CancelNotification(4);
  EXPECT_EQ(service->scheduled().size(), 2u);
}

TEST_F(LocalNotificationsTest, TimesAndRepeatsBeyondTheClockAreLeftOutWithALogLine) {
  // The huge interval still fits a 64-bit integer, so it is read without trouble and has to be
  // caught by the range check.
  host_test::WriteFile(path, R"({"channels": [{"id": "channel_id"}],
    "scheduled": [{"id": 1, "channel": "channel_id", "title": "Far", "fireTime": "2300-01-01T00:00:00Z"},
                  {"id": 2, "channel": "channel_id", "title": "Huge repeat", "fireTime": "2026-12-21T20:00:00Z",
                   "repeatIntervalSeconds": 9000000000000000000},
                  {"id": 3, "channel": "channel_id", "title": "Kept", "fireTime": "2026-12-21T20:00:00Z",
                   "repeatIntervalSeconds": 604800}]})");
  host_test::LogRecorder log;
  clock->now = Local("2027-01-01 12:00:00");
  auto service = Start();
  auto list = service->scheduled();
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].notification.title, "Kept");
  const auto warnings = log.Starting("Notifications: an entry ");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("\"2300-01-01T00:00:00Z\" (year 2300 is outside 1970 to 2200)"), std::string::npos);
  EXPECT_NE(warnings[1].find("repeating every 9000000000000000000 s"), std::string::npos);
  std::ostringstream listing;
  engine::PrintNotificationSchedule(listing, *service);
  // 20:00 UTC is 21:00 local time in winter. Weekly turns from 21 December fall on the 28th and
  // then on 4 January, the first after the clock's 1 January.
  EXPECT_NE(listing.str().find("2027-01-04 21:00:00"), std::string::npos) << listing.str();
  EXPECT_EQ(listing.str().find("1715"), std::string::npos);

  // The game cannot schedule what the file would refuse.
  AddChannel(*service);
  // One second over the longest interval allowed, and below one second before 1970: each is the
  // nearest value outside its limit.
  EXPECT_EQ(service->SendNotification(Note("Forever", Local("2026-12-21 20:00:00"), engine::kMaxRepeatInterval + 1s),
                                      "channel_id"),
            -1);
  EXPECT_EQ(service->SendNotification(Note("Too early", WallTime{} - 1s), "channel_id"), -1);
  EXPECT_EQ(service->scheduled().size(), 1u);
}

TEST_F(LocalNotificationsTest, ADeepOrOversizedScheduleIsMovedAsideWithItsReason) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  // The padding alone fills the allowed size, so the text around it pushes the file over. It is
  // otherwise valid JSON.
  const std::string big = "{\"channels\": [], \"pad\": \"" + std::string(engine::kHostFileMaxBytes, 'x') + "\"}";
  for (const auto& [text, reason] : {std::pair{deep, "nested deeper than 64 levels"},
                                     std::pair{big, "larger than 1048576 bytes"}}) {
    // Removes the file moved aside by the previous case, so each starts with an empty directory.
    for (const auto& entry : fs::directory_iterator(dir.path())) fs::remove(entry.path());
    host_test::WriteFile(path, text);
    host_test::LogRecorder log;
    auto service = Start();
    EXPECT_TRUE(service->scheduled().empty());
    // Stops at the reason, because a size or the name of the moved file may follow.
    const auto moved = log.Starting("Host: " + path + " is damaged (" + reason);
    EXPECT_EQ(moved.size(), 1u) << reason;
    EXPECT_FALSE(fs::exists(path)) << reason;
  }
}

TEST_F(LocalNotificationsTest, TheAttachedServiceDeliversDuringFrames) {
  testing_support::HeadlessGame game({.dataDir = dir.str()});
  clock->now = Local("2026-12-21 10:00:00");
  auto service = Start();
  // From here the frames deliver what is due, and the test does not call DeliverDue itself. The
  // service is declared after the game, so it is destroyed before the runtime it is attached to.
  service->Attach(game.runtime());
  AddChannel(*service);
  service->SendNotification(Note("Soon", Local("2026-12-21 10:00:03")), "channel_id");
  // Frames do not move the manual clock, so nothing falls due however many run.
  game.Frames(3);
  EXPECT_TRUE(service->delivered().empty());
  // Brings the clock exactly to the fire time, and a single frame is then enough.
  clock->now += 3s;
  game.Frames(1);
  ASSERT_EQ(service->delivered().size(), 1u);
  EXPECT_EQ(service->delivered()[0].title, "Soon");
  EXPECT_TRUE(service->scheduled().empty());
}

TEST_F(LocalNotificationsTest, TheListingShowsNextTurnsInOrder) {
  clock->now = Local("2026-12-28 10:00:00");
  auto service = Start();
  AddChannel(*service);
  // Past its first turn: listed at the next one.
  service->SendNotification(Note("Weekly", Local("2026-12-21 20:00:00"), kWeek), "channel_id");
  // The line break in the title has to come out as a space, or one entry would take two lines.
  service->SendNotification(Note("Line\nbreak", Local("2026-12-28 12:00:00")), "channel_id");
  std::ostringstream out;
  engine::PrintNotificationSchedule(out, *service);
  const std::string text = out.str();
  EXPECT_NE(text.find("channel channel_id \"Default Channel\": Generic notifications (importance 3)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("2 notifications scheduled:"), std::string::npos) << text;
  const auto first = text.find("Mon 2026-12-28 12:00:00  once          Line break | text of Line break");
  const auto second = text.find("Mon 2026-12-28 20:00:00  weekly        Weekly | text of Weekly");
  EXPECT_NE(first, std::string::npos) << text;
  EXPECT_NE(second, std::string::npos) << text;
  // Order follows the next turn, not the stored time: the weekly one was stored for 21 December
  // and sent first, yet its turn at 20:00 comes after the single one at 12:00.
  EXPECT_LT(first, second);
}

}  // namespace
