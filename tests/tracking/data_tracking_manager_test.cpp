// The tracking hub: registration and fan-out, the start-up of the outside SDKs as their desktop
// stand-ins record it, the host's event messages, the account events and the hub's end.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "config/config_test_env.h"
#include "engine/analytics/adjust_behaviour.h"
#include "engine/core/runtime.h"
#include "engine/store/player_prefs.h"
#include "tracking_test_env.h"

namespace tracking_test {
namespace {

using TovarGames::Config::AppConfig;
using TovarGames::Config::LocalizedConfig;

class ThrowingTracker : public testing_support::RecordingTracker {
 public:
  // The exception text returns in the hub's log line as "failed: tracker broke", so the two must
  // be changed together.
  void trackEvent(const std::string&, const std::string&, const std::optional<TrackParameters>&,
                  const std::optional<TrackParameters>&) override {
    throw std::runtime_error("tracker broke");
  }
  // trackLevel() is left to the base class and does not throw, so a test that calls all four
  // methods sees three failures, not four.
  void login() override { throw std::runtime_error("login broke"); }
  void userSet(const std::string&) override { throw std::runtime_error("userSet broke"); }
};

// Event recording stays with the base class; only the calls that need a checked order are
// overridden. Being a type of its own, it can be registered beside the recorder it derives from.
class SecondTracker : public testing_support::RecordingTracker {
 public:
  // One list for all three methods, so that the order across methods can be compared and not just
  // the calls of each.
  std::vector<std::string> calls;
  void login() override { calls.push_back("login"); }
  void userSet(const std::string& parameters) override { calls.push_back("userSet " + parameters); }
  void trackLevel(const std::string& type, const std::string& level) override {
    calls.push_back("trackLevel " + type + " " + level);
  }
};

// Fills the keys of four SDKs; TalkingData's sits in the localized entry, the others in the
// configuration itself. Nothing is set for TrackingIO, which has its own test. The result is a
// fresh value, so a test may change it freely.
AppConfig KeyedAppConfig() {
  AppConfig config;
  LocalizedConfig en;
  en.lang = "en";
  en.talkingDataKey = "td-key";
  config.localizedConfigs = {en};
  config.applicationID = "com.kestrel.test";
  config.appFlyersKey = "af-key";
  config.adjustKey = "adjust-token";
  config.RangersAppLogId = "rangers-id";
  return config;
}

class HubTest : public ::testing::Test {
 protected:
  // Without the own tracker the recorder is the only tracker at the start, which the tracker count
  // and the exact log counts below rely on.
  TrackingWorld world_{{.ownTracker = false}};
  testing_support::LogRecorder logs_;
};

// Duplicates are judged by exact type: both subclasses of RecordingTracker are accepted, while
// another plain RecordingTracker meets the world's recorder and is refused. That leaves 1 + 2 = 3
// trackers.
TEST_F(HubTest, ASecondTrackerOfATypeIsRefusedAndAFailingTrackerStopsNoOther) {
  auto throwing = std::make_shared<ThrowingTracker>();
  auto second = std::make_shared<SecondTracker>();
  world_.hub()->RegisterTracker(throwing);
  world_.hub()->RegisterTracker(second);
  world_.hub()->RegisterTracker(std::make_shared<testing_support::RecordingTracker>());
  EXPECT_EQ(world_.hub()->trackerCount(), 3u);
  EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "Tracker [testing_support::RecordingTracker] has been registered!"), 1);

  // The label is no argument of trackEvent(); it comes from the preferences, so it has to be
  // stored before the event is tracked.
  engine::PlayerPrefs::SetString("userLabel", "UserB");
  EXPECT_NO_THROW(world_.hub()->trackEvent("Shot", TrackParameters{{"column", "2"}}));
  // Registration order: the recorder, the throwing tracker (logged), then the second.
  ASSERT_EQ(world_.recorder().Names(), std::vector<std::string>{"Shot"});
  EXPECT_EQ(world_.recorder().events[0].label, "UserB");
  ASSERT_EQ(second->Names(), std::vector<std::string>{"Shot"});
  EXPECT_EQ(second->events[0].parameters, (TrackParameters{{"column", "2"}}));
  // The type is logged with its full readable name, so renaming the class or moving it out of the
  // unnamed namespace changes the expected text.
  EXPECT_EQ(logs_.Count(engine::LogLevel::Error, "Tracker [tracking_test::(anonymous namespace)::ThrowingTracker] failed: tracker broke"), 1);
  // An event is logged once however many trackers hear it, whereas login() below is logged once
  // for each tracker.
  EXPECT_EQ(logs_.Count(engine::LogLevel::Log, "+++++++++++++++++++++trackEvent:Shot, jsonParams:{\"column\": \"2\"}"), 1);

  EXPECT_NO_THROW(world_.hub()->userSet({{"level", "3"}}));
  EXPECT_NO_THROW(world_.hub()->login());
  EXPECT_NO_THROW(world_.hub()->trackLevel("start", "7"));
  // userSet() turns its map into one JSON text before the trackers see it. All three calls arrive
  // although the throwing tracker stands earlier in the order and fails in two of them.
  EXPECT_EQ(second->calls, (std::vector<std::string>{"userSet {\"level\": \"3\"}", "login", "trackLevel start 7"}));
  EXPECT_TRUE(logs_.Has("+++++++++++++++++++++userSet, jsonParams:{\"level\": \"3\"}"));
  EXPECT_EQ(logs_.Count("+++++++++++++++++++++login"), 3);  // once per tracker
  // One failure each from trackEvent, userSet and login.
  EXPECT_EQ(logs_.Starting("Tracker [tracking_test::(anonymous namespace)::ThrowingTracker] failed").size(), 3u);
}

TEST_F(HubTest, StartUpCallsEachOutsideSdkItsKeyStartsAndEventsBeforeItReachOnlyTheTrackers) {
  // Tracked before any SDK has started: the recorder lists it first, and the SDK files below must
  // not contain it.
  world_.hub()->trackEvent("BeforeInit");
  AppConfig config = KeyedAppConfig();
  world_.hub()->Init(config);
  world_.hub()->trackEvent("LoadConfig_Start");

  EXPECT_EQ(world_.recorder().Names(), (std::vector<std::string>{"BeforeInit", "EnterGame", "LoadConfig_Start"}));
  // "EnterGame" is sent by Init() itself. The expected size is read from the engine, so the test
  // holds for any screen; the numbers travel as text.
  EXPECT_EQ(world_.recorder().events[1].parameters,
            (TrackParameters{{"ScreenWidth", std::to_string(engine::Screen::width())},
                             {"ScreenHeight", std::to_string(engine::Screen::height())}}));

  const std::vector<json> talkingData = world_.Lines("talkingdata.jsonl");
  // An assertion that ends the test, since the lines below index into the list. The two OnEvent
  // entries, at 4 and 5, are "EnterGame" and "LoadConfig_Start".
  ASSERT_EQ(world_.Operations("talkingdata.jsonl"),
            (std::vector<std::string>{"SetLogEnabled", "Start", "OnResume", "SetExceptionReportEnabled", "OnEvent",
                                      "OnEvent"}));
  EXPECT_EQ(talkingData[1]["arguments"], (json{{"appKey", "td-key"}, {"channelId", "desktop"}}));
  EXPECT_EQ(talkingData[4]["arguments"]["eventId"], "EnterGame");
  EXPECT_EQ(talkingData[4]["arguments"]["parameters"]["ScreenWidth"], std::to_string(engine::Screen::width()));
  // Without parameters the whole argument object is the event's id: no label and no empty
  // parameter map.
  EXPECT_EQ(talkingData[5]["arguments"], (json{{"eventId", "LoadConfig_Start"}}));

  // AppsFlyer starts after "EnterGame", so it never sees it.
  const std::vector<json> appsFlyer = world_.Lines("appsflyer.jsonl");
  ASSERT_EQ(world_.Operations("appsflyer.jsonl"),
            (std::vector<std::string>{"SetDevKey", "SetAppId", "Start", "SendRichEvent"}));
  EXPECT_EQ(appsFlyer[1]["arguments"]["appId"], "com.kestrel.test");
  EXPECT_EQ(appsFlyer[2]["arguments"], (json{{"devKey", "af-key"}, {"callbackObjectName", "AppsFlyerTrackerCallbacks"}}));
  EXPECT_EQ(appsFlyer[3]["arguments"]["eventName"], "LoadConfig_Start");

  const std::vector<json> rangers = world_.Lines("rangersapplog.jsonl");
  // The list ends with the set-up calls: "LoadConfig_Start" was tracked after Init() and still
  // leaves no entry, so the hub's events do not go to this SDK.
  ASSERT_EQ(world_.Operations("rangersapplog.jsonl"),
            (std::vector<std::string>{"Init", "SetEnableLog", "SetEnablePlay"}));
  EXPECT_EQ(rangers[0]["arguments"], (json{{"appId", "rangers-id"}, {"channel", "default"}}));

  // Adjust starts last: "EnterGame" went to it before and was dropped.
  const std::vector<json> adjust = world_.Lines("adjust.jsonl");
  ASSERT_EQ(world_.Operations("adjust.jsonl"), (std::vector<std::string>{"Start", "TrackEvent"}));
  EXPECT_EQ(adjust[0]["arguments"], (json{{"appToken", "adjust-token"}, {"environment", "production"}, {"logLevel", "debug"}}));
  EXPECT_EQ(adjust[1]["arguments"]["eventToken"], "LoadConfig_Start");
  // Starting Adjust also puts an object of that name with its behaviour into the scene. The test
  // without keys checks that it is absent.
  engine::GameObject* adjustObject = engine::Find("Adjust");
  ASSERT_NE(adjustObject, nullptr);
  EXPECT_NE(adjustObject->GetComponent<engine::analytics::AdjustBehaviour>(), nullptr);
  EXPECT_TRUE(logs_.Has("Adjust start"));
  EXPECT_TRUE(logs_.Has("Adjust track enentLoadConfig_Start"));
  EXPECT_FALSE(world_.Exists("trackingio.jsonl"));

  // A second Init() is only logged. If it ran again, "EnterGame" would be recorded twice.
  world_.hub()->Init(config);
  EXPECT_TRUE(logs_.Has("DataTrackingManager.Init: already started; ignored"));
  EXPECT_EQ(world_.recorder().Named("EnterGame").size(), 1u);
}

TEST_F(HubTest, WithoutKeysNoOutsideSdkIsCalledAndTheTrackersStillHearEverything) {
  AppConfig config;
  // One localized entry with empty keys, not an empty list: what is tested is a missing key, not a
  // missing language.
  config.localizedConfigs = {LocalizedConfig{}};
  world_.hub()->Init(config);
  world_.hub()->trackEvent("ChooseGame", TrackParameters{{"game", "1"}});
  EXPECT_EQ(world_.recorder().Names(), (std::vector<std::string>{"EnterGame", "ChooseGame"}));
  for (const char* file : {"talkingdata.jsonl", "appsflyer.jsonl", "adjust.jsonl", "rangersapplog.jsonl", "trackingio.jsonl"})
    EXPECT_FALSE(world_.Exists(file)) << file;
  EXPECT_EQ(engine::Find("Adjust"), nullptr);
}

TEST_F(HubTest, TalkingDataGetsAnEventByIdWithoutParametersAndWithTheLabelWithThem) {
  AppConfig config = KeyedAppConfig();
  world_.hub()->Init(config);
  engine::PlayerPrefs::SetString("userLabel", "UserB");
  world_.hub()->trackEvent("Plain");
  // An empty map is not the same as no map: "Plain" yields just the id, "Empty" yields the label
  // and {} as well.
  world_.hub()->trackEvent("Empty", TrackParameters{});
  world_.hub()->trackEvent("Full", TrackParameters{{"a", "1"}, {"b", "x"}});
  const std::vector<json> lines = world_.Lines("talkingdata.jsonl");
  // Guards the subtractions below: size() is unsigned, and with fewer than three lines size() - 3
  // would wrap round to a huge index. Counting from the end skips the lines written by the
  // start-up.
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3]["arguments"], (json{{"eventId", "Plain"}}));
  EXPECT_EQ(lines[lines.size() - 2]["arguments"], (json{{"eventId", "Empty"}, {"label", "UserB"}, {"parameters", json::object()}}));
  EXPECT_EQ(lines[lines.size() - 1]["arguments"]["parameters"], (json{{"a", "1"}, {"b", "x"}}));
  const std::vector<json> adjust = world_.Lines("adjust.jsonl");
  EXPECT_EQ(adjust.back()["arguments"]["partnerParameters"], (json{{"a", "1"}, {"b", "x"}}));
  EXPECT_TRUE(logs_.Has("+++++++++++++++++++++trackEvent:Plain, jsonParams:"));
  EXPECT_TRUE(logs_.Has("+++++++++++++++++++++trackEvent:Empty, jsonParams:{}"));
  EXPECT_TRUE(logs_.Has("+++++++++++++++++++++trackEvent:Full, jsonParams:{\"a\": \"1\",\"b\": \"x\"}"));
}

TEST_F(HubTest, TheHostsEventMessagesAreReadBoundedAndDroppedWhenUnusable) {
  AppConfig config = KeyedAppConfig();
  world_.hub()->Init(config);
  world_.recorder().Clear();
  // Nine nested arrays; as a value inside the message's object they lie well beyond the 8 levels
  // that the log line names.
  const std::string deep = std::string(9, '[') + std::string(9, ']');
  struct Case {
    const char* method;
    std::string text;
    std::string tracked;  // "" = nothing tracked
    TrackParameters parameters;
    TrackParameters atad;
    std::string logged;   // a line starting so, "" = none expected
  };
  // Values that are not text are turned into text: 3 becomes "3", an object its compact JSON, null
  // an empty string. NativeTrackEvent carries two nested maps, while IOSNativeTrackEvent is flat:
  // there "position" becomes a parameter and "callbackInfo" goes to the ad information. A
  // "parameters" value that is no object leaves an empty map and the event is still tracked. An
  // unusable name, broken JSON, excessive size or depth drops the message.
  const std::vector<Case> cases = {
      {"NativeTrackEvent",
       R"({"eventName":"AdShown","parameters":{"position":"pos1","count":3,"nested":{"a":[1,2]},"none":null},)"
       R"("atadInfoParameters":{"callbackInfo":{"adsource_price":1.5}}})",
       "AdShown",
       {{"position", "pos1"}, {"count", "3"}, {"nested", R"({"a":[1,2]})"}, {"none", ""}},
       {{"callbackInfo", R"({"adsource_price":1.5})"}},
       ""},
      {"NativeTrackEvent", R"({"eventName":"StringParameters","parameters":"position=pos1"})", "StringParameters", {}, {}, ""},
      {"NativeTrackEvent", R"({"parameters":{"position":"pos1"}})", "", {}, {},
       "JavaTrackEvent: the message has no \"eventName\""},
      {"NativeTrackEvent", R"({"eventName":42})", "", {}, {}, "JavaTrackEvent Error: \"eventName\" is not a name but 42"},
      {"NativeTrackEvent", R"({"eventName":""})", "", {}, {}, "JavaTrackEvent Error: \"eventName\" is not a name"},
      {"NativeTrackEvent", "eventName=secret-1", "", {}, {}, "JavaTrackEvent Error: not JSON"},
      {"NativeTrackEvent", R"(["eventName","secret-2"])", "", {}, {}, "JavaTrackEvent Error: not a JSON object"},
      {"NativeTrackEvent", R"({"eventName":"Big","parameters":{"p":")" + std::string(16 * 1024, 'x') + "\"}}", "", {}, {},
       "JavaTrackEvent Error: larger than"},
      {"NativeTrackEvent", R"({"eventName":"Deep","parameters":)" + deep + "}", "", {}, {},
       "JavaTrackEvent Error: nested deeper than 8 levels"},
      {"NativeTrackEvent", "", "", {}, {}, ""},
      {"IOSNativeTrackEvent", R"({"eventName":"IOSAd","position":"pos2","callbackInfo":"{}"})", "IOSAd",
       {{"position", "pos2"}}, {{"callbackInfo", "{}"}}, ""},
      {"IOSNativeTrackEvent", R"({"eventName":"IOSNumber","position":7})", "IOSNumber", {{"position", "7"}}, {}, ""},
      {"IOSNativeTrackEvent", "{secret-3", "", {}, {}, "IOSrackEvent Error: not JSON"},
  };
  for (const Case& c : cases) {
    // Cut to 80 characters because one case is more than 16 KB long.
    SCOPED_TRACE(c.text.substr(0, 80));
    // Cleared for each case, so that events[0] and the count of one log line belong to this
    // message alone.
    world_.recorder().Clear();
    logs_.Clear();
    world_.host().bridge().SendMessageToGame("DataTrackingManager", c.method, c.text);
    world_.game().Frames(1);
    if (c.tracked.empty()) {
      EXPECT_TRUE(world_.recorder().events.empty());
    } else {
      ASSERT_EQ(world_.recorder().Names(), std::vector<std::string>{c.tracked});
      const testing_support::TrackedEvent& event = world_.recorder().events[0];
      // Holds even for the case whose "parameters" is plain text: the tracker gets an empty map,
      // not a missing one.
      EXPECT_TRUE(event.hadParameters);
      EXPECT_EQ(event.parameters, c.parameters);
      // Cases without ad information leave the optional empty; value_or() lets them compare equal
      // to the empty expected map.
      EXPECT_EQ(event.atadInfoParameters.value_or(TrackParameters{}), c.atad);
    }
    if (!c.logged.empty()) {
      EXPECT_EQ(logs_.Starting(c.logged).size(), 1u) << c.logged;
    }
    // The unreadable messages carry the marker "secret", so this proves that rejected text is not
    // echoed into the log.
    for (const std::string& line : logs_.All()) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  }
  // A message whose parameters are no object still reaches TalkingData with the label.
  bool withLabel = false;
  // The default "" covers lines such as Start, whose arguments have no event id.
  for (const json& line : world_.Lines("talkingdata.jsonl"))
    if (line["arguments"].value("eventId", "") == "StringParameters") withLabel = line["arguments"].contains("label");
  EXPECT_TRUE(withLabel);

  logs_.Clear();
  world_.host().bridge().SendMessageToGame("DataTrackingManager", "OtherMethod", "{}");
  world_.game().Frames(1);
  EXPECT_EQ(logs_.Count(engine::LogLevel::Warning, "Host message DataTrackingManager.OtherMethod: the object has no such method; dropped"), 1);
}

TEST_F(HubTest, AccountEventsNeverHandTheDeviceIdOnAndTheHubsEndPausesTalkingData) {
  AppConfig config = KeyedAppConfig();
  world_.hub()->Init(config);
  world_.hub()->trackingLogin();
  world_.hub()->trackingRegister();
  const std::vector<json> adjust = world_.Lines("adjust.jsonl");
  ASSERT_GE(adjust.size(), 2u);
  // An empty parameter map shows that the login event goes out without the device id. It is the
  // last line but one because the register event follows it.
  EXPECT_EQ(adjust[adjust.size() - 2]["arguments"], (json{{"eventToken", "login"}, {"partnerParameters", json::object()}}));
  EXPECT_EQ(adjust.back()["arguments"]["eventToken"], "register");
  EXPECT_TRUE(logs_.Has("tracking login:(16 characters, hidden)"));
  EXPECT_TRUE(logs_.Has("tracking Register:(16 characters, hidden)"));
  EXPECT_TRUE(logs_.Has("Adjust track login"));
  EXPECT_TRUE(logs_.Has("Adjust track register"));
  // Must run before DEBUG is switched on below: from then on the id is logged in full, and this
  // search would find it.
  for (const std::string& line : logs_.All()) EXPECT_EQ(line.find(kAndroidId), std::string::npos) << line;
  // Searches the raw file rather than chosen fields, so the id would be found wherever it stood.
  EXPECT_EQ(testing_support::ReadFile(world_.analytics().folder() / "adjust.jsonl").find(kAndroidId), std::string::npos);
  DebugManager::Instance()->DEBUG = true;
  world_.hub()->trackingLogin();
  EXPECT_TRUE(logs_.Has(std::string("tracking login:") + kAndroidId));

  // The frame after Destroy() lets the hub's end run; the hub is not used again after this.
  engine::Destroy(world_.hub()->gameObject());
  world_.game().Frames(1);
  EXPECT_EQ(world_.Operations("talkingdata.jsonl").back(), "OnPause");
  EXPECT_TRUE(logs_.Has("onDestroy"));
}

TEST_F(HubTest, TrackingIOStartsByHandOnlyWhenTheApplicationConfigurationAsksForIt) {
  // The order matters: both rounds share one world, and the file written by the true round would
  // still exist in a false round after it.
  for (const bool manual : {false, true}) {
    config_test::TestAssets assets;
    json app = json::parse(config_test::ReadFile(config_test::PackagedAssets() / "Configs" / "AppConfig.json"));
    app["trackingIOManualInit"] = manual;
    // The key is set in both rounds, so the switch alone decides.
    app["trackingIOKey"] = "reyun-key";
    assets.WriteAppConfig(app.dump());
    // Follows the writing of the file, so that the configuration is read anew and not kept from
    // the round before.
    AppConfig::Reset();
    logs_.Clear();
    world_.hub()->trackingIOManualInit();
    EXPECT_EQ(logs_.Has("TrackingIO manual init!"), manual);
    EXPECT_EQ(world_.Exists("trackingio.jsonl"), manual);
  }
  const std::vector<json> lines = world_.Lines("trackingio.jsonl");
  // One line from two calls: the round with the switch off wrote nothing.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["arguments"], (json{{"appKey", "reyun-key"}, {"channelId", "desktop"}}));
}

}  // namespace
}  // namespace tracking_test
