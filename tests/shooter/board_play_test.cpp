// The board's play loop through real frames: reload, aiming bands and the top fifth, the three
// input handlers, the descent blend, the end-of-board test with the continue decision, the
// red-envelope mask freeze and going home.
#include <cmath>

#include "config/config_manager.h"
#include "config/game_config.h"
#include "engine/ui/text.h"
#include "feedback/text_tweener.h"
#include "flow/game_manager.h"
#include "reward/red_envelope_manager.h"
#include "shooter/board_test_env.h"

namespace board_test {
namespace {

using NewLogic::Config::GameConfig;
using TovarGames::Config::ConfigManager;

// The inner borders lie at -151.5, -50.5, 50.5 and 151.5, so an inner band is 101 units wide
// although the brick slots are 105 apart. Positions outside the field are not rejected: they clamp
// to column 0 or 4, as -400 and 400 show.
TEST(BoardAim, ColumnBands) {
  struct Band {
    float x;
    int column;
  };
  // Each border is probed from both sides, because it belongs to the band on its right: -151.6
  // still gives column 0 while -151.5 already gives 1, and 50.4 gives 2 while 50.5 gives 3.
  const Band bands[] = {{-400.0f, 0}, {-253.6f, 0}, {-252.5f, 0}, {-151.6f, 0}, {-151.5f, 1}, {-50.6f, 1},
                        {-50.5f, 2},  {0.0f, 2},    {50.4f, 2},   {50.5f, 3},   {151.4f, 3}, {151.5f, 4},
                        {251.0f, 4},  {252.6f, 4},  {400.0f, 4}};
  for (const Band& b : bands) EXPECT_EQ(GamePlayManager::ColumnForLocalX(b.x), b.column) << b.x;
}

// Reads back what a reload derives from the stored values, with speed 0 so that no descent
// disturbs the exact positions compared below.
TEST(BoardPlay, ReloadPlacesTheStoredBoardAtItsSlots) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, {8, 2, 16}}, {3, {4}}};
  setup.downValue = 37.0f;
  setup.score = 120;
  setup.maxScore = 900;
  // The tally string is positional: its entries belong to 2, 4, 8 and so on, which is why the
  // third entry, 3, is expected under the key 8.
  setup.extra = {{"BRICKNUMDIC", std::string("1:2:3")}};
  game.Start(setup, {}, 0.0f);
  GamePlayManager* board = game.board();
  EXPECT_EQ(game.Board(), (Columns{{0, {8, 2, 16}}, {3, {4}}}));
  // Every column 0..4 has its list, in order.
  ASSERT_EQ(board->BricksDic().size(), 5u);
  const Brick* b = board->BricksDic().at(0)[2];
  // Slots are 105 apart both ways, with column 2 at x = 0 and row 0 at y = -57. Column 0, row 2 is
  // therefore x = -2 * 105 = -210 and y = -57 - 2 * 105 = -267.
  EXPECT_EQ(b->transform().localPosition, (engine::Vec3{-210.0f, -267.0f, 0.0f}));
  EXPECT_EQ(b->m_Index, 2);
  EXPECT_EQ(board->BricksDic().at(3)[0]->transform().localPosition, (engine::Vec3{105.0f, -57.0f, 0.0f}));
  EXPECT_FLOAT_EQ(board->DownValue(), 37.0f);
  // The root hangs at minus the descent. Bricks keep their slot positions relative to it, so
  // sinking moves the root and not the bricks.
  EXPECT_FLOAT_EQ(board->m_Scene.m_ContentRoot->transform.localPosition.y, -37.0f);
  EXPECT_EQ(board->m_Scene.m_ScoreText->text(), "120");
  EXPECT_EQ(board->m_Scene.m_MaxScoreText->text(), "900");
  // The tally holds 2 ... 8192; missing stored entries count 0.
  ASSERT_EQ(board->BrickNumDic().size(), 13u);
  EXPECT_EQ(board->BrickNumDic().at(2), 1);
  EXPECT_EQ(board->BrickNumDic().at(8), 3);
  EXPECT_EQ(board->BrickNumDic().at(8192), 0);
  EXPECT_EQ(board->m_ContinueGame, ConfigManager<GameConfig>::Instance()->GetConfig()->continueCount);
  // The preview waits under the middle column; the start prompt pulses.
  EXPECT_EQ(board->m_Scene.m_Next->Index(), 2);
  EXPECT_TRUE(board->m_Scene.m_TextTweener->gameObject()->activeSelf());
  EXPECT_EQ(board->State(), State::StartWait);
}

TEST(BoardPlay, ReloadWithoutStoredBricksStartsAtTheTop) {
  BoardGame game;
  BoardSetup setup;
  setup.downValue = 80.0f;  // ignored: no stored bricks
  game.Start(setup, {}, 0.0f);
  EXPECT_EQ(game.board()->DownValue(), 0.0f);
  EXPECT_TRUE(game.Board().empty());
  EXPECT_EQ(game.board()->BrickNumDic().size(), 13u);
}

// Follows one gesture in time: the press aims, the move aims again, and only the release shoots. A
// weight list with a single entry makes every regular draw give 16.
TEST(BoardPlay, DragToTheRightAimsAtColumnFourAndShootsThere) {
  BoardGame game;
  game.Start({}, {{16, 1}}, 0.0f);
  const engine::Vec2 from = game.Viewport(GamePlayManager::SlotX(1), -200.0f);
  // x = 300 lies to the right of the last band, so the drag also relies on the clamp to column 4.
  const engine::Vec2 to = game.Viewport(300.0f, -200.0f);
  std::ostringstream script;
  script << "0.0 down " << from.x << " " << from.y << "\n"
         << "0.2 move " << to.x << " " << to.y << "\n"
         << "0.5 up " << to.x << " " << to.y << "\n";
  game.game().Play(script.str());
  // Each wait ends between two script events: 0.1 s is after the press, 0.4 s after the move at
  // 0.2, and 0.6 s after the release at 0.5. Changing the script times means moving these waits
  // too.
  game.game().Seconds(0.1f);
  EXPECT_EQ(game.board()->m_Scene.m_Next->Index(), 1);
  game.game().Seconds(0.3f);
  EXPECT_EQ(game.board()->m_Scene.m_Next->Index(), 4);
  game.game().Seconds(0.2f);
  // The shot: the preview shows the following number under the middle column again.
  EXPECT_EQ(game.board()->m_Scene.m_Next->Index(), 2);
  EXPECT_EQ(game.board()->m_LasetSelect, 4);
  // The first shot hid the start prompt.
  EXPECT_FALSE(game.board()->m_Scene.m_TextTweener->gameObject()->activeSelf());
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.Board(), (Columns{{4, {16}}}));
  // The brick flew to its slot from the launch line.
  EXPECT_EQ(game.board()->BricksDic().at(4)[0]->transform().localPosition, (engine::Vec3{210.0f, -57.0f, 0.0f}));
}

TEST(BoardPlay, PressInTheTopFifthNeitherAimsNorShoots) {
  BoardGame game;
  game.Start({}, {{2, 1}}, 0.0f);
  // The border is at viewport height 0.8. Both heights run on the same board, so a shot wrongly
  // fired by the first would also show up in the checks of the second.
  for (float vy : {0.81f, 0.95f}) {
    std::ostringstream script;
    script << "0.0 down 0.1 " << vy << "\n0.1 up 0.1 " << vy << "\n";
    game.game().Play(script.str());
    game.game().Seconds(0.5f);
    EXPECT_EQ(game.board()->m_Scene.m_Next->Index(), 2);
    EXPECT_EQ(game.board()->State(), State::StartWait);
    EXPECT_TRUE(game.Board().empty());
  }
  // Just below the border counts.
  game.game().Play("0.0 down 0.1 0.79\n0.1 up 0.1 0.79\n");
  // Lets the script reach its release at 0.1 s before Settle is asked for; until then there is no
  // shot to settle.
  game.game().Seconds(0.3f);
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.Board(), (Columns{{0, {2}}}));
}

// The tap goes to column 0 but the brick must land in column 2: the tutorial shot ignores the
// aimed column. It also records the course as done, both in the game data and in the preferences.
TEST(BoardPlay, TutorialShotLandsInTheMiddleColumn) {
  BoardGame game;
  BoardSetup setup;
  setup.course = false;
  // The weights do not matter during the tutorial: the preview shows 2.
  game.Start(setup, {{64, 1}}, 0.0f);
  EXPECT_EQ(game.board()->State(), State::CourseHandle);
  EXPECT_EQ(game.board()->m_Scene.m_Next->Value(), 2);
  EXPECT_FALSE(game.board()->m_Scene.m_TextTweener->gameObject()->activeSelf());
  game.Tap(GamePlayManager::SlotX(0));
  // The tutorial shot skips Tween and Check: the board aims again at once.
  EXPECT_EQ(game.board()->State(), State::Handle);
  EXPECT_TRUE(game.data()->Course());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("COURSE", 0), 1);
  game.game().Seconds(1.0f);
  EXPECT_EQ(game.Board(), (Columns{{2, {2}}}));
  // The following number was drawn before the tutorial was recorded as done; the shot's
  // push-back waits for the next shot's pass.
  EXPECT_EQ(game.board()->m_Scene.m_Next->Value(), 2);
  EXPECT_TRUE(game.board()->m_Hit);
  // An ordinary shot this time, so the tapped column counts. The two 2s stay apart because column
  // 3 between them is empty, and the preview then takes its value from the weights, 64.
  game.Tap(GamePlayManager::SlotX(4));
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.Board(), (Columns{{2, {2}}, {4, {2}}}));
  EXPECT_EQ(game.board()->m_Scene.m_Next->Value(), 64);
}

// Replays the descent arithmetic beside the board and compares both after 60 frames. A tap comes
// first because the board sinks only after leaving the start prompt.
TEST(BoardPlay, DescentBlendsTheRootTowardsTheTruncatedDescent) {
  BoardGame game;
  game.Start({}, {{2, 1}});
  game.Tap(0.0f);
  ASSERT_TRUE(game.Settle());
  GamePlayManager* board = game.board();
  const float dt = engine::Time::deltaTime();
  // The expected values below assume a fixed step of 1/30 s, so 60 frames are exactly 2 s; with
  // another step the closing check on 28.8 units would fail.
  ASSERT_NEAR(dt, 1.0f / 30.0f, 1e-6f);
  const float start = board->DownValue();
  float down = start;
  float y = board->m_Scene.m_ContentRoot->transform.localPosition.y;
  for (int i = 0; i < 60; ++i) {
    game.game().Frames(1);
    // The order matters: the descent grows first, and the root then covers 30% of its remaining
    // distance to the new whole-number target. For a descent of 10.7 the target is -10, not -10.7.
    down += 2.4f * dt * 6.0f;
    y += (-std::trunc(down) - y) * 0.3f;
    ASSERT_EQ(board->State(), State::Handle);
  }
  EXPECT_NEAR(board->DownValue(), down, 1e-3f);
  EXPECT_NEAR(board->m_Scene.m_ContentRoot->transform.localPosition.y, y, 1e-3f);
  // 14.4 units per second in mode 0.
  EXPECT_NEAR(board->DownValue() - start, 14.4f * 2.0f, 1e-3f);
}

// A column of 6 with the root at -114 reaches the end line: -114 - 630 = -744.
BoardSetup FullBoard(bool ads) {
  // The alternating 2 and 4 leave no equal neighbours, so a pass cannot merge the column and
  // shorten it before the end test. The height counts as 6 * 105 = 630 below the root.
  BoardSetup setup;
  setup.columns = {{1, {2, 4, 2, 4, 2, 4}}};
  setup.downValue = 114.0f;
  setup.ads = ads;
  return setup;
}

// With setup.ads set and no reward video to offer, the full board goes straight to GameOver
// instead of waiting for a continue.
TEST(BoardEnd, FullBoardWithAdsAndNoRewardVideoEndsTheGame) {
  BoardGame game;
  game.Start(FullBoard(true), {{64, 1}}, 0.0f);
  // m_Hit marks a landing's push-back that is still to be applied. It is cleared because a
  // push-back would lift the board off the end line.
  game.board()->m_Hit = false;
  // Entering Handle directly starts play without a shot, which would add a brick and push the
  // board back; the next frame then runs the end test.
  game.board()->ChangeState(State::Handle);
  game.game().Frames(1);
  EXPECT_EQ(game.board()->State(), State::GameOver);
  // The ended game is saved: no stored board any more.
  game.game().Frames(1);
  // The fallback of -1 tells a saved count of 0 apart from a key that was never written.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("BRICKCOUNT", -1), 0);
  EXPECT_EQ(game.data()->NormalMaxGameTimes(), 1);
}

TEST(BoardEnd, FullBoardWithoutAdsOffersTheContinueThenTheContinueDropsTheLowRows) {
  BoardGame game;
  BoardSetup setup = FullBoard(false);
  // Columns of 5, 2 and 7 bricks show that the cut is by row: rows 0 to 2 stay, so the lengths
  // become 3, 2 and 3. Equal numbers never touch, so the result comes from the cut and not from
  // merges.
  setup.columns = {{0, {2, 4, 2, 4, 2}}, {1, {8, 16}}, {2, {32, 64, 32, 64, 32, 64, 32}}};
  setup.downValue = 40.0f;  // -40 - 735 is below the line
  game.Start(setup, {{128, 1}}, 0.0f);
  engine::Text* counter = engine::CreateObject("Counter")->AddComponent<engine::Text>();
  GameManager::Instance()->ContinueCountText = counter;
  // The default configuration grants a single continue; the later check for 0 depends on this
  // starting count.
  ASSERT_EQ(game.board()->m_ContinueGame, 1);
  game.board()->ChangeState(State::Handle);
  game.game().Frames(1);
  EXPECT_EQ(game.board()->State(), State::ContinueWait);

  // The continue is granted (the video closed; this scene has no continue panel to close).
  game.board()->ContinueGame();
  // Gives the removal time to play out before settling. Afterwards the descent and the root are
  // both back at 0, so the shortened board starts again from the top.
  game.game().Seconds(1.0f);
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.Board(), (Columns{{0, {2, 4, 2}}, {1, {8, 16}}, {2, {32, 64, 32}}}));
  EXPECT_EQ(game.board()->m_ContinueGame, 0);
  EXPECT_EQ(counter->text(), "-1");
  EXPECT_EQ(game.board()->m_Scene.m_ContentRoot->transform.localPosition.y, 0.0f);
  EXPECT_EQ(game.board()->DownValue(), 0.0f);
  EXPECT_EQ(game.board()->State(), State::Handle);
  EXPECT_TRUE(game.board()->BoolContinueGame());
}

TEST(BoardEnd, NoContinueLeftEndsTheGameEvenWithoutAds) {
  // The configuration has to be replaced before Start, because the reload copies continueCount
  // into the board's own m_ContinueGame.
  auto config = std::make_shared<GameConfig>();
  config->continueCount = 0;
  ConfigManager<GameConfig>::Instance()->config = config;
  BoardGame game;
  game.Start(FullBoard(false), {{64, 1}}, 0.0f);
  game.board()->ChangeState(State::Handle);
  game.game().Frames(1);
  // The manager is a shared instance that outlives this test, so the override is taken out before
  // the check and later tests do not inherit a count of 0.
  ConfigManager<GameConfig>::Instance()->config = nullptr;
  EXPECT_EQ(game.board()->State(), State::GameOver);
}

// One unit less descent than the full board: -113 - 630 = -743 stays above the end line at -744.
// Three frames at speed 0 show that the board does not drift into the end.
TEST(BoardEnd, BoardJustAboveTheLineGoesOn) {
  BoardGame game;
  BoardSetup setup = FullBoard(true);
  setup.downValue = 113.0f;
  game.Start(setup, {{64, 1}}, 0.0f);
  game.board()->ChangeState(State::Handle);
  game.game().Frames(3);
  EXPECT_EQ(game.board()->State(), State::Handle);
  EXPECT_FALSE(game.board()->CheckGameOver());
}

TEST(BoardMask, MaskFreezesTheBoardAndOnePassRunsWhenItCloses) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{2, {4}}};
  setup.downValue = 50.0f;
  game.Start(setup, {{8, 1}});
  // The 8 lands in column 0, away from the 4 in column 2, so nothing merges. The shot also brings
  // the board into Handle, where it sinks and the freeze can be seen.
  game.Shoot(0);
  ASSERT_EQ(game.board()->State(), State::Handle);

  engine::GameObject* red = engine::CreateObject("RedEnvelope");
  auto* manager = red->AddComponent<tovar::RedEnvelopeManager>();
  // A new object is active, so the mask counts as open from the next frame on.
  manager->mask = engine::CreateObject("Mask", red);
  game.game().Frames(1);
  EXPECT_EQ(game.board()->State(), State::StartWait);
  const float down = game.board()->DownValue();
  const float y = game.board()->m_Scene.m_ContentRoot->transform.localPosition.y;
  // A shot while the mask is up does nothing; neither does the board sink.
  game.Tap(GamePlayManager::SlotX(2));
  game.game().Frames(30);
  EXPECT_EQ(game.board()->State(), State::StartWait);
  EXPECT_EQ(game.board()->DownValue(), down);
  EXPECT_EQ(game.board()->m_Scene.m_ContentRoot->transform.localPosition.y, y);
  EXPECT_EQ(game.Board(), (Columns{{0, {8}}, {2, {4}}}));

  // Closed: one pass runs at once and the board aims again; that frame descends twice.
  manager->mask->SetActive(false);
  // At 2.4 * 6 = 14.4 units per second a single frame sinks 14.4 / 30 = 0.48; the pass and the
  // resumed aiming each add one such step, 0.96 together.
  game.game().Frames(1);
  EXPECT_EQ(game.board()->State(), State::Handle);
  EXPECT_NEAR(game.board()->DownValue() - down, 2.0f * 2.4f * 6.0f / 30.0f, 1e-3f);
  EXPECT_TRUE(game.board()->checkOnece);
}

// The open mask moves even the resting board from None to StartWait, but checkOnece must stay
// true: no pass is owed when the mask closes, unlike after a freeze during play.
TEST(BoardMask, MaskOnTheHomeScreenDoesNotQueueAPass) {
  BoardGame game;
  game.Start({});
  game.board()->GameHome();
  engine::GameObject* red = engine::CreateObject("RedEnvelope");
  auto* manager = red->AddComponent<tovar::RedEnvelopeManager>();
  manager->mask = engine::CreateObject("Mask", red);
  game.game().Frames(1);
  EXPECT_EQ(game.board()->State(), State::StartWait);
  EXPECT_TRUE(game.board()->checkOnece);
}

TEST(BoardPlay, GoingHomeMovesTheEnvelopeButtonsToTheHomeAnchor) {
  BoardGame game;
  game.Start({});
  // The buttons sit under RedCanvas, RedPacket and Parent, while the anchor is outside that tree.
  // That is why world positions are compared below and not local ones.
  engine::GameObject* redCanvas = engine::CreateObject("RedCanvas");
  redCanvas->SetTag("RedCanvas");
  engine::GameObject* parent = engine::CreateObject("Parent", engine::CreateObject("RedPacket", redCanvas));
  engine::GameObject* getAd = engine::CreateObject("GetAD", parent);
  engine::GameObject* getCash = engine::CreateObject("GetCash", parent);
  engine::GameObject* anchor = engine::CreateObject("HomeRedAnchor");
  anchor->transform.localPosition = {-250.0f, 400.0f, 0.0f};
  GameManager::Instance()->HomeRedAnchor = anchor;
  auto* manager = engine::CreateObject("RedEnvelope")->AddComponent<tovar::RedEnvelopeManager>();
  manager->isInit = true;

  game.board()->GameHome();
  EXPECT_EQ(game.board()->State(), State::None);
  EXPECT_FALSE(tovar::RedEnvelopeManager::isShow);
  // The move is still under way at 0.3 s and finished by 0.5 s. isShow is false in between and
  // turns true only once the buttons have arrived.
  game.game().Seconds(0.3f);
  EXPECT_NE(getAd->transform.position(), anchor->transform.position());
  game.game().Seconds(0.2f);
  EXPECT_EQ(getAd->transform.position(), anchor->transform.position());
  EXPECT_EQ(getCash->transform.position(), anchor->transform.position());
  EXPECT_TRUE(tovar::RedEnvelopeManager::isShow);
  EXPECT_TRUE(manager->widgetVisible());
  // The board rests: no descent in state None.
  const float down = game.board()->DownValue();
  game.game().Frames(10);
  EXPECT_EQ(game.board()->DownValue(), down);
}

TEST(BoardPlay, StatesShowOrHideTheEnvelopeWidget) {
  BoardGame game;
  game.Start({});
  auto* manager = engine::CreateObject("RedEnvelope")->AddComponent<tovar::RedEnvelopeManager>();
  manager->isInit = true;
  const struct {
    State state;
    bool shown;
  } cases[] = {{State::CourseHandle, false}, {State::StartWait, true}, {State::Handle, true},
               {State::Check, true},         {State::Tween, true},      {State::Pause, false},
               {State::ContinueWait, false}, {State::GameOver, false},  {State::None, true}};
  // No frame runs between the change and the check, so ChangeState itself has to update the
  // widget.
  for (const auto& c : cases) {
    game.board()->ChangeState(c.state);
    EXPECT_EQ(manager->widgetVisible(), c.shown) << StateName(c.state);
  }
}

// GamePlay chooses the state by whether the start prompt is still showing, not by the state before
// the pause. Hiding the prompt is the only difference between the two rounds.
TEST(BoardPlay, ResumeReturnsToTheStartPromptOrToTween) {
  BoardGame game;
  game.Start({});
  game.board()->GamePause();
  EXPECT_EQ(game.board()->State(), State::Pause);
  game.board()->GamePlay();
  EXPECT_EQ(game.board()->State(), State::StartWait);
  game.board()->m_Scene.m_TextTweener->Hide();
  game.board()->GamePause();
  game.board()->GamePlay();
  EXPECT_EQ(game.board()->State(), State::Tween);
}

}  // namespace
}  // namespace board_test
