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
// (its animations end at the next frame).
class FlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::SetTargetFrameRate(30);
    ui_ = GameUIManager::Instance();
    ui_->m_Home = Panel<HomePanel>("Home");
    ui_->m_Continue = Panel<ContinuePanel>("Continue");
    ui_->m_GameOver = Panel<GameOverPanel>("GameOver");
    ui_->m_Achievement = Panel<AchievementPanel>("Achievement");
    ui_->m_Course = engine::CreateObject("Hand")->AddComponent<Course>();
    ui_->Init();
    flow_ = GameManager::Instance();
    board_ = GamePlayManager::Instance();
    board_->m_Scene.m_Content = engine::CreateObject("Content");
  }
  template <class T>
  T* Panel(const char* name) {
    return engine::CreateObject(name)->AddComponent<T>();
  }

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
  EXPECT_FALSE(ui_->m_Continue->UIState());
  game_.Frames(1);
  EXPECT_TRUE(ui_->m_Continue->UIState());
}

TEST_F(FlowTest, GameOverSavesTheFinishedGameAndHidesTheBoardBehindThePanel) {
  GameDataManager* data = GameDataManager::Instance();
  board_->m_Score = 4321;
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
  const auto& tmpl = flow_->GetBrickTemplate();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_TRUE(tmpl->isTemplate());
  EXPECT_EQ(flow_->GetBrickTemplate(), tmpl);
}

}  // namespace
