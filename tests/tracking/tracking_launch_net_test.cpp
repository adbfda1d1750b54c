// The game's launch against the development server, in process: while only the packaged
// configuration is there the trackers hear the events but nothing reaches the report server;
// once the remote configuration is published the own tracker's records arrive in the order it
// sent them, with the ad information the configuration asks for and the trackers' login.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ads/ad_manager.h"
#include "config/config_test_env.h"
#include "engine/store/player_prefs.h"
#include "flow/game_manager.h"
#include "platform/game_utils.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "support/devserver_process.h"
#include "support/in_order.h"
#include "tracking_test_env.h"

namespace tracking_test {
namespace {

using testing_support::InOrder;
using TovarGames::Utils::GameUtils;

// The packaged configuration group with the reward server at url and every entry edited.
json PackagedGroup(const std::string& rewardUrl, const std::function<void(json&)>& edit = {}) {
  json group = json::parse(config_test::ReadFile(config_test::PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
  for (json& entry : group["configs"]) {
    entry["redPacketConfig"]["redPacketServerUrl"] = json::array({rewardUrl});
    if (edit) edit(entry);
  }
  return group;
}

// Frames until done() or 15 s of real time; answers done().
bool RunUntil(testing_support::HeadlessGame& game, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (!done() && std::chrono::steady_clock::now() < deadline) game.runtime().Step();
  return done();
}

std::vector<std::string> EventNames(const std::vector<LedgerRecord>& records) {
  std::vector<std::string> names;
  for (const LedgerRecord& r : records)
    if (r.kind == "event") names.push_back(r.record.value("eventName", ""));
  return names;
}

TEST(TrackingLaunch, NothingIsPostedBeforeTheRemoteConfigurationAndThenEveryRecordArrivesInOrder) {
  config_test::ResetConfigState();
  testing_support::TempDir served("kestrel-tracking-served");
  const std::filesystem::path groupFile = served.path() / "group.json";  // written later
  testing_support::DevServer server({"--config-file", groupFile.string()});
  ASSERT_TRUE(server.ok()) << server.error();
  engine::HttpClient::SetCaBundle(server.caFile());
  ReportCapture::report()->severUrl = server.RewardUrl("/");

  config_test::TestAssets assets;
  json app = json::parse(config_test::ReadFile(config_test::PackagedAssets() / "Configs" / "AppConfig.json"));
  for (json& entry : app["localizedConfigs"]) entry["configURL"] = server.Url("/config?version={0}&time={1}");
  assets.WriteAppConfig(app.dump());
  assets.WriteGameConfig(PackagedGroup(server.RewardUrl()).dump());

  TrackingWorld world({.ownTracker = false});
  testing_support::LogRecorder logs;
  scenes::RegisterAll();
  // Straight into the shooter (it gets the launch objects then), whose flow chooses the mode.
  scenes::Start(scenes::kShooterScene);
  testing_support::HeadlessGame& game = world.game();

  // First stage: the packaged configuration. The trackers hear the launch; nothing is posted.
  ASSERT_TRUE(RunUntil(game, [] { return TovarGames::ad::AdManager::Instance()->isInitialized(); }));
  game.Seconds(2.0f);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(InOrder(world.recorder().Names(), {"EnterGame", "LoadConfig_Start", "LoadConfig_Success"}));
  EXPECT_TRUE(LedgerRecords(server.dataDir()).empty());
  EXPECT_FALSE(TovarGames::Config::GameConfigHelper::IsRemoteConfigLoaded());

  // The server answers: the second stage publishes its configuration.
  config_test::WriteFile(groupFile, PackagedGroup(server.RewardUrl(), [](json& entry) {
                                      entry["showAtadInfoParameters"] = true;
                                      entry["atadInfoParameters"] = json::array({"ecpm_level"});
                                    }).dump());
  std::int64_t publishedFrom = 0;
  ASSERT_TRUE(RunUntil(game, [&] {
    publishedFrom = GameUtils::CurrentTimeMillis();
    return TovarGames::Config::GameConfigHelper::IsRemoteConfigLoaded();
  }));

  game.Play(
      "0.1 background\n"
      "0.2 foreground\n"
      R"(0.3 host DataTrackingManager NativeTrackEvent {"eventName":"HostAdShown","parameters":{"position":"pos1"},)"
      R"("atadInfoParameters":{"callbackInfo":"{\"adsource_price\":1.5,\"ecpm_level\":\"high\",\"other\":2}"}})"
      "\n");
  game.Seconds(0.5f);
  GameManager* flow = engine::FindObjectOfType<GameManager>(true);
  ASSERT_NE(flow, nullptr);
  flow->ChooseGame(1);

  std::vector<LedgerRecord> records;
  ASSERT_TRUE(RunUntil(game, [&] {
    records = LedgerRecords(server.dataDir());
    const std::vector<std::string> names = EventNames(records);
    const bool login = std::any_of(records.begin(), records.end(), [](const LedgerRecord& r) { return r.kind == "login"; });
    return login && std::find(names.begin(), names.end(), "ChooseGame") != names.end();
  }));

  // The server stored what the tracker sent, in that order, and nothing from before publication.
  const std::string prefix = "Tovar DataTracker: eventId:";
  std::vector<std::string> sent;
  for (const std::string& line : logs.Starting(prefix))
    sent.push_back(line.substr(prefix.size(), line.find(", params:") - prefix.size()));
  const std::vector<std::string> stored = EventNames(records);
  ASSERT_FALSE(stored.empty());
  EXPECT_EQ(stored, std::vector<std::string>(sent.begin(), sent.begin() + static_cast<std::ptrdiff_t>(stored.size())));
  EXPECT_EQ(stored.front(), "TovarDataTracker_Init");
  EXPECT_TRUE(InOrder(stored, {"Base_Backstage", "Base_Reception", "HostAdShown", "ChooseGame"}));
  for (const char* early : {"EnterGame", "Base_StartGame", "LoadConfig_Start", "LoadConfig_Success"})
    EXPECT_EQ(std::count(stored.begin(), stored.end(), early), 0) << early;
  const std::string playerId = engine::PlayerPrefs::GetString(GameUtils::CommonUtils_PlayerID, "");
  EXPECT_FALSE(playerId.empty());
  for (const LedgerRecord& r : records) {
    if (r.kind == "login") {
      EXPECT_EQ(r.record["playerId"], playerId);
      EXPECT_EQ(r.record["deviceIdfa"], kAndroidId);
      continue;
    }
    EXPECT_GE(r.record["clientTime"].get<std::int64_t>(), publishedFrom) << r.body;
    EXPECT_EQ(r.record["playerId"], playerId) << r.body;
    const std::string name = r.record["eventName"];
    if (name == "HostAdShown") {
      EXPECT_EQ(nlohmann::ordered_json::parse(r.body)["extendParams"].dump(),
                R"({"position":"pos1","adsource_price":"1.5","ecpm_level":"high"})");
    }
    if (name == "ChooseGame") {
      EXPECT_EQ(r.record["extendParams"], (json{{"game", "1"}}));
    }
  }

  // The outside SDKs' stand-ins heard the launch as well.
  EXPECT_TRUE(InOrder(world.Operations("talkingdata.jsonl"), {"Start", "OnResume", "OnEvent"}));
  bool chooseGame = false;
  for (const json& line : world.Lines("adjust.jsonl"))
    chooseGame = chooseGame || line["arguments"].value("eventToken", "") == "ChooseGame";
  EXPECT_TRUE(chooseGame);

  ReportCapture::report()->severUrl.clear();
  engine::HttpClient::SetCaBundle("");
  config_test::ResetConfigState();
}

}  // namespace
}  // namespace tracking_test
