/*
 * Runs the flow controller through the tutorial, the continue offer, game over, restart, the
 * choice of a mode and the skin store, and checks the board state, panels and player data that
 * result. A test brings the shared singletons into a starting state, makes its calls and advances
 * frames before it looks at the panels, because they open and close over frames while the board
 * state can change inside the call. The second fixture builds on the first and clears the chosen
 * configuration after a test.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/text.h"
#include "feedback/course.h"
#include "flow/game_manager.h"
#include "player/game_data_manager.h"
#include "shooter/game_play_manager.h"
#include "support/engine_fixture.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace {

using State = GamePlayManager::GameState;

// The flow controller with the panels the board's flow reaches, each a panel without items
// (its animations end at the next frame). The singletons made here live on the persistent
// "Main", so the panels persist too: they share the manager's life as in the shooter scene,
// also when a test loads another scene.
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetTargetFrameRate(30);
    ui_ = GameUIManager::Instance();
    ui_->m_Home = Panel<HomePanel>("Home");
    ui_->m_Continue = Panel<ContinuePanel>("Continue");
    ui_->m_GameOver = Panel<GameOverPanel>("GameOver");
    ui_->m_Achievement = Panel<AchievementPanel>("Achievement");
    ui_->m_Course = Panel<Course>("Hand");
    ui_->Init();
    flow_ = GameManager::Instance();
    board_ = GamePlayManager::Instance();
    board_->m_Scene.m_Content = engine::CreateObject("Content");
    engine::DontDestroyOnLoad(board_->m_Scene.m_Content);
  }
  template <class T>
  T* Panel(const char* name) {
    engine::GameObject* panel = engine::CreateObject(name);
    engine::DontDestroyOnLoad(panel);
    return panel->AddComponent<T>();
  }

  // As a member it is built before SetUp makes the first object and destroyed after TearDown, so
  // both run while the game exists. The pointers below are not owned by the fixture.
  testing_support::HeadlessGame game_;
  GameUIManager* ui_ = nullptr;
  GameManager* flow_ = nullptr;
  GamePlayManager* board_ = nullptr;
};

TEST_F(FlowTest, CompletingTheTutorialRecordsItAndHidesTheHand) {
  GameDataManager* data = GameDataManager::Instance();
  ASSERT_FALSE(data->Course());
  ui_->ShowCourse();
  flow_->StopCourse();
  // Stopping ends the hand's play but leaves its object active; completing is what hides it and
  // records the tutorial.
  EXPECT_FALSE(ui_->m_Course->m_Play);
  EXPECT_TRUE(ui_->m_Course->gameObject()->activeSelf());
  flow_->CompleteCourse();
  EXPECT_TRUE(data->Course());
  EXPECT_EQ(data->m_ProcessFirstShoot, 1);
  EXPECT_FALSE(ui_->m_Course->gameObject()->activeSelf());
}

TEST_F(FlowTest, TheContinueOfferOpensAfterTheFrameIsDrawn) {
  flow_->OpenContinuePanel();
  EXPECT_EQ(board_->State(), State::ContinueWait);
  // The board already waits although the panel is still closed, so for one frame the state is
  // ahead of what is shown.
  EXPECT_FALSE(ui_->m_Continue->UIState());
  game_.Frames(1);
  EXPECT_TRUE(ui_->m_Continue->UIState());
}

TEST_F(FlowTest, GameOverSavesTheFinishedGameAndHidesTheBoardBehindThePanel) {
  GameDataManager* data = GameDataManager::Instance();
  board_->m_Score = 4321;
  // Shown first, so the inactive content at the end is the work of the game over.
  board_->Show();
  flow_->GameOver();
  EXPECT_EQ(board_->State(), State::GameOver);
  EXPECT_EQ(data->m_BrickCount, 0);
  EXPECT_GE(data->MaxScore(), 4321);
  game_.Frames(3);
  EXPECT_TRUE(ui_->m_GameOver->UIState());
  EXPECT_FALSE(board_->m_Scene.m_Content->activeSelf());
}

TEST_F(FlowTest, RefusingTheContinueEndsTheGameThroughTheGameOverPanel) {
  flow_->OpenContinuePanel();
  game_.Frames(2);
  // Set by hand, so the false after the call shows that refusing stops the timer at once, without
  // waiting for a frame.
  ui_->m_Continue->m_ShowTimer = true;
  flow_->ContinueToGameOver();
  EXPECT_FALSE(ui_->m_Continue->m_ShowTimer);
  game_.Frames(3);
  EXPECT_FALSE(ui_->m_Continue->UIState());
  EXPECT_EQ(board_->State(), State::GameOver);
  EXPECT_TRUE(ui_->m_GameOver->UIState());
}

TEST_F(FlowTest, AchievementContinueWaitsForTheFirstShotAndClosesThePanel) {
  GameDataManager::Instance()->m_Course = true;
  ui_->OpenAchievementPanel(nullptr, 0.0f);
  game_.Frames(2);
  // Pause differs from the expected state, so StartWait can only be the result of Continue.
  board_->ChangeState(State::Pause);
  ui_->m_Achievement->Continue();
  EXPECT_EQ(board_->State(), State::StartWait);
  game_.Frames(2);
  EXPECT_FALSE(ui_->m_Achievement->UIState());
  EXPECT_FALSE(ui_->m_Achievement->gameObject()->activeSelf());
}

TEST_F(FlowTest, ChoosingTheShooterStartsItAndShowsTheContinuesLeft) {
  flow_->ContinueCountText = engine::CreateObject("Count")->AddComponent<engine::Text>();
  GameDataManager::Instance()->m_Course = true;
  ui_->OpenHomePanel(nullptr, 0.0f);
  game_.Frames(2);
  flow_->ChooseGame(1);
  // The packaged default allows one continue: the counter shows the ones after it.
  EXPECT_EQ(flow_->ContinueCountText->text(), "0");
  game_.Frames(2);
  EXPECT_FALSE(ui_->m_Home->UIState());
  EXPECT_EQ(board_->State(), State::StartWait);
}

TEST_F(FlowTest, TheBrickTemplateFallsBackToADefault) {
  EXPECT_EQ(flow_->BrickTemplate, nullptr);
  // With no template set the getter supplies one itself, and a second call is expected to give the
  // same one.
  const auto& tmpl = flow_->GetBrickTemplate();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_EQ(flow_->GetBrickTemplate(), tmpl);
}

}  // namespace

// ---- edge cases of the flow --------------------------------------------------------------------

#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/store/player_prefs.h"
#include "core/scene_paths.h"
#include "support/log_recorder.h"
#include "support/recording_tracker.h"
#include "tracking/data_tracking_manager.h"

namespace {

// Gives the shared pointer itself by reference, so a test can put its own configuration in place
// or clear it.
std::shared_ptr<NewLogic::Config::GameConfig>& ChosenConfig() {
  return TovarGames::Config::ConfigManager<NewLogic::Config::GameConfig>::Instance()->config;
}

class FlowEdges : public FlowTest {
 protected:
  void TearDown() override { ChosenConfig().reset(); }
};

TEST_F(FlowEdges, APauseBeforeTheTutorialIsDoneDoesNothing) {
  ASSERT_FALSE(GameDataManager::Instance()->Course());
  board_->ChangeState(State::CourseHandle);
  flow_->GamePause();
  EXPECT_EQ(board_->State(), State::CourseHandle);
}

TEST_F(FlowEdges, ModeButtonsFollowTheConfiguration) {
  auto config = std::make_shared<NewLogic::Config::GameConfig>();
  // The index is the mode number: {1, 0} offers mode 0 and not mode 1, the shooter.
  config->showGame = {1, 0};
  config->continueCount = 3;
  // Both pointers share one object, so the change to showGame further down reaches the controller
  // without setting it again.
  ChosenConfig() = config;
  flow_->ContinueCountText = engine::CreateObject("Count")->AddComponent<engine::Text>();
  ui_->OpenHomePanel(nullptr, 0.0f);
  game_.Frames(2);
  // The shooter is not offered: nothing is switched.
  flow_->ChooseGame(1);
  game_.Frames(2);
  EXPECT_TRUE(ui_->m_Home->UIState());
  EXPECT_EQ(flow_->ContinueCountText->text(), "");
  // Offered: three continues, the counter shows the two after the one on offer.
  config->showGame = {0, 1};
  flow_->ChooseGame(1);
  EXPECT_EQ(flow_->ContinueCountText->text(), "2");
}

// Whichever branch runs (a mode the configuration does not offer, one it offers, a number that
// is no mode), "ChooseGame" with the number is the last event the call sends.
TEST_F(FlowEdges, ChooseGameTracksTheChoiceLastInEveryBranch) {
  auto tracker = std::make_shared<testing_support::RecordingTracker>();
  TovarGames::Tracking::DataTrackingManager::Instance()->RegisterTracker(tracker);
  auto config = std::make_shared<NewLogic::Config::GameConfig>();
  ChosenConfig() = config;
  GameDataManager::Instance()->m_Course = true;
  bool classicBuilt = false;
  // The builder only raises a flag, which is enough to see that the scene was loaded.
  engine::SceneManager::Register(kClassicScenePath, [&classicBuilt] { classicBuilt = true; });
  struct Case {
    int num;
    std::vector<int> showGame;
    bool shooterStarts;
    bool classicLoads;
  };
  // An entry counts as offered when it is 1: {0, {2, 1}} asks for mode 0, finds 2 and switches
  // nothing, and 3 has no entry at all. The case that loads the classic scene must stay last,
  // because classicBuilt is not reset between cases and a later case would find it still true.
  const Case cases[] = {
      {1, {1, 0}, false, false}, {0, {0, 1}, false, false}, {0, {2, 1}, false, false},
      {3, {1, 1}, false, false}, {1, {0, 1}, true, false},  {0, {1, 0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.num) + " with showGame " + std::to_string(c.showGame[0]) + "," +
                 std::to_string(c.showGame[1]));
    ui_->OpenHomePanel(nullptr, 0.0f);
    game_.Frames(2);
    config->showGame = c.showGame;
    tracker->Clear();
    flow_->ChooseGame(c.num);
    ASSERT_FALSE(tracker->events.empty());
    EXPECT_EQ(tracker->events.back().name, "ChooseGame");
    EXPECT_EQ(tracker->events.back().parameters, (std::map<std::string, std::string>{{"game", std::to_string(c.num)}}));
    EXPECT_EQ(tracker->Named("ChooseGame").size(), 1u);
    game_.Frames(2);
    // A started shooter closes the home panel; in the other cases it stays open, also when the
    // classic scene loads.
    EXPECT_EQ(ui_->m_Home->UIState(), !c.shooterStarts);
    EXPECT_EQ(classicBuilt, c.classicLoads);
  }
}

TEST_F(FlowEdges, AContinueIsGrantedOncePerOffer) {
  GameDataManager::Instance()->m_Course = true;
  flow_->OpenContinuePanel();
  game_.Frames(3);
  ASSERT_TRUE(ui_->m_Continue->UIState());
  // Two continues are left and the first call takes one, 2 to 1. The second call and the refusal
  // come after the offer was used, so they must change nothing: a second grant would leave 0.
  board_->m_ContinueGame = 2;
  flow_->ContinueGame();
  flow_->ContinueGame();
  flow_->ContinueToGameOver();
  game_.Seconds(1.5f);
  EXPECT_EQ(board_->m_ContinueGame, 1);
  EXPECT_NE(board_->State(), State::GameOver);
  EXPECT_FALSE(ui_->m_GameOver->UIState());
}

TEST_F(FlowEdges, PausingTheApplicationDuringTheOfferOrOnGameOverSavesNothing) {
  for (State state : {State::ContinueWait, State::GameOver}) {
    // Deleted for each state, so a key found afterwards was written by this pause.
    engine::PlayerPrefs::DeleteKey("SCORE");
    board_->ChangeState(state);
    game_.runtime().NotifyPause(true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SCORE")) << static_cast<int>(state);
  }
  // In play the running game is stored.
  board_->ChangeState(State::Handle);
  game_.runtime().NotifyPause(true);
  EXPECT_TRUE(engine::PlayerPrefs::HasKey("SCORE"));
}

TEST_F(FlowEdges, ARestartBeforeTheTutorialMarksItDone) {
  ui_->OpenGameOverPanel(nullptr, 0.0f);
  game_.Frames(2);
  // No step here sets the tutorial as done, so the true below comes from the restart.
  flow_->GameRestart();
  game_.Seconds(1.0f);
  EXPECT_TRUE(GameDataManager::Instance()->Course());
  EXPECT_EQ(board_->State(), State::StartWait);
}

TEST_F(FlowEdges, TheRatingHookLogsOnEveryFifthGameUntilRated) {
  GameDataManager* data = GameDataManager::Instance();
  testing_support::LogRecorder logs;
  // 4 is no multiple of five and logs nothing, 5 and 10 log one line each, which makes two. The
  // return value is false in either case.
  for (int games : {4, 5, 10}) {
    data->m_GradeTimer = games;
    EXPECT_FALSE(flow_->Grade());
  }
  EXPECT_EQ(logs.Count("评价调用"), 2);
  data->m_Grade = true;
  // 15 is a multiple of five, so without the rating it would add a third line.
  data->m_GradeTimer = 15;
  flow_->Grade();
  EXPECT_EQ(logs.Count("评价调用"), 2);
}

TEST_F(FlowEdges, UsingTheSkinInUseOnlyClosesTheStore) {
  GameDataManager* data = GameDataManager::Instance();
  // Starting from the skin in use makes the first call a request for no change.
  flow_->m_Type = data->UseSkinType();
  testing_support::LogRecorder logs;
  flow_->UseSkin(flow_->m_Type);
  EXPECT_EQ(data->UseSkinType(), flow_->m_Type);
  // A skin the store does not know is reported and changes nothing.
  flow_->UseSkin(static_cast<SkinType>(42));
  EXPECT_FALSE(logs.Starting("GameManager.UseSkin: 42").empty());
  EXPECT_EQ(data->UseSkinType(), flow_->m_Type);
}

}  // namespace
