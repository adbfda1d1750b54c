// The first scene's configuration object: its launch sequence and how it applies the
// configuration (cover, banner, red envelopes and notifications, re-entry splash, ad networks)
// against the development server, driven by real engine frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ads/ad_manager.h"
#include "ads/reenter_ad.h"
#include "config/config_manager.h"
#include "config/config_test_env.h"
#include "config/game_config.h"
#include "config/game_config_helper.h"
#include "engine/core/runtime.h"
#include "engine/host/desktop_host.h"
#include "engine/store/player_prefs.h"
#include "flow/game_manager.h"
#include "reward/red_envelope_manager.h"
#include "reward/red_listener.h"
#include "scenes/game_config_manager.h"
#include "support/devserver_process.h"
#include "support/engine_fixture.h"
#include "tracking/data_tracking_manager.h"

namespace config_test {
namespace {

using nlohmann::json;
using NewLogic::Config::GameConfig;
using NewLogic::Config::GameConfigManager;
using TovarGames::ad::AdManager;
using TovarGames::Config::ConfigManager;
using TovarGames::Config::GameConfigHelper;
using TovarGames::Tracking::DataTrackingManager;

// Each test edits remote_ or the packaged files, calls StartServer and then Launch, and runs
// frames until a condition holds. The configuration, ad and tracking managers are process-wide
// singletons, so the state is reset both before and after a test.
class GameConfigManagerTest : public ::testing::Test {
 protected:
  // The packaged group is copied into a temporary asset root, which a test can overwrite or empty.
  // The root is set before Launch because the configuration object starts loading as soon as it is
  // created.
  void SetUp() override {
    ResetConfigState();
    tovar::RedEnvelopeManager::isShow = false;
    assets_.WriteGameConfig(ReadFile(PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
    engine::Resources::SetRoot(assets_.root().string());
    remote_ = json::parse(ReadFile(Fixture("remote_group.json")));
  }
  // The host goes before the game because it was built on the game's runtime. Tests with several
  // cases also call this between launches, and it runs again at the end, so it has to work when
  // nothing has been launched. The server and remote_ stay as they are.
  void TearDown() override {
    host_.reset();
    game_.reset();
    ResetConfigState();
    tovar::RedEnvelopeManager::isShow = false;
  }

  // The server, and the packaged application configuration pointing both languages at it.
  void StartServer(std::vector<std::string> args = {}) {
    // remote_ is written out here, so changes a test makes to it later do not reach the server by
    // themselves.
    WriteFile(served_.path() / "group.json", remote_.dump());
    // The configuration file goes ahead of the test's own arguments: {"--fail", "500"} becomes
    // --config-file, the path, --fail, 500.
    args.insert(args.begin(), {"--config-file", (served_.path() / "group.json").string()});
    // When a test starts a second server, the new one is up before the assignment destroys the old
    // one. Its address can therefore differ, and the application configuration is rewritten below
    // each time.
    server_ = std::make_unique<testing_support::DevServer>(args);
    ASSERT_TRUE(server_->ok()) << server_->error();
    json app = json::parse(ReadFile(PackagedAssets() / "Configs" / "AppConfig.json"));
    for (json& entry : app["localizedConfigs"])
      entry["configURL"] = server_->Url("/config?lang=" + entry["lang"].get<std::string>() + "&version={0}&time={1}");
    assets_.WriteAppConfig(app.dump());
  }

  // The first scene: the red-envelope canvas, then the configuration object with its cover.
  void Launch(bool withHost = true) {
    // The engine has to exist before any object is created.
    game_ = std::make_unique<testing_support::HeadlessGame>();
    if (withHost) host_ = std::make_unique<engine::DesktopHost>(game_->runtime(), engine::DesktopHostOptions{});
    tracker_ = std::make_shared<RecordingTracker>();
    // The tracker is registered before the configuration object is added, because that object
    // sends EnterGame and LoadConfig_Start while it is being created.
    DataTrackingManager::Instance()->RegisterTracker(tracker_);
    engine::GameObject* canvas = engine::CreateObject("RedCanvas");
    canvas->SetTag("RedCanvas");
    envelopes_ = canvas->AddComponent<tovar::RedEnvelopeManager>();
    root_ = engine::CreateObject("GameConfigManager");
    // The cover is a child of the root object, which is kept across scene loads, so it outlives a
    // scene change too.
    cover_ = engine::CreateObject("Mask", root_);
    manager_ = root_->AddComponent<GameConfigManager>(cover_);
  }

  // Runs frames (paced while a transfer is in flight) until done() or 15 s of real time: only
  // real time bounds a wait on the network.
  bool RunUntil(const std::function<bool()>& done) { return game_->RunUntil(done, 1e9); }
  // Both times are narrowed to float before the subtraction, and the cast to int cuts the fraction
  // off: from 0.5 to 3.4 gives 2.9 and so "2". Subtracting as double could land on the other side
  // of a whole second.
  static std::string WholeSecondsSince(double start, double now) {
    return std::to_string(static_cast<int>(static_cast<float>(now) - static_cast<float>(start)));
  }
  // Without a host this is 0, the same as a host with nothing scheduled.
  std::size_t Scheduled() const { return host_ ? host_->notifications().scheduled().size() : 0; }

  TestAssets assets_;
  testing_support::TempDir served_{"kestrel-config-served"};
  json remote_;
  std::unique_ptr<testing_support::DevServer> server_;
  std::unique_ptr<testing_support::HeadlessGame> game_;
  // Declared after game_, whose runtime it uses: members are destroyed in reverse order, so the
  // host goes first here as well.
  std::unique_ptr<engine::DesktopHost> host_;
  std::shared_ptr<RecordingTracker> tracker_;
  // These four pointers do not own their objects. Launch sets them anew, and they must not be used
  // between TearDown and the next Launch.
  tovar::RedEnvelopeManager* envelopes_ = nullptr;
  engine::GameObject* root_ = nullptr;
  engine::GameObject* cover_ = nullptr;
  GameConfigManager* manager_ = nullptr;
  LogCapture logs_;
};

// Checks the launch in two steps: what exists right after creation, with no frame run, and what
// the first applied configuration has switched on by the time the ads are initialized.
TEST_F(GameConfigManagerTest, LaunchStartsLoadingAndTheFirstConfigurationSwitchesTheFeaturesOn) {
  StartServer();
  Launch();

  // At creation, before any frame.
  EXPECT_TRUE(cover_->activeSelf());
  EXPECT_TRUE(root_->dontDestroyOnLoad());
  EXPECT_NE(engine::Find("Global"), nullptr);
  EXPECT_EQ(tracker_->Names(), (std::vector<std::string>{"EnterGame", "LoadConfig_Start"}));
  EXPECT_TRUE(tracker_->events[1].parameters.empty());
  EXPECT_FLOAT_EQ(manager_->startLoadConfigTime, engine::Time::time());
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(ads->firstAdConfig);
  EXPECT_EQ(ads->firstAdConfig->appID, "kestrel-desktop");  // the packaged ad network, read early
  EXPECT_FALSE(ads->isInitialized());
  EXPECT_TRUE(logs_.Has("Start Load Config!"));

  // The ads being initialized is the sign, here and in most tests below, that a first
  // configuration has been applied.
  ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));
  const std::shared_ptr<GameConfig> config = ConfigManager<GameConfig>::Instance()->GetConfig();
  // The launch may end up with either of the group's two users, so the expected values are chosen
  // by the label: 7 and "remote-app" for UserA, otherwise 8 and "remote-app-b".
  const bool userA = config->userLabel == "UserA";
  EXPECT_EQ(config->continueCount, userA ? 7 : 8);

  EXPECT_FALSE(cover_->activeSelf());
  EXPECT_TRUE(ads->needShowBanner);
  EXPECT_EQ(ads->gameConfig, config);
  EXPECT_EQ(ads->firstAdConfig->appID, userA ? "remote-app" : "remote-app-b");
  EXPECT_NE(engine::PlayerPrefs::GetString(AdManager::SAVE_CONFIG_NAME).find("remote-app"), std::string::npos);
  EXPECT_TRUE(TovarGames::ad::ReenterAd::IsInstantiated());

  EXPECT_TRUE(manager_->redPacketInitialized);
  EXPECT_TRUE(envelopes_->isInit);
  // This address comes from the served group; the packaged group names another one, so it shows
  // which of the two started the envelopes.
  EXPECT_EQ(envelopes_->url, "https://127.0.0.1:9/");
  EXPECT_EQ(envelopes_->redPacketListener, root_->GetComponent<RedListener>());
  // The comparison above would also hold if both sides were null, so the listener is checked on
  // its own.
  EXPECT_NE(envelopes_->redPacketListener, nullptr);
  EXPECT_TRUE(envelopes_->widgetVisible());
  EXPECT_GT(Scheduled(), 0u);

  const std::vector<TrackedEvent> success = tracker_->Named("LoadConfig_Success");
  ASSERT_EQ(success.size(), 1u);
  // The expected time is worked out from the moment the tracker recorded for the event, not from
  // the current time, which may have moved on.
  EXPECT_EQ(success[0].parameters, (std::map<std::string, std::string>{
                                       {"time", WholeSecondsSince(manager_->startLoadConfigTime, success[0].time)}}));
  // The whole list is compared, so a repeated, failed or additional event would show up here.
  EXPECT_EQ(tracker_->Names(), (std::vector<std::string>{"EnterGame", "LoadConfig_Start", "LoadConfig_Success"}));

  // The remote stage follows in the same frame; the envelopes are not started twice.
  EXPECT_TRUE(GameConfigHelper::IsRemoteConfigLoaded());
  EXPECT_TRUE(tracker_->Named("LoadConfigFailed").empty());
}

// Launches once per case with one thing changed, to show which features depend on each other and
// which start regardless.
TEST_F(GameConfigManagerTest, TheFirstConfigurationIsAppliedAsItsSwitchesSay) {
  struct Case {
    const char* name;
    json changes;
    bool withHost;
    bool envelopes;
    // True when the log shows either a start of the notifications or their error, so an attempt
    // that fails counts as well.
    bool notificationsTouched;
    bool reenterAd;
    bool coverHidden;
  };
  // The booleans follow the order of the fields. In the first row a host is present, yet with the
  // envelopes off the notifications are not touched either, while the splash still starts and the
  // cover hides. In the last row the missing host makes the notifications fail, and the other
  // features start all the same.
  const std::vector<Case> cases = {
      {"envelopes off", {{"openCashRed", false}}, true, false, false, true, true},
      {"re-entry splash off", {{"enableReenterAd", false}}, true, true, true, false, true},
      {"notifications cannot start", json::object(), false, true, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    // Read afresh for each case, so the previous case's change does not carry over. The update
    // below replaces the named top-level keys and leaves the rest of each entry alone.
    remote_ = json::parse(ReadFile(Fixture("remote_group.json")));
    for (json& entry : remote_["configs"]) entry.update(c.changes);
    // Without this, an OpenNotification line from an earlier case would count as this case's
    // attempt.
    logs_.Clear();
    StartServer();
    Launch(c.withHost);
    AdManager* ads = AdManager::Instance();
    ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));

    EXPECT_EQ(envelopes_->isInit, c.envelopes);
    EXPECT_EQ(manager_->redPacketInitialized, c.envelopes);
    const bool touched = logs_.Has("OpenNotification") || logs_.Has("NotificationManager Error");
    EXPECT_EQ(touched, c.notificationsTouched);
    if (!c.withHost) {
      EXPECT_TRUE(logs_.Has("NotificationManager Error"));
    }
    EXPECT_EQ(TovarGames::ad::ReenterAd::IsInstantiated(), c.reenterAd);
    EXPECT_EQ(!cover_->activeSelf(), c.coverHidden);
    EXPECT_TRUE(ads->needShowBanner);
    EXPECT_EQ(tracker_->Named("LoadConfig_Success").size(), 1u);
  }
}

// The first element of showGame stands for the classic mode: {1, 1} offers it and {0, 1} does not,
// with autoEnter on in both cases.
TEST_F(GameConfigManagerTest, AutoEnterGoesStraightToTheClassicModeAndLeavesTheCoverToIt) {
  struct Case {
    std::vector<int> showGame;
    bool classicLoaded;
  };
  // Without the classic mode on offer nothing is entered, and the cover does not lock the
  // player out.
  for (const Case& c : {Case{{1, 1}, true}, Case{{0, 1}, false}}) {
    SCOPED_TRACE(json(c.showGame).dump());
    TearDown();
    remote_ = json::parse(ReadFile(Fixture("remote_group.json")));
    for (json& entry : remote_["configs"]) entry.update({{"autoEnter", true}, {"showGame", c.showGame}});
    StartServer();
    Launch();
    bool classicBuilt = false;
    // The scene is a stub that sets a flag. It is registered before any frame runs, so it is in
    // place when the configuration arrives and may ask for the scene.
    engine::SceneManager::Register(GameConfigManager::kClassicSceneName, [&classicBuilt] { classicBuilt = true; });
    AdManager* ads = AdManager::Instance();
    ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));
    // One more frame gives a requested scene change time to take place before the flag is read.
    game_->Frames(1);

    EXPECT_EQ(classicBuilt, c.classicLoaded);
    // The choice is reported once with game "0" in both cases, even when the classic mode is not
    // offered and no scene is loaded.
    const std::vector<TrackedEvent> chosen = tracker_->Named("ChooseGame");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].parameters, (std::map<std::string, std::string>{{"game", "0"}}));
    // The cover and the applied features survive the scene change; the classic scene hides
    // the cover when it starts.
    ASSERT_NE(manager_, nullptr);
    // With {1, 1} the cover is still up at this point, waiting for the classic scene; with {0, 1}
    // it is already hidden.
    EXPECT_EQ(cover_->activeSelf(), c.classicLoaded);
    EXPECT_TRUE(envelopes_->isInit);
    // The stub scene does not make this call, so the test makes it. In the second case it runs on
    // a cover that is already hidden, which has to stay hidden.
    manager_->onEnterReal2048();
    EXPECT_FALSE(cover_->activeSelf());
  }
}

TEST_F(GameConfigManagerTest, TheModeButtonsFollowShowGameInTheShooterSceneOnly) {
  // Index 0 governs the classic button and index 1 the shooter button, so {1, 0} should leave the
  // first shown and hide the second.
  for (json& entry : remote_["configs"]) entry["showGame"] = {1, 0};
  StartServer();
  Launch();
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));

  // The shooter scene: the flow controller with its two play buttons, both shown at first.
  auto buildMain = [] {
    engine::GameObject* home = engine::CreateObject("GameManager");
    GameManager* flow = home->AddComponent<GameManager>();
    flow->classicPlayBtn = engine::CreateObject("ClassicPlay", home);
    flow->createNewPlayBtn = engine::CreateObject("ShooterPlay", home);
  };
  // Both names share one builder, so the scene's name is the sole difference between the two
  // checks.
  engine::SceneManager::Register("Test/Other", buildMain);
  engine::SceneManager::Register("Kestrel/Scene/main", buildMain);

  engine::SceneManager::LoadSceneNow("Test/Other");
  GameManager* flow = engine::FindObjectOfType<GameManager>();
  ASSERT_NE(flow, nullptr);
  // In this scene the call has to leave both buttons as built, although the loaded configuration
  // would hide the shooter one.
  manager_->showBtn();
  EXPECT_TRUE(flow->classicPlayBtn->activeSelf());
  EXPECT_TRUE(flow->createNewPlayBtn->activeSelf());

  engine::SceneManager::LoadSceneNow("Kestrel/Scene/main");
  // Loading the scene built new objects, so the flow controller is looked up again; the earlier
  // pointer belongs to the scene that was replaced.
  flow = engine::FindObjectOfType<GameManager>();
  ASSERT_NE(flow, nullptr);
  manager_->showBtn();
  EXPECT_TRUE(flow->classicPlayBtn->activeSelf());
  EXPECT_FALSE(flow->createNewPlayBtn->activeSelf());

  // A given configuration overrides the loaded one.
  auto both = std::make_shared<GameConfig>();
  // The reverse of the loaded {1, 0}. The shooter button, hidden just before, has to come back, so
  // showBtn must switch buttons on as well as off.
  both->showGame = {0, 1};
  manager_->showBtn(both);
  EXPECT_FALSE(flow->classicPlayBtn->activeSelf());
  EXPECT_TRUE(flow->createNewPlayBtn->activeSelf());
}

// The server first fails, so the packaged group is applied with its envelopes off; once it
// answers, the remote stage has to start them.
TEST_F(GameConfigManagerTest, TheRemoteStageStartsTheEnvelopesThePackagedEntryLeftOff) {
  assets_.WriteGameConfig(ReadFile(Fixture("packaged_group.json")));
  StartServer({"--fail", "500"});
  Launch();
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));
  const bool userA = ConfigManager<GameConfig>::Instance()->GetConfig()->userLabel == "UserA";
  EXPECT_EQ(ads->firstAdConfig->appID, userA ? "packaged-app" : "packaged-app-b");
  EXPECT_FALSE(envelopes_->isInit);
  EXPECT_FALSE(cover_->activeSelf());
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());

  // From here on the server answers normally. Nothing in the test asks for the configuration
  // again, so the wait below relies on the game's own retry.
  ASSERT_TRUE(server_->SetMode("none"));
  ASSERT_TRUE(RunUntil([] { return GameConfigHelper::IsRemoteConfigLoaded(); }));
  EXPECT_TRUE(envelopes_->isInit);
  EXPECT_TRUE(manager_->redPacketInitialized);
  // The ad networks keep the configuration they were started with.
  EXPECT_EQ(ads->firstAdConfig->appID, userA ? "packaged-app" : "packaged-app-b");
  // The remote configuration that came later does not report a second success.
  EXPECT_EQ(tracker_->Named("LoadConfig_Success").size(), 1u);
}

TEST_F(GameConfigManagerTest, TheEnvelopesAndNotificationsStartOncePerLaunchWhenTheServerAnswersAfterTheFallback) {
  // The packaged group switches both on, with its own reward server.
  StartServer({"--fail", "500"});
  Launch();
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));
  ASSERT_TRUE(envelopes_->isInit);
  // Copied now, so that it can be compared with the address after the remote group has arrived.
  const std::string packagedUrl = envelopes_->url;
  EXPECT_EQ(packagedUrl, "https://127.0.0.1:8766");
  EXPECT_EQ(logs_.Count("OpenNotification"), 1);
  const std::size_t scheduled = Scheduled();
  EXPECT_GT(scheduled, 0u);
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());

  // The remote group (another reward server) arrives later: nothing is set up a second time.
  ASSERT_TRUE(server_->SetMode("none"));
  ASSERT_TRUE(RunUntil([] { return GameConfigHelper::IsRemoteConfigLoaded(); }));
  // Two further frames leave room for a second set-up to show itself before the counts are
  // checked.
  game_->Frames(2);
  // Shows that the remote group really is the current configuration, so the unchanged envelope
  // address below is not due to it having failed to load.
  EXPECT_EQ(ConfigManager<GameConfig>::Instance()->GetConfig()->redPacketConfig->redPacketServerUrl,
            (std::vector<std::string>{"https://127.0.0.1:9/"}));
  EXPECT_EQ(logs_.Count("OpenNotification"), 1);
  EXPECT_EQ(envelopes_->url, packagedUrl);
  EXPECT_EQ(Scheduled(), scheduled);
  EXPECT_EQ(root_->GetComponents<RedListener>().size(), 1u);
}

TEST_F(GameConfigManagerTest, AnAdConfigurationNested100000DeepFromTheServerIsRefusedAndThePackagedAdsStart) {
  for (json& entry : remote_["configs"]) entry["adConfigs"][0]["app_id"] = "DEEP";
  // This writes the group with its marker still in place. The file is replaced below, before
  // Launch, so the game never gets the marker.
  StartServer();
  // The served text, with 100,000 nested arrays where the marker stands (no tree that deep is
  // built here: writing it out would recurse once per level).
  std::string text = remote_.dump();
  const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
  // The marker is matched with its quotes, 6 characters in all, so the string value turns into an
  // array. The next search starts behind the inserted text, 200,001 characters long, instead of
  // scanning it again.
  for (std::size_t at = text.find("\"DEEP\""); at != std::string::npos; at = text.find("\"DEEP\"", at + deep.size()))
    text.replace(at, 6, deep);
  WriteFile(served_.path() / "group.json", text);
  Launch();
  AdManager* ads = AdManager::Instance();
  ASSERT_TRUE(RunUntil([ads] { return ads->isInitialized(); }));
  EXPECT_TRUE(logs_.Has("Parse config error: configuration is nested deeper than 64 levels"));
  // The refused answer counts as one failed load, after which the packaged advertising entry is
  // used.
  EXPECT_EQ(tracker_->Named("LoadConfigFailed").size(), 1u);
  EXPECT_EQ(ads->firstAdConfig->appID, "kestrel-desktop");
  EXPECT_FALSE(cover_->activeSelf());
  EXPECT_FALSE(GameConfigHelper::IsRemoteConfigLoaded());
  // The server still serves the deep text, so these frames check that the ads already started are
  // not upset by it.
  game_->Frames(30);
  EXPECT_TRUE(ads->isInitialized());
}

// With the packaged file removed and the server failing there is nothing to fall back on, so no
// configuration can be applied.
TEST_F(GameConfigManagerTest, WithNoConfigurationAnywhereEachFailedAttemptIsReportedAndTheCoverStays) {
  assets_.RemoveGameConfig();
  StartServer({"--fail", "500"});
  Launch();
  // Waiting for a second failure shows that loading is tried again after the first one.
  ASSERT_TRUE(RunUntil([this] { return tracker_->Named("LoadConfigFailed").size() >= 2; }));
  // All the failures are measured against the one start time read here, so a retry must not set it
  // anew.
  for (const TrackedEvent& failed : tracker_->Named("LoadConfigFailed"))
    EXPECT_EQ(failed.parameters, (std::map<std::string, std::string>{
                                     {"time", WholeSecondsSince(manager_->startLoadConfigTime, failed.time)}}));
  EXPECT_TRUE(cover_->activeSelf());
  EXPECT_FALSE(AdManager::Instance()->isInitialized());
  EXPECT_TRUE(tracker_->Named("LoadConfig_Success").empty());
}

// Calls the two outcomes directly and runs no frames, so the engine's time stands still and the
// elapsed time is exactly what the test sets.
TEST_F(GameConfigManagerTest, TheReportedLoadTimeIsInWholeSecondsCutDown) {
  StartServer({"--fail", "500"});
  assets_.RemoveGameConfig();
  Launch();
  struct Case {
    float elapsed;
    const char* time;
  };
  for (const Case& c : {Case{0.0f, "0"}, Case{0.9f, "0"}, Case{1.5f, "1"}, Case{2.99f, "2"}}) {
    SCOPED_TRACE(c.elapsed);
    // Drops the events sent during Launch, or left by the previous case, so that the list holds
    // just the report under test.
    tracker_->events.clear();
    // Moving the start back makes the load look that long: 2.99 seconds are reported as "2", not
    // rounded to "3".
    manager_->startLoadConfigTime = engine::Time::time() - c.elapsed;
    manager_->OnConfigFailed();
    ASSERT_EQ(tracker_->Names(), (std::vector<std::string>{"LoadConfigFailed"}));
    EXPECT_EQ(tracker_->events[0].parameters.at("time"), c.time);
  }
  tracker_->events.clear();
  manager_->startLoadConfigTime = engine::Time::time() - 0.9f;
  // The success path has to cut down in the same way, so 0.9 seconds is "0" here too. A default
  // configuration is enough to get the report.
  manager_->ParseGameConfig(std::make_shared<GameConfig>());
  ASSERT_EQ(tracker_->Names(), (std::vector<std::string>{"LoadConfig_Success"}));
  EXPECT_EQ(tracker_->events[0].parameters.at("time"), "0");
}

}  // namespace
}  // namespace config_test
