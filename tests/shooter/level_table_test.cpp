// Level table loading and level preparation.
#include "shooter/level_test_env.h"

namespace shooter_test {
namespace {

using LevelTableTest = LevelTest;

// Three rows carry levels 1, 2 and 4, so level 3 is a gap and level 4 lies above the row count.
// Level 2 has an empty Picture and level 4 an empty detail, which stop preparation at different
// steps.
constexpr const char* kThreeLevels = R"({"Data": [
  {"Level": 1, "Speedlevel": 2, "N2": 50, "N4": 30, "N8": 20, "N8192": 1, "Picture": "2,4,,8,16,32",
   "Time": 90.5, "type": 3, "detail": "8,2,16,1", "Reward": 15},
  {"Level": 2, "Speedlevel": 3, "Picture": "", "Time": 60, "type": 2, "detail": "4,3", "Reward": 20},
  {"Level": 4, "Speedlevel": 4, "Picture": "2,2", "Time": 30, "type": 1, "detail": "", "Reward": 40}
]})";

TEST_F(LevelTableTest, RowsAreIndexedByLevelAndBadRowsAreLoggedAndSkipped) {
  // Of the six rows, three survive. The second row for level 2 loses to the first, the text level
  // and the bare 5 are not usable rows, and the unknown key in the last row does no harm.
  UseTable(R"({"Data": [
    {"Level": 1, "Reward": 5, "Picture": "2"},
    {"Level": 2, "Reward": 7},
    {"Level": 2, "Reward": 99},
    {"Level": "three", "Reward": 1},
    5,
    {"Level": 3, "Unknown": true}
  ]})");
  StartPlayerData();
  GameLevelManger* levels = StartLevels();
  EXPECT_EQ(levels->LevelCount(), 3);
  EXPECT_EQ(levels->m_levelData.at(2).Reward, 7);
  // Absent keys keep the row's defaults.
  const ShootLevel& third = levels->m_levelData.at(3);
  EXPECT_EQ(third.Picture, "");
  EXPECT_EQ(third.Speedlevel, 0);
  EXPECT_FLOAT_EQ(third.Time, 0.0f);
  // A duplicate has its own message without the "row " prefix, so it is not part of the skipped
  // count below.
  EXPECT_TRUE(Logged("GameLevelManger.LoadJsonData level listed twice, value = 2"));
  int skipped = 0;
  for (const std::string& line : Logs())
    if (line.rfind("GameLevelManger.LoadJsonData row ", 0) == 0) ++skipped;
  EXPECT_EQ(skipped, 2);
}

TEST_F(LevelTableTest, MissingOrBrokenTableLeavesNoLevels) {
  // The cast gives the braced list a single element type; a bare nullptr beside string literals
  // would not compile.
  for (const char* text : {static_cast<const char*>(nullptr), "not json", R"({"Data": 5})", "{}", "[]"}) {
    SCOPED_TRACE(text ? text : "(no file)");
    UseTable(text);
    StartPlayerData();
    GameLevelManger* levels = StartLevels();
    EXPECT_EQ(levels->LevelCount(), 0);
    // Loading a broken table may log too. Clearing here leaves only what RefreshLevelData writes.
    ClearLogs();
    levels->RefreshLevelData(1);
    EXPECT_TRUE(Logged("GameLevelManger.GetLevelData args is error, value = 1"));
    EXPECT_EQ(levels->m_CurLevel, 0);
    Relaunch();
  }
}

TEST_F(LevelTableTest, PreparedLevelHoldsBoardWeightsMissionAndReward) {
  UseTable(kThreeLevels);
  StartPlayerData();
  GameLevelManger* levels = StartLevels();
  levels->RefreshLevelData(1);

  EXPECT_EQ(levels->m_CurLevel, 1);
  EXPECT_EQ(levels->m_CurSpeedLevel, 2);
  // The list holds all powers of two from 2 to 8192 in rising order. Keys absent from the row,
  // such as N16, appear with weight 0 instead of being left out.
  std::vector<ValuePer> weights{{2, 50}, {4, 30}, {8, 20}, {16, 0}, {32, 0}, {64, 0}, {128, 0},
                                {256, 0}, {512, 0}, {1024, 0}, {2048, 0}, {4096, 0}, {8192, 1}};
  EXPECT_EQ(levels->m_CurValuePercent, weights);
  // Picture is read row by row over five columns. Its sixth entry, 32, has index 5, so it goes to
  // column 0, row 1, on top of the 2. The empty third entry is kept as a 0 in column 2.
  std::map<int, std::vector<int>> board{{0, {2, 32}}, {1, {4}}, {2, {0}}, {3, {8}}, {4, {16}}};
  EXPECT_EQ(levels->CurBricksDic(), board);
  EXPECT_FLOAT_EQ(levels->m_CurOverTime, 90.5f);
  EXPECT_EQ(levels->CurMission(), Missiontype::Existnum);
  std::map<int, int> mission{{8, 2}, {16, 1}};
  EXPECT_EQ(levels->m_MissionData, mission);
  EXPECT_EQ(levels->CurReward(), 15);
}

// The expected values show the order of preparation: level number, board, time and mission kind,
// demands, and the reward last. An error leaves the later values as the previous level set them.
TEST_F(LevelTableTest, EachPreparationErrorIsLoggedAndEndsThePreparation) {
  UseTable(kThreeLevels);
  StartPlayerData();
  GameLevelManger* levels = StartLevels();
  levels->RefreshLevelData(1);
  const std::map<int, int> firstMission = levels->m_MissionData;

  struct Case {
    int level;
    const char* log;
    int curLevel;        // m_CurLevel afterwards
    bool boardKept;      // level 1's board still prepared
    float time;          // m_CurOverTime afterwards
    int reward;          // m_CurReward afterwards
  };
  // The cases share one manager and build on each other, so their order matters. The first four
  // fail before anything is changed and level 1 stays prepared. Level 2 must come last, because it
  // replaces the level number and empties the board before it stops at its Picture. Level 4 has a
  // row but exceeds the count of 3, while level 3 is in range and has no row.
  std::vector<Case> cases{
      {0, "GameLevelManger.GetLevelData args is error, value = 0", 1, true, 90.5f, 15},
      {-2, "GameLevelManger.GetLevelData args is error, value = -2", 1, true, 90.5f, 15},
      {4, "GameLevelManger.GetLevelData args is error, value = 4", 1, true, 90.5f, 15},
      {3, "GameLevelManger.GetLevelData m_levelData has not key, value = 3", 1, true, 90.5f, 15},
      {2, "GameLevelManger.RefreshLevelData json data Picture error,value =", 2, false, 90.5f, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    ClearLogs();
    levels->RefreshLevelData(c.level);
    // Comparing the whole log also proves that nothing further was reported after the first error.
    EXPECT_EQ(Logs(), std::vector<std::string>{c.log});
    EXPECT_EQ(levels->m_CurLevel, c.curLevel);
    EXPECT_EQ(!levels->CurBricksDic().empty(), c.boardKept);
    EXPECT_FLOAT_EQ(levels->m_CurOverTime, c.time);
    EXPECT_EQ(levels->CurReward(), c.reward);
    if (c.boardKept) {
      EXPECT_EQ(levels->m_MissionData, firstMission);
    }
  }

  // A row with an empty detail: the board and the mission kind are taken, no demands of the
  // previous level stay, the reward is not.
  levels->m_levelData[3] = levels->m_levelData.at(4);
  // Level 4 was refused above, so its row with the empty detail is reached through key 3, and its
  // own number has to follow the key.
  levels->m_levelData[3].Level = 3;
  ClearLogs();
  levels->RefreshLevelData(3);
  EXPECT_EQ(Logs(), std::vector<std::string>{"GameLevelManger.RefreshLevelData level.detail IsNullOrEmpty"});
  EXPECT_EQ(levels->CurMission(), Missiontype::Position);
  EXPECT_FLOAT_EQ(levels->m_CurOverTime, 30.0f);
  EXPECT_TRUE(levels->m_MissionData.empty());
  // Still level 1's reward, not the row's 40, although the time has already changed to 30.
  EXPECT_EQ(levels->CurReward(), 15);
}

TEST_F(LevelTableTest, MissionDetailIsParsedByMissionKind) {
  struct Case {
    int type;
    std::string detail;
    std::map<int, int> data;
    const char* log;  // nullptr: nothing logged
  };
  std::string many;
  // Builds 36 entries, 35 zeros and a final 2, so the last index shows whether entries past the
  // limit are cut off.
  for (int i = 0; i < 36; ++i) many += (i ? "," : "") + std::to_string(i == 35 ? 2 : 0);
  std::map<int, int> manyData;
  for (int i = 0; i < 36; ++i) manyData[i] = i == 35 ? 2 : 0;
  // A trailing comma counts as one more empty entry, so ",,64," gives four cells. The oversized
  // list is reported as too much data, yet index 35 is still stored. In "4,3,8" the 8 has no
  // count, so it is dropped and the odd length is reported. Kind 9 is not parsed at all, so its
  // odd length goes unreported.
  std::vector<Case> cases{
      {1, ",,64,", {{0, 0}, {1, 0}, {2, 64}, {3, 0}}, nullptr},
      {1, many, manyData, "GameLevelManger.RefreshLevelData level.detail 数据过多"},
      {3, "8,2,16,1", {{8, 2}, {16, 1}}, nullptr},
      {2, "4,3,8", {{4, 3}}, "GameLevelManger.RefreshLevelData level.detail error 不是偶数"},
      {9, "1,2,3", {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.detail);
    std::string table = R"({"Data": [{"Level": 1, "Picture": "2", "type": )" + std::to_string(c.type) +
                        R"(, "detail": ")" + c.detail + R"(", "Reward": 3}]})";
    UseTable(table.c_str());
    StartPlayerData();
    GameLevelManger* levels = StartLevels();
    ClearLogs();
    levels->RefreshLevelData(1);
    EXPECT_EQ(levels->m_MissionData, c.data);
    // The reward is taken in the cases that log as well: unlike an empty detail, these messages do
    // not end the preparation.
    EXPECT_EQ(levels->CurReward(), 3);
    if (c.log) {
      EXPECT_EQ(Logs(), std::vector<std::string>{c.log});
    } else {
      EXPECT_TRUE(Logs().empty());
    }
    Relaunch();
  }
}

TEST_F(LevelTableTest, StartUpPreparesTheStoredLevelOnlyInLevelMode) {
  struct Case {
    int mode;
    int level;
    int prepared;
  };
  // Level 2 stops at its empty Picture, but its number is set before that, so m_CurLevel is 2.
  // Stored level 0 is refused even in level mode and leaves m_CurLevel at 0.
  for (Case c : {Case{2, 2, 2}, Case{0, 2, 0}, Case{1, 1, 0}, Case{2, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.level);
    UseTable(kThreeLevels);
    // The stored values must be in place before the player data starts, since start-up decides
    // from them.
    Seed({{"GAMEMODE", c.mode}, {"GAMELEVEL", c.level}});
    StartPlayerData();
    EXPECT_EQ(StartLevels()->m_CurLevel, c.prepared);
    Relaunch();
  }
}

TEST_F(LevelTableTest, RowsByListPositionFromThePackagedTable) {
  UseTable(kThreeLevels);
  // The argument is a position in the list counted from 0, not a level number: position 2 is the
  // third row, which is level 4. No manager has to be started for this call.
  std::optional<ShootLevel> row = GameLevelManger::getLevelFromJson(2);
  ASSERT_TRUE(row.has_value());
  EXPECT_EQ(row->Level, 4);
  EXPECT_EQ(row->Clone().Reward, 40);
  EXPECT_FALSE(GameLevelManger::getLevelFromJson(3).has_value());
  EXPECT_FALSE(GameLevelManger::getLevelFromJson(-1).has_value());
  UseTable(nullptr);
  EXPECT_FALSE(GameLevelManger::getLevelFromJson(0).has_value());
  EXPECT_TRUE(Logged("getLevelFromJson get data error"));
}

// A power of two has a single bit set, and n & (n - 1) clears the lowest one: 8 & 7 is 0, but 12 &
// 11 is 8. The range test comes first because 0 would pass the bit test.
bool IsBrickNumber(int n) { return n >= 2 && n <= 8192 && (n & (n - 1)) == 0; }

TEST_F(LevelTableTest, ShippedTableHasProgressiveWellFormedLevels) {
  UseShippedTable();
  GameDataManager* data = StartPlayerData();
  // Without level mode CheckGameWin would be false for any board, and the last check of the loop
  // would prove nothing.
  data->GameModeInit(2);
  GameLevelManger* levels = StartLevels();
  // Every level the player data can reach is in the table.
  ASSERT_EQ(levels->LevelCount(), GameDataManager::MaxLevel);
  FakeBoard* board = AddBoard();
  int lastReward = 0;
  int lastSpeed = 0;
  float lastTime = 0.0f;
  for (int level = 1; level <= levels->LevelCount(); ++level) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(levels->m_levelData.contains(level));
    ClearLogs();
    levels->RefreshLevelData(level);
    EXPECT_TRUE(Logs().empty());
    EXPECT_EQ(levels->m_CurLevel, level);
    EXPECT_FALSE(levels->m_MissionData.empty());
    EXPECT_GE(levels->CurReward(), lastReward);
    EXPECT_GE(levels->m_CurSpeedLevel, lastSpeed);
    EXPECT_GE(levels->m_CurOverTime, lastTime);
    EXPECT_GT(levels->m_CurOverTime, 0.0f);
    // If no weight were positive, the draw of the next brick would have nothing to pick and would
    // give 0.
    int weight = 0;
    for (const ValuePer& v : levels->m_CurValuePercent) weight += v.Per;
    EXPECT_GT(weight, 0);
    lastReward = levels->CurReward();
    lastSpeed = levels->m_CurSpeedLevel;
    lastTime = levels->m_CurOverTime;

    // The starting board hangs together: brick numbers only, no empty cell above a brick,
    // at most five rows, and no equal neighbours that would merge before the first shot.
    const std::map<int, std::vector<int>>& start = levels->CurBricksDic();
    // Reads past the top of a column or past the last column give 0, so the neighbour checks below
    // need no edge cases.
    auto at = [&start](int column, std::size_t row) {
      auto it = start.find(column);
      return it == start.end() || row >= it->second.size() ? 0 : it->second[row];
    };
    for (const auto& [column, numbers] : start) {
      EXPECT_LE(numbers.size(), 5u) << "column " << column;
      for (std::size_t row = 0; row < numbers.size(); ++row) {
        int n = numbers[row];
        // Looking one row up is enough: each empty cell demands an empty one above it, so no brick
        // can follow higher up. The skip matters because 0 is no brick number and two empty
        // neighbours are equal without being a merge.
        if (n == 0) {
          EXPECT_EQ(at(column, row + 1), 0) << "hole in column " << column << " row " << row;
          continue;
        }
        EXPECT_TRUE(IsBrickNumber(n)) << n;
        // Only the cells above and to the right are compared, since the pairs below and to the
        // left were or will be checked from the other cell.
        EXPECT_NE(at(column, row + 1), n) << "column " << column << " row " << row;
        EXPECT_NE(at(column + 1, row), n) << "column " << column << " row " << row;
      }
    }
    // Demands name brick numbers; position demands sit on cells of at most seven rows.
    for (const auto& [key, value] : levels->m_MissionData) {
      // The meaning of the map depends on the kind. For Position the key is a cell index and the
      // value the number wanted there, with 0 for no demand; otherwise the key is a number and the
      // value how many are needed.
      if (levels->CurMission() == Missiontype::Position) {
        EXPECT_LT(key, GameLevelManger::kMaxPositionCells);
        if (value != 0) {
          EXPECT_TRUE(IsBrickNumber(value)) << value;
        }
      } else {
        EXPECT_TRUE(IsBrickNumber(key)) << key;
        EXPECT_GT(value, 0);
      }
    }
    // The starting board (empty cells dropped) does not already meet the mission.
    board->columns.clear();
    // Dropping the zeros moves no brick to another row, because the checks above allow no gap
    // below one.
    for (const auto& [column, numbers] : start)
      for (int n : numbers)
        if (n != 0) board->columns[column].push_back(n);
    EXPECT_FALSE(levels->CheckGameWin());
  }
}

}  // namespace
}  // namespace shooter_test
