// The own event tracker against a report server on loopback (HTTPS): what the remote
// configuration lets out, the records byte for byte, the ad information, the order of the posts
// with a slow or absent server, and what the log may show.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_show_listener.h"
#include "ads/debug_ad_adapter.h"
#include "config/ad_config.h"
#include "engine/app/app_info.h"
#include "engine/store/player_prefs.h"
#include "platform/game_utils.h"
#include "tracking_test_env.h"

namespace tracking_test {
namespace {

using TovarGames::Utils::GameUtils;

// Events travel from the hub, or straight from the own tracker, through a queue of background
// posts to ReportCapture, which counts and keeps what arrives. Since posting is asynchronous, the
// tests wait for a number of arrivals or for a sentinel event before they compare anything.
// Nothing is sent until a world has published its remote configuration, so tests call Publish()
// first unless that very rule is under test. The capture belongs to the fixture and the worlds to
// the test bodies, so its counts run on through a whole test.
class OwnTrackerTest : public ::testing::Test {
 protected:
  // Sends a last event with everything allowed and waits for it: posts keep their order, so
  // whatever was posted before it has arrived by then. Answers the names before it.
  std::vector<std::string> NamesBeforeSentinel(TrackingWorld& world) {
    // Opens every switch only after the test has acted, so an event that had merely been delayed,
    // not dropped, could still show up before the sentinel.
    world.Publish();
    world.hub()->trackEvent("Sentinel");
    // Waits for the sentinel with this running number. Waiting for just any would return at once
    // on the second call, satisfied by the first call's sentinel.
    EXPECT_TRUE(reports_.WaitForEvent("Sentinel", ++sentinels_));
    // Holds everything since the fixture began, earlier sentinels included; a test that calls this
    // repeatedly has to cut off the older part.
    std::vector<std::string> names = reports_.EventNames();
    EXPECT_EQ(names.back(), "Sentinel");
    names.pop_back();
    return names;
  }

  ReportCapture reports_;
  testing_support::LogRecorder logs_;
  std::size_t sentinels_ = 0;
};

TEST_F(OwnTrackerTest, NothingLeavesBeforeTheRemoteConfigurationNorWhatItsSwitchesKeepIn) {
  struct Case {
    const char* what;
    bool publish;
    bool events;
    bool base;
    std::vector<std::string> sent;
    std::size_t logins;
  };
  // The events switch governs tracked events, the start event and logins; the base switch governs
  // only the two events for losing and regaining focus. With both on, the start event comes last
  // because it waits for a frame, and frames run after the focus changes.
  const Case cases[] = {
      {"not published", false, true, true, {}, 0},
      {"both off", true, false, false, {}, 0},
      {"events only", true, true, false, {"Shot", "TovarDataTracker_Init"}, 1},
      {"base only", true, false, true, {"Base_Backstage", "Base_Reception"}, 0},
      {"both on", true, true, true, {"Shot", "Base_Backstage", "Base_Reception", "TovarDataTracker_Init"}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Taken before the world exists, since the capture still holds the earlier cases' posts.
    const std::size_t before = reports_.Events().size();
    const std::size_t loginsBefore = reports_.Logins().size();
    TrackingWorld world;
    if (c.publish) {
      world.Publish([&](TovarGames::Config::DefaultGameConfig& config) {
        config.openDataTracker = c.events;
        config.openDataTrackerBase = c.base;
      });
    }
    world.hub()->trackEvent("Shot", TrackParameters{{"column", "1"}});
    world.game().runtime().NotifyFocus(false);
    world.game().runtime().NotifyFocus(true);
    world.game().Frames(3);  // the start event, at most once
    world.hub()->login();
    std::vector<std::string> names = NamesBeforeSentinel(world);
    // Drops the earlier cases' events. At "events only" the two cases before it left one sentinel
    // each, so before is 2 and Sentinel, Sentinel, Shot, TovarDataTracker_Init becomes Shot,
    // TovarDataTracker_Init.
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    names.erase(std::remove(names.begin(), names.end(), "Sentinel"), names.end());
    EXPECT_EQ(names, c.sent);
    // Read only after the sentinel has arrived: the login was posted before it and is therefore in
    // by now.
    EXPECT_EQ(reports_.Logins().size() - loginsBefore, c.logins);
    // The hub's own trackers hear the event whatever the switches say.
    EXPECT_EQ(world.recorder().Names(), (std::vector<std::string>{"Shot", "Sentinel"}));
  }
}

TEST_F(OwnTrackerTest, RecordsAreWrittenByteForByteWithTheDeviceFactsOfTheStartUp) {
  TrackingWorld world;
  engine::PlayerPrefs::SetString(GameUtils::CommonUtils_PlayerID, "10001");
  engine::PlayerPrefs::SetString(GameUtils::CommonUtils_UserType, "A");
  world.Publish();
  // Together with the time taken after the last arrival this brackets the clock value in each
  // record.
  const std::int64_t from = GameUtils::CurrentTimeMillis();
  world.hub()->trackEvent("ChooseGame", TrackParameters{{"game", "1"}, {"名字", "数字弹射"}});
  world.hub()->trackEvent("LoadConfig_Start");
  // 0xFF is not valid UTF-8, and JSON text has to be. The literal is split because "\xffb" would
  // be read as one longer escape.
  world.hub()->trackEvent("Odd", TrackParameters{{"bytes", std::string("a\xff" "b")}});
  world.hub()->login();
  // Three events and one login; the count covers both kinds. No frame runs in this test, so no
  // start event joins them.
  ASSERT_TRUE(reports_.WaitFor(4));
  const std::int64_t to = GameUtils::CurrentTimeMillis();

  const std::string udid = engine::AppInfo::deviceUniqueIdentifier();
  const std::vector<std::string> events = reports_.Events();
  ASSERT_EQ(events.size(), 3u);
  for (std::size_t i = 0; i < events.size(); ++i) {
    const std::int64_t clientTime = json::parse(events[i])["clientTime"].get<std::int64_t>();
    EXPECT_GE(clientTime, from);
    EXPECT_LE(clientTime, to);
  }
  // Builds the whole record as text, because comparing parsed JSON would hide a change in key
  // order or spacing. Only the time is taken from the record itself, as it cannot be foretold; its
  // range was checked above.
  auto expected = [&](const std::string& name, const std::string& body, const std::string& extend) {
    const std::string clientTime = std::to_string(json::parse(body)["clientTime"].get<std::int64_t>());
    return R"({"eventName":")" + name + R"(","version":"1.0.0","gamePackage":"com.kestrel.game","clientTime":)" +
           clientTime + R"(,"deviceUDID":")" + udid + R"(","userType":"A","playerId":"10001","extendParams":)" +
           extend + "}";
  };
  EXPECT_EQ(events[0], expected("ChooseGame", events[0], R"({"game":"1","名字":"数字弹射"})"));
  EXPECT_EQ(events[1], expected("LoadConfig_Start", events[1], "{}"));
  // EF BF BD is U+FFFD, the replacement character, standing where the byte 0xFF was.
  EXPECT_EQ(events[2], expected("Odd", events[2], "{\"bytes\":\"a\xEF\xBF\xBD" "b\"}"));  // replaced, not lost

  // Channel and network state are read at run time, so the test does not depend on the machine's
  // connection.
  const std::string channel = TovarGames::Config::AppConfig::Instance()->channelID;
  const std::string internet =
      engine::AppInfo::NetworkReachabilityName(engine::AppInfo::internetReachability());
  ASSERT_EQ(reports_.Logins().size(), 1u);
  // Holds the facts of the start-up without "currentTimeMillis", followed by the player's id and
  // type. "deviceIdfa" and "AndroidID" carry the same value.
  EXPECT_EQ(reports_.Logins()[0],
            R"({"device":"android","deviceModel":")" + engine::AppInfo::deviceModel() + R"(","operatingSystem":")" +
                engine::AppInfo::operatingSystem() + R"(","version":"1.0.0","deviceIdfa":")" + kAndroidId +
                R"(","internet":")" + internet + R"(","gamePackage":"com.kestrel.game","deviceUDID":")" + udid +
                R"(","channel":")" + channel + R"(","AndroidID":")" + kAndroidId + R"(","IMEI":")" + kImei +
                R"(","OAID":")" + kOaid + R"(","playerId":"10001","userType":"A"})");
  // The facts of the start-up, in their order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : TovarDataTracker::allUserInfo) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"device", "deviceModel", "operatingSystem", "version", "deviceIdfa",
                                            "internet", "currentTimeMillis", "gamePackage", "deviceUDID", "channel",
                                            "AndroidID", "IMEI", "OAID"}));
}

TEST_F(OwnTrackerTest, AdInformationIsCopiedOnlyWhereTheEventLacksIt) {
  const std::string info =
      R"({"adsource_price":1.5,"adsource_index":2,"channel":"tt","ecpm_level":"high","other":1,"publisher_revenue":0.0015})";
  struct Case {
    const char* what;
    bool show;
    std::string callbackInfo;  // "" = no "callbackInfo"
    std::string extend;
    std::string logged;
  };
  // In the first case "adsource_price" keeps the event's own value, numbers turn into text, and
  // "other" is left out because nothing asks for it. "ecpm_level" comes in through the configured
  // list; "adsource_index" is listed there too but appears once. In the failing cases the event is
  // still sent with its own parameters. Nine brackets are one more than the 8 levels allowed.
  const Case cases[] = {
      {"copied after the event's own", true, info,
       R"({"adsource_price":"own","adsource_index":"2","publisher_revenue":"0.0015","channel":"tt","ecpm_level":"high"})", ""},
      {"switched off", false, info, R"({"adsource_price":"own"})", ""},
      {"no callback information", true, "", R"({"adsource_price":"own"})", ""},
      {"not JSON", true, "{oops", R"({"adsource_price":"own"})", "Error:not JSON (syntax error at byte 2)"},
      {"not an object", true, "[1,2]", R"({"adsource_price":"own"})", "Error:the callback information is not a JSON object"},
      {"too deep", true, std::string(9, '[') + std::string(9, ']'), R"({"adsource_price":"own"})",
       "Error:nested deeper than 8 levels"},
  };
  TrackingWorld world;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.Publish([&](TovarGames::Config::DefaultGameConfig& config) {
      config.showAtadInfoParameters = c.show;
      config.atadInfoParameters = {"ecpm_level", "adsource_index"};
    });
    logs_.Clear();
    // Counts events, while WaitFor() counts all posts. The two agree only because this test makes
    // no login.
    const std::size_t before = reports_.Events().size();
    std::optional<TrackParameters> atad;
    if (!c.callbackInfo.empty()) atad = TrackParameters{{"callbackInfo", c.callbackInfo}};
    world.hub()->trackEvent("AdShown", TrackParameters{{"adsource_price", "own"}}, atad);
    ASSERT_TRUE(reports_.WaitFor(before + 1));
    // ordered_json keeps the keys as they were sent; plain json would sort them, and the order in
    // which fields are added would go unchecked.
    EXPECT_EQ(nlohmann::ordered_json::parse(reports_.Events().back())["extendParams"].dump(), c.extend);
    if (!c.logged.empty()) {
      EXPECT_EQ(logs_.Count(engine::LogLevel::Error, c.logged), 1) << c.logged;
    }
  }
}

TEST_F(OwnTrackerTest, PostsKeepTheirOrderAndASlowServerNeitherHoldsAFrameNorLosesARecord) {
  TrackingWorld world;
  world.Publish();
  // Set before the first event, so that "E0" is surely the post that gets stuck.
  reports_.Hold();
  world.hub()->trackEvent("E0");
  ASSERT_TRUE(reports_.WaitForArrivals(1));
  // The server sits on the first post; the game goes on and queues the rest.
  for (int i = 1; i < 10; ++i) {
    world.hub()->trackEvent("E" + std::to_string(i));
    world.game().Frames(3);
  }
  // Nine more events are queued, yet only one post has reached the server: the next is not sent
  // until the one before it is answered.
  EXPECT_EQ(reports_.arrived(), 1);
  reports_.Release();
  // Ten events and the start event.
  ASSERT_TRUE(reports_.WaitFor(11));  // the start event went out in the first frames too
  std::vector<std::string> names = reports_.EventNames();
  names.erase(std::remove(names.begin(), names.end(), "TovarDataTracker_Init"), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"E0", "E1", "E2", "E3", "E4", "E5", "E6", "E7", "E8", "E9"}));
}

TEST_F(OwnTrackerTest, APostThatFailsIsNotRetriedAndRecordsLeftAtQuitGetTheirGraceOnly) {
  TrackingWorld world;
  world.Publish();
  world.game().Frames(1);
  ASSERT_TRUE(reports_.WaitFor(1));  // the start event
  // A report server that is down: the posts fail in the background and are not made again.
  std::string closed;
  {
    // Started only to obtain a port; the server ends with this block, so nothing listens at the
    // address afterwards.
    testsupport::LocalServer gone;
    ASSERT_TRUE(gone.Start());
    closed = gone.BaseUrl() + "/";
  }
  ReportCapture::report()->severUrl = "https" + closed.substr(4);
  for (const char* name : {"Lost1", "Lost2"}) world.hub()->trackEvent(name);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // Both failures have to be logged before the address is put back, so that neither lost post is
  // still under way when the good server returns.
  while (logs_.Starting("HTTP POST https://127.0.0.1:").size() < 2 && std::chrono::steady_clock::now() < deadline)
    world.game().Frames(1);
  EXPECT_EQ(logs_.Starting("HTTP POST https://127.0.0.1:").size(), 2u);
  ReportCapture::report()->severUrl = reports_.Url();
  world.hub()->trackEvent("Back");
  // The start event and "Back". A retried post would show up as an extra name in the list below.
  ASSERT_TRUE(reports_.WaitFor(2));
  EXPECT_EQ(reports_.EventNames(), (std::vector<std::string>{"TovarDataTracker_Init", "Back"}));

  // At quit, what still waits after the grace is not sent; a later record starts afresh.
  TovarGames::Net::EventReport report;
  report.severUrl = reports_.Url();
  reports_.Hold();
  report.SendEvent(R"({"eventName":"InFlight"})");
  // Arrivals count from the start of the test: the start event, "Back" and now "InFlight". Waiting
  // here makes sure that it is with the server before "Waiting" is queued behind it.
  ASSERT_TRUE(reports_.WaitForArrivals(3));
  report.SendEvent(R"({"eventName":"Waiting"})");
  // With no grace at all "Waiting" is given up, but "InFlight" is already with the server and
  // completes once released. Hence the log speaks of 1 record, not 2.
  report.FinishWithin(0);
  reports_.Release();
  ASSERT_TRUE(reports_.WaitFor(3));
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  // The line may be logged a little after the release, so it is polled for, with a limit that
  // keeps a failure from hanging the run.
  while (!logs_.Has("EventReport: 1 records not sent at quit") && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(logs_.Has("EventReport: 1 records not sent at quit"));
  report.SendEvent(R"({"eventName":"NextRun"})");
  ASSERT_TRUE(reports_.WaitFor(4));
  EXPECT_EQ(reports_.EventNames(), (std::vector<std::string>{"TovarDataTracker_Init", "Back", "InFlight", "NextRun"}));
}

TEST_F(OwnTrackerTest, TheLogShowsNoDeviceIdOutsideTheDebugSwitch) {
  TrackingWorld world;
  world.Publish();
  world.game().Frames(1);
  world.hub()->trackEvent("Shot", TrackParameters{{"column", "1"}});
  world.game().runtime().NotifyFocus(false);
  world.hub()->login();
  // The start event, "Shot", the event for losing focus and the login.
  ASSERT_TRUE(reports_.WaitFor(4));
  const std::string udid = engine::AppInfo::deviceUniqueIdentifier();
  // Has to come before DEBUG is switched on, because the full record logged then contains the
  // device's id.
  for (const std::string& line : logs_.All())
    for (const std::string& id : {std::string(kAndroidId), std::string(kOaid), std::string(kImei), udid})
      EXPECT_EQ(line.find(id), std::string::npos) << line;
  EXPECT_TRUE(logs_.Has("Tovar DataTracker: eventId:Shot, params:{\"column\":\"1\"}"));
  EXPECT_TRUE(logs_.Has("Tovar DataTracker: eventId:TovarDataTracker_Init, params:{}"));

  DebugManager::Instance()->DEBUG = true;
  world.hub()->trackEvent("Debugged");
  ASSERT_TRUE(reports_.WaitFor(5));
  // In debug mode the log shows the record exactly as posted, not just the event's parameters; the
  // wait above ensures that back() is this event.
  EXPECT_EQ(logs_.Count("Tovar DataTracker: eventId:Debugged, params:" + reports_.Events().back()), 1);
}

TEST_F(OwnTrackerTest, TheDebugNetworksEventsAreTheOwnTrackersAlone) {
  TrackingWorld world;
  TovarGames::ad::DebugAdAdapter debug;
  debug.init("", "", TovarGames::Config::AdConfig{});
  // Tracked before publication, this event is dropped and not kept for later: the list below has a
  // single "DebugReward".
  debug.showRewardVideo(std::make_shared<TovarGames::ad::AdShowListener>(), "WatchAD");  // not published: dropped
  world.Publish();
  debug.showRewardVideo(std::make_shared<TovarGames::ad::AdShowListener>(), "WatchAD");
  debug.showInterstitialAd(std::make_shared<TovarGames::ad::AdShowListener>(), "GameOver");
  EXPECT_EQ(NamesBeforeSentinel(world), (std::vector<std::string>{"DebugReward", "DebugInterstitial"}));
  // The ad events bypass the hub, so its recorder hears only the sentinel, which was tracked
  // through the hub.
  EXPECT_EQ(world.recorder().Names(), std::vector<std::string>{"Sentinel"});
}

}  // namespace
}  // namespace tracking_test
