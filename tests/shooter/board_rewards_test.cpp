// In-play rewards through real frames: the coin on the board, milestone messages, the speed-up
// of hard mode with its notice, and the clearing after an overflow.
#include <climits>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "feedback/money_manager.h"
#include "feedback/text_tweener.h"
#include "i18n/localization.h"
#include "scenes/coin_marker.h"
#include "shooter/board_test_env.h"
#include "support/watchdog.h"
#include "ui/game_panels.h"
#include "ui/game_ui_manager.h"

namespace board_test {
namespace {

// Seven bricks that match nothing around them.
std::vector<int> Tall(int first) {
  std::vector<int> out;
  for (int i = 0; i < 7; ++i) out.push_back(i % 2 ? first * 2 : first);
  return out;
}

// The preview shows value now, and every following draw gives it too.
void Load(BoardGame& game, int value) {
  game.data()->m_ValueList = {{value, 1}};
  game.board()->m_Scene.m_Next->Init(2, value);
}

TEST(BoardCoin, PlacedAfterFifteenMergesInAShortColumnAndCollectedByAShotIntoIt) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, Tall(2)}, {1, Tall(16)}, {2, {4}}, {3, Tall(128)}};
  setup.extra = {{"MONEY", 10}, {"GETMONEY", 3}};
  game.Start(setup, {{4, 1}}, 0.0f);
  ASSERT_EQ(game.board()->GetMoney(), 3);
  MoneyManager* money = MoneyManager::Instance();
  game.board()->m_CombineTimes = 14;

  // The 15th merge: 4 + 4 in column 2; the settled pass places the coin.
  game.Shoot(2);
  ASSERT_EQ(game.Board().at(2), std::vector<int>{8});
  ASSERT_EQ(game.board()->m_CombineTimes, 15);
  ASSERT_TRUE(money->m_State);
  // Only columns 2 and 4 hold at most 6 bricks.
  const int coin = money->m_Array;
  ASSERT_TRUE(coin == 2 || coin == 4) << coin;
  EXPECT_EQ(money->m_Index, coin == 2 ? 1 : 0);
  // The scene shows the coin in that slot of the brick container.
  game.game().Frames(1);
  engine::GameObject* marker = engine::FindObjectOfType<scenes::CoinMarker>()->m_Coin;
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_EQ(marker->transform.localPosition, Brick::SlotPosition(coin, money->m_Index));

  // A shot into the other short column leaves the coin where it is.
  game.Shoot(coin == 2 ? 4 : 2);
  EXPECT_TRUE(money->m_State);
  EXPECT_EQ(game.data()->Money(), 10);

  // A shot into the coin's column collects it.
  game.Shoot(coin);
  EXPECT_FALSE(money->m_State);
  EXPECT_EQ(game.data()->Money(), 11);
  EXPECT_EQ(game.data()->GetMoney(), 4);
  EXPECT_EQ(game.board()->GetMoney(), 4);
  EXPECT_EQ(game.board()->m_CombineTimes, 0);
  EXPECT_FALSE(marker->activeSelf());
}

TEST(BoardCoin, NoCoinWhenEveryColumnIsTooTall) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, Tall(2)}, {1, Tall(16)}, {2, Tall(4096)}, {3, Tall(128)}, {4, Tall(512)}};
  game.Start(setup, {{2, 1}}, 0.0f);
  game.board()->m_CombineTimes = 20;
  EXPECT_EQ(game.board()->RandomMoneyArray(), -1);
  game.board()->GiveMoney();
  EXPECT_FALSE(MoneyManager::Instance()->m_State);
}

// Six bricks is the most a coin's column may hold: with every other column taller, the draw
// must end on that column, every time. A wrong bound in the draw loops forever, hence the limit.
TEST(BoardCoin, GoesIntoTheOnlyColumnOfExactlySixBricks) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, Tall(2)}, {1, Tall(16)}, {2, Tall(4096)}, {3, Tall(128)}, {4, {64, 32, 64, 32, 64}}};
  game.Start(setup, {{8, 1}}, 0.0f);
  Load(game, 8);
  game.board()->m_CombineTimes = 15;
  testing_support::Watchdog limit(std::chrono::seconds(10), "the coin draw");

  // The shot makes the sixth brick and merges nothing; the settled pass places the coin.
  game.Shoot(4);
  ASSERT_EQ(game.Board().at(4).size(), 6u);
  MoneyManager* money = MoneyManager::Instance();
  ASSERT_TRUE(money->m_State);
  EXPECT_EQ(money->m_Array, 4);
  EXPECT_EQ(money->m_Index, 6);
  for (int draw = 0; draw < 50; ++draw) ASSERT_EQ(game.board()->RandomMoneyArray(), 4) << "draw " << draw;
}

TEST(BoardCoin, RemovedBricksMoveTheCoinToTheNewEndOfItsColumn) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{1, {2, 8}}, {2, {4}}};
  game.Start(setup, {{8, 1}}, 0.0f);
  MoneyManager* money = MoneyManager::Instance();
  money->Show(1, 2);
  // The 8 of column 1 moves into the shot's column: the coin is asked to the new end, row 1.
  game.Shoot(2);
  EXPECT_EQ(game.Board(), (Columns{{1, {2}}, {2, {4, 16}}}));
  EXPECT_TRUE(money->m_State);
  EXPECT_TRUE(money->m_Tween);
  EXPECT_EQ(money->m_Array, 1);
  EXPECT_EQ(money->m_Index, 1);
}

// A save seeded at the counters' limit: the score sum, the coins and the big-number counter
// stay at the largest int through a merge, a coin and the save at quit.
TEST(BoardCounters, ASaveSeededAtTheLimitStaysThereThroughPlayAndTheSave) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, Tall(2)}, {1, Tall(16)}, {2, {1024}}, {3, Tall(128)}, {4, Tall(512)}};
  setup.score = INT_MAX - 100;
  setup.maxScore = INT_MAX - 50;
  // No milestone message: the 2048 is formed again in this game.
  setup.extra = {{"MONEY", INT_MAX}, {"GETMONEY", INT_MAX}, {"C_PROCESS_2048", INT_MAX}, {"C_ISOPENACHIEVE", 2}};
  game.Start(setup, {{1024, 1}}, 0.0f);
  Load(game, 1024);
  game.board()->m_CombineTimes = 14;

  // 1024 + 1024: the 15th merge; the settled pass puts the coin on the only short column.
  game.Shoot(2);
  ASSERT_EQ(game.Board().at(2), std::vector<int>{2048});
  EXPECT_EQ(game.board()->Score(), INT_MAX);
  EXPECT_EQ(game.data()->m_process2048, INT_MAX);
  MoneyManager* money = MoneyManager::Instance();
  ASSERT_TRUE(money->m_State);
  ASSERT_EQ(money->m_Array, 2);

  Load(game, 4);
  game.Shoot(2);
  ASSERT_FALSE(money->m_State);
  EXPECT_EQ(game.data()->Money(), INT_MAX);
  EXPECT_EQ(game.data()->GetMoney(), INT_MAX);
  EXPECT_EQ(game.board()->GetMoney(), INT_MAX);

  game.game().engine().Quit();
  for (const char* key : {"SCORE", "MONEY", "GETMONEY", "C_PROCESS_2048"})
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, 0), INT_MAX) << key;
  EXPECT_EQ(engine::PlayerPrefs::GetInt("MAXSCORE", 0), INT_MAX - 50);
}

struct MilestoneCase {
  const char* name;
  int mode;
  int level;            // stored milestone level
  Columns before;       // stored board
  int shotColumn;
  int shotValue;
  Columns after;        // the board when it stops
  const char* message;  // nullptr: none
  int levelAfter;
};

void PrintTo(const MilestoneCase& c, std::ostream* os) { *os << c.name; }

class Milestones : public ::testing::TestWithParam<MilestoneCase> {};

// A milestone is judged on the largest number of every pass, the pair about to merge included.
TEST_P(Milestones, OpenOncePerLevel) {
  const MilestoneCase& c = GetParam();
  BoardGame game;
  BoardSetup setup;
  setup.mode = c.mode;
  setup.columns = c.before;
  setup.extra = {{"C_ISOPENACHIEVE", c.level}};
  game.Start(setup, {{c.shotValue, 1}}, 0.0f);
  game.data()->m_DownSpeed = 0.0f;
  game.Shoot(c.shotColumn);
  AchievementPanel* panel = GameUIManager::Instance()->m_Achievement;
  EXPECT_EQ(game.data()->m_isOpenAchieve, c.levelAfter);
  EXPECT_EQ(game.Board(), c.after) << Describe(game.Board());
  if (c.message) {
    EXPECT_EQ(game.board()->State(), State::Pause);
    EXPECT_TRUE(panel->UIState());
    EXPECT_EQ(panel->m_textTip->text(), Localization::Instance()->GetLable(c.message));
  } else {
    EXPECT_EQ(game.board()->State(), State::Handle);
    EXPECT_FALSE(panel->UIState());
  }
}

const Columns kPair1024{{1, {1024}}};
const Columns kPair2048{{1, {2048}}};
const Columns kRow1024{{0, {1024}}, {1, {1024}}, {2, {1024}}};

INSTANTIATE_TEST_SUITE_P(
    Levels, Milestones,
    ::testing::Values(
        MilestoneCase{"First2048", 0, 0, kPair1024, 2, 1024, {{2, {2048}}}, "SPEEDLEVELUP", 1},
        MilestoneCase{"Later2048", 0, 1, kPair1024, 2, 1024, {{2, {2048}}}, nullptr, 1},
        MilestoneCase{"First4096", 0, 1, kPair2048, 2, 2048, {{2, {4096}}}, "SPEEDLEVELUP2", 2},
        // The pair of 2048 already counts: the board pauses before the merge is applied.
        MilestoneCase{"PairOf2048", 0, 0, kPair2048, 2, 2048, {{1, {2048}}, {2, {2048}}}, "SPEEDLEVELUP", 1},
        // Four 1024 in a row make 8192 in one step.
        MilestoneCase{"Straight8192", 0, 0, kRow1024, 3, 1024, {{2, {8192}}}, "SPEEDLEVELUP3", 2},
        MilestoneCase{"After2048No8192", 0, 1, kRow1024, 3, 1024, {{2, {8192}}}, nullptr, 1},
        MilestoneCase{"After4096No8192", 0, 2, kRow1024, 3, 1024, {{2, {8192}}}, nullptr, 2},
        MilestoneCase{"HardModeToo", 1, 0, kPair1024, 2, 1024, {{2, {2048}}}, "SPEEDLEVELUP", 1},
        MilestoneCase{"NoneInLevelMode", 2, 0, kPair1024, 2, 1024, {{2, {2048}}}, nullptr, 0}),
    [](const ::testing::TestParamInfo<MilestoneCase>& param) { return std::string(param.param.name); });

TEST(BoardMilestone, BigNumbersAreCountedAndTheContinueButtonResumes) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{1, {1024}}};
  game.Start(setup, {{1024, 1}}, 0.0f);
  game.game().Seconds(2.5f);
  game.Shoot(2);
  EXPECT_EQ(game.data()->m_process2048, 1);
  // The red-envelope check ran for the big number (more than 2 s after the start).
  EXPECT_GT(game.board()->GameTime, 2.0f);
  ASSERT_EQ(game.board()->State(), State::Pause);

  // The panel's continue button, once the panel is up: the board waits for its first shot with
  // the prompt.
  game.game().Seconds(0.5f);
  const engine::Vec2 button = game.Viewport(0.0f, -170.0f);
  std::ostringstream script;
  script << "0.0 down " << button.x << " " << button.y << "\n0.1 up " << button.x << " " << button.y << "\n";
  game.game().Play(script.str());
  game.game().Seconds(1.0f);
  EXPECT_EQ(game.board()->State(), State::StartWait);
  EXPECT_TRUE(game.board()->m_Scene.m_TextTweener->gameObject()->activeSelf());
  EXPECT_FALSE(GameUIManager::Instance()->m_Achievement->UIState());
  // The click on the button shot nothing.
  EXPECT_EQ(game.Board(), (Columns{{2, {2048}}}));
}

TEST(BoardSpeedUp, HardModeLeapsToTheSecondStepAndTheNoticeShowsAtTheNextFirstShot) {
  BoardGame game;
  BoardSetup setup;
  setup.mode = 1;
  setup.columns = {{0, {1024}}, {1, {1024}}, {2, {1024}}};
  game.Start(setup, {{1024, 1}});
  ASSERT_FLOAT_EQ(game.data()->DownSpeed(), 2.7f);
  // Four 1024 make 8192 at once: the speed leaps from the base to the last step.
  game.Shoot(3);
  GamePlayManager* board = game.board();
  EXPECT_FLOAT_EQ(game.data()->DownSpeed(), 2.7f * 1.8f);
  // The leap text; the notice waits: the milestone shows first.
  EXPECT_EQ(board->m_Scene.m_LevelUpText->text(), Localization::Instance()->GetLable("SPEEDLEVELUPTIP2"));
  EXPECT_TRUE(board->m_isOpenLevelUpTip);
  EXPECT_FALSE(board->m_Scene.m_levelBg->gameObject()->activeSelf());
  ASSERT_EQ(board->State(), State::Pause);

  GameUIManager::Instance()->m_Achievement->Continue();
  game.game().Seconds(1.0f);
  ASSERT_EQ(board->State(), State::StartWait);
  Load(game, 2);
  game.Tap(GamePlayManager::SlotX(0));
  EXPECT_FALSE(board->m_isOpenLevelUpTip);
  EXPECT_TRUE(board->m_Scene.m_levelBg->gameObject()->activeSelf());
  EXPECT_TRUE(board->m_Scene.m_LevelUpTweenr->m_Play);
  // After 2 s the background fades over 2 s and the text stops; then it is hidden, opaque again.
  game.game().Seconds(2.2f);
  EXPECT_FALSE(board->m_Scene.m_LevelUpTweenr->m_Play);
  EXPECT_LT(board->m_Scene.m_levelBg->color().a, 1.0f);
  game.game().Seconds(2.0f);
  EXPECT_FALSE(board->m_Scene.m_levelBg->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(board->m_Scene.m_levelBg->color().a, 1.0f);
}

TEST(BoardSpeedUp, StepWithoutLeapShowsAtOnceAfterTheLastMilestone) {
  BoardGame game;
  BoardSetup setup;
  setup.mode = 1;
  setup.columns = {{1, {1024}}};
  setup.extra = {{"C_ISOPENACHIEVE", 2}};
  game.Start(setup, {{1024, 1}});
  game.Shoot(2);
  GamePlayManager* board = game.board();
  EXPECT_FLOAT_EQ(game.data()->DownSpeed(), 2.7f * 1.2f);
  EXPECT_EQ(board->m_Scene.m_LevelUpText->text(), Localization::Instance()->GetLable("SPEEDLEVELUPTIP"));
  EXPECT_FALSE(board->m_isOpenLevelUpTip);
  EXPECT_TRUE(board->m_Scene.m_levelBg->gameObject()->activeSelf());
  EXPECT_EQ(board->State(), State::Handle);
}

TEST(BoardSpeedUp, NormalModeNeverSpeedsUp) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{1, {2048}}};
  setup.extra = {{"C_ISOPENACHIEVE", 2}};
  game.Start(setup, {{2048, 1}});
  game.Shoot(2);
  EXPECT_FLOAT_EQ(game.data()->DownSpeed(), 2.4f);
  EXPECT_FALSE(game.board()->m_isOpenLevelUpTip);
  game.board()->m_isOpenLevelUpTip = true;
  game.board()->LevelUpTween();
  EXPECT_FALSE(game.board()->m_Scene.m_levelBg->gameObject()->activeSelf());
}

TEST(BoardClearing, OverflowTurnsTheBrickToMinusOneAndClearsTheRest) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, {2, 4}}, {2, {2, 8192}}, {3, {16}}};
  setup.downValue = 60.0f;
  // Past every milestone, so nothing pauses the merge.
  setup.extra = {{"C_ISOPENACHIEVE", 2}};
  game.Start(setup, {{8192, 1}}, 0.0f);
  game.Tap(GamePlayManager::SlotX(2));
  // Fly, merge, double: 16384 is above the largest number and scores m_MaxValueScore.
  bool paused = false;
  for (int i = 0; i < 300 && !paused; ++i) {
    game.game().Frames(1);
    paused = game.board()->State() == State::Pause;
  }
  ASSERT_TRUE(paused);
  EXPECT_EQ(game.board()->Score(), 16384);
  EXPECT_EQ(game.board()->DownValue(), 0.0f);
  EXPECT_EQ(game.board()->BricksDic().at(2)[1]->m_Number, -1);
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.board()->State(), State::Handle);
  // The -1 brick stays and moves to the top row; everything positive fell out.
  EXPECT_EQ(game.Board(), (Columns{{2, {-1}}}));
  const Brick* minusOne = game.board()->BricksDic().at(2)[0];
  EXPECT_EQ(minusOne->m_Index, 0);
  EXPECT_EQ(minusOne->transform().localPosition, (engine::Vec3{0.0f, -57.0f, 0.0f}));
  EXPECT_EQ(game.board()->m_Scene.m_ContentRoot->transform.localPosition, engine::Vec3::zero());
  // The score is untouched by the clearing.
  EXPECT_EQ(game.board()->Score(), 16384);
  EXPECT_EQ(game.data()->m_isOpenAchieve, 2);
  game.game().Frames(2);
  EXPECT_EQ(engine::FindObjectsOfType<Brick>(true).size(), 1u);
}

}  // namespace
}  // namespace board_test

namespace board_test {
namespace {

TEST(BoardClearing, AReloadDuringTheClearingCancelsIt) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{1, {8192}}, {3, {2, 4}}};
  setup.extra = {{"C_ISOPENACHIEVE", 2}};
  game.Start(setup, {{8192, 1}}, 0.0f);
  game.Tap(GamePlayManager::SlotX(2));
  for (int i = 0; i < 300 && game.board()->State() != State::Pause; ++i) game.game().Frames(1);
  ASSERT_EQ(game.board()->State(), State::Pause);
  // A new game now (the stored board is empty once the game was given up).
  game.data()->m_BrickCount = 0;
  game.board()->RefreshInitInfo();
  game.game().Seconds(3.0f);
  EXPECT_EQ(game.board()->State(), State::None);
  EXPECT_TRUE(game.Board().empty());
  EXPECT_EQ(game.board()->m_Scene.m_ContentRoot->transform.localPosition, engine::Vec3::zero());
}

}  // namespace
}  // namespace board_test
