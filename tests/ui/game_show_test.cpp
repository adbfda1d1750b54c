/*
 * Opens and closes panels on a headless engine at 30 frames a second and checks when the callbacks
 * run and how the items look before and after. An item is listed with its shown value, hidden
 * value, duration and delay; Init puts it at the hidden value, Open and Close tween between the
 * two, and the callback waits for the last item. The later tests go through GameUIManager, whose
 * panel fields must be set before a call can reach a panel.
 */
#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/course.h"
#include "support/engine_fixture.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace {

constexpr float kFrame = 1.0f / 30.0f;

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Application::SetTargetFrameRate(30); }

  template <class Panel>
  Panel* MakePanel(const char* name) {
    engine::GameObject* obj = engine::CreateObject(name);
    return obj->AddComponent<Panel>();
  }
  // Seconds until the callback ran, in frames of 1/30 s; -1 when it did not run in `limit`.
  static float Until(testing_support::HeadlessGame& game, const int& calls, int want, float limit) {
    // Measured on the engine's clock, so the machine's speed does not matter. The time is counted
    // in whole frames and can overshoot the true end by up to one, hence the kFrame in the
    // tolerances.
    const float start = game.runtime().time;
    while (calls < want && game.runtime().time - start < limit) game.Frames(1);
    return calls >= want ? game.runtime().time - start : -1.0f;
  }

  testing_support::HeadlessGame game_;
};

// With no item to move, the panel still counts as tweening until the next frame, which runs the
// callback. On Close, UIState drops at once while the callback again takes a frame.
TEST_F(PanelTest, APanelWithoutItemsRunsItsCallbacksAtTheNextFrame) {
  auto* panel = MakePanel<PopPanel>("Pop");
  panel->Init();
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  int opened = 0;
  panel->Open([&] { ++opened; }, 0.0f);
  EXPECT_TRUE(panel->gameObject()->activeSelf());
  EXPECT_TRUE(panel->UIState());
  EXPECT_TRUE(panel->Tweener());
  game_.Frames(1);
  EXPECT_EQ(opened, 1);
  EXPECT_FALSE(panel->Tweener());
  int closed = 0;
  panel->Close([&] { ++closed; }, 0.0f);
  EXPECT_FALSE(panel->UIState());
  game_.Frames(1);
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
}

TEST_F(PanelTest, OpeningWaitsForTheLastItemIncludingTheDelay) {
  auto* panel = MakePanel<HomePanel>("Home");
  engine::GameObject* item = engine::CreateObject("Logo", panel->gameObject());
  panel->m_ShowScaleList.push_back({item, {1, 1, 1}, {0, 0, 0}, 0.3f, 0.1f});
  panel->Init();
  EXPECT_EQ(item->transform.localScale, (engine::Vec3{0, 0, 0}));
  int opened = 0;
  panel->Open([&] { ++opened; }, 0.5f);
  // The opening's delay of 0.5 s, the item's own 0.1 s and its 0.3 s of scaling add up to 0.9 s.
  const float took = Until(game_, opened, 1, 2.0f);
  EXPECT_NEAR(took, 0.9f, kFrame + 0.001f);
  EXPECT_EQ(item->transform.localScale, (engine::Vec3{1, 1, 1}));
}

TEST_F(PanelTest, ClosingFadesStartLateAndTheStateDropsAtOnce) {
  auto* panel = MakePanel<PausePanel>("Pause");
  engine::GameObject* item = engine::CreateObject("Bg", panel->gameObject());
  auto* image = item->AddComponent<engine::Image>();
  engine::GameObject* label = engine::CreateObject("Label", panel->gameObject());
  auto* text = label->AddComponent<engine::Text>();
  text->SetColor({1, 0, 0, 1});
  panel->m_ShowAphlaList.push_back({item, {1, 1, 1, 1}, {0, 0, 0, 0}, 0.3f, 0.0f});
  panel->m_ShowAphlaList.push_back({label, {1, 1, 1, 1}, {0, 0, 0, 0}, 0.3f, 0.0f});
  panel->Init();
  int opened = 0;
  panel->Open([&] { ++opened; }, 0.0f);
  Until(game_, opened, 1, 1.0f);
  EXPECT_EQ(image->color(), (engine::Color{1, 1, 1, 1}));
  EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 1}));  // a text keeps its colour, takes the alpha

  int closed = 0;
  panel->Close([&] { ++closed; }, 0.0f);
  EXPECT_FALSE(panel->UIState());
  game_.Seconds(0.15f);
  EXPECT_EQ(image->color().a, 1.0f);  // still waiting out the 0.2 s
  // Closing waits 0.2 s and then fades for 0.3 s, 0.5 s in all, so the 0.15 s already played is
  // added back. If the callback never ran, -1 plus 0.15 would still fail the check.
  const float took = Until(game_, closed, 1, 2.0f) + 0.15f;
  EXPECT_NEAR(took, 0.5f, kFrame + 0.001f);
  EXPECT_FALSE(panel->gameObject()->activeSelf());
  EXPECT_EQ(text->color(), (engine::Color{1, 0, 0, 0}));
}

TEST_F(PanelTest, ASecondOpeningWhileOpeningIsDroppedWithItsCallback) {
  auto* panel = MakePanel<GameOverPanel>("Over");
  engine::GameObject* item = engine::CreateObject("Item", panel->gameObject());
  panel->m_ShowList.push_back({item, {0, 0, 0}, {0, -500, 0}, 0.3f, 0.0f});
  panel->Init();
  int first = 0;
  int second = 0;
  panel->Open([&] { ++first; }, 0.0f);
  // The callback is lost, not kept for later, so a caller must not hang a needed step on an
  // opening that may overlap another.
  panel->Open([&] { ++second; }, 0.0f);
  game_.Seconds(0.5f);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0);
}

TEST_F(PanelTest, ClosingTheCurrentPanelsRunsTheCallbackOncePerClosedPanel) {
  GameUIManager* ui = GameUIManager::Instance();
  ui->m_Home = MakePanel<HomePanel>("Home");
  ui->m_Pause = MakePanel<PausePanel>("Pause");
  ui->m_Achievement = MakePanel<AchievementPanel>("Achievement");
  ui->m_gameOverWatch = MakePanel<GameOverWatch>("Watch");
  ui->Init();
  EXPECT_FALSE(ui->UIState());

  int calls = 0;
  // A caller cannot count on this callback to carry on: with no panel showing it does not run at
  // all.
  ui->CloseCurrentPanel([&] { ++calls; }, 0.0f);
  game_.Frames(3);
  EXPECT_EQ(calls, 0);  // nothing shown

  // The video-waiting overlay opens only over the home or game-over panel.
  ui->OpenGameOverWatch(nullptr, 0.0f);
  EXPECT_FALSE(ui->m_gameOverWatch->UIState());
  ui->m_Home->Open(nullptr, 0.0f);
  ui->OpenGameOverWatch(nullptr, 0.0f);
  ui->OpenPasuePanel(nullptr, 0.0f);
  ui->OpenAchievementPanel(nullptr, 0.0f);
  game_.Frames(2);
  EXPECT_TRUE(ui->UIState());
  EXPECT_TRUE(ui->m_gameOverWatch->UIState());
  ui->CloseCurrentPanel([&] { ++calls; }, 0.0f);
  game_.Frames(2);
  // Home, pause and achievement were showing, so the one callback runs three times; a step that
  // must happen once needs its own guard.
  EXPECT_EQ(calls, 3);
  // False although the overlay is still active: the overlay does not count towards the manager's
  // state.
  EXPECT_FALSE(ui->UIState());
  EXPECT_TRUE(ui->m_gameOverWatch->gameObject()->activeSelf());  // not one of the closed panels
}

TEST_F(PanelTest, AchievementTextAndTutorialHandThroughTheManager) {
  GameUIManager* ui = GameUIManager::Instance();
  engine::GameObject* panelObject = engine::CreateObject("Achievement");
  engine::GameObject* tip = engine::CreateObject("Tip", panelObject);
  auto* text = tip->AddComponent<engine::Text>();
  ui->m_Achievement = panelObject->AddComponent<AchievementPanel>();
  // The Text sits on a child and is not handed to the panel, which finds it by itself.
  ui->SetAchievementText("2048!");
  EXPECT_EQ(text->text(), "2048!");

  engine::GameObject* hand = engine::CreateObject("Hand");
  ui->m_Course = hand->AddComponent<Course>();
  ui->ShowCourse();
  EXPECT_TRUE(hand->activeSelf());
  EXPECT_TRUE(ui->m_Course->m_Play);
  // Stopping and hiding are separate steps: StopCourse ends the play but leaves the hand on screen
  // until HideCourse.
  ui->StopCourse();
  EXPECT_FALSE(ui->m_Course->m_Play);
  EXPECT_TRUE(hand->activeSelf());
  ui->HideCourse();
  EXPECT_FALSE(hand->activeSelf());
}

TEST_F(PanelTest, CoinFlightSendsEveryCoinToTheCounterAndHidesIt) {
  GameUIManager* ui = GameUIManager::Instance();
  ui->m_CoinImage = engine::CreateObject("Coins");
  for (int i = 0; i < 3; ++i) engine::CreateObject("Coin", ui->m_CoinImage)->SetActive(false);
  // The children are the coins that fly, so three go although 25 is passed. They are shown and
  // placed within the call, before a frame has run.
  ui->ShowGameOverMoneyAnim(false, 25);
  for (const auto& coin : ui->m_CoinImage->children()) {
    EXPECT_TRUE(coin->activeSelf());
    EXPECT_EQ(coin->transform.localPosition, (engine::Vec3{100.0f, 31.8f, 0}));
  }
  game_.Seconds(1.1f);
  EXPECT_FALSE(ui->m_CoinImage->GetChild(0)->activeSelf());
  EXPECT_TRUE(ui->m_CoinImage->GetChild(2)->activeSelf());  // 0.2 s later
  // About 1.33 s in all, enough for the last coin. Each coin is back at its starting point once
  // hidden, ready for another flight.
  game_.Seconds(0.2f + kFrame);
  for (const auto& coin : ui->m_CoinImage->children()) {
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_EQ(coin->transform.localPosition, (engine::Vec3{100.0f, 31.8f, 0}));
  }
}

}  // namespace
