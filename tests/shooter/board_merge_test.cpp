// The merge resolution through real frames: a stored board, one scripted shot, and the board
// once every pass has settled (numbers, score, push-back, where the result lands).
#include <cmath>

#include "feedback/audio_manager.h"
#include "shooter/board_test_env.h"
#include "support/log_recorder.h"

namespace board_test {
namespace {

struct MergeCase {
  const char* name;
  Columns before;      // stored board
  int shotColumn;
  int shotValue;
  Columns after;       // board once settled (empty columns left out)
  int score;           // score gained
  float pushBack;      // m_DownValue lost, landing included
};

void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.name; }

// Push-back of a formed number with the default 6 per merge step.
float Formed(int number) { return std::log2(static_cast<float>(number)) * 6.0f; }

class MergeTable : public ::testing::TestWithParam<MergeCase> {};

TEST_P(MergeTable, SettlesToTheExpectedBoard) {
  const MergeCase& c = GetParam();
  BoardGame game;
  BoardSetup setup;
  setup.columns = c.before;
  setup.downValue = 300.0f;
  // Speed 0: the descent changes only by the push-back.
  game.Start(setup, {{c.shotValue, 1}}, 0.0f);
  ASSERT_EQ(game.board()->State(), State::StartWait);
  ASSERT_EQ(game.board()->m_Scene.m_Next->Value(), c.shotValue);

  game.Shoot(c.shotColumn);

  EXPECT_EQ(game.board()->State(), State::Handle) << StateName(game.board()->State());
  EXPECT_EQ(game.Board(), c.after) << Describe(game.Board());
  EXPECT_EQ(game.board()->Score(), c.score);
  EXPECT_NEAR(300.0f - game.board()->DownValue(), c.pushBack, 0.01f);
  EXPECT_EQ(game.board()->m_LasetSelect, c.shotColumn);
}

const float kHit = 12.0f;

INSTANTIATE_TEST_SUITE_P(
    Boards, MergeTable,
    ::testing::Values(
        MergeCase{"NoPartner", {{2, {4}}}, 2, 2, {{2, {4, 2}}}, 0, kHit},
        MergeCase{"BelowRisesIntoUpper", {{2, {4}}}, 2, 4, {{2, {8}}}, 8, kHit + Formed(8)},
        MergeCase{"AcrossTowardsTheShot", {{1, {4}}}, 2, 4, {{2, {8}}}, 8, kHit + Formed(8)},
        MergeCase{"AcrossShotOnTheLeft", {{2, {4}}}, 1, 4, {{1, {8}}}, 8, kHit + Formed(8)},
        MergeCase{"ShotFarRightKeepsRightBrick", {{1, {4}}, {2, {4}}}, 4, 2, {{2, {8}}, {4, {2}}}, 8,
                  kHit + Formed(8)},
        MergeCase{"ThreeInARow", {{1, {8}}, {2, {8}}}, 3, 8, {{2, {32}}}, 32, kHit + Formed(32)},
        MergeCase{"FourInARow", {{0, {8}}, {1, {8}}, {2, {8}}}, 3, 8, {{2, {64}}}, 64, kHit + Formed(64)},
        MergeCase{"FiveInARow", {{0, {2}}, {1, {2}}, {2, {2}}, {3, {2}}}, 4, 2, {{3, {32}}}, 32,
                  kHit + Formed(32)},
        MergeCase{"LShape", {{1, {4}}, {2, {4}}}, 2, 4, {{2, {16}}}, 16, kHit + Formed(16)},
        // The 2 x 2 ring: the first centre takes the block with count 5.
        MergeCase{"Ring", {{1, {4, 4}}, {2, {4}}}, 2, 4, {{1, {128}}}, 128, kHit + Formed(128)},
        // 4 + 4 makes 8 under the 8, which then merges upwards: a chain of two passes.
        MergeCase{"Chain", {{2, {8, 4}}}, 2, 4, {{2, {16}}}, 8 + 16, kHit + Formed(8) + Formed(16)},
        MergeCase{"ZeroAndMinusOneNeverMerge", {{0, {-1}}, {1, {-1}}, {2, {0}}, {3, {0}}}, 4, 2,
                  {{0, {-1}}, {1, {-1}}, {2, {0}}, {3, {0}}, {4, {2}}}, 0, kHit},
        // Only the pair merges; the bricks around it stay.
        MergeCase{"LowerPairMerges", {{2, {2, 32, 2}}, {3, {64, 8}}}, 3, 8, {{2, {2, 32, 2}}, {3, {64, 16}}}, 16,
                  kHit + Formed(16)}),
    [](const ::testing::TestParamInfo<MergeCase>& param) { return std::string(param.param.name); });

TEST(BoardMerge, PushBackNeverGoesBelowZero) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{0, {2}}};
  setup.downValue = 5.0f;
  game.Start(setup, {{4, 1}}, 0.0f);
  game.Shoot(3);
  EXPECT_EQ(game.board()->DownValue(), 0.0f);
}

TEST(BoardMerge, MergesCountTowardsTheCoinAndTheShot) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{1, {8}}, {2, {8}}};
  game.Start(setup, {{8, 1}}, 0.0f);
  game.Shoot(3);
  // One centre merged: one merge for the coin, the shot's counter is back at 0 while aiming.
  EXPECT_EQ(game.board()->m_CombineTimes, 1);
  game.game().Frames(1);
  EXPECT_EQ(game.board()->m_CombineOneTimes, 0);
}

TEST(BoardMerge, EachMergeOfAShotPlaysTheNextChainSound) {
  BoardGame game;
  BoardSetup setup;
  setup.columns = {{2, {8, 4}}};
  game.Start(setup, {{4, 1}}, 0.0f);
  AudioManager* audio = AudioManager::Instance();
  ASSERT_GE(audio->m_Combine.size(), 2u);
  ASSERT_TRUE(audio->m_Hit);
  const int before = audio->playedCount();
  game.Tap(GamePlayManager::SlotX(2));
  // The first pass: the landing's hit, then 4 + 4 as the shot's first merge.
  while (game.board()->State() != State::Check) game.game().Frames(1);
  game.game().Frames(1);
  EXPECT_EQ(audio->playedCount() - before, 2);
  EXPECT_EQ(audio->lastPlayed(), audio->m_Combine[0]);
  // 8 + 8 is its second merge.
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.Board(), (Columns{{2, {16}}}));
  EXPECT_EQ(audio->playedCount() - before, 3);
  EXPECT_EQ(audio->lastPlayed(), audio->m_Combine[1]);
}

TEST(BoardMerge, ChainWalkReportsMissingArguments) {
  BoardGame game;
  game.Start({});
  DebugManager::Instance()->DEBUG = true;
  const testing_support::LogRecorder logs;
  game.board()->recursionBrick(nullptr, nullptr, nullptr);
  DebugManager::Instance()->DEBUG = false;
  EXPECT_TRUE(logs.Has("GamePlayManager.recursionBrick param is null"));
}

}  // namespace
}  // namespace board_test
