/*
 * Runs the notification manager inside a hosted game with a clock the test sets, then reads back
 * what the host's notification service holds. Most tests launch the app, call Init with explicit
 * settings and compare the scheduled list, the log lines or the delivered list. The launch comes
 * first because it sets up the host service and the language that Init works with. The schedule
 * lives in the test's directory and survives a relaunch, so a test that launches several times
 * also relies on Init replacing what is there.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/host/local_notifications.h"
#include "notification/notification_manager.h"
#include "platform/platform_test_env.h"

namespace {

using engine::ScheduledNotification;
using host_test::Local;
using NewLogic::notification::NotificationManager;
using NewLogic::notification::NotificationSettings;
using namespace std::chrono_literals;

constexpr std::chrono::seconds kWeek = 7 * 24h;
const std::string kFixtureTexts = std::string(KESTREL_FIXTURES_DIR) + "/notifications";

// The manager is one object shared by all tests in the process, so state put on it must be reset
// by the fixture.
NotificationManager& Manager() { return *NotificationManager::Instance(); }

// The rule needs no running app: it takes the system language name and the host's tag as plain
// strings. The host's tag matters only for Filipino and Malay, in either letter case and with "-"
// or "_"; otherwise the system name chooses, and a name without its own texts gives "en".
TEST(NotificationLanguage, TheCodeRule) {
  struct Case {
    const char* system;
    const char* host;
    const char* code;
  };
  const Case cases[] = {
      {"Indonesian", "in_ID", "id"}, {"Portuguese", "pt_BR", "pt"}, {"Spanish", "es_ES", "es"},
      {"Thai", "th_TH", "th"},       {"Vietnamese", "vi_VN", "vn"}, {"English", "en_US", "en"},
      {"German", "de_DE", "en"},     {"Unknown", "", "en"},
      // The host's tag decides for Filipino and Malay, whatever the system says.
      {"Spanish", "fil-PH", "ph"},   {"English", "ms-MY", "ms"},    {"Unknown", "FIL_PH", "ph"},
      {"Malay", "ms_MY", "ms"},      {"Indonesian", "fil_MS", "ph"},  // "fil" is looked at first
  };
  for (const Case& c : cases)
    EXPECT_EQ(NotificationManager::LanguageCode(c.system, c.host), c.code) << c.system << " / " << c.host;
}

// The order of the members matters: the time zone and language are in force before the app is
// built, and dir comes before app because app takes its path. They are destroyed in reverse, so
// the directory outlasts the app.
struct NotificationManagerTest : ::testing::Test {
  host_test::ScopedTimeZone tz{host_test::kBerlin};
  host_test::ScopedLanguage env{"English"};
  testing_support::TempDir dir{"kestrel-push"};
  platform_test::HostedGame app{dir.str()};

  void SetUp() override {
    // Drops a clock that an earlier test may have left on the shared manager; the tests here
    // expect times counted from app.clock.
    Manager().SetClock({});
    app.clock->now = Local("2026-12-21 10:00:00");  // a Monday
  }
  void TearDown() override { app.Stop(); }

  // Returns a copy, so a list taken before another Init or a relaunch can be compared with the one
  // after it. It needs an app launched with a host.
  std::vector<ScheduledNotification> Scheduled() { return app.host().notifications().scheduled(); }
  static std::vector<std::string> Titles(const std::vector<ScheduledNotification>& list) {
    std::vector<std::string> out;
    for (const auto& s : list) out.push_back(s.notification.title);
    return out;
  }
};

TEST_F(NotificationManagerTest, TheLanguageComesFromTheHostAndTheSystem) {
  struct Case {
    const char* settingLanguage;  // the host's language tag; "" = from the environment
    const char* systemLanguage;
    const char* code;
  };
  // The last row shows the limit of the host's tag: "en-US" names neither Filipino nor Malay, so
  // the system's Thai still wins.
  const Case cases[] = {
      {"fil-PH", "Spanish", "ph"}, {"ms-MY", "English", "ms"}, {"", "Spanish", "es"},
      {"", "Indonesian", "id"},    {"", "Portuguese", "pt"},   {"", "Thai", "th"},
      {"", "Vietnamese", "vn"},    {"", "Malay", "ms"},        {"", "Filipino", "ph"},
      {"", "Japanese", "en"},      {"en-US", "Thai", "th"},
  };
  for (const Case& c : cases) {
    // Replaces the fixture's English for this turn only, and has to be in place before Launch,
    // where the language is picked up.
    host_test::ScopedLanguage language(c.systemLanguage);
    app.Launch(std::string(R"({"language": ")") + c.settingLanguage + "\"}");
    EXPECT_EQ(Manager().lang(), c.code) << c.settingLanguage << " / " << c.systemLanguage;
  }
  // No host at all: the system language alone.
  host_test::ScopedLanguage language("Spanish");
  app.Launch(std::nullopt, /*withHost=*/false);
  EXPECT_EQ(Manager().lang(), "es");
}

TEST_F(NotificationManagerTest, MondayAtTenSchedulesTheWeekAhead) {
  // Points resource loading at the fixture texts, whose titles and times are known, in place of
  // the packaged ones. It must stay alive until Init has read them.
  platform_test::ScopedResourceRoot texts(kFixtureTexts);
  host_test::LogRecorder log;
  app.Launch();
  // A testNotificationTime of -1 asks for no test notification, so the list holds weekly entries
  // only; 0 or more would add one.
  ASSERT_TRUE(Manager().Init({.notificationOn = true, .testNotificationTime = -1})) << Manager().lastError();

  const auto list = Scheduled();
  // Monday 09:30 has passed and waits for a later launch; next Monday is outside the 7 days.
  EXPECT_EQ(Titles(list), (std::vector<std::string>{"Monday evening", "Tuesday", "Wednesday", "Thursday",
                                                    "Friday", "Saturday morning", "Saturday night", "Sunday"}));
  // Matches the titles above index by index. Counted from Monday the 21st, Tuesday's entry falls
  // on the 22nd and Sunday's on the 27th, each at its own local time.
  const char* const fires[] = {"2026-12-21 20:00:00", "2026-12-22 19:30:00", "2026-12-23 12:30:00",
                               "2026-12-24 20:00:00", "2026-12-25 19:00:00", "2026-12-26 10:30:00",
                               "2026-12-26 21:00:00", "2026-12-27 11:00:00"};
  for (std::size_t i = 0; i < list.size(); ++i) {
    const auto& n = list[i].notification;
    EXPECT_EQ(engine::FormatLocalTime(n.fireTime), fires[i]) << n.title;
    EXPECT_EQ(n.repeatInterval, kWeek) << n.title;
    EXPECT_EQ(list[i].channelId, "channel_id");
    EXPECT_EQ(n.smallIcon, "icon_push_1");
    EXPECT_EQ(n.largeIcon, "icon_push_0");
  }
  EXPECT_EQ(list[0].notification.text, "Beat your best score");
  // Within a day the file's order is kept: Saturday night comes first in the file.
  auto id = [&](const char* title) {
    return std::find_if(list.begin(), list.end(), [&](const auto& s) { return s.notification.title == title; })->id;
  };
  // The list is ordered by fire time, so the file's order shows only in the ids: Saturday night
  // fires at 21:00, after the 10:30 entry, yet has the smaller id.
  EXPECT_LT(id("Saturday night"), id("Saturday morning"));

  const auto& channels = app.host().notifications().channels();
  ASSERT_EQ(channels.size(), 1u);
  EXPECT_EQ(channels[0].id, "channel_id");
  EXPECT_EQ(channels[0].name, "Default Channel");
  EXPECT_EQ(channels[0].description, "Generic notifications");
  EXPECT_EQ(channels[0].importance, 3);

  EXPECT_EQ(log.Starting("OpenNotification").size(), 1u);
  // One line is logged for each entry that is scheduled, eight here, and none for the Monday
  // morning entry that was left out.
  auto added = log.Starting("添加推送");
  ASSERT_EQ(added.size(), 8u);
  EXPECT_EQ(added[0], "添加推送 2026-12-21 20:00:00");
}

TEST_F(NotificationManagerTest, EntriesFiveSecondsAheadOrLessAreSkipped) {
  platform_test::ScopedResourceRoot texts(kFixtureTexts);
  struct Case {
    const char* now;
    bool mondayEvening;
  };
  // An entry is kept only when it is more than 5 seconds ahead. The first case leaves Monday
  // evening in the stored schedule, so the zero in the later cases also shows that Init cleared
  // it.
  const Case cases[] = {{"2026-12-21 19:59:54", true},   // 6 s ahead
                        {"2026-12-21 19:59:55", false},  // exactly 5 s
                        {"2026-12-21 19:59:58", false},
                        {"2026-12-21 20:00:00", false}};
  for (const Case& c : cases) {
    app.clock->now = Local(c.now);
    app.Launch();
    ASSERT_TRUE(Manager().Init({true, -1}));
    auto titles = Titles(Scheduled());
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "Monday evening"), c.mondayEvening ? 1 : 0) << c.now;
  }
}

// No resource root is set here, so these are the texts the game ships. A language that lacks a
// weekday or has a malformed time makes Init return false, and the message names the language.
TEST_F(NotificationManagerTest, ThePackagedTextsFillTheWholeWeek) {
  for (const char* language : {"English", "Indonesian", "Portuguese", "Spanish", "Thai", "Vietnamese", "Filipino",
                               "Malay"}) {
    host_test::ScopedLanguage system(language);
    app.Launch();
    ASSERT_TRUE(Manager().Init({true, -1})) << language << ": " << Manager().lastError();
    const auto list = Scheduled();
    // One entry per weekday; none of them falls on Monday before 10:00.
    ASSERT_EQ(list.size(), 7u) << language;
    std::vector<int> weekdays;
    for (const auto& s : list) weekdays.push_back(engine::LocalWeekday(s.notification.fireTime));
    // Weekdays count from Sunday as 0, so a week that starts on Monday reads 1 to 6 and then 0.
    EXPECT_EQ(weekdays, (std::vector<int>{1, 2, 3, 4, 5, 6, 0})) << language;
    for (const auto& s : list) {
      EXPECT_FALSE(s.notification.title.empty()) << language;
      EXPECT_FALSE(s.notification.text.empty()) << language;
    }
  }
}

TEST_F(NotificationManagerTest, AnotherInitReplacesTheSchedule) {
  app.Launch();
  auto& service = app.host().notifications();
  service.RegisterNotificationChannel({"old", "Old", "", 3});
  // Sent straight to the service on another channel, to stand for an entry that the manager did
  // not create in this run. Its date lies ahead, so it can only disappear by being cleared.
  service.SendNotification({"Stale", "from an older version", "", "", Local("2026-12-30 08:00:00"), 0s}, "old");
  ASSERT_TRUE(Manager().Init({true, -1}));
  // The second call must not add to the first: the total stays 7, not 14.
  ASSERT_TRUE(Manager().Init({true, -1}));
  auto titles = Titles(Scheduled());
  EXPECT_EQ(titles.size(), 7u);
  EXPECT_EQ(std::count(titles.begin(), titles.end(), "Stale"), 0);
}

TEST_F(NotificationManagerTest, SwitchedOffLeavesTheEarlierScheduleInPlace) {
  app.Launch();
  ASSERT_TRUE(Manager().Init({true, -1}));
  const auto before = Scheduled();
  ASSERT_EQ(before.size(), 7u);
  host_test::LogRecorder log;
  // Two days later a new schedule would get other fire times and ids, so the comparison below
  // would notice if Init had rebuilt it.
  app.clock->now = Local("2026-12-23 10:00:00");
  // Switched off counts as success: Init logs and returns true without touching the service. The 0
  // would ask for a test notification, but it is not looked at while notifications are off.
  EXPECT_TRUE(Manager().Init({false, 0}));
  EXPECT_EQ(log.Starting("CloseNotification").size(), 1u);
  EXPECT_TRUE(log.Starting("OpenNotification").empty());
  const auto after = Scheduled();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].id, before[i].id);
    EXPECT_EQ(after[i].notification.fireTime, before[i].notification.fireTime);
  }
}

TEST_F(NotificationManagerTest, TheTestNotificationFiresOnceAfterItsSeconds) {
  app.Launch();
  // Zero seconds means due at once, and the 5-second limit of the weekly entries does not apply.
  // The list is the 7 weekly entries plus this one, which comes first because it has the earliest
  // time.
  ASSERT_TRUE(Manager().Init({true, 0}));
  auto list = Scheduled();
  ASSERT_EQ(list.size(), 8u);
  const auto& test = list.front();
  EXPECT_EQ(test.notification.title, "测试标题");
  EXPECT_EQ(test.notification.text, "测试内容");
  EXPECT_EQ(test.notification.smallIcon, "icon_push_1");
  EXPECT_EQ(test.notification.largeIcon, "icon_push_0");
  EXPECT_EQ(test.notification.fireTime, app.clock->now);
  // A zero interval marks a single showing, which is why the entry leaves the schedule once
  // delivered, while weekly ones stay.
  EXPECT_EQ(test.notification.repeatInterval, 0s);

  // Shown at the next frame, and gone from the schedule.
  app.game().Frames(1);
  const auto& delivered = app.host().notifications().delivered();
  ASSERT_EQ(delivered.size(), 1u);
  EXPECT_EQ(delivered[0].title, "测试标题");
  EXPECT_EQ(Scheduled().size(), 7u);

  ASSERT_TRUE(Manager().Init({true, 90}));
  auto later = Scheduled();
  auto it = std::find_if(later.begin(), later.end(), [](const auto& s) { return s.notification.title == "测试标题"; });
  ASSERT_NE(it, later.end());
  EXPECT_EQ(it->notification.fireTime, app.clock->now + 90s);
  // 89 seconds is one short of the 90 asked for; the next second makes it due, and the following
  // frame delivers it.
  app.clock->now += 89s;
  app.game().Frames(1);
  EXPECT_TRUE(app.host().notifications().delivered().empty()) << "Init cleared the tray; not due yet";
  app.clock->now += 1s;
  app.game().Frames(1);
  EXPECT_EQ(app.host().notifications().delivered().size(), 1u);
}

TEST_F(NotificationManagerTest, AWeekdayWithoutEntriesStopsTheWeekThere) {
  platform_test::ScopedResourceRoot texts(kFixtureTexts);
  host_test::LogRecorder log;
  // The "ms" texts of the fixture have no entries for Wednesday. The week is walked from today,
  // Monday, so two days are already sent when the failure comes, and they are not taken back.
  app.Launch(R"({"language": "ms-MY"})");
  EXPECT_FALSE(Manager().Init({true, 0}));
  // Monday and Tuesday were scheduled before Wednesday failed; no test notification.
  EXPECT_EQ(Titles(Scheduled()), (std::vector<std::string>{"Isnin", "Selasa"}));
  auto errors = log.Starting("NotificationManager Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("weekday 3"), std::string::npos) << errors[0];
  // The message kept in lastError names the text resource, so a broken file can be found from it.
  EXPECT_NE(Manager().lastError().find("Lang/notification/ms"), std::string::npos);
}

TEST_F(NotificationManagerTest, ATimeThatIsNotHoursAndMinutesStopsTheWeekThere) {
  platform_test::ScopedResourceRoot texts(kFixtureTexts);
  host_test::LogRecorder log;
  // The "ph" texts of the fixture hold a time written with "7pm". The day before it is kept, and
  // the error quotes the text that could not be read.
  app.Launch(R"({"language": "fil-PH"})");
  EXPECT_FALSE(Manager().Init({true, -1}));
  EXPECT_EQ(Titles(Scheduled()), (std::vector<std::string>{"Lunes"}));
  auto errors = log.Starting("NotificationManager Error");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("7pm"), std::string::npos) << errors[0];
}

TEST_F(NotificationManagerTest, MissingTextsOrServiceAreReportedNotThrown) {
  {
    app.Launch();
    // Set after Launch, so only Init looks for its texts in this directory.
    platform_test::ScopedResourceRoot texts(dir.str());  // no notification texts there
    EXPECT_FALSE(Manager().Init({true, 0}));
    EXPECT_TRUE(Scheduled().empty());
  }
  // Started after the first failure, so the single error line counted below belongs to the launch
  // without a host.
  host_test::LogRecorder log;
  app.Launch(std::nullopt, /*withHost=*/false);
  EXPECT_FALSE(Manager().Init({true, 0}));
  EXPECT_EQ(log.Starting("NotificationManager Error").size(), 1u);
}

TEST_F(NotificationManagerTest, InitFollowsTheGameConfiguration) {
  using Configs = TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>;
  app.Launch();
  host_test::LogRecorder log;
  // The default record has notifications off.
  Configs::Release();
  // Without arguments Init takes both settings from the shared game configuration; after the
  // release above that is a default record.
  EXPECT_TRUE(Manager().Init());
  EXPECT_EQ(log.Starting("CloseNotification").size(), 1u);
  EXPECT_TRUE(Scheduled().empty());

  auto config = std::make_shared<NewLogic::Config::GameConfig>();
  config->notificationOn = true;
  config->testNotificationTime = 30;
  Configs::Instance()->config = config;
  // The same call now sees the record just installed: 7 weekly entries and a test notification 30
  // seconds from now make 8. The release that follows keeps this record from reaching later tests.
  EXPECT_TRUE(Manager().Init());
  Configs::Release();
  auto list = Scheduled();
  ASSERT_EQ(list.size(), 8u);
  EXPECT_EQ(std::count_if(list.begin(), list.end(),
                          [&](const auto& s) { return s.notification.fireTime == app.clock->now + 30s; }),
            1);
}

TEST_F(NotificationManagerTest, TheScheduleOutlivesTheApp) {
  app.Launch();
  ASSERT_TRUE(Manager().Init({true, -1}));
  const auto before = Scheduled();
  ASSERT_EQ(before.size(), 7u);
  app.game().Frames(2);
  app.Stop();

  // What `kestrel --notifications` shows between two runs.
  std::ostringstream out;
  // The app is stopped, so the printout can come only from what was saved in the directory; 0 is
  // the success result.
  EXPECT_EQ(engine::PrintNotificationSchedule(dir.str(), out), 0);
  EXPECT_NE(out.str().find("7 notifications scheduled:"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("weekly"), std::string::npos) << out.str();

  // A week and a half later the game starts again, with notifications now switched off.
  app.clock->now = Local("2026-12-31 09:00:00");
  app.Launch();
  const auto after = Scheduled();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    EXPECT_EQ(after[i].notification.title, before[i].notification.title);
    EXPECT_EQ(after[i].notification.repeatInterval, kWeek);
  }
  // Switched off, Init leaves the reloaded entries alone, so the deliveries below are the
  // service's own work.
  ASSERT_TRUE(Manager().Init({false, -1}));
  // The missed turns show once at the first frame and move on to their next week.
  app.game().Frames(1);
  EXPECT_EQ(app.host().notifications().delivered().size(), 7u);
  // An entry first due on Monday 21 December has also missed the 28th, yet shows once and moves to
  // 4 January, not to a date already past.
  for (const auto& s : Scheduled()) EXPECT_GT(s.notification.fireTime, app.clock->now) << s.notification.title;
}

}  // namespace
