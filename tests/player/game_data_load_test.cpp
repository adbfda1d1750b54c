// Loading the player data: first-launch defaults, older keys, stored board and skins.
#include <algorithm>

#include "player/game_data_test_env.h"

namespace shooter_test {
namespace {

using GameDataLoadTest = ShooterDataTest;

// With nothing stored, every getter must give its built-in default. The other tests here follow
// one cycle: Seed writes keys, StartPlayerData loads them as a launch does, and Relaunch ends the
// round but keeps the store, so a later round sees old keys unless it overwrites or deletes them.
TEST_F(GameDataLoadTest, FirstLaunchWithEmptyStoreGivesDefaults) {
  GameDataManager* data = StartPlayerData();

  EXPECT_EQ(data->Money(), 0);
  EXPECT_EQ(data->MaxScore(), 0);
  EXPECT_EQ(data->Score(), 0);
  EXPECT_TRUE(data->Audio());
  EXPECT_TRUE(data->PhoneShake());
  EXPECT_TRUE(data->AD());
  EXPECT_FALSE(data->Course());
  EXPECT_EQ(data->GameMode(), 0);
  // Levels count from 1, unlike the score, coin and mode values, which start at 0.
  EXPECT_EQ(data->GameLevel(), 1);
  // Mode 0 is the default, so these are its tuning values: speed 2.4 and hit value 12.
  EXPECT_FLOAT_EQ(data->DownSpeed(), 2.4f);
  EXPECT_FLOAT_EQ(data->m_DownSpeedDef, 2.4f);
  EXPECT_FLOAT_EQ(data->HitValue(), 12.0f);
  EXPECT_FLOAT_EQ(data->CombineValue(), 6.0f);
  EXPECT_FLOAT_EQ(data->DownValue(), 0.0f);
  EXPECT_EQ(data->BrickCount(), 0);
  EXPECT_TRUE(data->BricksInfo().empty());
  EXPECT_TRUE(data->BrickNumDic().empty());
  EXPECT_EQ(data->m_GALoginState, 1);
  // Both getters are the inverse of their stored marker: true until the marker becomes 1, as
  // GAOpen and GAFirstShoot make it.
  EXPECT_TRUE(data->ProcessOpen());
  EXPECT_TRUE(data->ProcessFirstShoot());
  EXPECT_FALSE(data->BoolContiueGame());
  EXPECT_EQ(data->UseSkinType(), SkinType::NOTEBOOK);
  // Every configured free skin is owned, the others are not; unlisted skins are unknown.
  EXPECT_TRUE(data->SkinState(SkinType::DAY));
  EXPECT_TRUE(data->SkinState(SkinType::NOTEBOOK));
  EXPECT_FALSE(data->SkinState(SkinType::NIGHT));
  EXPECT_FALSE(data->SkinState(SkinType::Wooden));
  EXPECT_FALSE(data->m_SkinListState.contains(SkinType::CoolSummer));
  // Five is the size of the default skin list. Skins that are configured but not owned have an
  // entry too, holding false.
  EXPECT_EQ(data->m_SkinListState.size(), 5u);
}

TEST_F(GameDataLoadTest, BestScoreIsTheLargerOfBothKeysAndIsSavedUnderTheNewKey) {
  struct Case {
    int newKey;
    int oldKey;
    int best;
  };
  // The larger value wins whichever key holds it: 500 and 900 give 900, 700 and 300 give 700. With
  // 0 under the new key the old 42 is still found.
  for (Case c : {Case{500, 900, 900}, Case{700, 300, 700}, Case{0, 42, 42}}) {
    SCOPED_TRACE(c.newKey);
    Seed({{"MAXSCORE", c.newKey}, {"MaxScore", c.oldKey}});
    GameDataManager* data = StartPlayerData();
    EXPECT_EQ(data->MaxScore(), c.best);
    // The score of 10 is below every best score here, so the save writes the loaded best
    // unchanged.
    data->SaveDataForGameOver(10, 2, false);
    runtime().Step();
    ExpectStored("MAXSCORE", "int", std::to_string(c.best));
    // The old key is only read. It keeps its value even after the best score has moved to the new
    // key.
    ExpectStored("MaxScore", "int", std::to_string(c.oldKey));
    Relaunch();
  }
}

TEST_F(GameDataLoadTest, StoredBoardIsReadOnlyWhenBrickCountIsPositive) {
  // Columns are stored under their plain number. Column 2 has no key at all, column 1 has an empty
  // text, and column 3 mixes a word with a number that has a leading space.
  Seed({{"0", std::string("8:2:16")},
        {"1", std::string("")},
        {"3", std::string("x:4: 32")},
        {"BRICKNUMDIC", std::string("1:x:3")}});
  struct Case {
    int brickCount;
    bool read;
  };
  // The columns and the tally stay in the store through all rounds. Only BRICKCOUNT changes, so it
  // alone decides whether they are read.
  for (Case c : {Case{0, false}, Case{-3, false}, Case{4, true}}) {
    SCOPED_TRACE(c.brickCount);
    Seed({{"BRICKCOUNT", c.brickCount}});
    GameDataManager* data = StartPlayerData();
    // The count is kept as stored, even when it is negative; it is not raised to 0.
    EXPECT_EQ(data->BrickCount(), c.brickCount);
    if (!c.read) {
      EXPECT_TRUE(data->BricksInfo().empty());
      EXPECT_TRUE(data->BrickNumDic().empty());
    } else {
      // Empty texts create no column; a part that is no number is skipped.
      std::map<int, std::vector<int>> expected{{0, {8, 2, 16}}, {3, {4, 32}}};
      EXPECT_EQ(data->BricksInfo(), expected);
      // Tally parts go to 2, 4, 8 by position.
      std::map<int, int> tally{{2, 1}, {8, 3}};
      // The x in "1:x:3" is skipped but still uses up its position. So 3 goes to key 8, and key 4
      // gets no entry.
      EXPECT_EQ(data->BrickNumDic(), tally);
    }
    Relaunch();
  }
}

TEST_F(GameDataLoadTest, LoadingAgainLeavesNothingOfTheEarlierBoard) {
  // BRICKCOUNT counts bricks, not columns: two in column 0 and one in column 4 make 3. The
  // thirteen tally parts fill the keys 2 to 8192.
  Seed({{"BRICKCOUNT", 3}, {"0", std::string("2:4")}, {"4", std::string("8")},
        {"BRICKNUMDIC", std::string("1:2:3:4:5:6:7:8:9:10:11:12:13")}});
  GameDataManager* data = StartPlayerData();
  ASSERT_EQ(data->BrickNumDic().size(), 13u);
  // A shorter tally replaces the whole tally, not only its first keys.
  Seed({{"BRICKNUMDIC", std::string("9")}, {"4", std::string("")}});
  // This loads again into the same live object, so anything not cleared first would show up next
  // to the new values.
  data->Load();
  EXPECT_EQ(data->BrickNumDic(), (std::map<int, int>{{2, 9}}));
  EXPECT_EQ(data->BricksInfo(), (std::map<int, std::vector<int>>{{0, {2, 4}}}));
  // No stored board any more: neither board nor tally stays.
  Seed({{"BRICKCOUNT", 0}});
  // Column 0 still has its text in the store. The zero count alone must empty both maps.
  data->Load();
  EXPECT_TRUE(data->BricksInfo().empty());
  EXPECT_TRUE(data->BrickNumDic().empty());
}

TEST_F(GameDataLoadTest, MissingTallyWithStoredBoardGivesThirteenZeroKeys) {
  for (bool absent : {true, false}) {
    SCOPED_TRACE(absent);
    Seed({{"BRICKCOUNT", 2}, {"2", std::string("4:4")}});
    if (absent) {
      // Seed can only write keys, so the absent case needs a direct delete, and its commit must
      // succeed before the launch reads the store.
      store().Delete("BRICKNUMDIC");
      ASSERT_TRUE(store().Commit());
    } else {
      Seed({{"BRICKNUMDIC", std::string("")}});
    }
    GameDataManager* data = StartPlayerData();
    std::map<int, int> expected;
    // Doubling from 2 to 8192 gives thirteen keys. They are all present with 0 here, while a short
    // tally such as "9" creates only the keys it has parts for.
    for (int n = 2; n <= 8192; n *= 2) expected[n] = 0;
    EXPECT_EQ(data->BrickNumDic(), expected);
    EXPECT_EQ(data->BrickNumDic().size(), 13u);
    Relaunch();
  }
}

TEST_F(GameDataLoadTest, UnlockSkinTextMarksConfiguredSkinsOwned) {
  // Nothing is free here, so every owned state comes from the text.
  std::vector<SkinInfo> skins{SkinInfo(SkinType::DAY, SkinType::DAY, 10, ""),
                              SkinInfo(SkinType::NIGHT, SkinType::DAY, 20, ""),
                              SkinInfo(SkinType::NOTEBOOK, SkinType::DAY, 30, ""),
                              SkinInfo(SkinType::Wooden, SkinType::DAY, 40, "")};
  struct Case {
    std::string text;
    std::vector<SkinType> owned;
  };
  // The parts may be numbers or names: 1 is DAY, 2 is NIGHT, 4 is NOTEBOOK and 7 is Wooden. In the
  // third text the empty part, junk and 99 are skipped without stopping the parts after them.
  std::vector<Case> cases{
      {":1:4", {SkinType::DAY, SkinType::NOTEBOOK}},
      {"", {}},
      {":NIGHT::junk:99:7", {SkinType::NIGHT, SkinType::Wooden}},
      // NEON (3) is not configured: ignored.
      {":3", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Seed({{"UNLOCKSKIN", c.text}});
    GameDataManager* data = StartPlayerData(skins);
    // Every configured skin is checked, so a skin that was wrongly marked as owned fails as well
    // as one that was missed.
    for (const SkinInfo& info : skins) {
      bool expected = std::find(c.owned.begin(), c.owned.end(), info.m_Type) != c.owned.end();
      EXPECT_EQ(data->SkinState(info.m_Type), expected) << SkinTypeName(info.m_Type);
    }
    EXPECT_FALSE(data->SkinState(SkinType::NEON));
    EXPECT_FALSE(data->UseSkin(SkinType::NEON));
    Relaunch();
  }
}

TEST_F(GameDataLoadTest, StoredSkinInUseSurvivesWhenStillOwned) {
  struct Case {
    std::string stored;
    std::string unlocked;
    SkinType inUse;
  };
  // The stored skin is kept only if it is configured and owned. NIGHT needs ":2" for that, DAY is
  // free, and everything else falls back to NOTEBOOK.
  std::vector<Case> cases{
      {"NIGHT", ":2", SkinType::NIGHT},
      {"NIGHT", "", SkinType::NOTEBOOK},
      {"DAY", "", SkinType::DAY},
      {"Bogus", "", SkinType::NOTEBOOK},
      {"CoolSummer", ":5", SkinType::NOTEBOOK},  // not configured
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Both keys are written in every round. Otherwise the ":2" of the first round would still
    // unlock NIGHT in the second.
    Seed({{"USESKIN", c.stored}, {"UNLOCKSKIN", c.unlocked}});
    EXPECT_EQ(StartPlayerData()->UseSkinType(), c.inUse);
    Relaunch();
  }
}

TEST_F(GameDataLoadTest, LoadedModeSetsTheTuningValues) {
  struct Case {
    int mode;
    float speedDef;
    float hit;
  };
  for (Case c : {Case{0, 2.4f, 12.0f}, Case{1, 2.7f, 10.0f}, Case{2, 2.7f, 10.0f}}) {
    SCOPED_TRACE(c.mode);
    // The round before stored a speed of 3.24, which would hide the default of the next mode.
    store().Delete("DOWNSPEED");
    Seed({{"GAMEMODE", c.mode}});
    GameDataManager* data = StartPlayerData();
    EXPECT_FLOAT_EQ(data->DownSpeed(), c.speedDef);
    EXPECT_FLOAT_EQ(data->m_DownSpeedDef, c.speedDef);
    EXPECT_FLOAT_EQ(data->HitValue(), c.hit);
    // A stored speed wins over the default.
    Seed({{"DOWNSPEED", 3.24f}});
    data->Load();
    EXPECT_FLOAT_EQ(data->DownSpeed(), 3.24f);
    Relaunch();
  }
}

TEST_F(GameDataLoadTest, DuplicateSkinInTheListKeepsTheFirstEntry) {
  // The two entries differ in price: the first costs 50 and the second is free. If the later one
  // won, NIGHT would be owned from the start.
  std::vector<SkinInfo> skins{SkinInfo(SkinType::NIGHT, SkinType::DAY, 50, ""),
                              SkinInfo(SkinType::NIGHT, SkinType::DAY, 0, "")};
  GameDataManager* data = StartPlayerData(skins);
  EXPECT_FALSE(data->SkinState(SkinType::NIGHT));
  EXPECT_TRUE(Logged("GameDataManager.Init skin listed twice: NIGHT"));
  // A second Init (the accessor and the flow controller both call it) changes nothing.
  data->m_Money = 50;
  ASSERT_TRUE(data->UnlockSkin(SkinType::NIGHT, 50));
  // The bought skin must survive. A second Init that rebuilt the states from the prices would mark
  // NIGHT as not owned again.
  data->Init();
  EXPECT_TRUE(data->SkinState(SkinType::NIGHT));
}

}  // namespace
}  // namespace shooter_test
