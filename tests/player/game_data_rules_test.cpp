// Rules of the player data: hard-mode speed-up, game modes, skins and coins, levels, counters.
#include <climits>
#include <optional>

#include "player/game_data_test_env.h"

namespace shooter_test {
namespace {

using GameDataRulesTest = ShooterDataTest;

// One SetDownSpeed call and what must follow it. A set leap is the argument expected in the
// board's level-up call: false for a rise of one stage, true when a stage was skipped. An empty
// leap means that the board must not be called.
struct SpeedStep {
  int num;
  float speed;                // speed after the call
  std::optional<bool> leap;   // the notice prepared, or none when the speed did not change
};

// The steps of a case run on the same player data, so each starts from the speed and stage that
// the one before it left.
struct SpeedCase {
  const char* name;
  int mode;
  std::vector<SpeedStep> steps;
};

TEST_F(GameDataRulesTest, SetDownSpeedRaisesHardModeSpeedByTheLargestNumber) {
  const float base = 2.7f;
  // Only mode 1 speeds up: 2048 gives 1.2 times the base (3.24), 4096 gives 1.5 times (4.05), and
  // 8192 or more gives 1.8 times (4.86). A smaller number later never lowers the speed. The level
  // mode stays at 2.4 because GameModeInit(2) keeps the speed it finds, here that of mode 0.
  std::vector<SpeedCase> cases{
      {"step by step", 1,
       {{1000, base, std::nullopt},
        {2048, 1.2f * base, false},
        {4096, 1.5f * base, false},
        {8192, 1.8f * base, false},
        {8192, 1.8f * base, std::nullopt},
        {2048, 1.8f * base, std::nullopt}}},
      {"base straight to 4096", 1, {{4096, 1.5f * base, true}, {4096, 1.5f * base, std::nullopt}}},
      {"2048 straight to 8192", 1, {{2048, 1.2f * base, false}, {16384, 1.8f * base, true}}},
      {"base straight to 8192", 1, {{8192, 1.8f * base, true}}},
      {"normal mode", 0, {{2048, 2.4f, std::nullopt}, {8192, 2.4f, std::nullopt}}},
      {"level mode", 2, {{2048, 2.4f, std::nullopt}, {8192, 2.4f, std::nullopt}}},
  };
  for (const SpeedCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataManager* data = StartPlayerData();
    // The board must exist before the first step, since it records the level-up calls that the
    // steps are checked against.
    FakeBoard* board = AddBoard();
    data->GameModeInit(c.mode);
    // Counts the calls expected so far, so that both a missing notice and an extra one are caught
    // at the step that caused it.
    std::size_t calls = 0;
    for (const SpeedStep& step : c.steps) {
      SCOPED_TRACE(step.num);
      data->SetDownSpeed(step.num);
      EXPECT_NEAR(data->DownSpeed(), step.speed, 1e-5f);
      if (step.leap) {
        // Fatal, because back() on an empty list is undefined.
        ASSERT_EQ(board->levelUpCalls.size(), calls + 1);
        EXPECT_EQ(board->levelUpCalls.back(), *step.leap);
        ++calls;
      } else {
        EXPECT_EQ(board->levelUpCalls.size(), calls);
      }
    }
    Relaunch();
  }
}

TEST_F(GameDataRulesTest, GameModeInitSwitchesTuningAndIgnoresTheCurrentMode) {
  GameDataManager* data = StartPlayerData();
  // The current mode changes nothing, even with tuning values off the mode's defaults.
  data->m_DownSpeed = 5.0f;
  data->m_HitValue = 3.0f;
  data->GameModeInit(0);
  EXPECT_FLOAT_EQ(data->DownSpeed(), 5.0f);
  EXPECT_FLOAT_EQ(data->HitValue(), 3.0f);
  // The step lets pending writes reach the database, so the missing row proves that nothing was
  // written.
  runtime().Step();
  EXPECT_FALSE(Row("GAMEMODE").has_value());

  struct Case {
    int mode;
    float speedDef;
    float hit;
    float speed;
  };
  // Each switch starts from mode 1 values 2.7 / 10 / 2.7, except the first.
  data->GameModeInit(1);
  EXPECT_FLOAT_EQ(data->m_DownSpeedDef, 2.7f);
  EXPECT_FLOAT_EQ(data->HitValue(), 10.0f);
  EXPECT_FLOAT_EQ(data->DownSpeed(), 2.7f);
  // The modes follow each other on the same data: 1, 2, 0, 7. Mode 2 keeps the values of mode 1.
  // The unknown 7 keeps those of mode 0 and logs an error, yet it becomes the current mode and is
  // stored.
  for (Case c : {Case{2, 2.7f, 10.0f, 2.7f}, Case{0, 2.4f, 12.0f, 2.4f}, Case{7, 2.4f, 12.0f, 2.4f}}) {
    SCOPED_TRACE(c.mode);
    data->GameModeInit(c.mode);
    runtime().Step();
    ExpectStored("GAMEMODE", "int", std::to_string(c.mode));
    EXPECT_EQ(data->GameMode(), c.mode);
    EXPECT_FLOAT_EQ(data->m_DownSpeedDef, c.speedDef);
    EXPECT_FLOAT_EQ(data->HitValue(), c.hit);
    EXPECT_FLOAT_EQ(data->DownSpeed(), c.speed);
  }
  EXPECT_TRUE(Logged("GameModeInit 错误的游戏模式id"));
}

TEST_F(GameDataRulesTest, UnlockSkinNeedsAKnownUnownedSkinAndEnoughCoins) {
  struct Case {
    const char* name;
    SkinType type;
    int price;
    int money;
    bool bought;
    int moneyAfter;
  };
  // The price passed in is what gets charged, not the configured one: 50 coins buy NIGHT at 10 and
  // leave 40. A negative price is refused, as it would otherwise add coins.
  std::vector<Case> cases{
      {"exact price", SkinType::NIGHT, 300, 300, true, 0},
      {"one coin short", SkinType::NIGHT, 300, 299, false, 299},
      {"caller's price is used", SkinType::NIGHT, 10, 50, true, 40},
      {"already owned", SkinType::DAY, 0, 100, false, 100},
      {"not configured", SkinType::CoolSummer, 0, 100, false, 100},
      {"negative price", SkinType::NEON, -500, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameDataManager* data = StartPlayerData();
    data->m_Money = c.money;
    // DAY is owned before the call, so a refused purchase must still leave its state true.
    bool ownedBefore = data->SkinState(c.type);
    EXPECT_EQ(data->UnlockSkin(c.type, c.price), c.bought);
    EXPECT_EQ(data->Money(), c.moneyAfter);
    EXPECT_EQ(data->SkinState(c.type), c.bought || ownedBefore);
    Relaunch();
  }
}

TEST_F(GameDataRulesTest, BuyConditionsAndUseSkinFollowOwnershipAndCoins) {
  GameDataManager* data = StartPlayerData();
  EXPECT_FALSE(data->MeetBuyCondition());
  // With no coins NIGHT can be neither bought nor used, and the refused UseSkin leaves NOTEBOOK in
  // use.
  EXPECT_FALSE(data->SkinMeetBuyCondition(SkinType::NIGHT));
  EXPECT_FALSE(data->UseSkin(SkinType::NIGHT));
  EXPECT_EQ(data->UseSkinType(), SkinType::NOTEBOOK);

  data->AddMoney(300);
  EXPECT_TRUE(data->MeetBuyCondition());
  EXPECT_TRUE(data->SkinMeetBuyCondition(SkinType::NIGHT));
  EXPECT_FALSE(data->SkinMeetBuyCondition(SkinType::NEON));
  EXPECT_FALSE(data->SkinMeetBuyCondition(SkinType::DAY));         // owned
  EXPECT_FALSE(data->SkinMeetBuyCondition(SkinType::CoolSummer));  // not configured

  // This spends all 300 coins, so the general buy condition turns false again while NIGHT becomes
  // usable.
  ASSERT_TRUE(data->UnlockSkin(SkinType::NIGHT, 300));
  EXPECT_FALSE(data->MeetBuyCondition());
  EXPECT_TRUE(data->UseSkin(SkinType::NIGHT));
  EXPECT_EQ(data->UseSkinType(), SkinType::NIGHT);
}

TEST_F(GameDataRulesTest, CoinsCollectAndDoubleThroughTheBoard) {
  GameDataManager* data = StartPlayerData();
  data->AddMoney(10);
  // Collecting adds one coin to the total and one to the counter of the current game. The 10 from
  // AddMoney went to the total only, so GetMoney is 1.
  data->CollectMoney();
  EXPECT_EQ(data->Money(), 11);
  EXPECT_EQ(data->GetMoney(), 1);
  // Adds a fixed 6000 coins: 11 becomes 6011.
  data->addmoney();
  EXPECT_EQ(data->Money(), 6011);

  FakeBoard* board = AddBoard();
  auto* anim = engine::CreateObject("UI")->AddComponent<FakeMoneyAnim>();
  board->money = 7;
  // The 7 coins on the board are added to the total once more (6011 + 7 = 6018), and the board
  // then shows 14. The animation gets the 7 that were gained, not the doubled amount.
  data->DoubleMoney();
  EXPECT_EQ(data->Money(), 6018);
  EXPECT_EQ(board->money, 14);
  ASSERT_EQ(anim->calls.size(), 1u);
  EXPECT_EQ(anim->calls[0], std::make_pair(true, 7));
}

TEST_F(GameDataRulesTest, LevelOperationsStayWithinTheLastLevelOrLog) {
  GameDataManager* data = StartPlayerData();
  data->ComingNextLevel();
  EXPECT_EQ(data->GameLevel(), 2);
  // MaxLevel is 50, and going on from there stays at 50 instead of moving to 51.
  data->SelectLevel(GameDataManager::MaxLevel);
  data->ComingNextLevel();
  EXPECT_EQ(data->GameLevel(), 50);
  EXPECT_FALSE(Logged("GameDataManager.SelectLevel error param num 50"));

  // A level past the last one is logged but still taken over and stored. ComingNextLevel then
  // leaves the 60 as it is.
  data->SelectLevel(60);
  EXPECT_EQ(data->GameLevel(), 60);
  EXPECT_TRUE(Logged("GameDataManager.SelectLevel error param num 60"));
  data->ComingNextLevel();
  EXPECT_EQ(data->GameLevel(), 60);
  runtime().Step();
  ExpectStored("GAMELEVEL", "int", "60");
}

TEST_F(GameDataRulesTest, VideoCountersRestartOnANewDay) {
  struct Case {
    int day;
    int gameDay;
    int second;  // value of the second call
    bool common;
  };
  // The second call reaches 2 when both days are equal or m_GameDay is 0. With 3 and 4 the days
  // differ, so the count starts over and gives 1 again.
  for (Case c : {Case{0, 0, 2, true}, Case{3, 3, 2, true}, Case{3, 0, 2, true}, Case{3, 4, 1, false}}) {
    SCOPED_TRACE(testing::Message() << c.day << " " << c.gameDay);
    GameDataManager* data = StartPlayerData();
    data->m_Day = c.day;
    data->m_GameDay = c.gameDay;
    // The six counters share one signature, so a pointer to member runs the same two checks on
    // each.
    for (int (GameDataManager::*count)() : {&GameDataManager::ContineuVideo, &GameDataManager::BigEndVideo,
                                            &GameDataManager::ResumVideo, &GameDataManager::PauseVideo,
                                            &GameDataManager::OpenVideo, &GameDataManager::MiddleVideo}) {
      EXPECT_EQ((data->*count)(), 1);
      EXPECT_EQ((data->*count)(), c.second);
    }
    EXPECT_EQ(data->CommonDay(), c.common);
    EXPECT_EQ(data->GameDay(), 1);
    EXPECT_FALSE(data->MeetDayTwoCondition());
    // MeetDayTwoCondition counts its own call even when it returns false. The twelve video calls
    // above do not add to this counter.
    EXPECT_EQ(data->m_VideoTime, 1);
    Relaunch();
  }
}

TEST_F(GameDataRulesTest, CountersSeededAtTheirLimitStayThereAndAreSavedSo) {
  const std::string kMax = std::to_string(INT_MAX);
  const std::vector<std::string> keys = {"MONEY",     "GETMONEY",    "ONTINUEVIDEO", "BIGENDVIDEO",
                                         "RESUMEVIDEO", "PAUSEVIDEO", "OPENVIDEO",    "DAYTWOSEND"};
  std::map<std::string, engine::PrefValue> seed;
  // Every counter starts at INT_MAX, where one more plain addition would be a signed overflow,
  // which is undefined in C++.
  for (const std::string& key : keys) seed[key] = INT_MAX;
  Seed(seed);
  GameDataManager* data = StartPlayerData();

  data->CollectMoney();
  FakeBoard* board = AddBoard();
  // Doubling is the harder case: both the board's amount and the total must stop at the limit.
  board->money = INT_MAX;
  data->DoubleMoney();
  EXPECT_EQ(board->money, INT_MAX);
  for (int (GameDataManager::*count)() : {&GameDataManager::ContineuVideo, &GameDataManager::BigEndVideo,
                                          &GameDataManager::ResumVideo, &GameDataManager::PauseVideo,
                                          &GameDataManager::OpenVideo})
    EXPECT_EQ((data->*count)(), INT_MAX);
  data->MeetDayTwoCondition();
  EXPECT_EQ(data->Money(), INT_MAX);
  EXPECT_EQ(data->GetMoney(), INT_MAX);

  // A save on app pause keeps the running game. An ended game would store GETMONEY as 0, and its
  // limit could not be checked.
  data->SaveDataForAppPause(0, false);
  runtime().Step();
  for (const std::string& key : keys) ExpectStored(key, "int", kMax);
}

}  // namespace
}  // namespace shooter_test
