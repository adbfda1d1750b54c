// The shooter as a player meets it, headless with scripted input: the first launch through the
// loader, the home screen, the tutorial, play, pause, a full board and its continue offer
// running out, the game over, the store (a purchase, the hint when coins are short, using the
// skin), back home, and a level of level mode to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>

#include "engine/composite/engine.h"
#include "engine/input/input.h"
#include "engine/store/player_prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "engine/ui/ui.h"
#include "feedback/course.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "scenes/game_config_manager.h"
#include "scenes/loader_scene.h"
#include "scenes/scene_registry.h"
#include "scenes/shooter_scene.h"
#include "shooter/game_level_manger.h"
#include "shooter/game_play_manager.h"
#include "shooter/next.h"
#include "shooter_scene_env.h"
#include "skins/config_manager_by_new_game.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"
#include "ui/level_panel.h"
#include "ui/store_panel.h"

namespace shooter_test {
namespace {

class ShooterFlow : public ShooterScene {};

TEST_F(ShooterFlow, FromTheFirstLaunchThroughAGameTheStoreAndALevel) {
  scenes::RegisterAll();
  scenes::Start(scenes::kLoaderScene);
  auto* config = NewLogic::Config::GameConfigManager::Instance();
  engine::GameObject* cover = config->mask.get();
  ASSERT_NE(cover, nullptr);
  EXPECT_TRUE(cover->activeSelf());
  // Under the cover the start button does nothing.
  Key("return");
  EXPECT_EQ(engine::SceneManager::activeScene(), scenes::kLoaderScene);

  // The packaged configuration lifts the cover; Enter presses the start button.
  ASSERT_TRUE(RunUntil([&] { return !cover->activeSelf(); }));
  Key("return");
  ASSERT_TRUE(RunUntil([] { return engine::SceneManager::activeScene() == scenes::kShooterScene; }));
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("PROCESSOPEN", 0), 1);
  GameManager* flow = GameManager::Instance();
  EXPECT_TRUE(flow->createNewPlayBtn->activeInHierarchy());

  // Home: Enter plays the shooter; a first game starts with the tutorial.
  Key("return");
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::CourseHandle; }));
  EXPECT_TRUE(Ui()->m_Course->gameObject()->activeInHierarchy());
  EXPECT_EQ(flow->ContinueCountText->text(), "0");
  // The tutorial shot, by Space.
  Key("space");
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("COURSE", 0), 1);
  EXPECT_FALSE(Ui()->m_Course->gameObject()->activeSelf());
  // A shot aimed with the keys lands in column 0.
  Key("a");
  Key("a");
  Key("space");
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
  EXPECT_EQ(Board()->BricksDic().at(0).size(), 1u);

  // P pauses: the pause panel, the board hidden behind it; P again resumes.
  Key("p");
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Pause); }));
  EXPECT_EQ(Board()->State(), State::Pause);
  EXPECT_FALSE(Board()->m_Scene.m_Content->activeSelf());
  Key("p");
  ASSERT_TRUE(RunUntil([] { return !Ui()->m_Pause->gameObject()->activeSelf(); }));
  EXPECT_TRUE(Board()->m_Scene.m_Content->activeSelf());
  EXPECT_NE(Board()->State(), State::Pause);

  // The board sinks fast until it is full; this player is ad-free, so the continue offer shows
  // although no video can play.
  Data()->m_AD = false;
  Data()->m_DownSpeed = 60.0f;
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Continue); }, 30.0f));
  EXPECT_EQ(Board()->State(), State::ContinueWait);
  const std::filesystem::path picture = game().dataDir() + "/Kestrel-GameOver-Screen.png";
  EXPECT_TRUE(std::filesystem::exists(picture));
  // No video: the count-down runs out and the game ends; a second answer changes nothing.
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_GameOver); }, 8.0f));
  EXPECT_EQ(Board()->State(), State::GameOver);
  flow->ContinueGame();
  game().Frames(5);
  EXPECT_EQ(Board()->State(), State::GameOver);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BRICKCOUNT", -1), 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("NORMALMAXGAMETIMES", 0), 1);

  // The store from the game over: a skin bought with enough coins, the hint with too few.
  Data()->m_Money = 350;
  Tap(Ui()->m_GameOver->gameObject()->Find("Card/Store"));
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Store); }));
  StorePanel* store = Ui()->m_Store;
  ASSERT_EQ(store->m_SkinList.size(), 7u);
  Skin* neon = store->m_SkinList.at(SkinType::NEON);
  Tap(neon->m_Unlock);
  EXPECT_TRUE(store->m_Hit->activeSelf());
  EXPECT_FALSE(Data()->SkinState(SkinType::NEON));
  EXPECT_EQ(Data()->Money(), 350);
  Skin* night = store->m_SkinList.at(SkinType::NIGHT);
  ASSERT_TRUE(night->m_Unlock->activeSelf());
  Tap(night->m_Unlock);
  // Bought and used: the store closes, the choice is kept.
  EXPECT_TRUE(Data()->SkinState(SkinType::NIGHT));
  EXPECT_EQ(Data()->Money(), 50);
  EXPECT_EQ(Data()->UseSkinType(), SkinType::NIGHT);
  EXPECT_EQ(engine::PlayerPrefs::GetString("USESKIN", ""), "NIGHT");
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MONEY", -1), 50);
  EXPECT_NE(engine::PlayerPrefs::GetString("UNLOCKSKIN", "").find(":2"), std::string::npos);
  ASSERT_TRUE(RunUntil([&] { return !store->gameObject()->activeSelf(); }));
  EXPECT_EQ(ConfigeManagerByNewGame::Instance()->m_SkinInUse, SkinType::NIGHT);

  // Escape goes home from the game over.
  Key("escape");
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  EXPECT_EQ(Board()->State(), State::None);

  // Level mode from the home screen: level 1's mission (a 32 on the board).
  Tap(Ui()->m_Home->gameObject()->Find("Buttons/Group/PlayLevels"));
  LevelPanel* card = Ui()->m_Level;
  ASSERT_TRUE(RunUntil([&] { return Shown(card); }));
  EXPECT_EQ(card->m_Kind, LevelPanel::Kind::Mission);
  EXPECT_EQ(Data()->GameMode(), 2);
  EXPECT_NE(card->m_Mission->text().find("32"), std::string::npos);
  // Enter presses the card's first button, and only that: the game waits for its first shot.
  Key("return");
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::StartWait; }));
  game().Seconds(0.5f);
  EXPECT_EQ(Board()->State(), State::StartWait);
  EXPECT_TRUE(Board()->m_Scene.m_LevelBar->activeSelf());
  // Two 16s into column 0 make a 32: the mission is met, the reward paid, the next level open.
  GameLevelManger::Instance()->m_CurValuePercent = {{16, 1}};
  Board()->m_Scene.m_Next->Init(2, 16);
  Key("a");
  Key("a");
  Key("space");
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
  // Each shot brings the aim back to the middle column.
  Key("a");
  Key("a");
  Key("space");
  ASSERT_TRUE(RunUntil([&] { return Shown(card) && card->m_Kind == LevelPanel::Kind::Completed; }));
  EXPECT_EQ(Board()->m_BrickNumDic.at(32), 1);
  EXPECT_EQ(Data()->Money(), 60);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("GAMELEVEL", 0), 2);
  // The next level's mission.
  Tap(card->gameObject()->Find("Card/Primary"));
  ASSERT_TRUE(RunUntil([&] { return Shown(card) && card->m_Kind == LevelPanel::Kind::Mission; }));
  EXPECT_EQ(GameLevelManger::Instance()->m_CurLevel, 2);
  // Home again: the normal mode.
  Key("escape");
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  EXPECT_EQ(Data()->GameMode(), 0);
}

TEST_F(ShooterFlow, AnApplicationPauseInPlaySavesTheBoardAndLosingTheFocusPauses) {
  scenes::RegisterAll();
  scenes::Start(scenes::kShooterScene);
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  GameManager::Instance()->ChooseGame(1);
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::CourseHandle; }));
  Key("space");
  ASSERT_TRUE(RunUntil([] { return Board()->State() == State::Handle; }));
  // In play: the application's pause stores the board.
  game().runtime().NotifyPause(true);
  EXPECT_GT(engine::PlayerPrefs::GetInt("BRICKCOUNT", 0), 0);
  game().runtime().NotifyPause(false);
  // Losing the window's focus pauses the game.
  game().runtime().NotifyFocus(false);
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Pause); }));
  Key("escape");
  ASSERT_TRUE(RunUntil([] { return Board()->State() != State::Pause; }));
}

// The shooter scene started on its own, before any configuration: under the loading cover no
// key starts or pauses a game (Escape alone would quit, as on the loader); once the
// configuration lifts the cover, Enter plays.
TEST_F(ShooterFlow, KeysDoNothingUnderTheLoadingCoverOfADirectStart) {
  // No packaged configuration yet and no server: the cover stays up.
  assets_.RemoveGameConfig();
  scenes::RegisterAll();
  scenes::Start(scenes::kShooterScene);
  engine::GameObject* cover = NewLogic::Config::GameConfigManager::Instance()->mask.get();
  ASSERT_NE(cover, nullptr);
  ASSERT_TRUE(RunUntil([] { return Shown(Ui()->m_Home); }));
  for (const char* key : {"return", "space", "p", "tab", "return", "a", "f11"}) Key(key);
  game().Seconds(1.0f);
  EXPECT_TRUE(cover->activeSelf());
  EXPECT_TRUE(Shown(Ui()->m_Home));
  EXPECT_EQ(Board()->State(), State::None);
  EXPECT_FALSE(Ui()->m_Pause->UIState());
  EXPECT_FALSE(game().runtime().quitRequested());

  // The packaged configuration comes back: the next attempt lifts the cover.
  assets_.WriteGameConfig(config_test::ReadFile(config_test::PackagedAssets() / "Configs" / "GameConfig" / "GameConfig.json"));
  ASSERT_TRUE(RunUntil([&] { return !cover->activeSelf(); }, 15.0f));
  Key("return");
  EXPECT_TRUE(RunUntil([] { return Board()->State() == State::CourseHandle; }));
}

}  // namespace
}  // namespace shooter_test
