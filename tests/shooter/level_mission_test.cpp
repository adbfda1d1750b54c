// Mission tests of level mode against the board.
#include "shooter/level_test_env.h"

namespace shooter_test {
namespace {

class LevelMissionTest : public LevelTest {
 protected:
  // One level with the given mission; level mode on; a scripted board.
  GameLevelManger* Prepare(int type, const std::string& detail) {
    // The detail text is pasted into the JSON unescaped, so it must hold no quotes or backslashes.
    std::string table = R"({"Data": [{"Level": 1, "Picture": "2,4", "type": )" + std::to_string(type) +
                        R"(, "detail": ")" + detail + R"("}]})";
    UseTable(table.c_str());
    data_ = StartPlayerData();
    // Mode 2 is level mode. In modes 0 and 1 CheckGameWin answers false whatever the board holds,
    // so no mission could be tested there.
    data_->GameModeInit(2);
    board_ = AddBoard();
    GameLevelManger* levels = StartLevels();
    levels->RefreshLevelData(1);
    return levels;
  }

  GameDataManager* data_ = nullptr;
  FakeBoard* board_ = nullptr;
};

// A case fills either columns (position and exist missions) or tally (merge missions); the other
// map stays empty.
struct BoardCase {
  const char* name;
  std::map<int, std::vector<int>> columns;
  std::map<int, int> tally;
  bool win;
};

TEST_F(LevelMissionTest, PositionNeedsTheNumberAtEveryDemandedCell) {
  // Cell 2 (row 0, column 2) must be 64; cell 8 (row 1, column 3) must be 8.
  std::vector<BoardCase> cases{
      {"met", {{2, {64, 4}}, {3, {2, 8, 16}}}, {}, true},
      {"column shorter than the row", {{2, {64}}, {3, {2}}}, {}, false},
      {"different number", {{2, {32}}, {3, {2, 8}}}, {}, false},
      {"column missing", {{3, {2, 8}}}, {}, false},
      {"empty board", {}, {}, false},
  };
  // The list runs row by row over five columns, so entry 8 is row 8 / 5 = 1, column 8 % 5 = 3.
  // Zero and empty entries demand nothing: the first case wins although column 0 is missing.
  GameLevelManger* levels = Prepare(1, "0,0,64,,,,,,8");
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    board_->columns = c.columns;
    EXPECT_EQ(levels->CheckGameWin(), c.win);
  }
}

TEST_F(LevelMissionTest, ExistnumCountsBricksOfEachNumberOnTheWholeBoard) {
  // Two 8s and one 16.
  std::vector<BoardCase> cases{
      {"met across columns", {{0, {8, 2}}, {3, {16}}, {4, {4, 8}}}, {}, true},
      {"one 8 only", {{0, {8, 16}}}, {}, false},
      {"no 16", {{0, {8, 8}}}, {}, false},
      {"more than enough", {{1, {8, 8, 8, 16, 16}}}, {}, true},
  };
  // The detail is number,count pairs: 8 twice, 16 once. Counts are minimums, so three 8s and two
  // 16s also win.
  GameLevelManger* levels = Prepare(3, "8,2,16,1");
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    board_->columns = c.columns;
    EXPECT_EQ(levels->CheckGameWin(), c.win);
  }
}

TEST_F(LevelMissionTest, MergenumReadsTheBoardTally) {
  std::vector<BoardCase> cases{
      {"met", {}, {{4, 3}, {8, 1}}, true},
      {"one short", {}, {{4, 2}, {8, 1}}, false},
      {"missing number", {}, {{4, 3}}, false},
  };
  // The board's columns stay empty here, so a win can only come from the tally of merges.
  GameLevelManger* levels = Prepare(2, "4,3,8,1");
  for (const BoardCase& c : cases) {
    SCOPED_TRACE(c.name);
    board_->tally = c.tally;
    EXPECT_EQ(levels->CheckGameWin(), c.win);
  }
}

TEST_F(LevelMissionTest, MissionsCountOnlyInLevelMode) {
  GameLevelManger* levels = Prepare(3, "8,1");
  board_->columns = {{0, {8}}};
  EXPECT_TRUE(levels->CheckGameWin());
  for (int mode : {0, 1}) {
    // The board still meets the mission, so only the mode can turn the answer to false.
    data_->GameModeInit(mode);
    EXPECT_FALSE(levels->CheckGameWin()) << mode;
  }
  EXPECT_FALSE(levels->CheckGameOver());
}

TEST_F(LevelMissionTest, AnotherMissionKindIsWonAtOnce) {
  GameLevelManger* levels = Prepare(5, "8,1");
  EXPECT_TRUE(levels->m_MissionData.empty());
  // No demands were parsed, so none can fail, and even a board without bricks wins.
  EXPECT_TRUE(levels->CheckGameWin());
}

}  // namespace
}  // namespace shooter_test
