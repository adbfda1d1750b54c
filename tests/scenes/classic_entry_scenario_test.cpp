// Classic 2048 reached the ways a player reaches it, headless from the loader: the start button
// when the configuration's isReal2048 is set, autoEnter, and the home screen's classic button;
// the loading cover goes once the classic scene starts, and going back and forth between the
// shooter and classic leaves the same objects behind every round.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <string>
#include <typeinfo>

#include "classic/classic_board.h"
#include "classic/old_game_manager.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/store/player_prefs.h"
#include "support/temp_dir.h"
#include "scenes/classic_scene.h"
#include "scenes/game_config_manager.h"
#include "scenes/loader_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter_scene_env.h"
#include "support/recording_tracker.h"
#include "tracking/data_tracking_manager.h"

namespace shooter_test {
namespace {

using NewLogic::Config::GameConfigManager;

// Every object of the run, counted by the kinds of its components, and the root objects.
std::map<std::string, int> Census() {
  std::map<std::string, int> counts;
  std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& object) {
    for (const auto& component : object.components()) ++counts[typeid(*component).name()];
    for (const auto& child : object.children()) walk(*child);
  };
  for (engine::GameObject* root : engine::RootObjects()) walk(*root);
  counts["(roots)"] = static_cast<int>(engine::RootObjects().size());
  return counts;
}

// The classic scene has started: its board holds tiles (its controller exists from the load on,
// in the state Playing, and starts a frame later).
bool InClassic() {
  return engine::SceneManager::activeScene() == scenes::kClassicScene && OldGameManager::Instance() &&
         !OldGameManager::Instance()->allTile.empty();
}

struct Entry {
  const char* name;
  bool isReal2048;
  bool autoEnter;
};

class ClassicEntry : public ShooterScene, public ::testing::WithParamInterface<Entry> {
 protected:
  void EditGameConfig(nlohmann::json& entry) override {
    ShooterScene::EditGameConfig(entry);
    entry["isReal2048"] = GetParam().isReal2048;
    entry["autoEnter"] = GetParam().autoEnter;
    entry["openCashRed"] = false;
  }
};

TEST_P(ClassicEntry, FromTheLoaderTheClassicSceneStartsAndLiftsTheCover) {
  scenes::RegisterAll();
  scenes::Start(scenes::kLoaderScene);
  auto tracker = std::make_shared<testing_support::RecordingTracker>();
  TovarGames::Tracking::DataTrackingManager::Instance()->RegisterTracker(tracker);
  GameConfigManager* manager = GameConfigManager::Instance();
  engine::GameObject* cover = manager->mask.get();
  ASSERT_NE(cover, nullptr);
  const Entry entry = GetParam();
  if (entry.autoEnter) {
    // The configuration alone takes the player in; the cover stays until the scene is up.
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::activeScene() == scenes::kClassicScene; }));
  } else {
    ASSERT_TRUE(RunUntil([&] { return !cover->activeSelf(); }));
    Key("return");
    if (!entry.isReal2048) {
      // The shooter's home screen, and its classic button.
      ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
      ASSERT_TRUE(Flow()->classicPlayBtn->activeInHierarchy());
      Tap(Flow()->classicPlayBtn);
    }
  }
  ASSERT_TRUE(RunUntil(InClassic));
  EXPECT_FALSE(cover->activeSelf());
  EXPECT_EQ(GameConfigManager::Instance(), manager);
  EXPECT_EQ(engine::FindObjectOfType<GameManager>(true), nullptr);
  // Choosing the mode is tracked when the player chose it (or the configuration did).
  const bool chosen = !entry.isReal2048;
  EXPECT_EQ(tracker->Named("ChooseGame").size(), chosen ? 1u : 0u);
  // The board takes the player's keys.
  const std::string before = engine::PlayerPrefs::GetString(OldGameManager::saveFlag, "");
  for (const char* key : {"left", "up", "right", "down"}) Key(key);
  game().Seconds(1.0f);
  EXPECT_NE(engine::PlayerPrefs::GetString(OldGameManager::saveFlag, ""), before);
}

INSTANTIATE_TEST_SUITE_P(Ways, ClassicEntry,
                         ::testing::Values(Entry{"StartButtonWithIsReal2048", true, false},
                                           Entry{"AutoEnter", false, true},
                                           Entry{"HomeScreensClassicButton", false, false}),
                         [](const ::testing::TestParamInfo<Entry>& param) { return std::string(param.param.name); });

class BackAndForth : public ShooterScene {
 protected:
  void EditGameConfig(nlohmann::json& entry) override {
    ShooterScene::EditGameConfig(entry);
    entry["openCashRed"] = false;
  }
};

// Shooter home -> classic (its button) -> shooter (the classic scene's way back) -> ..., with a
// classic restart in every round: from the second round on (the first visit makes the classic
// sound manager, which stays), each side counts the same objects every time.
TEST_F(BackAndForth, GoingBetweenTheScenesLeavesTheSameObjectsEveryRound) {
  scenes::RegisterAll();
  scenes::Start(scenes::kLoaderScene);
  GameConfigManager* manager = GameConfigManager::Instance();
  ASSERT_TRUE(RunUntil([&] { return !manager->mask->activeSelf(); }));
  Key("return");
  std::map<std::string, int> shooterSide;
  std::map<std::string, int> classicSide;
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(RunUntil([] { return engine::SceneManager::activeScene() == scenes::kShooterScene && Shown(Ui()->m_Home); }));
    game().Seconds(1.0f);
    const std::map<std::string, int> shooter = Census();
    if (round == 1) shooterSide = shooter;
    if (round > 1) {
      EXPECT_EQ(shooter, shooterSide);
    }

    Tap(Flow()->classicPlayBtn);
    ASSERT_TRUE(RunUntil(InClassic));
    OldGameManager::Instance()->HandleBtnRestart_Click();
    game().Seconds(0.2f);
    ASSERT_TRUE(RunUntil(InClassic));
    game().Seconds(1.0f);
    const std::map<std::string, int> classic = Census();
    if (round == 1) classicSide = classic;
    if (round > 1) {
      EXPECT_EQ(classic, classicSide);
    }
    EXPECT_FALSE(manager->mask->activeSelf());
    EXPECT_EQ(GameConfigManager::Instance(), manager);
    OldGameManager::Instance()->BackToHome();
  }
}

class ClassicResume : public ShooterScene {
 protected:
  void SetUp() override {
    options_.dataDir = save_.str();
    ShooterScene::SetUp();
  }
  void EditGameConfig(nlohmann::json& entry) override {
    ShooterScene::EditGameConfig(entry);
    entry["isReal2048"] = true;
    entry["openCashRed"] = false;
  }
  // A launch from the loader: its start button enters classic.
  void LaunchIntoClassic() {
    scenes::RegisterAll();
    scenes::Start(scenes::kLoaderScene);
    ASSERT_TRUE(RunUntil([] { return !GameConfigManager::Instance()->mask->activeSelf(); }));
    Key("return");
    ASSERT_TRUE(RunUntil(InClassic));
    game().Seconds(0.5f);
  }
  static std::array<int, ClassicBoard::kCells> Cells() { return OldGameManager::Instance()->Board().Cells(); }

  testing_support::TempDir save_{"kestrel-classic-resume"};
};

// Classic entered from the loader, played and quit with Escape; the next launch on the same save
// enters classic again with the board and the score as they were.
TEST_F(ClassicResume, AQuitClassicGameComesBackAtTheNextLaunchFromTheLoader) {
  ASSERT_NO_FATAL_FAILURE(LaunchIntoClassic());
  // A move at a time: keys during a move's slide are not taken.
  for (const char* key : {"left", "up", "right", "down", "left"}) {
    Key(key);
    game().Seconds(0.5f);
  }
  const std::array<int, ClassicBoard::kCells> board = Cells();
  const int score = engine::PlayerPrefs::GetInt(OldGameManager::kScoreKey, -1);
  ASSERT_GE(std::count_if(board.begin(), board.end(), [](int n) { return n > 0; }), 3);
  ASSERT_GT(score, 0);

  // Escape in the classic scene leaves the game, with the quit notices of a phone.
  Key("escape");
  game().Seconds(0.2f);
  ASSERT_TRUE(game().runtime().quitRequested());
  game_.reset();
  config_test::ResetConfigState();
  game_.emplace(options_);

  ASSERT_NO_FATAL_FAILURE(LaunchIntoClassic());
  EXPECT_EQ(Cells(), board);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(OldGameManager::kScoreKey, -1), score);
}

}  // namespace
}  // namespace shooter_test
