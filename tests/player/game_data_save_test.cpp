// The save of the player data: exact stored rows in the SQLite file, and round trips.
#include "player/game_data_test_env.h"

namespace shooter_test {
namespace {

using GameDataSaveTest = ShooterDataTest;

// The stored rows must mirror the live board, not what was loaded. The tests of this file share
// one path: change the data, save, Step so that the rows reach the file, then compare both the
// type and the text of each row.
TEST_F(GameDataSaveTest, KeptGameStoresTheBoardColumnsAndDeletesMissingOnes) {
  // Columns 1 and 3 are left over from an earlier save and are not on the board below, so this
  // save has to delete them.
  Seed({{"1", std::string("64:64")}, {"3", std::string("2")}});
  GameDataManager* data = StartPlayerData();
  FakeBoard* board = AddBoard();
  // Column 2 exists but is empty, so it is stored as an empty text rather than deleted.
  board->columns = {{0, {8, 2, 16}}, {2, {}}, {4, {4}}};
  // The tally key 3 is not one of the powers of two from 2 to 8192, so its 99 must not appear in
  // the stored text.
  board->tally = {{2, 1}, {4, 2}, {8192, 7}, {3, 99}};
  board->downValue = 37.5f;
  data->m_DownSpeed = 3.24f;
  data->m_isOpenAchieve = 1;
  data->m_getMoney = 9;

  // State 0 keeps the game going, so the board is stored and the game is not counted as finished.
  data->SaveDataForGameOver(1234, 0, true);
  runtime().Step();

  ExpectStored("0", "string", "8:2:16");
  ExpectStored("2", "string", "");
  ExpectStored("4", "string", "4");
  EXPECT_FALSE(Row("1").has_value());
  EXPECT_FALSE(Row("3").has_value());
  // The number of bricks and not of columns: 3 + 0 + 1.
  ExpectStored("BRICKCOUNT", "int", "4");
  // Thirteen places for 2 to 8192, with 0 where the board has no entry. The 7 for 8192 therefore
  // comes last.
  ExpectStored("BRICKNUMDIC", "string", "1:2:0:0:0:0:0:0:0:0:0:0:7");
  ExpectStoredFloat("DOWNVALUE", 37.5f);
  ExpectStoredFloat("DOWNSPEED", 3.24f);
  ExpectStored("C_ISOPENACHIEVE", "int", "1");
  ExpectStored("GETMONEY", "int", "9");
  ExpectStored("SCORE", "int", "1234");
  ExpectStored("BOOLCONTINUEGAME", "int", "1");
  EXPECT_EQ(data->Score(), 1234);
  EXPECT_EQ(data->BrickCount(), 4);
  // Nothing counts as finished while the game goes on.
  ExpectStored("NORMALMAXGAMETIMES", "int", "0");
  ExpectStored("GRADETIMERNEW", "int", "0");

  // The next launch restores exactly that board.
  Relaunch();
  data = StartPlayerData();
  // The empty column 2 does not come back, because an empty text creates no column when loading.
  std::map<int, std::vector<int>> columns{{0, {8, 2, 16}}, {4, {4}}};
  EXPECT_EQ(data->BricksInfo(), columns);
  EXPECT_EQ(data->BrickNumDic().at(8192), 7);
  EXPECT_EQ(data->BrickNumDic().size(), 13u);
  EXPECT_FLOAT_EQ(data->DownValue(), 37.5f);
  EXPECT_FLOAT_EQ(data->DownSpeed(), 3.24f);
  EXPECT_EQ(data->Score(), 1234);
  EXPECT_TRUE(data->BoolContiueGame());
}

TEST_F(GameDataSaveTest, EndedGameDropsTheBoardAndCountsTheGame) {
  struct Case {
    int state;
    bool continueGame;
    int mode;
    bool counted;
  };
  // A finished game counts unless state 2 comes with the continue flag. State 1 counts even with
  // that flag set.
  std::vector<Case> cases{
      {2, false, 0, true}, {2, true, 0, false}, {1, true, 0, true}, {2, false, 1, true}, {2, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " continue " << c.continueGame << " mode " << c.mode);
    // Every key is written again in each round, since the save of the round before changed most of
    // them.
    Seed({{"GAMEMODE", c.mode}, {"MAXSCORE", 500}, {"SCORE", 300}, {"BRICKCOUNT", 2}, {"0", std::string("2:4")},
          {"BRICKNUMDIC", std::string("5")}, {"DOWNVALUE", 12.0f}, {"GETMONEY", 3}, {"C_ISOPENACHIEVE", 2},
          {"NORMALMAXGAMETIMES", 4}, {"HARDMAXGAMETIMES", 6}, {"GRADETIMERNEW", 8}, {"BOOLCONTINUEGAME", 1}});
    GameDataManager* data = StartPlayerData();
    // The board still holds bricks when the game ends. None of them may reach the store, so
    // BRICKCOUNT must be 0 and not 3.
    AddBoard()->columns = {{0, {2, 4, 8}}};
    data->m_DownSpeed = 4.0f;
    // Taken before the save, because the base depends on the mode. The stored speed must return to
    // it from 4.0.
    float base = data->m_DownSpeedDef;

    data->SaveDataForGameOver(800, c.state, c.continueGame);
    runtime().Step();

    ExpectStored("SCORE", "int", "0");
    ExpectStored("MAXSCORE", "int", "800");
    ExpectStored("BRICKCOUNT", "int", "0");
    ExpectStoredFloat("DOWNVALUE", 0.0f);
    ExpectStoredFloat("DOWNSPEED", base);
    ExpectStored("GETMONEY", "int", "0");
    ExpectStored("C_ISOPENACHIEVE", "int", "0");
    ExpectStored("BOOLCONTINUEGAME", "int", "0");
    // The column keys and the tally stay; they are not read while BRICKCOUNT is 0.
    ExpectStored("0", "string", "2:4");
    ExpectStored("BRICKNUMDIC", "string", "5");
    // Mode 0 adds to the normal counter (4 to 5), modes 1 and 2 to the hard one (6 to 7).
    // GRADETIMERNEW goes from 8 to 9 in any mode.
    int step = c.counted ? 1 : 0;
    ExpectStored("NORMALMAXGAMETIMES", "int", std::to_string(4 + (c.mode == 0 ? step : 0)));
    ExpectStored("HARDMAXGAMETIMES", "int", std::to_string(6 + (c.mode != 0 ? step : 0)));
    ExpectStored("GRADETIMERNEW", "int", std::to_string(8 + step));
    EXPECT_EQ(data->Score(), 0);
    EXPECT_EQ(data->MaxScore(), 800);
    EXPECT_EQ(data->BrickCount(), 0);
    EXPECT_EQ(data->GetMoney(), 0);
    EXPECT_EQ(data->IsOpenAchieve(), 0);
    EXPECT_FLOAT_EQ(data->DownSpeed(), base);
    // What the board would copy for a new game holds no trace of the finished one.
    EXPECT_TRUE(data->BricksInfo().empty());
    EXPECT_FLOAT_EQ(data->DownValue(), 0.0f);

    // A lower score leaves the best score.
    data->SaveDataForGameOver(100, 2, false);
    runtime().Step();
    ExpectStored("MAXSCORE", "int", "800");
    Relaunch();
  }
}

TEST_F(GameDataSaveTest, EverySaveWritesTheWholeRecordInItsFormats) {
  GameDataManager* data = StartPlayerData();
  // The number fields get different values, mostly 1 to 12, so a value written under the wrong key
  // shows up in the table below.
  data->m_Money = 250;
  data->m_ContinueVideo = 1;
  data->m_BigEndVideo = 2;
  data->m_ResumVideo = 3;
  data->m_PauseVideo = 4;
  data->m_OpenVideo = 5;
  data->m_HardStartTimes = 6;
  data->m_Day = 7;
  data->m_GameDay = 8;
  data->m_VideoTime = 9;
  data->m_process2048 = 10;
  data->m_process4096 = 11;
  data->m_process8192 = 12;
  data->m_process_cover = true;
  data->m_ProcessOpen = 1;
  data->m_ProcessFirstShoot = 1;
  data->GradeIt();
  data->NoAD();
  data->AudioState(false);
  data->PhoneShakeState(false);
  // Adds just the price of the skin bought next, so 250 + 300 - 300 leaves the 250 that the table
  // expects.
  data->m_Money += 300;
  ASSERT_TRUE(data->UnlockSkin(SkinType::NIGHT, 300));
  ASSERT_TRUE(data->UseSkin(SkinType::NIGHT));

  // State 2 with the continue flag is not a counted game, so both game counters and GRADETIMERNEW
  // stay 0 in the rows below.
  data->SaveDataForGameOver(0, 2, true);
  runtime().Step();

  struct Expected {
    const char* key;
    const char* type;
    const char* text;
  };
  // Booleans are stored as the integers 0 and 1, and the skin in use by name. Owned skins are
  // numbers with a colon before each: ":1:2:4" is DAY, NIGHT and NOTEBOOK.
  std::vector<Expected> rows{
      {"MONEY", "int", "250"},          {"ONTINUEVIDEO", "int", "1"},   {"BIGENDVIDEO", "int", "2"},
      {"RESUMEVIDEO", "int", "3"},      {"PAUSEVIDEO", "int", "4"},     {"OPENVIDEO", "int", "5"},
      {"GALOGINSTATE", "int", "1"},     {"NORMALMAXGAMETIMES", "int", "0"}, {"HARDMAXGAMETIMES", "int", "0"},
      {"HARDSTARTTIMES", "int", "6"},   {"DAY", "int", "7"},            {"GRADE", "int", "1"},
      {"GRADETIMERNEW", "int", "0"},    {"AD", "int", "0"},             {"AUDIO", "int", "0"},
      {"PHONESHAKE", "int", "0"},       {"USESKIN", "string", "NIGHT"}, {"PROCESSOPEN", "int", "1"},
      {"C_PROCESSFIRSTSHOOT", "int", "1"}, {"C_PROCESS_2048", "int", "10"}, {"C_PROCESS_4096", "int", "11"},
      {"C_PROCESS_8192", "int", "12"},  {"PROCESS_COVER", "int", "1"},  {"GAMEDAY", "int", "8"},
      {"DAYTWOSEND", "int", "9"},       {"UNLOCKSKIN", "string", ":1:2:4"},
  };
  for (const Expected& row : rows) ExpectStored(row.key, row.type, row.text);
  // Keys stored at once by their own operations are not part of the save.
  EXPECT_FALSE(Row("COURSE").has_value());
  EXPECT_FALSE(Row("GAMEMODE").has_value());
  EXPECT_FALSE(Row("FIRSTTOUCH").has_value());

  // Read back by the next launch.
  Relaunch();
  data = StartPlayerData();
  EXPECT_EQ(data->Money(), 250);
  EXPECT_TRUE(data->SkinState(SkinType::NIGHT));
  EXPECT_EQ(data->UseSkinType(), SkinType::NIGHT);
  EXPECT_FALSE(data->AD());
  EXPECT_FALSE(data->Audio());
  EXPECT_FALSE(data->PhoneShake());
  EXPECT_TRUE(data->Grade());
  EXPECT_TRUE(data->m_process_cover);
  // The stored marker is 1, and ProcessOpen() returns its inverse.
  EXPECT_FALSE(data->ProcessOpen());
  EXPECT_EQ(data->m_process4096, 11);
  EXPECT_EQ(data->HardStartGameTimes(), 6);
  EXPECT_EQ(data->m_PauseVideo, 4);
  EXPECT_EQ(data->m_VideoTime, 9);
}

TEST_F(GameDataSaveTest, MarkersAreStoredAtOnceAndSurviveARelaunch) {
  GameDataManager* data = StartPlayerData();
  // No save is called in this test. Each of these operations writes its own key, and a single Step
  // must be enough to bring them all to the file.
  data->CompleteCourse();
  data->GAOpen();
  data->GAFirstShoot();
  data->GAFirstTouch();
  data->GameModeInit(1);
  data->SelectLevel(7);
  runtime().Step();
  ExpectStored("COURSE", "int", "1");
  ExpectStored("PROCESSOPEN", "int", "1");
  ExpectStored("C_PROCESSFIRSTSHOOT", "int", "1");
  ExpectStored("FIRSTTOUCH", "int", "1");
  ExpectStored("GAMEMODE", "int", "1");
  ExpectStored("GAMELEVEL", "int", "7");

  Relaunch();
  data = StartPlayerData();
  EXPECT_TRUE(data->Course());
  EXPECT_FALSE(data->ProcessOpen());
  EXPECT_FALSE(data->ProcessFirstShoot());
  // This one is read as the raw field, so it is 1, while the two getters above turn their markers
  // around.
  EXPECT_EQ(data->m_isFirstTouch, 1);
  EXPECT_EQ(data->GameMode(), 1);
  EXPECT_EQ(data->GameLevel(), 7);
}

TEST_F(GameDataSaveTest, HardGameKeepsItsBaseSpeedAcrossALaunch) {
  GameDataManager* data = StartPlayerData();
  data->GameModeInit(1);
  runtime().Step();
  Relaunch();
  // The new object gets mode 1 from the store and with it the base of 2.7. With the base of mode 0
  // the next step would give 2.88 instead of 3.24.
  data = StartPlayerData();
  AddBoard();
  data->SetDownSpeed(2048);
  EXPECT_FLOAT_EQ(data->DownSpeed(), 1.2f * 2.7f);
  data->SaveDataForGameOver(10, 2, false);
  runtime().Step();
  // The ended game stores the base of the hard mode, neither the raised 3.24 nor the 2.4 of mode
  // 0.
  ExpectStoredFloat("DOWNSPEED", 2.7f);
}

TEST_F(GameDataSaveTest, KeptSaveWithoutABoardStoresNoBoard) {
  // A leftover column that nothing on screen backs any more. BRICKCOUNT is not set, so it is not
  // loaded either.
  Seed({{"0", std::string("2:4")}});
  GameDataManager* data = StartPlayerData();
  // With no board in the scene the save still runs to its end: it deletes the old column, stores a
  // zero count and thirteen zeros, and logs the missing board. The score of 50 is kept all the
  // same.
  data->SaveDataForAppPause(50, false);
  runtime().Step();
  EXPECT_FALSE(Row("0").has_value());
  ExpectStored("BRICKCOUNT", "int", "0");
  ExpectStored("BRICKNUMDIC", "string", "0:0:0:0:0:0:0:0:0:0:0:0:0");
  ExpectStored("SCORE", "int", "50");
  ExpectStored("BOOLCONTINUEGAME", "int", "0");
  EXPECT_TRUE(Logged("GameDataManager.saveGamingMap no board to save"));
}

TEST_F(GameDataSaveTest, ClearDeletesEveryStoredKey) {
  // The key "other" is not one of the player data's own, so its removal shows that Clear empties
  // the whole store.
  Seed({{"MONEY", 5}, {"UNLOCKSKIN", std::string(":2")}, {"other", 1.5f}});
  GameDataManager* data = StartPlayerData();
  data->Clear();
  runtime().Step();
  EXPECT_FALSE(Row("MONEY").has_value());
  EXPECT_FALSE(Row("UNLOCKSKIN").has_value());
  EXPECT_FALSE(Row("other").has_value());
}

}  // namespace
}  // namespace shooter_test
